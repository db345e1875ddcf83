/*
 * Prices the items of one order and writes the results back to IMPPED. recalculate opens a
 * transaction on the order database, refuses orders with postings and hands over to
 * recalculateWithin, which reads items, cascades and switches, computes each line through
 * recalculateItem and stores it. reprice first puts the prices of one reference into the items and
 * then runs the same recalculateWithin inside its own transaction. recalculateWithin neither opens
 * a transaction nor checks for postings, so its caller must have done both. The order data, the
 * price table and the local CONREF list are reached through three separate connections.
 */
#include "order_items/item_list_pricing.h"

#include "data/dmtab.h"
#include "data/statement.h"
#include "orders/cascade_discount.h"
#include "orders/manufacturer_flags.h"
#include "orders/money_text.h"
#include "orders/order_recalculation.h"
#include "orders/posted_items.h"
#include "orders/uncalculated_order.h"

#include <map>
#include <tuple>

namespace repquib {

namespace {

// A stored number; empty or unreadable counts as 0.
double numberOf(const QVariant &value)
{
    bool ok = false;
    const double number = value.isNull() ? 0.0 : value.toDouble(&ok);
    return ok ? roundMoney(number) : 0.0;
}

// One IMPPED row as read. The calculation starts from typed (VALORDIGITADO) and the old
// PRECOUNITARIO is not read, so running it twice does not discount twice.
struct StoredItem {
    int item = 0;
    QString produto;
    QString cor;
    double typed = 0;
    double quantity = 0;
    double discount = 0;
    double valueDiscount = 0;
    double ipi = 0;
    double st = 0;
};

} // namespace

QString zeroQuantityMessage(int item)
{
    return QStringLiteral("A QUANTIDADE DO ITEM %1 ESTÁ ZERADA - POR FAVOR CORRIJA ISTO!!!!").arg(item);
}

ItemListPricing::ItemListPricing(TDMTab &dm, int pedido) : m_dm(dm), m_pedido(pedido) {}

ItemListRecalculation ItemListPricing::recalculate()
{
    FbTransaction transaction(m_dm.DalmorQuib);
    // The check stands inside the transaction and before the first write, so a refused order has
    // had nothing changed.
    refuseChangeOfPostedItems(m_dm.DalmorQuib, m_pedido);
    ItemListRecalculation result = recalculateWithin();
    transaction.commit();
    return result;
}

OrderCalculationSwitches ItemListPricing::orderSwitches()
{
    const std::optional<int> manufacturer = headerManufacturer();
    // Without a manufacturer there are no flags to load, and the switches keep their default
    // values.
    if (!manufacturer)
        return {};
    return calculationSwitches(loadManufacturerFlags(m_dm, *manufacturer));
}

ItemListRecalculation ItemListPricing::recalculateWithin()
{
    // The rows are collected first, so the read is finished before the updates of the same table
    // begin. Their ITEM order also becomes the order of the zero-quantity notices.
    std::vector<StoredItem> items;
    {
        Statement read(m_dm.DalmorQuib, QStringLiteral("select ITEM, PRODUTO, COR, VALORDIGITADO, QTDTOTAL, PERCDES, "
                                                       "VALDES, IPIPER, SUBTRI from IMPPED where PEDIDO = ? order by ITEM"));
        read.exec({m_pedido});
        while (read.next())
            items.push_back({read.value(0).toInt(), read.value(1).toString(), read.value(2).toString(),
                             numberOf(read.value(3)), numberOf(read.value(4)), numberOf(read.value(5)),
                             numberOf(read.value(6)), numberOf(read.value(7)), numberOf(read.value(8))});
    }

    // The steps of each product and colour, whatever item they were typed for.
    std::map<std::pair<QString, QString>, std::vector<double>> cascades;
    {
        // SEQ order must be kept, as push_back stores the steps in the order read: rows with 10
        // and then 5 for one product and colour become the steps {10, 5}.
        Statement steps(m_dm.DalmorQuib, QStringLiteral("select PRODUTO, COR, PERCENTUAL from PERMUL "
                                                        "where PEDIDO = ? order by PEDIDO, SEQ"));
        steps.exec({m_pedido});
        while (steps.next())
            cascades[{steps.value(0).toString(), steps.value(1).toString()}].push_back(numberOf(steps.value(2)));
    }
    std::vector<double> orderCascade;
    {
        Statement steps(m_dm.DalmorQuib, QStringLiteral("select PERCENTUAL from PERMULFIN where PEDIDO = ? order by SEQ"));
        steps.exec({m_pedido});
        while (steps.next())
            orderCascade.push_back(numberOf(steps.value(0)));
    }
    const OrderCalculationSwitches switches = orderSwitches();

    ItemListRecalculation result;
    Statement write(m_dm.DalmorQuib, QStringLiteral("update IMPPED set DES = ?, PRECOUNITARIO = ?, PRECOTOTAL = ?, "
                                                    "QTDTOTAL = ? where PEDIDO = ? and ITEM = ?"));
    for (const StoredItem &item : items) {
        // A zero quantity is reported but does not stop the run: the line is still priced and
        // written.
        if (item.quantity == 0.0)
            result.zeroQuantityMessages << zeroQuantityMessage(item.item);
        // The item's values pass through the key functions while the map holds PERMUL's values as
        // stored, so a match needs both to give the same text. Without a match the item has no
        // steps of its own, but the order's cascade is still passed.
        const auto found = cascades.find({cascadeProductKey(item.produto), cascadeColourKey(item.cor)});
        const std::vector<double> steps = found == cascades.end() ? std::vector<double>{} : found->second;
        // The line is priced with its quantity as listed: no sizes are passed.
        StoredItemValues stored;
        stored.quantity = item.quantity;
        stored.typedPrice = item.typed;
        stored.discountPercent = item.discount;
        stored.valueDiscountPerUnit = item.valueDiscount;
        stored.ipiRate = item.ipi;
        stored.stRate = item.st;
        const RecalculatedItem line = recalculateItem(stored, steps, orderCascade, switches);
        // DES gets the steps as text cut to 90 characters; the price was computed from the full
        // list, so the cut affects the text alone.
        write.exec({cascadeText(steps, CascadeTextStyle::Blanks).left(90), line.unitPrice, line.lineTotal,
                    item.quantity, m_pedido, item.item});
    }
    // The items hold the list's prices now, not the order's calculation.
    markUncalculated(m_dm.DalmorQuib, m_pedido);
    return result;
}

QStringList ItemListPricing::fillReferenceList(int codRep)
{
    QStringList references;
    {
        // Read to the end before the delete below, so an error here cannot leave CONREF empty. The
        // query has no order by, so the references come in whatever order the database delivers.
        Statement table(m_dm.DalmorQuibTransFB, QStringLiteral("select REFERENCIA from PREPRO where LINHA = ?"));
        table.exec({codRep});
        while (table.next()) {
            const QString reference = table.value(0).toString();
            if (!references.contains(reference))
                references << reference;
        }
    }
    // The delete and the inserts share one transaction, so the old list is replaced as a whole.
    FbTransaction transaction(m_dm.DalmorLocalFB);
    Statement(m_dm.DalmorLocalFB, QStringLiteral("delete from CONREF")).exec();
    Statement insert(m_dm.DalmorLocalFB, QStringLiteral("insert into CONREF values (?)"));
    for (const QString &reference : references)
        insert.exec({reference});
    transaction.commit();
    return references;
}

std::optional<int> ItemListPricing::headerManufacturer()
{
    const QVariant code = Statement(m_dm.DalmorQuib, QStringLiteral("select CODIGOFORNECEDOR from CAPPED where PEDIDO = ?"))
                              .scalar({m_pedido});
    // A header whose code is NULL gives the same empty result as a missing header.
    if (code.isNull())
        return std::nullopt;
    return code.toInt();
}

bool ItemListPricing::priceTableHas(int linha, const QString &reference)
{
    return Statement(m_dm.DalmorQuibTransFB,
                     QStringLiteral("select count(*) from PREPRO where LINHA = ? and REFERENCIA = ?"))
               .scalar({linha, reference})
               .toInt() > 0;
}

ItemListRecalculation ItemListPricing::reprice(int linha, const QString &reference)
{
    // The prices of the reference, by product.
    std::map<std::tuple<int, int, int>, double> prices;
    {
        // Read before the order's transaction opens. Should the table hold a key twice, the row
        // read last wins.
        Statement table(m_dm.DalmorQuibTransFB,
                        QStringLiteral("select LINHA, CLASSE, SEQ, PRECO from PREPRO where LINHA = ? and REFERENCIA = ?"));
        table.exec({linha, reference});
        while (table.next())
            prices[{table.value(0).toInt(), table.value(1).toInt(), table.value(2).toInt()}] = numberOf(table.value(3));
    }

    FbTransaction transaction(m_dm.DalmorQuib);
    refuseChangeOfPostedItems(m_dm.DalmorQuib, m_pedido);
    // An item and the product it is looked up by: FORNECEDOR, CLASSE and SEQUSUARIO are matched
    // with LINHA, CLASSE and SEQ of the price table. An item with 7, 2, 15 takes the price stored
    // under 7, 2, 15.
    struct Key {
        int item;
        std::tuple<int, int, int> product;
    };
    std::vector<Key> items;
    {
        Statement read(m_dm.DalmorQuib, QStringLiteral("select FORNECEDOR, CLASSE, SEQUSUARIO, ITEM from IMPPED "
                                                       "where PEDIDO = ? order by PEDIDO, ITEM"));
        read.exec({m_pedido});
        while (read.next())
            items.push_back({read.value(3).toInt(),
                             {read.value(0).toInt(), read.value(1).toInt(), read.value(2).toInt()}});
    }
    // VALORDIGITADO has to be set before recalculateWithin, which reads it back as the starting
    // price. The PRECOUNITARIO written here is replaced there by the calculated one.
    Statement update(m_dm.DalmorQuib, QStringLiteral("update IMPPED set VALORDIGITADO = ?, PRECOUNITARIO = ? "
                                                     "where PEDIDO = ? and ITEM = ?"));
    for (const Key &item : items) {
        const auto price = prices.find(item.product);
        if (price != prices.end())
            update.exec({price->second, price->second, m_pedido, item.item});
    }
    ItemListRecalculation result = recalculateWithin();
    // Recorded in the same transaction, so the header's reference and the new prices are committed
    // together.
    Statement(m_dm.DalmorQuib, QStringLiteral("update CAPPED set REFERENCIA = ? where PEDIDO = ?"))
        .exec({reference, m_pedido});
    transaction.commit();
    return result;
}

} // namespace repquib
