#pragma once

#include "exchange/earlier_import.h"
#include "orders/sent_order_typing.h"
#include "orders/switch_change_figures.h"

#include <optional>
#include <vector>

namespace repquib {

// The figures of a received order worked out before its rows are stored, as
// storeReceivedOrderFigures (exchange/received_order_figures.h) works them out once they are:
// what was typed read from the rows as the tables will keep it, typed anew where the rows lack
// it, worked out by this computer's switches; the rows take the figures and what the typing
// changed, so that each is stored once. For an order stored under a number of its own, which
// holds no posting.
//
// Nothing, and the rows as they came, when what the tables would hand back is not certain from
// the rows alone (two items of one number or of none, two discount rows of one product and
// colour at one step, which the tables give in no set order): such an order is stored first and
// its figures worked out there.
//
// An item that comes with pieces other than its sizes add up to was loaded at its sender
// (orders/items_loaded_at_sender.h): it is worked out at its pieces, and named to be recorded
// once the order is stored.
struct ReceivedRowsFigures {
    ReceivedFigures figures = ReceivedFigures::NotStored;
    std::vector<int> loadedAtSender; // the items (ITEM) to record so
    // It keeps the figures it came with (orders/sender_figures.h): its sender's total and the one its
    // lines come to here, to name it with both.
    std::optional<KeptAsSent> kept;
};
std::optional<ReceivedRowsFigures> workOutReceivedRows(ReceivedOrderRows &rows, SwitchesInPlace &switches);

} // namespace repquib
