#include "orders/order_in_use.h"

#include "data/db_error.h"
#include "data/dmtab.h"

namespace repquib {

const QString OrderInUseMark::kInUse = QStringLiteral("U");
const QString OrderInUseMark::kFree = QStringLiteral(" ");

OrderInUseMark::OrderInUseMark(TDMTab &dm)
    : m_query(QStringLiteral("QCapPed"), dm.DalmorQuib, {QStringLiteral("Select * from CAPPED")})
{
}

QString OrderInUseMark::mark(int pedido)
{
    try {
        m_query.clearFilter();
        m_query.setSql({QStringLiteral("select PEDIDO,SEL from CAPPED"), QStringLiteral("where Pedido = :Pedido")});
        m_query.setParam(QStringLiteral("Pedido"), pedido);
        m_query.open();
        return m_query.hasCurrentRow() ? m_query.value(QStringLiteral("SEL")).toString() : QString();
    } catch (const DbError &) {
        return QString();
    }
}

void OrderInUseMark::setMark(int pedido, const QString &mark)
{
    try {
        m_query.setSql(QStringLiteral("update  CapPed set  SEL=:SEL Where PEDIDO=:PEDIDO"));
        m_query.setParam(QStringLiteral("SEL"), mark);
        m_query.setParam(QStringLiteral("PEDIDO"), pedido);
        m_query.execSql();
    } catch (const DbError &) {
        // The mark only warns: a failure to write it stops nothing.
    }
}

void OrderInUseMark::MarcaPedidoEmUso(int pedido)
{
    if (mark(pedido) != kInUse)
        setMark(pedido, kInUse);
}

void OrderInUseMark::LiberaPedidoEmUso(int pedido)
{
    mark(pedido);
    m_query.close();
    setMark(pedido, kFree);
}

} // namespace repquib
