/*
 * Drives the dispatch window: it sets up the order list, feeds the search with the period and
 * filters, and reacts to the three footer buttons. The marks in the list decide what is sent. The
 * email button hands the marked orders to the sending run and then takes the marks off those that
 * went. The two borderô buttons share one selection step, which demands a manufacturer filter, and
 * then preview the sheet or save it as a PDF and open the mail window with it.
 */
#include "dispatch/dispatch_window_007.h"

#include "data/option_flags.h"
#include "data/db_error.h"
#include "data/dmtab.h"
#include "dispatch/dispatch_search.h"
#include "dispatch/manufacturer_dispatch.h"
#include "dispatch/summary_sheet.h"
#include "order_query/mailing_run.h"
#include "order_query/order_search.h"
#include "order_query/page_switch.h"
#include "platform/error_dialog.h"
#include "platform/report/report_preview.h"
#include "printout/dispatch_printout_policy.h"
#include "ui/template/window_catalog.h"

#include <QCheckBox>
#include <QEvent>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

#include <exception>

namespace repquib {

namespace {

const QString kNadaMarcado = QStringLiteral(
    "NÃO HÁ PEDIDO PARA ENVIAR - CLIQUE DUAS VEZES NO(S) PEDIDO(S) PARA SELECIONAR SEL =  X) ");

ListaPedidosParametros parametros007()
{
    ListaPedidosParametros p;
    p.tela.title = QStringLiteral("Envia pedidos para a representada-007");
    p.tela.registeredName = QStringLiteral("RepForDet007");
    p.tela.escCloses = false;
    p.tela.minimiseList = {QStringLiteral("RepForDet037")};
    p.filtros.offers = {{Filtro::Representada, QStringLiteral("FILTRAR POR REPRESENTADA"), {}},
                        {Filtro::Cliente, QStringLiteral("FILTRAR POR CLIENTE"), {}}};
    p.filtros.focusAfterPick = true;
    p.periodo.escHidesCalendar = false;
    p.periodo.fields[1].calendarOffset = QPoint(0, -80); // the end field's calendar opens above it
    p.colunas = colunasEnvioPedidos();
    p.legendaExecuta = QStringLiteral("Mostar para enviar");
    p.diasAtras = 3;
    return p;
}

struct RepresentadaFiltrada {
    QString nome;
    QString email;
};

// The filtered manufacturer, on the shared QRep.
RepresentadaFiltrada representadaFiltrada(TDMTab &dm, int codRep)
{
    // QRep is shared through the data module, so whatever statement and row it held before are
    // replaced, and it stays open on this manufacturer afterwards. Both callers come here only
    // after pedidosDoBordero has refused a code of 0.
    SharedQuery &rep = dm.QRep;
    rep.close();
    rep.setSql({QStringLiteral("select * from REPRES"), QStringLiteral(" Where CODIGO = :CodRep"),
                QStringLiteral("ORDER BY CODIGO")});
    rep.setParam(QStringLiteral("CodRep"), codRep);
    rep.open();
    rep.first();
    return {SharedQuery::textOf(campo(rep, QStringLiteral("NOME"))), SharedQuery::textOf(campo(rep, QStringLiteral("EMAIL")))};
}

} // namespace

TRepForDet007::TRepForDet007(TDMTab &dm, QWidget *parent) : JanelaListaPedidos(dm, parametros007(), parent)
{
    setWindowTitle(QStringLiteral("ENVIA PEDIDOS REPRESENTADAS"));
    Executa->setText(QStringLiteral("Mostrar para enviar"));
    NaoCopCli = new QCheckBox(QStringLiteral("Não enviar cópia para os clientes"), Tela1);
    NaoCopCli->setObjectName(QStringLiteral("NaoCopCli"));
    // Tela1 has to keep a QVBoxLayout: the cast yields null for another kind of layout, and the
    // next line uses the result directly. Inserting at count() - 1 puts the box before the last
    // item; with 5 items it takes index 4 and the last one moves to 5.
    auto *column = qobject_cast<QVBoxLayout *>(Tela1->layout());
    column->insertWidget(column->count() - 1, NaoCopCli); // under the search button
    // Red marks the rows that need a second look: orders with a programmed date, even when that
    // date lies in the period, and cancelled ones.
    TCapPed().setVermelho(
        [](const PedidoListado &row) { return row.DataProgramacao.isValid() || row.cancelado(); });

    CadGruCli = botaoRodape(QStringLiteral("CadGruCli"), QStringLiteral("Enviar por email"));
    SpeedButton1 = botaoRodape(QStringLiteral("SpeedButton1"), QStringLiteral("Visualisar o borderô"));
    SpeedButton2 = botaoRodape(QStringLiteral("SpeedButton2"), QStringLiteral("Enviar borderô"));
    connect(CadGruCli, &QPushButton::clicked, this, &TRepForDet007::CadGruCliClick);
    connect(SpeedButton1, &QPushButton::clicked, this, &TRepForDet007::SpeedButton1Click);
    connect(SpeedButton2, &QPushButton::clicked, this, &TRepForDet007::SpeedButton2Click);

    // Entering a date field or choosing a filter empties the list until the next search.
    Periodo->DatPedIni()->installEventFilter(this);
    Periodo->DatPedFin()->installEventFilter(this);
    // The rows on screen belong to the earlier filter, and the buttons below read the filter's
    // present code; emptying the list keeps old marks from being combined with a new manufacturer.
    for (Filtro filtro : {Filtro::Representada, Filtro::Cliente}) {
        if (QPushButton *picker = Filtros->botaoFiltro(filtro))
            connect(picker, &QPushButton::clicked, this, [this] { TCapPed().limpa(); });
    }
}

TRepForDet007::~TRepForDet007() = default;

void TRepForDet007::pointB()
{
    dm().QCli.clearFilter();
}

PesquisaPedidosParametros TRepForDet007::parametrosPesquisa()
{
    // The filter is built afresh from the fields at each call, and the option that ignores
    // programmed dates is read again too, so a search follows the present settings.
    FiltroEnvioPedidos filtro;
    filtro.DatPedIni = Periodo->dataInicial();
    filtro.DatPedFin = Periodo->dataFinal();
    filtro.CodCliFil = Filtros->campos().CodCliFil;
    filtro.CodRep = Filtros->campos().CodRepFil;
    filtro.ignoraProgramacao = ComputerFlags(Par).mailsIgnoringProgrammedDate();
    return pesquisaEnvioPedidos(filtro);
}

const PrintoutPolicy &TRepForDet007::politicaImpressao() const
{
    return dispatchWindowPrintoutPolicy();
}

void TRepForDet007::depoisPesquisa()
{
    Paginas->mostraPagina(2);
    DBGrid1->setFocus();
}

bool TRepForDet007::eventFilter(QObject *watched, QEvent *event)
{
    // Focus alone is enough to empty the list, even if the date is then left as it was. The event
    // is still passed to the base class, so the field goes on handling it.
    if (event->type() == QEvent::FocusIn && (watched == Periodo->DatPedIni() || watched == Periodo->DatPedFin()))
        TCapPed().limpa();
    return JanelaListaPedidos::eventFilter(watched, event);
}

void TRepForDet007::aplicaResultado(const ResultadoEnvio &resultado)
{
    // Only the orders that went lose their mark. With 101 and 102 in enviados and 103 in
    // naoEnviados, 103 keeps its "X" and is taken up again by the next click on the email button.
    TCapPed().filtraMarcados(false);
    for (int pedido : resultado.enviados)
        TCapPed().defineMarca(pedido, QString());
    TCapPed().ultima();
    const QString aviso = avisoNaoEnviados(resultado);
    if (!aviso.isEmpty())
        MostraMensagem(aviso);
}

void TRepForDet007::CadGruCliClick()
{
    const QList<PedidoListado> marcados = TCapPed().marcados();
    if (marcados.isEmpty()) {
        MostraMensagem(kNadaMarcado);
        TCapPed().filtraMarcados(false);
        return;
    }
    EnvioRepresentadas envio;
    // The code comes from the filter, not from the marked rows: 0 makes the run go through every
    // manufacturer that has marked orders.
    envio.CodRep = Filtros->campos().CodRepFil;
    envio.NaoCopCli = NaoCopCli->isChecked();
    envio.UsuEma = UsuEma;
    PrintoutOptions options = opcoesImpressao;
    // A parent already set in opcoesImpressao is respected; this window is only the fallback.
    if (!options.parent)
        options.parent = this;
    // Declared outside the try block because the run fills it as it goes. If the first
    // manufacturer's message went out and the second one throws, the first one's orders are still
    // in enviados and lose their marks below.
    ResultadoEnvio resultado;
    try {
        EnviaPedidosRepresentadas(dm(), marcados, envio, campos, options, resultado);
    } catch (const std::exception &error) {
        showErrorDialog(QString::fromStdString(error.what()));
    }
    aplicaResultado(resultado);
}

QList<PedidoListado> TRepForDet007::pedidosDoBordero()
{
    const QList<PedidoListado> marcados = TCapPed().marcados();
    if (marcados.isEmpty()) {
        MostraMensagem(kNadaMarcado);
        TCapPed().filtraMarcados(false);
        return {};
    }
    // The grid is narrowed to the marked rows before the manufacturer is checked, so the selection
    // is what the user sees behind the notice.
    TCapPed().filtraMarcados(true);
    const int codRep = Filtros->campos().CodRepFil;
    if (codRep == 0) {
        MostraMensagem(QStringLiteral("VOCÊ DEVE FILTRAR A EMPRESA E DEPOIS ENVIAR O BORDERÔ"));
        return {};
    }
    QList<PedidoListado> doBordero;
    // The sheet is addressed to one manufacturer, so marks of others are dropped: with filter 5
    // and marks on 101 (manufacturer 5) and 102 (manufacturer 7), only 101 is returned. If none
    // matches, the list is empty without a notice and the callers simply stop.
    for (const PedidoListado &row : marcados) {
        if (row.CODIGOREP == codRep)
            doBordero << row;
    }
    return doBordero;
}

void TRepForDet007::SpeedButton1Click()
{
    const QList<PedidoListado> pedidos = pedidosDoBordero();
    if (pedidos.isEmpty())
        return;
    try {
        const Bordero bordero{representadaFiltrada(dm(), Filtros->campos().CodRepFil).nome, pedidos,
                              QDate::currentDate()};
        report::PreparedReport prepared = preparaBordero(bordero);
        const QString title = QStringLiteral("Borderô");
        // A callback that has been set takes over the prepared sheet completely; the modal window
        // is then not opened.
        if (previewBordero)
            previewBordero(std::move(prepared), title);
        else
            report::ReportPreviewWindow::showModal(std::move(prepared), title, this);
    } catch (const std::exception &error) {
        showErrorDialog(QString::fromStdString(error.what()));
    }
    // Placed after the try block so that the full list comes back after a failed preview as well.
    TCapPed().filtraMarcados(false);
    TCapPed().ultima();
}

void TRepForDet007::SpeedButton2Click()
{
    const QList<PedidoListado> pedidos = pedidosDoBordero();
    if (pedidos.isEmpty())
        return;
    try {
        const RepresentadaFiltrada representada = representadaFiltrada(dm(), Filtros->campos().CodRepFil);
        dm().QUsu.close();
        dm().QUsu.setSql(QStringLiteral("SELECT *  FROM usuario"));
        dm().QUsu.open();
        // The first row of usuario supplies the company name that goes into the subject.
        dm().QUsu.first();
        const QString empresa = SharedQuery::textOf(campo(dm().QUsu, QStringLiteral("NOME")));

        // The run object lives until the end of the try block and so still exists while the mail
        // window is opened. Its folder receives the PDF.
        EnvioEmPdf run(dm(), campos);
        campos.SCaminho = run.pasta();
        // One moment serves the sheet's date, the file name and SArquivo. Reading the clock again
        // for one of them could make SArquivo differ from the name of the saved file.
        const QDateTime agora = QDateTime::currentDateTime();
        const QString pdf = gravaBorderoPdf({representada.nome, pedidos, agora.date()}, run.pasta(), agora);
        campos.SArquivo = nomeBordero(agora);
        // The list has to be written before the mail window opens, because the call below passes
        // no attachment of its own. Nothing in this method changes BORDERO: mailing the sheet does
        // not mark its orders as sent.
        run.gravaLista({pdf});
        openWindow(2, {{QStringLiteral("Memo1"), QStringLiteral("RELAÇÃO DE PEDIDOS")},
                       {QStringLiteral("edtTo"), representada.email},
                       {QStringLiteral("edtSubject"), QStringLiteral("BORDERÔ de ") + empresa}});
    } catch (const std::exception &error) {
        showErrorDialog(QString::fromStdString(error.what()));
    }
}

} // namespace repquib
