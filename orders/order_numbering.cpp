#include "orders/order_numbering.h"

#include "data/db_error.h"
#include "data/dmtab.h"

#include <algorithm>

namespace repquib {

QString orderNumberBusyMessage()
{
    return QStringLiteral("NÃO FOI POSSÍVEL RESERVAR UM NÚMERO PARA O PEDIDO: OUTROS PEDIDOS ESTÃO SENDO NUMERADOS "
                          "AO MESMO TEMPO. TENTE DE NOVO EM ALGUNS INSTANTES.");
}

// Only the highest number matters: the engine reads it from the key's index.
int OrderNumbering::lastReserved()
{
    SharedQuery &q = m_dm.QConPed;
    q.setSql(QStringLiteral("select max(PEDIDO) as PEDIDO from CONTPED"));
    q.open();
    return q.hasCurrentRow() ? q.asInteger(QStringLiteral("PEDIDO")) : 0;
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
        int n = 0;
        try {
            FbTransaction transaction(m_dm.DalmorQuibTransFB);
            n = std::max(lastReserved(), tried) + 1;
            while (orderExists(n))
                ++n;
            tried = n;
            SharedQuery &q = m_dm.QConPed;
            q.setSql(QStringLiteral("insert into CONTPED values (:Pedido)"));
            q.setParam(QStringLiteral("Pedido"), n);
            q.execSql();
            transaction.commit();
            return n;
        } catch (const DbError &) {
            // Another window took the number a moment earlier: try above it. Any other
            // failure is the database's own and is shown as it is.
            if (n == 0 || !reservedElsewhere(n))
                throw;
            if (attempt >= kAttempts)
                throw DbError(orderNumberBusyMessage());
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
