/*
 * Turns the quantities typed against a product's colours into order items. colourList gives the
 * lines with quantity 0 and the caller fills them in; the same lines then go either to
 * saveSingleLaunch, which folds them into one item, or to saveLaunchPerColour, which saves an item
 * for each line with a quantity. Both work on their own copy of the item screen, set its count
 * through setQuantity and leave the storing to ItemSave.
 */
#include "orders/launch_by_reference.h"

#include "data/dmtab.h"
#include "data/statement.h"
#include "orders/money_text.h"
#include "orders/posted_items.h"

namespace repquib {

namespace {

// The item screen with its whole quantity in the first size, as a product
// without sizes takes it.
void setQuantity(ItemEntry &entry, double quantity)
{
    // What the screen held by size is cleared, so that the quantity alone carries the count.
    entry.sizes.fill(0.0);
    entry.tipo.clear();
    entry.quantity = quantity;
}

} // namespace

std::vector<ColourLine> colourList(TDMTab &dm, int codLinha, int codClasse, int seqUsuario, bool byName)
{
    Statement colours(dm.DalmorQuibTransFB,
                      QStringLiteral("select DESCRICAO from CORPRO where CODIGOFORNECEDOR = ? and CODIGOCLASSE = ? "
                                     "and SEQUENCIA = ?")
                          + (byName ? QStringLiteral(" order by DESCRICAO") : QStringLiteral(" order by SEQUENCIACOR")));
    colours.exec({codLinha, codClasse, seqUsuario});
    std::vector<ColourLine> lines;
    while (colours.next()) {
        // Counted from the lines already held, so the first colour is 1. saveLaunchPerColour uses
        // this number as the colour key, so byName also decides which key a colour gets.
        const int item = static_cast<int>(lines.size()) + 1;
        lines.push_back({item, colours.value(0).toString(), 0, codLinha, codClasse, seqUsuario});
    }
    return lines;
}

SingleLaunch singleLaunch(const QString &productDescription, const std::vector<ColourLine> &lines)
{
    SingleLaunch launch;
    // The blank that parts the product from its first colour; each colour then brings its own
    // closing blank. AZUL 12 and VERDE 6 add up to a total of 18.
    QString colours = QStringLiteral(" ");
    for (const ColourLine &line : lines) {
        if (line.qtd == 0)
            continue;
        colours += line.referencia + QStringLiteral("->") + QString::number(line.qtd) + QStringLiteral(" ");
        launch.total += line.qtd;
    }
    launch.description = productDescription + colours;
    return launch;
}

ItemSaveResult saveSingleLaunch(TDMTab &dm, ItemEntry screen, const QString &productDescription,
                                const std::vector<ColourLine> &lines)
{
    const SingleLaunch launch = singleLaunch(productDescription, lines);
    // Quantities that cancel out, such as 5 and -5, end here too, since only lines of exactly 0
    // are skipped above.
    if (launch.total == 0)
        return {};
    screen.descricao = launch.description;
    screen.valDig = withoutThousandsDots(screen.valDig); // as the item save button reads it
    setQuantity(screen, launch.total);
    return ItemSave(dm).save(screen);
}

std::vector<ItemSaveResult> saveLaunchPerColour(TDMTab &dm, ItemEntry screen, const std::vector<ColourLine> &lines)
{
    QString suffix = screen.corP;
    if (suffix.isEmpty() || suffix == QLatin1String(".") || suffix == QLatin1String(".."))
        suffix = QStringLiteral(" ");
    const QString sequence = QString::number(screen.seqUsuario);
    // The screen's colour key stays in the description only when it is the product's sequence
    // written plainly: with sequence 3, "3" is kept and "03" gives a blank.
    if (suffix != sequence)
        suffix = QStringLiteral(" ");

    // Put in plain form once, before the loop, so that every colour is saved with the same texts:
    // "1.500,00" becomes "1500". What cannot be read becomes "0", as a percentage of "2.5" does.
    screen.valDig = plainNumberText(typedNumberOrZero(withoutThousandsDots(screen.valDig)));
    screen.percIpi = plainNumberText(typedPercentOrZero(screen.percIpi));
    screen.subTri = plainNumberText(typedPercentOrZero(screen.subTri));
    screen.launchByColour = true;

    // An order with a posting takes none of them: one refusal says why.
    if (const QString refusal = postedItemsRefusal(dm.DalmorQuib, screen.pedido); !refusal.isEmpty()) {
        ItemSaveResult refused;
        refused.message = refusal;
        refused.entry = screen;
        return {refused};
    }
    const QString description = screen.descricao;
    ItemSave save(dm);
    std::vector<ItemSaveResult> results;
    for (const ColourLine &line : lines) {
        if (line.qtd == 0)
            continue;
        // A fresh copy for each colour, so that neither the key nor the lengthened description of
        // one reaches the next.
        ItemEntry entry = screen;
        // Skipped lines keep their numbers: with quantities 0 and 4, the one item saved gets key
        // "2".
        entry.corP = QString::number(line.item);
        entry.descricao = description + QStringLiteral("  ") + line.referencia + QStringLiteral("   ") + suffix;
        setQuantity(entry, line.qtd);
        // The loop goes on whatever this result says; the caller must look at each one.
        results.push_back(save.save(entry));
    }
    return results;
}

} // namespace repquib
