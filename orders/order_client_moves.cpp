/*
 * Keeps a history of client code changes per order in PEDMUDCLI and replays it on an old code.
 * Recording only reads CAPPED; changing the orders themselves is left to the caller.
 */
#include "orders/order_client_moves.h"

#include "data/statement.h"
#include "orders/central_order_mark.h"

namespace repquib {

void recordOrderClientMoves(FbConnection &main, const QList<OrderClientMove> &moves)
{
    if (moves.isEmpty())
        return;
    // An empty table gives run 1. All moves of the call share the number: with 5 to 7 and 7 to 9
    // in one list, an order of client 5 gets only the first, as CAPPED still says 5.
    const int run = Statement(main, QStringLiteral("select coalesce(max(RODADA), 0) + 1 from PEDMUDCLI")).scalar().toInt();
    // The orders received from the central office name its clients and stay where they are.
    Statement record(main, QStringLiteral("insert into PEDMUDCLI (PEDIDO, RODADA, CODIGOANTIGO, CODIGONOVO) "
                                          "select PEDIDO, ?, ?, ? from CAPPED where CODIGOCLIENTE = ? and ")
                               + notFromCentralCondition());
    for (const OrderClientMove &move : moves)
        record.exec({run, move.from, move.to, move.from});
}

void forgetOrderClientMoves(FbConnection &main, int pedido)
{
    Statement(main, QStringLiteral("delete from PEDMUDCLI where PEDIDO = ?")).exec({pedido});
}

int clientAfterMoves(FbConnection &main, int pedido, int codigo)
{
    Statement moves(main, QStringLiteral("select CODIGOANTIGO, CODIGONOVO from PEDMUDCLI where PEDIDO = ? order by RODADA"));
    moves.exec({pedido});
    while (moves.next()) {
        // Rows 5 to 7 and, in a later run, 7 to 9 turn code 5 into 9, while code 8 matches neither
        // and comes back as 8.
        if (moves.value(0).toInt() == codigo)
            codigo = moves.value(1).toInt();
    }
    return codigo;
}

} // namespace repquib
