#pragma once

#include <QHash>
#include <QString>

#include <optional>
#include <vector>

namespace repquib {

class SharedQuery;
class TDMTab;
struct ReportRequest;

// One item line of an order set against its product's purchase price. A line whose
// product (its factory code at the line's manufacturer) is not in the catalogue is not
// found and counts for nothing.
struct PurchaseLine {
    QString produto;
    bool found = false;
    std::optional<double> precoCompra; // PRODUTO.PRECO_COMPRA; empty when the product has none
    double precoTotal = 0;             // PRECOTOTAL
    double custo = 0;                  // purchase price × QTDTOTAL; 0 without a price
    double ipi = 0;                    // IPIPER % of VALORDIGITADO per piece, × QTDTOTAL
    double subTri = 0;                 // SUBTRI % of (VALORDIGITADO + that IPI) per piece, × QTDTOTAL
};

// The item lines of the orders of a period report, each priced once: one statement over
// the items of the orders that the request's period (order date) and conditions on CAPPED
// select, and one catalogue read per product and manufacturer, both bound. Amounts are
// rounded to four decimals as each is worked out. Throws DbError.
class OrderPurchases {
public:
    void read(TDMTab &dm, const ReportRequest &request);
    // The lines of an order in item order; none for an order without items.
    const std::vector<PurchaseLine> &lines(int pedido) const;

private:
    QHash<int, std::vector<PurchaseLine>> m_lines;
};

// The purchase value of an order: the costs of its lines found with a price.
double purchaseValue(const std::vector<PurchaseLine> &lines);

// The columns of the rows openPricedOrders reads, by number.
enum PricedOrderColumn {
    kPricedPedido,
    kPricedDataPedido,
    kPricedValorPedido,
    kPricedFornecedor,
    kPricedVendedor,
    kPricedPerComVen,
    kPricedNomeCliente,
};

// Opens the shared order query on the orders dated in the request's period and narrowed by
// its conditions on CAPPED, with their client's name, in order number; every value bound.
void openPricedOrders(SharedQuery &QCapPed, const ReportRequest &request);

// The text of the notice that names the products without a purchase price.
QString purchasePriceNotice(const QStringList &products);

} // namespace repquib
