/*
 * Keeps product stock in step with what orders take, using the MOVESTS rows as the record of it.
 * The exit reads the items, writes one movement for each and lowers the stock; the reversal reads
 * the movements, not the items, so it gives back what was taken even if the items have changed
 * since. Movements and products are reached through two connections, and the caller must hold
 * transactions on both for them to stay in agreement.
 */
#include "orders/order_stock.h"

#include "data/db_error.h"
#include "data/dmtab.h"
#include "data/statement.h"
#include "orders/numbered_insert.h"

#include <QDate>

#include <vector>

namespace repquib {

namespace {

// Takes a signed change: the exit binds minus the quantity, the reversal plus. Empty stock counts
// as 0, so taking 5 from it leaves -5.
const QString kStockUpdate = QStringLiteral(
    "update PRODUTO set ESTOQUE = coalesce(ESTOQUE, 0) + ? "
    "where COD_LINHA = ? and COD_CLASSE = ? and SEQ_USUARIO = ? and COD_DA_FABRICA = ?");

} // namespace

OrderStock::OrderStock(TDMTab &dm) : OrderStock(dm.DalmorQuib, dm.DalmorQuibTransFB) {}

void OrderStock::BaixaEstoquePedido(int pedido)
{
    FbConnection &main = m_main;
    struct Line {
        QVariant linha, classe, seqUsuario, produto;
        double quantity = 0;
        QVariant value;
    };
    std::vector<Line> lines;
    {
        Statement items(main, QStringLiteral("select FORNECEDOR, CLASSE, SEQUSUARIO, PRODUTO, QTDTOTAL, PRECOTOTAL "
                                             "from IMPPED where PEDIDO = ? order by ITEM"));
        items.exec({pedido});
        while (items.next())
            lines.push_back({items.value(0), items.value(1), items.value(2), items.value(3),
                             items.value(4).toDouble(), items.value(5)});
        items.close();
    }
    if (lines.empty())
        return;

    // The loading of orders and the reception of remote orders write movements too.
    NumberedInsert insert(main, QStringLiteral("MOVESTS"),
                          QStringLiteral("insert into MovEstS values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"));
    Statement stock(m_masterData, kStockUpdate);
    const QDate today = QDate::currentDate();
    for (const Line &line : lines) {
        insert.insert({line.linha, line.classe, line.seqUsuario, line.produto, today, line.quantity, line.value,
                       pedido, 0});
        stock.exec({-line.quantity, line.linha, line.classe, line.seqUsuario, line.produto});
    }
}

void OrderStock::EstornaEstoquePedido(int pedido)
{
    FbConnection &main = m_main;
    Statement movements(main, QStringLiteral("select CODLINHA, CODCLASSE, SEQUSUARIO, PRODUTO, QTDSAIDA "
                                             "from MOVESTS where PEDIDO = ? order by ID"));
    movements.exec({pedido});
    std::vector<QVariantList> giveBack;
    // Each list is laid out in the marker order of kStockUpdate, quantity first, so it can be
    // bound as it stands.
    while (movements.next())
        giveBack.push_back({movements.value(4).toDouble(), movements.value(0), movements.value(1),
                            movements.value(2), movements.value(3)});
    movements.close();
    if (giveBack.empty())
        return;

    Statement stock(m_masterData, kStockUpdate);
    for (const QVariantList &values : giveBack)
        stock.exec(values);
    Statement remove(main, QStringLiteral("delete from MOVESTS where PEDIDO = ?"));
    remove.exec({pedido});
    // If three movements were given back but only two rows deleted, stock and movements would
    // disagree; the error makes the caller undo the stock already raised.
    if (remove.rowsAffected() != static_cast<int>(giveBack.size()))
        throw DbError(QStringLiteral("Os movimentos de estoque do pedido %1 não puderam ser removidos.").arg(pedido));
}

bool OrderStock::retakeForNewItems(int pedido)
{
    const bool taken =
        !Statement(m_main, QStringLiteral("select first 1 ID from MOVESTS where PEDIDO = ?")).scalar({pedido}).isNull();
    if (!taken)
        return false;
    // The reversal must run first: it works on every movement of the order, so after the exit it
    // would also undo the new ones.
    EstornaEstoquePedido(pedido);
    BaixaEstoquePedido(pedido);
    return true;
}

} // namespace repquib
