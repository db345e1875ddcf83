#pragma once

#include "order_query/order_list.h"

#include <QList>
#include <QString>

namespace repquib {

class TDMTab;
struct PrintoutFields;
struct PrintoutOptions;

// What a sending run is told besides the marked orders.
struct EnvioRepresentadas {
    int CodRep = 0;         // only this manufacturer; 0: every manufacturer
    bool NaoCopCli = false; // "Não enviar cópia para os clientes"
    QString UsuEma = QStringLiteral("SEM USUARIO"); // the signature's key
};

// How the run ended for each marked order.
struct ResultadoEnvio {
    QList<int> enviados;    // in a message that went out; now BORDERO 2
    QList<int> naoEnviados; // marked but not sent: the message was not sent, or no layout
    QList<int> cancelados;  // cancelled: never sent
    QList<int> naoCalculados; // items saved since their calculation: not sent until calculated
};

// The text that tells the user which orders did not go; empty when all went.
QString avisoNaoEnviados(const ResultadoEnvio &resultado);

// MarcaEnviado for a manufacturer's orders: BORDERO 2 for each, all in one
// transaction; a cancelled order (BORDERO 3 or CANCELADO above 3) keeps its state.
void MarcaEnviado(TDMTab &dm, const QList<int> &pedidos);

// "Enviar por email" of the dispatch window: per manufacturer, in ascending code, its
// marked orders are printed as PDFs by the dispatch window's printout and the
// manufacturer gets one message listing them ("Ped.: " + number + " de " + client) with
// the signature, its subject "Pedidos de " + own company + " (Total de:  " + count +
// ")", every PDF attached. Only once that message was sent are its orders marked as
// sent (BORDERO 2) and each offered to its client in a message of its own (unless
// NaoCopCli): a message that did not go leaves its orders for a later run, whose
// clients then get their copy once.
// Cancelled orders, orders without a layout and orders not calculated since an item's
// save are left out. EmPdf is 0 again and no
// attachment list is left however the run ends. Throws on a printout or database error;
// `resultado` then holds what happened until the error.
void EnviaPedidosRepresentadas(TDMTab &dm, const QList<PedidoListado> &marcados, const EnvioRepresentadas &envio,
                               PrintoutFields &fields, const PrintoutOptions &options, ResultadoEnvio &resultado);

} // namespace repquib
