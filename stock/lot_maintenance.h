#pragma once

#include "stock/lots.h"
#include "stock/product_stock.h"

#include <optional>

namespace repquib {

class TDMTab;

// The saves and deletes of the lot maintenance. A lot row is identified by supplier,
// lot number and product together; a save changes that row when there is one and
// adds one otherwise. On request the stock of the lot's own product (the supplier's
// product with that factory code, the first by key: the one the window shows) becomes
// the lot's quantity. Each save is one transaction on each database, committed together.
// Throws DbError.
class LotMaintenance {
public:
    explicit LotMaintenance(TDMTab &dm) : m_dm(dm) {}

    struct Gravado {
        int id = 0;
        bool incluido = false;    // a new row
        // The product whose code's stock became the lot's, as it is now; none when the stock of
        // no product was to change or the supplier has no product of that code.
        std::optional<StockProduct> produtoAlterado;
    };
    // lote.id is not read: the row is found by its three values.
    Gravado grava(const Lote &lote, bool alteraEstoqueProduto);
    // Deletes one row; the product's stock stays as it is.
    void elimina(int id);

private:
    TDMTab &m_dm;
};

} // namespace repquib
