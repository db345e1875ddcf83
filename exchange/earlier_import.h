#pragma once

#include <QStringList>
#include <QVariantMap>

#include <memory>
#include <optional>
#include <vector>

namespace repquib {

class FbConnection;
class TDMTab;

// The rows an import stores for one received order without the order's local number: the
// header as a column -> value map in capitals, the others as values in column order.
struct ReceivedOrderRows {
    QVariantMap header;
    std::vector<QVariantList> items;
    std::vector<QVariantList> itemDiscounts;
    std::vector<QVariantList> orderDiscounts;
};

// The figures of an order that its invoices move (delivered value, balances, commissions
// credited, posting state): a received order starts them as an order made here does, with
// its whole value still to deliver, and keeps them when it takes the place of its earlier
// import.
const QStringList &orderPostingColumns();
// What a posting writes on the order besides those figures: the commission percentages it
// posted with, the payment condition its instalments came from and the programming date it
// may have moved. On a posted order they are the central office's, not the sender's.
const QStringList &orderPostingWrites();
// The balance still to deliver of an order of that value of which that much was delivered.
double openOrderBalance(double valorPedido, double valorEntregue);

// An order stored here by an earlier import of the same sender's order, or the order of this
// office that a sender made its own and sends back under this office's number.
struct EarlierImport {
    int pedido = 0; // its local number
    double valorPedido = 0;
    bool inUse = false; // open in an order window (its in-use mark)
    int client = 0;     // its client's local code (CODIGOCLIENTE), 0 when none
    bool ownNumber = false; // found by this office's number: its sender's number stays its own
};

// The earlier imports of received orders. An order is known by its sender's number and its
// sales person: every computer that takes orders numbers them from 1. Reads run in the
// transactions the caller holds; the statements are prepared once.
class EarlierImports {
public:
    explicit EarlierImports(TDMTab &dm);
    // The same on the orders of another main database (the central office's, reached over TCP).
    explicit EarlierImports(FbConnection &main);
    ~EarlierImports();
    EarlierImports(const EarlierImports &) = delete;
    EarlierImports &operator=(const EarlierImports &) = delete;

    // The first (lowest local number) order stored under the sender's number by the same
    // sales person; nothing for the number 0, which orders made here carry.
    std::optional<EarlierImport> find(int senderNumber, int salesPerson);
    // Every order stored under the sender's number by the same sales person, lowest local number
    // first: two computers taking orders for one sales person both number from 1. None for 0.
    std::vector<EarlierImport> findAll(int senderNumber, int salesPerson);
    // The order of this office's number that a sender's computer received from here (by an update)
    // and made its own: the order of that number of the same sales person; nothing for 0.
    std::optional<EarlierImport> findOwn(int pedido, int salesPerson);
    // How an order's figures were stored: as they came (a copy into a central database without
    // master data), worked out by the switches of the computer that stored them from what was
    // typed as a package carries it (an import, exchange/received_order_figures.h), or from all
    // that was typed, which came with it (a copy into a central database with its master data).
    enum class StoredFigures { AsSent, WorkedOut, WorkedOutFromCopy };
    // Whether the stored order holds the rows an import would store now: every column the
    // package carries, its client included; its local numbers, posting figures (and, once
    // posted, what the posting wrote), its in-use and dispatch marks and, where they were
    // worked out, its figures aside.
    bool holdsSame(int pedido, const ReceivedOrderRows &rows, StoredFigures figures);
    // The stored order's manufacturer number (PEDIDOREP) and posting figures, and, once it
    // was posted, what the posting wrote, by column; for an order found by this office's number,
    // its sender's number too.
    QVariantMap keptOnReplace(const EarlierImport &earlier);

private:
    struct Statements;
    std::unique_ptr<Statements> m;
};

} // namespace repquib
