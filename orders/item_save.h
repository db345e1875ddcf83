#pragma once

#include "orders/cascade_rule.h"
#include "orders/item_entry.h"

#include <QString>

namespace repquib {

class TDMTab;

// The item screen's percentage fields, by the labels their refusals name.
inline const QString kDescontoLabel = QStringLiteral("Desc.(%)");
inline const QString kPercIpiLabel = QStringLiteral("Perc.Ipi");
inline const QString kSubTriLabel = QStringLiteral("Perc.St.");

// Where the item screen puts the focus after a refusal.
enum class ItemField { None, ValDig, CodDaFabrica, DesP, CorP, Desconto, PercIpi, SubTri };

struct ItemSaveResult {
    bool saved = false;
    // The product is launched by reference: its colours are saved by that launch.
    bool launchByReference = false;
    QString message; // the refusal, for the message window
    ItemField focus = ItemField::None;

    int item = 0; // ITEM and SEQ of the row written
    int seq = 0;
    ItemPriceResult price;

    // The entry as checked: field texts the screen shows afterwards ("0" for an empty
    // percentage, "." for an empty colour, the price without "."s).
    ItemEntry entry;
};

// Saves one item of the order: the checks, the IMPPED row (new, or the existing
// row of the product and colour when the user chose to change it), the item's
// pending discount rows and the reset of the order's stored totals, all in one
// transaction: an error leaves the order as it was. An order with a posting is refused,
// naming it (orders/posted_items.h).
class ItemSave {
public:
    explicit ItemSave(TDMTab &dm);

    // "GRAVA ITEM": puts the colour into the description for a manufacturer
    // without size grids, checks the price, then saves.
    ItemSaveResult saveClicked(ItemEntry entry);

    // The save core, shared with the launches and imports that save items.
    ItemSaveResult save(ItemEntry entry);

private:
    bool manufacturerHasSizeGrids(int manufacturer);
    bool alreadyInOrder(const ItemEntry &entry, const QString &colour);

    TDMTab &m_dm;
};

// The entry checks of the item screen; fills result.message and focus on refusal
// and normalises the entry's texts. Returns false when the item is refused.
bool checkItemEntry(ItemEntry &entry, ItemSaveResult &result);

} // namespace repquib
