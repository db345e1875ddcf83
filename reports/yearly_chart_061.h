#pragma once

#include "reports/report_rows.h"
#include "reports/report_window.h"

namespace repquib {

// Chart of three years compared month by month, for the own company's orders. The years
// are typed into A1, A2 and A3: digits only; Enter goes on to the next edit, Esc back to
// the one before (in A1 it closes the window), and leaving A3 other than by Esc runs the
// chart, as the run button does.
class TRepForDet061 : public TelaRelatorio {
public:
    explicit TRepForDet061(TDMTab &dm, QWidget *parent = nullptr);

    ReportRows TCapPed;  // the first year's months
    ReportRows TCapPed2; // the second year's
    ReportRows TCapPed3; // the third year's
    int CodRep = 0;
    int CodRepFil = 0;
    int Key2 = 0; // the last key pressed in a year edit

protected:
    void Relatorio(const ReportRequest &request) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QLineEdit *anoInvalido() const;
};

} // namespace repquib
