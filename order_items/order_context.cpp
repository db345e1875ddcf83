/*
 * Builds an item entry from an order and a product row. The order's settings are copied first,
 * then the product's data and price, and last its sizes, whose lookup uses the line, class and
 * sequence number already settled in the entry. A product whose sizes are refused is reported in
 * the result, not by an exception.
 */
#include "order_items/order_context.h"

#include "orders/money_text.h"
#include "orders/size_grid.h"

namespace repquib {

// "." and ".." count as no collection, just like empty text; other text passes unchanged, spaces
// included.
QString searchCollection(const QString &colecao)
{
    return colecao.isEmpty() || colecao == QLatin1String(".") || colecao == QLatin1String("..") ? QString() : colecao;
}

ProductItem productItem(TDMTab &dm, const OrderContext &order, const ProductRow &product, double quantity)
{
    ProductItem result;
    ItemEntry &e = result.entry;
    e.pedido = order.pedido;
    e.manufacturer = order.codRep;
    e.withoutIpi = order.withoutIpi;
    e.withoutSt = order.withoutSt;
    e.discountOnItems = order.discountOnItems;
    e.typedPriceWithTaxes = order.typedPriceWithTaxes;

    ProductData data(dm);
    const int linha = product.codLinha.toInt();
    const int classe = product.codClasse.toInt();
    const int seq = product.seqUsuario.toInt();
    // An order without a reference skips the price table and passes on 0.
    const double tablePrice = order.referencia.isEmpty() ? 0.0 : data.tablePrice(linha, classe, seq, order.referencia);
    const ProductDataFields fields = showProductData(product, tablePrice, data.clientSt(order.codRep, order.codCli));
    e.codLinha = fields.codLinha.value_or(linha);
    e.codClasse = fields.codClasse.value_or(classe);
    e.seqUsuario = fields.seqUsuario.value_or(seq);
    // A value that does not read as a number leaves the entry's own default in place.
    bool lanReadable = false;
    const int lanPorRef = product.lanPorRef.toInt(&lanReadable);
    if (lanReadable)
        e.lanPorRef = lanPorRef;
    e.codDaFabrica = fields.codDaFabrica.value_or(product.codDaFabrica.toString());
    e.descricao = fields.desP.value_or(product.descricao.toString());
    e.unidade = fields.unidade.value_or(QString());
    e.valDig = fields.valDig.value_or(QString());
    e.percIpi = fields.percIpi.value_or(QStringLiteral("0"));
    e.subTri = fields.subTri.value_or(QStringLiteral("0"));
    e.desconto = QStringLiteral("0");
    e.valDes = QStringLiteral("0");

    SizeGridCatalogue catalogue(dm);
    const std::vector<ProductSize> sizes = catalogue.productSizes(e.codLinha, e.codClasse, e.seqUsuario);
    SlotTexts boxes;
    boxes[0] = plainNumberText(quantity);
    const ItemSizeFill fill =
        fillItemSizes(catalogue, order.codRep, product.seqTam, sizes, slotCaptions(sizes), boxes, false);
    // On a refusal the type, sizes and quantity are still unset, so the caller must check refused
    // before using the entry.
    if (fill.refused) {
        result.refused = true;
        result.message = fill.message;
        return result;
    }
    e.tipo = fill.columns.tipo;
    for (int n = 0; n < kSizeSlots; ++n)
        e.sizes[static_cast<std::size_t>(n)] = fill.columns.columns[static_cast<std::size_t>(n)];
    // The total comes from the filled columns, so quantity and sizes agree.
    e.quantity = fill.columns.total;
    return result;
}

} // namespace repquib
