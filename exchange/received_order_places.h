#pragma once

#include "exchange/orders_from_central.h"
#include "exchange/sent_order_identity.h"

#include <QDate>
#include <QDateTime>
#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <vector>

namespace repquib {

class FbConnection;

// A received order of an update (an update file's, the server's) as it is told apart from the
// orders this computer holds: the central office's number, the number the computer that took it
// gave it (PEDIDOVENDEDOR, which the central office keeps; 0 for an order the central office took
// itself), its sales person, client, manufacturer and date, and its rows, read only when an order
// of this computer of its number has to be compared with them.
struct ArrivingOrder {
    int pedido = 0;
    int senderNumber = 0;
    int salesPerson = 0;
    int client = 0;
    int manufacturer = 0;
    QDate date;
    std::function<CentralOrderRows()> rows;
    // The CNPJ or CPF of its client as the update brings that client; empty when it brings none.
    QString clientTaxNumber = {};
};

// Where the orders of an update go among the orders of this computer. Orders are matched by what
// identifies them, not by their number alone: a received order is this computer's copy of it
//  - when it is this computer's own order that the central office received (its number is the
//    received order's sender's number, of the same sales person, and it is of the received
//    order's manufacturer and day or holds its rows: another computer taking orders for that
//    sales person numbers its own from 1 too);
//  - when it is the central office's order of its number received before, or made an order of
//    this computer here (by the central office's number it was stored or made local under);
//  - when it is an unmarked order of its number holding the central office's rows;
//  - when, not sent yet, it is an unmarked order of its number, client, manufacturer, sales person
//    and date: the central office's own received before its orders were marked and changed here
//    since, or an order typed here that only looks like it. The user is asked whether to give it
//    up; one kept is never taken for the received order, which is then stored beside it.
// A copy is replaced by its received order; any other order of this computer stays unless it is
// the central office's order of the update's period that came here before the update was made
// (an update knows nothing of what came after it: such an order stays, so noted). So an order
// sent to the central office is never deleted before its central copy is stored; nor, unasked,
// one not sent yet. A received
// order whose number an order of this computer that stays holds is stored under another number:
// the one its copy had, when the copy was stored so before and it is free, or the first number
// after every order here, in the update and reserved here. Only reads.
class ReceivedOrderPlaces {
public:
    // `period`: the local orders dated in the update's period. `highestReserved`: the highest
    // number the order windows reserved here (CONTPED). `made`: when the update was made, what it
    // tells of the central office being as it was then; invalid when unknown, and then no order
    // of the central office known to have come here is taken for one withdrawn. Throws DbError.
    ReceivedOrderPlaces(FbConnection &main, std::vector<ArrivingOrder> arriving, const QSet<int> &period,
                        int highestReserved, const QDateTime &made);

    // Leaves received orders (by their places among those given) out, before anything is asked:
    // each is not stored, and its copy here stays as it is, unasked.
    void leaveOut(const QSet<std::size_t> &places);
    bool leftOut(std::size_t index) const { return m_leftOut[index]; }

    // This computer's orders not sent to the central office yet (unsentLocalOrders) that the update
    // would replace or delete, for the user to keep or give up: the copies of received orders but
    // those holding the central office's rows (replaced unasked), and the period's with no
    // received order of their own. In number order.
    QList<int> unsentGoing() const;
    // Decides, with the orders the user keeps.
    void keep(const QSet<int> &kept);

    // The local orders deleted: copies replaced and the period's orders that go.
    const QSet<int> &deleted() const { return m_deleted; }
    // The number the received order (by its place among those given) is stored under; 0 when it
    // is left out, its copy here being an unsent order the user kept, or by leaveOut.
    int storedNumber(std::size_t index) const { return m_places[index].number; }
    // The local order the received order replaces; 0 for none.
    int copyOf(std::size_t index) const { return m_places[index].replaced(); }
    // The order of this computer, sent from here, that the received order is as the central office
    // received it (of its sender's number and sales person, manufacturer and day or rows) and
    // replaces; 0 for none.
    int ownOrderBack(std::size_t index) const;
    // The client code this computer's copy of the received order stands on; -1 when it has none.
    int copyClient(std::size_t index) const;
    // What the user is told: each received order stored under another number than the central
    // office's, each order sent from here that stays, the update not bringing it back, and each
    // order of the central office that stays, come here after the update was made.
    QStringList notes() const;
    // The received orders (by place) in an order to store them one by one, each replacing its copy
    // as it is stored: one whose number the copy of another holds comes after that other, so that
    // a copy goes only with its own order stored; orders that hold each other's numbers are
    // stored together, as one group. Left-out orders are not among them.
    std::vector<std::vector<std::size_t>> storingGroups() const;

private:
    struct Held {
        int pedido = 0;
        int senderNumber = 0;
        int salesPerson = 0;
        int client = 0;
        int manufacturer = 0;
        QDate date;
        bool sent = false;
        bool fromCentral = false;
        bool madeLocal = false;
        int centralNumber = 0; // the central office's number of its order; 0 for one taken here
        QDateTime arrived;     // when the central office's order came here; invalid when not known

        bool takenHere() const { return !fromCentral && !madeLocal && senderNumber == 0; }
        bool unsent() const { return !fromCentral && senderNumber == 0 && !sent; }
    };
    // How a local order was found to be a received order's copy: by what identifies it (asked
    // about when not sent), or only by looking like it (asked, and kept apart when kept).
    enum class Match { None, Unasked, Asked, LooksAlike };
    struct Place {
        int copy = 0;
        Match match = Match::None;
        int number = 0;
        bool keptApart = false; // a look-alike the user kept: the received order goes beside it
        bool own = false;       // this computer's own order as the central office received it

        int replaced() const { return keptApart ? 0 : copy; }
    };

    void findCopies(FbConnection &main);
    // Whether the received order, of the sender's number and sales person of an order taken here,
    // is that order as the central office received it, not another computer's of that number: it
    // holds its rows, or is it by SentOrderIdentity (its day, pieces and prices as the central
    // office may have changed them).
    bool isOwnOrder(FbConnection &main, const Held &held, const ArrivingOrder &order);
    // Whether a copy held here of the central office's order is still that order: of its sender's
    // number and sales person, and that order by the same rule.
    bool isCopyOf(FbConnection &main, const Held &held, const ArrivingOrder &order);
    int nextFree(const QSet<int> &taken);
    // Whether the update may have withdrawn this order of the central office: it came here
    // before the update was made, or before the moments were kept.
    bool knownToTheUpdate(const Held &held) const;
    QString holderWords(const Held &holder) const;

    std::vector<ArrivingOrder> m_arriving;
    std::unique_ptr<SentOrderIdentity> m_identity;
    QHash<int, Held> m_held;
    QSet<int> m_period;
    std::vector<Place> m_places;
    std::vector<bool> m_leftOut;
    QSet<int> m_claimed;
    QSet<int> m_deleted;
    QList<int> m_keptSent;
    QList<int> m_keptLater; // the central office's orders come after the update was made
    QDateTime m_made;
    int m_highest = 0;
};

} // namespace repquib
