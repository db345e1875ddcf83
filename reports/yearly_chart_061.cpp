/*
 * Runs the chart that compares three typed years. Leaving the third edit, or the run button, leads
 * to Relatorio, which checks the years, fills one data set per year and draws the chart from all
 * three. The event filter handles the keys, colours and focus of the edits; Key2 carries the last
 * key from the key press to the later loss of focus, which cannot tell Esc by itself.
 */
#include "reports/yearly_chart_061.h"

#include "reports/report_run.h"
#include "reports/yearly_comparison_061.h"
#include "ui/template/entry_colours.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>

namespace repquib {

TRepForDet061::TRepForDet061(TDMTab &dm, QWidget *parent)
    : TelaRelatorio(dm, 61, parent), TCapPed(YearlyComparisonChart::dataSet(QStringLiteral("TCapPed"))),
      TCapPed2(YearlyComparisonChart::dataSet(QStringLiteral("TCapPed2"))),
      TCapPed3(YearlyComparisonChart::dataSet(QStringLiteral("TCapPed3")))
{
    for (QLineEdit *year : {A1, A2, A3}) {
        year->installEventFilter(this);
        colourEntry(year, kIdleEntry);
    }
}

QLineEdit *TRepForDet061::anoInvalido() const
{
    // Checked from first to last, so the user is sent to the first wrong year.
    for (QLineEdit *year : {A1, A2, A3}) {
        if (!YearlyComparisonChart::validYear(year->text()))
            return year;
    }
    return nullptr;
}

void TRepForDet061::Relatorio(const ReportRequest &)
{
    // Three four-digit years, or nothing runs.
    if (QLineEdit *year = anoInvalido()) {
        MostraMensagem(QStringLiteral("Data Inválida"));
        // OtherFocusReason is not among the reasons that start a run in eventFilter, so moving the
        // focus out of A3 here does not call Relatorio again.
        year->setFocus(Qt::OtherFocusReason);
        return;
    }
    CodRep = 1;
    // This is the manufacturer whose orders build reads for all three years.
    CodRepFil = 1;
    const int years[] = {A1->text().toInt(), A2->text().toInt(), A3->text().toInt()};
    executaGrafico({&TCapPed, &TCapPed2, &TCapPed3}, [&](ReportRun &run) {
        const std::array<ReportRows *, 3> months{&TCapPed, &TCapPed2, &TCapPed3};
        std::array<double, 3> totals{};
        // Years, data sets and totals share the index y, which keeps each total with its own year.
        for (std::size_t y = 0; y < 3; ++y)
            totals[y] = YearlyComparisonChart::build(dm(), years[y], CodRepFil, *months[y], run.progress());
        return YearlyComparisonChart::chart({&TCapPed, &TCapPed2, &TCapPed3}, totals, SelectionFilterValues::semFiltro());
    });
}

bool TRepForDet061::eventFilter(QObject *watched, QEvent *event)
{
    auto *year = qobject_cast<QLineEdit *>(watched);
    if (!year || (year != A1 && year != A2 && year != A3))
        return TelaRelatorio::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::KeyPress: {
        const int key = static_cast<QKeyEvent *>(event)->key();
        Key2 = key;
        if (key == Qt::Key_Escape) {
            if (year == A1)
                FechaTela();
            else
                (year == A2 ? A1 : A2)->setFocus(Qt::BacktabFocusReason);
            return true;
        }
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            // focusNextChild moves with TabFocusReason, which is how Enter in A3 comes to run the
            // chart.
            focusNextChild();
            return true;
        }
        break;
    }
    case QEvent::FocusIn:
        colourEntry(year, kFocusedEntry);
        break;
    case QEvent::FocusOut: {
        colourEntry(year, kIdleEntry);
        const Qt::FocusReason reason = static_cast<QFocusEvent *>(event)->reason();
        // Leaving the third year by Enter, Tab or a click elsewhere runs the chart; Esc, a
        // closing or another window taking the focus does not.
        if (year == A3 && Key2 != Qt::Key_Escape && !executando()
            && (reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason || reason == Qt::MouseFocusReason))
            ExecutaClick();
        break;
    }
    case QEvent::MouseButtonDblClick:
        MostraTeclado();
        break;
    default:
        break;
    }
    return TelaRelatorio::eventFilter(watched, event);
}

} // namespace repquib
