#pragma once

#include "orders/product_data.h"

#include <QString>

#include <vector>

namespace repquib {

class HeldProducts;
class Statement;
class TDMTab;

// The product columns the item screen reads, as "select ..." without its "from",
// and one row of them read from the current row of a statement.
QString productSelect();
ProductRow productRowOf(const Statement &query);

// Where products are looked for while an item is typed.
struct ProductScope {
    int codRep = 0;          // the order's manufacturer
    bool allManufacturers = false; // a distributor sees every manufacturer while typing
    QString colecao;         // the order's collection; empty for every collection
};

// The product searches of the item screen. Every typed text reaches the database
// as a bound value, so quotes and codes from other computers' files are plain text.
class ProductSearch {
public:
    // With the manufacturer's products held in memory, the search as the user types
    // runs there when they are the scope's (and the scope is not every manufacturer).
    explicit ProductSearch(TDMTab &dm, const HeldProducts *held = nullptr);

    // The products as the user types: the code itself when the manufacturer has a
    // product of exactly that code, otherwise every code containing the text; in
    // factory-code order.
    std::vector<ProductRow> search(const QString &typed, const ProductScope &scope);

    // A confirmed code: the order's manufacturer's products (in its collection)
    // with exactly that code. Two or more make the user pick one in the lookup.
    std::vector<ProductRow> confirm(const QString &code, const ProductScope &scope);

    // One product by its key; empty when there is none.
    std::optional<ProductRow> product(int codLinha, int codClasse, int seqUsuario);

private:
    std::vector<ProductRow> rows(const QString &where, const QVariantList &values);

    TDMTab &m_dm;
    const HeldProducts *m_held = nullptr;
};

} // namespace repquib
