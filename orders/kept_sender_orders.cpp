#include "orders/kept_sender_orders.h"

#include "data/dmtab.h"
#include "data/statement.h"
#include "orders/switch_change_figures.h"

namespace repquib {

QList<int> retypeOrdersKeptAtSenderFigures(TDMTab &dm)
{
    FbConnection &main = dm.DalmorQuib;
    QList<int> listed;
    {
        Statement select(main, QStringLiteral("select PEDIDO from PEDVALREM order by PEDIDO"));
        select.exec();
        while (select.next())
            listed << select.value(0).toInt();
    }
    QList<int> retyped;
    SwitchesInPlace switches(dm.DalmorQuibTransFB);
    for (const int pedido : listed) {
        FbTransaction transaction(main);
        if (storeFiguresBySwitchesInPlace(dm, pedido, switches) == ReceivedFigures::Retyped)
            retyped << pedido;
        Statement(main, QStringLiteral("delete from PEDVALREM where PEDIDO = ?")).exec({pedido});
        transaction.commit();
    }
    return retyped;
}

} // namespace repquib
