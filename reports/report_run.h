#pragma once

#include "reports/report_rows.h"

#include <QElapsedTimer>
#include <QPointer>
#include <QString>

#include <functional>
#include <vector>

class QWidget;

namespace repquib {

class TelaRelatorio;

// One run of a report or chart window, from the press of its button to its end. While it
// lasts the window's run buttons (and the fields a run reads, where the window names them)
// are disabled, its activity indicator turns and the window
// refuses to close; however the run ends (done, a notice, an error), the destructor gives
// the window back: the buttons and fields enabled as they were, the indicator stopped, the run
// button's caption as it was or as the window asks (a chart's "Executa Pesquisa").
//
// A report window's run goes:
//
//     runReport(*this, [&](ReportRun &run) {
//         OrdersInPeriod::build(dm(), request, rows, run.progress());
//         ...prepare the layout, set its title objects, show the preview...
//     });
class ReportRun {
public:
    explicit ReportRun(TelaRelatorio &window, QString captionAfter = QString());
    ~ReportRun();
    ReportRun(const ReportRun &) = delete;
    ReportRun &operator=(const ReportRun &) = delete;

    // What a builder calls per row read: now and then the window repaints and takes input
    // (the indicator turns); a chart's run button shows the order reached (countsOrders).
    RunProgress progress();
    void step(int pedido);
    void setCountsOrders(bool counts) { m_countsOrders = counts; }

private:
    TelaRelatorio &m_window;
    QString m_captionAfter;
    std::vector<QPointer<QWidget>> m_disabled;
    QElapsedTimer m_sinceEvents;
    bool m_countsOrders = false;
};

// Runs a report's work inside a ReportRun. An error of the database, of the layout, of the
// workbook or of the chart ends the run: once the window is given back, the message is shown
// on the platform's error display and false returned. A run refused because another one is
// under way does nothing and returns false.
bool runReport(TelaRelatorio &window, const std::function<void(ReportRun &)> &work, const QString &captionAfter = QString());

} // namespace repquib
