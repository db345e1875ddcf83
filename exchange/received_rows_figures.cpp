/*
 * Works out the figures of a received order on its rows in memory, so that they can be stored with
 * the figures already in place. Rows that could be read back in more than one order are turned
 * away untouched. The others become a TypedOrder, which is calculated outright when value and
 * pieces came as zero, and otherwise set against the sender's figures to find what was typed. The
 * results go back into the same rows and header. Discount steps pair with their rows by position,
 * items through an index list, and both pairings must hold until the writing back is done.
 */
#include "exchange/received_rows_figures.h"

#include "data/fixed_point.h"
#include "data/option_flags.h"
#include "data/schema.h"
#include "orders/cascade_discount.h"
#include "orders/items_loaded_at_sender.h"
#include "orders/order_recalculation.h"
#include "orders/order_working_out.h"
#include "orders/sent_order_typing.h"
#include "orders/typed_order.h"
#include "orders/worked_out_store.h"

#include <algorithm>
#include <cmath>

namespace repquib {

namespace {

// A column of a table: its place in the table's rows, and whether it is of fixed point.
struct Column {
    // -1 stands for a column the schema lacks. Rows are read at this place directly, so the names
    // looked up below have to be in the schema.
    int place = -1;
    bool fixed = false;
};

// The place is the column's index in the schema's list, so a row must hold its values in that same
// order. Names match without regard to case; Money and Decimal columns count as fixed point.
Column columnOf(const char *table, const char *name)
{
    const std::vector<ColumnDef> &columns = schemaTable(QLatin1String(table)).columns;
    for (std::size_t i = 0; i < columns.size(); ++i) {
        if (columns[i].name.compare(QLatin1String(name), Qt::CaseInsensitive) == 0)
            return {static_cast<int>(i), columns[i].type == ColumnType::Money || columns[i].type == ColumnType::Decimal};
    }
    return {};
}

// The columns of the item rows the reading of what was typed and the working-out use.
struct ItemColumns {
    Column item = columnOf("IMPPED", "ITEM");
    Column product = columnOf("IMPPED", "PRODUTO");
    Column colour = columnOf("IMPPED", "COR");
    Column quantity = columnOf("IMPPED", "QTDTOTAL");
    Column typedPrice = columnOf("IMPPED", "VALORDIGITADO");
    Column discountPercent = columnOf("IMPPED", "PERCDES");
    Column valueDiscount = columnOf("IMPPED", "VALDES");
    Column ipiRate = columnOf("IMPPED", "IPIPER");
    Column stRate = columnOf("IMPPED", "SUBTRI");
    Column unitPrice = columnOf("IMPPED", "PRECOUNITARIO");
    Column lineTotal = columnOf("IMPPED", "PRECOTOTAL");
    Column des = columnOf("IMPPED", "DES");
    // The sizes are read at this place plus 0 to 14, so the 15 size columns have to stand side by
    // side in the schema, starting at T1.
    Column firstSize = columnOf("IMPPED", "T1");
    bool sizesFixed = columnOf("IMPPED", "T1").fixed;
};

const ItemColumns &itemColumns()
{
    // Built on the first call and kept, so that the schema is searched by name once and not again
    // for each row.
    static const ItemColumns columns;
    return columns;
}

struct StepColumns {
    Column product = columnOf("PERMUL", "PRODUTO");
    Column colour = columnOf("PERMUL", "COR");
    Column seq = columnOf("PERMUL", "SEQ");
    Column percent = columnOf("PERMUL", "PERCENTUAL");
    Column orderSeq = columnOf("PERMULFIN", "SEQ");
    Column orderPercent = columnOf("PERMULFIN", "PERCENTUAL");
};

const StepColumns &stepColumns()
{
    static const StepColumns columns;
    return columns;
}

// A number as its column keeps it and hands it back: 0 for a null, `read` false then.
double kept(const QVariant &value, bool fixed, bool *read = nullptr)
{
    if (read)
        *read = !value.isNull();
    if (value.isNull())
        return 0;
    const double number = value.toDouble();
    // Fixed-point numbers pass through keptInFixedPoint, so that the figures are worked out from
    // what the column will hold and not from the digits that came. Other numbers are used as they
    // are.
    return fixed ? keptInFixedPoint(number, 4) : number;
}

double kept(const QVariantList &row, const Column &column, bool *read = nullptr)
{
    return kept(row.at(column.place), column.fixed, read);
}

double keptHeader(const QVariantMap &header, const char *column)
{
    static const Column value = columnOf("CAPPED", "VALORPEDIDO");
    static const Column pieces = columnOf("CAPPED", "QTDTOTAL");
    static const Column balance = columnOf("CAPPED", "SALDOPEDIDO");
    static const Column delivered = columnOf("CAPPED", "VALORENTREGUE");
    static const Column valueDiscount = columnOf("CAPPED", "VALDESDIG");
    // The header is a map by column name, so only the fixed-point flag comes from the schema. A
    // name outside the first four, such as TOTDES or TOTIPI, goes by the flag of VALDESDIG. A
    // column the header lacks counts as 0, like a null.
    const QLatin1String name(column);
    const Column &of = name == QLatin1String("VALORPEDIDO")     ? value
                       : name == QLatin1String("QTDTOTAL")      ? pieces
                       : name == QLatin1String("SALDOPEDIDO")   ? balance
                       : name == QLatin1String("VALORENTREGUE") ? delivered
                                                                : valueDiscount;
    return kept(header.value(name), of.fixed);
}

// The engine compares texts without their trailing blanks.
QString textKey(const QVariant &value)
{
    // The rows hold their texts as texts: taken as they are, without a conversion.
    QString text = value.typeId() == QMetaType::QString ? *static_cast<const QString *>(value.constData())
                                                        : value.toString();
    // "AB  " and "AB" both give "AB", so they meet under one cascade key. Leading blanks stay, and
    // a text of blanks alone becomes empty.
    qsizetype end = text.size();
    while (end > 0 && text.at(end - 1) == QLatin1Char(' '))
        --end;
    text.truncate(end);
    return text;
}

// A step of an item cascade as the tables hand it back.
struct ItemStep {
    QString cascade; // TypedOrder::cascadeKey of its product and colour
    int seq = 0;
    double percent = 0;
};

// Gives one step for each row of itemDiscounts, in the same order. dropCascades finds the row of a
// step by that shared position.
std::vector<ItemStep> itemStepsOf(const ReceivedOrderRows &rows)
{
    const StepColumns &columns = stepColumns();
    std::vector<ItemStep> steps;
    steps.reserve(rows.itemDiscounts.size());
    for (const QVariantList &row : rows.itemDiscounts)
        steps.push_back({TypedOrder::cascadeKey(textKey(row.at(columns.product.place)), textKey(row.at(columns.colour.place))),
                         row.at(columns.seq.place).toInt(), kept(row, columns.percent)});
    return steps;
}

// Whether the tables would hand the rows back in one order only: each item under a number of
// its own, each step of an item cascade once.
bool inOneOrder(const ReceivedOrderRows &rows, const std::vector<ItemStep> &steps)
{
    std::vector<int> items;
    items.reserve(rows.items.size());
    for (const QVariantList &item : rows.items) {
        const QVariant number = item.at(itemColumns().item.place);
        if (number.isNull())
            return false;
        items.push_back(number.toInt());
    }
    // Sorting puts equal numbers side by side: 3, 1, 3 becomes 1, 3, 3 and is refused, while 3, 1,
    // 2 passes.
    std::sort(items.begin(), items.end());
    if (std::adjacent_find(items.begin(), items.end()) != items.end())
        return false;
    // Holds pointers to the cascade keys to spare copying the texts; they stay good because
    // `steps` is not altered here.
    std::vector<std::pair<int, const QString *>> seen;
    seen.reserve(steps.size());
    for (const ItemStep &step : steps)
        seen.emplace_back(step.seq, &step.cascade);
    std::sort(seen.begin(), seen.end(), [](const auto &a, const auto &b) {
        return a.first != b.first ? a.first < b.first : *a.second < *b.second;
    });
    // The keys are compared by their text. The pairs' own comparison would look at the addresses,
    // which differ for two steps even when their keys are equal.
    return std::adjacent_find(seen.begin(), seen.end(), [](const auto &a, const auto &b) {
               return a.first == b.first && *a.second == *b.second;
           }) == seen.end();
}

// The items of the rows as they came that a load set at the sender.
std::vector<int> loadedAtSenderOf(const ReceivedOrderRows &rows)
{
    const ItemColumns &columns = itemColumns();
    std::vector<ReceivedItem> items;
    items.reserve(rows.items.size());
    for (const QVariantList &row : rows.items) {
        // The middle figure, the sum of the sizes, starts at 0 and is filled by the loop below. A
        // row with QTDTOTAL 12 and sizes 4, 4 and 2 is handed over as 12 pieces against 10; null
        // sizes add nothing.
        ReceivedItem item{row.at(columns.item.place).toInt(), {kept(row, columns.quantity), 0, kept(row, columns.lineTotal)}};
        for (int size = 0; size < 15; ++size)
            item.count.sizesSum += kept(row.at(columns.firstSize.place + size), columns.sizesFixed);
        items.push_back(item);
    }
    return itemsLoadedAtSender(items, keptHeader(rows.header, "QTDTOTAL"));
}

// What readTypedOrder reads of the order once the rows are stored and the items loaded at the
// sender recorded. The items in item order, `order` giving for each its place among the rows.
TypedOrder typedOrderOfRows(const ReceivedOrderRows &rows, std::vector<ItemStep> steps, const std::vector<int> &loaded,
                            std::vector<std::size_t> &order)
{
    TypedOrder typed;
    typed.found = true;
    typed.manufacturer = rows.header.value(QStringLiteral("CODIGOFORNECEDOR"));
    typed.valueDiscount = keptHeader(rows.header, "VALDESDIG");

    const StepColumns &stepsOf = stepColumns();
    std::vector<std::pair<int, double>> orderSteps;
    orderSteps.reserve(rows.orderDiscounts.size());
    for (const QVariantList &row : rows.orderDiscounts)
        orderSteps.emplace_back(row.at(stepsOf.orderSeq.place).toInt(), kept(row, stepsOf.orderPercent));
    // The cascade follows SEQ and not the order of arrival: SEQ 2 at 5 and SEQ 1 at 10 give the
    // cascade 10, 5. Steps of equal SEQ keep the order they came in.
    std::stable_sort(orderSteps.begin(), orderSteps.end(),
                     [](const auto &a, const auto &b) { return a.first < b.first; });
    for (const auto &[seq, percent] : orderSteps)
        typed.orderCascade.push_back(percent);

    // `steps` is this function's own copy. Sorting the caller's list instead would break its
    // pairing with the discount rows, which dropCascades still needs.
    std::stable_sort(steps.begin(), steps.end(), [](const ItemStep &a, const ItemStep &b) { return a.seq < b.seq; });
    for (const ItemStep &step : steps)
        typed.itemCascades[step.cascade].push_back(step.percent);

    const ItemColumns &columns = itemColumns();
    std::vector<std::pair<int, std::size_t>> numbered;
    numbered.reserve(rows.items.size());
    for (std::size_t i = 0; i < rows.items.size(); ++i)
        numbered.emplace_back(rows.items[i].at(columns.item.place).toInt(), i);
    // Rows numbered 3, 1, 2 sort into the pairs (1, 1), (2, 2), (3, 0), so `order` becomes 1, 2,
    // 0: the first typed item is found at rows.items[1].
    std::sort(numbered.begin(), numbered.end());
    order.clear();
    typed.items.reserve(numbered.size());
    for (const auto &[number, at] : numbered) {
        order.push_back(at);
        const QVariantList &row = rows.items[at];
        TypedItem item;
        item.item = number;
        item.cascadeProduct = cascadeProductKey(textKey(row.at(columns.product.place)));
        item.cascadeColour = cascadeColourKey(textKey(row.at(columns.colour.place)));
        StoredItemValues &values = item.typed;
        values.quantity = kept(row, columns.quantity);
        values.typedPrice = kept(row, columns.typedPrice);
        values.discountPercent = kept(row, columns.discountPercent);
        values.valueDiscountPerUnit = kept(row, columns.valueDiscount);
        values.ipiRate = kept(row, columns.ipiRate);
        values.stRate = kept(row, columns.stRate);
        for (int size = 0; size < 15; ++size) {
            bool read = false;
            // A null size and a size of 0 both read as 0; sizeEmpty is what still tells them
            // apart.
            values.sizes[size] = kept(row.at(columns.firstSize.place + size), columns.sizesFixed, &read);
            item.sizeEmpty[static_cast<std::size_t>(size)] = !read;
        }
        values.quantityLoaded = std::find(loaded.begin(), loaded.end(), number) != loaded.end();
        // The quantity is taken twice: above as typed data the working-out may use, here as the
        // figure the row came with. The "Read" flags tell a null from a real 0.
        item.storedQuantity = kept(row, columns.quantity, &item.storedQuantityRead);
        item.storedUnitPrice = kept(row, columns.unitPrice, &item.storedUnitPriceRead);
        item.storedLineTotal = kept(row, columns.lineTotal, &item.storedLineTotalRead);
        const QVariant des = row.at(columns.des.place);
        // A null stays a null, though typed as text, so that it is not taken for an empty text.
        item.storedDes = des.isNull() ? QVariant(QMetaType(QMetaType::QString)) : QVariant(des.toString());
        typed.items.push_back(std::move(item));
    }
    return typed;
}

// The rows as storeSentTyping and storeWorkedOutItems leave them stored; without `worked`, their
// figures as they came.
void writeIntoItems(ReceivedOrderRows &rows, const std::vector<std::size_t> &order, const TypedOrder &received,
                    const TypedOrder &typed, const WorkedOutOrder *worked, bool sizesAsStored)
{
    // Position i means the same item in `order`, `received`, `typed` and the worked lines, and
    // order[i] leads to its row. Changing the order of one of them alone would write figures into
    // another item's row.
    const ItemColumns &columns = itemColumns();
    for (std::size_t i = 0; i < order.size(); ++i) {
        QVariantList &row = rows.items[order[i]];
        const StoredItemValues &after = typed.items[i].typed;
        // Only the columns of the change found are written, so the typed values of the other items
        // stay exactly as they came.
        switch (sentTypingChange(received.items[i].typed, after)) {
        case SentTypingChange::None:
            break;
        case SentTypingChange::TypedPrice:
            row[columns.typedPrice.place] = after.typedPrice;
            row[columns.discountPercent.place] = after.discountPercent;
            row[columns.valueDiscount.place] = after.valueDiscountPerUnit;
            break;
        case SentTypingChange::ValueDiscount:
            row[columns.valueDiscount.place] = after.valueDiscountPerUnit;
            break;
        }
        if (!worked)
            continue;
        const RecalculatedItem &line = worked->lines[i];
        // Quantity, prices and DES are written together or not at all. The sizes have a flag of
        // their own, since they may stay as they came while the rest is written.
        const WorkedOutItemWrite write = workedOutItemWrite(typed.items[i], line, sizesAsStored);
        if (!write.write)
            continue;
        row[columns.quantity.place] = line.quantity;
        row[columns.unitPrice.place] = line.unitPrice;
        row[columns.lineTotal.place] = line.lineTotal;
        row[columns.des.place] = write.des;
        if (write.sizes) {
            for (int size = 0; size < 15; ++size)
                row[columns.firstSize.place + size] = after.sizes[size];
        }
    }
}

void dropCascades(ReceivedOrderRows &rows, const std::vector<ItemStep> &steps, const TypedOrder &received,
                  const SentTyping &typing)
{
    const QStringList dropped = droppedItemCascades(received, typing);
    if (!dropped.isEmpty()) {
        // Row i is judged by steps[i], so nothing may add, remove or reorder the item discount
        // rows before this point. Once rows are dropped, the steps no longer line up with them and
        // must not be used for this again.
        std::vector<QVariantList> kept;
        for (std::size_t i = 0; i < rows.itemDiscounts.size(); ++i) {
            if (!dropped.contains(steps[i].cascade))
                kept.push_back(std::move(rows.itemDiscounts[i]));
        }
        rows.itemDiscounts = std::move(kept);
    }
    if (droppedOrderCascade(received, typing))
        rows.orderDiscounts.clear();
}

// Inserting replaces what the header held under each of these columns and leaves its other columns
// alone.
void writeIntoHeader(QVariantMap &header, const OrderTotals &totals)
{
    for (const auto &[column, value] : workedOutHeaderValues(totals))
        header.insert(column, value);
}

} // namespace

// Answers nothing before its first write, so a caller that gets no result still holds the rows as
// they came. From there a posting or a lack of items ends the work early, an order of zeros is
// calculated, and the remaining orders have their typing found first.
std::optional<ReceivedRowsFigures> workOutReceivedRows(ReceivedOrderRows &rows, SwitchesInPlace &switches)
{
    const std::vector<ItemStep> steps = itemStepsOf(rows);
    if (!inOneOrder(rows, steps))
        return std::nullopt;
    QVariantMap &header = rows.header;
    // These are taken before the header is written over. The balance test at the end needs the
    // value as received, which by then is gone from the header.
    const double value = keptHeader(header, "VALORPEDIDO");
    const double pieces = keptHeader(header, "QTDTOTAL");
    const double balance = keptHeader(header, "SALDOPEDIDO");
    const double delivered = keptHeader(header, "VALORENTREGUE");
    ReceivedRowsFigures result;
    // Found ahead of the return below, so the loaded items are named even for an order whose
    // figures stay NotStored.
    result.loadedAtSender = loadedAtSenderOf(rows);
    // With a posting, or without items, it keeps what it came with.
    if (delivered != 0 || rows.items.empty())
        return result;
    // An order without a manufacturer counts with no switch on.
    const QVariant manufacturer = header.value(QStringLiteral("CODIGOFORNECEDOR"));
    const ManufacturerFlags now = manufacturer.isNull() ? ManufacturerFlags() : switches.of(manufacturer.toInt());
    const OrderCalculationSwitches here = calculationSwitches(now.text());

    std::vector<std::size_t> order;
    const TypedOrder received = typedOrderOfRows(rows, steps, result.loadedAtSender, order);
    result.figures = ReceivedFigures::Calculated;
    OrderTotals totals;
    if (value == 0 && pieces == 0) {
        // Sent before its calculation: calculated here from what was typed.
        const WorkedOutOrder worked = workOutOrder(received, here);
        // `received` stands for both the typing before and after, so there is no change of typing
        // to write, only the worked-out figures.
        writeIntoItems(rows, order, received, received, &worked, false);
        totals = worked.totals;
    } else {
        // The sender's totals are read from the header here, before the totals worked out below
        // take their place.
        const SentTyping typing = typingOfSentOrder(
            received,
            sentFiguresOf(received, value, keptHeader(header, "TOTDES"), keptHeader(header, "TOTIPI"),
                          keptHeader(header, "TOTSUBTRI")),
            here);
        dropCascades(rows, steps, received, typing);
        // Written only on a difference, so an unchanged discount keeps the very value that came, a
        // null included.
        if (typing.typed.valueDiscount != received.valueDiscount)
            header.insert(QStringLiteral("VALDESDIG"), typing.typed.valueDiscount);
        if (typing.kept) {
            // No typed data give back what the sender stated: it keeps the value, discount and taxes
            // it came with, its lines their unit prices; its pieces and line totals are its lines'
            // where typed data keep those prices.
            result.figures = ReceivedFigures::Retyped;
            // Both ways out of this branch return before the end of the function, so neither the
            // full totals nor the balance are written over what the sender stated.
            result.kept = KeptAsSent{0, value, typing.hereTotal};
            if (!typing.linesKept) {
                // With no working-out passed, only the typed columns that changed are written;
                // quantities, prices and sizes stay as they came.
                writeIntoItems(rows, order, received, typing.typed, nullptr, true);
                return result;
            }
            const WorkedOutOrder worked = workOutOrder(typing.typed, here);
            writeIntoItems(rows, order, received, typing.typed, &worked, true);
            for (const auto &[column, figure] : workedOutHeaderValues(worked.totals, HeaderColumns::PiecesAndCascade))
                header.insert(column, figure);
            return result;
        }
        // Lines that the typing already brings are handed on as they are; without them the lines
        // are worked out from the typed data.
        const WorkedOutOrder worked = typing.linesHere ? workOutOrderWithLines(typing.typed, *typing.linesHere, here)
                                                     : workOutOrder(typing.typed, here);
        writeIntoItems(rows, order, received, typing.typed, &worked, true);
        totals = worked.totals;
        if (typing.retyped)
            result.figures = ReceivedFigures::Retyped;
    }
    // The totals go in first, because the balance below is worked out from the VALORPEDIDO just
    // written. Say openOrderBalance gives 250.00 for the received value: a balance received as
    // 250.00 follows the new value, while one received as 200.00 is 50.00 away, over the 0.005
    // allowed, and stays.
    writeIntoHeader(header, totals);
    // A balance that was its value as received becomes its value as stored.
    if (std::fabs(balance - openOrderBalance(value, delivered)) < 0.005)
        header.insert(QStringLiteral("SALDOPEDIDO"), openOrderBalance(keptHeader(header, "VALORPEDIDO"), delivered));
    return result;
}

} // namespace repquib
