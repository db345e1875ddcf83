#include "exchange/remote_update/received_update_store.h"

#include "data/dmtab.h"
#include "data/schema.h"
#include "data/statement.h"
#include "exchange/client_holdings.h"
#include "exchange/client_moves.h"
#include "exchange/orders_from_central.h"
#include "exchange/received_order_figures.h"
#include "exchange/received_order_places.h"
#include "exchange/remote_update/client_replacement.h"
#include "exchange/remote_update/held_rows.h"
#include "exchange/remote_update/received_update.h"
#include "orders/central_order_mark.h"
#include "orders/order_client_moves.h"
#include "orders/order_packet_rows.h"
#include "orders/order_stock.h"
#include "orders/switch_change_figures.h"

#include <QHash>
#include <QSet>

#include <algorithm>

namespace repquib {

namespace {

// The inserts of the rows an update stores: one kept statement per table.
struct ReceivedRowInserts {
    explicit ReceivedRowInserts(FbConnection &db)
        : client(db, schemaTable(QStringLiteral("CLIENTE"))), header(db, schemaTable(QStringLiteral("CAPPED"))),
          item(db, schemaTable(QStringLiteral("IMPPED"))), itemDiscount(db, schemaTable(QStringLiteral("PERMUL"))),
          orderDiscount(db, schemaTable(QStringLiteral("PERMULFIN")))
    {
    }

    TableRowInsert client;
    TableRowInsert header;
    TableRowInsert item;
    TableRowInsert itemDiscount;
    TableRowInsert orderDiscount;
};

void storeClients(FbConnection &db, const ReceivedUpdate &update, const UpdateProgress &progress,
                  TableRowInsert &insert, const HeldClients &held, QStringList &unheld)
{
    if (update.clients.empty())
        return;
    ClientReplacement local(db);
    local.expect(static_cast<qsizetype>(update.clients.size()));
    for (const UpdateFileClient &client : update.clients) {
        progress(QStringLiteral("Cliente"), client.taxNumber);
        ReceivedRow row = update.clientRow(client, UpdateTexts::EngineBytes);
        held.restore(row, client.codigo, client.taxNumber, unheld);
        local.removeReplaced(client.codigo, client.taxNumber, client.taxNumberNamesOne);
        insert.insertValues(row);
        local.inserted(client.codigo, client.taxNumber, client.taxNumberNamesOne);
    }
}

// The local orders dated in the period.
QSet<int> ordersOfPeriod(FbConnection &db, const ReceivedUpdate &update)
{
    QSet<int> orders;
    if (!update.hasPeriod)
        return orders;
    Statement period(db, QStringLiteral("select PEDIDO from CAPPED where DATAPEDIDO between ? and ?"));
    period.exec({update.periodStart, update.periodEnd});
    while (period.next())
        orders.insert(period.value(0).toInt());
    return orders;
}

// The highest order number the order windows of this installation reserved.
int highestReservedOrder(FbConnection &masterData)
{
    return Statement(masterData, QStringLiteral("select max(PEDIDO) from CONTPED")).scalar().toInt();
}

// The central office's copy of an order of the file.
CentralOrderRows centralRows(const ReceivedUpdate &update, const ReceivedOrder &order)
{
    static const TableDef &capped = schemaTable(QStringLiteral("CAPPED"));
    static const TableDef &impped = schemaTable(QStringLiteral("IMPPED"));
    static const TableDef &permul = schemaTable(QStringLiteral("PERMUL"));
    CentralOrderRows rows;
    rows.header = order_packet_rows::columnMap(capped, update.orderHeader(order));
    for (int line = order.line + 1; line < order.end; ++line) {
        const ReceivedUpdate::OrderRow row = update.orderRow(line);
        if (!row.table)
            continue;
        const QVariantMap values = order_packet_rows::columnMap(*row.table, row.row);
        if (row.table == &impped)
            rows.items.push_back(values);
        else if (row.table == &permul)
            rows.itemDiscounts.push_back(values);
        else
            rows.orderDiscounts.push_back(values);
    }
    return rows;
}

// The received orders as the places of the orders tell them apart.
std::vector<ArrivingOrder> arrivingOrders(const ReceivedUpdate &update)
{
    static const TableDef &capped = schemaTable(QStringLiteral("CAPPED"));
    static const auto place = [](const char *column) {
        return static_cast<qsizetype>(capped.column(QLatin1String(column)) - capped.columns.data());
    };
    static const qsizetype sender = place("PEDIDOVENDEDOR"), salesPerson = place("CODIGOVENDEDOR"),
                           manufacturer = place("CODIGOFORNECEDOR"), date = place("DATAPEDIDO");
    QHash<int, QString> taxNumbers; // of the file's clients, by code
    for (const UpdateFileClient &client : update.clients)
        taxNumbers.insert(client.codigo, client.taxNumber);
    std::vector<ArrivingOrder> arriving;
    arriving.reserve(update.orders.size());
    for (const ReceivedOrder &order : update.orders) {
        const ReceivedRow header = update.orderHeader(order);
        arriving.push_back({order.pedido, header.value(sender).toInt(), header.value(salesPerson).toInt(), order.client,
                            header.value(manufacturer).toInt(), header.value(date).toDate(),
                            [&update, &order] { return centralRows(update, order); }, taxNumbers.value(order.client)});
    }
    return arriving;
}

// What becomes of this computer's unsent orders and of its clients, decided before anything is
// written.
struct UnsentPlan {
    std::vector<ClientMove> moves;
    bool declined = false; // the user would rather not move them: nothing is done
    // The received orders left out, their client not here (by place), each with why.
    QHash<std::size_t, QString> withoutClient;
};

// The update's clients, what the store will do to the clients table (rehearsed on the table as
// it is) and the client codes its orders name; the local orders it deletes or replaces are known
// later.
IncomingUpdate incomingUpdate(FbConnection &db, const ReceivedUpdate &update)
{
    IncomingUpdate incoming;
    incoming.clients.reserve(update.clients.size());
    ClientReplacement rehearsal(db, ClientReplacement::Mode::Rehearsal);
    rehearsal.expect(static_cast<qsizetype>(update.clients.size()));
    for (const UpdateFileClient &fileClient : update.clients) {
        incoming.clients.push_back({fileClient.codigo, fileClient.taxNumber, fileClient.name});
        rehearsal.removeReplaced(fileClient.codigo, fileClient.taxNumber, fileClient.taxNumberNamesOne);
        rehearsal.inserted(fileClient.codigo, fileClient.taxNumber, fileClient.taxNumberNamesOne);
    }
    incoming.effect = rehearsal.effect();
    for (const ReceivedOrder &order : update.orders)
        incoming.codesOfOrders.insert(order.client);
    return incoming;
}

// The received orders whose client this computer does not hold (codesWithoutTheirClient), or
// holds only as a client the update does not bring and the order is not known here on
// (codesHeldWithoutTheUpdate), by place, each with why it is left out: stored, it would stand on
// another person or on none.
QHash<std::size_t, QString> ordersWithoutTheirClient(FbConnection &db, const ReceivedUpdate &update,
                                                     const IncomingUpdate &incoming, const ReceivedOrderPlaces &places)
{
    QHash<std::size_t, QString> why;
    const QSet<int> codes = codesWithoutTheirClient(db, incoming);
    const QSet<int> held = codesHeldWithoutTheUpdate(db, incoming);
    if (codes.isEmpty() && held.isEmpty())
        return why;
    Statement name(db, QStringLiteral("select NOME from CLIENTE where CODIGO = ?"));
    for (std::size_t i = 0; i < update.orders.size(); ++i) {
        const int client = update.orders[i].client;
        if (held.contains(client) && places.copyClient(i) != client) {
            name.exec({client});
            why.insert(i, QStringLiteral("o cliente %1 não veio na atualização e o pedido não está neste computador no cliente "
                                         "%1, %2, que pode ser outra pessoa")
                              .arg(client)
                              .arg(name.next() ? rowText(name.value(0)).trimmed() : QString()));
            name.close();
            continue;
        }
        if (!codes.contains(client))
            continue;
        name.exec({client});
        why.insert(i, name.next()
                          ? QStringLiteral("o cliente %1 não veio na atualização e o cliente %1 deste computador, %2, é "
                                           "outra pessoa")
                                .arg(client)
                                .arg(rowText(name.value(0)).trimmed())
                          : QStringLiteral("o cliente %1 não veio na atualização nem está neste computador").arg(client));
        name.close();
    }
    return why;
}

// Whether this computer has any client.
bool hasClients(FbConnection &db)
{
    return !Statement(db, QStringLiteral("select first 1 1 from CLIENTE")).scalar().isNull();
}

UnsentPlan planUnsent(TDMTab &dm, const ReceivedUpdate &update, ReceivedOrderPlaces &places,
                      const UpdateQuestion &confirm)
{
    FbConnection &db = dm.DalmorQuib;
    UnsentPlan plan;
    IncomingUpdate incoming = incomingUpdate(db, update);
    // An order whose client is not here is left out before anything is asked: its copy stays.
    plan.withoutClient = ordersWithoutTheirClient(db, update, incoming, places);
    const QList<std::size_t> leftOut = plan.withoutClient.keys();
    places.leaveOut(QSet<std::size_t>(leftOut.cbegin(), leftOut.cend()));
    places.keep(ordersKeptByUser(db, places.unsentGoing(), confirm));
    incoming.ordersGoing = places.deleted();
    for (std::size_t i = 0; i < update.orders.size(); ++i) {
        if (const int own = places.ownOrderBack(i))
            incoming.ownOrdersBack.insert(own, update.orders[i].client);
    }

    // Every client of this computer the store overwrites or deletes takes along all it has. The
    // master-data database is the central office's copy by now: its rows keyed by a client are
    // the central office's clients', and stay where they are. Without a client here nor a row
    // under a code without one, nothing of this computer can move.
    if (!hasClients(db) && clientlessCodes(db, dm.DalmorQuibTransFB, MasterDataClientRows::Central).isEmpty())
        return plan;
    plan.moves = planClientMoves(db, dm.DalmorQuibTransFB, MasterDataClientRows::Central, incoming);
    // So do the rows no client holds under a code the file brings: none joins that client.
    const std::vector<ClientMove> clientless =
        planClientlessMoves(db, dm.DalmorQuibTransFB, MasterDataClientRows::Central, incoming, plan.moves);
    plan.moves.insert(plan.moves.end(), clientless.begin(), clientless.end());
    plan.declined = !plan.moves.empty() && !(confirm && confirm(clientMovesQuestion(plan.moves)));
    return plan;
}

// This computer's unsent orders, each with whether its client is registered.
QHash<int, bool> unsentOrdersClients(FbConnection &db)
{
    QHash<int, bool> orders;
    Statement client(db, QStringLiteral("select 1 from CAPPED o join CLIENTE c on c.CODIGO = o.CODIGOCLIENTE "
                                        "where o.PEDIDO = ?"));
    for (int pedido : unsentLocalOrders(db))
        orders.insert(pedido, !client.scalar({pedido}).isNull());
    return orders;
}

// Why the update cannot be stored when an unsent order that had its client is still here without
// one; empty when none is.
QString ordersLeftWithoutClient(FbConnection &db, const QHash<int, bool> &before)
{
    const QHash<int, bool> after = unsentOrdersClients(db);
    QList<int> stranded;
    for (auto it = after.cbegin(); it != after.cend(); ++it) {
        if (!it.value() && before.value(it.key()))
            stranded << it.key();
    }
    std::sort(stranded.begin(), stranded.end());
    if (stranded.isEmpty())
        return {};
    return QStringLiteral("O(S) PEDIDO(S) %1 DESTE COMPUTADOR, AINDA NÃO ENVIADO(S) PARA A CENTRAL, FICARIA(M) SEM CLIENTE")
        .arg(numberList(stranded));
}

// The place of the order's number among a table's columns.
qsizetype orderNumberPlace(const TableDef &table)
{
    return static_cast<qsizetype>(table.column(QStringLiteral("PEDIDO")) - table.columns.data());
}

// Stores a received order under the number given (the central office's, or another its number
// being an order's of this computer), with its items and discounts.
void storeOrder(const ReceivedUpdate &update, const ReceivedOrder &order, int pedido, int copy, HeldOrders &held,
                const UpdateProgress &progress, ReceivedRowInserts &inserts, QStringList &unheld)
{
    static const TableDef &capped = schemaTable(QStringLiteral("CAPPED"));
    static const TableDef &impped = schemaTable(QStringLiteral("IMPPED"));
    static const TableDef &permul = schemaTable(QStringLiteral("PERMUL"));
    static const std::size_t produto = static_cast<std::size_t>(impped.column(QStringLiteral("PRODUTO")) - impped.columns.data());
    const QString number = QString::number(pedido);
    progress(QStringLiteral("Capa do pedido"), number);
    ReceivedRow header = update.orderHeader(order, UpdateTexts::EngineBytes);
    header[orderNumberPlace(capped)] = pedido;
    held.restoreHeader(header, copy, pedido, unheld);
    inserts.header.insertValues(header);
    for (int line = order.line + 1; line < order.end; ++line) {
        ReceivedUpdate::OrderRow row = update.orderRow(line, UpdateTexts::EngineBytes);
        if (!row.table)
            continue;
        row.row[orderNumberPlace(*row.table)] = pedido;
        if (row.table == &impped) {
            held.restoreItem(row.row, copy, pedido, unheld);
            held.restoreValueDiscount(row.row, copy);
            progress(QStringLiteral("Corpo do pedido"), QStringLiteral("%1 /  %2").arg(number, rowText(row.row[produto])));
            inserts.item.insertValues(row.row);
        } else if (row.table == &permul) {
            held.restoreItemDiscount(row.row, copy, pedido, unheld);
            progress(QStringLiteral("Descontos Múlt.Corpo"), number);
            inserts.itemDiscount.insertValues(row.row);
        } else {
            progress(QStringLiteral("Descontos Múltiplos"), number);
            inserts.orderDiscount.insertValues(row.row);
        }
    }
}

} // namespace

void ExcluiPedidoExistente(TDMTab &dm, int pedido)
{
    FbConnection &db = dm.DalmorQuib;
    // The stock its calculations took comes back with its movements: the update brings no
    // products, so the stock here is still what this computer's movements made it. Left behind,
    // the movements would be taken for those of the next order of its number.
    OrderStock(dm).EstornaEstoquePedido(pedido);
    // Items go with every discount of the order, also those whose item is gone already.
    for (const char *sql : {"delete from PERMUL where PEDIDO = ?", "delete from IMPPED where PEDIDO = ?",
                            "delete from PERMULFIN where PEDIDO = ?", "delete from CAPPED where PEDIDO = ?"})
        Statement(db, QString::fromLatin1(sql)).exec({pedido});
    forgetOrderClientMoves(db, pedido);
}

ReceivedUpdateStore storeReceivedUpdate(TDMTab &dm, const ReceivedUpdate &update, const UpdateProgress &progress,
                                        const UpdateQuestion &confirm)
{
    FbConnection &db = dm.DalmorQuib;
    ReceivedOrderPlaces places(db, arrivingOrders(update), ordersOfPeriod(db, update),
                               highestReservedOrder(dm.DalmorQuibTransFB), update.made);
    const UnsentPlan plan = planUnsent(dm, update, places, confirm);
    ReceivedUpdateStore result;
    if (plan.declined) {
        result.declined = true;
        return result;
    }
    const QHash<int, bool> withClient = unsentOrdersClients(db);
    // What this computer holds of what the file brings again, read before anything goes.
    const HeldClients heldClients(db, heldClientPlaces(plan.moves));
    HeldOrders heldOrders(db, dm.DalmorQuibTransFB);
    for (std::size_t i = 0; i < update.orders.size(); ++i) {
        if (places.copyOf(i) != 0 && places.storedNumber(i) != 0)
            heldOrders.read(places.copyOf(i));
    }
    applyClientMoves(db, plan.moves);
    result.moved = clientMovesNotes(plan.moves);

    ReceivedRowInserts inserts(db);
    storeClients(db, update, progress, inserts.client, heldClients, result.unheld);

    progress(QStringLiteral("Pedidos"), QString());
    QList<int> deleted = places.deleted().values();
    std::sort(deleted.begin(), deleted.end());
    for (int pedido : deleted)
        ExcluiPedidoExistente(dm, pedido);
    QStringList &notes = result.dropped;
    QList<int> stored;
    SwitchesInPlace switches(dm.DalmorQuibTransFB);
    for (std::size_t i = 0; i < update.orders.size(); ++i) {
        const ReceivedOrder &order = update.orders[i];
        const int pedido = places.storedNumber(i);
        if (pedido == 0) {
            const QString why = plan.withoutClient.value(
                i, QStringLiteral("o pedido deste computador ainda não enviado foi mantido"));
            notes << QStringLiteral("linha %1 (registro 006): pedido %2: %3; o pedido recebido, seus itens e descontos "
                                    "não foram importados")
                         .arg(order.line + 1)
                         .arg(order.pedido)
                         .arg(why);
            continue;
        }
        storeOrder(update, order, pedido, places.copyOf(i), heldOrders, progress, inserts, result.unheld);
        KeptAsSent kept;
        if (storeReceivedOrderFigures(dm, pedido, switches, &kept) == ReceivedFigures::Retyped)
            result.retyped << pedido;
        if (kept.pedido != 0)
            result.keptAsSent << kept;
        stored << pedido;
        recordCentralNumber(db, pedido, order.pedido);
    }
    markOrdersFromCentral(db, stored);
    result.placed = places.notes();
    result.refusal = ordersLeftWithoutClient(db, withClient);
    return result;
}

} // namespace repquib
