#pragma once

#include "data/mem_dataset.h"

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QVariantMap>

#include <functional>
#include <vector>

namespace repquib {

class ReceivedOrderPlaces;
class TDMTab;
class TServerMethods1Client;
struct ClientMove;
struct IncomingUpdate;

// What an update run did to the clients and the orders of the period.
struct ExternalUpdateCounts {
    int ordersStored = 0;
    int ordersSkipped = 0; // left out: a value that cannot be used or a row the database refused
    int itemsSkipped = 0;  // items that cannot be stored, whose orders are left out whole
    int clientsSkipped = 0; // left out: a value that cannot be used
    QStringList passedOver; // each of them named, with why
    // This computer's clients the server does not have, kept unasked for what they hold here,
    // each named with it.
    QStringList clientsKept;
    QList<int> retyped;  // orders typed anew from the sender's figures: their rows lacked what was typed
    // Server orders stored under another number than the central office's, and orders sent from
    // here that stay, each named.
    QStringList placed;
};

// The update of a computer outside the central office from the remote application server
// ("ATUALIZAR"): its clients, manufacturers, product lines, classes and products, and the
// orders of one sales person (or all) from a start date on, replaced by the server's.
//
// Nothing local changes before the replica database and the server have answered: the replica
// is connected and every reply fetched first; then each table is replaced in a transaction of
// its own (the clients in one over both databases, with what moves with them), the orders of the
// period in one more.
class ExternalUpdate {
public:
    using Progress = std::function<void(const QString &caption)>;
    using Notice = std::function<void(const QString &text)>;
    // Asked of the user; true only for Yes. Without one, the answer is No.
    using Question = std::function<bool(const QString &text)>;

    ExternalUpdate(TDMTab &dm, TServerMethods1Client &proxy, Progress progress, Notice notice);

    // What this computer has not sent to the central office is kept unless the user agrees to
    // lose it: asked once everything is fetched and before anything is deleted, about the local
    // orders of the period not sent yet (as the update file asks: all at once, then one by one;
    // one the server sends with the same rows is its own and replaced unasked) and about the
    // local clients the server does not have (neither their CNPJ or CPF, nor, without one, their
    // code) that hold nothing here but their registration. A client that holds anything (an
    // order, sent or not, a row in a table keyed by its code, in either database) or that an
    // order of the server names is never deleted: kept unasked, and named with what it holds,
    // read again in the deleting transaction for a client asked about. A client kept that the
    // server lacks stays whose it was: the central office's, unless it was registered here. A client the server brings under another
    // code, or whose code it gives to another person, moves whole as the update file moves it,
    // whatever its orders (to the server's client of the same CNPJ or CPF, or to a free code),
    // and so do the rows no client holds under a code the server brings, under a registration
    // "(SEM CADASTRO)", once the user agrees; without a Yes the run ends before anything changes.
    // A server order is stored whole or passed over whole, this computer's copy then staying; so
    // is one whose client this computer does not hold as the server's client of its code (none
    // here, or one registered here: another person). A client, order, item or item discount the
    // server brings again keeps the texts this computer holds where the server's are what the code
    // page makes of them (exchange/code_page_texts.h).
    void setQuestion(Question question) { m_question = std::move(question); }

    // Why the typed code and password cannot run the update, empty when they can: the password
    // expected for the code (the own company's for 0 or nothing, else the sales person's) is read
    // now and compared with its hash; an empty or unknown one never passes.
    QString accessRefusal(const QString &codVen, const QString &senha);

    // The start date typed (dd/mm/yyyy); invalid unless it is a whole, real date.
    static QDate startDate(const QString &dataInicial);

    // The run, once access and date are checked. Returns the closing message; failures are told
    // through the notice (a manufacturers' failure, after which the run goes on) or returned
    // (any other failure, which ends the run).
    QString run(const QString &codVen, const QString &dataInicial, const QDate &today);
    const ExternalUpdateCounts &counts() const { return m_counts; }

    // The code the server is asked for: the typed code when it is a whole number other than 0
    // (as typed), else empty (all sales people).
    static QString serverCode(const QString &codVen);

    static QString unsentClientsQuestion(const QList<int> &clients);
    static QString invalidPasswordMessage(); // "Senha de acesso remoto inválida"
    static QString invalidDateMessage();     // "DATA INVÁLIDA!!!"
    static QString closingMessage(const ExternalUpdateCounts &counts);

    // The memory tables that receive the replies.
    MemDataSet FDMemTable{QStringLiteral("FDMemTable")};
    MemDataSet FDMemTableItem{QStringLiteral("FDMemTableItem")};
    MemDataSet FDMemTablePerMulItem{QStringLiteral("FDMemTablePerMulItem")};
    MemDataSet FDMemTablePerMulFin{QStringLiteral("FDMemTablePerMulFin")};

    struct PulledOrder {
        int pedido = 0;
        QVariantMap header;
        std::vector<QVariantMap> discounts;     // PERMULFIN
        std::vector<QVariantMap> items;         // IMPPED
        std::vector<QVariantMap> itemDiscounts; // PERMUL
        QStringList itemsPassedOver;            // items whose values cannot be used, named: the
                                                // order is passed over whole
    };

private:

    std::vector<PulledOrder> AtualizaPedidos(const QString &code, const QString &dataInicial);
    // The server's clients, the client codes of its orders and the local orders the run deletes,
    // as the moves of this computer's clients need them.
    static IncomingUpdate incomingUpdate(const std::vector<QVariantMap> &clients, const std::vector<PulledOrder> &orders,
                                         const QSet<int> &going);
    QSet<int> periodOrders(const QDate &start, const QDate &today);
    // The local orders not sent yet that the run would replace or delete and the user keeps.
    QSet<int> keptOrders(const ReceivedOrderPlaces &places);
    // This computer's unsent orders that the run leaves.
    QList<int> stayingUnsentOrders(const QSet<int> &going);
    // The server's orders (by place) of a client code the server does not bring and this computer
    // holds as a client the central office sent, that are not known here on that client
    // (codesHeldWithoutTheUpdate): each is named among those passed over; this computer's rows stay
    // as they were.
    QSet<std::size_t> passOverOrdersNotKnownOnTheirClient(const std::vector<PulledOrder> &orders,
                                                          const ReceivedOrderPlaces &places, const IncomingUpdate &incoming);
    QSet<int> keptClients(const std::vector<QVariantMap> &clients, const QList<int> &mustStay,
                          const std::vector<ClientMove> &moves, const IncomingUpdate &incoming);
    // "CLIENTE 30 - LOJA TRINTA: PEDIDO(S) 470; REGISTROS EM CLIOBS"
    static QString keptClientNote(int codigo, const QString &name, const QString &held);
    // Whether a client the server lacks holds anything (the orders going aside), read in the
    // transaction the caller holds; when it does, it is named among the clients kept.
    bool keptForWhatItHolds(int codigo, const QSet<int> &ordersGoing);
    // The moves of this computer's clients and of the rows no client holds.
    std::vector<ClientMove> plannedMoves(const IncomingUpdate &incoming);
    // Passes over, naming each, the orders whose client this computer does not hold as the
    // server's client of its code (codesWithoutTheirClient: the server does not bring it, and
    // here the code is free, or another person's), code 0 naming none; returns their numbers.
    // Throws DbError.
    QSet<int> passOverOrdersWithoutClient(std::vector<PulledOrder> &orders, const IncomingUpdate &incoming);
    // Stores the server's orders where `places` puts them, each replacing its copy here.
    void storeOrders(const std::vector<PulledOrder> &orders, const ReceivedOrderPlaces &places);
    void ExcluiPedidoLocal(const QVariant &pedido);
    bool ask(const QString &question) const { return m_question && m_question(question); }

    TDMTab &m_dm;
    TServerMethods1Client &m_proxy;
    Progress m_progress;
    Notice m_notice;
    Question m_question;
    ExternalUpdateCounts m_counts;
    QSet<int> m_ordersPassedOver; // the server's orders passed over, by number: local copies stay
    QDateTime m_ordersAsked;      // when the server was asked for the orders of the period
};

} // namespace repquib
