/*
 * Plays a user's typing of an order against the program's order classes: a random item is drawn,
 * saved, and told to the log as text. Amounts, pieces and percentages travel as integers with four
 * implied decimals, so 10000 stands for 1, and become doubles or typed text only where a request
 * or table takes them. storeHeader comes first, since the number it returns is what the item,
 * cascade, discount and calculation functions work on. calculateOrder closes the sequence. A
 * refused save or calculation surfaces as StepFailure.
 */
#include "tests/walk/steps/order_typing.h"

#include "data/dmtab.h"
#include "data/option_flags.h"
#include "data/statement.h"
#include "orders/cascade_discount.h"
#include "orders/commission_split.h"
#include "orders/item_save.h"
#include "orders/order_calculation.h"
#include "orders/order_header_store.h"
#include "orders/order_numbering.h"
#include "orders/order_recalculation.h"
#include "tests/walk/steps/step_helpers.h"

namespace repquib::testing::walk {

ItemVersion drawItem(WalkRandom &random, const Stored::Product &product)
{
    ItemVersion item;
    item.productCode = product.code;
    item.description = product.description;
    TypedItem &typed = item.typed;
    typed.price = random.chance(20) ? random.uniform64(1, 99999999) : random.uniform64(10000, 3000000);
    // A clean item keeps only price and pieces: each condition below tests this flag first, so
    // discount, ST, value discount and cascade stay untouched and IPI is written as 0.
    const bool clean = random.chance(30);
    if (!clean && random.chance(50))
        typed.discount = random.uniform(1, 300) * 1000;
    typed.ipi = clean ? 0 : std::llround(product.ipi * 10000);
    if (!clean && random.chance(30))
        typed.st = 38750;
    // Caps the discount at half the price and at 10,0000 a piece. A price of 30000 allows 1 to 150
    // hundreds, so at most 15000. The price condition keeps the upper bound of the draw at 100 or
    // more.
    if (!clean && random.chance(25) && typed.price > 20000)
        typed.valueDiscount = random.uniform(1, static_cast<int>(std::min<qint64>(1000, typed.price / 200))) * 100;
    if (!clean && random.chance(35)) {
        for (int step = random.uniform(1, 3); step > 0; --step)
            typed.cascade.push_back(drawCascadeStep(random));
    }
    if (product.sized) {
        item.tipo = QStringLiteral("A");
        // The first size goes in halves up to 49,5, the next seven in whole pieces up to 300.
        item.sizes[0] = random.uniform(0, 99) * 5000;
        for (std::size_t size = 1; size < 8; ++size)
            item.sizes[size] = random.chance(50) ? random.uniform(1, 300) * qint64(10000) : 0;
        // With this fallback to one piece in the fourth size, a sized item cannot end up with
        // every size at zero.
        if (item.sizes[0] + item.sizes[3] == 0)
            item.sizes[3] = 10000;
        for (const qint64 pieces : item.sizes)
            typed.quantity += pieces;
    } else {
        // Three ranges: whole pieces up to 99.999, halves up to 999,5 (1999 * 5000 = 9995000), or
        // the usual 1 to 60 whole pieces.
        typed.quantity = random.chance(15) ? random.uniform(1, 99999) * qint64(10000)
                         : random.chance(10) ? random.uniform(1, 1999) * qint64(5000)
                                             : random.uniform(1, 60) * qint64(10000);
    }
    return item;
}

qint64 drawCascadeStep(WalkRandom &random)
{
    // Steps are whole quarters of a percent: a draw of 42 gives 105000, which is 10,5 %.
    return random.uniform(1, 160) * 2500;
}

void saveItem(TDMTab &dm, int pedido, int manufacturer, const ItemVersion &item, const Stored::Product &product)
{
    // Read afresh for every item, so switches changed between two saves already count for the
    // second.
    const ManufacturerFlags flags = readManufacturerFlags(dm, manufacturer);
    CascadeDiscounts cascades(dm, pedido);
    // The cascade is filed under product code and colour, the same pair the entry carries below,
    // and goes in before the item is saved.
    for (const qint64 percent : item.typed.cascade)
        cascades.addItemPercent(item.productCode, item.colour, static_cast<double>(percent) / 10000);
    ItemEntry entry;
    entry.pedido = pedido;
    entry.manufacturer = manufacturer;
    entry.codLinha = product.linha;
    entry.codClasse = product.classe;
    entry.seqUsuario = product.seq;
    entry.lanPorRef = 0;
    entry.codDaFabrica = product.code;
    entry.descricao = product.description;
    entry.corP = item.colour;
    entry.unidade = QStringLiteral("PAR");
    entry.valDig = typedNumber(item.typed.price);
    entry.desconto = typedNumber(item.typed.discount);
    entry.percIpi = typedNumber(item.typed.ipi);
    entry.subTri = typedNumber(item.typed.st);
    entry.valDes = typedNumber(item.typed.valueDiscount);
    entry.tipo = item.tipo;
    for (std::size_t size = 0; size < 15; ++size)
        entry.sizes[size] = static_cast<double>(item.sizes[size]) / 10000;
    entry.quantity = static_cast<double>(item.typed.quantity) / 10000;
    entry.discountOnItems = flags.cascadeOnItems();
    entry.typedPriceWithTaxes = flags.valuedAtTypedPrices();
    const ItemSaveResult saved = ItemSave(dm).save(entry);
    if (!saved.saved)
        throw StepFailure(QStringLiteral("the item screen refused %1: %2").arg(item.productCode, saved.message));
}

void addOrderCascadeStep(TDMTab &dm, int pedido, qint64 percent)
{
    CascadeDiscounts(dm, pedido).addOrderPercent(static_cast<double>(percent) / 10000);
}

void storeOrderValueDiscount(TDMTab &dm, int pedido, qint64 valueDiscount)
{
    // Only the column is written here. calculateOrder receives the amount as its own argument, so
    // a caller passes both the same value.
    Statement(dm.DalmorQuib, QStringLiteral("update CAPPED set VALDESDIG = ? where PEDIDO = ?"))
        .exec({static_cast<double>(valueDiscount) / 10000, pedido});
}

void calculateOrder(TDMTab &dm, int pedido, int manufacturer, qint64 valueDiscount, const QString &remark)
{
    // One reading serves both the calculation switches and parEmp, so the two cannot disagree
    // within a calculation.
    const QString flags = readManufacturerFlags(dm, manufacturer).text();
    CalculationRequest request;
    request.recalculation.pedido = pedido;
    request.recalculation.switches = calculationSwitches(flags);
    request.recalculation.orderValueDiscount = static_cast<double>(valueDiscount) / 10000;
    request.parEmp = flags;
    request.remark = remark;
    const CalculationResult calculated = OrderCalculation(dm).CalPedIDOClick(request);
    if (!calculated.done)
        throw StepFailure(QStringLiteral("CALCULA refused order %1: %2").arg(pedido).arg(calculated.refusal));
    // Reached only after a calculation that was done. The 5 and 3 are the same percentages that
    // the posting step types.
    GravaAjustes(dm, pedido, {5, 3});
}

int storeHeader(TDMTab &dm, const ModelOrder &order, int client)
{
    OrderHeaderValues header;
    header.pedido = OrderNumbering(dm).reserve();
    header.codigoVendedor = order.salesPerson;
    header.codigoCliente = client;
    header.codigoFornecedor = order.manufacturer;
    header.dataPedido = order.date;
    // Delivery is set 30 days after the order date and passed as day/month/year text, while
    // dataPedido takes the date itself.
    header.dataEntrega = order.date.addDays(30).toString(QStringLiteral("dd/MM/yyyy"));
    header.comprador = QStringLiteral("PAULA COMPRAS");
    header.condicaoPagamento = QStringLiteral("30/60/90");
    header.colecao = QStringLiteral(".");
    header.referencia = QStringLiteral(".");
    header.ordCom = QStringLiteral(".");
    header.observacao = order.remark;
    OrderHeaderStore(dm).insert(header);
    return header.pedido;
}

namespace {

// An empty list gives "[]". itemText leaves an empty cascade out, whereas orderTermsText shows the
// brackets.
QString percentsText(const std::vector<qint64> &percents)
{
    QStringList steps;
    for (const qint64 step : percents)
        steps << typedNumber(step);
    return QLatin1Char('[') + steps.join(QLatin1Char(' ')) + QLatin1Char(']');
}

} // namespace

QString itemText(const ItemVersion &item)
{
    const TypedItem &t = item.typed;
    QString text = QStringLiteral("%1 %2 x %3").arg(item.productCode, typedNumber(t.quantity), typedNumber(t.price));
    if (t.discount)
        text += QStringLiteral(" -%1%").arg(typedNumber(t.discount));
    if (t.ipi)
        text += QStringLiteral(" ipi %1%").arg(typedNumber(t.ipi));
    if (t.st)
        text += QStringLiteral(" st %1%").arg(typedNumber(t.st));
    if (t.valueDiscount)
        text += QStringLiteral(" -%1/pc").arg(typedNumber(t.valueDiscount));
    if (!t.cascade.empty())
        text += QLatin1Char(' ') + percentsText(t.cascade);
    return text;
}

QString orderTermsText(const OrderVersion &version)
{
    QString text = QStringLiteral("order cascade %1").arg(percentsText(version.orderCascade));
    if (version.valueDiscount)
        text += QStringLiteral(", discount in value %1").arg(typedNumber(version.valueDiscount));
    return text;
}

// Returns the first match, or nullptr when no code matches. The pointer leads into the caller's
// vector, so it lasts only while that vector lives and is not reallocated.
const Stored::Product *productOf(const std::vector<Stored::Product> &products, const QString &code)
{
    for (const Stored::Product &product : products) {
        if (product.code == code)
            return &product;
    }
    return nullptr;
}

} // namespace repquib::testing::walk
