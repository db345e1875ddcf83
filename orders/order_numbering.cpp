#include "orders/order_numbering.h"

#include "data/db_error.h"
#include "data/dmtab.h"

#include <algorithm>

namespace repquib {

int OrderNumbering::lastReserved()
{
    SharedQuery &q = m_dm.QConPed;
    q.setSql(QStringLiteral("select * from CONTPED ORDER BY PEDIDO"));
    q.open();
    return q.last() ? q.asInteger(QStringLiteral("PEDIDO")) : 0;
}

bool OrderNumbering::orderExists(int pedido)
{
    SharedQuery &q = m_dm.QCapPed;
    q.setSql({QStringLiteral("select * from CAPPED"), QStringLiteral("where Pedido = :Pedido"),
              QStringLiteral("ORDER BY Pedido")});
    q.setParam(QStringLiteral("Pedido"), pedido);
    q.open();
    return q.hasCurrentRow();
}

int OrderNumbering::takeNumberAbove(int number, int &tried)
{
    int n = number + 1;
    while (orderExists(n))
        ++n;
    tried = n;
    SharedQuery &q = m_dm.QConPed;
    q.setSql(QStringLiteral("insert into CONTPED values (:Pedido)"));
    q.setParam(QStringLiteral("Pedido"), n);
    q.execSql();
    return n;
}

int OrderNumbering::reserve()
{
    int tried = 0;
    for (int attempt = 1;; ++attempt) {
        FbTransaction transaction(m_dm.DalmorQuibTransFB);
        try {
            const int n = takeNumberAbove(std::max(lastReserved(), tried), tried);
            transaction.commit();
            return n;
        } catch (const DbError &) {
            // Another window took the number first (or held it): try above it.
            if (attempt >= kAttempts)
                throw;
        }
    }
}

int OrderNumbering::reserveWithin()
{
    int tried = 0;
    for (int attempt = 1;; ++attempt) {
        try {
            return takeNumberAbove(std::max(lastReserved(), tried), tried);
        } catch (const DbError &) {
            if (attempt >= kAttempts)
                throw;
        }
    }
}

void OrderNumbering::release(int pedido)
{
    SharedQuery &q = m_dm.QConPed;
    q.setSql(QStringLiteral("delete from CONTPED where PEDIDO =:PEDIDO"));
    q.setParam(QStringLiteral("PEDIDO"), pedido);
    q.execSql();
    lastReserved();
}

} // namespace repquib
