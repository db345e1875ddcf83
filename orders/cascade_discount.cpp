/*
 * Keeps the discount steps of an order's items, of the order and of the local template, and hands
 * them as ordered lists to calculateItemPrice(). A percentage typed for an item not yet saved is
 * filed in PERMUL under kPendingItem; cascadesFor() already counts it, and the item save later
 * moves or copies it to the real item number, while clearPending() drops it. Edits of item and
 * order steps run in their own transaction, which also marks the order uncalculated when needed.
 * The steps of the item save open none and rely on the caller's.
 */
#include "orders/cascade_discount.h"

#include "data/dmtab.h"
#include "data/dmtab_datasets.h"
#include "data/mem_dataset.h"
#include "data/statement.h"
#include "orders/posted_items.h"
#include "orders/uncalculated_order.h"

#include <algorithm>

namespace repquib {

namespace {

// Null and text that is not a number both give 0 and set `readable` to false, so a caller can tell
// them from a stored 0.
double percentOf(const QVariant &value, bool *readable = nullptr)
{
    bool ok = false;
    const double percent = value.isNull() ? 0.0 : value.toDouble(&ok);
    if (readable)
        *readable = ok;
    return ok ? percent : 0.0;
}

// Expects a statement already executed, with SEQ in the first column and PERCENTUAL in the second,
// and reads it to its end. The rows keep the statement's order.
std::vector<SeqPercent> seqPercents(Statement &statement)
{
    std::vector<SeqPercent> rows;
    while (statement.next())
        rows.push_back({statement.value(0).toInt(), percentOf(statement.value(1))});
    return rows;
}

std::vector<double> percentsOf(const std::vector<SeqPercent> &rows)
{
    std::vector<double> percents;
    percents.reserve(rows.size());
    for (const SeqPercent &row : rows)
        percents.push_back(row.percentual);
    return percents;
}

} // namespace

QString cascadeProductKey(const QString &productText)
{
    return productText.isEmpty() ? QStringLiteral("*") : productText;
}

// Rows are stored and looked up under this key, so an empty colour and "." share one cascade,
// filed under "*". Any other text, blanks included, is kept as it is.
QString cascadeColourKey(const QString &colourText)
{
    return colourText.isEmpty() || colourText == QLatin1String(".") ? QStringLiteral("*") : colourText;
}

QString sentDiscountColourNotice(const QString &colourText)
{
    // The limit is the declared size of the COR field in cdsPerMulFields(), looked up on the first
    // call and kept. Without such a field it stays 0, and no notice is given.
    static const int width = [] {
        for (const FieldDef &field : cdsPerMulFields()) {
            if (field.name.compare(QLatin1String("COR"), Qt::CaseInsensitive) == 0)
                return field.size;
        }
        return 0;
    }();
    const QString colour = cascadeColourKey(colourText);
    // The key is measured, not the typed text. With a limit of 10, a colour of 10 characters gives
    // an empty result and one of 11 gives the notice.
    if (width <= 0 || colour.size() <= width)
        return {};
    return QStringLiteral("A COR \"%1\" TEM %2 CARACTERES E O DESCONTO VAI PARA A CENTRAL COM NO MÁXIMO %3 - "
                          "ESTE PEDIDO NÃO SERÁ ENVIADO ATÉ QUE A COR SEJA ENCURTADA")
        .arg(colour)
        .arg(colour.size())
        .arg(width);
}

CascadeDiscounts::CascadeDiscounts(TDMTab &dm, int pedido) : m_dm(dm), m_pedido(pedido) {}

std::vector<PerMulRow> CascadeDiscounts::itemRows(const QString &productText, const QString &colourText)
{
    // ITEM is not part of the condition, so pending rows and those of saved items come back mixed;
    // callers tell them apart by kPendingItem.
    Statement rows(m_dm.DalmorQuib,
                   QStringLiteral("select PEDIDO, ITEM, PRODUTO, COR, SEQ, PERCENTUAL from PERMUL "
                                  "where PEDIDO = ? and PRODUTO = ? and COR = ? order by PEDIDO, SEQ"));
    rows.exec({m_pedido, cascadeProductKey(productText), cascadeColourKey(colourText)});
    std::vector<PerMulRow> result;
    while (rows.next())
        result.push_back({rows.value(0).toInt(), rows.value(1).toInt(), rows.value(2).toString(),
                          rows.value(3).toString(), rows.value(4).toInt(), percentOf(rows.value(5))});
    return result;
}

// Numbers run per order, product and colour, across items. With saved rows 1 and 2 and a pending
// row 3, the result is 4, or 3 with `savedOnly`. Without rows max(SEQ) is null, which converts to
// 0 and gives 1.
int CascadeDiscounts::nextItemSeq(const QString &product, const QString &colour, bool savedOnly)
{
    Statement last(m_dm.DalmorQuib,
                   savedOnly ? QStringLiteral("select max(SEQ) from PERMUL where PEDIDO = ? and PRODUTO = ? "
                                              "and COR = ? and ITEM <> ?")
                             : QStringLiteral("select max(SEQ) from PERMUL where PEDIDO = ? and PRODUTO = ? "
                                              "and COR = ?"));
    QVariantList values{m_pedido, product, colour};
    if (savedOnly)
        values << kPendingItem;
    return last.scalar(values).toInt() + 1;
}

void CascadeDiscounts::insertPerMul(int item, const QString &product, const QString &colour, int seq, double percent)
{
    // The values are positional and must follow the column order of PERMUL: PEDIDO, ITEM, PRODUTO,
    // COR, SEQ, PERCENTUAL.
    Statement insert(m_dm.DalmorQuib, QStringLiteral("insert into PERMUL values (?, ?, ?, ?, ?, ?)"));
    insert.exec({m_pedido, item, product, colour, seq, percent});
}

bool CascadeDiscounts::reachesSavedItem(const QString &product, const QString &colour)
{
    // The items are compared here and not in the SQL because IMPPED may hold an empty product or
    // "." as colour where the discount row has "*". Both sides must go through the same keys to
    // match.
    Statement items(m_dm.DalmorQuib, QStringLiteral("select PRODUTO, COR from IMPPED where PEDIDO = ?"));
    items.exec({m_pedido});
    // The engine compares texts without their trailing blanks.
    const auto key = [](const QVariant &value) {
        QString text = value.toString();
        while (text.endsWith(QLatin1Char(' ')))
            text.chop(1);
        return text;
    };
    while (items.next()) {
        // Blanks are cut before the key is formed: a stored colour ". " becomes "." and then "*",
        // which matches a row filed under "*".
        if (cascadeProductKey(key(items.value(0))) == key(product) && cascadeColourKey(key(items.value(1))) == key(colour))
            return true;
    }
    return false;
}

bool CascadeDiscounts::addItemPercent(const QString &productText, const QString &colourText, double percent)
{
    const QString product = cascadeProductKey(productText);
    const QString colour = cascadeColourKey(colourText);
    FbTransaction transaction(m_dm.DalmorQuib);
    insertPerMul(kPendingItem, product, colour, nextItemSeq(product, colour, false), percent);
    // Pending rows count for an item already saved under the same product and colour, so typing
    // one can outdate that item's price. The mark is committed together with the row.
    const bool reached = reachesSavedItem(product, colour);
    if (reached)
        markUncalculated(m_dm.DalmorQuib, m_pedido);
    transaction.commit();
    return reached;
}

bool CascadeDiscounts::deleteItemRow(const PerMulRow &row)
{
    FbTransaction transaction(m_dm.DalmorQuib);
    // A saved item's step is part of the item.
    if (row.item != kPendingItem)
        refuseChangeOfPostedItems(m_dm.DalmorQuib, row.pedido);
    Statement remove(m_dm.DalmorQuib, QStringLiteral("delete from PERMUL where PEDIDO = ? and ITEM = ? "
                                                     "and PRODUTO = ? and COR = ? and SEQ = ?"));
    remove.exec({row.pedido, row.item, row.produto, row.cor, row.seq});
    // A row that was already gone changes no price, so the order is then left unmarked and the
    // result is false.
    const bool reached = remove.rowsAffected() > 0 && reachesSavedItem(row.produto, row.cor);
    if (reached)
        markUncalculated(m_dm.DalmorQuib, row.pedido);
    transaction.commit();
    return reached;
}

std::vector<SeqPercent> CascadeDiscounts::orderRows()
{
    Statement rows(m_dm.DalmorQuib,
                   QStringLiteral("select SEQ, PERCENTUAL from PERMULFIN where PEDIDO = ? order by SEQ"));
    rows.exec({m_pedido});
    return seqPercents(rows);
}

void CascadeDiscounts::addOrderPercent(double percent)
{
    FbTransaction transaction(m_dm.DalmorQuib);
    refuseChangeOfPostedItems(m_dm.DalmorQuib, m_pedido);
    // One more than the highest number, so gaps stay open: with 1 and 3 left the next is 4. The
    // first step gets 1, as the null maximum converts to 0.
    const int seq = Statement(m_dm.DalmorQuib, QStringLiteral("select max(SEQ) from PERMULFIN where PEDIDO = ?"))
                        .scalar({m_pedido})
                        .toInt() + 1;
    Statement(m_dm.DalmorQuib, QStringLiteral("insert into PERMULFIN values (?, ?, ?)")).exec({m_pedido, seq, percent});
    // Unlike an item step, an order step enters the cascades of each product and colour in
    // cascadesFor(), so the order is marked without looking for a matching item.
    markUncalculated(m_dm.DalmorQuib, m_pedido);
    transaction.commit();
}

void CascadeDiscounts::deleteOrderRow(int seq)
{
    FbTransaction transaction(m_dm.DalmorQuib);
    refuseChangeOfPostedItems(m_dm.DalmorQuib, m_pedido);
    Statement remove(m_dm.DalmorQuib, QStringLiteral("delete from PERMULFIN where PEDIDO = ? and SEQ = ?"));
    remove.exec({m_pedido, seq});
    // Deleting a number that does not exist leaves the order's calculation as it stands.
    if (remove.rowsAffected() > 0)
        markUncalculated(m_dm.DalmorQuib, m_pedido);
    transaction.commit();
}

std::vector<SeqPercent> CascadeDiscounts::templateRows()
{
    // The template lives in the local database and carries no order number. Changing it marks no
    // order; its steps reach one through cascadesFor() or storeTemplateAsPending().
    Statement rows(m_dm.DalmorLocalFB, QStringLiteral("select SEQ, PERCENTUAL from PERMULTEM order by SEQ"));
    rows.exec();
    return seqPercents(rows);
}

void CascadeDiscounts::addTemplatePercent(double percent)
{
    FbTransaction transaction(m_dm.DalmorLocalFB);
    const int seq = Statement(m_dm.DalmorLocalFB, QStringLiteral("select max(SEQ) from PERMULTEM")).scalar().toInt() + 1;
    Statement(m_dm.DalmorLocalFB, QStringLiteral("insert into PERMULTEM values (?, ?)")).exec({seq, percent});
    transaction.commit();
}

void CascadeDiscounts::deleteTemplateRow(int seq)
{
    Statement(m_dm.DalmorLocalFB, QStringLiteral("delete from PERMULTEM where SEQ = ?")).exec({seq});
}

void CascadeDiscounts::clearTemplate()
{
    Statement(m_dm.DalmorLocalFB, QStringLiteral("delete from PERMULTEM")).exec();
}

bool CascadeDiscounts::templateHasRows()
{
    return Statement(m_dm.DalmorLocalFB, QStringLiteral("select count(*) from PERMULTEM")).scalar().toInt() > 0;
}

bool CascadeDiscounts::clearPending()
{
    FbTransaction transaction(m_dm.DalmorQuib);
    bool reached = false;
    {
        // The pending rows name the products and colours to check, so this must run before they
        // are deleted. One match is enough to mark the order, hence the early stop.
        Statement pending(m_dm.DalmorQuib, QStringLiteral("select distinct PRODUTO, COR from PERMUL where PEDIDO = ? "
                                                          "and ITEM = ?"));
        pending.exec({m_pedido, kPendingItem});
        while (pending.next() && !reached)
            reached = reachesSavedItem(pending.value(0).toString(), pending.value(1).toString());
    }
    Statement(m_dm.DalmorQuib, QStringLiteral("delete from PERMUL where PEDIDO = ? and ITEM = ?"))
        .exec({m_pedido, kPendingItem});
    if (reached)
        markUncalculated(m_dm.DalmorQuib, m_pedido);
    transaction.commit();
    return reached;
}

// An item's own rows, pending or saved, replace the template rather than add to it: with own steps
// 10 and 5, `item` is {10, 5} and `templ` stays empty. A single own step of 0 also switches the
// template off. The order's steps are read in either case.
ItemCascades CascadeDiscounts::cascadesFor(const QString &productText, const QString &colourText,
                                         std::vector<PerMulRow> *rows)
{
    ItemCascades cascades;
    const std::vector<PerMulRow> read = itemRows(productText, colourText);
    for (const PerMulRow &row : read) {
        cascades.item.push_back(row.percentual);
        cascades.itemHasOwn = true;
    }
    if (!cascades.itemHasOwn)
        cascades.templ = percentsOf(templateRows());
    cascades.order = percentsOf(orderRows());
    // Passing the rows on lets the item save give them to movePendingToItem() without a second
    // read.
    if (rows)
        *rows = read;
    return cascades;
}

ItemPriceResult CascadeDiscounts::calculateItem(const ItemPriceInput &input, const QString &productText,
                                                const QString &colourText)
{
    return calculateItemPrice(input, cascadesFor(productText, colourText));
}

// Needs the caller's transaction. The result holds just the rows added here, not those the product
// and colour already had.
std::vector<PerMulRow> CascadeDiscounts::storeTemplateAsPending(const QString &productText,
                                                               const QString &colourText)
{
    const QString product = cascadeProductKey(productText);
    const QString colour = cascadeColourKey(colourText);
    std::vector<PerMulRow> stored;
    for (const SeqPercent &row : templateRows()) {
        // Asked anew for each row, since the previous insert raised the maximum. Template steps
        // numbered 2 and 5 become 1 and 2 when the product and colour have no rows yet.
        const int seq = nextItemSeq(product, colour, false);
        insertPerMul(kPendingItem, product, colour, seq, row.percentual);
        stored.push_back({m_pedido, kPendingItem, product, colour, seq, row.percentual});
    }
    return stored;
}

void CascadeDiscounts::movePendingToItem(const QString &productText, const QString &colourText, int item)
{
    movePendingToItem(productText, colourText, item, itemRows(productText, colourText));
}

// `rows` must include the saved rows of the product and colour as well as the pending ones,
// because the first free number is worked out from them and not from the database.
void CascadeDiscounts::movePendingToItem(const QString &productText, const QString &colourText, int item,
                                         const std::vector<PerMulRow> &rows)
{
    const QString product = cascadeProductKey(productText);
    const QString colour = cascadeColourKey(colourText);
    // The item's rows follow the saved ones of the product and colour, in the
    // order they were typed.
    int seq = 1;
    for (const PerMulRow &row : rows) {
        if (row.item != kPendingItem)
            seq = std::max(seq, row.seq + 1);
    }
    // The condition uses the old SEQ together with kPendingItem, so a row already moved is not hit
    // again when its new number equals that of a row still pending. With a saved row 4 and pending
    // rows 2 and 5, 2 becomes 5 and then the pending 5 becomes 6.
    Statement move(m_dm.DalmorQuib, QStringLiteral("update PERMUL set ITEM = ?, PRODUTO = ?, COR = ?, SEQ = ? "
                                                   "where PEDIDO = ? and ITEM = ? and PRODUTO = ? and COR = ? "
                                                   "and SEQ = ?"));
    for (const PerMulRow &row : rows) {
        if (row.item == kPendingItem)
            move.exec({item, product, colour, seq++, m_pedido, kPendingItem, product, colour, row.seq});
    }
}

void CascadeDiscounts::copyPendingToItem(const QString &productText, const QString &colourText, int item)
{
    const QString product = cascadeProductKey(productText);
    const QString colour = cascadeColourKey(colourText);
    // Takes the order's pending rows whatever product and colour they were typed under, and files
    // the copies under the saved item's keys. The pending rows stay in place, so they can be
    // copied to further items until clearPending() removes them.
    Statement pending(m_dm.DalmorQuib, QStringLiteral("select SEQ, PERCENTUAL from PERMUL where PEDIDO = ? "
                                                      "and ITEM = ? order by PEDIDO, SEQ"));
    pending.exec({m_pedido, kPendingItem});
    const std::vector<SeqPercent> rows = seqPercents(pending);
    // Numbering skips pending rows, as they are the source and not part of the saved sequence.
    // With saved rows up to 2, pending rows 1 and 4 are copied as 3 and 4. Without pending rows
    // nothing is inserted, so the lookup is spared.
    int seq = rows.empty() ? 0 : nextItemSeq(product, colour, true);
    for (const SeqPercent &row : rows)
        insertPerMul(item, product, colour, seq++, row.percentual);
}

} // namespace repquib
