#pragma once

#include <QList>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

namespace repquib {

class FbConnection;

struct CentralCopyResult {
    struct Copied {
        int pedido = 0;        // the local number, kept centrally in PEDIDOVENDEDOR
        int pedidoCentral = 0; // the number the central database gave it
    };
    struct Failed {
        int pedido = 0;
        QString error;
    };
    QList<Copied> copied;
    QList<int> skipped; // already there, and not copied again
    QList<Failed> failed;
};

// Copies orders of this computer into the central database: each order (header, items, item
// discounts and order discounts, every column as at home) in one transaction of its own on the
// central connection, under the next central number (the highest + 1, 1 in an empty table; taken
// again when another sender took it first), with its local number in PEDIDOVENDEDOR. A failure
// rolls its order back and the next orders go on. Nothing local is written.
class CentralOrderCopy {
public:
    CentralOrderCopy(FbConnection &local, FbConnection &central);
    ~CentralOrderCopy();
    CentralOrderCopy(const CentralOrderCopy &) = delete;
    CentralOrderCopy &operator=(const CentralOrderCopy &) = delete;

    // Asked when the central database already holds the order (same PEDIDOVENDEDOR and sales
    // person): true copies it again. Without it, such an order is skipped.
    std::function<bool(int pedido, int pedidoCentral)> confirmaSegundaCopia;

    CentralCopyResult copy(const QList<int> &orders);

    // One order; returns its central number. Throws DbError (nothing of it stays centrally).
    int copyOrder(int pedido);

    // The central order that already holds this computer's order, 0 when none. Throws DbError.
    int centralCopyOf(int pedido);

private:
    struct LocalOrder;
    struct Statements;
    struct Stored {
        int number = 0;  // the central number it took
        int earlier = 0; // not stored: the central order that already holds it
    };

    Statements &statements();
    std::optional<LocalOrder> readLocal(int pedido);
    LocalOrder localOrder(int pedido);
    int earlierCopy(const LocalOrder &order);
    // Stores the order in a transaction of its own; when asked, only if no earlier copy is there.
    Stored store(const LocalOrder &order, bool unlessCopied);

    FbConnection &m_local;
    FbConnection &m_central;
    std::unique_ptr<Statements> m_statements;
};

} // namespace repquib
