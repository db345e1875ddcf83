/*
 * Provides the shared list window from which orders are sent to the central office. A search reads
 * the filters and the period, then shows the page of found orders, where the user marks rows. A
 * send step first narrows the list to the marked rows, then collects them as package orders, and
 * either sends them as a package or handles them itself.
 */
#include "exchange/central_list_window.h"

#include "exchange/central_order_search.h"
#include "order_query/page_switch.h"
#include "ui/template/message_window.h"

#include <QLabel>
#include <QPushButton>
#include <QTableView>

namespace repquib {

namespace {

ListaPedidosParametros parametrosLista(const JanelaEnvioCentralParametros &p)
{
    ListaPedidosParametros lista;
    lista.tela.title = p.titulo;
    lista.tela.registeredName = p.nomeRegistro;
    lista.tela.escCloses = false;
    lista.tela.minimiseList = {QStringLiteral("RepForDet037")};
    lista.filtros.offers = {{Filtro::Representada, QStringLiteral("FILTRAR POR REPRESENTADA"), {}},
                            {Filtro::Cliente, QStringLiteral("FILTRAR POR CLIENTE"), {}}};
    lista.filtros.focusAfterPick = true;
    lista.periodo.fields = PeriodPanelParameters::startAndEnd();
    lista.periodo.escHidesCalendar = false;
    lista.periodo.fields[1].calendarOffset = QPoint(0, -80); // the end field's calendar opens above it
    lista.colunas = colunasEnvioCentral();
    lista.legendaExecuta = QStringLiteral("Executa Pesquisa");
    lista.diasAtras = 20;
    return lista;
}

} // namespace

QString avisoNadaMarcado()
{
    return QStringLiteral("NÃO HÁ PEDIDO PARA ENVIAR - CLIQUE DUAS VEZES NO(S) PEDIDO(S) PARA SELECIONAR SEL =  X) ");
}

QString avisoNenhumEnviado()
{
    return QStringLiteral("NENHUM PEDIDO FOI ENVIADO!!");
}

JanelaEnvioCentral::JanelaEnvioCentral(TDMTab &dm, const JanelaEnvioCentralParametros &parametros, QWidget *parent)
    : JanelaListaPedidos(dm, parametrosLista(parametros), parent)
{
    setWindowTitle(parametros.legenda);
    Executa->setText(parametros.legendaExecuta);
    Label5->setText(QStringLiteral("PARA ENVIAR VOCÊ DEVE SELECIONAR  O(S) PEDIDO(S)   (DOIS CLIQUES)"));
    CadGruCli = botaoRodape(QStringLiteral("CadGruCli"), parametros.legendaEnvio);
    // The call is virtual and made at the click, when the window is fully built, so the derived
    // window's send step runs although the connection is made in this constructor.
    connect(CadGruCli, &QPushButton::clicked, this, [this] { CadGruCliClick(); });
}

PesquisaPedidosParametros JanelaEnvioCentral::parametrosPesquisa()
{
    // The filter goes first, so that the rows of the new search are not hidden by the one before.
    TCapPed().filtraMarcados(false); // a search lifts the filter a send leaves
    FiltroEnvioCentral filtro;
    filtro.DatPedIni = Periodo->dataInicial();
    filtro.DatPedFin = Periodo->dataFinal();
    filtro.CodCliFil = Filtros->campos().CodCliFil;
    filtro.CodRep = Filtros->campos().CodRepFil;
    return pesquisaEnvioCentral(filtro);
}

void JanelaEnvioCentral::depoisPesquisa()
{
    Paginas->mostraPagina(2);
    DBGrid1->setFocus();
}

bool JanelaEnvioCentral::filtraParaEnvio()
{
    // The filter comes before the test for emptiness, which then speaks of marked rows alone. On
    // success it stays on, so the user sees just what is being sent.
    TCapPed().filtraMarcados(true);
    if (TCapPed().vazia()) {
        MostraMensagem(avisoNadaMarcado());
        TCapPed().filtraMarcados(false);
        // The list had no visible row under the filter, so the cursor is put back on a row.
        TCapPed().primeira();
        return false;
    }
    return true;
}

QList<PackageOrder> JanelaEnvioCentral::pedidosParaEnvio()
{
    QList<PackageOrder> pedidos;
    for (const PedidoListado &row : TCapPed().marcados())
        pedidos << PackageOrder{row.PEDIDO, row.CLIENTE};
    return pedidos;
}

std::optional<SendResult> JanelaEnvioCentral::enviaPacote(PackageDestination &destino)
{
    try {
        // Only SendError ends as a message here; an exception of another type passes on to the
        // caller.
        return sendOrdersToCentral(dm(), pedidosParaEnvio(), destino, pastaTrabalho, agora(),
                                   [this](const PackageOrder &order) {
                                       MostraMensagem(QStringLiteral("CNPJ DO CLIENTE %1 INVÁLIDO - PEDIDO %2 NÃO SERÁ "
                                                                     "ENVIADO!!!").arg(order.cliente).arg(order.pedido));
                                   });
    } catch (const SendError &error) {
        MostraMensagem(QStringLiteral("PEDIDO(S) NÃO ENVIADO(S) - ") + error.message());
    }
    return std::nullopt;
}

void JanelaEnvioCentral::mostraEnvio(const SendResult &result, const QString &aviso)
{
    // The qualified name picks the namespace's function, which also takes how long the notice
    // stays, and not a class member of that name.
    repquib::MostraMensagem(result.withNotes(aviso),
                            result.noticeStaysUntilClosed() ? NoticeStay::UntilClosed : NoticeStay::Timed);
}

} // namespace repquib
