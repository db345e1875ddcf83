#pragma once

#include <QString>
#include <QVariant>

#include <array>
#include <optional>
#include <vector>

namespace repquib {

class TDMTab;

// The item screen shows at most this many sizes of a product.
constexpr int kSizeSlots = 15;

using SlotTexts = std::array<QString, kSizeSlots>;

// The letter an item keeps for the product's grid number (PRODUTO.SEQTAM):
// 1..7 give "A".."G"; 0, empty or unreadable give " "; any other number "".
QString sizeGridLetter(const QVariant &seqTam);

// One size of a product (a TAMPRO row).
struct ProductSize {
    int sequenciaTam = 0;
    QString tamanho;
};

// The sizes of a product in SEQUENCIATAM order, and the titles T1..T15 of a
// manufacturer's size grid (REPTAM); both read from the master-data database.
class SizeGridCatalogue {
public:
    explicit SizeGridCatalogue(TDMTab &dm);

    std::vector<ProductSize> productSizes(int codLinha, int codClasse, int seqUsuario);
    // Empty titles when the manufacturer has no such grid.
    SlotTexts gridTitles(int codRep, int seq);

private:
    TDMTab &m_dm;
};

// The captions of the fifteen size buttons for a product's sizes: the first
// fifteen size names, or "Qtd." on slot 1 for a product without sizes.
SlotTexts slotCaptions(const std::vector<ProductSize> &sizes);

// A click on a size button: the slot's counter plus one, never below 0.
double clickedCounter(double counter);

// The item's total quantity: the boxes of the slots whose caption still names the
// product's size in that slot; box T1 alone with the existence check off or for a
// product without sizes. A box that is empty or no number counts 0.
double totalQuantity(const std::vector<ProductSize> &sizes, const SlotTexts &captions, const SlotTexts &boxes,
                     bool noProductCheck);

// The quantities as the item record keeps them.
struct SizeColumns {
    QString tipo;                      // grid letter, empty when no size fell into a column
    std::array<double, kSizeSlots> columns{};
    double total = 0;
    // A size with a quantity that fell into no column while another size did: the
    // total counts it, the order's calculation (which counts the columns) would not.
    QString outsideGrid;
};

// Whether a size of the product is no title of its grid while another of its sizes
// is one: a quantity typed for it cannot be kept by the item's columns.
bool sizeOutsideGrid(const std::vector<ProductSize> &sizes, const QString &size, const SlotTexts &gridTitles);
QString sizeOutsideGridMessage(const QString &size);

// Puts each slot's quantity into every record column whose grid title is the
// size's name; a size that is no title counts in the total only.
SizeColumns placeInColumns(const std::vector<ProductSize> &sizes, const SlotTexts &captions, const SlotTexts &boxes,
                           bool noProductCheck, const QString &letter, const SlotTexts &gridTitles);

// The grid number of a product that has sizes; empty when it is empty or no
// number, in which case the item cannot be placed in a grid and is refused.
std::optional<int> sizeGridNumber(const QVariant &seqTam);

// The size columns of an item about to be saved. A product with sizes whose grid
// number is empty or no number is refused with kNoSizeGridMessage, and a quantity of
// a size outside the grid (SizeColumns::outsideGrid) with sizeOutsideGridMessage,
// before anything is written.
inline const QString kNoSizeGridMessage = QStringLiteral("Produto sem grade de tamanhos válida");
struct ItemSizeFill {
    bool refused = false;
    QString message; // why it was refused
    SizeColumns columns;
};
ItemSizeFill fillItemSizes(SizeGridCatalogue &catalogue, int codRep, const QVariant &seqTam,
                           const std::vector<ProductSize> &sizes, const SlotTexts &captions, const SlotTexts &boxes,
                           bool noProductCheck);

// The slots of a saved item being loaded for change.
struct LoadedSlots {
    std::array<std::optional<QString>, kSizeSlots> boxes; // empty: the box keeps its text
    std::optional<double> counter1;                       // slot 1's click counter
};

// A saved item's quantities back into the slots: for a row without a grid letter
// its total into slot 1; each size's record column (numbered by SEQUENCIATAM)
// into every slot captioned with the size name.
LoadedSlots loadSavedSlots(const std::vector<ProductSize> &sizes, const SlotTexts &captions, const QVariant &tipo,
                           const QVariant &qtdTotal, const std::array<QVariant, kSizeSlots> &columns);

} // namespace repquib
