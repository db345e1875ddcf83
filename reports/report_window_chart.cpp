// The chart frame of the report shell: the page switch, the run of a chart's builder,
// the chart's grid, and the chart written as a PDF or printed.
#include "reports/report_window.h"

#include "platform/error_dialog.h"
#include "platform/report/report_error.h"
#include "reports/chart_view.h"
#include "reports/report_rows_model.h"
#include "reports/report_run.h"
#include "reports/workbook_export.h"

#include <QDateTime>
#include <QFile>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QResizeEvent>
#include <QScrollArea>
#include <QScrollBar>
#include <QTableView>
#include <QTimer>

namespace repquib {

// Pages lie side by side in ScrollBox1, so turning one is a jump to an end of the horizontal
// scroll bar. A window without Tela2 has no pages and ignores the call.
void TelaRelatorio::TrocaPagina(int pagina)
{
    if (!Tela2)
        return;
    (pagina == 2 ? Pag2 : Pag1)->setChecked(true);
    // The page number is captured by value because the timer runs this again after the method has
    // returned.
    auto scroll = [this, pagina] {
        QScrollBar *bar = ScrollBox1->horizontalScrollBar();
        bar->setValue(pagina == 2 ? bar->maximum() : 0);
    };
    scroll();
    // Again once a pending layout has given the scroll bar its range.
    QTimer::singleShot(0, this, scroll);
}

// A work area 1000 wide gives the chart page a minimum of 970; one 400 wide gives the floor of
// 500.
void TelaRelatorio::resizeEvent(QResizeEvent *event)
{
    TelaPadrao::resizeEvent(event);
    // The chart page is as wide as the work area, the filter page beside it.
    if (Tela2)
        Tela2->setMinimumWidth(std::max(500, ScrollBox1->viewport()->width() - 30));
}

void TelaRelatorio::executaGrafico(const std::vector<ReportRows *> &dataSets, const std::function<ChartData(ReportRun &)> &build)
{
    // runReport would refuse as well, but its false would lead to the branch below, which empties
    // the data sets the current run is still filling.
    if (executando())
        return;
    TrocaPagina(2);
    // Declared outside the work, so the data is still there to be drawn after the window has been
    // given back.
    ChartData data;
    const bool done = runReport(
        *this,
        [&](ReportRun &run) {
            run.setCountsOrders(true);
            data = build(run);
        },
        QStringLiteral("Executa Pesquisa"));
    if (done) {
        DBChart1->mostra(data);
    } else {
        for (ReportRows *rows : dataSets)
            rows->clear();
        DBChart1->limpa();
    }
    // The grid reads the rows in place, so it is reset in both cases, after they were filled or
    // emptied.
    if (m_chartGridModel)
        m_chartGridModel->reload();
    if (DBGrid1 && DBGrid1->model() && DBGrid1->model()->rowCount() > 0)
        DBGrid1->selectRow(0);
}

void TelaRelatorio::mostraNaGrade(const ReportRows &rows, const std::vector<std::pair<QString, QString>> &fieldsAndTitles,
                                  const QString &valueFormat)
{
    std::vector<ReportRowsModel::Column> columns;
    for (const auto &[field, title] : fieldsAndTitles) {
        ReportRowsModel::Column column;
        column.field = field;
        column.title = title;
        // Tested before the column is added: with three pairs, two columns are already stored when
        // the third, the value, is set up.
        if (columns.size() + 1 == fieldsAndTitles.size()) { // the value, at the right
            column.format = valueFormat;
            column.alignment = Qt::AlignRight | Qt::AlignVCenter;
        }
        columns.push_back(column);
    }
    // The model keeps a reference to the rows, so the caller must keep them alive as long as the
    // grid shows them. DBGrid1 owns the model as its parent.
    m_chartGridModel = new ReportRowsModel(rows, std::move(columns), DBGrid1);
    DBGrid1->setModel(m_chartGridModel);
}

void TelaRelatorio::SpeedButton1Click()
{
    if (!DBChart1 || executando())
        return;
    QString path;
    const bool done = runReport(*this, [&](ReportRun &) {
        // The number is padded to three digits: window 61 gives a name that starts from
        // Grafico061.
        path = newReportPath(reportsFolder(), QStringLiteral("Grafico%1").arg(m_definition.number, 3, 10, QLatin1Char('0')),
                             QStringLiteral(".pdf"), QDateTime::currentDateTime());
        try {
            DBChart1->exportPdf(path);
        } catch (...) {
            // A failed export must not leave a partial file behind. Throwing again lets runReport
            // show the message and return false, so nothing is opened.
            QFile::remove(path);
            throw;
        }
    });
    if (done)
        openReportFile(path);
}

void TelaRelatorio::imprimeGrafico()
{
    if (!DBChart1 || executando())
        return;
    // The dialog writes the chosen settings into this printer, which is why the same object goes
    // to the chart.
    QPrinter printer(QPrinter::HighResolution);
    QPrintDialog dialog(&printer, this);
    if (dialog.exec() != QDialog::Accepted)
        return;
    DBChart1->print(printer);
}

} // namespace repquib
