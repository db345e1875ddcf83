/*
 * Deletes an order with its dependent rows and tells what stands against it. The deleting methods
 * do not ask refusal() themselves, so the caller must do it first. EliminaPedido and giveBackEmpty
 * open and commit their own OrderWrite, while removeWithin counts on one already held.
 */
#include "orders/order_deletion.h"

#include "data/dmtab.h"
#include "data/statement.h"
#include "orders/order_client_moves.h"
#include "orders/order_stock.h"
#include "orders/order_write.h"

#include <QStringList>

namespace repquib {

QString OrderDeletion::noOrderMessage()
{
    return QStringLiteral("NÃO HÁ PEDIDO PARA ELIMINAR!!!!");
}

QString OrderDeletion::question()
{
    return QStringLiteral("Elimina o pedido?");
}

QString OrderDeletion::deletedMessage()
{
    return QStringLiteral("Pedido eliminado!!!!!");
}

QString OrderDeletion::refusal(int pedido)
{
    return refusal(m_dm.DalmorQuib, pedido);
}

QString OrderDeletion::refusal(FbConnection &main, int pedido)
{
    // Tested first, so an order both invoiced and loaded gets this message. One row is enough to
    // know.
    if (!Statement(main, QStringLiteral("select first 1 PEDIDO from NFPED where Pedido = ?")).scalar({pedido}).isNull())
        return QStringLiteral("Pedido com faturamento - Estorne o ciclo - depois elimine");
    Statement loaded(main, QStringLiteral("select LOTE, PRODUTO, CARGA from LOTEEFETIVADO where Pedido = ? order by ID"));
    loaded.exec({pedido});
    if (!loaded.next())
        return {};
    // The lots its pieces were taken from, each once; a product without lots took none.
    QStringList lots;
    // The next() above already stands on the first row; a plain while loop would skip it.
    do {
        const QString named = QStringLiteral("%1 (PRODUTO %2)").arg(loaded.value(0).toString(), loaded.value(1).toString());
        // Two rows of lot A and product 10 with CARGA 5 and 3 are named once. If each row has
        // CARGA 0, the refusal stands without a list of lots.
        if (loaded.number(2) > 0 && !lots.contains(named))
            lots << named;
    } while (loaded.next());
    QString refusal = QStringLiteral("Pedido com BAIXA DO LOTE NA OREDEM DE CARGA.");
    if (!lots.isEmpty())
        refusal += QStringLiteral(" LOTE(S): ") + lots.join(QStringLiteral(", "));
    return refusal;
}

void OrderDeletion::EliminaPedido(int pedido)
{
    OrderWrite write(m_dm);
    removeWithin(pedido);
    write.commit();
}

bool OrderDeletion::giveBackEmpty(int pedido)
{
    OrderWrite write(m_dm);
    // The items are looked up once the write is open, and the early return comes before the first
    // delete and without a commit.
    if (!Statement(m_dm.DalmorQuib, QStringLiteral("select first 1 ITEM from IMPPED where PEDIDO = ?"))
             .scalar({pedido})
             .isNull())
        return false;
    removeWithin(pedido);
    // The reservation is reached through the other connection, and removeWithin does not touch it.
    Statement(m_dm.DalmorQuibTransFB, QStringLiteral("delete from CONTPED where PEDIDO = ?")).exec({pedido});
    write.commit();
    return true;
}

void OrderDeletion::removeWithin(int pedido)
{
    // The stock goes back while the items of the order are still stored.
    OrderStock(m_dm).EstornaEstoquePedido(pedido);
    FbConnection &main = m_dm.DalmorQuib;
    // The header goes last, after the rows that hang on it. A parameter cannot stand for a table
    // name, so the fixed names are put into the text and only the number is bound.
    for (const char *table : {"PERMUL", "IMPPED", "PERMULFIN", "COMVEN", "RATCOM", "CAPPED"})
        Statement(main, QStringLiteral("delete from %1 where PEDIDO = ?").arg(QString::fromLatin1(table))).exec({pedido});
    forgetOrderClientMoves(main, pedido);
}

} // namespace repquib
