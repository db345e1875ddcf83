#include "exchange/client_moves.h"

#include "data/next_code.h"
#include "data/schema.h"
#include "data/statement.h"
#include "exchange/client_tax_number.h"
#include "exchange/orders_from_central.h"
#include "orders/central_order_mark.h"
#include "orders/order_client_moves.h"
#include "orders/order_packet_rows.h"
#include "platform/windows1252.h"
#include "registrations/client_origin.h"
#include "registrations/client_record.h"

#include <QHash>
#include <QMap>

#include <algorithm>

namespace repquib {

namespace {

QString comparableName(const QString &name)
{
    return name.trimmed().toUpper();
}

// Whether a name received is this computer's, as it is or as the update file carries it (a
// character its code page lacks as "?").
bool sameName(const QString &local, const QString &received)
{
    const QString name = comparableName(received);
    return comparableName(local) == name || comparableName(throughWindows1252(local)) == name;
}

// A local client as the same person is told: its number and name (and, when found by its
// orders, those).
struct LocalClient {
    QString taxNumber;
    QString name;
    QList<int> orders;
    bool madeHere = false; // this computer's own, not the central office's client of its code
    bool keptAbsent = false; // the central office's, kept by a pull though the server lacked it
    bool unknownOrigin = false; // held before this computer marked its own: made here or received
};

// The local clients of the orders given, each with its orders among them.
QMap<int, LocalClient> clientsOfOrders(FbConnection &main, const QList<int> &orders)
{
    QMap<int, LocalClient> clients;
    if (orders.isEmpty())
        return clients;
    const QSet<int> madeHere = clientsMadeHere(main);
    const QSet<int> keptAbsent = clientsKeptAbsent(main);
    const QSet<int> unknownOrigin = clientsOfUnknownOrigin(main);
    Statement client(main, QStringLiteral("select o.CODIGOCLIENTE, c.CGC, c.NOME from CAPPED o "
                                          "join CLIENTE c on c.CODIGO = o.CODIGOCLIENTE where o.PEDIDO = ?"));
    for (int pedido : orders) {
        client.exec({pedido});
        if (client.next()) {
            const int codigo = client.value(0).toInt();
            LocalClient &local = clients[codigo];
            local.taxNumber = withoutTrailingBlanks(client.value(1).toString());
            local.name = client.value(2).toString();
            local.orders << pedido;
            local.madeHere = madeHere.contains(codigo);
            local.keptAbsent = keptAbsent.contains(codigo);
            local.unknownOrigin = unknownOrigin.contains(codigo);
        }
        client.close();
    }
    return clients;
}

// The incoming clients whose rows stay, by code and by valid number (the first of each number
// in the update's order); a code the update carries twice stays with its last row.
struct IncomingIndex {
    IncomingIndex(const std::vector<IncomingClient> &incoming, const std::optional<ClientStoreEffect> &effect)
    {
        for (const IncomingClient &client : incoming) {
            brought.insert(client.codigo);
            lastOfCode.insert(client.codigo, &client);
            highest = std::max(highest, client.codigo);
        }
        for (const IncomingClient &client : incoming) {
            if (lastOfCode.value(client.codigo) != &client || (effect && !effect->surviving.contains(client.codigo)))
                continue;
            staying.insert(client.codigo, &client);
            const QString number = withoutTrailingBlanks(client.taxNumber);
            if (taxNumberNamesOneClient(number) && !byNumber.contains(number))
                byNumber.insert(number, &client);
        }
    }

    // The incoming client that stays and is the local one, under another code or its own; none
    // when the update does not bring it. Without a valid number on either side the code is all
    // that tells a client the central office sent: the same code is the same client, renamed or
    // not. A client of this computer's own is the central office's by its number, or without one
    // by its orders sent from here coming back on it (byOwnOrders), never by its code or its name
    // alone: common names and names the code page turns to "?" are many persons'. One a pull
    // kept though the server lacked it (as a client made here before clients were marked looks)
    // is the central office's client of its code only under the same name: the central office may
    // have registered another person there since. One the database held before it marked the
    // clients made here is so only under the very same name, not one the code page makes alike.
    const IncomingClient *samePerson(int codigo, const LocalClient &local) const
    {
        if (taxNumberNamesOneClient(local.taxNumber))
            return byNumber.value(local.taxNumber);
        if (local.madeHere)
            return byOwnOrders(codigo);
        const IncomingClient *sameCode = staying.value(codigo);
        if (!sameCode)
            return nullptr;
        // Held before this computer marked its own: only the same name tells it is the central
        // office's; else it may be this computer's own, and both are kept.
        if (local.unknownOrigin)
            return comparableName(sameCode->name) == comparableName(local.name) ? sameCode : nullptr;
        if (local.keptAbsent)
            return sameName(local.name, sameCode->name) ? sameCode : nullptr;
        if (!taxNumberNamesOneClient(withoutTrailingBlanks(sameCode->taxNumber)))
            return sameCode;
        return comparableName(sameCode->name) == comparableName(local.name) ? sameCode : nullptr;
    }

    // A client of this computer's own without a valid number went to the central office in a
    // package with its orders, which carried no code the central office keeps: the central office
    // registered it as a client of its own under its next code, and its copies of those orders
    // name that code. So is it known here: the client of the update that its orders sent from here
    // come back on; none when they come on several, or on none the update keeps.
    const IncomingClient *byOwnOrders(int codigo) const
    {
        const QSet<int> codes = ownOrdersOn.value(codigo);
        return codes.size() == 1 ? staying.value(*codes.cbegin()) : nullptr;
    }

    // Reads which local client each order sent from here that the update brings back was taken for.
    void placeOwnOrders(FbConnection &main, const QHash<int, int> &ownOrdersBack)
    {
        if (ownOrdersBack.isEmpty())
            return;
        Statement client(main, QStringLiteral("select CODIGOCLIENTE from CAPPED where PEDIDO = ?"));
        for (auto it = ownOrdersBack.cbegin(); it != ownOrdersBack.cend(); ++it) {
            client.exec({it.key()});
            if (client.next())
                ownOrdersOn[client.value(0).toInt()].insert(it.value());
            client.close();
        }
    }

    QSet<int> brought;
    QHash<int, const IncomingClient *> lastOfCode;
    QHash<int, const IncomingClient *> staying;
    QHash<QString, const IncomingClient *> byNumber;
    QHash<int, QSet<int>> ownOrdersOn; // a local client's code: the codes its orders sent from here come back on
    int highest = 0;
};

// A statement's text with a table's name for %1 and a column's for %2, both ours, never outside
// input.
QString withNames(const char *sql, const ClientKeyedTable &keyed)
{
    return QString::fromLatin1(sql)
        .replace(QStringLiteral("%1"), QLatin1String(keyed.table))
        .replace(QStringLiteral("%2"), QLatin1String(keyed.column));
}

// The order headers, whose client's orders a move lists.
bool isOrderHeader(const ClientKeyedTable &keyed)
{
    return qstrcmp(keyed.table, "CAPPED") == 0;
}

// The rows of the old code that move: those of the table's own condition, and not those of the
// central office's orders.
QString movingRows(const ClientKeyedTable &keyed)
{
    QString where = QLatin1String(keyed.column) + QStringLiteral(" = ?");
    if (keyed.condition)
        where += QStringLiteral(" and ") + QLatin1String(keyed.condition);
    if (keyed.order)
        where += QStringLiteral(" and ")
            + notFromCentralCondition(QStringLiteral("%1.%2").arg(QLatin1String(keyed.table), QLatin1String(keyed.order)));
    return where;
}

// Moves the rows of one table from one code to another.
void moveRows(FbConnection &db, const ClientKeyedTable &keyed, int from, int to)
{
    const QString where = movingRows(keyed);
    switch (keyed.rows) {
    case ClientKeyedTable::Rows::Repointed:
        Statement(db, withNames("update %1 set %2 = ? where ", keyed) + where).exec({to, from});
        return;
    case ClientKeyedTable::Rows::Numbered: {
        // After the target's own rows: its numbers stay, the moving rows' follow them.
        const int after =
            Statement(db, withNames("select coalesce(max(SEQ), 0) from %1 where %2 = ?", keyed)).scalar({to}).toInt();
        Statement(db, withNames("update %1 set %2 = ?, SEQ = SEQ + ? where ", keyed) + where).exec({to, after, from});
        return;
    }
    case ClientKeyedTable::Rows::Keyed: {
        QStringList sameKey;
        for (const QString &column : schemaTable(QLatin1String(keyed.table)).primaryKey) {
            if (column.compare(QLatin1String(keyed.column), Qt::CaseInsensitive) != 0)
                sameKey << QStringLiteral("t.%1 = %2.%1").arg(column, QLatin1String(keyed.table));
        }
        const QString targetHasIt = withNames("exists (select 1 from %1 t where t.%2 = ?", keyed)
            + (sameKey.isEmpty() ? QString() : QStringLiteral(" and ") + sameKey.join(QStringLiteral(" and ")))
            + QLatin1Char(')');
        Statement(db, withNames("update %1 set %2 = ? where ", keyed) + where + QStringLiteral(" and not ") + targetHasIt)
            .exec({to, from, to});
        // What the target holds already stays the target's.
        Statement(db, withNames("delete from %1 where ", keyed) + where).exec({from});
        return;
    }
    }
}

} // namespace

namespace {

// Whether the client has rows that a move takes along, orders aside.
bool hasRowsBesidesOrders(FbConnection &db, const std::vector<ClientKeyedTable> &tables, int codigo)
{
    for (const ClientKeyedTable &keyed : tables) {
        if (isOrderHeader(keyed))
            continue;
        if (!Statement(db, withNames("select first 1 1 from %1 where ", keyed) + movingRows(keyed)).scalar({codigo}).isNull())
            return true;
    }
    return false;
}

// The client's orders taken here that the update leaves, in number order.
QList<int> ordersTakenHere(FbConnection &main, int codigo, const QSet<int> &going)
{
    Statement orders(main, QStringLiteral("select PEDIDO from CAPPED where CODIGOCLIENTE = ? and ")
                               + notFromCentralCondition() + QStringLiteral(" order by PEDIDO"));
    orders.exec({codigo});
    QList<int> staying;
    while (orders.next()) {
        if (const int pedido = orders.value(0).toInt(); !going.contains(pedido))
            staying << pedido;
    }
    return staying;
}

// The registration of rows no client holds, at the code they move to: the name "(SEM CADASTRO)"
// and every other field empty as the client window stores it, for the user to complete.
void registerClientlessRows(FbConnection &main, int code)
{
    TableRowInsert(main, schemaTable(QStringLiteral("CLIENTE")))
        .insert(ClientRecord::withoutNulls({{QStringLiteral("CODIGO"), code},
                                            {QStringLiteral("NOME"), clientlessRegistrationName()}}));
}

} // namespace

std::vector<ClientMove> planClientMoves(FbConnection &main, FbConnection &masterData, MasterDataClientRows masterDataRows,
                                        const IncomingUpdate &update)
{
    std::vector<ClientMove> moves;
    if (update.clients.empty())
        return moves;
    FbConnection *ownMasterData = masterDataRows == MasterDataClientRows::Own ? &masterData : nullptr;
    const QSet<int> madeHere = clientsMadeHere(main);
    const QSet<int> keptAbsent = clientsKeptAbsent(main);
    const QSet<int> unknownOrigin = clientsOfUnknownOrigin(main);
    Statement clients(main, QStringLiteral("select CODIGO, CGC, NOME from CLIENTE order by CODIGO"));
    clients.exec();
    // What is needed to place the local clients, made when there is one, and the free codes when
    // the first client needs one.
    std::optional<IncomingIndex> found;
    std::optional<int> nextFree;
    const auto freeCode = [&] {
        if (!nextFree) {
            int highest = std::max(highestClientCode(main, &masterData), found->highest);
            for (int code : update.codesOfOrders)
                highest = std::max(highest, code);
            nextFree = highest;
        }
        return *nextFree = nextCode(*nextFree, QStringLiteral("CLIENTE"));
    };
    while (clients.next()) {
        if (!found) {
            found.emplace(update.clients, update.effect);
            found->placeOwnOrders(main, update.ownOrdersBack);
        }
        const IncomingIndex &index = *found;
        const int codigo = clients.value(0).toInt();
        const LocalClient local{withoutTrailingBlanks(clients.value(1).toString()), clients.value(2).toString(), {},
                                madeHere.contains(codigo), keptAbsent.contains(codigo), unknownOrigin.contains(codigo)};
        const IncomingClient *same = index.samePerson(codigo, local);
        const bool removed =
            update.effect ? update.effect->removed.contains(codigo) : same || index.brought.contains(codigo);
        // One of this computer's own the update brings by its orders under another code moves
        // there, also where the store would leave its row.
        const bool byOwnOrders = same && local.madeHere && !taxNumberNamesOneClient(local.taxNumber);
        if ((!removed && !byOwnOrders) || (same && same->codigo == codigo))
            continue; // the store leaves it, or brings it back as itself
        ClientMove move{codigo, local.name, ordersTakenHere(main, codigo, update.ordersGoing),
                        ClientMove::Kind::ToSamePerson, 0};
        // A registration of this computer's own, or maybe its own, is something to take along too,
        // when no client of the update is that person; so are its texts to the update's client
        // known by its orders.
        if (removed && !byOwnOrders && move.orders.isEmpty() && (same || !(local.madeHere || local.unknownOrigin))
            && !hasRowsBesidesOrders(main, mainClientKeyedTables(), codigo)
            && !(ownMasterData && hasRowsBesidesOrders(*ownMasterData, masterDataClientKeyedTables(), codigo)))
            continue; // nothing but its row, which the update's replaces
        if (same) {
            move.to = same->codigo;
            move.byOwnOrders = byOwnOrders;
            move.leavesItsRow = !removed;
        } else {
            move.kind = ClientMove::Kind::ToFreeCode; // its row goes and no client of the update is it
            move.to = freeCode();
            if (const IncomingClient *taker = index.staying.value(codigo))
                move.taker = taker->name.trimmed();
        }
        moves.push_back(std::move(move));
    }
    return moves;
}

QSet<int> codesWithoutTheirClient(FbConnection &main, const IncomingUpdate &update)
{
    QSet<int> without;
    const IncomingIndex index(update.clients, update.effect);
    QList<int> absent; // from the update
    for (int code : update.codesOfOrders) {
        if (!index.staying.contains(code))
            absent << code;
    }
    if (absent.isEmpty())
        return without;
    const QSet<int> madeHere = clientsMadeHere(main);
    Statement client(main, QStringLiteral("select CGC from CLIENTE where CODIGO = ?"));
    for (int code : std::as_const(absent)) {
        client.exec({code});
        const bool held = client.next();
        const QString number = held ? withoutTrailingBlanks(client.value(0).toString()) : QString();
        client.close();
        if (!held || madeHere.contains(code) || (taxNumberNamesOneClient(number) && index.byNumber.contains(number)))
            without.insert(code);
    }
    return without;
}

QSet<int> codesHeldWithoutTheUpdate(FbConnection &main, const IncomingUpdate &update)
{
    QSet<int> held;
    const IncomingIndex index(update.clients, update.effect);
    const QSet<int> without = codesWithoutTheirClient(main, update);
    Statement client(main, QStringLiteral("select 1 from CLIENTE where CODIGO = ?"));
    for (int code : update.codesOfOrders) {
        if (index.staying.contains(code) || without.contains(code))
            continue;
        if (!client.scalar({code}).isNull())
            held.insert(code);
    }
    return held;
}

QList<int> keptWithoutMove(FbConnection &main, const IncomingUpdate &update, const QList<int> &unsentOrders)
{
    QList<int> kept;
    IncomingIndex index(update.clients, std::nullopt);
    index.placeOwnOrders(main, update.ownOrdersBack);
    const QMap<int, LocalClient> clients = clientsOfOrders(main, unsentOrders);
    for (auto it = clients.cbegin(); it != clients.cend(); ++it) {
        if (!index.samePerson(it.key(), it.value()) && !index.brought.contains(it.key()))
            kept << it.key();
    }
    return kept;
}

HeldClientPlaces heldClientPlaces(const std::vector<ClientMove> &moves)
{
    HeldClientPlaces places;
    for (const ClientMove &move : moves) {
        if (move.kind == ClientMove::Kind::ToFreeCode)
            places.otherPersons.insert(move.from);
        else if (!move.clientless && move.to != move.from)
            places.movingIn.insert(move.to, move.from);
    }
    return places;
}

QStringList clientMovesNotes(const std::vector<ClientMove> &moves)
{
    QStringList lines;
    for (const ClientMove &move : moves) {
        QString line = move.clientless
            ? QStringLiteral("REGISTROS SEM CLIENTE DO CÓDIGO %1 PASSAM").arg(move.from)
            : QStringLiteral("CLIENTE %1 - %2 PASSA").arg(move.from).arg(move.name.trimmed());
        if (!move.orders.isEmpty())
            line += QStringLiteral(" COM O(S) PEDIDO(S) %1").arg(numberList(move.orders));
        if (move.kind == ClientMove::Kind::ToSamePerson) {
            line += move.byOwnOrders ? QStringLiteral(" AO CLIENTE %1 DA CENTRAL, SEM CNPJ/CPF, EM QUE A CENTRAL REGISTROU OS "
                                                      "PEDIDOS ENVIADOS DESTE CLIENTE")
                                           .arg(move.to)
                                     : QStringLiteral(" AO CLIENTE %1 DA CENTRAL, QUE TEM O MESMO CNPJ/CPF").arg(move.to);
        } else {
            line += QStringLiteral(" AO CÓDIGO %1").arg(move.to);
            if (move.clientless)
                line += QStringLiteral(", CADASTRADO COMO %1").arg(clientlessRegistrationName());
            line += QStringLiteral(": NA CENTRAL O CÓDIGO %1 É DE OUTRO CLIENTE").arg(move.from);
            if (!move.taker.isEmpty())
                line += QStringLiteral(", %1").arg(move.taker);
        }
        lines << line;
    }
    return lines;
}

QString clientMovesQuestion(const std::vector<ClientMove> &moves)
{
    return QStringLiteral("A ATUALIZAÇÃO SUBSTITUI CLIENTES DESTE COMPUTADOR. PARA QUE SEUS PEDIDOS E CADASTROS NÃO "
                          "FIQUEM EM OUTRO CLIENTE NEM SEM CLIENTE, ELES MUDAM DE CÓDIGO:\n\n- ")
        + clientMovesNotes(moves).join(QStringLiteral("\n- "))
        + QStringLiteral("\n\nDESEJA CONTINUAR? RESPONDENDO NÃO, A ATUALIZAÇÃO NÃO É FEITA.");
}

QString clientMovesDeclinedMessage()
{
    return QStringLiteral("A ATUALIZAÇÃO NÃO FOI FEITA - OS DADOS CONTINUAM COMO ESTAVAM.");
}

void applyClientMoves(FbConnection &main, const std::vector<ClientMove> &moves, FbConnection *masterData)
{
    if (moves.empty())
        return;
    // An XML copy of a moving order names the old code: it is put back on the new one.
    QList<OrderClientMove> orderMoves;
    for (const ClientMove &move : moves)
        orderMoves.push_back({move.from, move.to});
    recordOrderClientMoves(main, orderMoves);
    // Column names come from the schema, never from outside.
    QStringList columns;
    QStringList copied{QStringLiteral("?")};
    for (const ColumnDef &column : schemaTable(QStringLiteral("CLIENTE")).columns) {
        columns << column.name;
        if (columns.size() > 1)
            copied << column.name;
    }
    Statement copy(main, QStringLiteral("insert into CLIENTE (%1) select %2 from CLIENTE where CODIGO = ?")
                             .arg(columns.join(QStringLiteral(", ")), copied.join(QStringLiteral(", "))));
    const auto moveAll = [&main, masterData](int from, int to) {
        for (const ClientKeyedTable &keyed : mainClientKeyedTables())
            moveRows(main, keyed, from, to);
        if (masterData) {
            for (const ClientKeyedTable &keyed : masterDataClientKeyedTables())
                moveRows(*masterData, keyed, from, to);
        }
    };
    // Every client's rows wait first on a code of their own that no row holds, then land on their
    // target: a client moving to the code of another that moves too meets there only what it
    // should merge with.
    int parking = highestClientCode(main, masterData);
    for (const ClientMove &move : moves)
        parking = std::max(parking, move.to);
    std::vector<int> parked;
    for (const ClientMove &move : moves) {
        parked.push_back(parking = nextCode(parking, QStringLiteral("CLIENTE")));
        moveAll(move.from, parked.back());
    }
    for (std::size_t i = 0; i < moves.size(); ++i) {
        const ClientMove &move = moves[i];
        if (move.kind == ClientMove::Kind::ToFreeCode) {
            if (move.clientless)
                registerClientlessRows(main, move.to);
            else
                copy.exec({move.to, move.from});
            // Another person than the central office's client of any code: this computer's own.
            markClientsMadeHere(main, {move.to});
        }
        moveAll(parked[i], move.to);
        if (move.leavesItsRow) // its mark goes with it
            Statement(main, QStringLiteral("delete from CLIENTE where CODIGO = ?")).exec({move.from});
    }
}

QString clientlessRegistrationName()
{
    return QStringLiteral("(SEM CADASTRO)");
}

} // namespace repquib
