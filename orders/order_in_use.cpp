#include "orders/order_in_use.h"

#include "data/db_error.h"
#include "data/dmtab.h"
#include "data/statement.h"

namespace repquib {

const QString OrderInUseMark::kInUse = QStringLiteral("U");
const QString OrderInUseMark::kFree = QStringLiteral(" ");

namespace {

// The session variable through which a program holds an order: named by the order, so that the
// others find it by the number alone.
const QString kHeldPrefix = QStringLiteral("REPQUIB PEDIDO EM USO ");

} // namespace

QString heldElsewhereCondition(const QString &header)
{
    return QStringLiteral("(%1.SEL = 'U' and exists (select 1 from MON$CONTEXT_VARIABLES v "
                          "where v.MON$ATTACHMENT_ID <> CURRENT_CONNECTION "
                          "and v.MON$VARIABLE_NAME = '%2' || %1.PEDIDO))")
        .arg(header, kHeldPrefix);
}

OrderInUseMark::OrderInUseMark(TDMTab &dm)
    : m_main(dm.DalmorQuib), m_query(QStringLiteral("QCapPed"), dm.DalmorQuib, {QStringLiteral("Select * from CAPPED")})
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
        return;
    }
    hold(pedido, mark == kInUse);
}

void OrderInUseMark::hold(int pedido, bool held)
{
    try {
        // A variable set to null is no more.
        Statement(m_main, QStringLiteral("select rdb$set_context('USER_SESSION', cast(? as varchar(80)), "
                                         "cast(? as varchar(1))) from rdb$database"))
            .exec({kHeldPrefix + QString::number(pedido), held ? QVariant(kInUse) : QVariant()});
    } catch (const DbError &) {
        // Unheld, the order is only taken for one a program left behind.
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
