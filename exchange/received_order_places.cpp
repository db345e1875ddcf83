#include "exchange/received_order_places.h"

#include "data/statement.h"
#include "exchange/orders_from_central.h"
#include "exchange/sent_order_identity.h"

#include <algorithm>

namespace repquib {

ReceivedOrderPlaces::ReceivedOrderPlaces(FbConnection &main, std::vector<ArrivingOrder> arriving,
                                         const QSet<int> &period, int highestReserved, const QDateTime &made)
    : m_arriving(std::move(arriving)), m_period(period), m_places(m_arriving.size()), m_leftOut(m_arriving.size(), false),
      m_made(made), m_highest(highestReserved)
{
    m_identity = std::make_unique<SentOrderIdentity>(main);
    Statement orders(main, QStringLiteral(
                               "select c.PEDIDO, coalesce(c.PEDIDOVENDEDOR, 0), coalesce(c.CODIGOVENDEDOR, 0), "
                               "c.CODIGOCLIENTE, c.CODIGOFORNECEDOR, c.DATAPEDIDO, coalesce(c.BORDERO, 0), "
                               "(select count(*) from PEDCEN m where m.PEDIDO = c.PEDIDO), "
                               "(select count(*) from PEDCENLOC l where l.PEDIDO = c.PEDIDO), "
                               "(select n.NUMEROCENTRAL from PEDCENNUM n where n.PEDIDO = c.PEDIDO), "
                               "(select a.CHEGADA from PEDCENCHE a where a.PEDIDO = c.PEDIDO) "
                               "from CAPPED c"));
    orders.exec();
    while (orders.next()) {
        Held held;
        held.pedido = orders.value(0).toInt();
        held.senderNumber = orders.value(1).toInt();
        held.salesPerson = orders.value(2).toInt();
        held.client = orders.value(3).toInt();
        held.manufacturer = orders.value(4).toInt();
        held.date = orders.value(5).toDate();
        held.sent = orders.value(6).toInt() == 2;
        held.fromCentral = orders.value(7).toInt() != 0;
        held.madeLocal = orders.value(8).toInt() != 0;
        if (!held.takenHere())
            held.centralNumber = orders.value(9).isNull() ? held.pedido : orders.value(9).toInt();
        if (held.fromCentral)
            held.arrived = orders.value(10).toDateTime();
        m_held.insert(held.pedido, held);
        m_highest = std::max(m_highest, held.pedido);
    }
    orders.close();
    for (const ArrivingOrder &order : m_arriving)
        m_highest = std::max(m_highest, order.pedido);
    findCopies(main);
}

void ReceivedOrderPlaces::findCopies(FbConnection &main)
{
    QHash<QPair<int, int>, int> takenHere;  // (number, sales person) -> order taken here
    QHash<int, int> byCentralNumber;        // the central office's number -> its order here
    for (const Held &held : std::as_const(m_held)) {
        if (held.takenHere())
            takenHere.insert({held.pedido, held.salesPerson}, held.pedido);
        else if (!byCentralNumber.contains(held.centralNumber) || held.centralNumber == held.pedido)
            byCentralNumber.insert(held.centralNumber, held.pedido);
    }
    const auto claim = [this](std::size_t index, int pedido, Match match, bool own = false) {
        m_places[index] = {pedido, match, 0, false, own};
        m_claimed.insert(pedido);
    };
    // This computer's own orders as the central office received them, first: the number an
    // order of this computer holds may be the central office's number of another order. Every
    // computer numbers its orders from 1, and two of them may take orders for one sales person:
    // the sender's number is this computer's order only when the received order is that order,
    // of its manufacturer and day (or holding its rows). Another computer's order of the number
    // leaves this one as it is, sent or not, and comes beside it. A received order this computer
    // already holds a copy of by the central office's number, that copy of its sender's number and
    // sales person, is that copy's: an order taken here since under the same number is another.
    for (std::size_t i = 0; i < m_arriving.size(); ++i) {
        const ArrivingOrder &order = m_arriving[i];
        const int copy = byCentralNumber.value(order.pedido);
        if (copy != 0 && isCopyOf(main, m_held.value(copy), order))
            continue;
        const int own = order.senderNumber == 0 ? 0 : takenHere.value({order.senderNumber, order.salesPerson});
        if (own != 0 && !m_claimed.contains(own) && isOwnOrder(main, m_held.value(own), order))
            claim(i, own, m_held.value(own).unsent() ? Match::Asked : Match::Unasked, true);
    }
    // The central office's orders received before (stored under its number or another) and those
    // made orders of this computer.
    for (std::size_t i = 0; i < m_arriving.size(); ++i) {
        const int local = byCentralNumber.value(m_arriving[i].pedido);
        if (m_places[i].copy == 0 && local != 0 && !m_claimed.contains(local))
            claim(i, local, m_held.value(local).unsent() ? Match::Asked : Match::Unasked);
    }
    // Unmarked orders of its number: the central office's own received before the marks, holding
    // its rows (replaced unasked), or one that looks like it, unsent (asked: it may be that order
    // changed here, or one typed here of the same client and day; an order sent from here that
    // only looks like it is never taken for it).
    for (std::size_t i = 0; i < m_arriving.size(); ++i) {
        const ArrivingOrder &order = m_arriving[i];
        const auto held = m_held.constFind(order.pedido);
        if (m_places[i].copy != 0 || held == m_held.constEnd() || !held->takenHere() || m_claimed.contains(held->pedido))
            continue;
        if (order.rows && holdsCentralOrder(main, held->pedido, order.rows()))
            claim(i, held->pedido, Match::Unasked);
        else if (held->unsent() && held->client == order.client && held->manufacturer == order.manufacturer
                 && held->salesPerson == order.salesPerson && held->date == order.date)
            claim(i, held->pedido, Match::LooksAlike);
    }
}

int ReceivedOrderPlaces::ownOrderBack(std::size_t index) const
{
    const Place &place = m_places[index];
    return place.own && !m_leftOut[index] && m_deleted.contains(place.copy) ? place.copy : 0;
}

int ReceivedOrderPlaces::copyClient(std::size_t index) const
{
    const int copy = m_places[index].replaced();
    return copy == 0 ? -1 : m_held.value(copy).client;
}

void ReceivedOrderPlaces::leaveOut(const QSet<std::size_t> &places)
{
    for (const std::size_t index : places)
        m_leftOut[index] = true;
}

QList<int> ReceivedOrderPlaces::unsentGoing() const
{
    QList<int> going;
    for (std::size_t i = 0; i < m_places.size(); ++i) {
        if ((m_places[i].match == Match::Asked || m_places[i].match == Match::LooksAlike) && !m_leftOut[i])
            going << m_places[i].copy;
    }
    for (int pedido : m_period) {
        const auto held = m_held.constFind(pedido);
        if (held != m_held.constEnd() && held->unsent() && !m_claimed.contains(pedido))
            going << pedido;
    }
    std::sort(going.begin(), going.end());
    return going;
}

void ReceivedOrderPlaces::keep(const QSet<int> &kept)
{
    m_deleted.clear();
    m_keptSent.clear();
    m_keptLater.clear();
    for (std::size_t i = 0; i < m_places.size(); ++i) {
        Place &place = m_places[i];
        // Only looking like the received order, the order kept is the user's own: the received
        // one is not left out for it.
        place.keptApart = place.match == Match::LooksAlike && kept.contains(place.copy);
        if (place.copy != 0 && !kept.contains(place.copy) && !m_leftOut[i])
            m_deleted.insert(place.copy);
    }
    for (int pedido : m_period) {
        const auto held = m_held.constFind(pedido);
        if (held == m_held.constEnd() || m_claimed.contains(pedido))
            continue;
        if (held->unsent()) {
            if (!kept.contains(pedido))
                m_deleted.insert(pedido);
        } else if (held->fromCentral && !knownToTheUpdate(*held)) {
            m_keptLater << pedido; // come after the update was made, which cannot have withdrawn it
        } else if (held->fromCentral || held->senderNumber != 0) {
            m_deleted.insert(pedido); // the central office's, which it no longer sends
        } else {
            m_keptSent << pedido; // sent from here, its central copy not come back yet
        }
    }
    std::sort(m_keptSent.begin(), m_keptSent.end());
    std::sort(m_keptLater.begin(), m_keptLater.end());

    QSet<int> taken;
    for (const Held &held : std::as_const(m_held)) {
        if (!m_deleted.contains(held.pedido))
            taken.insert(held.pedido);
    }
    const auto leftOut = [&](std::size_t i) {
        return m_leftOut[i] || (m_places[i].replaced() != 0 && kept.contains(m_places[i].replaced()));
    };
    for (std::size_t i = 0; i < m_places.size(); ++i) {
        Place &place = m_places[i];
        place.number = 0;
        if (!leftOut(i) && !taken.contains(m_arriving[i].pedido)) {
            place.number = m_arriving[i].pedido;
            taken.insert(place.number);
        }
    }
    for (std::size_t i = 0; i < m_places.size(); ++i) {
        Place &place = m_places[i];
        if (place.number != 0 || leftOut(i))
            continue;
        // Under the number its copy had, stored so before, to keep it where the user saw it.
        const Held copy = m_held.value(place.replaced());
        if (place.replaced() != 0 && copy.centralNumber != 0 && copy.centralNumber != copy.pedido && !taken.contains(copy.pedido))
            place.number = copy.pedido;
        else
            place.number = nextFree(taken);
        taken.insert(place.number);
    }
}

std::vector<std::vector<std::size_t>> ReceivedOrderPlaces::storingGroups() const
{
    QHash<int, std::size_t> copyOwner; // a local order replaced -> the place of the order replacing it
    for (std::size_t i = 0; i < m_places.size(); ++i) {
        if (m_places[i].number != 0 && m_places[i].replaced() != 0)
            copyOwner.insert(m_places[i].replaced(), i);
    }
    // Each order waits for the order whose copy holds its number, if another.
    std::vector<int> waitsFor(m_places.size(), -1);
    std::vector<std::vector<std::size_t>> waitedBy(m_places.size());
    std::vector<bool> pending(m_places.size(), false);
    for (std::size_t i = 0; i < m_places.size(); ++i) {
        if (m_places[i].number == 0)
            continue;
        pending[i] = true;
        const auto owner = copyOwner.constFind(m_places[i].number);
        if (owner != copyOwner.constEnd() && *owner != i) {
            waitsFor[i] = static_cast<int>(*owner);
            waitedBy[*owner].push_back(i);
        }
    }
    std::vector<std::vector<std::size_t>> groups;
    std::vector<std::size_t> ready;
    for (std::size_t i = 0; i < m_places.size(); ++i) {
        if (pending[i] && waitsFor[i] < 0)
            ready.push_back(i);
    }
    while (!ready.empty()) {
        const std::size_t i = ready.front();
        ready.erase(ready.begin());
        pending[i] = false;
        groups.push_back({i});
        for (const std::size_t next : waitedBy[i]) {
            if (pending[next])
                ready.push_back(next);
        }
    }
    // What is left holds each other's numbers in rings: each ring at once.
    for (std::size_t i = 0; i < m_places.size(); ++i) {
        if (!pending[i])
            continue;
        std::vector<std::size_t> ring;
        for (std::size_t at = i; pending[at]; at = static_cast<std::size_t>(waitsFor[at])) {
            pending[at] = false;
            ring.push_back(at);
            if (waitsFor[at] < 0)
                break;
        }
        groups.push_back(ring);
    }
    return groups;
}

bool ReceivedOrderPlaces::isOwnOrder(FbConnection &main, const Held &held, const ArrivingOrder &order)
{
    if (!order.rows)
        return false;
    const CentralOrderRows rows = order.rows();
    return holdsCentralOrder(main, held.pedido, rows)
        || m_identity->same(held.pedido, held.client, held.manufacturer, order.client, order.clientTaxNumber,
                            order.manufacturer, rows);
}

bool ReceivedOrderPlaces::isCopyOf(FbConnection &main, const Held &held, const ArrivingOrder &order)
{
    return held.senderNumber == order.senderNumber && held.salesPerson == order.salesPerson
        && isOwnOrder(main, held, order);
}

bool ReceivedOrderPlaces::knownToTheUpdate(const Held &held) const
{
    if (!held.arrived.isValid())
        return true;
    return m_made.isValid() && held.arrived < m_made;
}

int ReceivedOrderPlaces::nextFree(const QSet<int> &taken)
{
    do {
        ++m_highest;
    } while (taken.contains(m_highest));
    return m_highest;
}

QString ReceivedOrderPlaces::holderWords(const Held &holder) const
{
    if (holder.unsent())
        return QStringLiteral("AINDA NÃO ENVIADO PARA A CENTRAL");
    if (holder.takenHere() || holder.madeLocal)
        return QStringLiteral("ENVIADO PARA A CENTRAL, QUE A ATUALIZAÇÃO AINDA NÃO TRAZ DE VOLTA");
    return QStringLiteral("RECEBIDO ANTES DA CENTRAL COMO SEU PEDIDO %1").arg(holder.centralNumber);
}

QStringList ReceivedOrderPlaces::notes() const
{
    QStringList notes;
    for (std::size_t i = 0; i < m_places.size(); ++i) {
        const int central = m_arriving[i].pedido;
        const int number = m_places[i].number;
        if (number == 0 || number == central)
            continue;
        notes << QStringLiteral("PEDIDO %1 DA CENTRAL GRAVADO NESTE COMPUTADOR COMO PEDIDO %2: O NÚMERO %1 É DO PEDIDO %1 "
                                "DESTE COMPUTADOR, %3")
                     .arg(central)
                     .arg(number)
                     .arg(holderWords(m_held.value(central)));
    }
    for (int pedido : m_keptSent)
        notes << QStringLiteral("PEDIDO %1 DESTE COMPUTADOR, ENVIADO PARA A CENTRAL, FICA COMO ESTÁ: A ATUALIZAÇÃO AINDA "
                                "NÃO O TRAZ DE VOLTA")
                     .arg(pedido);
    for (int pedido : m_keptLater)
        notes << QStringLiteral("PEDIDO %1 DA CENTRAL FICA COMO ESTÁ: CHEGOU A ESTE COMPUTADOR DEPOIS QUE A ATUALIZAÇÃO "
                                "FOI FEITA")
                     .arg(pedido);
    return notes;
}

} // namespace repquib
