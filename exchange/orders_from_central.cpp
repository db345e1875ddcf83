#include "exchange/orders_from_central.h"

#include "data/statement.h"

#include <QStringList>

namespace repquib {

void markOrdersFromCentral(FbConnection &main, const QList<int> &orders)
{
    Statement mark(main, QStringLiteral("update or insert into PEDCEN (PEDIDO) values (?) matching (PEDIDO)"));
    for (int pedido : orders)
        mark.exec({pedido});
}

void markEveryOrderFromCentral(FbConnection &main)
{
    Statement(main, QStringLiteral("insert into PEDCEN (PEDIDO) select c.PEDIDO from CAPPED c "
                                   "where not exists (select 1 from PEDCEN m where m.PEDIDO = c.PEDIDO)"))
        .exec();
}

QString notFromCentralCondition()
{
    return QStringLiteral("not exists (select 1 from PEDCEN where PEDCEN.PEDIDO = CAPPED.PEDIDO)");
}

QList<int> unsentLocalOrders(FbConnection &main)
{
    Statement unsent(main, QStringLiteral("select PEDIDO from CAPPED where coalesce(PEDIDOVENDEDOR, 0) = 0 "
                                          "and coalesce(BORDERO, 0) <> 2 and ")
                               + notFromCentralCondition() + QStringLiteral(" order by PEDIDO"));
    unsent.exec();
    QList<int> orders;
    while (unsent.next())
        orders << unsent.value(0).toInt();
    return orders;
}

QString numberList(const QList<int> &numbers)
{
    constexpr qsizetype kShown = 30;
    QStringList shown;
    for (qsizetype i = 0; i < numbers.size() && i < kShown; ++i)
        shown << QString::number(numbers[i]);
    QString text = shown.join(QStringLiteral(", "));
    if (numbers.size() > kShown)
        text += QStringLiteral(" ... e mais %1").arg(numbers.size() - kShown);
    return text;
}

QString unsentOrdersQuestion(const QList<int> &orders)
{
    return QStringLiteral("HÁ %1 PEDIDO(S) DESTE COMPUTADOR AINDA NÃO ENVIADO(S) PARA A CENTRAL QUE A ATUALIZAÇÃO "
                          "EXCLUIRIA OU SUBSTITUIRIA: %2\nDESEJA EXCLUÍ-LOS? RESPONDENDO NÃO, ELES SÃO MANTIDOS.")
        .arg(orders.size())
        .arg(numberList(orders));
}

} // namespace repquib
