#include "orders/sender_figures.h"

#include "data/statement.h"
#include "orders/posted_figures.h"
#include "platform/shown_number.h"

#include <algorithm>

namespace repquib {

QString keepsSenderFiguresCondition(const QString &header)
{
    return QStringLiteral("exists (select 1 from PEDVALREM r where r.PEDIDO = %1.PEDIDO)").arg(header);
}

void keepSenderFigures(FbConnection &main, int pedido)
{
    Statement(main, QStringLiteral("update or insert into PEDVALREM (PEDIDO) values (?) matching (PEDIDO)")).exec({pedido});
}

void forgetSenderFigures(FbConnection &main, int pedido)
{
    Statement(main, QStringLiteral("delete from PEDVALREM where PEDIDO = ?")).exec({pedido});
}

bool keepStoredSenderFigures(FbConnection &main, int pedido, OrderFigures &figures)
{
    const OrderFigures fromLines = figures;
    if (!keepHeaderFigures(main, pedido, keepsSenderFiguresCondition(QStringLiteral("c")), figures))
        return false;
    // The paper adds up to the sender's figures: the gross is what the value without taxes and
    // the discount make (a typed price that did not travel gives none), and the cascade printed
    // is what lies between the lines as printed and that value.
    figures.gross = roundShown(figures.net + figures.discount, 2);
    figures.cascade = std::max(0.0, roundShown(fromLines.cascade + fromLines.net - figures.net, 2));
    return true;
}

} // namespace repquib
