#pragma once

#include "order_items/item_list_pricing.h"
#include "orders/cascade_discount.h"
#include "orders/size_grid.h"

#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>

#include <array>
#include <optional>
#include <vector>

namespace repquib {

class TDMTab;

// The columns of the item list that identify an item and its steps.
struct ListedItem {
    int item = 0;
    int fornecedor = 0;
    int classe = 0;
    int seqUsuario = 0;
    int seq = 0;
    QString cor;
    QString produto;
    QString complemento;
};

// The size columns T1..T15 of the list for the product of one item.
struct ListSizeColumns {
    bool productFound = false; // else "Produto não encontrado"
    bool hasGrid = false;      // the product's first size names a grid of the manufacturer
    SlotTexts titles;          // empty for the sizes the product does not have
    std::array<bool, kSizeSlots> editable{};
};

inline const QString kProductNotFound = QStringLiteral("Produto não encontrado");

// How "Aplica" gives the discount template to the items.
enum class TemplateMode {
    None,          // no template button was used
    AllItems,      // "Desc.mult.para todos": every item's steps become the template
    ItemsWithout,  // "Desc.mult.para os sem desc.": only the items with no step
};

// The logic of the item list of one order: size columns and quantities, the
// cascade steps of an item, the discount template, deleting items, and the
// cells typed into the list. An order with a posting keeps its items: each change
// throws PostedItemsRefusal (orders/posted_items.h), and the sum of the sizes is not
// written into it. Each change of what the order's figures come from (items, their pieces,
// prices, discounts, rates and product and colour, the steps) leaves the order waiting for its
// calculation in the same transaction (orders/uncalculated_order.h), as an item's save does; an
// order left without items holds at once what it comes to without them (its discount in value
// taken off nothing) and gives back the stock they took.
class OrderItemList {
public:
    OrderItemList(TDMTab &dm, int pedido);

    int pedido() const { return m_pedido; }
    ItemListPricing &pricing() { return m_pricing; }

    std::vector<ListedItem> items();
    // The order's rows for the list, ITEM order: the values of the given IMPPED
    // columns (names the caller fixes, never typed by the user).
    std::vector<QVariantList> gridRows(const QStringList &columns);
    std::optional<ListedItem> item(int item);

    ListSizeColumns sizeColumns(int fornecedor, int classe, int seqUsuario);

    // Sets QTDTOTAL of the item to the sum of its sizes, their decimals included, when
    // that sum is not 0 and no load carried the item; returns the sum (0: QTDTOTAL kept).
    double sumQuantity(int item);

    // The steps of an item (by its ITEM, product key and colour key from COR).
    std::vector<PerMulRow> itemSteps(const ListedItem &item);
    // A new step after the last of the item's product and colour key (taken from
    // COMPLEMENTO), whatever item it belongs to; then the order is recalculated,
    // all in one transaction.
    ItemListRecalculation addStep(const ListedItem &item, double percent);
    void deleteStep(const PerMulRow &row);
    // Deletes every step of the order, in one transaction.
    void deleteAllSteps();

    // Deletes an item and the steps of its product and colour, in one transaction over both
    // databases.
    void deleteItem(const ListedItem &item);
    void deleteAllItems();

    // The template in PERMULTEM.
    CascadeDiscounts &cascades() { return m_cascades; }
    // "Aplica": writes the template as steps and recalculates, in one transaction.
    ItemListRecalculation applyTemplate(TemplateMode mode);

    // A cell typed into the list. Returns false, writing nothing, when the column
    // cannot be typed or the text is no value for it.
    bool updateCell(int item, const QString &column, const QString &text);
    static bool isEditableColumn(const QString &column);
    // The notice refusing a percentage typed into the IPI or ST column, titled as the
    // list shows it; empty for any other column or a percentage that is taken.
    static QString cellRefusal(const QString &column, const QString &title, const QString &text);

private:
    // Sets QTDTOTAL of the item to the sum of its sizes when that sum is not 0 and the order
    // has no posting; returns the sum.
    double storeSizeSum(int item);
    void insertStep(const ListedItem &item, double percent);
    void deleteAllStepsWithin();
    void deleteItemWithin(const ListedItem &item);
    // After items were deleted: the order waits for its calculation, or, left without items, is
    // worked out at once with its stock given back.
    void settleDeletion();

    TDMTab &m_dm;
    int m_pedido;
    ItemListPricing m_pricing;
    CascadeDiscounts m_cascades;
};

} // namespace repquib
