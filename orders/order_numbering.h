#pragma once

#include <QString>

namespace repquib {

class TDMTab;

// The order numbers of this installation. A window reserves a number in CONTPED while
// it builds a new order; the row stays once an order is stored under it, so later
// reservations continue above it. CONTPED.PEDIDO is unique: a number is taken by
// inserting it, and a number another window took a moment earlier makes the insert
// fail and the reservation try the next one. Numbers CAPPED already holds are skipped.
// The highest reservation is read with max(), never the whole table.
class OrderNumbering {
public:
    explicit OrderNumbering(TDMTab &dm) : m_dm(dm) {}

    // Reserves the next free number and returns it. Throws DbError: with the database's
    // own message when it refused, with orderNumberBusyMessage() when every number tried
    // was taken by another window first.
    int reserve();
    // The same inside the transaction that the caller holds on the master-data database
    // (OrderWrite): the reservation lands or goes with the caller's other writes.
    int reserveWithin();
    // Gives a reserved, unused number back: its CONTPED row is deleted. Throws DbError.
    void release(int pedido);

    // Tries one number after another before giving up.
    static constexpr int kAttempts = 25;

private:
    int lastReserved();
    // Inserts the first number above the given one that no order uses, after noting it in
    // tried; throws DbError when another window holds it.
    int takeNumberAbove(int number, int &tried);
    bool orderExists(int pedido);
    bool reservedElsewhere(int pedido);

    TDMTab &m_dm;
};

// The notice when other windows kept taking the numbers this one tried.
QString orderNumberBusyMessage();

} // namespace repquib
