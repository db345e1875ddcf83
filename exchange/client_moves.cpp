#include "exchange/client_moves.h"

#include "data/schema.h"
#include "data/statement.h"
#include "exchange/client_tax_number.h"
#include "exchange/orders_from_central.h"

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

// The incoming clients by code and by valid number (the first of each).
struct IncomingIndex {
    explicit IncomingIndex(const std::vector<IncomingClient> &incoming)
    {
        for (const IncomingClient &client : incoming) {
            if (!byCode.contains(client.codigo))
                byCode.insert(client.codigo, &client);
            const QString number = withoutTrailingBlanks(client.taxNumber);
            if (taxNumberNamesOneClient(number) && !byNumber.contains(number))
                byNumber.insert(number, &client);
            highest = std::max(highest, client.codigo);
        }
    }

    // The incoming client that is the local one under another code or its own; none when the
    // update does not bring it.
    const IncomingClient *samePerson(int codigo, const LocalClient &local) const
    {
        if (taxNumberNamesOneClient(local.taxNumber))
            return byNumber.value(local.taxNumber);
        const IncomingClient *sameCode = byCode.value(codigo);
        return sameCode && comparableName(sameCode->name) == comparableName(local.name) ? sameCode : nullptr;
    }

    QHash<int, const IncomingClient *> byCode;
    QHash<QString, const IncomingClient *> byNumber;
    int highest = 0;
};

} // namespace

std::vector<ClientMove> planClientMoves(FbConnection &main, const std::vector<IncomingClient> &incoming,
                                        const QList<int> &unsentOrders)
{
    std::vector<ClientMove> moves;
    const QMap<int, LocalClient> clients = clientsOfOrders(main, unsentOrders);
    if (clients.isEmpty() || incoming.empty())
        return moves;
    const IncomingIndex index(incoming);
    int nextFree = std::max(index.highest,
                            Statement(main, QStringLiteral("select max(CODIGO) from CLIENTE")).scalar().toInt())
        + 1;
    for (auto it = clients.cbegin(); it != clients.cend(); ++it) {
        const int codigo = it.key();
        const LocalClient &local = it.value();
        ClientMove move{codigo, local.name, local.orders, ClientMove::Kind::ToSamePerson, 0};
        if (const IncomingClient *same = index.samePerson(codigo, local)) {
            if (same->codigo == codigo)
                continue; // brought back as itself
            move.to = same->codigo;
        } else if (index.byCode.contains(codigo)) {
            move.kind = ClientMove::Kind::ToFreeCode; // its code is another person's now
            move.to = nextFree++;
        } else {
            continue; // not brought and its code free: it stays as it is
        }
        moves.push_back(std::move(move));
    }
    return moves;
}

QList<int> keptWithoutMove(FbConnection &main, const std::vector<IncomingClient> &incoming,
                           const QList<int> &unsentOrders)
{
    QList<int> kept;
    const IncomingIndex index(incoming);
    const QMap<int, LocalClient> clients = clientsOfOrders(main, unsentOrders);
    for (auto it = clients.cbegin(); it != clients.cend(); ++it) {
        if (!index.samePerson(it.key(), it.value()) && !index.byCode.contains(it.key()))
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

void applyClientMoves(FbConnection &main, const std::vector<ClientMove> &moves)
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
    Statement order(main, QStringLiteral("update CAPPED set CODIGOCLIENTE = ? where PEDIDO = ?"));
    for (const ClientMove &move : moves) {
        if (move.kind == ClientMove::Kind::ToFreeCode)
            copy.exec({move.to, move.from});
        for (int pedido : move.orders)
            order.exec({move.to, pedido});
    }
}

} // namespace repquib
