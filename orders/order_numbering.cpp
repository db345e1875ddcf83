#include "orders/order_numbering.h"

#include "data/db_error.h"
#include "data/dmtab.h"
#include "data/statement.h"

#include <algorithm>

namespace repquib {

QString orderNumberBusyMessage()
{
    return QStringLiteral("NÃO FOI POSSÍVEL RESERVAR UM NÚMERO PARA O PEDIDO: OUTROS PEDIDOS ESTÃO SENDO NUMERADOS "
                          "AO MESMO TEMPO. TENTE DE NOVO EM ALGUNS INSTANTES.");
}

// Only the highest number matters: the engine reads it from the descending index on it.
int OrderNumbering::lastReserved()
{
    return Statement(m_dm.DalmorQuibTransFB, QStringLiteral("select max(PEDIDO) from CONTPED")).scalar().toInt();
}

// Only whether the number is taken: its key alone, read from the primary key's index.
bool OrderNumbering::orderExists(int pedido)
{
    return !Statement(m_dm.DalmorQuib, QStringLiteral("select PEDIDO from CAPPED where PEDIDO = ?")).scalar({pedido}).isNull();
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

bool OrderNumbering::reservedElsewhere(int pedido)
{
    SharedQuery &q = m_dm.QConPed;
    q.setSql(QStringLiteral("select PEDIDO from CONTPED where PEDIDO = :Pedido"));
    q.setParam(QStringLiteral("Pedido"), pedido);
    q.open();
    return q.hasCurrentRow();
}

int OrderNumbering::reserve()
{
    int tried = 0;
    for (int attempt = 1;; ++attempt) {
        const int triedBefore = tried;
        try {
            FbTransaction transaction(m_dm.DalmorQuibTransFB);
            const int n = takeNumberAbove(std::max(lastReserved(), tried), tried);
            transaction.commit();
            return n;
        } catch (const DbError &error) {
            // Another window took the number a moment earlier: try above it. Any other
            // failure (one before a number was tried included) is the database's own and is
            // shown as it is, in plain words when it lost to another computer's write.
            if (tried == triedBefore || !reservedElsewhere(tried))
                throw DbError(plainMessage(error, orderNumberBusyMessage()));
            if (attempt >= kAttempts)
                throw DbError(orderNumberBusyMessage());
        }
    }
}

int OrderNumbering::reserveWithin()
{
    int tried = 0;
    for (int attempt = 1;; ++attempt) {
        try {
            return takeNumberAbove(std::max(lastReserved(), tried), tried);
        } catch (const DbError &error) {
            if (attempt >= kAttempts)
                throw DbError(plainMessage(error, orderNumberBusyMessage()));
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
