/*
 * Reads and stores how an order's commission is divided among sales people, along with the two
 * percentages in the order header. Sales people and manufacturers come from one database handle,
 * orders and their shares from another, so load() joins them in memory. The list from load() is
 * meant to go back to save() after editing, which compares each share with its stored row.
 */
#include "orders/commission_split.h"

#include "data/dmtab.h"
#include "data/fb_connection.h"
#include "data/statement.h"
#include "orders/money_text.h"

#include <QHash>

namespace repquib {

QList<CommissionShare> CommissionSplit::load(int pedido)
{
    // Shares are collected by seller code first, then matched to the sellers in name order. A
    // stored row whose seller is no longer in VENDEDOR does not appear in the list, and a save()
    // of that list leaves it alone.
    QHash<int, double> stored;
    Statement rows(m_dm.DalmorQuib, QStringLiteral("select VENDEDOR, COMISSAO from RATCOM where PEDIDO = ?"));
    rows.exec({pedido});
    while (rows.next())
        stored.insert(rows.value(0).toInt(), rows.value(1).toDouble());

    QList<CommissionShare> shares;
    Statement people(m_dm.DalmorQuibTransFB, QStringLiteral("SELECT  Nome, Codigo FROM VENDEDOR ORDER BY NOME"));
    people.exec();
    while (people.next()) {
        const int code = people.value(1).toInt();
        shares.append({code, QString::number(code) + QStringLiteral(" - ") + people.value(0).toString(),
                       stored.value(code, 0.0)});
    }
    return shares;
}

bool CommissionSplit::orderStored(int pedido)
{
    // Numbers of 0 or below are answered without a query.
    return pedido > 0
           && !Statement(m_dm.DalmorQuib, QStringLiteral("select PEDIDO from CAPPED where PEDIDO = ?")).scalar({pedido}).isNull();
}

bool CommissionSplit::save(int pedido, const QList<CommissionShare> &shares)
{
    if (pedido <= 0)
        return false;
    FbConnection &main = m_dm.DalmorQuib;
    FbTransaction transaction(main);
    // Touching the header both proves the order is stored and keeps a second writer
    // of the same split out until this one commits.
    Statement header(main, QStringLiteral("update CAPPED set PEDIDO = PEDIDO where PEDIDO = ?"));
    header.exec({pedido});
    if (header.rowsAffected() < 1)
        return false;

    Statement find(main, QStringLiteral("select COMISSAO from RATCOM Where PEDIDO = ? AND  VENDEDOR = ?"));
    Statement remove(main, QStringLiteral("delete from RATCOM Where PEDIDO = ? AND  VENDEDOR = ?"));
    Statement update(main, QStringLiteral("update  RATCOM set COMISSAO = ? Where PEDIDO = ? AND  VENDEDOR = ?"));
    // No columns are named, so the values rely on the table's own order: order number, seller,
    // percentage.
    Statement insert(main, QStringLiteral("insert into RATCOM values (?, ?, ?)"));
    for (const CommissionShare &share : shares) {
        find.exec({pedido, share.codigoVendedor});
        const bool exists = find.next();
        // The cursor is closed before the next share executes the same statement again.
        find.close();
        // A stored 5 set to 0 is deleted and set to 7 is updated; a new 7 is inserted, and a 0
        // without a row does nothing. The test is for exactly 0, so 0.0004 still keeps a row.
        if (exists && share.percentual == 0)
            remove.exec({pedido, share.codigoVendedor});
        else if (exists)
            update.exec({share.percentual, pedido, share.codigoVendedor});
        else if (share.percentual != 0)
            insert.exec({pedido, share.codigoVendedor, share.percentual});
    }
    transaction.commit();
    return true;
}

OrderCommissions commissionsFromTexts(const QString &perComRep, const QString &perComVen)
{
    return {typedNumberOrZero(perComRep), typedNumberOrZero(perComVen)};
}

OrderCommissions storedCommissions(TDMTab &dm, int pedido)
{
    Statement q(dm.DalmorQuib, QStringLiteral("select PERCOMREP, PERCOMVEN from CAPPED where PEDIDO = ?"));
    q.exec({pedido});
    // A missing order gives two zeros, which a caller can't tell from an order stored with 0 and
    // 0.
    if (!q.next())
        return {};
    return {q.value(0).toDouble(), q.value(1).toDouble()};
}

int manufacturerLayout(TDMTab &dm, int codRep)
{
    bool ok = false;
    const int layout = Statement(dm.DalmorQuibTransFB, QStringLiteral("select TIPORELATORIO from REPRES where CODIGO = ?"))
                           .scalar({codRep})
                           .toInt(&ok);
    // 12 is returned as it is, while 13, -1 or a value that is no number becomes 0.
    return ok && layout >= 0 && layout <= 12 ? layout : 0;
}

bool GravaAjustes(TDMTab &dm, int pedido, const OrderCommissions &commissions)
{
    Statement update(dm.DalmorQuib,
                     QStringLiteral("update  CapPed set  PerComVen = ?, PerComRep = ? Where PEDIDO = ?"));
    // The values follow the order of the placeholders, with perComVen first, which is the reverse
    // of the struct's fields.
    update.exec({commissions.perComVen, commissions.perComRep, pedido});
    return update.rowsAffected() > 0;
}

} // namespace repquib
