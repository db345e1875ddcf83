#pragma once

#include "platform/file_copy.h"

#include <QString>

#include <map>

namespace repquib {

class FbConnection;
class TDMTab;

// The orders of this computer under the central office's switches. When the master data the
// central office publishes replace this computer's while its main database stays, the
// manufacturers' switch strings (PAREMP) change under the orders stored here; where they change
// the orders' figures (orders/switch_change_figures.h), the orders are stored again by the new
// ones. The strings they were stored under go first into a mark beside the master-data file,
// flushed to the disk before the swap; once the new file is in, the figures are stored again and
// the mark goes. A start that finds a mark (a crash came in between) finishes it by the switches
// it finds then. The orders with a posting keep the switches they were stored under from before
// the swap (orders/posted_switches.h).

// The mark beside a master-data file.
QString takenOverSwitchesMarkOf(const QString &masterDataFile);

class TakenOverSwitches {
public:
    // The switch strings of this computer's master data (`here`) that the copy replacing it (a
    // file, opened on a connection of its own) changes the figures of. Throws DbError.
    static TakenOverSwitches plan(FbConnection &here, const QString &copy);

    bool empty() const { return m_before.empty(); }

    // Keeps with the orders that have a posting the switches they were stored under (their
    // manufacturers' among these), then writes the mark beside the master-data file of the data
    // module and flushes it to the disk.
    CopyResult keep(TDMTab &dm) const;

private:
    std::map<int, QString> m_before; // by manufacturer
};

// What storing the figures a mark asks for came to.
struct TakenOverFigures {
    int stored = 0;              // orders stored again
    bool markUnreadable = false; // every manufacturer's orders were stored again
    // What the user is told: that the mark could not be read and what was done instead; empty
    // otherwise.
    QString notice() const;
};

// Stores again the figures that the mark beside the master data of the data module asks for, by
// the switches stored now, in one transaction on the main database, then removes the mark. A mark
// that cannot be read (cut short, emptied, garbled), or that names none of the manufacturers whose
// switches in place store other figures than the ones it holds, tells no switches the orders were
// stored under: every manufacturer's orders without a posting are calculated by the switches
// stored now from what was typed, as the order window's calculation does
// (orders/switch_change_figures.h), which leaves an order calculated by them as it is, and the
// user is told. Throws DbError, and the mark stays.
TakenOverFigures storeFiguresOfTakenOverSwitches(TDMTab &dm);

} // namespace repquib
