#include "orders/item_save.h"

#include "data/dmtab.h"
#include "data/schema.h"
#include "data/statement.h"
#include "orders/cascade_discount.h"
#include "orders/money_text.h"
#include "orders/posted_figures.h"
#include "orders/posted_items.h"
#include "orders/sender_figures.h"

#include <algorithm>

namespace repquib {

namespace {

const QString kZeroPrice = QStringLiteral("Valor Unitário zerado");
const QString kInvalidProduct = QStringLiteral("Produto Inválido");
const QString kZeroQuantity = QStringLiteral("Quantidade zerada");
const QString kDuplicateByColour = QStringLiteral("Já lançado ");
const QString kDuplicate = QStringLiteral(
    "Já lançado - vamos retornar - Você pode colocar um complemento no campo COR/COMPLEMENTO para "
    "diferenciar do que ja foi lançdo...");

// Product key written for an item without a catalogue product.
constexpr int kFreeLinha = 999;

QString itemColour(const QString &corP)
{
    return corP.isEmpty() ? QStringLiteral(".") : corP;
}

ItemSaveResult refused(ItemSaveResult result, const QString &message, ItemField focus)
{
    result.saved = false;
    result.message = message;
    result.focus = focus;
    return result;
}

struct ItemKey {
    int linha = 0;
    int classe = 0;
    int seqUsuario = 0;
};

ItemKey keyOf(const ItemEntry &entry)
{
    if (entry.noProductCheck)
        return {kFreeLinha, 1, 1};
    return {entry.codLinha, entry.codClasse, entry.seqUsuario};
}

} // namespace

bool checkItemEntry(ItemEntry &entry, ItemSaveResult &result)
{
    result.entry = entry;
    if (entry.codDaFabrica.isEmpty() || entry.descricao.isEmpty()) {
        result = refused(result, kInvalidProduct, ItemField::CodDaFabrica);
        return false;
    }
    entry.corP = itemColour(entry.corP);
    result.entry = entry;
    if (readTypedNumber(entry.valDig).value_or(0.0) == 0.0) {
        result = refused(result, kZeroPrice, ItemField::ValDig);
        return false;
    }
    // A percentage that is none is refused, never stored as another figure or as 0.
    const struct {
        QString &text;
        const QString &label;
        PercentUse use;
        ItemField field;
    } percentages[] = {{entry.desconto, kDescontoLabel, PercentUse::Discount, ItemField::Desconto},
                       {entry.percIpi, kPercIpiLabel, PercentUse::TaxRate, ItemField::PercIpi},
                       {entry.subTri, kSubTriLabel, PercentUse::TaxRate, ItemField::SubTri}};
    for (const auto &percentage : percentages) {
        if (const QString refusal = percentRefusal(percentage.label, percentage.text, percentage.use);
            !refusal.isEmpty()) {
            result = refused(result, refusal, percentage.field);
            return false;
        }
        if (percentage.text.trimmed().isEmpty())
            percentage.text = QStringLiteral("0");
    }
    result.entry = entry;
    if (entry.quantity == 0.0) {
        result = refused(result, kZeroQuantity, ItemField::DesP);
        return false;
    }
    return true;
}

ItemSave::ItemSave(TDMTab &dm) : m_dm(dm) {}

bool ItemSave::manufacturerHasSizeGrids(int manufacturer)
{
    Statement grids(m_dm.DalmorQuibTransFB,
                    QStringLiteral("select SEQ from REPTAM where CODIGOREP = ? order by CODIGOREP, SEQ"));
    grids.exec({manufacturer});
    int last = 0;
    while (grids.next())
        last = grids.value(0).toInt();
    return last != 0;
}

bool ItemSave::alreadyInOrder(const ItemEntry &entry, const QString &colour)
{
    const ItemKey key = keyOf(entry);
    Statement found(m_dm.DalmorQuib, QStringLiteral("select count(*) from IMPPED where PEDIDO = ? and FORNECEDOR = ? "
                                                    "and CLASSE = ? and SEQUSUARIO = ? and COR = ?"));
    return found.scalar({entry.pedido, key.linha, key.classe, key.seqUsuario, colour}).toInt() > 0;
}

ItemSaveResult ItemSave::saveClicked(ItemEntry entry)
{
    ItemSaveResult result;
    result.entry = entry;
    if (!entry.noProductCheck) {
        const int lanPorRef = entry.lanPorRef.value_or(0);
        const bool withoutGrids = lanPorRef != 2 && lanPorRef != 3 && !manufacturerHasSizeGrids(entry.manufacturer);
        if (withoutGrids && !entry.corP.isEmpty() && entry.corP != QLatin1String(".")
            && entry.corP != QLatin1String(".."))
            entry.descricao += QStringLiteral("  ") + entry.corP;
    }
    result.entry = entry;
    // The price field shows thousands separators; they go before the checks read
    // it, or every price from 1.000,00 up would count as zero.
    entry.valDig = withoutThousandsDots(entry.valDig);
    if (readTypedNumber(entry.valDig).value_or(0.0) == 0.0)
        return refused(result, kZeroPrice, ItemField::ValDig);
    if (!checkItemEntry(entry, result))
        return result;
    if (!entry.noProductCheck && entry.lanPorRef == 3) {
        result.entry = entry;
        result.launchByReference = true;
        return result;
    }
    return save(entry);
}

ItemSaveResult ItemSave::save(ItemEntry entry)
{
    ItemSaveResult result;
    result.entry = entry;
    const QString colour = itemColour(entry.corP);
    if (!checkItemEntry(entry, result))
        return result;
    // A description grown past its column (the colour or a launch's colours added to
    // it) is cut there, so the row is written with the quantities typed.
    const TableDef &impped = schemaTable(QStringLiteral("IMPPED"));
    entry.descricao = entry.descricao.left(impped.column(QStringLiteral("DESCRICAO"))->size);

    const ItemKey key = keyOf(entry);
    const double price = typedNumberOrZero(entry.valDig);
    const double discountPercent = typedPercentOrZero(entry.desconto);
    const double ipiRate = typedPercentOrZero(entry.percIpi);
    const double stRate = typedPercentOrZero(entry.subTri);
    const double valueDiscount = typedNumberOrZero(entry.valDes);

    CascadeDiscounts discounts(m_dm, entry.pedido);
    FbTransaction transaction(m_dm.DalmorQuib);

    // The header row first: it also keeps a second writer of the same order out
    // until this save ends, so the numbers taken below stay free. The order's value waits
    // for its calculation, unless the order has a posting: that keeps the value it was
    // posted with.
    Statement(m_dm.DalmorQuib, QStringLiteral("update CAPPED c set QTDTOTAL = 0, VALORPEDIDO = "
                                              "case when %1 then VALORPEDIDO else 0 end where PEDIDO = ?")
                                   .arg(hasPostingCondition(QStringLiteral("c"))))
        .exec({entry.pedido});
    // An order with a posting keeps the items it was posted with.
    if (const QString refusal = postedItemsRefusal(m_dm.DalmorQuib, entry.pedido); !refusal.isEmpty())
        return refused(result, refusal, ItemField::CodDaFabrica);
    // Its figures are worked out here from now on, not kept as a sender stated them.
    forgetSenderFigures(m_dm.DalmorQuib, entry.pedido);
    // The same product and colour once in the order: checked under that lock, so a
    // second writer cannot add it between the check and the insert.
    if (!entry.noProductCheck && !entry.changeExisting && alreadyInOrder(entry, colour))
        return refused(result, entry.launchByColour ? kDuplicateByColour : kDuplicate,
                       entry.launchByColour ? ItemField::None : ItemField::CorP);

    std::vector<PerMulRow> itemRows;
    const ItemCascades cascades = discounts.cascadesFor(entry.codDaFabrica, entry.corP, &itemRows);
    if (!cascades.itemHasOwn)
        itemRows = discounts.storeTemplateAsPending(entry.codDaFabrica, entry.corP);
    result.price = calculateItemPrice({.price = price,
                                       .quantity = entry.quantity,
                                       .valueDiscountPerUnit = valueDiscount,
                                       .discountPercent = discountPercent,
                                       .ipiRate = ipiRate,
                                       .stRate = stRate,
                                       .withoutIpi = entry.withoutIpi,
                                       .withoutSt = entry.withoutSt,
                                       .discountOnItems = entry.discountOnItems},
                                      cascades);

    bool update = false;
    if (entry.changeExisting) {
        Statement existing(m_dm.DalmorQuib, QStringLiteral("select SEQ, ITEM from IMPPED where PEDIDO = ? and "
                                                           "FORNECEDOR = ? and CLASSE = ? and SEQUSUARIO = ? and COR = ? "
                                                           "order by SEQ"));
        existing.exec({entry.pedido, key.linha, key.classe, key.seqUsuario, colour});
        if (existing.next()) {
            result.seq = existing.value(0).toInt();
            result.item = existing.value(1).toInt();
            update = true;
        }
    }
    if (!update) {
        // A row to change that has gone meanwhile is written again as a new item.
        Statement last(m_dm.DalmorQuib, QStringLiteral("select max(ITEM), max(SEQ) from IMPPED where PEDIDO = ?"));
        last.exec({entry.pedido});
        last.next();
        result.item = last.value(0).toInt() + 1;
        result.seq = last.value(1).toInt() + 1;
    }

    if (!entry.noProductCheck) {
        if (entry.lanPorRef == 3)
            discounts.copyPendingToItem(entry.codDaFabrica, entry.corP, result.item);
        else
            discounts.movePendingToItem(entry.codDaFabrica, entry.corP, result.item, itemRows);
    }

    // Until the order is calculated the row holds the net unit price and line
    // total the calculation will give it with the cascades of this moment.
    StoredItemValues stored;
    stored.quantity = entry.quantity;
    stored.typedPrice = price;
    stored.discountPercent = discountPercent;
    stored.valueDiscountPerUnit = valueDiscount;
    stored.ipiRate = ipiRate;
    stored.stRate = stRate;
    std::copy(entry.sizes.begin(), entry.sizes.end(), stored.sizes);
    const std::vector<double> &steps = cascades.itemHasOwn ? cascades.item : cascades.templ;
    const RecalculatedItem provisional =
        recalculateItem(stored, steps, cascades.order,
                        {.discountOnItems = entry.discountOnItems,
                         .typedPriceWithTaxes = entry.typedPriceWithTaxes,
                         .fourDecimalLines = false});
    const double lineTotal = moneyTimes(provisional.unitPrice, entry.quantity);

    const int desWidth = impped.column(QStringLiteral("DES"))->size;
    QVariantList values{entry.pedido, key.linha, key.classe, key.seqUsuario, colour, result.seq, result.item,
                        entry.codDaFabrica, entry.quantity, provisional.unitPrice, lineTotal, entry.descricao,
                        entry.tipo};
    for (const double size : entry.sizes)
        values << size;
    values << discountPercent << 0.0 << ipiRate << price << result.price.des.left(desWidth) << entry.corP
           << entry.unidade << stRate << result.price.valLiqComImp << 0 << entry.comDes.toUtf8() << valueDiscount;

    if (update) {
        QStringList assignments;
        for (const ColumnDef &column : impped.columns)
            assignments << column.name + QStringLiteral(" = ?");
        values << entry.pedido << key.linha << key.classe << key.seqUsuario << colour << result.seq;
        Statement(m_dm.DalmorQuib, QStringLiteral("update IMPPED set %1 where PEDIDO = ? and FORNECEDOR = ? and "
                                                  "CLASSE = ? and SEQUSUARIO = ? and COR = ? and SEQ = ?")
                                       .arg(assignments.join(QStringLiteral(", "))))
            .exec(values);
    } else {
        QStringList markers;
        for (qsizetype i = 0; i < values.size(); ++i)
            markers << QStringLiteral("?");
        Statement(m_dm.DalmorQuib, QStringLiteral("insert into IMPPED values (%1)").arg(markers.join(QStringLiteral(", "))))
            .exec(values);
    }
    transaction.commit();

    result.saved = true;
    result.entry = entry;
    return result;
}

} // namespace repquib
