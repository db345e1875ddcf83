/*
 * Finds the orders of a period, builds a load from those the user marks, and lets loads be looked
 * up, printed and effectuated on a panel laid over the order list. montaCarga hands the marked
 * order numbers to MontagemCarga, then opens the panel on the new load. The panel works on two
 * cursors of the data module, QNomeCarga for the loads and QCarga for the lines of one; a grid's
 * model is reloaded after its dataset is read anew. While a build or an effectuation runs the
 * window still repaints, and m_montando turns away a second build, a print or an effectuation.
 */
#include "stock/order_loading_window_095.h"

#include "data/db_error.h"
#include "data/dmtab.h"
#include "order_query/page_switch.h"
#include "platform/error_dialog.h"
#include "platform/question_dialog.h"
#include "platform/report/report_error.h"
#include "platform/report/report_preview.h"
#include "printout/preview_printout_policy.h"
#include "stock/load_effectuation.h"
#include "stock/load_grid_model.h"
#include "stock/load_lists.h"
#include "stock/load_printout.h"
#include "stock/load_working_sets.h"
#include "stock/order_loading_search.h"
#include "ui/template/busy_repaint.h"

#include "ui_loads_panel_095.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableView>

namespace repquib {

namespace {

const QString kNenhumMarcado = QStringLiteral(
    "NÃO HÁ PEDIDO(S) SELECIONAD(S) - CLIQUE DUAS VEZES NO(S) PEDIDO(S) PARA SELECIONAR SEL =  X) ");

// Where the loads panel stands over the order list.
constexpr int kPainelLeft = 5;
constexpr int kPainelTop = 48;

// A free function, because its result goes to the base class's constructor, before the members of
// the window exist.
ListaPedidosParametros parametros095()
{
    ListaPedidosParametros p;
    p.tela.title = QStringLiteral("Ordem de carga - 095");
    p.tela.registeredName = QStringLiteral("RepForDet095");
    p.tela.escCloses = false;
    p.tela.minimiseAllIncludesSelf = true;
    p.tela.minimiseList = {QStringLiteral("RepForDet020")};
    p.filtros.offers = {{Filtro::Representada, QStringLiteral("Filtrar por representada"), {}},
                        {Filtro::Cliente, QStringLiteral("Filtrar por cliente"), {}},
                        {Filtro::Vendedor, QStringLiteral("Filtrar por vendedor"), {}}};
    p.filtros.focusAfterPick = true;
    p.periodo.fields = PeriodPanelParameters::startAndEnd();
    // The buttons open the calendar above their fields.
    p.periodo.fields[0].calendarOffset = QPoint(0, -20);
    p.periodo.fields[1].calendarOffset = QPoint(0, -110);
    p.colunas = colunasOrdemCarga();
    p.legendaExecuta = QStringLiteral("Executa Pesquisa");
    p.diasAtras = 20;
    return p;
}

} // namespace

TRepForDet095::TRepForDet095(TDMTab &dm, QWidget *parent)
    : JanelaListaPedidos(dm, parametros095(), parent), TRepresentatividade(criaTRepresentatividade()),
      TRepresentatividade2(criaTRepresentatividade2()), TLote(criaTLote()),
      m_ui(std::make_unique<Ui::LoadsPanel095>())
{
    setWindowTitle(QStringLiteral("Ordem de carga - 095"));
    Executa->setText(QStringLiteral("Executar Pesquisa"));
    Label5->hide();
    TCapPed().setVermelho([](const PedidoListado &row) { return row.cancelado(); });

    CadGruCli = botaoRodape(QStringLiteral("CadGruCli"), QStringLiteral("Ordem de carga"));
    SpeedButton1 = botaoRodape(QStringLiteral("SpeedButton1"), QStringLiteral("Ordem de carga por classe"));
    SpeedButton18 = botaoRodape(QStringLiteral("SpeedButton18"), QStringLiteral("Busca ordem de carga"));
    connect(CadGruCli, &QPushButton::clicked, this, &TRepForDet095::CadGruCliClick);
    connect(SpeedButton1, &QPushButton::clicked, this, &TRepForDet095::SpeedButton1Click);
    connect(SpeedButton18, &QPushButton::clicked, this, &TRepForDet095::SpeedButton18Click);

    // The loads panel, hidden over the list until asked for.
    TelCar = new QFrame(paginaLista());
    m_ui->setupUi(TelCar);
    TelCar->hide();
    DBGrid3 = m_ui->DBGrid3;
    DBGrid2 = m_ui->DBGrid2;
    Todos = m_ui->Todos;
    SpeedButton14 = m_ui->SpeedButton14;
    SpeedButton19 = m_ui->SpeedButton19;
    SpeedButton17 = m_ui->SpeedButton17;
    ObsPed = m_ui->ObsPed;
    ObsTodas = m_ui->ObsTodas;

    using F = StockGridModel::Formato;
    // The loads are only shown: their effectuated mark changes by effectuating them alone.
    m_cargas = new StockGridModel(dm.QNomeCarga,
                                  {{"ID", QStringLiteral("ID"), F::Texto},
                                   {"DATACARGA", QStringLiteral("DATACARGA"), F::Data},
                                   {"EFETIVADO", QStringLiteral("Efetivado (S/N)"), F::Texto}},
                                  this);
    m_linhas = new LoadGridModel(dm, dm.QCarga,
                                 {{"PEDIDO", QStringLiteral("PEDIDO"), F::Texto},
                                  {"PRODUTO", QStringLiteral("PRODUTO"), F::Texto},
                                  {"DESCRICAOPRODUTO", QStringLiteral("DESCRICAOPRODUTO"), F::Texto},
                                  {"QTDPED", QStringLiteral("QTDPED"), F::Quantidade}},
                                 this);
    // The models go in before the widths and the connections below: a header has no section to
    // resize until its model gives it columns, and setModel() replaces the view's selection model,
    // so a connection made earlier would listen to the old one.
    DBGrid3->setModel(m_cargas);
    DBGrid2->setModel(m_linhas);
    DBGrid3->horizontalHeader()->resizeSection(0, 70);
    DBGrid3->horizontalHeader()->resizeSection(1, 110);
    DBGrid2->horizontalHeader()->resizeSection(0, 80);
    DBGrid2->horizontalHeader()->resizeSection(1, 120);
    DBGrid2->horizontalHeader()->resizeSection(2, 380);
    connect(m_linhas, &LoadGridModel::falhou, this, [](const QString &message) { showErrorDialog(message); });
    connect(m_linhas, &LoadGridModel::gravado, this,
            [this](int row) { DBGrid2->setCurrentIndex(m_linhas->index(row, DBGrid2->currentIndex().column())); });
    // The row under the cursor is the load the panel's buttons act on.
    connect(DBGrid3->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex &current) {
                // The index is invalid when the grid loses its current row, as on a model reset;
                // the dataset then stays where it is. The constructor's parameter dm hides the
                // method, hence this->dm().
                if (current.isValid())
                    this->dm().QNomeCarga.moveTo(current.row());
            });
    connect(DBGrid2->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex &current) {
                if (current.isValid())
                    this->dm().QCarga.moveTo(current.row());
            });
    // Moving through the loads by keyboard moves QNomeCarga alone; the lines are read again on a
    // click.
    connect(DBGrid3, &QTableView::clicked, this, &TRepForDet095::DBGrid3CellClick);
    connect(Todos, &QCheckBox::clicked, this, &TRepForDet095::TodosClick);
    connect(SpeedButton14, &QPushButton::clicked, this, &TRepForDet095::SpeedButton14Click);
    connect(SpeedButton19, &QPushButton::clicked, this, &TRepForDet095::SpeedButton19Click);
    connect(SpeedButton17, &QPushButton::clicked, this, &TRepForDet095::SpeedButton17Click);

    preview = [this](report::PreparedReport prepared, const QString &title) {
        report::ReportPreviewWindow::showModal(std::move(prepared), title, this);
    };
}

// Defined here, not in the header, because the header only declares Ui::LoadsPanel095 and
// unique_ptr needs the complete type to delete it.
TRepForDet095::~TRepForDet095() = default;

void TRepForDet095::pointB()
{
    TLote.clear();
    TLote.open();
    dm().QCli.clearFilter();
    ExecutaClick();
    DBGrid1->setFocus();
}

const PrintoutPolicy &TRepForDet095::politicaImpressao() const
{
    return orderLoadingWindowPrintoutPolicy();
}

PesquisaPedidosParametros TRepForDet095::parametrosPesquisa()
{
    // A search lists every order it finds, whatever a build left filtered.
    TCapPed().filtraMarcados(false);
    dm().QCapPed.clearFilter();
    FiltroConsultaPedidos filtro;
    filtro.DatPedIni = Periodo->dataInicial();
    filtro.DatPedFin = Periodo->dataFinal();
    filtro.CodCliFil = Filtros->campos().CodCliFil;
    filtro.CodRep = Filtros->campos().CodRepFil;
    filtro.CodVenFil = Filtros->campos().CodVenFil;
    return pesquisaOrdemCarga(filtro);
}

void TRepForDet095::depoisPesquisa()
{
    Paginas->mostraPagina(2);
}

void TRepForDet095::CadGruCliClick()
{
    montaCarga(TipoCarga::PorProduto);
}

void TRepForDet095::SpeedButton1Click()
{
    montaCarga(TipoCarga::PorClasse);
}

// SpeedButton14 and SpeedButton19 are not among these buttons: during a build they stay enabled
// and return at once on m_montando, and SpeedButton19Click disables them itself for an
// effectuation.
void TRepForDet095::habilitaMontagem(bool habilitada)
{
    for (QPushButton *button : {CadGruCli, SpeedButton1, SpeedButton18, SpeedButton17, Executa})
        button->setEnabled(habilitada);
}

void TRepForDet095::montaCarga(TipoCarga tipo)
{
    if (m_montando)
        return;
    ListaPedidos &lista = TCapPed();
    lista.filtraMarcados(true);
    // With the filter on marked orders in place, an empty list means that none is marked. The
    // filter is lifted again before returning, or the user would be left with an empty list and
    // nothing to mark.
    if (lista.vazia()) {
        MostraMensagem(kNenhumMarcado);
        lista.filtraMarcados(false);
        lista.primeira();
        return;
    }
    QList<int> pedidos;
    for (const PedidoListado &row : lista.marcados())
        pedidos << row.PEDIDO;
    // Emptied before the build, so that a failed one leaves neither the remarks nor the name of
    // the load before it.
    ObsPed->clear();
    ObsTodas->clear();
    PorClasse = static_cast<int>(tipo);
    NomCar.clear();

    // The window repaints while the orders are read; a second build waits for this one.
    m_montando = true;
    habilitaMontagem(false);
    MontagemCarga montagem(dm());
    montagem.agora = momentoDaCarga;
    montagem.progresso = [](int) { repaintKeepingInput(); };
    // Stays empty when the build throws DbError. The catch does not return, so that the buttons
    // and m_montando are restored on both paths before the result is looked at.
    std::optional<CargaMontada> carga;
    try {
        carga = tipo == TipoCarga::PorClasse ? montagem.MontaCargaClasse(pedidos) : montagem.MontaCargaProduto(pedidos);
    } catch (const DbError &error) {
        showErrorDialog(error.message());
    }
    // Clicks made meanwhile reach the buttons while they are still disabled.
    QCoreApplication::processEvents();
    habilitaMontagem(true);
    m_montando = false;
    // From here on the list stays filtered to the marked orders, whether the build failed or not;
    // the next search or a print lifts the filter.
    if (!carga)
        return;

    NomCar = carga->NomCar;
    ObsPed->setPlainText(carga->ObsPed);
    ObsTodas->setPlainText(carga->resumo.ObsTodas);
    // A build by class leaves the working sets as they were: TRepresentatividade2 and TLote are
    // filled by mostraAlocacao, when such a load is printed or when a load is effectuated.
    if (tipo == TipoCarga::PorProduto)
        preencheTRepresentatividade(TRepresentatividade, carga->resumo.TRepresentatividade);
    mostraPainel();
    try {
        listaCargas(dm(), tipo == TipoCarga::PorClasse && Todos->isChecked());
    } catch (const DbError &error) {
        showErrorDialog(error.message());
    }
    m_cargas->reload();
    DBGrid3->setCurrentIndex(m_cargas->index(dm().QNomeCarga.recNo(), 0));
    mostraLinhasDe(NomCar);
}

void TRepForDet095::mostraLinhasDe(const QString &nome)
{
    // Set to not open before anything is read and changed only once both reads have succeeded, so
    // a failure halfway does not leave the new lines with the open state of the load shown before.
    m_linhas->setCargaAberta(false);
    try {
        mostraLinhasCarga(dm(), nome);
        m_linhas->setCargaAberta(cargaAberta(dm(), nome));
    } catch (const DbError &error) {
        showErrorDialog(error.message());
    }
    m_linhas->reload();
    if (dm().QCarga.hasCurrentRow())
        DBGrid2->setCurrentIndex(m_linhas->index(dm().QCarga.recNo(), 0));
}

// Leaves a margin of 5 at the left, right and bottom and starts 48 down: a page of 1000 by 600
// gives a panel of 990 by 547 at (5, 48). A page smaller than the margins gives 0 instead of a
// negative size.
void TRepForDet095::posicionaPainel()
{
    QWidget *pagina = paginaLista();
    TelCar->setGeometry(kPainelLeft, kPainelTop, std::max(0, pagina->width() - 2 * kPainelLeft),
                        std::max(0, pagina->height() - kPainelTop - kPainelLeft));
}

// A hidden panel does not follow the window's resizes, so its place is worked out anew before it
// is shown.
void TRepForDet095::mostraPainel()
{
    posicionaPainel();
    TelCar->show();
    TelCar->raise();
}

void TRepForDet095::resizeEvent(QResizeEvent *event)
{
    JanelaListaPedidos::resizeEvent(event);
    if (TelCar && TelCar->isVisible())
        posicionaPainel();
}

// Unlike mostraLinhasDe it shows no error: a failed read closes the dataset concerned, so that
// rows of an earlier listing do not stay on the grid, and the caller decides whether false
// deserves a notice. SpeedButton18Click gives one; the other callers ignore the result.
bool TRepForDet095::listaCargasDoPainel(bool soAbertas)
{
    try {
        listaCargas(dm(), soAbertas);
    } catch (const DbError &) {
        dm().QNomeCarga.close();
    }
    m_cargas->reload();
    const std::optional<QString> nome = cargaAtual(dm());
    if (!nome) {
        dm().QCarga.close();
        m_linhas->reload();
        return false;
    }
    DBGrid3->setCurrentIndex(m_cargas->index(dm().QNomeCarga.recNo(), 0));
    m_linhas->setCargaAberta(false);
    try {
        mostraLinhasCarga(dm(), *nome);
        m_linhas->setCargaAberta(cargaAberta(dm(), *nome));
    } catch (const DbError &) {
        dm().QCarga.close();
        m_linhas->reload();
        return false;
    }
    m_linhas->reload();
    // A load without lines has no row to stand on, yet counts as read: the result is still true.
    if (dm().QCarga.hasCurrentRow())
        DBGrid2->setCurrentIndex(m_linhas->index(dm().QCarga.recNo(), 0));
    return true;
}

void TRepForDet095::SpeedButton18Click()
{
    mostraPainel();
    if (!listaCargasDoPainel(Todos->isChecked()))
        MostraMensagem(QStringLiteral("SEM DADOS"));
}

void TRepForDet095::TodosClick()
{
    listaCargasDoPainel(Todos->isChecked());
}

void TRepForDet095::DBGrid3CellClick(const QModelIndex &index)
{
    // Moves the dataset itself instead of counting on the current-row connection, which does not
    // fire when the clicked row was already the current one.
    if (!index.isValid() || !dm().QNomeCarga.moveTo(index.row()))
        return;
    if (const std::optional<QString> nome = cargaAtual(dm()))
        mostraLinhasDe(*nome);
}

// Reads the load's header by name when a button needs it, so its kind and effectuated mark do not
// come from the grid's rows. Both failures return none, with different notices: the database's
// error, or SEM DADOS when there is no load.
std::optional<NomeCarga> TRepForDet095::cargaSelecionada()
{
    const std::optional<QString> nome = cargaAtual(dm());
    std::optional<NomeCarga> carga;
    try {
        if (nome)
            carga = LeituraCarga(dm()).cabecalho(*nome);
    } catch (const DbError &error) {
        showErrorDialog(error.message());
        return std::nullopt;
    }
    if (!carga)
        MostraMensagem(QStringLiteral("SEM DADOS"));
    return carga;
}

void TRepForDet095::mostraAlocacao(const AlocacaoCarga &alocacao)
{
    preencheTLote(TLote, alocacao.TLote);
    preencheTRepresentatividade2(TRepresentatividade2, alocacao.TRepresentatividade2);
    ObsTodas->setPlainText(alocacao.ObsTodas);
}

// The kind stored with the load chooses the report, not PorClasse, which tells only of the last
// build: the load under the cursor may be any other. The working sets are filled first because the
// reports are made from them.
void TRepForDet095::SpeedButton14Click()
{
    if (m_montando)
        return;
    const std::optional<NomeCarga> carga = cargaSelecionada();
    if (!carga)
        return;
    TitulosCarga titulos;
    titulos.PeriodoRel = Periodo->DatPedIni()->text() + QStringLiteral(" A ") + Periodo->DatPedFin()->text();
    std::optional<report::PreparedReport> prepared;
    try {
        if (carga->tipo == static_cast<int>(TipoCarga::PorProduto)) {
            // The products of this very load, from its own lines.
            const ResumoCargaProduto resumo = resumeCargaProduto(dm(), carga->descricaoNomeCarga);
            preencheTRepresentatividade(TRepresentatividade, resumo.TRepresentatividade);
            ObsTodas->setPlainText(resumo.ObsTodas);
            titulos.ObsRel = resumo.ObsTodas;
            const SelectionFilterValues &filtros = Filtros->campos();
            // A filter that is not set has a label of its own; the report gets an empty text in
            // its place.
            const auto rotulo = [&filtros](Filtro filtro) {
                const QString texto = filtros.label(filtro);
                return texto == SelectionFilterValues::semFiltro() ? QString() : texto;
            };
            titulos.FilRepR = rotulo(Filtro::Representada);
            titulos.FilCliR = rotulo(Filtro::Cliente);
            titulos.FilVenR = rotulo(Filtro::Vendedor);
            prepared = relatorioCargaProduto(dm(), TRepresentatividade, titulos);
        } else {
            const AlocacaoCarga alocacao = alocaCarga(dm(), carga->descricaoNomeCarga);
            mostraAlocacao(alocacao);
            titulos.ObsRel = alocacao.ObsTodas;
            prepared = relatorioCargaClasse(dm(), TRepresentatividade2, TLote, titulos);
        }
    } catch (const DbError &error) {
        showErrorDialog(error.message());
    } catch (const report::ReportError &error) {
        showErrorDialog(error.message());
    }
    // After an error there is no report and the preview is skipped, but the list and the panel are
    // still refreshed below.
    if (prepared)
        preview(std::move(*prepared), carga->descricaoNomeCarga);
    campos.EmPdf = 0;
    TCapPed().filtraMarcados(false);
    TCapPed().ultima();
    listaCargasDoPainel(Todos->isChecked());
}

void TRepForDet095::SpeedButton19Click()
{
    if (m_montando)
        return;
    const std::optional<NomeCarga> carga = cargaSelecionada();
    if (!carga)
        return;
    if (carga->efetivado == QLatin1String("S")) {
        MostraMensagem(cargaJaEfetivadaMessage());
        return;
    }
    if (askQuestion(efetivacaoQuestionText(*carga)) != Answer::Yes)
        return;

    // The window repaints while the orders are redone; the buttons wait for the end.
    m_montando = true;
    habilitaMontagem(false);
    SpeedButton14->setEnabled(false);
    SpeedButton19->setEnabled(false);
    EfetivacaoCarga efetivacao(dm());
    efetivacao.progresso = [](int) { repaintKeepingInput(); };
    std::optional<CargaEfetivada> feita;
    try {
        feita = efetivacao.efetiva(carga->descricaoNomeCarga);
    } catch (const DbError &error) {
        showErrorDialog(error.message());
    }
    QCoreApplication::processEvents();
    SpeedButton14->setEnabled(true);
    SpeedButton19->setEnabled(true);
    habilitaMontagem(true);
    m_montando = false;
    // The mark was already tested before the question, but the load can be effectuated elsewhere
    // while the question stands open; efetiva then reports it and nothing on the panel is
    // refilled.
    if (feita && feita->resultado == CargaEfetivada::Resultado::JaEfetivada)
        MostraMensagem(cargaJaEfetivadaMessage());
    if (feita && feita->resultado == CargaEfetivada::Resultado::Efetivada) {
        // mostraAlocacao writes ObsTodas too, so the summary's remarks must be set after it to be
        // the ones that remain.
        mostraAlocacao(feita->alocacao);
        preencheTRepresentatividade(TRepresentatividade, feita->resumo.TRepresentatividade);
        ObsTodas->setPlainText(feita->resumo.ObsTodas);
        // The list may still hold orders that are now in an effectuated load, which a search would
        // leave out. It is emptied here and filled again by the search that SpeedButton17Click
        // runs.
        TCapPed().limpa();
        if (!feita->pedidosMantidos.isEmpty())
            MostraMensagem(feita->pedidosMantidos.join(QLatin1Char('\n')));
    }
    listaCargasDoPainel(Todos->isChecked());
}

// Searches again on the way back, because loads effectuated on the panel change which orders
// belong in the list.
void TRepForDet095::SpeedButton17Click()
{
    TelCar->hide();
    ExecutaClick();
    DBGrid1->setFocus();
}

} // namespace repquib
