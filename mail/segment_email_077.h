#pragma once

#include "ui/template/screen_template.h"

#include <memory>

namespace Ui {
class SegmentEmail077;
} // namespace Ui

namespace repquib {

class QueryModel;

// E-mail to the clients of a segment: the user clicks a segment and "Envia" opens the
// e-mail window with the segment's clients as blind-copy recipients.
class TRepForDet077 : public TelaPadrao {
    Q_OBJECT
public:
    explicit TRepForDet077(TDMTab &dm, QWidget *parent = nullptr);
    ~TRepForDet077() override;

    // The chosen segment; 0 until a segment is clicked, and again each time the window
    // comes back to the front.
    int CodSeg = 0;

    void DBGrid1CellClick();
    void ExecutaClick();
    QString segmentoText() const;

protected:
    bool event(QEvent *event) override;

private:
    std::unique_ptr<::Ui::SegmentEmail077> m_ui;
    QueryModel *m_model = nullptr;
};

// The notice of "Envia" without a segment.
QString chooseSegmentMessage(); // "VOCÊ DEVE SELECIONAR (CLICANDO) UM SEGMENTO"

extern TRepForDet077 *RepForDet077;

} // namespace repquib
