/*
 * Frames a report's work so that its window is locked while it runs and given back afterwards. The
 * constructor of the run disables controls and starts the indicator, step() lets events through
 * during the work, and the destructor undoes the lock. runReport() puts the work inside that frame
 * and turns exceptions into one message.
 */
#include "reports/report_run.h"

#include "data/db_error.h"
#include "platform/error_dialog.h"
#include "platform/report/report_error.h"
#include "platform/spreadsheet_writer.h"
#include "reports/report_window.h"

#include <QWidget>
#include <QCoreApplication>
#include <QProgressBar>
#include <QPushButton>

namespace repquib {

namespace {

// Often enough for the indicator to turn, seldom enough to cost nothing.
constexpr qint64 kEventsEveryMs = 40;

} // namespace

ReportRun::ReportRun(TelaRelatorio &window, QString captionAfter) : m_window(window), m_captionAfter(std::move(captionAfter))
{
    ++m_window.m_runs;
    for (QWidget *control : m_window.runControls()) {
        // Only controls enabled at this moment are noted, so one that was disabled before the run
        // stays disabled after it.
        if (control && control->isEnabled()) {
            control->setEnabled(false);
            m_disabled.emplace_back(control);
        }
    }
    // Read now, because step() may replace the caption with order numbers.
    if (m_captionAfter.isEmpty() && m_window.Executa)
        m_captionAfter = m_window.Executa->text();
    // A range of 0 to 0 puts the bar in its busy mode, with no percentage.
    if (QProgressBar *indicator = m_window.ActivityIndicator2) {
        indicator->setRange(0, 0);
        indicator->show();
    }
    m_sinceEvents.start();
}

ReportRun::~ReportRun()
{
    if (QProgressBar *indicator = m_window.ActivityIndicator2)
        indicator->hide();
    if (m_window.Executa)
        m_window.Executa->setText(m_captionAfter);
    // A control destroyed during the run reads as null here and is skipped.
    for (const QPointer<QWidget> &control : m_disabled) {
        if (control)
            control->setEnabled(true);
    }
    --m_window.m_runs;
}

RunProgress ReportRun::progress()
{
    // The callback holds this object's address, so it must not be called after the run has ended.
    return [this](int pedido) { step(pedido); };
}

void ReportRun::step(int pedido)
{
    if (m_sinceEvents.elapsed() < kEventsEveryMs)
        return;
    if (m_countsOrders && m_window.Executa)
        m_window.Executa->setText(QString::number(pedido));
    // Input arrives here too, in the middle of the work; the disabled controls and the run count
    // hold off a second run.
    QCoreApplication::processEvents();
    m_sinceEvents.restart();
}

bool runReport(TelaRelatorio &window, const std::function<void(ReportRun &)> &work, const QString &captionAfter)
{
    if (window.executando())
        return false;
    QString error;
    try {
        // The run is local to the try block, so unwinding destroys it before a handler is entered
        // and the dialog opens over a window already given back.
        ReportRun run(window, captionAfter);
        work(run);
    } catch (const DbError &e) {
        error = e.message();
    } catch (const report::ReportError &e) {
        error = e.message();
    } catch (const SpreadsheetWriteError &e) {
        error = e.message();
    } catch (const std::exception &e) {
        error = QString::fromLocal8Bit(e.what());
    }
    if (error.isEmpty())
        return true;
    showErrorDialog(error);
    return false;
}

} // namespace repquib
