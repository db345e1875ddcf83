/*
 * Gathers an order from the main database into one TypedOrder: the header, the cascades, then the
 * item rows with the set of loaded item numbers beside them. Cascades are filed in a hash under a
 * product and colour key, and each item carries the two halves of its own key, so cascadeOf finds
 * its cascade later without another query.
 */
#include "orders/typed_order.h"

#include "data/statement.h"
#include "orders/cascade_discount.h"
#include "orders/loaded_items.h"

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

constexpr int kKeyColumns = 6;
// readTypedOrder takes the columns by position: the first six are the row's key, T1 to T15 sit at
// 13 to 27 and ITEM at 31. A column put in before the end shifts the indexes after it.
const QString kItemSelect = QStringLiteral(
    "select PEDIDO, FORNECEDOR, CLASSE, SEQUSUARIO, COR, SEQ, PRODUTO, QTDTOTAL, VALORDIGITADO, PERCDES, "
    "VALDES, IPIPER, SUBTRI, T1, T2, T3, T4, T5, T6, T7, T8, T9, T10, T11, T12, T13, T14, T15, "
    "PRECOUNITARIO, PRECOTOTAL, DES, ITEM "
    "from IMPPED where PEDIDO = ? order by ITEM");

} // namespace

QString TypedOrder::cascadeKey(const QString &product, const QString &colour)
{
    // The zero character keeps the halves apart: without it "AB" with "C" and "A" with "BC" would
    // file under the same key.
    return product + QChar(0) + colour;
}

std::pair<QString, QString> TypedOrder::productAndColourOf(const QString &cascadeKey)
{
    const qsizetype at = cascadeKey.indexOf(QChar(0));
    return {cascadeKey.left(at), cascadeKey.mid(at + 1)};
}

const std::vector<double> &TypedOrder::cascadeOf(const TypedItem &item) const
{
    // The empty cascade is static because a reference is returned; for a cascade found, the
    // reference points into itemCascades and holds until that hash changes.
    static const std::vector<double> none;
    const auto found = itemCascades.constFind(cascadeKey(item.cascadeProduct, item.cascadeColour));
    return found == itemCascades.cend() ? none : *found;
}

TypedOrder readTypedOrder(FbConnection &main, int pedido)
{
    TypedOrder order;
    order.pedido = pedido;
    {
        Statement header(main, QStringLiteral("select CODIGOFORNECEDOR, VALDESDIG from CAPPED where PEDIDO = ?"));
        header.exec({pedido});
        if (header.next()) {
            order.found = true;
            order.manufacturer = header.value(0);
            order.valueDiscount = header.number(1);
        }
    }
    {
        Statement rows(main, QStringLiteral("select PERCENTUAL from PERMULFIN where PEDIDO = ? order by SEQ"));
        rows.exec({pedido});
        while (rows.next())
            order.orderCascade.push_back(rows.number(0));
    }
    {
        Statement rows(main, QStringLiteral("select PRODUTO, COR, PERCENTUAL from PERMUL where PEDIDO = ? "
                                            "order by PEDIDO, SEQ"));
        rows.exec({pedido});
        while (rows.next())
            order.itemCascades[TypedOrder::cascadeKey(textKey(rows.value(0)), textKey(rows.value(1)))].push_back(rows.number(2));
    }

    const QSet<int> loaded = loadedItems(main, pedido);
    Statement items(main, kItemSelect);
    items.exec({pedido});
    while (items.next()) {
        TypedItem item;
        for (int i = 0; i < kKeyColumns; ++i)
            item.key << items.value(i);
        item.item = items.value(31).toInt();
        // PERMUL's texts are filed just trimmed, while the item's also pass through the cascade
        // rule's keys; cascadeOf finds a cascade where the two come out equal.
        item.cascadeProduct = cascadeProductKey(textKey(items.value(6)));
        item.cascadeColour = cascadeColourKey(textKey(items.value(4)));
        StoredItemValues &typed = item.typed;
        typed.quantity = items.number(7);
        typed.typedPrice = items.number(8);
        typed.discountPercent = items.number(9);
        typed.valueDiscountPerUnit = items.number(10);
        typed.ipiRate = items.number(11);
        typed.stRate = items.number(12);
        for (int i = 0; i < 15; ++i) {
            typed.sizes[i] = items.number(13 + i);
            // Kept beside the number because workedOutItemWrite has to tell an empty size from a
            // stored 0.
            item.sizeEmpty[i] = items.isNull(13 + i);
        }
        typed.quantityLoaded = loaded.contains(item.item);
        item.storedQuantity = items.number(7, &item.storedQuantityRead);
        item.storedUnitPrice = items.number(28, &item.storedUnitPriceRead);
        item.storedLineTotal = items.number(29, &item.storedLineTotalRead);
        item.storedDes = items.value(30);
        order.items.push_back(std::move(item));
    }
    return order;
}

} // namespace repquib
