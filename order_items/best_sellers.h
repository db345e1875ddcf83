#pragma once

#include "order_items/order_context.h"
#include "orders/product_data.h"

#include <QDate>
#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

namespace repquib {

class TDMTab;

// One product of the best-sellers list (TRanking).
struct RankingRow {
    QString produto;   // factory code
    double qtd = 0;    // pieces sold in the period, fractions included
    int qtdImp = 0;    // quantity to import, typed by the user
    QString descricao; // description of the first counted item
    QString data;      // "*" already in this order; the client's latest date; "." never bought
    QString sel;       // "0" in the catalogue, "1" no longer in it, "9" imported
    double preco = 0;  // list price, 0 when not in the catalogue

    bool boughtByClient() const { return data != QLatin1String(".") && data != QLatin1String("*"); }
};

// The first day counted when the list is built on a day: six months before it.
QDate bestSellersStart(const QDate &today);

// What "IMPORTAR PARA O PEDIDO" did.
struct BestSellersImport {
    QStringList messages;
    int saved = 0;
    // The product handed to the user: it needs sizes or colours, so the import
    // stopped at it for the user to enter it by hand.
    std::optional<ProductRow> handed;
};

// The products of the order's manufacturer ranked by the pieces sold in every
// order of the last six months (the current order left out), with the client's
// latest purchase of each; and the import of the typed quantities as items.
class BestSellers {
public:
    BestSellers(TDMTab &dm, OrderContext order);

    // The order the ranking is built for and imports into.
    const OrderContext &order() const { return m_order; }

    // Ordered by Qtd, smallest first (the list stands on its last, largest row).
    std::vector<RankingRow> build(const QDate &today);

    // Imports the rows with a quantity, smallest Qtd first, marking each "9";
    // stops at the first product that needs sizes or colours.
    BestSellersImport import(std::vector<RankingRow> &rows);

    // The next marked row not yet imported, largest Qtd first (after the user
    // saved a product handed over); marks it "9". Null when none is left.
    RankingRow *nextMarked(std::vector<RankingRow> &rows);
    std::optional<ProductRow> product(const QString &code);

private:
    TDMTab &m_dm;
    OrderContext m_order;
};

} // namespace repquib
