#pragma once

#include <QString>

namespace repquib {

class FbConnection;

// An order a sales person's computer received from the central office carries its mark
// (PEDCEN): it is neither offered for sending nor kept from the next update, which replaces it.
// A change made to it here stays on this computer only, unless the user makes it an order of
// this computer, to be sent like one taken here.

// Whether the order is marked as received from the central office. Throws DbError.
bool isOrderFromCentral(FbConnection &main, int pedido);

// Makes it an order of this computer not sent yet: its mark goes, and with it the sender's
// number and the sent state it came with. Throws DbError.
void makeLocalOrder(FbConnection &main, int pedido);

// Asked when such an order is saved with a change; Yes makes it an order of this computer.
QString centralOrderChangedQuestion();

} // namespace repquib
