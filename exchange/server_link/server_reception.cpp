/*
 * Moves phone clients and orders waiting on the remote server into the local databases, and can
 * tell beforehand which orders a reception would take. Counting and receiving judge an order
 * through the same candidate(), which reads its row, finds its client and fetches its items. A
 * reception handles clients first, because orders may belong to a client registered moments
 * earlier; m_registered carries those clients from one step to the other. The replies pass through
 * memory tables of m_servidor that the methods share. The server is told to let go of a client or
 * an order after the local store has succeeded.
 */
#include "exchange/server_link/server_reception.h"

#include "data/db_error.h"
#include "data/dmservidor.h"
#include "data/dmtab.h"
#include "exchange/client_insert.h"
#include "exchange/client_tax_number.h"
#include "exchange/server_link/phone_client.h"
#include "exchange/server_link/phone_client_records.h"
#include "exchange/server_link/received_order.h"
#include "exchange/server_link/server_data.h"
#include "platform/rest_client.h"
#include "registrations/client_record.h"
#include "registrations/registration_store.h"

#include <QSet>

#include <optional>

namespace repquib {

// The three references are kept, so their objects must outlive this one. The notice is called
// without a test for an empty function, so a callable must be given.
ServerReception::ServerReception(TDMTab &dm, TDMServidor &servidor, TServerMethods1Client &proxy, Notice notice)
    : m_dm(dm), m_servidor(servidor), m_proxy(proxy), m_notice(std::move(notice))
{
}

QString ServerReception::waitingMessage(int count)
{
    return QStringLiteral("HÁ %1  PARA RECEBER").arg(count);
}

namespace {

// The counts, and each order not received on a line of its own.
QString countsText(const ReceptionCounts &counts)
{
    QString text = QStringLiteral("RECEBIDOS: %1 - NÃO RECEBIDOS: %2").arg(counts.ordersReceived).arg(counts.ordersSkipped);
    if (!counts.ordersNotReceived.isEmpty())
        text += QStringLiteral("\nFICARAM NO SERVIDOR:\n") + counts.ordersNotReceived.join(QLatin1Char('\n'));
    if (!counts.clientsWithoutNumber.isEmpty())
        text += QStringLiteral("\nCLIENTES SEM CNPJ/CPF DOS CELULARES CADASTRADOS COMO NOVOS:\n")
            + counts.clientsWithoutNumber.join(QLatin1Char('\n'));
    return text;
}

} // namespace

// The headline depends on skipped orders alone: a run that refused clients but no order still
// closes with the success text, the refused clients having been told through the notice during the
// run.
QString ServerReception::closingMessage(const ReceptionCounts &counts)
{
    if (counts.ordersSkipped == 0)
        return QStringLiteral("PEDIDO(S) RECEBIDO(S) COM SUCESSO!!\n") + countsText(counts);
    // arg() fills the headline before countsText is appended, so a percent sign inside a reason is
    // never taken for a place marker.
    return QStringLiteral("ATENÇÃO: %1 PEDIDO(S) NÃO RECEBIDO(S), QUE FICA(M) NO SERVIDOR - O MOTIVO DE CADA UM ESTÁ "
                          "ABAIXO.\n")
               .arg(counts.ordersSkipped)
        + countsText(counts);
}

QString ServerReception::interruptedMessage(const QString &cause, const ReceptionCounts &counts)
{
    return QStringLiteral("RECEBIMENTO INTERROMPIDO: %1\n").arg(cause) + countsText(counts);
}

QString ServerReception::clientNotFoundMessage(const QString &cnpj)
{
    return QStringLiteral("CLIENTE NÃO ECONTRADO NA BASE - CNPJ: ") + cnpj;
}

QString ServerReception::leftOnServerMessage(const QStringList &orders)
{
    return QStringLiteral("PEDIDO(S) DO SERVIDOR QUE NÃO PODEM SER RECEBIDOS:\n") + orders.join(QLatin1Char('\n'));
}

// A rehearsal of receiveOrders: the same judgement through candidate(), then the write's own
// checks, with no order stored and nothing deleted on the server.
ServerReception::Waiting ServerReception::ContaPedidosServidor()
{
    MemDataSet &orders = m_servidor.FDMemCapPedRec;
    // Each row answers for itself, as the reception takes it.
    receiveInto(orders, m_proxy.VerSeTemPedido(), QStringLiteral("VerSeTemPedido"), ServerOrder::fields(),
                UnreadableValues::RefuseRow);
    Waiting waiting;
    std::optional<RunPhoneClients> phoneClients; // asked for once they count for an order's client
    ReceivedOrderWrite write(m_dm);
    for (int row = 0; row < orders.recordCount(); ++row) {
        // The first look uses an empty list of phone clients. If they matter to this order, the
        // list is fetched once and the order judged again; with three orders of which the second
        // is the first to need it, the second is judged twice and the third uses the list at once.
        // The fetch fills FDMemCliCelular, so the row numbers of the orders still hold.
        Candidate order = candidate(row, phoneClients.value_or(RunPhoneClients()));
        if (order.phoneClientsCount && !phoneClients) {
            phoneClients = phoneClientsWaiting();
            order = candidate(row, *phoneClients);
        }
        if (order.refusal.isEmpty()) {
            // A value that fails the checks refuses this order alone. A DbError is not caught here
            // and ends the count, unlike in receiveOrder, where it costs one order.
            try {
                write.check(order.order, order.items);
                order.refusal = write.earlierCopyRefusal(order.order, order.clientCode);
            } catch (const ServerValueError &error) {
                order.refusal = error.message();
            }
        }
        if (order.refusal.isEmpty())
            ++waiting.count;
        else
            waiting.leftOnServer << QStringLiteral("PEDIDO %1: %2").arg(order.number, order.refusal);
    }
    return waiting;
}

// Foresees the outcome of receiveClients without registering anyone: the same server list, grouped
// by runKey, with the code a client has here or 0 for one still to be registered.
RunPhoneClients ServerReception::phoneClientsWaiting()
{
    MemDataSet &clients = m_servidor.FDMemCliCelular;
    receiveInto(clients, m_proxy.PegaClienteNovosDoAmazon(), QStringLiteral("PegaClienteNovosDoAmazon"),
                PhoneClient::fields(), UnreadableValues::RefuseRow);
    PhoneOrderClients known(m_dm.DalmorQuib);
    RunPhoneClients waiting;
    for (int row = 0; row < clients.recordCount(); ++row) {
        const ServerRow client(clients, row);
        // A client that cannot be read is left out without a word, so its orders are judged as if
        // it were not waiting. The notice about it comes from receiveClients.
        try {
            const QString cnpj = client.text(QStringLiteral("CNPJ"));
            const QString name = client.text(QStringLiteral("Nome"));
            const int code = known.known(cnpj, phoneClientKey(client));
            if (code == 0)
                PhoneClient::clientRow(client); // one that cannot be read is not registered
            waiting[PhoneOrderClients::runKey(cnpj)] << RunPhoneClient{code, name};
        } catch (const ServerValueError &) {
        }
    }
    return waiting;
}

// Gathers an order in stages and stops at the first obstacle, which goes into refusal. Callers
// must look at refusal before using the order or its items, since either may be incomplete when it
// is set.
ServerReception::Candidate ServerReception::candidate(int row, const RunPhoneClients &phoneClients)
{
    const ServerRow serverRow(m_servidor.FDMemCapPedRec, row);
    Candidate candidate;
    // Taken from the raw row first, so that an order whose values cannot be read still has a
    // number to be named by.
    candidate.number = serverRow.shown(QStringLiteral("PEDIDO"));
    try {
        candidate.order = ServerOrder::read(serverRow);
        candidate.number = QString::number(candidate.order.pedido);
        // The client is settled before the items are asked for, which spares a server call for an
        // order that would be refused anyway.
        const PhoneOrderClient client =
            PhoneOrderClients(m_dm.DalmorQuib).of(candidate.order.cnpjCli, candidate.order.codCli, phoneClients);
        candidate.clientCode = client.code;
        candidate.phoneClientsCount = client.runCounted;
        if (!client.refusal.isEmpty()) {
            candidate.clientRefused = true;
            candidate.refusal = client.refusal;
            return candidate;
        }
        // One memory table serves the items of successive orders, so they are copied into the
        // candidate before the next order is looked at.
        MemDataSet &itemRows = m_servidor.FDMemCorPedRec;
        try {
            receiveInto(itemRows, m_proxy.BaixaCorpoPedido(candidate.number), QStringLiteral("BaixaCorpoPedido"),
                        ServerItem::fields(), UnreadableValues::RefuseRow);
        } catch (const ServerDataError &error) {
            // The server answered for this order, and its items cannot be taken: the others can.
            candidate.refusal = QStringLiteral("itens ilegíveis: ") + error.message();
            return candidate;
        }
        candidate.items.reserve(static_cast<std::size_t>(itemRows.recordCount()));
        // One unreadable item throws out of the loop and refuses the whole order, so an order is
        // never taken with part of its items.
        for (int item = 0; item < itemRows.recordCount(); ++item)
            candidate.items.push_back(ServerItem::read(ServerRow(itemRows, item)));
    } catch (const ServerValueError &error) {
        candidate.refusal = error.message();
    }
    return candidate;
}

// Counts and registered clients start afresh with each run. The counts are updated as the work
// goes on, so they are right even when an exception ends the run midway.
void ServerReception::RecebePedidosServidor()
{
    m_counts = {};
    m_registered.clear();
    receiveClients();
    receiveOrders();
}

void ServerReception::receiveClients()
{
    MemDataSet &clients = m_servidor.FDMemCliCelular;
    // A client with a value that cannot be read is refused alone, as one that cannot be stored.
    receiveInto(clients, m_proxy.PegaClienteNovosDoAmazon(), QStringLiteral("PegaClienteNovosDoAmazon"),
                PhoneClient::fields(), UnreadableValues::RefuseRow);
    PhoneOrderClients known(m_dm.DalmorQuib);
    // A new client under the next free code, stored by the insert of every received client.
    RegistrationStore store(m_dm.QCli, QStringLiteral("CLIENTE"));
    QString registering; // the key of the row of a client without a number being registered
    // Runs within store.insert and reads registering by reference, so that variable must be set
    // before each insert. For a client without a number of its own, the row's key is recorded with
    // the new code, so that it can be recognised by something other than its number.
    store.writeRow = [this, &registering](const QVariantMap &client) {
        insertClientRow(m_dm.QCli, client);
        if (!registering.isEmpty())
            recordPhoneClient(m_dm.DalmorQuib, registering, client.value(QStringLiteral("CODIGO")).toInt());
    };
    storeAsNewClients(store, m_dm);
    // The server lets go of phone clients by their number: a number that tells nobody apart (the
    // zero CNPJ of a client without one) lets go of every phone client carrying it. One refused
    // keeps its number on the server, so that the others of the number wait with it.
    QStringList taken;
    QSet<QString> refusedNumbers;
    for (int row = 0; row < clients.recordCount(); ++row) {
        const ServerRow client(clients, row);
        QString cnpj;
        // Shared by both catch branches. cnpj is still null when reading it was what failed, and
        // the number as shown is then noted instead.
        const auto refuse = [&](const QString &why) {
            refusedNumbers.insert(cnpj.isNull() ? client.shown(QStringLiteral("CNPJ")) : cnpj);
            ++m_counts.clientsRefused;
            m_notice(QStringLiteral("CLIENTE %1 (CNPJ %2) NÃO CADASTRADO: %3")
                         .arg(client.shown(QStringLiteral("Nome")), client.shown(QStringLiteral("CNPJ")), why));
        };
        try {
            cnpj = client.text(QStringLiteral("CNPJ"));
            const QString name = client.text(QStringLiteral("Nome"));
            const QString key = phoneClientKey(client);
            int code = known.known(cnpj, key);
            if (code != 0) {
                ++m_counts.clientsKnown;
            } else {
                const bool withoutNumber = !taxNumberNamesOneClient(PhoneOrderClients::runKey(cnpj));
                // Cleared for a client with a usable number; otherwise writeRow would record the
                // key of an earlier client under this one's code.
                registering = withoutNumber ? key : QString();
                code = store.insert(PhoneClient::clientRow(client));
                ++m_counts.clientsStored;
                if (withoutNumber)
                    m_counts.clientsWithoutNumber << QStringLiteral("%1 - %2").arg(QString::number(code), name.trimmed());
            }
            // Known and new clients both enter the list that receiveOrder searches. Clients
            // sharing a number are appended under one key, none replacing another.
            m_registered[PhoneOrderClients::runKey(cnpj)] << RunPhoneClient{code, name};
        } catch (const DbError &error) {
            refuse(error.message());
            continue;
        } catch (const ServerValueError &error) {
            refuse(error.message());
            continue;
        }
        taken << cnpj;
    }
    // A separate pass, because a refusal may come after another client of the same number was
    // taken. If rows 1 and 3 carry one number, row 1 is stored and row 3 refused, then no deletion
    // is sent for that number.
    for (const QString &cnpj : std::as_const(taken)) {
        if (!refusedNumbers.contains(cnpj))
            m_proxy.ExclueClienteRecebidoDoCelular(cnpj);
    }
}

// The row numbers point into FDMemCapPedRec, so nothing called from the loop may refill that
// table.
void ServerReception::receiveOrders()
{
    MemDataSet &orders = m_servidor.FDMemCapPedRec;
    // An order with a value that cannot be read is refused alone, when its turn comes.
    receiveInto(orders, m_proxy.VerSeTemPedido(), QStringLiteral("VerSeTemPedido"), ServerOrder::fields(),
                UnreadableValues::RefuseRow);
    for (int row = 0; row < orders.recordCount(); ++row)
        receiveOrder(row);
}

// The reason always goes into the closing list; the notice is what the user reads during the run,
// and an empty one is replaced by a standard text with number and reason.
void ServerReception::skipOrder(const QString &number, const QString &why, const QString &notice)
{
    ++m_counts.ordersSkipped;
    m_counts.ordersNotReceived << QStringLiteral("PEDIDO %1: %2").arg(number, why);
    m_notice(notice.isEmpty() ? QStringLiteral("PEDIDO %1 DO SERVIDOR NÃO RECEBIDO: %2").arg(number, why) : notice);
}

void ServerReception::receiveOrder(int row)
{
    Candidate order;
    // Set before candidate() runs, because a DbError thrown there leaves this order unassigned,
    // and the skip message still needs its number.
    order.number = ServerRow(m_servidor.FDMemCapPedRec, row).shown(QStringLiteral("PEDIDO"));
    QString notice;
    try {
        order = candidate(row, m_registered);
        if (order.refusal.isEmpty()) {
            // The buyer is the client's CONTATO, or an empty text when the client's record is not
            // found.
            const QString buyer = ClientRecord(m_dm).load(order.clientCode).value_or(QVariantMap())
                                      .value(QStringLiteral("CONTATO")).toString();
            ReceivedOrderWrite(m_dm).store(order.order, order.items, order.clientCode, buyer);
        }
    } catch (const ServerValueError &error) {
        order.refusal = error.message();
    } catch (const DbError &error) {
        order.refusal = plainMessage(error);
        // Stored here, or to be at the next start: it stays on the server until that is sure, and
        // the next reception brings it again in place of this copy.
        if (error.isCommitCutShort())
            notice = QStringLiteral("PEDIDO %1 DO SERVIDOR GRAVADO AQUI, MAS MANTIDO NO SERVIDOR ATÉ A GRAVAÇÃO "
                                    "TERMINAR: %2")
                         .arg(order.number, error.message());
    }
    if (!order.refusal.isEmpty()) {
        // The notice for a commit cut short comes first, then a client refusal in its own words;
        // for other reasons the empty text makes skipOrder build its standard notice.
        skipOrder(order.number, order.refusal, !notice.isEmpty() ? notice : order.clientRefused ? order.refusal : QString());
        return;
    }
    // Counted before the server is told: if that call fails and ends the run, the order is stored
    // here and the counts say so.
    ++m_counts.ordersReceived;
    // Told only once the order is stored for good.
    m_proxy.ExcluePedidoRecebido(order.number);
}

} // namespace repquib
