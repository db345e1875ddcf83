#pragma once

#include "ui/template/screen_template.h"

#include <memory>

class QGroupBox;
class QPushButton;

namespace Ui {
class ClientExport044;
} // namespace Ui

namespace repquib {

// Client export: "Exporta" writes the clients of the situation chosen in Sit (or all)
// into a new workbook and opens it with the desktop's program for spreadsheets.
class TRepForDet044 : public TelaPadrao {
    Q_OBJECT
public:
    explicit TRepForDet044(TDMTab &dm, QWidget *parent = nullptr);
    ~TRepForDet044() override;

    void ExecutaClick();

    QGroupBox *Sit() const;
    QPushButton *Executa() const;
    QWidget *activityIndicator() const;
    // The workbook of the last export; empty until one was written.
    const QString &lastWorkbook() const { return m_lastWorkbook; }

protected:
    void closeSteps() override;
    bool recusaFechar() const override { return m_running; }

private:
    std::unique_ptr<::Ui::ClientExport044> m_ui;
    QString m_lastWorkbook;
    bool m_running = false;
};

// The notice before the workbook opens.
QString clientExportMinimiseMessage();

extern TRepForDet044 *RepForDet044;

} // namespace repquib
