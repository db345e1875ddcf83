#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantList>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace repquib {

class CentralClientMatch;
class CentralMasterData;
class FbConnection;
class SwitchesInPlace;
struct EarlierImport;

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
    QList<int> skipped; // an order of its number already there: not copied, as the user answered
    QList<Failed> failed;
    // Copied with the figures worked out here: the central database has no master data beside it,
    // and so none of the central office's switches.
    QList<int> withoutCentralSwitches;

    // The notice naming those orders; empty when there are none.
    QString withoutCentralSwitchesNotice() const;
};

// Copies orders of this computer into the central database: each order (header, items, item
// discounts and order discounts, every column as at home; the items a load set recorded where the
// central database records them, orders/items_loaded_at_sender.h) in one transaction of its own
// on the central connection, under the next central number (the highest + 1, 1 in an empty table;
// taken again when another sender took it first), with its local number in PEDIDOVENDEDOR. A
// failure rolls its order back and the next orders go on. Nothing local is written.
//
// The central office keeps each order at the figures its own switches give it, as every
// reception there does: in the same transaction the order is calculated from what was typed
// (all of which the copy carries) by the switches of the central office's master data
// (exchange/central_master_data.h), its items rewritten. A central database of order tables only
// has no master data: its orders keep the figures worked out here. An order whose items were
// saved since its calculation (its value and pieces 0) is refused, as a package leaves it out,
// naming it.
//
// Each order goes under the central office's client that is its client's person
// (CentralClientMatch): under the code of the same CNPJ or CPF there. One whose client the
// central office does not have (registered here, or another person at its code) is refused,
// naming the client and how to send the order, and the next orders go on.
//
// An order of the central office that this computer received and made its own carries the
// central office's number, and goes back in the place of the central office's order of that
// number and sales person, when the user agrees (confirmaSubstituicao): under its number, with
// its sender's and manufacturer's numbers and what its invoices moved kept. One invoiced or
// loaded, open in an order window there, or that the user does not let go, stays as it is and
// the order is refused, naming it; one that holds the same rows already is left as it is. When
// the central office no longer has it, the order is copied as any other. A replaced order that
// had taken stock there gives it back and takes what its new items hold, in the same transaction
// over the central office's two databases.
class CentralOrderCopy {
public:
    CentralOrderCopy(FbConnection &local, FbConnection &central);
    ~CentralOrderCopy();
    CentralOrderCopy(const CentralOrderCopy &) = delete;
    CentralOrderCopy &operator=(const CentralOrderCopy &) = delete;

    // Asked when the central database holds an order of the order's number (PEDIDOVENDEDOR) and
    // sales person: pedidoCentral is the order there, question names it and this one by client and
    // value. It is this order copied before when it is of the same client and manufacturer (the
    // central office may have changed its day, pieces and prices): secondCopyQuestion. Else it is
    // another computer's order of the sales person, which numbers its orders from 1 too:
    // anotherOrderQuestion. True stores this one beside what is there, which stays whatever the
    // answer; without it, such an order is skipped.
    std::function<bool(int pedido, int pedidoCentral, const QString &question)> confirmaSegundaCopia;
    // Asked before an order of the central office made this computer's replaces the central
    // office's own: true replaces it. Without it, the order is refused.
    std::function<bool(int pedido)> confirmaSubstituicao;

    // The question of confirmaSubstituicao, and why such an order was refused.
    static QString replaceQuestion(int pedido);
    static QString settledRefusal(int pedido, const QString &why);
    static QString inUseRefusal(int pedido);
    static QString declinedRefusal(int pedido);
    // The questions of confirmaSegundaCopia: the orders as "PEDIDO 7, DO CLIENTE 9 - LOJA AZUL, DE
    // 1.000,00", this one without its number.
    static QString secondCopyQuestion(int pedido, const QString &held, const QString &here);
    static QString anotherOrderQuestion(int pedido, const QStringList &held, const QString &here);

    CentralCopyResult copy(const QList<int> &orders);

    // One order; returns its central number. Throws DbError (nothing of it stays centrally), also
    // when the central office does not have its client or the order awaits its calculation.
    int copyOrder(int pedido);

    // The central order that already holds this computer's order, 0 when none. Throws DbError.
    int centralCopyOf(int pedido);

private:
    struct LocalOrder;
    struct Statements;
    struct HeldOrder {
        int pedido = 0; // the central number; 0 for the order being copied
        int client = 0;
        double value = 0;
    };
    // The central orders of an order's number and sales person.
    struct Earlier {
        int same = 0;                 // the one of its client and manufacturer: its copy
        HeldOrder held;               // that copy
        std::vector<HeldOrder> others; // another computer's orders of that number
        HeldOrder here;               // the order being copied, as the central office files it
    };
    struct Stored {
        int number = 0; // the central number it took
        Earlier earlier; // not stored: the central orders of its number
    };

    Statements &statements();
    // Files the order under the central office's client of its client's person; when there is
    // none, leaves it as it is and returns why. Throws DbError.
    static QString placeUnderCentralClient(LocalOrder &order, CentralClientMatch &clients);
    std::optional<LocalOrder> readLocal(int pedido);
    LocalOrder localOrder(int pedido);
    Earlier earlierCopies(const LocalOrder &order);
    QString orderText(const HeldOrder &held);
    QString question(int pedido, const Earlier &earlier);
    // Stores the order in a transaction of its own; when asked, only if no earlier copy is there.
    Stored store(const LocalOrder &order, bool unlessCopied);
    // Why the order cannot go as it is (it awaits its calculation); empty when it can.
    static QString localRefusal(const LocalOrder &order);
    // Stores the rows of the order under that number, the header given, in the transaction open,
    // and its figures as the central office works them out.
    void insertRows(const LocalOrder &order, int number, QVariantList header);
    // An order of the central office made local: false when the central office no longer has
    // its own order of that number; else what became of it, in the result.
    bool replaceOwn(const LocalOrder &order, CentralCopyResult &result);
    // Why the central office's order cannot give way now; empty when it can. Throws DbError.
    QString ownRefusal(const EarlierImport &own);

    FbConnection &m_local;
    FbConnection &m_central;
    std::unique_ptr<Statements> m_statements;
    std::unique_ptr<CentralMasterData> m_masterData;
    std::unique_ptr<SwitchesInPlace> m_switches; // the central office's, read once each
};

} // namespace repquib
