/*
 * Drives a report or chart window from its definition: which queries open at each stage, where the
 * focus goes, what a swipe moves and how a run starts. Both run buttons go through run(), which
 * checks the period, builds the request from the fields and passes it to the virtual Relatorio or
 * Planilha. Here these two only show a notice and set a flag, which run() reads to decide whether
 * a filter change is kept. Panels and buttons differ by window, so most are tested for null before
 * use.
 */
#include "reports/report_window.h"

#include "data/computer_flags.h"
#include "data/dmtab.h"
#include "data/query_model.h"
#include "data/shared_query.h"
#include "platform/report/report_preview.h"
#include "ui/template/grid_swipe.h"
#include "ui/template/period_panel.h"
#include "ui/template/rounded_corners.h"
#include "ui/template/selection_filter.h"
#include "ui/template/window_catalog.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QToolButton>
#include <QTableView>
#include <QThread>

#include <algorithm>

namespace repquib {

// The number is looked up twice because the base class needs its parameters before m_definition is
// bound. A number without a definition throws at the first lookup, before the base class is built.
TelaRelatorio::TelaRelatorio(TDMTab &dm, int number, QWidget *parent)
    : TelaPadrao(dm, templateParameters(reportWindowDefinition(number)), parent),
      m_definition(reportWindowDefinition(number))
{
    preview = [this](report::PreparedReport prepared, const QString &title) {
        report::ReportPreviewWindow::showModal(std::move(prepared), title, this);
    };
    buildContent();
    if (DBGrid1) {
        new GridSwipe(DBGrid1, [this](bool up) { RolaGradeDBGrid1(up); });
        connect(DBGrid1, &QTableView::clicked, this, &TelaPadrao::EscondeTeclado);
    }
}

TelaRelatorio::~TelaRelatorio() = default;

QLineEdit *TelaRelatorio::DatPedIni() const
{
    return Periodo ? Periodo->DatPedIni() : nullptr;
}

QLineEdit *TelaRelatorio::DatPedFin() const
{
    return Periodo ? Periodo->DatPedFin() : nullptr;
}

void TelaRelatorio::showEvent(QShowEvent *event)
{
    TelaPadrao::showEvent(event);
    // Tela2 is rounded at creation like Tela1, once its size is known.
    if (Tela2 && !m_tela2Rounded) {
        // The window can be shown more than once, so the flag keeps the rounding to the first
        // show.
        m_tela2Rounded = true;
        ArredondaPainel(Tela2);
    }
}

void TelaRelatorio::open(const QList<QueryOpening> &openings)
{
    for (const QueryOpening &opening : openings) {
        // The opening names a member of the data module, so the definition stays independent of
        // the module, which is supplied here.
        SharedQuery &query = dm().*opening.query;
        query.setSql(opening.sql);
        query.open();
    }
}

void TelaRelatorio::pointA()
{
    // These queries open before LeParametro loads Par. A dialog opens them too but leaves Par as
    // it is.
    if (!m_definition.beforePar.isEmpty()) {
        open(m_definition.beforePar);
        if (!m_definition.dialog)
            Par = LeParametro(dm());
    }
    if (m_definition.defaultPeriod && Periodo)
        Periodo->periodoPadrao();
    if (m_definition.clearsClientFilter)
        dm().QCli.clearFilter();
    open(m_definition.atPointA);
}

void TelaRelatorio::pointB()
{
    open(m_definition.atPointB);
    if (Segmento) {
        // The label and the code are reset together, so that the window never shows one segment
        // while holding another's code.
        Segmento->setText(QStringLiteral("SEM SEGMENTO"));
        CodSeg = 0;
    }
    // The model reloads after the queries above were opened, so the grid shows their new rows.
    if (m_gridModel)
        m_gridModel->reload();
    switch (m_definition.focusAtPointB) {
    case FirstFocus::DatPedIni:
        if (DatPedIni())
            DatPedIni()->setFocus(Qt::OtherFocusReason);
        break;
    case FirstFocus::A1:
        if (A1)
            A1->setFocus(Qt::OtherFocusReason);
        break;
    case FirstFocus::None:
        break;
    }
}

void TelaRelatorio::closeSteps()
{
    // The queries belong to the data module and not to this window, so a filter left on would
    // still apply after the close.
    for (SharedQuery TDMTab::*query : m_definition.unfilteredAtClose)
        (dm().*query).clearFilter();
}

void TelaRelatorio::keyboardShown(bool shown)
{
    if (!shown && m_definition.showsExecutaOnKeyboardHide)
        Executa->show();
    for (QPushButton *page : {Pag1, Pag2}) {
        if (page)
            page->setVisible(!shown);
    }
}

bool TelaRelatorio::eventFilter(QObject *watched, QEvent *event)
{
    // The pointer over a page indicator turns to that page.
    if (event->type() == QEvent::Enter && (watched == Pag1 || watched == Pag2)) {
        // The page already checked is skipped, so moving over its indicator does not scroll again.
        auto *page = static_cast<QPushButton *>(watched);
        if (!page->isChecked())
            TrocaPagina(page == Pag1 ? 1 : 2);
    }
    if (watched == Executa && event->type() == QEvent::KeyPress
        && static_cast<QKeyEvent *>(event)->key() == Qt::Key_Escape) {
        // Returning true ends the key press here, so neither the button nor the template handles
        // it as well.
        FechaTela();
        return true;
    }
    return TelaPadrao::eventFilter(watched, event);
}

ReportRequest TelaRelatorio::pedido() const
{
    ReportRequest request;
    request.window = m_definition.number;
    request.dateColumn = m_definition.dateColumn;
    if (Periodo) {
        // Fields are numbered from 1 and read in pairs of start and end: six fields give the
        // periods (1, 2), (3, 4) and (5, 6).
        for (int first = 1; first < Periodo->fieldCount(); first += 2)
            request.periodos.append(DatePeriod{Periodo->data(first), Periodo->data(first + 1)});
    }
    if (Filtros) {
        request.condicoes = Filtros->condicoes();
        request.filtros = Filtros->campos();
    }
    return request;
}

void TelaRelatorio::ExecutaClick()
{
    run(&TelaRelatorio::Relatorio);
}

void TelaRelatorio::SpeedButton2Click()
{
    run(&TelaRelatorio::Planilha);
}

void TelaRelatorio::run(void (TelaRelatorio::*work)(const ReportRequest &))
{
    // Refusals come before the filter is touched, so a refused run changes nothing.
    if (executando())
        return;
    if (Periodo && !Periodo->periodoValido())
        return;
    // The run limits the later collection and class picks to manufacturer 1, but only
    // when there is a report to run: a run that says so leaves the filters as they were.
    const int codRepFil = Filtros ? Filtros->campos().CodRepFil : 0;
    if (m_definition.runSetsManufacturerOne && Filtros)
        Filtros->campos().CodRepFil = 1;
    // The flag is cleared first, since the base Relatorio or Planilha may have set it in an
    // earlier run. The request is built after the filter change, so its filtros already carry
    // manufacturer 1.
    m_semRelatorio = false;
    (this->*work)(pedido());
    // With runSetsManufacturerOne and CodRepFil at 5, a run that only shows the notice goes 5, 1,
    // 5; one handled by an override that leaves the flag alone ends at 1.
    if (m_semRelatorio && Filtros)
        Filtros->campos().CodRepFil = codRepFil;
}

void TelaRelatorio::Relatorio(const ReportRequest &)
{
    m_semRelatorio = true;
    MostraMensagem(notAvailableMessage());
}

void TelaRelatorio::Planilha(const ReportRequest &)
{
    m_semRelatorio = true;
    MostraMensagem(notAvailableMessage());
}

std::vector<QWidget *> TelaRelatorio::runControls() const
{
    // Entries are null for buttons the window lacks; ReportRun skips them.
    return {Executa, SpeedButton2, SpeedButton1};
}

SharedQuery *TelaRelatorio::gridData() const
{
    // Null tells the swipe that there is no shared query to move.
    switch (m_definition.grid) {
    case ReportGrid::Segments:
        return &dm().QSeg;
    case ReportGrid::ChartData:
        break; // the chart's rows: the grid's own rows move
    case ReportGrid::None:
        break;
    }
    return nullptr;
}

void TelaRelatorio::RolaGradeDBGrid1(bool up)
{
    if (m_definition.grid == ReportGrid::ChartData && DBGrid1 && DBGrid1->model()) {
        // No query stands behind the chart's grid, so a local row number is moved instead, kept
        // between 0 and last. With ten rows, a step forward from row 9 stays at 9; with none, last
        // is -1 and the upper bound is raised to 0, as std::clamp needs ordered bounds.
        const int last = DBGrid1->model()->rowCount() - 1;
        int row = std::max(0, DBGrid1->currentIndex().row());
        RolaGrade([&row, last](bool forward) { row = std::clamp(row + (forward ? 1 : -1), 0, std::max(0, last)); }, up,
                  m_definition.swipe, FimLerDbGrid, [](int) {});
        DBGrid1->selectRow(row);
        return;
    }
    SharedQuery *data = gridData();
    if (!data)
        return;
    // The sleep blocks this thread, so events are processed by hand between steps; selecting the
    // current record each time lets the grid follow the movement.
    RolaGrade(*data, up, m_definition.swipe, FimLerDbGrid, [this, data](int ms) {
        QThread::msleep(static_cast<unsigned long>(ms));
        QCoreApplication::processEvents();
        DBGrid1->selectRow(data->recNo());
    });
    DBGrid1->selectRow(data->recNo());
}

} // namespace repquib
