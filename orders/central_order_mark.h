#pragma once

#include <QDateTime>
#include <QList>
#include <QString>

namespace repquib {

class FbConnection;

// The marks of the orders a sales person's computer received from the central office (by an
// update file, a pull from the application server or a general update): such an order is the
// central office's (PEDCEN), neither offered for sending nor kept from the next update, which
// replaces it. A change made to it here stays on this computer only, unless the user makes it
// an order of this computer, to be sent like one taken here; it then keeps the central office's
// number as its own and is known as the central office's order made local (PEDCENLOC), so that
// the central office, receiving it, finds its own order of that number and asks to replace it
// rather than add a second one. Each mark goes with its order. Only this module reads or writes
// the marks.

// Marks the orders (of the main database) as received from the central office, come now or at
// the moment given (by this computer's clock: PEDCENCHE); an order marked already stays so, come
// at this moment. Throws DbError.
void markOrdersFromCentral(FbConnection &main, const QList<int> &orders,
                           const QDateTime &arrived = QDateTime::currentDateTime());
// When the order came from the central office, by this computer's clock; invalid for an order
// not marked so, or come before the moments were kept. Throws DbError.
QDateTime arrivalFromCentral(FbConnection &main, int pedido);

// An order of the central office stored here under another number than the central office's,
// whose number an order of this computer held (PEDCENNUM): by the central office's number it is
// known to the next update and, made an order of this computer, to the central office. The
// number stays with the order; an order stored under the central office's own number has none.
// Throws DbError.
void recordCentralNumber(FbConnection &main, int pedido, int centralNumber);
// The central office's number of one of its orders held here (made local or not): the number
// recorded for it, else its own. Throws DbError.
int centralNumberOf(FbConnection &main, int pedido);
// Marks every order of the main database: after a general update all of them are the central
// office's, none made local, each come at the moment given. Throws DbError.
void markEveryOrderFromCentral(FbConnection &main, const QDateTime &arrived = QDateTime::currentDateTime());

// A condition that keeps the rows whose order (the column given, qualified by its table) was not
// received from the central office; by default, the orders of the header table CAPPED.
QString notFromCentralCondition(const QString &orderColumn = QStringLiteral("CAPPED.PEDIDO"));

// Whether the order is marked as received from the central office. Throws DbError.
bool isOrderFromCentral(FbConnection &main, int pedido);

// Makes it an order of this computer not sent yet: its mark goes, and with it the sender's
// number and the sent state it came with; it is known from then on as the central office's
// order made local. Throws DbError.
void makeLocalOrder(FbConnection &main, int pedido);

// Whether the order is a central office's order made local here, whose number is the central
// office's own. Throws DbError.
bool isCentralOrderMadeLocal(FbConnection &main, int pedido);

// The marks of one order, read before its header row is deleted and written anew (the marks go
// with the row), to be put back on the row written.
struct CentralOrderMarks {
    bool fromCentral = false; // PEDCEN
    bool madeLocal = false;   // PEDCENLOC
    int centralNumber = 0;    // PEDCENNUM; 0 for none
    QDateTime arrived;        // PEDCENCHE; invalid for none
};
// Throws DbError.
CentralOrderMarks centralOrderMarks(FbConnection &main, int pedido);
// Puts the marks back on the order, as they were read. Throws DbError.
void restoreCentralOrderMarks(FbConnection &main, int pedido, const CentralOrderMarks &marks);

// Asked when such an order is saved with a change; Yes makes it an order of this computer.
QString centralOrderChangedQuestion();

} // namespace repquib
