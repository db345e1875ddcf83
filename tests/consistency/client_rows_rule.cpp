/*
 * Finds rows keyed by a client code that has no client, and clients sitting on orders kept from a
 * deleted one. The codes in CLIENTE are read once from the main database and serve both passes:
 * the first takes the codes with kept orders where a client is registered again, the second the
 * codes without a client in each database's client columns. The first pass compares a kept order's
 * number and identity, the second its number alone.
 */
#include "tests/client_code_rows.h"
#include "tests/consistency/consistency_rules.h"

#include "data/statement.h"

#include <algorithm>
#include <set>

namespace repquib::testing {

namespace {

// The tables of an order that a client's deletion keeps under its code, each with the column
// naming the order: the order itself, its commission movements, its invoices, its instalments.
QString keptOrderColumn(const QString &table)
{
    if (table == QLatin1String("CAPPED") || table == QLatin1String("COMVEN") || table == QLatin1String("NFPED"))
        return QStringLiteral("PEDIDO");
    if (table == QLatin1String("DEBCLI"))
        return QStringLiteral("NRPEDIDO");
    return {};
}

QString orderList(const std::set<int> &orders)
{
    QStringList numbers;
    for (const int pedido : orders)
        numbers << QString::number(pedido);
    return numbers.join(QLatin1Char(','));
}

// Points into the caller's vector, so it holds only while that vector is unchanged; null when the
// main database is not in it.
const CheckedDatabase *mainDatabase(const std::vector<CheckedDatabase> &databases)
{
    for (const CheckedDatabase &database : databases) {
        if (database.database == Database::Main)
            return &database;
    }
    return nullptr;
}

} // namespace

// keptOrderIdentity() reads these columns by position, 1 to 3: change both together, and select
// them right after PEDIDO, which takes position 0.
QString keptOrderIdentityColumns()
{
    return QStringLiteral("DATAPEDIDO, CODIGOVENDEDOR, CODIGOFORNECEDOR");
}

QVariantList keptOrderIdentity(const Statement &row)
{
    return {row.value(1), row.value(2), row.value(3)};
}

void checkClientRows(const std::vector<CheckedDatabase> &databases, const KeptOrders &kept,
                     const std::map<int, QString> &keptFor, ConsistencyFindings &findings)
{
    const CheckedDatabase *main = mainDatabase(databases);
    // Without the CLIENTE table every code would look like one without a client.
    if (!main || !main->catalogue->table(QStringLiteral("CLIENTE")))
        return;
    std::map<qint64, QString> clients; // code -> CPF or CNPJ
    {
        Statement registered(*main->connection, QStringLiteral("select CODIGO, CGC from CLIENTE"));
        registered.exec();
        while (registered.next())
            clients[registered.value(0).toLongLong()] = registered.value(1).toString().trimmed();
    }
    // The orders a deletion kept are the deleted client's history: another client registered at
    // the code later would take them for its own. The deleted client itself, registered again
    // under its number (a number with a digit other than 0 names one client), holds its own.
    const auto namesOneClient = [](const QString &number) {
        // "33.444.555/0001-81" names a client; an empty text or "00.000.000/0000-00" does not, so
        // two blank numbers never pass for the same client.
        return std::any_of(number.cbegin(), number.cend(), [](QChar c) { return c.isDigit() && c != QLatin1Char('0'); });
    };
    for (const auto &[code, orders] : kept) {
        const auto client = clients.find(code);
        if (client == clients.end())
            continue;
        const auto deleted = keptFor.find(code);
        if (deleted != keptFor.end() && namesOneClient(deleted->second) && deleted->second == client->second)
            continue;
        std::set<int> still;
        Statement held(*main->connection,
                       QStringLiteral("select PEDIDO, %1 from CAPPED where CODIGOCLIENTE = ?").arg(keptOrderIdentityColumns()));
        held.exec({code});
        while (held.next()) {
            const auto keptOrder = orders.find(held.value(0).toInt());
            // The number alone is not enough, as a freed number can go to a new order: if order 57
            // was kept with CODIGOFORNECEDOR 1 and 57 now has 2, the identities differ and it is
            // left out.
            if (keptOrder != orders.end() && keptOrder->second == keptOrderIdentity(held))
                still.insert(keptOrder->first);
        }
        if (!still.empty())
            findings.add(QStringLiteral("a client (CLIENTE) at a code whose orders a client's deletion kept"),
                         QStringLiteral("CLIENTE"), QStringLiteral("CODIGO=%1").arg(code),
                         QStringLiteral("the kept orders %1 are not its own").arg(orderList(still)));
    }
    for (const CheckedDatabase &database : databases) {
        for (const ClientCodeColumn &column : clientCodeColumns(database.database, *database.connection, *database.catalogue)) {
            QString marks;
            QVariantList markValues;
            // Text and values grow in the same loop, so each ? meets its own value: a mark ASSOCIA
            // of 1 would add " and ASSOCIA = ?" and the value 1.
            for (auto mark = column.marks.cbegin(); mark != column.marks.cend(); ++mark) {
                marks += QStringLiteral(" and %1 = ?").arg(mark.key());
                markValues << mark.value();
            }
            // Distinct codes are gathered first, so a column without orphans costs one query and
            // its rows are not read.
            std::set<qint64> orphans;
            {
                Statement codes(*database.connection, QStringLiteral("select distinct %1 from %2 where %1 is not null%3")
                                                          .arg(column.column, column.table, marks));
                codes.exec(markValues);
                while (codes.next()) {
                    const qint64 code = codes.value(0).toLongLong();
                    if (!clients.count(code))
                        orphans.insert(code);
                }
            }
            if (orphans.empty())
                continue;
            const QStringList key = keyColumns(*database.catalogue->table(column.table));
            const QString orderColumn = keptOrderColumn(column.table);
            // The order column goes after the key even if the key already has it, so its position
            // is key.size(): with the key PEDIDO alone, "PEDIDO,PEDIDO" is selected and the number
            // is read at 1.
            QStringList selected = key;
            if (!orderColumn.isEmpty())
                selected << orderColumn;
            Statement rows(*database.connection, QStringLiteral("select %1 from %2 where %3 = ?%4")
                                                     .arg(selected.join(QLatin1Char(',')), column.table, column.column, marks));
            for (const qint64 code : orphans) {
                rows.exec(QVariantList{code} + markValues);
                const auto keptOfCode = kept.find(static_cast<int>(code));
                while (rows.next()) {
                    // Only the tables of keptOrderColumn() can be excused, and only for a kept
                    // order's number; an order added under the code later is named.
                    if (!orderColumn.isEmpty() && keptOfCode != kept.end()
                        && keptOfCode->second.count(rows.value(static_cast<int>(key.size())).toInt()))
                        continue;
                    findings.add(QStringLiteral("a client-keyed row under a code without a client (CLIENTE)"),
                                 column.table, keyText(key, rows),
                                 QStringLiteral("%1 = %2").arg(column.column).arg(code));
                }
            }
        }
    }
}

} // namespace repquib::testing
