#pragma once

#include "data/mem_dataset.h"

#include <QDate>
#include <QString>
#include <QVariantMap>

#include <functional>
#include <vector>

namespace repquib {

class TDMTab;
class TServerMethods1Client;

// What an update run did to the orders of the period.
struct ExternalUpdateCounts {
    int ordersStored = 0;
    int ordersSkipped = 0; // left out: a value that cannot be used or a row the database refused
    int itemsSkipped = 0;  // of orders stored
};

// The update of a computer outside the central office from the remote application server
// ("ATUALIZAR"): its clients, manufacturers, product lines, classes and products, and the
// orders of one sales person (or all) from a start date on, replaced by the server's.
//
// Nothing local changes before the replica database and the server have answered: the replica
// is connected and every reply fetched first; then each table is replaced in a transaction of
// its own, the orders of the period in one more.
class ExternalUpdate {
public:
    using Progress = std::function<void(const QString &caption)>;
    using Notice = std::function<void(const QString &text)>;

    ExternalUpdate(TDMTab &dm, TServerMethods1Client &proxy, Progress progress, Notice notice);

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

    static QString invalidPasswordMessage(); // "Senha de acesso remoto inválida"
    static QString invalidDateMessage();     // "DATA INVÁLIDA!!!"
    static QString closingMessage(const ExternalUpdateCounts &counts);

    // The memory tables that receive the replies.
    MemDataSet FDMemTable{QStringLiteral("FDMemTable")};
    MemDataSet FDMemTableItem{QStringLiteral("FDMemTableItem")};
    MemDataSet FDMemTablePerMulItem{QStringLiteral("FDMemTablePerMulItem")};
    MemDataSet FDMemTablePerMulFin{QStringLiteral("FDMemTablePerMulFin")};

private:
    struct PulledOrder {
        int pedido = 0;
        QVariantMap header;
        std::vector<QVariantMap> discounts;     // PERMULFIN
        std::vector<QVariantMap> items;         // IMPPED
        std::vector<QVariantMap> itemDiscounts; // PERMUL
        int itemsSkipped = 0;                   // items whose values cannot be used
    };

    std::vector<PulledOrder> AtualizaPedidos(const QString &code, const QString &dataInicial);
    void storeOrders(const std::vector<PulledOrder> &orders, const QDate &start, const QDate &today);
    void ExcluiPedidoLocal(const QVariant &pedido);

    TDMTab &m_dm;
    TServerMethods1Client &m_proxy;
    Progress m_progress;
    Notice m_notice;
    ExternalUpdateCounts m_counts;
};

} // namespace repquib
