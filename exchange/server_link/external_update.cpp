#include "exchange/server_link/external_update.h"

#include "data/db_error.h"
#include "data/dmtab.h"
#include "data/schema.h"
#include "data/shared_query.h"
#include "data/statement.h"
#include "data/table_rows.h"
#include "exchange/client_holdings.h"
#include "exchange/client_insert.h"
#include "exchange/client_moves.h"
#include "exchange/client_tax_number.h"
#include "exchange/held_order_texts.h"
#include "exchange/order_header_insert.h"
#include "exchange/orders_from_central.h"
#include "exchange/received_order_figures.h"
#include "exchange/received_order_places.h"
#include "exchange/server_link/pulled_held_rows.h"
#include "exchange/server_link/replica_link.h"
#include "exchange/server_link/server_data.h"
#include "exchange/server_link/server_pulls.h"
#include "exchange/server_link/table_replacement.h"
#include "orders/central_order_mark.h"
#include "orders/order_client_moves.h"
#include "platform/rest_client.h"
#include "registrations/client_origin.h"
#include "registrations/remote_password_renewal.h"

#include <stdexcept>

namespace repquib {

namespace {

// A server client of code 0 is left out; one whose code is missing or cannot be read is passed
// over with the rows that cannot be used.
bool clientWithCode(const ServerRow &row)
{
    try {
        return row.integer(QStringLiteral("CODIGO")) != 0;
    } catch (const ServerValueError &) {
        return true;
    }
}

// The codes of the clients passed over, where they can be read.
QList<int> passedOverCodes(const MemDataSet &table, const PassedOverRows &passedOver)
{
    QList<int> codes;
    for (int row : passedOver.rows) {
        try {
            codes << ServerRow(table, row).integer(QStringLiteral("CODIGO"));
        } catch (const ServerValueError &) {
            // a row without its code names no client of this computer
        }
    }
    return codes;
}

// Why the database refused a row of a pulled order: a row of that key this computer holds
// already, named in words, or the engine's own.
QString refusalReason(const DbError &error, const QString &held)
{
    return isKeyViolation(error) ? QStringLiteral("já existe neste computador ") + held : error.message();
}

// Why an order of that client code cannot be stored: no client, or one that neither the server
// brings nor this computer has.
QString withoutClient(int client)
{
    return client == 0 ? QStringLiteral("não tem cliente (código 0)")
                       : QStringLiteral("o cliente %1 não veio do servidor nem está neste computador").arg(client);
}

// "PEDIDO 101, ITEM 3: why".
QString itemPassedOverLine(int pedido, const QString &item, const QString &why)
{
    return QStringLiteral("PEDIDO %1, ITEM %2: %3").arg(pedido).arg(item, why);
}

// Counts and names a server order passed over for items that cannot be stored: the order is not
// received, and each of those items is named after it.
void passOverForItems(int pedido, const QStringList &items, ExternalUpdateCounts &counts)
{
    ++counts.ordersSkipped;
    counts.itemsSkipped += static_cast<int>(items.size());
    counts.passedOver << QStringLiteral("PEDIDO %1: não recebido por item(ns) que não pode(m) ser gravado(s); "
                                        "o pedido deste computador fica como estava")
                             .arg(pedido)
                      << items;
}

// Marks a point inside the transaction to which a failed order is rolled back.
class SavePoint {
public:
    SavePoint(FbConnection &db, const QString &name) : m_db(db), m_name(name)
    {
        Statement(m_db, QStringLiteral("SAVEPOINT ") + m_name).exec();
    }
    void rollback() { Statement(m_db, QStringLiteral("ROLLBACK TO SAVEPOINT ") + m_name).exec(); }
    void release() { Statement(m_db, QStringLiteral("RELEASE SAVEPOINT ") + m_name).exec(); }

private:
    FbConnection &m_db;
    QString m_name;
};

// The server's orders as the places of the orders tell them apart, with their clients' numbers as
// the server lists those clients.
std::vector<ArrivingOrder> arrivingOrders(const std::vector<ExternalUpdate::PulledOrder> &orders,
                                          const std::vector<QVariantMap> &clients)
{
    QHash<int, QString> taxNumbers;
    for (const QVariantMap &client : clients)
        taxNumbers.insert(client.value(QStringLiteral("CODIGO")).toInt(), client.value(QStringLiteral("CGC")).toString());
    std::vector<ArrivingOrder> arriving;
    arriving.reserve(orders.size());
    for (const ExternalUpdate::PulledOrder &order : orders) {
        const QVariantMap &header = order.header;
        const int client = header.value(QStringLiteral("CODIGOCLIENTE")).toInt();
        arriving.push_back({order.pedido, header.value(QStringLiteral("PEDIDOVENDEDOR")).toInt(),
                            header.value(QStringLiteral("CODIGOVENDEDOR")).toInt(), client,
                            header.value(QStringLiteral("CODIGOFORNECEDOR")).toInt(),
                            header.value(QStringLiteral("DATAPEDIDO")).toDate(),
                            [&order] {
                                return CentralOrderRows{order.header, order.items, order.itemDiscounts, order.discounts};
                            },
                            taxNumbers.value(client)});
    }
    return arriving;
}

// The highest order number the order windows of this installation reserved.
int highestReservedOrder(FbConnection &masterData)
{
    return Statement(masterData, QStringLiteral("select max(PEDIDO) from CONTPED")).scalar().toInt();
}

} // namespace

ExternalUpdate::ExternalUpdate(TDMTab &dm, TServerMethods1Client &proxy, Progress progress, Notice notice)
    : m_dm(dm), m_proxy(proxy), m_progress(std::move(progress)), m_notice(std::move(notice))
{
    if (!m_progress)
        m_progress = [](const QString &) {};
    if (!m_notice)
        m_notice = [](const QString &) {};
}

QString ExternalUpdate::invalidPasswordMessage()
{
    return QStringLiteral("Senha de acesso remoto inválida");
}

QString ExternalUpdate::invalidDateMessage()
{
    return QStringLiteral("DATA INVÁLIDA!!!");
}

QString ExternalUpdate::closingMessage(const ExternalUpdateCounts &counts)
{
    QString message = QStringLiteral("PROCESSO EFETIVADO!!!\nPEDIDOS RECEBIDOS: %1 - NÃO RECEBIDOS: %2 - ITENS NÃO "
                                     "RECEBIDOS: %3 - CLIENTES NÃO RECEBIDOS: %4")
                          .arg(counts.ordersStored)
                          .arg(counts.ordersSkipped)
                          .arg(counts.itemsSkipped)
                          .arg(counts.clientsSkipped);
    if (!counts.passedOver.isEmpty())
        message += QStringLiteral("\nDEIXADOS DE FORA:\n") + counts.passedOver.join(QLatin1Char('\n'));
    if (!counts.clientsKept.isEmpty())
        message += QStringLiteral("\nCLIENTES QUE O SERVIDOR NÃO TEM, MANTIDOS PELO QUE TÊM NESTE COMPUTADOR:\n")
            + counts.clientsKept.join(QLatin1Char('\n'));
    if (const QString kept = receivedAsSentNotice(counts.retyped); !kept.isEmpty())
        message += QLatin1Char('\n') + kept;
    if (!counts.placed.isEmpty())
        message += QLatin1Char('\n') + counts.placed.join(QLatin1Char('\n'));
    return message;
}

QString ExternalUpdate::serverCode(const QString &codVen)
{
    bool ok = false;
    const int code = codVen.toInt(&ok);
    return ok && code != 0 ? codVen : QString();
}

QDate ExternalUpdate::startDate(const QString &dataInicial)
{
    return QDate::fromString(dataInicial, QStringLiteral("dd/MM/yyyy"));
}

QString ExternalUpdate::accessRefusal(const QString &codVen, const QString &senha)
{
    const QString code = codVen.trimmed();
    QVariant stored;
    QString table = QStringLiteral("VENDEDOR");
    int key = 0;
    try {
        if (code.isEmpty() || code == QLatin1String("0")) {
            Statement company(m_dm.DalmorQuibTransFB, QStringLiteral("select CODIGO, SENHA from USUARIO order by CODIGO"));
            company.exec();
            if (company.next()) {
                key = company.value(0).toInt();
                stored = company.value(1);
            }
            table = QStringLiteral("USUARIO");
        } else {
            bool ok = false;
            key = code.toInt(&ok);
            if (!ok)
                return invalidPasswordMessage();
            stored = Statement(m_dm.DalmorQuibTransFB, QStringLiteral("select SENHA from VENDEDOR where CODIGO = ?"))
                         .scalar({key});
        }
    } catch (const DbError &error) {
        return error.message();
    }
    if (senha.isEmpty() || SharedQuery::textOf(stored).trimmed().isEmpty())
        return invalidPasswordMessage();
    try {
        const bool matches = table == QLatin1String("USUARIO")
            ? generalPasswordMatchesAndRenews(m_dm.DalmorQuibTransFB, stored, senha)
            : remotePasswordMatchesAndRenews(m_dm.DalmorQuibTransFB, table, QStringLiteral("CODIGO"), key, stored, senha);
        if (!matches)
            return invalidPasswordMessage();
    } catch (const std::runtime_error &) {
        return invalidPasswordMessage(); // nothing can be checked without the hashing library
    }
    return {};
}

QString ExternalUpdate::run(const QString &codVen, const QString &dataInicial, const QDate &today)
{
    m_counts = {};
    m_ordersPassedOver.clear();
    const QDate start = startDate(dataInicial);
    if (!start.isValid())
        return invalidDateMessage();
    try {
        connectReplica(m_dm);
    } catch (const DbError &) {
        return replicaFailureMessage();
    }

    // Everything is fetched before anything local changes.
    const QString code = serverCode(codVen);
    std::vector<QVariantMap> clients;
    std::vector<MasterDataPull> pulls{represPull(), linhasPull(), classesPull(), produtosPull()};
    std::vector<std::vector<QVariantMap>> pulled;
    std::vector<PulledOrder> orders;
    // A client the server sends without what it cannot go without stays as this computer has it.
    QList<int> clientsPassedOver;
    QString step = QStringLiteral("DOS CLIENTES");
    try {
        PassedOverRows passedOver;
        passedOver.name = [](const ServerRow &row) { return QStringLiteral("CLIENTE ") + row.shown(QStringLiteral("CODIGO")); };
        clients = pulledRows(FDMemTable, m_proxy.ListarClientes(code, QString()), QStringLiteral("ListarClientes"),
                             clienteMap(), clientWithCode, &passedOver);
        clientsPassedOver = passedOverCodes(FDMemTable, passedOver);
        m_counts.clientsSkipped = static_cast<int>(passedOver.named.size());
        m_counts.passedOver << passedOver.named;
        for (const MasterDataPull &pull : pulls) {
            step = pull.what;
            pulled.push_back(pulledRows(FDMemTable, pull.call(m_proxy), pull.method, pull.map));
        }
        step = QStringLiteral("DOS PEDIDOS");
        // The server's orders are as they were when asked for: what came here after that
        // (an update file) the server's list cannot have withdrawn.
        m_ordersAsked = QDateTime::currentDateTime();
        orders = AtualizaPedidos(code, dataInicial);
    } catch (const RestError &error) {
        return updateStepFailure(step, error.message());
    } catch (const ServerValueError &error) {
        return updateStepFailure(step, error.message());
    } catch (const DbError &error) {
        return updateStepFailure(step, error.message());
    }

    // What was not sent to the central office stays unless the user agrees, and stays on its
    // own client; so does this computer's copy of an order whose server copy is passed over, and
    // an order sent from here until its server copy comes.
    std::optional<ReceivedOrderPlaces> places;
    QSet<int> clientsKept;
    std::vector<ClientMove> moves;
    QSet<int> ordersGoing; // the local orders the run deletes or replaces
    try {
        const QSet<int> period = periodOrders(start, today);
        // Which clients stay or go does not hang on the orders: the orders of clients that do
        // not stay are found first, then the user is asked about the rest.
        m_ordersPassedOver.unite(passOverOrdersWithoutClient(orders, incomingUpdate(clients, orders, {})));
        places.emplace(m_dm.DalmorQuib, arrivingOrders(orders, clients), period - m_ordersPassedOver,
                       highestReservedOrder(m_dm.DalmorQuibTransFB), m_ordersAsked);
        places->leaveOut(passOverOrdersNotKnownOnTheirClient(orders, *places, incomingUpdate(clients, orders, {})));
        places->keep(keptOrders(*places) + m_ordersPassedOver);
        IncomingUpdate incoming = incomingUpdate(clients, orders, places->deleted());
        for (std::size_t i = 0; i < orders.size(); ++i) {
            if (const int own = places->ownOrderBack(i))
                incoming.ownOrdersBack.insert(own, orders[i].header.value(QStringLiteral("CODIGOCLIENTE")).toInt());
        }
        ordersGoing = incoming.ordersGoing;
        moves = plannedMoves(incoming);
        const QList<int> staying = stayingUnsentOrders(places->deleted());
        clientsKept = keptClients(clients, keptWithoutMove(m_dm.DalmorQuib, incoming, staying) + clientsPassedOver,
                                  moves, incoming);
    } catch (const DbError &error) {
        return updateStepFailure(QStringLiteral("DOS PEDIDOS"), error.message());
    }
    if (!moves.empty() && !ask(clientMovesQuestion(moves)))
        return clientMovesDeclinedMessage();
    for (const ClientMove &move : moves) {
        if (move.kind == ClientMove::Kind::ToFreeCode)
            clientsKept.insert(move.to); // made in the clients' transaction, before the deletions
    }
    if (!clientsKept.isEmpty()) {
        // A kept client holds its code: a server's client of that code waits for the next time.
        std::erase_if(clients, [&clientsKept](const QVariantMap &client) {
            return clientsKept.contains(client.value(QStringLiteral("CODIGO")).toInt());
        });
    }

    // Then each table in a transaction of its own.
    try {
        // A moving client's rows of the master-data database (this computer's own: the pull does
        // not bring them) move with it: one transaction over both databases, so that they are
        // kept when the clients are and only then. Its reads see what other computers commit
        // meanwhile: an order saved on a client after it began keeps the client, and moves with it.
        FbTransaction clientsAndTheirRows(m_dm.DalmorQuib, m_dm.DalmorQuibTransFB, FbTransaction::Reads::Committed);
        // What this computer holds of the clients the server brings again, read before any goes.
        const PulledHeldClients heldClients(m_dm.DalmorQuib, heldClientPlaces(moves));
        applyClientMoves(m_dm.DalmorQuib, moves, &m_dm.DalmorQuibTransFB);
        QSet<int> serverCodes;
        for (const QVariantMap &client : clients)
            serverCodes.insert(client.value(QStringLiteral("CODIGO")).toInt());
        TableReplacement replacement(m_dm.DalmorQuib, schemaTable(QStringLiteral("CLIENTE")));
        replacement.keep = [&](const QVariantList &key) {
            const int codigo = key.value(0).toInt();
            if (clientsKept.contains(codigo))
                return true;
            if (serverCodes.contains(codigo))
                return false; // the server's client of its code takes its place
            // A client the server lacks, deleted only if it still holds nothing now, in the deleting
            // transaction: the question came in between.
            if (!keptForWhatItHolds(codigo, ordersGoing))
                return false;
            clientsKept.insert(codigo);
            return true;
        };
        replacement.insert = [this, &heldClients](const QVariantMap &client) {
            QVariantMap row = client;
            heldClients.restore(row);
            insertClientRow(m_dm.QCli, row);
        };
        replacement.replaceWithin(clients);
        // The central office's clients kept, the server lacking them: another person may take
        // their code at the central office before the server lists it again.
        QList<int> keptAbsent;
        for (int codigo : std::as_const(clientsKept)) {
            if (!serverCodes.contains(codigo) && !clientsPassedOver.contains(codigo))
                keptAbsent << codigo;
        }
        markClientsKeptAbsent(m_dm.DalmorQuib, keptAbsent);
        // A client kept because the server lacks it stays the central office's: the server lists
        // only the sales person's clients, so the central office's client lent to another sales
        // person is still the central office's (under the same name when it comes back), and one
        // registered here was marked so when it was made.
        clientsAndTheirRows.commit();
    } catch (const DbError &error) {
        // A commit cut short was accepted: its message says what each database holds and what
        // becomes of the rest, which is all there is to say.
        if (error.isCommitCutShort())
            return error.message() + QStringLiteral("\nA ATUALIZAÇÃO PAROU NOS DADOS DOS CLIENTES.");
        return updateStepFailure(QStringLiteral("DOS CLIENTES"), error.message());
    }
    for (std::size_t i = 0; i < pulls.size(); ++i) {
        const MasterDataPull &pull = pulls[i];
        try {
            if (pull.table == QLatin1String("PRODUTO")) {
                replaceProducts(m_dm.DalmorQuibTransFB, pulled[i], [this](const QVariantMap &product) {
                    m_progress(QStringLiteral("Inc.Pro ") + product.value(QStringLiteral("COD_DA_FABRICA")).toString());
                });
            } else {
                TableReplacement(m_dm.DalmorQuibTransFB, schemaTable(pull.table)).replace(pulled[i]);
            }
        } catch (const DbError &error) {
            if (pull.table != QLatin1String("REPRES"))
                return updateStepFailure(pull.what, error.message());
            m_notice(updateStepFailure(pull.what, error.message()));
        }
    }
    try {
        storeOrders(orders, *places);
    } catch (const DbError &error) {
        m_counts = {};
        return updateStepFailure(QStringLiteral("DOS PEDIDOS"), error.message());
    }
    QStringList closing{closingMessage(m_counts)};
    closing << clientMovesNotes(moves);
    return closing.join(QLatin1Char('\n'));
}

std::vector<ExternalUpdate::PulledOrder> ExternalUpdate::AtualizaPedidos(const QString &code, const QString &dataInicial)
{
    const ColumnMap headers = capPedMap();
    const ColumnMap items = impPedMap();
    receiveInto(FDMemTable, m_proxy.LerPedidoPer(code, dataInicial), QStringLiteral("LerPedidoPer"), headers.fields());
    std::vector<PulledOrder> orders;
    for (int row = 0; row < FDMemTable.recordCount(); ++row) {
        PulledOrder order;
        try {
            order.header = headers.row(ServerRow(FDMemTable, row));
            order.pedido = order.header.value(QStringLiteral("PEDIDO")).toInt();
            const QString pedido = QString::number(order.pedido);
            order.discounts = pulledRows(FDMemTablePerMulFin, m_proxy.LerPermulFin(pedido),
                                         QStringLiteral("LerPermulFin"), perMulFinMap());
            receiveInto(FDMemTableItem, m_proxy.MontaCorpoHis(pedido), QStringLiteral("MontaCorpoHis"), items.fields());
            for (int item = 0; item < FDMemTableItem.recordCount(); ++item) {
                const ServerRow itemRow(FDMemTableItem, item);
                try {
                    order.items.push_back(items.row(itemRow));
                } catch (const ServerValueError &error) {
                    order.itemsPassedOver << itemPassedOverLine(order.pedido, itemRow.shown(QStringLiteral("ITEM")),
                                                                error.message());
                }
            }
            if (!order.itemsPassedOver.isEmpty()) {
                // Not stored in part: this computer's copy stays as it is.
                passOverForItems(order.pedido, order.itemsPassedOver, m_counts);
                m_ordersPassedOver.insert(order.pedido);
                continue;
            }
            if (FDMemTableItem.recordCount() > 0)
                order.itemDiscounts = pulledRows(FDMemTablePerMulItem, m_proxy.LerPerMul(pedido),
                                                 QStringLiteral("LerPerMul"), perMulMap());
        } catch (const ServerValueError &error) {
            const ServerRow header(FDMemTable, row);
            ++m_counts.ordersSkipped;
            m_counts.passedOver << QStringLiteral("PEDIDO %1: %2").arg(header.shown(QStringLiteral("PEDIDO")), error.message());
            try {
                m_ordersPassedOver.insert(header.integer(QStringLiteral("PEDIDO"))); // this computer's copy stays
            } catch (const ServerValueError &) {
                // a number that cannot be read names no order of this computer
            }
            continue;
        }
        orders.push_back(std::move(order));
    }
    return orders;
}

IncomingUpdate ExternalUpdate::incomingUpdate(const std::vector<QVariantMap> &clients,
                                              const std::vector<PulledOrder> &orders, const QSet<int> &going)
{
    IncomingUpdate incoming;
    incoming.clients.reserve(clients.size());
    for (const QVariantMap &client : clients)
        incoming.clients.push_back({client.value(QStringLiteral("CODIGO")).toInt(), client.value(QStringLiteral("CGC")).toString(),
                                    client.value(QStringLiteral("NOME")).toString()});
    for (const PulledOrder &order : orders)
        incoming.codesOfOrders.insert(order.header.value(QStringLiteral("CODIGOCLIENTE")).toInt());
    incoming.ordersGoing = going;
    return incoming;
}

QSet<int> ExternalUpdate::periodOrders(const QDate &start, const QDate &today)
{
    QSet<int> period;
    for (const QVariantList &key : keyList(m_dm.DalmorQuib, QStringLiteral("CAPPED"), {QStringLiteral("PEDIDO")},
                                           QStringLiteral("where DATAPEDIDO between ? and ?"), {start, today}))
        period.insert(key.value(0).toInt());
    return period;
}

QSet<int> ExternalUpdate::keptOrders(const ReceivedOrderPlaces &places)
{
    QList<int> asked = places.unsentGoing();
    // This computer's copy of a server order passed over stays unasked.
    asked.removeIf([this](int pedido) { return m_ordersPassedOver.contains(pedido); });
    return ordersKeptByUser(m_dm.DalmorQuib, asked, [this](const QString &question) { return ask(question); });
}

QList<int> ExternalUpdate::stayingUnsentOrders(const QSet<int> &going)
{
    QList<int> staying = unsentLocalOrders(m_dm.DalmorQuib);
    staying.removeIf([&going](int pedido) { return going.contains(pedido); });
    return staying;
}

std::vector<ClientMove> ExternalUpdate::plannedMoves(const IncomingUpdate &incoming)
{
    FbConnection &main = m_dm.DalmorQuib;
    FbConnection &masterData = m_dm.DalmorQuibTransFB;
    std::vector<ClientMove> moves = planClientMoves(main, masterData, MasterDataClientRows::Own, incoming);
    std::vector<ClientMove> clientless = planClientlessMoves(main, masterData, MasterDataClientRows::Own, incoming, moves);
    moves.insert(moves.end(), clientless.begin(), clientless.end());
    return moves;
}

QSet<int> ExternalUpdate::passOverOrdersWithoutClient(std::vector<PulledOrder> &orders, const IncomingUpdate &incoming)
{
    QSet<int> passed;
    QSet<int> without = codesWithoutTheirClient(m_dm.DalmorQuib, incoming);
    without.insert(0);
    Statement name(m_dm.DalmorQuib, QStringLiteral("select NOME from CLIENTE where CODIGO = ?"));
    std::erase_if(orders, [&](const PulledOrder &order) {
        const int client = order.header.value(QStringLiteral("CODIGOCLIENTE")).toInt();
        if (!without.contains(client))
            return false;
        QString why = withoutClient(client);
        name.exec({client});
        if (client != 0 && name.next())
            why = QStringLiteral("o cliente %1 não veio do servidor e o cliente %1 deste computador, %2, é outra pessoa")
                      .arg(client)
                      .arg(name.value(0).toString().trimmed());
        name.close();
        ++m_counts.ordersSkipped;
        m_counts.passedOver << QStringLiteral("PEDIDO %1: %2").arg(order.pedido).arg(why);
        passed.insert(order.pedido);
        return true;
    });
    return passed;
}

QSet<std::size_t> ExternalUpdate::passOverOrdersNotKnownOnTheirClient(const std::vector<PulledOrder> &orders,
                                                                      const ReceivedOrderPlaces &places,
                                                                      const IncomingUpdate &incoming)
{
    QSet<std::size_t> passed;
    const QSet<int> held = codesHeldWithoutTheUpdate(m_dm.DalmorQuib, incoming);
    if (held.isEmpty())
        return passed;
    Statement name(m_dm.DalmorQuib, QStringLiteral("select NOME from CLIENTE where CODIGO = ?"));
    for (std::size_t i = 0; i < orders.size(); ++i) {
        const int client = orders[i].header.value(QStringLiteral("CODIGOCLIENTE")).toInt();
        if (!held.contains(client) || places.copyClient(i) == client)
            continue;
        name.exec({client});
        const QString holder = name.next() ? name.value(0).toString().trimmed() : QString();
        name.close();
        m_counts.passedOver << QStringLiteral("PEDIDO %1: o cliente %2 não veio do servidor e o pedido não está neste computador "
                                              "no cliente %2, %3, que pode ser outra pessoa")
                                   .arg(orders[i].pedido)
                                   .arg(client)
                                   .arg(holder);
        passed.insert(i);
    }
    return passed;
}

QSet<int> ExternalUpdate::keptClients(const std::vector<QVariantMap> &clients, const QList<int> &mustStay,
                                      const std::vector<ClientMove> &moves, const IncomingUpdate &incoming)
{
    QSet<int> movedAway; // copied to a free code: the old code goes with the server's client
    for (const ClientMove &move : moves) {
        if (move.kind == ClientMove::Kind::ToFreeCode)
            movedAway.insert(move.from);
    }
    QSet<int> serverCodes;
    QSet<QString> serverNumbers;
    for (const QVariantMap &client : clients) {
        serverCodes.insert(client.value(QStringLiteral("CODIGO")).toInt());
        serverNumbers.insert(withoutTrailingBlanks(client.value(QStringLiteral("CGC")).toString()));
    }
    Statement local(m_dm.DalmorQuib, QStringLiteral("select CODIGO, CGC, NOME from CLIENTE order by CODIGO"));
    local.exec();
    QSet<int> kept(mustStay.cbegin(), mustStay.cend());
    QList<int> unknown;
    while (local.next()) {
        const int codigo = local.value(0).toInt();
        const QString number = withoutTrailingBlanks(local.value(1).toString());
        const bool known = taxNumberNamesOneClient(number) ? serverNumbers.contains(number) : serverCodes.contains(codigo);
        if (known || movedAway.contains(codigo))
            continue;
        // One that holds anything stays unasked: its rows would stay on a code without a client,
        // for the next client of that code to take. So does one with unsent orders that stay, and
        // one an order of the server names when the server brings no client of its code (then
        // the order's client is still the one here). An order of a code whose client the server
        // brings is that client's: another person here holding nothing gives the code way to it,
        // unasked, as no move took it aside.
        const ClientHoldings holdings =
            clientHoldings(m_dm.DalmorQuib, &m_dm.DalmorQuibTransFB, codigo, incoming.ordersGoing);
        const bool codeBrought = serverCodes.contains(codigo);
        const bool named = incoming.codesOfOrders.contains(codigo) && !codeBrought;
        if (holdings.empty() && !named && !mustStay.contains(codigo)) {
            if (!codeBrought)
                unknown << codigo;
            continue;
        }
        kept.insert(codigo);
        QStringList held;
        if (!holdings.empty())
            held << holdings.text();
        if (named)
            held << QStringLiteral("PEDIDO(S) DO SERVIDOR EM SEU NOME");
        if (!held.isEmpty())
            m_counts.clientsKept << keptClientNote(codigo, local.value(2).toString(), held.join(QStringLiteral("; ")));
    }
    if (unknown.isEmpty() || ask(unsentClientsQuestion(unknown)))
        return kept;
    return kept.unite(QSet<int>(unknown.cbegin(), unknown.cend()));
}

QString ExternalUpdate::keptClientNote(int codigo, const QString &name, const QString &held)
{
    return QStringLiteral("CLIENTE %1 - %2: %3").arg(codigo).arg(name.trimmed(), held);
}

bool ExternalUpdate::keptForWhatItHolds(int codigo, const QSet<int> &ordersGoing)
{
    const ClientHoldings holdings = clientHoldings(m_dm.DalmorQuib, &m_dm.DalmorQuibTransFB, codigo, ordersGoing);
    if (holdings.empty())
        return false;
    const QString name =
        Statement(m_dm.DalmorQuib, QStringLiteral("select NOME from CLIENTE where CODIGO = ?")).scalar({codigo}).toString();
    m_counts.clientsKept << keptClientNote(codigo, name, holdings.text());
    return true;
}

QString ExternalUpdate::unsentClientsQuestion(const QList<int> &clients)
{
    return QStringLiteral("HÁ %1 CLIENTE(S) DESTE COMPUTADOR QUE O SERVIDOR NÃO TEM E A ATUALIZAÇÃO EXCLUIRIA: %2\n"
                          "NENHUM DELES TEM PEDIDOS NEM OUTROS REGISTROS NESTE COMPUTADOR, SÓ O CADASTRO.\n"
                          "DESEJA EXCLUÍ-LOS? RESPONDENDO NÃO, ELES SÃO MANTIDOS.")
        .arg(clients.size())
        .arg(numberList(clients));
}

void ExternalUpdate::ExcluiPedidoLocal(const QVariant &pedido)
{
    FbConnection &db = m_dm.DalmorQuib;
    // The stock its calculations took goes with it, given back to nothing: the products are the
    // server's by now, with the server's stock. Left behind, the movements would be taken for
    // those of the next order of its number.
    for (const char *table : {"PERMUL", "IMPPED", "PERMULFIN", "MOVESTS", "CAPPED"})
        deleteByKey(db, QString::fromLatin1(table), {QStringLiteral("PEDIDO")}, {pedido});
    forgetOrderClientMoves(db, pedido.toInt());
}

void ExternalUpdate::storeOrders(const std::vector<PulledOrder> &orders, const ReceivedOrderPlaces &places)
{
    FbConnection &db = m_dm.DalmorQuib;
    FbTransaction transaction(db);
    // The period's orders that go without a server order of their own, whoever their sales
    // person; a copy goes with its server order, and stays when that is not stored. What the
    // copies hold is read before any goes.
    QSet<int> copies;
    HeldOrderTexts held(db);
    for (std::size_t i = 0; i < orders.size(); ++i) {
        if (places.storedNumber(i) != 0 && places.copyOf(i) != 0) {
            copies.insert(places.copyOf(i));
            held.read(places.copyOf(i));
        }
    }
    QList<int> purged = (places.deleted() - copies).values();
    std::sort(purged.begin(), purged.end());
    for (int pedido : purged) {
        m_progress(QStringLiteral("Del. %1").arg(pedido));
        ExcluiPedidoLocal(pedido);
    }

    const TableDef &permulfin = schemaTable(QStringLiteral("PERMULFIN"));
    const TableDef &impped = schemaTable(QStringLiteral("IMPPED"));
    const TableDef &permul = schemaTable(QStringLiteral("PERMUL"));
    SharedQuery insert(QStringLiteral("QPedidoServidor"), db);
    // The clients are stored by now: an order whose client is not here has none.
    Statement clientHere(db, QStringLiteral("select 1 from CLIENTE where CODIGO = ?"));
    ExternalUpdateCounts counts = m_counts;
    QList<int> stored;
    for (std::size_t i = 0; i < orders.size(); ++i) {
        if (places.storedNumber(i) == 0)
            ++counts.ordersSkipped; // its copy here, not sent yet, kept by the user
    }
    // Stores one server order under its number here, replacing its copy (0 for none), whose texts
    // it keeps where its own stand for them: its refusal, empty when stored; an item the database
    // refuses is named in `item`.
    const auto storeOne = [&](const PulledOrder &order, int number, int copy, QString &item, bool &retyped) -> QString {
        const auto numbered = [number](QVariantMap row) {
            row.insert(QStringLiteral("PEDIDO"), number);
            return row;
        };
        try {
            const int client = order.header.value(QStringLiteral("CODIGOCLIENTE")).toInt();
            if (clientHere.scalar({client}).isNull())
                return withoutClient(client);
            QVariantMap header = numbered(order.header);
            held.restoreHeader(header, copy);
            insertOrderHeaderRow(m_dm.QCapPed, header);
            for (const QVariantMap &discount : order.discounts)
                insertRow(insert, permulfin, numbered(discount));
        } catch (const DbError &error) {
            return refusalReason(error, QStringLiteral("um pedido com este número"));
        }
        // An order is stored whole or not at all: an item the database refuses passes the
        // order over, and this computer's copy stays as it was.
        for (const QVariantMap &row : order.items) {
            const QString itemNumber = row.value(QStringLiteral("ITEM")).toString();
            m_progress(QStringLiteral("Inc. %1 It.:%2").arg(order.pedido).arg(itemNumber));
            try {
                QVariantMap stored = numbered(row);
                held.restoreItem(stored, copy);
                insertRow(insert, impped, stored);
            } catch (const DbError &error) {
                item = itemPassedOverLine(order.pedido, itemNumber, refusalReason(error, QStringLiteral("um item com esta chave")));
                return item;
            }
        }
        try {
            if (!order.items.empty()) {
                for (const QVariantMap &discount : order.itemDiscounts) {
                    QVariantMap stored = numbered(discount);
                    held.restoreItemDiscount(stored, copy);
                    insertRow(insert, permul, stored);
                }
            }
        } catch (const DbError &error) {
            return refusalReason(error, QStringLiteral("um desconto de item com esta chave"));
        }
        try {
            retyped = storeReceivedOrderFigures(m_dm, number) == ReceivedFigures::Retyped;
            recordCentralNumber(db, number, order.pedido);
        } catch (const DbError &error) {
            return error.message();
        }
        return {};
    };
    // Each order with the copy it replaces, or, where orders hold each other's numbers here, each
    // such group at once: stored whole or not at all, the copies then staying as they were.
    for (const std::vector<std::size_t> &group : places.storingGroups()) {
        SavePoint point(db, QStringLiteral("PEDIDO_SERVIDOR"));
        QString why;
        QString item;
        std::size_t failed = group.front();
        QList<std::pair<int, bool>> groupStored;
        try {
            for (const std::size_t i : group) {
                if (const int copy = places.copyOf(i); copy != 0) {
                    m_progress(QStringLiteral("Del. %1").arg(copy));
                    ExcluiPedidoLocal(copy);
                }
            }
            for (const std::size_t i : group) {
                bool retyped = false;
                why = storeOne(orders[i], places.storedNumber(i), places.copyOf(i), item, retyped);
                if (!why.isEmpty()) {
                    failed = i;
                    break;
                }
                groupStored.append({places.storedNumber(i), retyped});
            }
        } catch (const DbError &error) {
            why = error.message();
        }
        if (why.isEmpty()) {
            point.release();
            for (const auto &[number, retyped] : groupStored) {
                ++counts.ordersStored;
                if (retyped)
                    counts.retyped << number;
                stored << number;
            }
            continue;
        }
        point.rollback();
        for (const std::size_t i : group) {
            const int pedido = orders[i].pedido;
            if (i != failed) {
                ++counts.ordersSkipped;
                counts.passedOver << QStringLiteral("PEDIDO %1: não recebido com o pedido %2, cujo número neste computador "
                                                    "é de um deles")
                                         .arg(pedido)
                                         .arg(orders[failed].pedido);
            } else if (!item.isEmpty()) {
                passOverForItems(pedido, {item}, counts);
            } else {
                ++counts.ordersSkipped;
                counts.passedOver << QStringLiteral("PEDIDO %1: %2").arg(pedido).arg(why);
            }
        }
    }
    // They are the central office's, not this computer's to send, as the server had them when asked.
    markOrdersFromCentral(db, stored, m_ordersAsked);
    counts.placed = places.notes();
    transaction.commit();
    m_counts = counts;
}

} // namespace repquib
