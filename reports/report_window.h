#pragma once

#include "platform/report/prepared_report.h"
#include "reports/report_request.h"
#include "reports/report_window_definition.h"
#include "ui/template/screen_template.h"

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QAbstractButton;
class QCheckBox;
class QFrame;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QTableView;
class QToolButton;

namespace repquib {

class ChartView;
class FiltroSelecao;
class PainelPeriodo;
class QueryModel;
class ReportForm;
class ReportRun;
class ReportRows;
class ReportRowsModel;
class SharedQuery;
struct ChartData;
struct WorkbookSheet;

// The shell of a report or chart window: the screen template with the values of
// its definition, the period fields and the selection filters it offers, the button
// Executa that runs the report and, where the window writes a workbook, SpeedButton2
// "PARA O EXCEL". The report itself comes in a window class that overrides Relatorio
// (and Planilha); until then the run says the function is not available.
//
// A new report plugs in as three pieces and a window class:
// - a builder, a plain class that takes the data module and the ReportRequest and fills
//   a ReportRows, every value bound (reports/orders_in_period_053.h; the order reports read
//   through reports/period_orders.h);
// - a layout in reports/layouts/ for the report engine (platform/report: bands, group
//   headers and footers, a detail band), loaded by ReportForm, which binds it to the rows
//   and the own company and sets the title objects PeriodoRel, FilRepR, FilCliR, FilVenR;
// - where the window exports, a WorkbookSheet whose column list the workbook writer and
//   the tests share (reports/workbook_export.h);
// - the window class (its definition in report_window_table.cpp) overrides Relatorio
//   with imprimeRelatorio and Planilha with exportaPlanilha, which run the builder inside
//   the run frame (reports/report_run.h) that gives the window back on every path.
// A chart plugs in the same way with a builder that yields a ChartData, drawn by the one
// ChartView, and overrides Relatorio with executaGrafico.
class TelaRelatorio : public TelaPadrao {
    Q_OBJECT
public:
    TelaRelatorio(TDMTab &dm, int number, QWidget *parent = nullptr);
    ~TelaRelatorio() override;

    const ReportWindowDefinition &definicao() const { return m_definition; }

    // Content, where the window has it (null otherwise).
    PainelPeriodo *Periodo = nullptr;
    FiltroSelecao *Filtros = nullptr;
    QPushButton *Executa = nullptr;
    QPushButton *SpeedButton2 = nullptr;        // "PARA O EXCEL", where the window writes a workbook
    QProgressBar *ActivityIndicator2 = nullptr; // turns while a report runs
    QToolButton *SpeedButton1 = nullptr;        // charts: "Exporta para pdf", in the bottom bar
    QFrame *Tela2 = nullptr;         // charts: the page of the chart, right of Tela1
    QPushButton *Pag1 = nullptr;     // charts: the page indicators, in the title bar
    QPushButton *Pag2 = nullptr;
    ChartView *DBChart1 = nullptr;   // charts: the chart
    QCheckBox *Cb3d = nullptr;       // charts: "EM 3D", where the window offers it
    QTableView *DBGrid1 = nullptr;
    QLabel *Segmento = nullptr;      // 055: the chosen client segment
    int CodSeg = 0;
    QLineEdit *A1 = nullptr;         // 061: the years compared
    QLineEdit *A2 = nullptr;
    QLineEdit *A3 = nullptr;

    QLineEdit *DatPedIni() const;
    QLineEdit *DatPedFin() const;

    // The run: refuses an invalid date ("Data Inválida", the report does not run),
    // then hands the request to the report. SpeedButton2Click hands it to the workbook.
    void ExecutaClick();
    void SpeedButton2Click();
    // Whether a run is under way (the window then refuses to close).
    bool executando() const { return m_runs > 0; }
    // Shows a prepared report: by default the preview window, modal. Tests look instead.
    std::function<void(report::PreparedReport, const QString &title)> preview;
    // The request as the fields stand now.
    ReportRequest pedido() const;

    // A vertical swipe on DBGrid1 moves its data set (up: forward).
    void RolaGradeDBGrid1(bool up);

    // Charts: page 1 the filters, page 2 the chart; the indicators follow.
    void TrocaPagina(int pagina);
    // Charts: "Exporta para pdf" writes the chart as a PDF into the reports folder and
    // opens it with the desktop's program; its menu also prints it.
    void SpeedButton1Click();
    void imprimeGrafico();

protected:
    // The report or chart; the shell shows that it is not available yet.
    virtual void Relatorio(const ReportRequest &request);
    // The workbook of SpeedButton2; the same in the shell.
    virtual void Planilha(const ReportRequest &request);
    // The buttons and fields a run disables.
    virtual std::vector<QWidget *> runControls() const;
    bool recusaFechar() const override { return executando(); }

    // A report's run (Executa): build fills the rows inside the run frame, the layout is
    // prepared over them with the title objects (the period, the filter memos, then the
    // report's own through fill), and once the window is given back the preview shows it
    // under the title.
    void imprimeRelatorio(const ReportRequest &request, ReportRows &rows, const QString &layout, const QString &title,
                          FilterMemos memos, const std::function<void(ReportRun &)> &build,
                          const std::function<void(ReportForm &)> &fill = {});
    // The same run without the preview: the prepared report, or nothing when the run failed
    // or was refused (its message shown).
    std::optional<report::PreparedReport> preparaRelatorio(const ReportRequest &request, ReportRows &rows, const QString &layout,
                                                           FilterMemos memos, const std::function<void(ReportRun &)> &build,
                                                           const std::function<void(ReportForm &)> &fill = {});
    // A workbook's run (SpeedButton2): build fills the rows inside the run frame and the
    // sheet is written into the reports folder; then the notice, where the window shows it,
    // and the desktop opens the workbook.
    void exportaPlanilha(ReportRows &rows, const std::function<WorkbookSheet()> &sheet, bool notice,
                         const std::function<void(ReportRun &)> &build);

    // A window's own controls (check boxes, a radio group) under the filters, above the
    // run button.
    void addOwnControls(QWidget *controls);

    // Charts: a run of the chart's builder inside the frame. The chart page shows first,
    // the run button counts the orders read and reads "Executa Pesquisa" afterwards; the
    // chart shows the data built, or, when the build failed, its data sets are emptied and
    // the chart shows no series.
    void executaGrafico(const std::vector<ReportRows *> &dataSets, const std::function<ChartData(ReportRun &)> &build);
    // Charts: DBGrid1 shows these rows.
    void mostraNaGrade(const ReportRows &rows, const std::vector<std::pair<QString, QString>> &fieldsAndTitles,
                       const QString &valueFormat);
    void resizeEvent(QResizeEvent *event) override;

    void pointA() override;
    void pointB() override;
    void closeSteps() override;
    void keyboardShown(bool shown) override;
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    friend class ReportRun;
    void run(void (TelaRelatorio::*work)(const ReportRequest &));
    void buildContent();
    void buildFullScreenContent();
    void buildDialogContent();
    void buildChartPanel();
    void buildChartFooter();
    void buildSegments(QWidget *parent);
    void buildYears(QWidget *parent);
    void buildExecuta(QWidget *parent);
    void open(const QList<QueryOpening> &openings);
    SharedQuery *gridData() const;

    const ReportWindowDefinition &m_definition;
    QueryModel *m_gridModel = nullptr;
    ReportRowsModel *m_chartGridModel = nullptr;
    bool m_tela2Rounded = false;
    bool m_semRelatorio = false; // the last run found no report to run
    int m_runs = 0;              // runs under way (one at most)
};

} // namespace repquib
