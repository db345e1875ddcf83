/*
 * Sets up the order query window on the shared list shell: its filters, columns, footer buttons
 * and a cancellation panel that floats over the list. pointB runs a first search that stays on
 * page 1; later searches go to page 2. Mailing and plain-text printing work on the marked rows,
 * while the cancellation, the settlement dialog and the hand-back work on the current row.
 * DevolvePedido returns an order through PedTra or PedOk, depending on what Pelo001 says about the
 * opener.
 */
#include "order_query/order_query_window_003.h"

#include "data/db_error.h"
#include "data/dmtab.h"
#include "order_query/order_actions.h"
#include "order_query/page_switch.h"
#include "platform/error_dialog.h"
#include "platform/text_printer.h"
#include "printout/query_printout_policy.h"
#include "ui/template/window_catalog.h"

#include "ui_cancellation_panel_003.h"

#include <QButtonGroup>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>

#include <exception>

namespace repquib {

namespace {

// A free function because the base constructor needs these settings before any member of
// TRepForDet003 exists.
ListaPedidosParametros parametros003()
{
    ListaPedidosParametros p;
    p.tela.title = QStringLiteral("Cons.pedido / envia por email - 003");
    p.tela.registeredName = QStringLiteral("RepForDet003");
    p.tela.escCloses = false;
    p.tela.minimiseList = {QStringLiteral("RepForDet037")};
    p.filtros.offers = {{Filtro::Representada, QStringLiteral("Filtrar por representada"), {}},
                        {Filtro::Cliente, QStringLiteral("Filtrar por cliente"), {}},
                        {Filtro::Vendedor, QStringLiteral("Filtrar por vendedor"), {}}};
    p.filtros.focusAfterPick = true;
    // Assigned before the offsets below, which it would otherwise overwrite.
    p.periodo.fields = PeriodPanelParameters::startAndEnd();
    // The calendar opens at the fields' left edge, above them.
    p.periodo.fields[0].calendarOffset = QPoint(0, -20);
    p.periodo.fields[1].calendarOffset = QPoint(0, -110);
    p.colunas = colunasConsultaPedidos();
    p.legendaExecuta = QStringLiteral("Executa Pesquisa");
    p.diasAtras = 20;
    return p;
}

} // namespace

TRepForDet003::TRepForDet003(TDMTab &dm, QWidget *parent)
    : JanelaListaPedidos(dm, parametros003(), parent), m_can(std::make_unique<Ui::CancellationPanel003>())
{
    setWindowTitle(QStringLiteral("Cons.pedido / envia por email - 003"));
    Executa->setText(QStringLiteral("Executar Pesquisa"));
    // The test reads SEL, which the search sets to "C" for a cancelled order, so the colour needs
    // no further query.
    TCapPed().setVermelho([](const PedidoListado &row) { return row.cancelado(); });

    CadGruCli = botaoRodape(QStringLiteral("CadGruCli"), QStringLiteral("Enviar por email"));
    SElParPed = botaoRodape(QStringLiteral("SElParPed"), QStringLiteral("Capa do pedido "));
    SpeedButton1 = botaoRodape(QStringLiteral("SpeedButton1"), QStringLiteral("Sit.Cancelado"));
    CicloPed = botaoRodape(QStringLiteral("CicloPed"), QStringLiteral("Ciclo Pedido"));
    SpeedButton2 = botaoRodape(QStringLiteral("SpeedButton2"), QStringLiteral("Impr.matricial ( OS SELECIONADOS )"));
    connect(CadGruCli, &QPushButton::clicked, this, &TRepForDet003::CadGruCliClick);
    connect(SElParPed, &QPushButton::clicked, this, &TRepForDet003::DevolvePedido);
    connect(SpeedButton1, &QPushButton::clicked, this, &TRepForDet003::MostraCancelamento);
    connect(CicloPed, &QPushButton::clicked, this, &TRepForDet003::CicloPedClick);
    connect(SpeedButton2, &QPushButton::clicked, this, &TRepForDet003::SpeedButton2Click);

    // The cancellation panel, hidden over the list until asked for.
    TelCan = new QFrame(paginaLista());
    m_can->setupUi(TelCan);
    // Freezes the size the frame has once setupUi has laid out the form. The frame is in no
    // layout, so it keeps this size and is placed by move().
    TelCan->setFixedSize(TelCan->size());
    TelCan->hide();
    QUEM = new QButtonGroup(this);
    QUEM->setExclusive(true);
    // The ids are the values of Cancelamento::quem; MostraCancelamento uses them to find the
    // button, so the numbers must stay matched.
    QUEM->addButton(m_can->QuemCliente, 0);
    QUEM->addButton(m_can->QuemRepresentante, 1);
    QUEM->addButton(m_can->QuemRepresentada, 2);
    CanObs = m_can->CanObs;
    // The filter sees a key before the line edit does, which lets eventFilter close the panel on
    // Esc.
    CanObs->installEventFilter(this);
    connect(m_can->SpeedButton56, &QPushButton::clicked, TelCan, &QWidget::hide);

    // The configuration is read when a printer is asked for, not when the window is built. The
    // caller owns the printer it receives.
    impressoraTexto = [] { return std::make_unique<TextPrinter>(configuredTextPrinter()); };
}

TRepForDet003::~TRepForDet003() = default;

// Code 0 means no client to preset and leaves the filter as it is. The pick drives the search and
// the label only shows it, so both are set. A search reads the picks when it starts, so a preset
// counts from the next search on.
void TRepForDet003::filtraCliente(int codigo, const QString &nome)
{
    if (codigo == 0)
        return;
    Filtros->campos().set(Filtro::Cliente, FilterPick{codigo, QString(), nome});
    if (QLabel *label = Filtros->rotulo(Filtro::Cliente))
        label->setText(nome);
}

// Read afresh for every search. A code of 0 leaves its condition out of the SQL, so with no picks
// the period alone limits the result.
PesquisaPedidosParametros TRepForDet003::parametrosPesquisa()
{
    FiltroConsultaPedidos filtro;
    filtro.DatPedIni = Periodo->dataInicial();
    filtro.DatPedFin = Periodo->dataFinal();
    filtro.CodCliFil = Filtros->campos().CodCliFil;
    filtro.CodRep = Filtros->campos().CodRepFil;
    filtro.CodVenFil = Filtros->campos().CodVenFil;
    return pesquisaConsultaPedidos(filtro);
}

const PrintoutPolicy &TRepForDet003::politicaImpressao() const
{
    return queryWindowPrintoutPolicy();
}

void TRepForDet003::pointB()
{
    dm().QCli.clearFilter();
    // depoisPesquisa is called from inside ExecutaClick, so the flag has to be up around that
    // call. It is lowered here and not in depoisPesquisa, because ExecutaClick returns without
    // calling it when the period is not valid.
    m_primeiraPesquisa = true;
    ExecutaClick();
    m_primeiraPesquisa = false;
    // Set last, since ExecutaClick may give the focus back to its button.
    Periodo->DatPedIni()->setFocus();
}

void TRepForDet003::depoisPesquisa()
{
    Paginas->mostraPagina(m_primeiraPesquisa ? 1 : 2);
}

QList<PedidoListado> TRepForDet003::marcadosOuAviso()
{
    // A copy of the marked rows: what happens to the list during a long mailing does not change
    // the set being worked on.
    const QList<PedidoListado> marcados = TCapPed().marcados();
    if (marcados.isEmpty())
        MostraMensagem(QStringLiteral("NÃO HÁ PEDIDO PARA ENVIAR - CLIQUE DUAS VEZES NO(S) PEDIDO(S) PARA SELECIONAR "
                                      "SEL =  X) "));
    return marcados;
}

void TRepForDet003::CadGruCliClick()
{
    const QList<PedidoListado> marcados = marcadosOuAviso();
    if (marcados.isEmpty())
        return;
    // Declared outside the try so that the steps after it also run when the mailing throws; the
    // list is then still empty.
    QList<int> naoEnviados;
    try {
        PrintoutOptions options = opcoesImpressao;
        if (!options.parent)
            options.parent = this;
        naoEnviados = EnviaPedidosClientes(dm(), marcados, campos, options);
    } catch (const std::exception &error) {
        showErrorDialog(QString::fromStdString(error.what()));
    }
    QCoreApplication::processEvents();
    TCapPed().ultima();
    if (const QString aviso = avisoPedidosNaoEnviados(naoEnviados); !aviso.isEmpty())
        MostraMensagem(aviso);
}

void TRepForDet003::SpeedButton2Click()
{
    const QList<PedidoListado> marcados = TCapPed().marcados();
    // Returns without the notice that CadGruCliClick shows through marcadosOuAviso.
    if (marcados.isEmpty())
        return;
    const std::unique_ptr<TextPrinter> printer = impressoraTexto();
    ImprimeMatricialSelecionados(dm(), marcados, *printer);
}

void TRepForDet003::MostraCancelamento()
{
    const int pedido = pedidoAtual();
    if (pedido == 0) {
        MostraMensagem(QStringLiteral("PEDIDO NÃO SELECIONADO!!"));
        return;
    }
    // Loaded before the panel is touched, so a failed query leaves the panel as it was.
    Cancelamento cancelamento;
    try {
        cancelamento = cancelamentoDoPedido(dm(), pedido);
    } catch (const DbError &error) {
        showErrorDialog(error.message());
        return;
    }
    // An exclusive group refuses to uncheck its checked button, so exclusivity is lifted while the
    // choice left from the previous order is cleared.
    QUEM->setExclusive(false);
    for (QAbstractButton *button : QUEM->buttons())
        button->setChecked(false);
    QUEM->setExclusive(true);
    // A negative quem leaves all three buttons clear; 1, for example, checks QuemRepresentante.
    if (cancelamento.quem >= 0)
        QUEM->button(cancelamento.quem)->setChecked(true);
    CanObs->setText(cancelamento.motivo);
    TelCan->move(10, 10);
    TelCan->show();
    TelCan->raise();
    // With the focus in CanObs, Esc closes the panel at once through eventFilter.
    CanObs->setFocus();
}

void TRepForDet003::DevolvePedido()
{
    // Taken before processEvents, so pending events cannot change which order is handed back.
    const int pedido = pedidoAtual();
    // For the main window a missing order keeps this window open with a notice, and PedTra carries
    // just the number, without loading the order here.
    if (Pelo001 == 1) {
        QCoreApplication::processEvents();
        if (pedido == 0) {
            MostraMensagem(QStringLiteral("PEDIDO NÃO SELECIONADO!!"));
            DBGrid1->setFocus();
            return;
        }
        PedTra = pedido;
        FechaTela();
        return;
    }
    // For another opener the window closes in every case. PedOk stays 0 when there is no current
    // row, the order is not loaded or the query fails, so the opener must test it before using
    // QCapPed.
    try {
        if (pedido != 0 && carregaPedido(dm(), pedido))
            PedOk = 1;
    } catch (const DbError &) {
        // Nothing is handed back; the window closes all the same.
    }
    FechaTela();
}

void TRepForDet003::CicloPedClick()
{
    const int pedido = pedidoAtual();
    if (pedido == 0) {
        MostraMensagem(QStringLiteral("PEDIDO NÃO SELECIONADO!!"));
        return;
    }
    abreCicloPedido(pedido);
}

bool TRepForDet003::eventFilter(QObject *watched, QEvent *event)
{
    // Returning true stops Esc here, so neither the line edit nor the window acts on it. Other
    // events go on to the base class.
    if (watched == CanObs && event->type() == QEvent::KeyPress
        && static_cast<QKeyEvent *>(event)->key() == Qt::Key_Escape) {
        TelCan->hide();
        return true;
    }
    return JanelaListaPedidos::eventFilter(watched, event);
}

} // namespace repquib
