/*
 * Reads and changes the IMPPED rows of one order and their discount steps in PERMUL. Public
 * changes open a transaction, refuse an order with posted items, write, and then mark the order
 * uncalculated or recalculate it before the commit. The helpers ending in Within, like insertStep,
 * storeSizeSum and settleDeletion, open no transaction and rely on the caller's. Column names are
 * placed in the SQL text, so they must come from fixed lists, while values are bound as
 * parameters.
 */
#include "order_items/order_item_list.h"

#include "data/dmtab.h"
#include "data/statement.h"
#include "orders/loaded_items.h"
#include "orders/money_text.h"
#include "orders/order_calculation.h"
#include "orders/order_write.h"
#include "orders/posted_items.h"
#include "orders/switch_change_figures.h"
#include "orders/uncalculated_order.h"

#include <QStringList>

#include <algorithm>

namespace repquib {

namespace {

// listedItem reads these columns by position, so a change of order here must be made there too.
const QString kItemColumns = QStringLiteral("ITEM, FORNECEDOR, CLASSE, SEQUSUARIO, SEQ, COR, PRODUTO, COMPLEMENTO");

ListedItem listedItem(const Statement &row)
{
    return {row.value(0).toInt(), row.value(1).toInt(), row.value(2).toInt(), row.value(3).toInt(),
            row.value(4).toInt(), row.value(5).toString(), row.value(6).toString(), row.value(7).toString()};
}

// Accepts T followed by a number from 1 to kSizeSlots: T1 passes, while T0 and TOTAL do not.
bool isSizeColumn(const QString &column)
{
    if (!column.startsWith(QLatin1Char('T')))
        return false;
    bool ok = false;
    const int n = column.mid(1).toInt(&ok);
    return ok && n >= 1 && n <= kSizeSlots;
}

const QStringList &textColumns()
{
    static const QStringList columns{QStringLiteral("PRODUTO"), QStringLiteral("DESCRICAO"),
                                     QStringLiteral("COMPLEMENTO"), QStringLiteral("COR")};
    return columns;
}

const QStringList &numberColumns()
{
    static const QStringList columns{QStringLiteral("VALORDIGITADO"), QStringLiteral("QTDTOTAL"),
                                     QStringLiteral("PRECOUNITARIO"), QStringLiteral("SUBTRI"),
                                     QStringLiteral("IPIPER"), QStringLiteral("VALDES")};
    return columns;
}

// A column that names the item for people without entering its figures.
bool describesOnly(const QString &column)
{
    return column == QLatin1String("DESCRICAO") || column == QLatin1String("COMPLEMENTO");
}

// These columns are also in numberColumns, so updateCell has to test for them first or their
// percentage check would be skipped.
bool isRateColumn(const QString &column)
{
    return column == QLatin1String("SUBTRI") || column == QLatin1String("IPIPER");
}

} // namespace

OrderItemList::OrderItemList(TDMTab &dm, int pedido)
    : m_dm(dm), m_pedido(pedido), m_pricing(dm, pedido), m_cascades(dm, pedido)
{
}

// The rows are read to the end into a vector, so callers can delete items or insert steps while
// they walk the result.
std::vector<ListedItem> OrderItemList::items()
{
    Statement rows(m_dm.DalmorQuib,
                   QStringLiteral("select %1 from IMPPED where PEDIDO = ? order by ITEM").arg(kItemColumns));
    rows.exec({m_pedido});
    std::vector<ListedItem> result;
    while (rows.next())
        result.push_back(listedItem(rows));
    return result;
}

// The names are joined into the statement and the values come back in the same order, one list per
// item.
std::vector<QVariantList> OrderItemList::gridRows(const QStringList &columns)
{
    Statement rows(m_dm.DalmorQuib, QStringLiteral("select %1 from IMPPED where PEDIDO = ? order by ITEM")
                                        .arg(columns.join(QStringLiteral(", "))));
    rows.exec({m_pedido});
    std::vector<QVariantList> result;
    while (rows.next()) {
        QVariantList row;
        for (qsizetype c = 0; c < columns.size(); ++c)
            row << rows.value(static_cast<int>(c));
        result.push_back(row);
    }
    return result;
}

// Empty when the order has no such item, for instance after it was deleted.
std::optional<ListedItem> OrderItemList::item(int item)
{
    Statement row(m_dm.DalmorQuib,
                  QStringLiteral("select %1 from IMPPED where PEDIDO = ? and ITEM = ?").arg(kItemColumns));
    row.exec({m_pedido, item});
    if (!row.next())
        return std::nullopt;
    return listedItem(row);
}

// Looks the product up first, then its sizes and the titles of its grid. A missing product, or one
// with an empty factory code, returns with productFound false and no editable column. A product
// without sizes or grid titles gets only the first column, and any other gets a column for each of
// its sizes.
ListSizeColumns OrderItemList::sizeColumns(int fornecedor, int classe, int seqUsuario)
{
    ListSizeColumns result;
    Statement product(m_dm.DalmorQuibTransFB, QStringLiteral("select COD_DA_FABRICA, SEQTAM from PRODUTO "
                                                             "where COD_LINHA = ? and COD_CLASSE = ? and SEQ_USUARIO = ?"));
    product.exec({fornecedor, classe, seqUsuario});
    if (!product.next() || product.value(0).toString().isEmpty())
        return result;
    result.productFound = true;
    // A SEQTAM that is null or no number must not be looked up as grid 0, so it yields empty
    // titles and the single-column case below.
    bool gridReadable = false;
    const int grid = product.value(1).toInt(&gridReadable);
    product.close();

    SizeGridCatalogue catalogue(m_dm);
    const std::vector<ProductSize> sizes = catalogue.productSizes(fornecedor, classe, seqUsuario);
    const SlotTexts gridTitles = gridReadable ? catalogue.gridTitles(fornecedor, grid) : SlotTexts{};
    const bool gridFound = std::any_of(gridTitles.begin(), gridTitles.end(), [](const QString &t) { return !t.isEmpty(); });
    if (sizes.empty() || sizes.front().tamanho.isEmpty() || !gridFound) {
        // Without a size grid the whole quantity sits in the first column.
        result.editable[0] = true;
        return result;
    }
    result.hasGrid = true;
    for (const ProductSize &size : sizes) {
        const int k = size.sequenciaTam;
        // Slots count from 1 and the arrays from 0, so size 3 fills index 2. A slot outside the
        // range is skipped, since it would index past the arrays.
        if (k < 1 || k > kSizeSlots)
            continue;
        result.editable[k - 1] = true;
        result.titles[k - 1] = gridTitles[k - 1];
    }
    return result;
}

// Returns 0 both for a loaded item and for sizes that add up to nothing, so 0 tells the caller
// only that QTDTOTAL was left alone.
double OrderItemList::sumQuantity(int item)
{
    // An item a load carried keeps the quantity loaded, which its sizes do not describe.
    if (loadedItems(m_dm.DalmorQuib, m_pedido).contains(item))
        return 0;
    FbTransaction transaction(m_dm.DalmorQuib);
    const double sum = storeSizeSum(item);
    transaction.commit();
    return sum;
}

// Runs inside the transaction of sumQuantity or updateCell. An item that is not found gives 0, and
// the sum is returned even when it is not written.
double OrderItemList::storeSizeSum(int item)
{
    QStringList columns;
    for (int n = 1; n <= kSizeSlots; ++n)
        columns << QStringLiteral("T%1").arg(n);
    Statement row(m_dm.DalmorQuib, QStringLiteral("select %1, QTDTOTAL from IMPPED where PEDIDO = ? and ITEM = ?")
                                       .arg(columns.join(QStringLiteral(", "))));
    row.exec({m_pedido, item});
    if (!row.next())
        return 0;
    double sum = 0;
    for (int n = 0; n < kSizeSlots; ++n)
        sum += row.value(n).toDouble();
    // Sum and stored total are rounded the same way before they are compared exactly. Otherwise a
    // tiny binary remainder would look like a change, and merely leaving a row would mark the
    // order uncalculated.
    sum = roundMoney(sum);
    // The sizes take positions 0 to kSizeSlots - 1, which puts QTDTOTAL at kSizeSlots.
    const bool stored = roundMoney(row.number(kSizeSlots)) == sum;
    row.close();
    // An order with a posting keeps its items' quantities as they were posted.
    if (sum != 0 && !stored && postedItemsRefusal(m_dm.DalmorQuib, m_pedido).isEmpty()) {
        Statement(m_dm.DalmorQuib, QStringLiteral("update IMPPED set QTDTOTAL = ? where ITEM = ? and PEDIDO = ?"))
            .exec({sum, item, m_pedido});
        markUncalculated(m_dm.DalmorQuib, m_pedido);
    }
    return sum;
}

// Only steps carrying this ITEM number are returned, so another item of the same product and
// colour does not add its own.
std::vector<PerMulRow> OrderItemList::itemSteps(const ListedItem &item)
{
    Statement rows(m_dm.DalmorQuib, QStringLiteral("select PEDIDO, ITEM, PRODUTO, COR, SEQ, PERCENTUAL from PERMUL "
                                                   "where PEDIDO = ? and PRODUTO = ? and ITEM = ? and COR = ? "
                                                   "order by PEDIDO, SEQ"));
    rows.exec({m_pedido, cascadeProductKey(item.produto), item.item, cascadeColourKey(item.cor)});
    std::vector<PerMulRow> result;
    while (rows.next())
        result.push_back({rows.value(0).toInt(), rows.value(1).toInt(), rows.value(2).toString(),
                          rows.value(3).toString(), rows.value(4).toInt(), rows.value(5).toDouble()});
    return result;
}

// The next SEQ is the highest one plus 1: steps 1, 2 and 4 give 5, and with no step the null
// maximum reads as 0 and gives 1. The insert names no columns, so its values must stay in PERMUL's
// column order.
void OrderItemList::insertStep(const ListedItem &item, double percent)
{
    const QString product = cascadeProductKey(item.produto);
    const QString colour = cascadeColourKey(item.complemento);
    const int seq = Statement(m_dm.DalmorQuib, QStringLiteral("select max(SEQ) from PERMUL where PEDIDO = ? "
                                                              "and PRODUTO = ? and COR = ?"))
                        .scalar({m_pedido, product, colour})
                        .toInt() + 1;
    Statement(m_dm.DalmorQuib, QStringLiteral("insert into PERMUL values (?, ?, ?, ?, ?, ?)"))
        .exec({m_pedido, item.item, product, colour, seq, roundMoney(percent)});
}

// The posting check comes before the insert, and the recalculation reads the new step within the
// same transaction. An exception from either leaves the commit unreached.
ItemListRecalculation OrderItemList::addStep(const ListedItem &item, double percent)
{
    FbTransaction transaction(m_dm.DalmorQuib);
    refuseChangeOfPostedItems(m_dm.DalmorQuib, m_pedido);
    insertStep(item, percent);
    ItemListRecalculation result = m_pricing.recalculateWithin();
    transaction.commit();
    return result;
}

void OrderItemList::deleteStep(const PerMulRow &row)
{
    m_cascades.deleteItemRow(row);
}

void OrderItemList::deleteAllSteps()
{
    FbTransaction transaction(m_dm.DalmorQuib);
    deleteAllStepsWithin();
    transaction.commit();
}

// Needs an open transaction. The order is marked only if a row was really removed, so clearing an
// order without steps keeps its calculation valid.
void OrderItemList::deleteAllStepsWithin()
{
    refuseChangeOfPostedItems(m_dm.DalmorQuib, m_pedido);
    Statement remove(m_dm.DalmorQuib, QStringLiteral("delete from PERMUL where PEDIDO = ?"));
    remove.exec({m_pedido});
    if (remove.rowsAffected() > 0)
        markUncalculated(m_dm.DalmorQuib, m_pedido);
}

// Checks nothing and marks nothing: the caller must refuse posted items before it and call
// settleDeletion after it. The item's row is matched by supplier, class, user sequence, colour and
// SEQ, not by ITEM.
void OrderItemList::deleteItemWithin(const ListedItem &item)
{
    Statement(m_dm.DalmorQuib, QStringLiteral("delete from PERMUL where PEDIDO = ? and PRODUTO = ? and COR = ?"))
        .exec({m_pedido, cascadeProductKey(item.produto), cascadeColourKey(item.cor)});
    Statement(m_dm.DalmorQuib, QStringLiteral("delete from IMPPED where PEDIDO = ? and FORNECEDOR = ? and CLASSE = ? "
                                              "and SEQUSUARIO = ? and COR = ? and SEQ = ?"))
        .exec({m_pedido, item.fornecedor, item.classe, item.seqUsuario, item.cor, item.seq});
}

// Must run after the deletions and in the same transaction, because it decides by what is left.
// One remaining item is enough to just mark the order; with none left, the calculation runs here
// at once, with the stock.
void OrderItemList::settleDeletion()
{
    FbConnection &main = m_dm.DalmorQuib;
    // A null result means that no row was found, as the query stops at the first item.
    if (!Statement(main, QStringLiteral("select first 1 ITEM from IMPPED where PEDIDO = ?")).scalar({m_pedido}).isNull()) {
        markUncalculated(main, m_pedido);
        return;
    }
    const QVariant manufacturer =
        Statement(main, QStringLiteral("select CODIGOFORNECEDOR from CAPPED where PEDIDO = ?")).scalar({m_pedido});
    // An order without a manufacturer counts with no switch on.
    const ManufacturerFlags switches =
        manufacturer.isNull() ? ManufacturerFlags() : switchesInPlace(m_dm.DalmorQuibTransFB, manufacturer.toInt());
    calculateWithStockWithin(m_dm, RecalculationInput::ofOrder(m_pedido, calculationSwitches(switches.text())));
}

// The refusal comes before the first delete and the settling after it. One commit at the end
// covers both databases, so item, figures and stock change together.
void OrderItemList::deleteItem(const ListedItem &item)
{
    OrderWrite write(m_dm);
    refuseChangeOfPostedItems(m_dm.DalmorQuib, m_pedido);
    deleteItemWithin(item);
    settleDeletion();
    write.commit();
}

void OrderItemList::deleteAllItems()
{
    OrderWrite write(m_dm);
    refuseChangeOfPostedItems(m_dm.DalmorQuib, m_pedido);
    // Settling waits until the loop is done, so the order is judged once, when it is empty, and
    // not after each item.
    for (const ListedItem &item : items())
        deleteItemWithin(item);
    settleDeletion();
    write.commit();
}

// With a template of 10 and 5, AllItems replaces the steps of each item by these two, while
// ItemsWithout gives them only to items that have none. An empty template under AllItems therefore
// just clears the steps. None returns an empty result without touching the database.
ItemListRecalculation OrderItemList::applyTemplate(TemplateMode mode)
{
    if (mode == TemplateMode::None)
        return {};
    const std::vector<SeqPercent> steps = m_cascades.templateRows();
    FbTransaction transaction(m_dm.DalmorQuib);
    refuseChangeOfPostedItems(m_dm.DalmorQuib, m_pedido);
    if (mode == TemplateMode::AllItems)
        deleteAllStepsWithin();
    for (const ListedItem &item : items()) {
        if (mode == TemplateMode::ItemsWithout && !itemSteps(item).empty())
            continue;
        // Numbering runs on across items that share product and colour keys: in an order without
        // steps, a template of two gives the first such item SEQ 1 and 2 and the second 3 and 4.
        for (const SeqPercent &step : steps)
            insertStep(item, step.percentual);
    }
    ItemListRecalculation result = m_pricing.recalculateWithin();
    transaction.commit();
    return result;
}

bool OrderItemList::isEditableColumn(const QString &column)
{
    return textColumns().contains(column) || numberColumns().contains(column) || isSizeColumn(column);
}

// The text is turned into a value before the transaction opens, so a refused column or text
// returns false with nothing begun. A posted order throws instead of returning false.
bool OrderItemList::updateCell(int item, const QString &column, const QString &text)
{
    QVariant value;
    if (textColumns().contains(column)) {
        value = text;
    } else if (isRateColumn(column)) {
        // Only whether there is a refusal counts here, so the column name serves as title; the
        // notice for the user comes from calling cellRefusal with the real title.
        if (!cellRefusal(column, column, text).isEmpty())
            return false;
        value = typedPercentOrZero(text.trimmed());
    } else if (numberColumns().contains(column) || isSizeColumn(column)) {
        const std::optional<double> number = readTypedNumber(withoutThousandsDots(text.trimmed()));
        if (!number)
            return false;
        value = *number;
    } else {
        return false;
    }
    FbTransaction transaction(m_dm.DalmorQuib);
    refuseChangeOfPostedItems(m_dm.DalmorQuib, m_pedido);
    // The column name comes from the list above, never from the user.
    Statement(m_dm.DalmorQuib, QStringLiteral("update IMPPED set %1 = ? where PEDIDO = ? and ITEM = ?").arg(column))
        .exec({value, m_pedido, item});
    // What the order's figures come from changed; its description did not.
    if (!describesOnly(column))
        markUncalculated(m_dm.DalmorQuib, m_pedido);
    // A size typed on an item a load carried says what goes from then on: its quantity
    // follows its sizes at once, as it follows them on any other item when the row is left.
    if (isSizeColumn(column) && loadedItems(m_dm.DalmorQuib, m_pedido).contains(item))
        storeSizeSum(item);
    // Cell, mark and, for a loaded item, the new quantity are committed together.
    transaction.commit();
    return true;
}

// Static and free of database access, so a typed rate can be checked before updateCell is called.
QString OrderItemList::cellRefusal(const QString &column, const QString &title, const QString &text)
{
    return isRateColumn(column) ? percentRefusal(title, text, PercentUse::TaxRate) : QString();
}

} // namespace repquib
