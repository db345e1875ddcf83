#pragma once

#include "reports/report_request.h"
#include "reports/report_window_definition.h"
#include "ui/template/screen_template.h"

#include <memory>

class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;

namespace repquib {

class FiltroSelecao;
class PainelPeriodo;
class QueryModel;
class SharedQuery;

// The shell of a report or chart window: the screen template with the values of
// its definition, the period fields and the selection filters it offers, and the
// button Executa that runs the report. The report itself comes in a window class
// that overrides Relatorio; until then the run says the function is not available.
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
    QFrame *Tela2 = nullptr;         // charts: the panel of the chart
    QPushButton *Pag1 = nullptr;     // charts: the pages, in the title bar
    QPushButton *Pag2 = nullptr;
    QTableView *DBGrid1 = nullptr;
    QLabel *Segmento = nullptr;      // 055: the chosen client segment
    int CodSeg = 0;
    QLineEdit *A1 = nullptr;         // 061: the years compared
    QLineEdit *A2 = nullptr;
    QLineEdit *A3 = nullptr;

    QLineEdit *DatPedIni() const;
    QLineEdit *DatPedFin() const;
    // The chart data of 060 and 103, which the chart fills; null in other windows.
    SharedQuery *TCapPed() const { return m_chartData.get(); }

    // The run: refuses an invalid date ("Data Inválida", the report does not run),
    // then hands the request to the report.
    void ExecutaClick();
    // The request as the fields stand now.
    ReportRequest pedido() const;

    // A vertical swipe on DBGrid1 moves its data set (up: forward).
    void RolaGradeDBGrid1(bool up);

protected:
    // The report or chart; the shell shows that it is not available yet.
    virtual void Relatorio(const ReportRequest &request);

    void pointA() override;
    void pointB() override;
    void closeSteps() override;
    void keyboardShown(bool shown) override;
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildContent();
    void buildFullScreenContent();
    void buildDialogContent();
    void buildChartPanel();
    void buildSegments(QWidget *parent);
    void buildYears(QWidget *parent);
    void buildExecuta(QWidget *parent);
    void open(const QList<QueryOpening> &openings);
    SharedQuery *gridData() const;

    const ReportWindowDefinition &m_definition;
    std::unique_ptr<SharedQuery> m_chartData;
    QueryModel *m_gridModel = nullptr;
    bool m_tela2Rounded = false;
    bool m_semRelatorio = false; // the last run found no report to run
};

} // namespace repquib
