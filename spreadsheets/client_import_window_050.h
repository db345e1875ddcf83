#pragma once

#include "platform/spreadsheet_reader.h"
#include "ui/template/screen_template.h"

#include <functional>
#include <memory>

class QCheckBox;
class QFrame;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QStandardItemModel;
class QTableView;
class QTableWidget;

namespace Ui {
class ClientImport050;
} // namespace Ui

namespace repquib {

class ColumnMapGrid;
class WorksheetPanel;
class SheetImportRun;
class SpreadsheetColumnMap;

// Client import from a worksheet: the user maps the 36 client fields to worksheet
// columns (kept in IMPCLIEXC), looks at the workbook ("MOSTRA PLANILHA"), gives the line
// of the first client and "PROCESSA" registers the clients not yet known, listing the
// rejected lines in Memo1.
class TRepForDet050 : public TelaPadrao {
    Q_OBJECT
public:
    explicit TRepForDet050(TDMTab &dm, QWidget *parent = nullptr);
    ~TRepForDet050() override;

    // Chooses the workbook to read; empty when the user gave up. The open-file dialog
    // unless replaced (tests).
    std::function<QString()> chooseFile;

    int AbrExe = 0; // 1 once "MOSTRA PLANILHA" was used

    // Adds the map's missing rows and shows the map; run at every activation.
    void CriaMapaColunas();
    void SpeedButton2Click();      // "MOSTRA PLANILHA"
    void SpeedButtonCancelaClick(); // "PROCESSA"

    const SpreadsheetGrid &sheet() const { return m_sheet; }
    QLineEdit *Inicio() const;
    QPlainTextEdit *Memo1() const;
    QCheckBox *Ver() const;
    QTableView *DBGrid1() const;
    QPushButton *processButton() const;
    QWidget *activityIndicator() const;
    QTableWidget *StringGrid1() const;
    QFrame *MostraPlanilha() const;
    QStandardItemModel *map() const;

protected:
    bool event(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void closeSteps() override;
    bool recusaFechar() const override;

private:
    bool readSheet(); // false when a chosen workbook could not be read

    std::unique_ptr<::Ui::ClientImport050> m_ui;
    std::unique_ptr<SpreadsheetColumnMap> m_columnMap;
    std::unique_ptr<SheetImportRun> m_run;
    SpreadsheetGrid m_sheet;
    ColumnMapGrid *m_mapGrid = nullptr;
    WorksheetPanel *m_panel = nullptr;
};

// The import rules Memo1 shows until a run lists its rejected lines.
QString clientImportRules();

extern TRepForDet050 *RepForDet050;

} // namespace repquib
