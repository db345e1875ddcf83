#pragma once

#include "order_query/order_list.h"

#include <QList>
#include <QString>

namespace repquib {

class TDMTab;
class TextPrinter;
class PrintoutPolicy;
struct PrintoutFields;
struct PrintoutOptions;

// Points the shared QCapPed at one order ("select * from CAPPED" where Pedido = it);
// false when there is no such order. Throws DbError.
bool carregaPedido(TDMTab &dm, int pedido);
// Points QCli and QRep at the client and the manufacturer of the order on QCapPed,
// with all their columns. Throws DbError.
void carregaClienteERepresentada(TDMTab &dm);

// Prints a listed order as ImprimePedido does (preview, or the PDF with EmPdf 9) in
// the layout of its manufacturer's REPRES.TipoRelatorio (0 when it cannot be read).
// Returns the PDF's path, else the empty text. Throws.
QString imprimePedidoListado(TDMTab &dm, int pedido, PrintoutFields &fields, const PrintoutOptions &options);

// The same through a window's copy of the printout: QCapPed, QCli and QRep are pointed at
// the order, its client and its manufacturer, then the policy's printout runs on them.
QString imprimePedidoListado(TDMTab &dm, int pedido, PrintoutFields &fields, const PrintoutPolicy &policy,
                             const PrintoutOptions &options);

// The same for the order on which QCapPed stands, which keeps its statement, its rows and
// its current row (a window's list over QCapPed stays as it was); QCli and QRep are pointed
// at the order's client and manufacturer. Throws.
QString imprimePedidoDaLista(TDMTab &dm, PrintoutFields &fields, const PrintoutPolicy &policy, const PrintoutOptions &options);

// Who cancelled an order and why, as the cancellation panel shows it.
struct Cancelamento {
    int quem = -1;  // 0 "O Cliente", 1 "O Representante", 2 "A Representada"; -1 none
    QString motivo; // empty when the order is not cancelled or gives no reason
};

// The texts of the panel's choices, in order.
QStringList quemCancelou();

// MostraCancelamento: loads the order into QCapPed and reads its cancellation; only an
// order with BORDERO 3 shows one. Throws DbError.
Cancelamento cancelamentoDoPedido(TDMTab &dm, int pedido);

// Order numbers as a notice lists them: "1200, 1234".
QString numerosDePedidos(const QList<int> &pedidos);
// The notice naming the orders whose message did not go out; empty when all went.
QString avisoPedidosNaoEnviados(const QList<int> &pedidos);

// "Enviar por email": the marked orders' PDFs (the query window's printout) go to their
// clients, one message per client with that client's orders only, each through the
// e-mail window (window 2, addressed to the client, subject "Remessa de Pedidos",
// attachments listed in "Anexo.TXT" of the e-mail folder). An order without a layout is left out with the
// printout's notice. EmPdf goes back to 0 and the list is removed however the run
// ends. Returns the orders of the clients whose message was not sent. Throws.
QList<int> EnviaPedidosClientes(TDMTab &dm, const QList<PedidoListado> &marcados, PrintoutFields &fields,
                                const PrintoutOptions &options);

// The plain text of the marked orders: each order's own pages (its observation's first
// two lines as Obs1 and Obs2), one after the other. Throws DbError.
QStringList linhasMatriciais(TDMTab &dm, const QList<PedidoListado> &marcados);

// "Impr.matricial ( OS SELECIONADOS )": prints the marked orders on the text printer,
// opened once for all. A failure is shown in the error dialog ("Erro! Impressora não
// configurada na porta LPT1!" for the printer); the orders already printed stay
// printed. True when everything was printed.
bool ImprimeMatricialSelecionados(TDMTab &dm, const QList<PedidoListado> &marcados, TextPrinter &printer);

} // namespace repquib
