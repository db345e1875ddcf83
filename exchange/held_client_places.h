#pragma once

#include <QHash>
#include <QSet>

namespace repquib {

// Which client of this computer a client an update brings stands for, where the code alone does
// not tell it, by the moves the update makes (exchange/client_moves.h).
struct HeldClientPlaces {
    // The codes whose client the update takes for another person than its client of that code
    // (moved to a free code): their texts are not the update's client's.
    QSet<int> otherPersons;
    // The codes a client of this computer moves to as the update's client of that code, the same
    // person, each with the code it leaves: its texts are that client's.
    QHash<int, int> movingIn;

    // The client of this computer whose texts the update's client of `code` stands for, by the
    // moves; 0 when the moves tell nothing of it.
    int movingInto(int code) const { return movingIn.value(code); }
};

} // namespace repquib
