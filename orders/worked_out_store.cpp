/*
 * Compares each item's worked-out figures with those its row held when it was read and updates the
 * rows that differ; the header is written without such a comparison. workedOutItemWrite decides
 * for one item and storeWorkedOutItems carries it out, while workedOutHeaderValues supplies the
 * columns from which storeWorkedOutHeader builds its update. A row changed since readTypedOrder
 * read it is still judged by the older figures.
 */
#include "orders/worked_out_store.h"

#include "data/column_widths.h"
#include "data/statement.h"
#include "orders/order_working_out.h"
#include "orders/typed_order.h"

#include <QStringList>

#include <cmath>
#include <optional>

namespace repquib {

namespace {

bool sameAmount(bool read, double stored, double value)
{
    // The tolerance is half of the fourth decimal: 12.34004 against a stored 12.34 is the same,
    // 12.3401 is not. An amount that was not read never matches, so its row is written.
    return read && std::fabs(stored - value) < 0.00005;
}

} // namespace

WorkedOutItemWrite workedOutItemWrite(const TypedItem &item, const RecalculatedItem &line, bool sizesAsStored)
{
    static const int desWidth = columnWidth(QStringLiteral("IMPPED"), QStringLiteral("DES"));
    WorkedOutItemWrite write;
    // Sizes are written back as read; only an empty one changes (to 0), but in an order that
    // keeps them as they came.
    bool sizesStored = true;
    // Stops at the first empty size. With sizesAsStored the loop does not run, sizesStored stays
    // true and empty sizes give no reason to write.
    for (int size = 0; size < 15 && sizesStored && !sizesAsStored; ++size)
        sizesStored = !item.sizeEmpty[size];
    write.sizes = !sizesStored;
    // An item without a discount text is written with an empty (null) one, so a stored null
    // is what it would hold again.
    write.des = line.des.left(desWidth);
    // The text is compared as cut to its column, so one too long for it is not rewritten each
    // time. QString's == takes null and empty as equal, hence the isNull test for a stored null.
    write.write = !(sizesStored && sameAmount(item.storedQuantityRead, item.storedQuantity, line.quantity)
                    && sameAmount(item.storedUnitPriceRead, item.storedUnitPrice, line.unitPrice)
                    && sameAmount(item.storedLineTotalRead, item.storedLineTotal, line.lineTotal)
                    && (item.storedDes.isNull() ? write.des.isNull() : item.storedDes.toString() == write.des));
    return write;
}

void storeWorkedOutItems(FbConnection &main, const TypedOrder &order, const WorkedOutOrder &worked, bool sizesAsStored)
{
    std::optional<Statement> updatePrices;
    std::optional<Statement> updateAll;
    QVariantList values;
    for (std::size_t i = 0; i < order.items.size(); ++i) {
        const TypedItem &item = order.items[i];
        // Lines and items are paired by position, so `worked` has to come from this same order
        // with its items unmoved.
        const RecalculatedItem &line = worked.lines[i];
        const WorkedOutItemWrite write = workedOutItemWrite(item, line, sizesAsStored);
        if (!write.write)
            continue;
        values.clear();
        values << line.quantity << line.unitPrice << line.lineTotal << write.des;
        Statement *update = nullptr;
        if (!write.sizes) {
            if (!updatePrices)
                updatePrices.emplace(main, QStringLiteral(
                    "update IMPPED set QTDTOTAL = ?, PRECOUNITARIO = ?, PRECOTOTAL = ?, DES = ? where PEDIDO = ? "
                    "and FORNECEDOR = ? and CLASSE = ? and SEQUSUARIO = ? and COR = ? and SEQ = ?"));
            update = &*updatePrices;
        } else {
            if (!updateAll)
                updateAll.emplace(main, QStringLiteral(
                    "update IMPPED set QTDTOTAL = ?, PRECOUNITARIO = ?, PRECOTOTAL = ?, DES = ?, T1 = ?, T2 = ?, "
                    "T3 = ?, T4 = ?, T5 = ?, T6 = ?, T7 = ?, T8 = ?, T9 = ?, T10 = ?, T11 = ?, T12 = ?, T13 = ?, "
                    "T14 = ?, T15 = ? where PEDIDO = ? and FORNECEDOR = ? and CLASSE = ? and SEQUSUARIO = ? "
                    "and COR = ? and SEQ = ?"));
            update = &*updateAll;
            for (const double size : item.typed.sizes)
                values << size;
        }
        // Appends the six key values one by one, in the order of the where clause: 10 parameters
        // in all without sizes, 25 with them.
        values << item.key;
        update->exec(values);
    }
}

std::vector<std::pair<QString, QVariant>> workedOutHeaderValues(const OrderTotals &totals, HeaderColumns columns)
{
    // A cascade too long for its column is kept as far as it fits.
    static const int desMulWidth = columnWidth(QStringLiteral("CAPPED"), QStringLiteral("DESMUL"));
    // Columns left out of this list stay as stored, since the update names no others.
    if (columns == HeaderColumns::PiecesAndCascade)
        return {{QStringLiteral("DESMUL"), totals.desMul.left(desMulWidth)}, {QStringLiteral("QTDTOTAL"), totals.qtdTotal}};
    return {{QStringLiteral("VALORPEDIDO"), totals.valorPedido}, {QStringLiteral("TOTIPI"), totals.totIpi},
            {QStringLiteral("TOTSUBTRI"), totals.totSubTri},     {QStringLiteral("TOTDES"), totals.totDes},
            {QStringLiteral("DESMUL"), totals.desMul.left(desMulWidth)}, {QStringLiteral("QTDTOTAL"), totals.qtdTotal}};
}

void storeWorkedOutHeader(FbConnection &main, int pedido, const OrderTotals &totals, HeaderColumns written)
{
    QStringList columns;
    QVariantList values;
    // Column and value are added together, so each placeholder meets its value; the order number
    // follows last, for the where clause.
    for (const auto &[column, value] : workedOutHeaderValues(totals, written)) {
        columns << column + QStringLiteral(" = ?");
        values << value;
    }
    values << pedido;
    Statement(main, QStringLiteral("update CAPPED set %1 where PEDIDO = ?").arg(columns.join(QStringLiteral(", "))))
        .exec(values);
}

} // namespace repquib
