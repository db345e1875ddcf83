/*
 * Prices the item lines of a period's orders against the catalogue and opens the list of those
 * orders. OrderPurchases::read fills a map from order number to lines, which lines looks up and
 * purchaseValue adds up. openPricedOrders applies the same period and CAPPED conditions, so for
 * one request its orders match those in the map, except that an order without items appears only
 * in the query. Before read has run, lines returns an empty list for every order.
 */
#include "reports/order_purchase.h"

#include "data/dmtab.h"
#include "data/statement.h"
#include "orders/money_text.h"
#include "reports/report_request.h"

#include <QPair>

namespace repquib {

namespace {

// A number column; 0 when it is empty.
double orderPurchaseNumber(const QVariant &value)
{
    return value.isNull() ? 0.0 : value.toDouble();
}

// What the catalogue says of one product at one manufacturer.
struct CataloguePrice {
    // Tells a product missing from the catalogue apart from one without a price; precoCompra is
    // empty in both cases.
    bool found = false;
    std::optional<double> precoCompra;
};

} // namespace

void OrderPurchases::read(TDMTab &dm, const ReportRequest &request)
{
    // References handed out by lines for an earlier run are no longer valid from here on.
    m_lines.clear();
    SharedQuery &items = dm.QImpPed;
    items.close();
    items.clearFilter();
    // The loop reads these columns by number, from 0 for PEDIDO to 7 for SUBTRI, so a change of
    // order here must be followed there.
    items.setSql(QStringList{
        QStringLiteral("select i.PEDIDO, i.FORNECEDOR, i.PRODUTO, i.QTDTOTAL, i.VALORDIGITADO, i.PRECOTOTAL, i.IPIPER, i.SUBTRI"),
        QStringLiteral("from CAPPED c join IMPPED i on i.PEDIDO = c.PEDIDO")});
    // The period opens the where clause and the conditions continue it with "and", so this order
    // must stay. The prefix c. ties both to the order's columns.
    addPeriod(items, QStringLiteral("DataPedido"), request.periodos.value(0), QStringLiteral("where"), QStringLiteral("c."));
    addConditions(items, conditionsOn(request.condicoes, QStringLiteral("CAPPED")), QStringLiteral("and"), QStringLiteral("c."));
    items.addSql(QStringLiteral("order by i.PEDIDO, i.ITEM"));
    items.open();

    Statement product(dm.DalmorQuibTransFB,
                      QStringLiteral("select first 1 PRECO_COMPRA from PRODUTO where COD_DA_FABRICA = ? and COD_LINHA = ?"));
    // Products that were not found are stored as well, so a repeated missing product costs no
    // second read.
    QHash<QPair<QString, int>, CataloguePrice> catalogue;
    const int rows = items.recordCount();
    for (int row = 0; row < rows; ++row) {
        PurchaseLine line;
        const QVariant fornecedor = items.value(row, 1);
        const QVariant produto = items.value(row, 2);
        line.produto = produto.toString();
        const double qtd = orderPurchaseNumber(items.value(row, 3));
        const double digitado = orderPurchaseNumber(items.value(row, 4));
        line.precoTotal = orderPurchaseNumber(items.value(row, 5));
        // Tax is rounded per piece before it is multiplied. With VALORDIGITADO 10, IPIPER 5,
        // SUBTRI 10 and QTDTOTAL 3, the IPI is 0.50 per piece and 1.50 in all; SUBTRI is 10 % of
        // 10.50, so 1.05 per piece and 3.15 in all.
        const double ipiUnit = roundMoney(orderPurchaseNumber(items.value(row, 6)) / 100.0 * digitado);
        const double subTriUnit = roundMoney(orderPurchaseNumber(items.value(row, 7)) / 100.0 * (digitado + ipiUnit));
        line.ipi = roundMoney(ipiUnit * qtd);
        line.subTri = roundMoney(subTriUnit * qtd);
        // Without a product or manufacturer there is nothing to look up: the line stays not found
        // with cost 0, but is kept with its total and taxes.
        if (!produto.isNull() && !fornecedor.isNull()) {
            const QPair<QString, int> key{line.produto, fornecedor.toInt()};
            auto known = catalogue.constFind(key);
            if (known == catalogue.constEnd()) {
                CataloguePrice price;
                product.exec({line.produto, key.second});
                if (product.next()) {
                    price.found = true;
                    if (!product.value(0).isNull())
                        price.precoCompra = product.value(0).toDouble();
                }
                product.close();
                known = catalogue.insert(key, price);
            }
            line.found = known->found;
            line.precoCompra = known->precoCompra;
        }
        // This tests whether a price is present, not its value: a stored price of 0 is a price and
        // gives a cost of 0.
        if (line.precoCompra)
            line.custo = roundMoney(*line.precoCompra * qtd);
        m_lines[items.value(row, 0).toInt()].push_back(std::move(line));
    }
    items.close();
}

const std::vector<PurchaseLine> &OrderPurchases::lines(int pedido) const
{
    // Static, so that the reference returned for an unknown order stays valid after the call.
    static const std::vector<PurchaseLine> none;
    const auto found = m_lines.constFind(pedido);
    return found == m_lines.constEnd() ? none : *found;
}

double purchaseValue(const std::vector<PurchaseLine> &lines)
{
    double sum = 0;
    for (const PurchaseLine &line : lines) {
        // A line found without a price adds its cost of 0. The sum is rounded at each step, which
        // keeps binary remainders from building up.
        if (line.found)
            sum = roundMoney(sum + line.custo);
    }
    return sum;
}

void openPricedOrders(SharedQuery &QCapPed, const ReportRequest &request)
{
    QCapPed.close();
    QCapPed.clearFilter();
    // The column order must match PricedOrderColumn. The left join keeps orders whose client does
    // not exist, with an empty name.
    QCapPed.setSql(QStringList{
        QStringLiteral("select c.PEDIDO, c.DATAPEDIDO, c.VALORPEDIDO, c.CODIGOFORNECEDOR, c.CODIGOVENDEDOR, c.PERCOMVEN, cl.NOME"),
        QStringLiteral("from CAPPED c left join CLIENTE cl on cl.CODIGO = c.CODIGOCLIENTE")});
    addPeriod(QCapPed, QStringLiteral("DataPedido"), request.periodos.value(0), QStringLiteral("where"), QStringLiteral("c."));
    addConditions(QCapPed, conditionsOn(request.condicoes, QStringLiteral("CAPPED")), QStringLiteral("and"), QStringLiteral("c."));
    QCapPed.addSql(QStringLiteral("order by c.PEDIDO"));
    QCapPed.open();
}

QString purchasePriceNotice(const QStringList &products)
{
    return QStringLiteral("PROBLEMA COM O PREÇO DE COMPRA DO PRODUTO: ") + products.join(QStringLiteral(", "));
}

} // namespace repquib
