#include "exchange/client_holdings.h"

#include "data/next_code.h"
#include "data/statement.h"
#include "exchange/orders_from_central.h"
#include "orders/central_order_mark.h"

#include <algorithm>

namespace repquib {

namespace {

// A statement's text with a keyed table's name for %1 and its column's for %2, both ours.
QString keyedSql(const char *sql, const ClientKeyedTable &keyed)
{
    return QString::fromLatin1(sql)
        .replace(QStringLiteral("%1"), QLatin1String(keyed.table))
        .replace(QStringLiteral("%2"), QLatin1String(keyed.column));
}

// Keeps the table's rows that belong to a client (a contact of a client, not of a manufacturer).
QString clientRowsCondition(const ClientKeyedTable &keyed)
{
    return keyed.condition ? QStringLiteral(" and ") + QLatin1String(keyed.condition) : QString();
}

bool isHeaderTable(const ClientKeyedTable &keyed)
{
    return qstrcmp(keyed.table, "CAPPED") == 0;
}

// The codes that rows of the main database hold without a client. The rows of the orders
// received from the central office name its clients: they are the client's of that code an
// update brings.
QSet<int> clientlessInMain(FbConnection &main)
{
    QSet<int> found;
    for (const ClientKeyedTable &keyed : mainClientKeyedTables()) {
        QString sql = keyedSql("select distinct t.%2 from %1 t where t.%2 is not null and not exists "
                               "(select 1 from CLIENTE c where c.CODIGO = t.%2)",
                               keyed)
            + clientRowsCondition(keyed);
        if (keyed.order)
            sql += QStringLiteral(" and ") + notFromCentralCondition(QStringLiteral("t.") + QLatin1String(keyed.order));
        Statement codes(main, sql);
        codes.exec();
        while (codes.next())
            found.insert(codes.value(0).toInt());
    }
    return found;
}

// The codes that rows of the master-data database hold and no client of the main database has.
QSet<int> clientlessInMasterData(FbConnection &main, FbConnection &masterData)
{
    QSet<int> found;
    Statement client(main, QStringLiteral("select 1 from CLIENTE where CODIGO = ?"));
    for (const ClientKeyedTable &keyed : masterDataClientKeyedTables()) {
        Statement codes(masterData, keyedSql("select distinct %2 from %1 where %2 is not null", keyed)
                                        + clientRowsCondition(keyed));
        codes.exec();
        while (codes.next()) {
            const int code = codes.value(0).toInt();
            if (!found.contains(code) && client.scalar({code}).isNull())
                found.insert(code);
        }
    }
    return found;
}

} // namespace

QString ClientHoldings::text() const
{
    QStringList parts;
    if (!orders.isEmpty())
        parts << QStringLiteral("PEDIDO(S) ") + numberList(orders);
    if (!tables.isEmpty())
        parts << QStringLiteral("REGISTROS EM ") + tables.join(QStringLiteral(", "));
    return parts.join(QStringLiteral("; "));
}

ClientHoldings clientHoldings(FbConnection &main, FbConnection *masterData, int codigo, const QSet<int> &ordersGoing)
{
    ClientHoldings holdings;
    const auto readTables = [&holdings, codigo, &ordersGoing](FbConnection &db, const std::vector<ClientKeyedTable> &tables) {
        for (const ClientKeyedTable &keyed : tables) {
            if (isHeaderTable(keyed)) {
                Statement orders(db, keyedSql("select PEDIDO from %1 where %2 = ? order by PEDIDO", keyed));
                orders.exec({codigo});
                while (orders.next()) {
                    if (const int pedido = orders.value(0).toInt(); !ordersGoing.contains(pedido))
                        holdings.orders << pedido;
                }
                continue;
            }
            if (!Statement(db, keyedSql("select first 1 1 from %1 where %2 = ?", keyed) + clientRowsCondition(keyed))
                     .scalar({codigo})
                     .isNull())
                holdings.tables << QLatin1String(keyed.table);
        }
    };
    readTables(main, mainClientKeyedTables());
    if (masterData)
        readTables(*masterData, masterDataClientKeyedTables());
    return holdings;
}

QSet<int> clientlessCodes(FbConnection &main, FbConnection &masterData, MasterDataClientRows masterDataRows)
{
    QSet<int> codes = clientlessInMain(main);
    if (masterDataRows == MasterDataClientRows::Own)
        codes.unite(clientlessInMasterData(main, masterData));
    return codes;
}

std::vector<ClientMove> planClientlessMoves(FbConnection &main, FbConnection &masterData, MasterDataClientRows masterDataRows,
                                            const IncomingUpdate &update, const std::vector<ClientMove> &planned)
{
    std::vector<ClientMove> moves;
    const QSet<int> clientless = clientlessCodes(main, masterData, masterDataRows);
    if (clientless.isEmpty())
        return moves;
    // Of those, the codes whose client the update stores: those it brings, or those of them that
    // stay.
    QSet<int> taken;
    for (const IncomingClient &client : update.clients) {
        if (clientless.contains(client.codigo) && (!update.effect || update.effect->surviving.contains(client.codigo)))
            taken.insert(client.codigo);
    }
    if (taken.isEmpty())
        return moves;

    int nextFree = highestClientCode(main, &masterData);
    for (const IncomingClient &client : update.clients)
        nextFree = std::max(nextFree, client.codigo);
    for (int code : update.codesOfOrders)
        nextFree = std::max(nextFree, code);
    for (const ClientMove &move : planned)
        nextFree = std::max(nextFree, move.to);
    QList<int> codes = taken.values();
    std::sort(codes.begin(), codes.end());
    Statement ordersOf(main, QStringLiteral("select PEDIDO from CAPPED where CODIGOCLIENTE = ? and ") + notFromCentralCondition()
                                 + QStringLiteral(" order by PEDIDO"));
    for (int code : codes) {
        QList<int> orders; // taken here, which move with the rows
        ordersOf.exec({code});
        while (ordersOf.next()) {
            if (const int pedido = ordersOf.value(0).toInt(); !update.ordersGoing.contains(pedido))
                orders << pedido;
        }
        ordersOf.close();
        nextFree = nextCode(nextFree, QStringLiteral("CLIENTE"));
        ClientMove move{code, clientlessRegistrationName(), orders, ClientMove::Kind::ToFreeCode, nextFree};
        move.clientless = true;
        for (const IncomingClient &client : update.clients) {
            if (client.codigo == code)
                move.taker = client.name.trimmed(); // the last of the code, which stays
        }
        moves.push_back(std::move(move));
    }
    return moves;
}

} // namespace repquib
