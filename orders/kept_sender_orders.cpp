#include "orders/kept_sender_orders.h"

#include "data/dmtab.h"
#include "data/statement.h"
#include "orders/sender_figures.h"
#include "orders/switch_change_figures.h"

#include <cmath>

namespace repquib {

namespace {

// What the order holds of the sender's figures: its header's value, discount and taxes and its
// items' unit prices and line totals, to the ten-thousandth.
QList<qint64> figuresOf(FbConnection &main, int pedido)
{
    QList<qint64> figures;
    const auto add = [&](Statement &rows, int columns) {
        while (rows.next()) {
            for (int column = 0; column < columns; ++column)
                figures << std::llround(rows.number(column) * 10000);
        }
    };
    Statement header(main, QStringLiteral("select VALORPEDIDO, TOTDES, TOTIPI, TOTSUBTRI from CAPPED where PEDIDO = ?"));
    header.exec({pedido});
    add(header, 4);
    Statement items(main, QStringLiteral("select PRECOUNITARIO, PRECOTOTAL from IMPPED where PEDIDO = ? order by ITEM, SEQ"));
    items.exec({pedido});
    add(items, 2);
    return figures;
}

} // namespace

KeptOrdersRetyped retypeOrdersKeptAtSenderFigures(TDMTab &dm, const std::function<bool()> &stop)
{
    FbConnection &main = dm.DalmorQuib;
    QList<int> listed;
    {
        Statement select(main, QStringLiteral("select PEDIDO from PEDVALREM order by PEDIDO"));
        select.exec();
        while (select.next())
            listed << select.value(0).toInt();
    }
    KeptOrdersRetyped result;
    SwitchesInPlace switches(dm.DalmorQuibTransFB);
    for (const int pedido : listed) {
        if (stop && stop()) {
            result.stopped = true;
            break;
        }
        FbTransaction transaction(main);
        // Typed anew only where typed data give back every figure the sender stated; kept as it is
        // otherwise, the transaction ending uncommitted.
        const QList<qint64> before = figuresOf(main, pedido);
        const ReceivedFigures figures = storeFiguresBySwitchesInPlace(dm, pedido, switches);
        const bool stillKept =
            !Statement(main, QStringLiteral("select PEDIDO from PEDVALREM where PEDIDO = ?")).scalar({pedido}).isNull();
        if (figures == ReceivedFigures::NotStored || stillKept || figuresOf(main, pedido) != before)
            continue;
        transaction.commit();
        result.retyped << pedido;
    }
    return result;
}

} // namespace repquib
