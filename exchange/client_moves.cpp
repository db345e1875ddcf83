#include "exchange/client_moves.h"

#include "data/schema.h"
#include "data/statement.h"
#include "exchange/client_tax_number.h"
#include "exchange/orders_from_central.h"
#include "orders/central_order_mark.h"

#include <QHash>
#include <QMap>

#include <algorithm>

namespace repquib {

namespace {

QString comparableName(const QString &name)
{
    return name.trimmed().toUpper();
}

// The local clients of the orders given, each with its orders, and what the clients are.
struct LocalClient {
    QString taxNumber;
    QString name;
    QList<int> orders;
};

QMap<int, LocalClient> clientsOfOrders(FbConnection &main, const QList<int> &orders)
{
    QMap<int, LocalClient> clients;
    if (orders.isEmpty())
        return clients;
    Statement client(main, QStringLiteral("select o.CODIGOCLIENTE, c.CGC, c.NOME from CAPPED o "
                                          "join CLIENTE c on c.CODIGO = o.CODIGOCLIENTE where o.PEDIDO = ?"));
    for (int pedido : orders) {
        client.exec({pedido});
        if (client.next()) {
            LocalClient &local = clients[client.value(0).toInt()];
            local.taxNumber = withoutTrailingBlanks(client.value(1).toString());
            local.name = client.value(2).toString();
            local.orders << pedido;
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
    // when the update does not bring it.
    const IncomingClient *samePerson(int codigo, const LocalClient &local) const
    {
        if (taxNumberNamesOneClient(local.taxNumber))
            return byNumber.value(local.taxNumber);
        const IncomingClient *sameCode = staying.value(codigo);
        return sameCode && comparableName(sameCode->name) == comparableName(local.name) ? sameCode : nullptr;
    }

    QSet<int> brought;
    QHash<int, const IncomingClient *> lastOfCode;
    QHash<int, const IncomingClient *> staying;
    QHash<QString, const IncomingClient *> byNumber;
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
void moveRows(FbConnection &db, const ClientKeyedTable &keyed, const ClientMove &move)
{
    const QString where = movingRows(keyed);
    switch (keyed.rows) {
    case ClientKeyedTable::Rows::Repointed:
        Statement(db, withNames("update %1 set %2 = ? where ", keyed) + where).exec({move.to, move.from});
        return;
    case ClientKeyedTable::Rows::Numbered: {
        // After the target's own rows: its numbers stay, the moving rows' follow them.
        const int after =
            Statement(db, withNames("select coalesce(max(SEQ), 0) from %1 where %2 = ?", keyed)).scalar({move.to}).toInt();
        Statement(db, withNames("update %1 set %2 = ?, SEQ = SEQ + ? where ", keyed) + where).exec({move.to, after, move.from});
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
            .exec({move.to, move.from, move.to});
        // What the target holds already stays the target's.
        Statement(db, withNames("delete from %1 where ", keyed) + where).exec({move.from});
        return;
    }
    }
}

// Removes what no client owns from a free code before a client takes it.
void clearFreeCode(FbConnection &db, const ClientKeyedTable &keyed, int code)
{
    if (keyed.rows != ClientKeyedTable::Rows::Repointed)
        Statement(db, withNames("delete from %1 where %2 = ?", keyed)).exec({code});
}

} // namespace

const std::vector<ClientKeyedTable> &mainClientKeyedTables()
{
    using Rows = ClientKeyedTable::Rows;
    static const std::vector<ClientKeyedTable> tables{
        {"CAPPED", "CODIGOCLIENTE", Rows::Repointed, nullptr, "PEDIDO"},
        {"COMVEN", "CODIGOCLIENTE", Rows::Repointed, nullptr, "PEDIDO"},
        {"NFPED", "CODCLI", Rows::Repointed, nullptr, "PEDIDO"},
        {"DEBCLI", "CODCLI", Rows::Repointed, nullptr, "NRPEDIDO"},
        {"CONTATOS", "CODASS", Rows::Repointed, "ASSOCIA = 1", nullptr},
        {"CLIBAN", "CODCLI", Rows::Numbered, nullptr, nullptr},
        {"CLIREFCOM", "CODCLI", Rows::Numbered, nullptr, nullptr},
        {"CLISOC", "CODCLI", Rows::Numbered, nullptr, nullptr},
        {"CLICOMFIC", "CODCLI", Rows::Keyed, nullptr, nullptr},
        {"CLINOTFISELE", "CODCLI", Rows::Keyed, nullptr, nullptr},
        {"CLIOBS", "CODIGO", Rows::Keyed, nullptr, nullptr},
        {"NUMCLI", "CodigoCliente", Rows::Keyed, nullptr, nullptr},
        {"VENREPCLI", "CODCLI", Rows::Keyed, nullptr, nullptr},
    };
    return tables;
}

const std::vector<ClientKeyedTable> &masterDataClientKeyedTables()
{
    using Rows = ClientKeyedTable::Rows;
    static const std::vector<ClientKeyedTable> tables{
        {"SEGCLI", "CODCLI", Rows::Keyed, nullptr, nullptr},
        {"SUBTRIEMPCLI", "CODCLI", Rows::Keyed, nullptr, nullptr},
    };
    return tables;
}

std::vector<ClientMove> planClientMoves(FbConnection &main, const std::vector<IncomingClient> &incoming,
                                        const QList<int> &unsentOrders, const std::optional<ClientStoreEffect> &effect)
{
    std::vector<ClientMove> moves;
    const QMap<int, LocalClient> clients = clientsOfOrders(main, unsentOrders);
    if (clients.isEmpty() || incoming.empty())
        return moves;
    const IncomingIndex index(incoming, effect);
    int nextFree = std::max(index.highest,
                            Statement(main, QStringLiteral("select max(CODIGO) from CLIENTE")).scalar().toInt())
        + 1;
    for (auto it = clients.cbegin(); it != clients.cend(); ++it) {
        const int codigo = it.key();
        const LocalClient &local = it.value();
        const IncomingClient *same = index.samePerson(codigo, local);
        const bool removed = effect ? effect->removed.contains(codigo) : same || index.brought.contains(codigo);
        if (!removed)
            continue; // the store leaves it as it is
        ClientMove move{codigo, local.name, local.orders, ClientMove::Kind::ToSamePerson, 0};
        if (same) {
            if (same->codigo == codigo)
                continue; // brought back as itself
            move.to = same->codigo;
        } else {
            move.kind = ClientMove::Kind::ToFreeCode; // its row goes and no client of the update is it
            move.to = nextFree++;
        }
        moves.push_back(std::move(move));
    }
    return moves;
}

QList<int> keptWithoutMove(FbConnection &main, const std::vector<IncomingClient> &incoming,
                           const QList<int> &unsentOrders)
{
    QList<int> kept;
    const IncomingIndex index(incoming, std::nullopt);
    const QMap<int, LocalClient> clients = clientsOfOrders(main, unsentOrders);
    for (auto it = clients.cbegin(); it != clients.cend(); ++it) {
        if (!index.samePerson(it.key(), it.value()) && !index.brought.contains(it.key()))
            kept << it.key();
    }
    return kept;
}

QStringList clientMovesNotes(const std::vector<ClientMove> &moves)
{
    QStringList lines;
    for (const ClientMove &move : moves) {
        if (move.kind == ClientMove::Kind::ToSamePerson)
            lines << QStringLiteral("PEDIDO(S) %1 DO CLIENTE %2 - %3 PASSAM AO CLIENTE %4 DA CENTRAL, QUE TEM O MESMO CNPJ/CPF")
                         .arg(numberList(move.orders))
                         .arg(move.from)
                         .arg(move.name.trimmed())
                         .arg(move.to);
        else
            lines << QStringLiteral("CLIENTE %1 - %2 PASSA AO CÓDIGO %3 COM O(S) PEDIDO(S) %4: NA CENTRAL O CÓDIGO %1 É DE "
                                    "OUTRO CLIENTE")
                         .arg(move.from)
                         .arg(move.name.trimmed())
                         .arg(move.to)
                         .arg(numberList(move.orders));
    }
    return lines;
}

QString clientMovesQuestion(const std::vector<ClientMove> &moves)
{
    return QStringLiteral("A ATUALIZAÇÃO SUBSTITUI CLIENTES DESTE COMPUTADOR QUE TÊM PEDIDOS AINDA NÃO ENVIADOS PARA A "
                          "CENTRAL:\n\n- ")
        + clientMovesNotes(moves).join(QStringLiteral("\n- "))
        + QStringLiteral("\n\nDESEJA CONTINUAR? RESPONDENDO NÃO, A ATUALIZAÇÃO NÃO É FEITA.");
}

QString clientMovesDeclinedMessage()
{
    return QStringLiteral("A ATUALIZAÇÃO NÃO FOI FEITA - OS DADOS CONTINUAM COMO ESTAVAM. ENVIE OS PEDIDOS PARA A CENTRAL "
                          "E ATUALIZE DE NOVO.");
}

void applyClientMoves(FbConnection &main, const std::vector<ClientMove> &moves, FbConnection *masterData)
{
    if (moves.empty())
        return;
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
    const auto moveIn = [](FbConnection &db, const std::vector<ClientKeyedTable> &tables, const ClientMove &move) {
        for (const ClientKeyedTable &keyed : tables) {
            if (move.kind == ClientMove::Kind::ToFreeCode)
                clearFreeCode(db, keyed, move.to);
            moveRows(db, keyed, move);
        }
    };
    for (const ClientMove &move : moves) {
        if (move.kind == ClientMove::Kind::ToFreeCode)
            copy.exec({move.to, move.from});
        moveIn(main, mainClientKeyedTables(), move);
        if (masterData)
            moveIn(*masterData, masterDataClientKeyedTables(), move);
    }
}

} // namespace repquib
