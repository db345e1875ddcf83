#pragma once

#include "orders/cascade_rule.h"

#include <QString>

#include <vector>

namespace repquib {

class TDMTab;

// ITEM of a per-item discount row typed before its item was saved.
inline constexpr int kPendingItem = 999999;

// The product and colour a per-item discount row is filed under: "*" for an
// empty product, and for an empty colour or ".".
QString cascadeProductKey(const QString &productText);
QString cascadeColourKey(const QString &colourText);

// What to tell the user typing a per-item discount for a colour longer than the discount
// packet that sends the order to the central office carries: such an order is left out of
// the send until the colour is shortened. Empty when the colour fits.
QString sentDiscountColourNotice(const QString &colourText);

struct PerMulRow {
    int pedido = 0;
    int item = 0;
    QString produto;
    QString cor;
    int seq = 0;
    double percentual = 0;
};

struct SeqPercent {
    int seq = 0;
    double percentual = 0;
};

// The three discount cascades of the order entry: per item and colour (PERMUL),
// per order (PERMULFIN) and the computer's template for new items (PERMULTEM). A step of a
// saved item or of the order is not changed on an order with a posting: that throws
// PostedItemsRefusal (orders/posted_items.h). A change of a cascade that reaches a saved item
// (the order's, or an item's: its product and colour's rows, pending ones included, count for
// the item saved under them) leaves the order waiting for its calculation, in the same
// transaction (orders/uncalculated_order.h).
class CascadeDiscounts {
public:
    CascadeDiscounts(TDMTab &dm, int pedido);

    // Rows of one product and colour of the order, pending and saved, by SEQ.
    std::vector<PerMulRow> itemRows(const QString &productText, const QString &colourText);
    // Adds a pending row after the last of that product and colour. Returns whether it reaches a
    // saved item.
    bool addItemPercent(const QString &productText, const QString &colourText, double percent);
    // Returns whether the row reached a saved item.
    bool deleteItemRow(const PerMulRow &row);

    std::vector<SeqPercent> orderRows();
    void addOrderPercent(double percent);
    void deleteOrderRow(int seq);

    std::vector<SeqPercent> templateRows();
    void addTemplatePercent(double percent);
    void deleteTemplateRow(int seq);
    void clearTemplate();
    bool templateHasRows();

    // Deletes the order's pending rows: the item they were typed for was
    // abandoned, so they must not reach a later item. Returns whether one of them reached a saved
    // item.
    bool clearPending();

    // The cascades that apply to one product and colour of the order; the rows of
    // the product and colour they were read from (itemRows()) go to `rows` if given.
    ItemCascades cascadesFor(const QString &productText, const QString &colourText,
                             std::vector<PerMulRow> *rows = nullptr);
    // The item calculation of the item screen.
    ItemPriceResult calculateItem(const ItemPriceInput &input, const QString &productText, const QString &colourText);

    // Steps of the item save; they run inside its transaction.
    // Stores the template as the pending rows of a product and colour; returns the
    // rows stored.
    std::vector<PerMulRow> storeTemplateAsPending(const QString &productText, const QString &colourText);
    // Gives the pending rows of the product and colour to the saved item.
    void movePendingToItem(const QString &productText, const QString &colourText, int item);
    // The same, with the product and colour's rows (itemRows()) already read in the
    // save's transaction.
    void movePendingToItem(const QString &productText, const QString &colourText, int item,
                           const std::vector<PerMulRow> &rows);
    // Copies every pending row of the order to the saved item (launch by reference).
    void copyPendingToItem(const QString &productText, const QString &colourText, int item);

private:
    // Whether rows of the product and colour keys reach an item saved under them.
    bool reachesSavedItem(const QString &product, const QString &colour);
    int nextItemSeq(const QString &product, const QString &colour, bool savedOnly);
    void insertPerMul(int item, const QString &product, const QString &colour, int seq, double percent);

    TDMTab &m_dm;
    int m_pedido;
};

} // namespace repquib
