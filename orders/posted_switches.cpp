/*
 * Keeps in PEDPAREMP the switch text an order was stored under and lays part of it over the
 * manufacturer's present switches when the order is read. Two functions work on all orders of a
 * manufacturer and test for a posting themselves; the ones that read, store or delete the text of
 * a single order do not. orderSwitches tests again, so a text left with an order that has lost its
 * posting has no effect.
 */
#include "orders/posted_switches.h"

#include "data/statement.h"
#include "orders/posted_figures.h"

#include <QString>

namespace repquib {

namespace {

// What an order's figures depend on: the decimals of its line totals (position 11) and how its
// cascade and taxes count (position 15: "S" the cascade on the items, "1" the typed prices with
// their taxes).
constexpr int kFigurePositions[] = {11, 15};

} // namespace

void keepSwitchesOfPostedOrders(FbConnection &main, int manufacturer, const ManufacturerFlags &before)
{
    // The first placeholder is the text written to each new row, the second the manufacturer,
    // hence the order of the values. Orders that already keep a text are skipped: if the switches
    // go from A to B and later to C, an order kept at the first change still holds A.
    Statement(main, QStringLiteral("insert into PEDPAREMP (PEDIDO, PARAMETRO) select c.PEDIDO, ? from CAPPED c "
                                   "where c.CODIGOFORNECEDOR = ? and %1 "
                                   "and not exists (select 1 from PEDPAREMP k where k.PEDIDO = c.PEDIDO)")
                        .arg(hasPostingCondition(QStringLiteral("c"))))
        .exec({before.text(), manufacturer});
}

void forgetSwitchesOfUnpostedOrders(FbConnection &main, int manufacturer)
{
    // The "not" covers all three signs of a posting only because hasPostingCondition wraps them in
    // parentheses.
    Statement(main, QStringLiteral("delete from PEDPAREMP k where exists (select 1 from CAPPED c where c.PEDIDO = k.PEDIDO "
                                   "and c.CODIGOFORNECEDOR = ? and not %1)")
                        .arg(hasPostingCondition(QStringLiteral("c"))))
        .exec({manufacturer});
}

std::optional<QString> postedSwitchesOf(FbConnection &main, int pedido)
{
    const QVariant kept =
        Statement(main, QStringLiteral("select PARAMETRO from PEDPAREMP where PEDIDO = ?")).scalar({pedido});
    // An order without a row and a row with a null PARAMETRO both count as keeping nothing.
    if (kept.isNull())
        return std::nullopt;
    return kept.toString();
}

void keepPostedSwitches(FbConnection &main, int pedido, const QString &switches)
{
    // Here an existing text is overwritten, unlike in the insert for a whole manufacturer, which
    // leaves it alone.
    Statement(main, QStringLiteral("update or insert into PEDPAREMP (PEDIDO, PARAMETRO) values (?, ?) matching (PEDIDO)"))
        .exec({pedido, switches});
}

void forgetPostedSwitches(FbConnection &main, int pedido)
{
    Statement(main, QStringLiteral("delete from PEDPAREMP where PEDIDO = ?")).exec({pedido});
}

ManufacturerFlags orderSwitches(FbConnection &main, int pedido, const ManufacturerFlags &manufacturer)
{
    Statement kept(main, QStringLiteral("select k.PARAMETRO from PEDPAREMP k join CAPPED c on c.PEDIDO = k.PEDIDO "
                                        "where k.PEDIDO = ? and %1")
                             .arg(hasPostingCondition(QStringLiteral("c"))));
    kept.exec({pedido});
    if (!kept.next())
        return manufacturer;
    const ManufacturerFlags storedUnder(kept.value(0).toString());
    // Starts from the present switches and takes back only positions 11 and 15, so a later change
    // at another position does apply to the posted order.
    ManufacturerFlags out = manufacturer;
    for (const int position : kFigurePositions)
        out.set(position, storedUnder.at(position));
    return out;
}

} // namespace repquib
