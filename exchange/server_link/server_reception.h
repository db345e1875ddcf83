#pragma once

#include "exchange/server_link/phone_order_client.h"
#include "exchange/server_link/received_order.h"

#include <QString>
#include <QStringList>

#include <functional>

namespace repquib {

class TDMServidor;
class TDMTab;
class TServerMethods1Client;

// What a reception run did.
struct ReceptionCounts {
    int clientsStored = 0;  // new phone clients registered
    int clientsKnown = 0;   // phone clients whose CNPJ was registered already
    int clientsRefused = 0; // left on the server: their data could not be stored
    int ordersReceived = 0;
    int ordersSkipped = 0;  // left on the server: unknown client or data that could not be stored
    QStringList ordersNotReceived; // each order skipped, by its server number, with why
    // The phone clients without a CPF or CNPJ registered as persons of their own: "code - name".
    QStringList clientsWithoutNumber;
};

// Takes the phone clients and the orders waiting on the remote application server into the
// local databases. Each client and each order is stored whole before the server is told it was
// taken, so a run cut short anywhere leaves nothing half stored and loses nothing on the server.
class ServerReception {
public:
    using Notice = std::function<void(const QString &text)>;

    ServerReception(TDMTab &dm, TDMServidor &servidor, TServerMethods1Client &proxy, Notice notice);

    // The orders waiting (read into FDMemCapPedRec): those the reception can take, each judged
    // by its rules with its items (read, not taken) and its client (registered here, or a phone
    // client the reception registers first: PhoneOrderClients), and those it would leave on the
    // server, each named with why.
    struct Waiting {
        int count = 0;
        QStringList leftOnServer; // "PEDIDO n: why"
    };
    // Throws RestError when the server fails or its list cannot be taken at all, DbError when
    // the local databases cannot be read.
    Waiting ContaPedidosServidor();

    // The new phone clients first, then the waiting orders, each under its client as
    // PhoneOrderClients finds it (a phone client that is a client here already is not registered
    // again). A client or order that cannot be stored is told through the notice and left on the
    // server; the run goes on. So is a client or an order with a value that cannot be read, for
    // an order in its own row or its items' (the reply of its items unreadable as a whole
    // included). A failure of the server (RestError) ends the run: what was stored stays, and
    // counts() says how far it got.
    void RecebePedidosServidor();
    const ReceptionCounts &counts() const { return m_counts; }

    // "HÁ " + count + "  PARA RECEBER"
    static QString waitingMessage(int count);
    // The orders waiting that cannot be received, one a line.
    static QString leftOnServerMessage(const QStringList &orders);
    // "PEDIDO(S) RECEBIDO(S) COM SUCESSO!!" with the orders received, or, when some were left on
    // the server, how many and, each named, why; then the counts.
    static QString closingMessage(const ReceptionCounts &counts);
    // The run ended by the server, with its cause and what was done.
    static QString interruptedMessage(const QString &cause, const ReceptionCounts &counts);
    // "CLIENTE NÃO ECONTRADO NA BASE - CNPJ: " + the CNPJ
    static QString clientNotFoundMessage(const QString &cnpj);

private:
    // An order of the list with its items, as the reception would take it, or why it would
    // leave it on the server.
    struct Candidate {
        QString number; // the server's, as sent
        ServerOrder order;
        std::vector<ServerItem> items;
        int clientCode = 0; // 0 for a phone client not registered yet
        QString refusal;
        bool clientRefused = false;      // no one client here is the order's
        bool phoneClientsCount = false;  // the phone clients of the run took part in finding it
    };
    // The order of a row of FDMemCapPedRec, its client found here or among the phone clients of
    // the run. Throws RestError, or DbError when the clients cannot be read.
    Candidate candidate(int row, const RunPhoneClients &phoneClients);
    // The phone clients waiting, as the reception would take them.
    RunPhoneClients phoneClientsWaiting();

    void receiveClients();
    void receiveOrders();
    void receiveOrder(int row);
    // Counts and names an order left on the server, and tells why (`notice`, or a notice naming
    // the order and why).
    void skipOrder(const QString &number, const QString &why, const QString &notice = {});

    TDMTab &m_dm;
    TDMServidor &m_servidor;
    TServerMethods1Client &m_proxy;
    Notice m_notice;
    ReceptionCounts m_counts;
    RunPhoneClients m_registered; // the phone clients this run took, registered or known
};

} // namespace repquib
