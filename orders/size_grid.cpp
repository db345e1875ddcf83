/*
 * Moves an item's quantities between the fifteen boxes on screen and the fifteen columns of its
 * record. On saving, fillItemSizes checks the product's grid number, reads the grid's titles and
 * lets placeInColumns match size names to titles; a refusal comes back in the result and nothing
 * is written here. On loading, loadSavedSlots takes the way back, from columns to boxes. Both ways
 * share forMatchedSlots, so a slot counts only while its caption agrees with the product's size
 * list.
 */
#include "orders/size_grid.h"

#include "data/dmtab.h"
#include "data/statement.h"
#include "orders/money_text.h"

#include <algorithm>
#include <cmath>

namespace repquib {

namespace {

// A whole number read from a stored value (an integer column, or its text).
std::optional<int> wholeGridNumber(const QVariant &value)
{
    // Null, empty text and text that is no whole number all give no value: " 3 " reads as 3, "3.5"
    // as nothing.
    if (value.isNull())
        return std::nullopt;
    bool ok = false;
    const int number = value.toString().trimmed().toInt(&ok);
    if (!ok)
        return std::nullopt;
    return number;
}

// The slots whose caption still names the product's size in that slot.
template <typename Visit>
void forMatchedSlots(const std::vector<ProductSize> &sizes, const SlotTexts &captions, Visit visit)
{
    // Sizes past the fifteenth have no slot and are not visited. The caption test passes over
    // slots still captioned for another product: with sizes P, M and captions P, 40, only slot 0
    // is visited.
    const int count = std::min<int>(static_cast<int>(sizes.size()), kSizeSlots);
    for (int k = 0; k < count; ++k) {
        if (sizes[k].tamanho == captions[k])
            visit(k, sizes[k]);
    }
}

} // namespace

QString sizeGridLetter(const QVariant &seqTam)
{
    const std::optional<int> grid = wholeGridNumber(seqTam);
    if (!grid || *grid == 0)
        return QStringLiteral(" ");
    if (*grid < 1 || *grid > 7)
        return QString();
    // Grid 3 gives 'A' + 3 - 1, the letter "C".
    return QString(QChar(QLatin1Char('A').unicode() + *grid - 1));
}

std::optional<int> sizeGridNumber(const QVariant &seqTam)
{
    // Unlike the letter, the number is not limited to 1..7: 0 or 9 is still looked up as a grid.
    return wholeGridNumber(seqTam);
}

SizeGridCatalogue::SizeGridCatalogue(TDMTab &dm) : m_dm(dm) {}

std::vector<ProductSize> SizeGridCatalogue::productSizes(int codLinha, int codClasse, int seqUsuario)
{
    // The order matters: a size's position in this list is its slot on the screen.
    Statement rows(m_dm.DalmorQuibTransFB,
                   QStringLiteral("select SEQUENCIATAM, TAMANHO from TAMPRO where CODIGOFORNECEDOR = ? "
                                  "and CODIGOCLASSE = ? and SEQUENCIA = ? "
                                  "order by CODIGOFORNECEDOR, CODIGOCLASSE, SEQUENCIA, SEQUENCIATAM"));
    rows.exec({codLinha, codClasse, seqUsuario});
    std::vector<ProductSize> sizes;
    while (rows.next())
        sizes.push_back({rows.value(0).toInt(), rows.value(1).toString()});
    return sizes;
}

SlotTexts SizeGridCatalogue::gridTitles(int codRep, int seq)
{
    Statement grid(m_dm.DalmorQuibTransFB,
                   QStringLiteral("select T1, T2, T3, T4, T5, T6, T7, T8, T9, T10, T11, T12, T13, T14, T15 "
                                  "from REPTAM where CODIGOREP = ? and SEQ = ?"));
    grid.exec({codRep, seq});
    SlotTexts titles;
    if (grid.next()) {
        // Reads by position, so the select must list T1 to T15 in order and as many of them as
        // kSizeSlots.
        for (int n = 0; n < kSizeSlots; ++n)
            titles[n] = grid.value(n).toString();
    }
    return titles;
}

SlotTexts slotCaptions(const std::vector<ProductSize> &sizes)
{
    SlotTexts captions;
    if (sizes.empty()) {
        captions[0] = QStringLiteral("Qtd.");
        return captions;
    }
    const int count = std::min<int>(static_cast<int>(sizes.size()), kSizeSlots);
    for (int k = 0; k < count; ++k)
        captions[k] = sizes[k].tamanho;
    return captions;
}

double clickedCounter(double counter)
{
    // A counter at -3 gives 0, not -2.
    return std::max(roundMoney(counter + 1), 0.0);
}

double totalQuantity(const std::vector<ProductSize> &sizes, const SlotTexts &captions, const SlotTexts &boxes,
                     bool noProductCheck)
{
    // Without sizes no slot can match, so the first box, captioned "Qtd.", is the whole quantity.
    if (noProductCheck || sizes.empty())
        return typedNumberOrZero(boxes[0]);
    double total = 0;
    forMatchedSlots(sizes, captions, [&](int k, const ProductSize &) { total += typedNumberOrZero(boxes[k]); });
    return total;
}

SizeColumns placeInColumns(const std::vector<ProductSize> &sizes, const SlotTexts &captions, const SlotTexts &boxes,
                           bool noProductCheck, const QString &letter, const SlotTexts &gridTitles)
{
    SizeColumns placed;
    placed.total = totalQuantity(sizes, captions, boxes, noProductCheck);
    if (noProductCheck || sizes.empty())
        return placed;
    QString unplaced;
    forMatchedSlots(sizes, captions, [&](int k, const ProductSize &size) {
        const double quantity = typedNumberOrZero(boxes[k]);
        bool inGrid = false;
        for (int n = 0; n < kSizeSlots; ++n) {
            // The search goes on after a match, so a title that stands in two columns puts the
            // quantity in both.
            if (gridTitles[n] == size.tamanho) {
                placed.tipo = letter;
                placed.columns[n] = quantity;
                inGrid = true;
            }
        }
        // Only the first such size is kept, for the message; a size left at 0 loses nothing and is
        // passed over.
        if (!inGrid && quantity != 0.0 && unplaced.isEmpty())
            unplaced = size.tamanho;
    });
    // With titles P, M and quantities P 2, XG 3, the total is 5 but the columns hold 2, so XG is
    // reported. Where no size matched a title, the type stays empty and nothing is reported.
    if (!placed.tipo.isEmpty())
        placed.outsideGrid = unplaced;
    return placed;
}

bool sizeOutsideGrid(const std::vector<ProductSize> &sizes, const QString &size, const SlotTexts &gridTitles)
{
    const auto isTitle = [&gridTitles](const QString &name) {
        return std::find(gridTitles.begin(), gridTitles.end(), name) != gridTitles.end();
    };
    if (isTitle(size))
        return false;
    return std::any_of(sizes.begin(), sizes.end(), [&](const ProductSize &other) { return isTitle(other.tamanho); });
}

QString sizeOutsideGridMessage(const QString &size)
{
    return QStringLiteral("O TAMANHO %1 NÃO ESTÁ NA GRADE DE TAMANHOS DA REPRESENTADA - A QUANTIDADE NÃO PODE SER LANÇADA")
        .arg(size);
}

ItemSizeFill fillItemSizes(SizeGridCatalogue &catalogue, int codRep, const QVariant &seqTam,
                           const std::vector<ProductSize> &sizes, const SlotTexts &captions, const SlotTexts &boxes,
                           bool noProductCheck)
{
    ItemSizeFill fill;
    if (noProductCheck || sizes.empty()) {
        // Only the total is filled here, so the grid number is not needed and an unreadable one
        // refuses nothing.
        fill.columns = placeInColumns(sizes, captions, boxes, noProductCheck, QString(), {});
        return fill;
    }
    const std::optional<int> grid = sizeGridNumber(seqTam);
    if (!grid) {
        fill.refused = true;
        fill.message = kNoSizeGridMessage;
        return fill;
    }
    fill.columns = placeInColumns(sizes, captions, boxes, false, sizeGridLetter(seqTam),
                                  catalogue.gridTitles(codRep, *grid));
    // The columns stay filled on this refusal, so the caller must look at `refused` before using
    // them.
    if (!fill.columns.outsideGrid.isEmpty()) {
        fill.refused = true;
        fill.message = sizeOutsideGridMessage(fill.columns.outsideGrid);
    }
    return fill;
}

// A saved quantity goes back with the decimals it was saved with (only the first box
// takes a comma, but an item saved again must keep what it holds).
LoadedSlots loadSavedSlots(const std::vector<ProductSize> &sizes, const SlotTexts &captions, const QVariant &tipo,
                           const QVariant &qtdTotal, const std::array<QVariant, kSizeSlots> &columns)
{
    LoadedSlots loaded;
    if (tipo.isNull() || tipo.toString().isEmpty()) {
        bool ok = false;
        // A null total leaves `ok` false, so the first box keeps its text instead of showing 0.
        const double total = qtdTotal.isNull() ? 0.0 : qtdTotal.toDouble(&ok);
        if (ok && std::isfinite(total)) {
            loaded.boxes[0] = plainNumberText(total);
            loaded.counter1 = total;
        }
    }
    forMatchedSlots(sizes, captions, [&](int, const ProductSize &size) {
        const int s = size.sequenciaTam;
        // SEQUENCIATAM counts from 1 and the array from 0: size 4 reads columns[3]. A number
        // outside 1..15 has no column, and its box is left alone.
        if (s < 1 || s > kSizeSlots)
            return;
        bool ok = false;
        const QVariant &column = columns[s - 1];
        double quantity = column.isNull() ? 0.0 : column.toDouble(&ok);
        // A null or unreadable column shows as 0 here, which clears what the box held before.
        if (!ok || !std::isfinite(quantity))
            quantity = 0;
        for (int k = 0; k < kSizeSlots; ++k) {
            if (captions[k] != size.tamanho)
                continue;
            loaded.boxes[k] = plainNumberText(quantity);
            if (k == 0)
                loaded.counter1 = quantity;
        }
    });
    return loaded;
}

} // namespace repquib
