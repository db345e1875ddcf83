#include "order_items/item_list_pricing.h"

#include "data/dmtab.h"
#include "data/statement.h"
#include "orders/cascade_discount.h"
#include "orders/cascade_rule.h"
#include "orders/money_text.h"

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

struct StoredItem {
    int item = 0;
    QString produto;
    QString cor;
    double typed = 0;
    double quantity = 0;
    double discount = 0;
    double ipi = 0;
    double st = 0;
};

} // namespace

QString zeroQuantityMessage(int item)
{
    return QStringLiteral("A QUANTIDADE DO ITEM %1 ESTÁ ZERADA - POR FAVOR CORRIJA ISTO!!!!").arg(item);
}

ItemListPrice itemListPrice(double typedPrice, double quantity, double discountPercent,
                            const std::vector<double> &steps, double ipiRate, double stRate)
{
    double value = roundMoney(typedPrice);
    if (discountPercent != 0.0)
        value = roundMoney(value * (1.0 - discountPercent / 100.0));
    for (const double step : steps)
        if (step != 0.0)
            value = roundMoney(value * (1.0 - step / 100.0));
    const double ipi = roundMoney(value * ipiRate / 100.0);
    double unit = value + ipi;
    const double st = roundMoney(unit * stRate / 100.0);
    unit = roundMoney(unit + st);
    return {unit, roundMoney(quantity * unit), cascadeText(steps, CascadeTextStyle::Blanks)};
}

ItemListPricing::ItemListPricing(TDMTab &dm, int pedido) : m_dm(dm), m_pedido(pedido) {}

ItemListRecalculation ItemListPricing::recalculate()
{
    FbTransaction transaction(m_dm.DalmorQuib);
    ItemListRecalculation result = recalculateWithin();
    transaction.commit();
    return result;
}

ItemListRecalculation ItemListPricing::recalculateWithin()
{
    std::vector<StoredItem> items;
    {
        Statement read(m_dm.DalmorQuib, QStringLiteral("select ITEM, PRODUTO, COR, VALORDIGITADO, QTDTOTAL, PERCDES, "
                                                       "IPIPER, SUBTRI from IMPPED where PEDIDO = ? order by ITEM"));
        read.exec({m_pedido});
        while (read.next())
            items.push_back({read.value(0).toInt(), read.value(1).toString(), read.value(2).toString(),
                             numberOf(read.value(3)), numberOf(read.value(4)), numberOf(read.value(5)),
                             numberOf(read.value(6)), numberOf(read.value(7))});
    }

    // The steps of each product and colour, whatever item they were typed for.
    std::map<std::pair<QString, QString>, std::vector<double>> cascades;
    {
        Statement steps(m_dm.DalmorQuib, QStringLiteral("select PRODUTO, COR, PERCENTUAL from PERMUL "
                                                        "where PEDIDO = ? order by PEDIDO, SEQ"));
        steps.exec({m_pedido});
        while (steps.next())
            cascades[{steps.value(0).toString(), steps.value(1).toString()}].push_back(numberOf(steps.value(2)));
    }

    ItemListRecalculation result;
    Statement write(m_dm.DalmorQuib, QStringLiteral("update IMPPED set DES = ?, PRECOUNITARIO = ?, PRECOTOTAL = ?, "
                                                    "QTDTOTAL = ? where PEDIDO = ? and ITEM = ?"));
    for (const StoredItem &item : items) {
        if (item.quantity == 0.0)
            result.zeroQuantityMessages << zeroQuantityMessage(item.item);
        const auto found = cascades.find({cascadeProductKey(item.produto), cascadeColourKey(item.cor)});
        const std::vector<double> steps = found == cascades.end() ? std::vector<double>{} : found->second;
        const ItemListPrice price = itemListPrice(item.typed, item.quantity, item.discount, steps, item.ipi, item.st);
        write.exec({price.des.left(90), price.unitPrice, price.lineTotal, item.quantity, m_pedido, item.item});
    }
    return result;
}

QStringList ItemListPricing::fillReferenceList(int codRep)
{
    QStringList references;
    {
        Statement table(m_dm.DalmorQuibTransFB, QStringLiteral("select REFERENCIA from PREPRO where LINHA = ?"));
        table.exec({codRep});
        while (table.next()) {
            const QString reference = table.value(0).toString();
            if (!references.contains(reference))
                references << reference;
        }
    }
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
        Statement table(m_dm.DalmorQuibTransFB,
                        QStringLiteral("select LINHA, CLASSE, SEQ, PRECO from PREPRO where LINHA = ? and REFERENCIA = ?"));
        table.exec({linha, reference});
        while (table.next())
            prices[{table.value(0).toInt(), table.value(1).toInt(), table.value(2).toInt()}] = numberOf(table.value(3));
    }

    FbTransaction transaction(m_dm.DalmorQuib);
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
    Statement update(m_dm.DalmorQuib, QStringLiteral("update IMPPED set VALORDIGITADO = ?, PRECOUNITARIO = ? "
                                                     "where PEDIDO = ? and ITEM = ?"));
    for (const Key &item : items) {
        const auto price = prices.find(item.product);
        if (price != prices.end())
            update.exec({price->second, price->second, m_pedido, item.item});
    }
    ItemListRecalculation result = recalculateWithin();
    Statement(m_dm.DalmorQuib, QStringLiteral("update CAPPED set REFERENCIA = ? where PEDIDO = ?"))
        .exec({reference, m_pedido});
    transaction.commit();
    return result;
}

} // namespace repquib
