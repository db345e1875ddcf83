#pragma once

#include <QString>
#include <QVariant>

#include <utility>
#include <vector>

namespace repquib {

class FbConnection;
struct OrderTotals;
struct RecalculatedItem;
struct TypedItem;
struct TypedOrder;
struct WorkedOutOrder;

// Writes an order's worked-out figures (orders/order_working_out.h) into its rows, inside
// whatever transaction is open on the main database. Throws DbError.

// What the working-out writes into an item's row: its pieces, unit price, line total and
// discount text, and its sizes where one was empty; nothing when the row holds them already.
struct WorkedOutItemWrite {
    bool write = false;
    bool sizes = false; // the sizes too, an empty one as 0
    QString des;        // the discount text as its column keeps it
};
WorkedOutItemWrite workedOutItemWrite(const TypedItem &item, const RecalculatedItem &line, bool sizesAsStored);

// Which of the header's columns a working-out writes: all of them, or, for an order that keeps the
// value, discount and taxes its sender stated (orders/sender_figures.h), its pieces and cascade text.
enum class HeaderColumns { All, PiecesAndCascade };

// The header's columns the working-out writes, with their values.
std::vector<std::pair<QString, QVariant>> workedOutHeaderValues(const OrderTotals &totals,
                                                                HeaderColumns columns = HeaderColumns::All);

// Each item whose pieces, unit price, line total or discount text the working-out changes is
// rewritten with them; an empty size is stored as 0, unless `sizesAsStored` (an order received
// from elsewhere keeps its sizes as they came). A row that holds them already is left alone.
void storeWorkedOutItems(FbConnection &main, const TypedOrder &order, const WorkedOutOrder &worked, bool sizesAsStored);

// The header's value, taxes, discount, cascade text and pieces.
void storeWorkedOutHeader(FbConnection &main, int pedido, const OrderTotals &totals,
                          HeaderColumns columns = HeaderColumns::All);

} // namespace repquib
