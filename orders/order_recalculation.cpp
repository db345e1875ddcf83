#include "orders/order_recalculation.h"

#include "data/dmtab.h"
#include "data/option_flags.h"
#include "data/schema.h"
#include "data/statement.h"
#include "orders/cascade_discount.h"
#include "orders/loaded_items.h"
#include "orders/money_text.h"
#include "orders/order_figures.h"
#include "orders/order_xml_copy.h"
#include "orders/posted_figures.h"
#include "orders/sender_figures.h"

#include <QHash>

#include <cmath>
#include <optional>
#include <vector>

namespace repquib {

namespace {

// The engine compares texts without their trailing blanks.
QString textKey(const QVariant &value)
{
    QString text = value.toString();
    qsizetype end = text.size();
    while (end > 0 && text.at(end - 1) == QLatin1Char(' '))
        --end;
    text.truncate(end);
    return text;
}

QString cascadeKey(const QString &product, const QString &colour)
{
    return product + QChar(0) + colour;
}

// The item columns the calculation reads, in select order.
constexpr int kKeyColumns = 6;
const QString kItemSelect = QStringLiteral(
    "select PEDIDO, FORNECEDOR, CLASSE, SEQUSUARIO, COR, SEQ, PRODUTO, QTDTOTAL, VALORDIGITADO, PERCDES, "
    "VALDES, IPIPER, SUBTRI, T1, T2, T3, T4, T5, T6, T7, T8, T9, T10, T11, T12, T13, T14, T15, "
    "PRECOUNITARIO, PRECOTOTAL, DES, ITEM "
    "from IMPPED where PEDIDO = ? order by ITEM");

// Whether a stored amount already holds the value it would be rewritten with.
bool sameAmount(const Statement &rows, int column, double value)
{
    bool ok = false;
    const double current = rows.number(column, &ok);
    return ok && std::fabs(current - value) < 0.00005;
}

// Whether an amount that may have travelled as a single-precision number (the packets carry
// them so: 24 bits, about seven digits) is the one worked out here to four decimals.
bool sentAmountAgrees(double sent, double workedOut)
{
    return std::fabs(sent - workedOut) <= 0.0001 + std::fabs(workedOut) * 2.5e-7;
}

} // namespace

OrderCalculationSwitches calculationSwitches(const QString &parEmp)
{
    const ManufacturerFlags flags(parEmp);
    return {flags.cascadeOnItems(), flags.valuedAtTypedPrices(), flags.fourDecimalValues()};
}

OrderRecalculation::OrderRecalculation(TDMTab &dm) : m_dm(dm) {}

OrderTotals OrderRecalculation::runningTotal(const RecalculationInput &input)
{
    return run(input, Writes::None);
}

OrderTotals OrderRecalculation::recalculate(const RecalculationInput &input)
{
    return run(input, Writes::OwnTransaction);
}

OrderTotals OrderRecalculation::recalculateWithin(const RecalculationInput &input)
{
    return run(input, Writes::CallersTransaction);
}

OrderTotals OrderRecalculation::calculate(const RecalculationInput &input, const QString &remark)
{
    return calculate(input, remark, OrderXmlCopy::defaultFolder());
}

OrderTotals OrderRecalculation::calculate(const RecalculationInput &input, const QString &remark,
                                          const QString &copyFolder)
{
    const OrderTotals totals = recalculate(input);
    OrderXmlCopy(m_dm, copyFolder).write(input.pedido, remark);
    return totals;
}

OrderTotals OrderRecalculation::run(const RecalculationInput &input, Writes writes)
{
    const bool write = writes != Writes::None;
    static const int kDesWidth = schemaTable(QStringLiteral("IMPPED")).column(QStringLiteral("DES"))->size;
    FbConnection &db = m_dm.DalmorQuib;
    std::optional<FbTransaction> transaction;
    if (writes == Writes::OwnTransaction)
        transaction.emplace(db);

    // Both cascades of the whole order, read once.
    std::vector<double> orderCascade;
    {
        Statement rows(db, QStringLiteral("select PERCENTUAL from PERMULFIN where PEDIDO = ? order by SEQ"));
        rows.exec({input.pedido});
        while (rows.next())
            orderCascade.push_back(rows.number(0));
    }
    QHash<QString, std::vector<double>> itemCascades;
    {
        Statement rows(db, QStringLiteral("select PRODUTO, COR, PERCENTUAL from PERMUL where PEDIDO = ? "
                                          "order by PEDIDO, SEQ"));
        rows.exec({input.pedido});
        while (rows.next())
            itemCascades[cascadeKey(textKey(rows.value(0)), textKey(rows.value(1)))].push_back(
                rows.number(2));
    }

    // The select's rows are all read at once, so a changed row is rewritten as soon as
    // it is computed.
    std::optional<Statement> updatePrices;
    std::optional<Statement> updateAll;
    std::optional<Statement> updateValueDiscount;
    QVariantList values;
    const auto rewrite = [&](const Statement &items, const RecalculatedItem &line, const QString &des,
                             const StoredItemValues &stored, bool sizesStored) {
        values.clear();
        values << line.quantity << line.unitPrice << line.lineTotal << des;
        Statement *update = nullptr;
        if (sizesStored) {
            if (!updatePrices)
                updatePrices.emplace(db, QStringLiteral(
                    "update IMPPED set QTDTOTAL = ?, PRECOUNITARIO = ?, PRECOTOTAL = ?, DES = ? where PEDIDO = ? "
                    "and FORNECEDOR = ? and CLASSE = ? and SEQUSUARIO = ? and COR = ? and SEQ = ?"));
            update = &*updatePrices;
        } else {
            if (!updateAll)
                updateAll.emplace(db, QStringLiteral(
                    "update IMPPED set QTDTOTAL = ?, PRECOUNITARIO = ?, PRECOTOTAL = ?, DES = ?, T1 = ?, T2 = ?, "
                    "T3 = ?, T4 = ?, T5 = ?, T6 = ?, T7 = ?, T8 = ?, T9 = ?, T10 = ?, T11 = ?, T12 = ?, T13 = ?, "
                    "T14 = ?, T15 = ? where PEDIDO = ? and FORNECEDOR = ? and CLASSE = ? and SEQUSUARIO = ? "
                    "and COR = ? and SEQ = ?"));
            update = &*updateAll;
            for (const double size : stored.sizes)
                values << size;
        }
        for (int i = 0; i < kKeyColumns; ++i)
            values << items.value(i);
        update->exec(values);
    };

    // An order with a posting keeps its items as they were posted: none is rewritten.
    const bool itemsKept = write && !input.knownUnposted && hasPosting(db, input.pedido);

    const QSet<int> loaded = loadedItems(db, input.pedido);

    OrderTotals totals;
    ExactSum orderValue;
    std::vector<FigureLine> figureLines;
    Statement items(db, kItemSelect);
    items.exec({input.pedido});
    while (items.next()) {
        StoredItemValues stored;
        stored.quantity = items.number(7);
        stored.typedPrice = items.number(8);
        stored.discountPercent = items.number(9);
        stored.valueDiscountPerUnit = items.number(10);
        stored.ipiRate = items.number(11);
        stored.stRate = items.number(12);
        for (int i = 0; i < 15; ++i)
            stored.sizes[i] = items.number(13 + i);
        stored.quantityLoaded = loaded.contains(items.value(31).toInt());

        const QString product = cascadeProductKey(textKey(items.value(6)));
        const QString colour = cascadeColourKey(textKey(items.value(4)));
        static const std::vector<double> none;
        const auto found = itemCascades.constFind(cascadeKey(product, colour));
        const std::vector<double> &cascade = found == itemCascades.cend() ? none : *found;
        const bool valueDiscountTaken = input.valueDiscountsFromStoredPrices && stored.valueDiscountPerUnit == 0.0;
        if (valueDiscountTaken) {
            const double before = recalculateItem(stored, cascade, orderCascade, input.switches).unitPrice;
            const double sentPrice = items.number(28);
            if (sentAmountAgrees(sentPrice, before)) {
                stored.valueDiscountPerUnit = 0;
            } else {
                stored.valueDiscountPerUnit = roundMoney(before - sentPrice);
                // Priced above what was typed (a typed price that did not travel): no discount
                // makes it, though the price is kept.
                if (stored.valueDiscountPerUnit < 0)
                    totals.unitPricesAsStored = false;
            }
        }
        const RecalculatedItem line = recalculateItem(stored, cascade, orderCascade, input.switches);

        totals.qtdTotal = roundMoney(totals.qtdTotal + line.quantity);
        totals.totDes = roundMoney(totals.totDes + line.discount);
        totals.totIpi = roundMoney(totals.totIpi + line.ipi);
        totals.totSubTri = roundMoney(totals.totSubTri + line.st);
        orderValue.add(line.orderValue);
        figureLines.push_back({line.quantity, stored.typedPrice, line.unitPrice, stored.valueDiscountPerUnit});
        if (totals.unitPricesAsStored)
            totals.unitPricesAsStored = sentAmountAgrees(items.number(28), line.unitPrice);
        if (!write || itemsKept)
            continue;

        if (valueDiscountTaken && stored.valueDiscountPerUnit != 0.0) {
            if (!updateValueDiscount)
                updateValueDiscount.emplace(db, QStringLiteral(
                    "update IMPPED set VALDES = ? where PEDIDO = ? and FORNECEDOR = ? and CLASSE = ? "
                    "and SEQUSUARIO = ? and COR = ? and SEQ = ?"));
            values.clear();
            values << stored.valueDiscountPerUnit;
            for (int i = 0; i < kKeyColumns; ++i)
                values << items.value(i);
            updateValueDiscount->exec(values);
        }

        // Sizes are written back as read; only an empty one changes (to 0), but in an item that
        // keeps them as they came.
        bool sizesStored = true;
        for (int i = 0; i < 15 && sizesStored && !input.sizesAsStored; ++i)
            sizesStored = !items.isNull(13 + i);
        // A row that already holds what it would be rewritten with is left alone. An
        // item without a discount text is written with an empty (null) one, so a stored
        // null is what it would hold again.
        const QString des = line.des.left(kDesWidth);
        const bool unchanged = sizesStored && sameAmount(items, 7, line.quantity)
            && sameAmount(items, 28, line.unitPrice) && sameAmount(items, 29, line.lineTotal)
            && (items.isNull(30) ? des.isNull() : items.value(30).toString() == des);
        if (!unchanged)
            rewrite(items, line, des, stored, sizesStored);
    }

    items.close();

    totals.valorPedido = roundMoney(orderValue.rounded() - input.orderValueDiscount);
    totals.totDes = roundMoney(totals.totDes + input.orderValueDiscount);
    totals.desMul = cascadeText(orderCascade, CascadeTextStyle::NonZeroPercents);

    // What the order keeps, and what the window shows of it, is what its printouts print: the
    // lines as they print added up, the order's cascade and its discount in value taken to the
    // cent. An order with a posting keeps what it was posted with.
    FigureTerms terms;
    terms.orderCascade = std::move(orderCascade);
    terms.cascadeInPrices = input.switches.discountOnItems;
    terms.valuedAtTypedPrices = input.switches.typedPriceWithTaxes;
    terms.lineDecimals = input.switches.fourDecimalLines ? 4 : 2;
    terms.ipi = totals.totIpi;
    terms.st = totals.totSubTri;
    terms.valueDiscount = input.orderValueDiscount;
    terms.storedTotal = totals.valorPedido;
    terms.storedDiscount = totals.totDes;
    OrderFigures figures = orderFigures(figureLines, terms);
    if (!input.knownUnposted)
        keepPostedFigures(db, input.pedido, figures);
    totals.valorPedido = figures.total;
    totals.totDes = figures.discount;
    totals.totIpi = figures.ipi;
    totals.totSubTri = figures.st;

    if (!write)
        return totals;

    // Worked out from its lines, it keeps the sender's figures no more.
    if (!itemsKept)
        forgetSenderFigures(db, input.pedido);
    const int desMulWidth = schemaTable(QStringLiteral("CAPPED")).column(QStringLiteral("DESMUL"))->size;
    Statement(db, QStringLiteral("update CAPPED set VALORPEDIDO = ?, TOTIPI = ?, TOTSUBTRI = ?, TOTDES = ?, "
                                 "DESMUL = ?, QTDTOTAL = ? where PEDIDO = ?"))
        .exec({totals.valorPedido, totals.totIpi, totals.totSubTri, totals.totDes, totals.desMul.left(desMulWidth),
               totals.qtdTotal, input.pedido});
    if (transaction)
        transaction->commit();
    return totals;
}

} // namespace repquib
