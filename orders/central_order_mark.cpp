/*
 * Records where orders came from in four side tables keyed by PEDIDO. Receiving an order writes
 * PEDCEN and PEDCENCHE and clears PEDCENLOC, while makeLocalOrder does the opposite, so an order
 * moves between the two states instead of standing in both. PEDCENNUM is left alone by both moves
 * and changes only through recordCentralNumber. Of these functions, makeLocalOrder alone opens a
 * transaction itself.
 */
#include "orders/central_order_mark.h"

#include "data/fb_connection.h"
#include "data/statement.h"

namespace repquib {

namespace {

const QString kRecordArrival =
    QStringLiteral("update or insert into PEDCENCHE (PEDIDO, CHEGADA) values (?, ?) matching (PEDIDO)");

} // namespace

void markOrdersFromCentral(FbConnection &main, const QList<int> &orders, const QDateTime &arrived)
{
    // The three statements are built once and run for each order. Matching on PEDIDO makes a
    // repeated order harmless: its mark stays single and its arrival is overwritten. An empty list
    // changes nothing.
    Statement mark(main, QStringLiteral("update or insert into PEDCEN (PEDIDO) values (?) matching (PEDIDO)"));
    Statement madeLocal(main, QStringLiteral("delete from PEDCENLOC where PEDIDO = ?"));
    Statement arrival(main, kRecordArrival);
    for (int pedido : orders) {
        mark.exec({pedido});
        madeLocal.exec({pedido});
        arrival.exec({pedido, arrived});
    }
}

QDateTime arrivalFromCentral(FbConnection &main, int pedido)
{
    // The join with PEDCEN means an arrival counts only while the order is still marked; otherwise
    // there is no row and the date comes out invalid.
    return Statement(main, QStringLiteral("select a.CHEGADA from PEDCENCHE a join PEDCEN m on m.PEDIDO = a.PEDIDO "
                                          "where a.PEDIDO = ?"))
        .scalar({pedido})
        .toDateTime();
}

void recordCentralNumber(FbConnection &main, int pedido, int centralNumber)
{
    // Equal numbers remove the row instead of storing it. For order 120, recording 95 makes
    // centralNumberOf return 95; recording 120 deletes that row, and it returns 120 again.
    if (pedido == centralNumber)
        Statement(main, QStringLiteral("delete from PEDCENNUM where PEDIDO = ?")).exec({pedido});
    else
        Statement(main, QStringLiteral("update or insert into PEDCENNUM (PEDIDO, NUMEROCENTRAL) values (?, ?) "
                                       "matching (PEDIDO)"))
            .exec({pedido, centralNumber});
}

int centralNumberOf(FbConnection &main, int pedido)
{
    const QVariant recorded =
        Statement(main, QStringLiteral("select NUMEROCENTRAL from PEDCENNUM where PEDIDO = ?")).scalar({pedido});
    return recorded.isNull() ? pedido : recorded.toInt();
}

void markEveryOrderFromCentral(FbConnection &main, const QDateTime &arrived)
{
    // Orders already marked are skipped, so none is entered twice.
    Statement(main, QStringLiteral("insert into PEDCEN (PEDIDO) select c.PEDIDO from CAPPED c "
                                   "where not exists (select 1 from PEDCEN m where m.PEDIDO = c.PEDIDO)"))
        .exec();
    Statement(main, QStringLiteral("delete from PEDCENLOC")).exec();
    // Old arrivals go first, so the plain insert below meets no existing row and every order gets
    // the same moment.
    Statement(main, QStringLiteral("delete from PEDCENCHE")).exec();
    // The cast gives the parameter a type, which a bare ? in a select list does not have.
    Statement(main, QStringLiteral("insert into PEDCENCHE (PEDIDO, CHEGADA) select c.PEDIDO, cast(? as timestamp) from CAPPED c")).exec({arrived});
}

QString notFromCentralCondition(const QString &orderColumn)
{
    // The column has to carry its table name. A bare PEDIDO would be taken inside the subquery as
    // PEDCEN's own column, and the condition would then reject every row once PEDCEN held any.
    return QStringLiteral("not exists (select 1 from PEDCEN where PEDCEN.PEDIDO = %1)").arg(orderColumn);
}

bool isOrderFromCentral(FbConnection &main, int pedido)
{
    return !Statement(main, QStringLiteral("select PEDIDO from PEDCEN where PEDIDO = ?")).scalar({pedido}).isNull();
}

void makeLocalOrder(FbConnection &main, int pedido)
{
    // The steps share one transaction, so the order is not left without its PEDCEN mark yet
    // missing from PEDCENLOC.
    FbTransaction transaction(main);
    Statement(main, QStringLiteral("delete from PEDCEN where PEDIDO = ?")).exec({pedido});
    Statement(main, QStringLiteral("delete from PEDCENCHE where PEDIDO = ?")).exec({pedido});
    // Only a BORDERO of 2 is reset to 0; a 1, for instance, stays 1.
    Statement(main, QStringLiteral("update CAPPED set PEDIDOVENDEDOR = 0, "
                                   "BORDERO = case when BORDERO = 2 then 0 else BORDERO end where PEDIDO = ?"))
        .exec({pedido});
    Statement(main, QStringLiteral("update or insert into PEDCENLOC (PEDIDO) values (?) matching (PEDIDO)")).exec({pedido});
    transaction.commit();
}

bool isCentralOrderMadeLocal(FbConnection &main, int pedido)
{
    return !Statement(main, QStringLiteral("select PEDIDO from PEDCENLOC where PEDIDO = ?")).scalar({pedido}).isNull();
}

CentralOrderMarks centralOrderMarks(FbConnection &main, int pedido)
{
    // Read directly and not through centralNumberOf, which would give the order's own number when
    // none is recorded. Here a missing row has to come out as 0.
    const QVariant recorded =
        Statement(main, QStringLiteral("select NUMEROCENTRAL from PEDCENNUM where PEDIDO = ?")).scalar({pedido});
    return {isOrderFromCentral(main, pedido), isCentralOrderMadeLocal(main, pedido), recorded.toInt(),
            arrivalFromCentral(main, pedido)};
}

// This only adds marks and removes none, so it expects an order whose old marks are already gone.
void restoreCentralOrderMarks(FbConnection &main, int pedido, const CentralOrderMarks &marks)
{
    if (marks.fromCentral)
        Statement(main, QStringLiteral("update or insert into PEDCEN (PEDIDO) values (?) matching (PEDIDO)")).exec({pedido});
    if (marks.madeLocal)
        Statement(main, QStringLiteral("update or insert into PEDCENLOC (PEDIDO) values (?) matching (PEDIDO)")).exec({pedido});
    // 0 stands for no number and must be skipped, as recordCentralNumber would store it as a real
    // one.
    if (marks.centralNumber != 0)
        recordCentralNumber(main, pedido, marks.centralNumber);
    // The arrival is written only together with the PEDCEN mark, without which arrivalFromCentral
    // would not find it.
    if (marks.fromCentral && marks.arrived.isValid())
        Statement(main, kRecordArrival).exec({pedido, marks.arrived});
}

QString centralOrderChangedQuestion()
{
    return QStringLiteral("este pedido veio da central; a alteração fica só neste computador e a próxima atualização a "
                          "substitui\nDESEJA TORNÁ-LO UM PEDIDO DESTE COMPUTADOR, PARA ENVIAR À CENTRAL? RESPONDENDO NÃO, "
                          "ELE CONTINUA SENDO DA CENTRAL.");
}

} // namespace repquib
