#pragma once

#include <QString>

namespace repquib {

class TDMTab;

struct OrderCopyResult {
    bool done = false;
    QString refusal; // for the message window; nothing was written
    int pedido = 0;  // the new order
    int pedSeq = 0;  // its manufacturer sequence
};

// "COPIAR O PEDIDO": a new order for a client from a calculated order, with the
// source's header, order cascade, items and item cascades as stored; no commission
// split, no stock movement, no XML copy. The new number is reserved first; the rest
// is written in one transaction per database, committed together. A database error
// (DbError) leaves both databases as they were and gives the number back.
class OrderCopy {
public:
    explicit OrderCopy(TDMTab &dm) : m_dm(dm) {}

    // The refusal before the client is asked for, empty when the copy may go on.
    static QString refusal(bool orderOpen, int sitPed);

    // The client of the source order, where the client lookup starts. Throws DbError.
    int sourceClient(int source);

    // clientSituacao: the chosen client's SITUACAO (1 deactivated and 3 potential are refused).
    OrderCopyResult copy(int source, int codRep, int client, int clientSituacao, const QString &remark);

private:
    TDMTab &m_dm;
};

// The texts the order operations share.
QString noOrderToShowMessage();    // "NÃO HÁ PEDIDO PARA VISUALIZAR!!!!"
QString orderNotCalculatedMessage(); // "PEDIDO NÃO FOI CALCULADO"

} // namespace repquib
