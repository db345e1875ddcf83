#pragma once

#include "stock/product_stock.h"
#include "tests/registrations/registration_fixture.h"

#include <QDate>
#include <QString>
#include <QVariant>

namespace repquib::testing {

// Fresh databases with the own company (REPRES row 1), manufacturers and products to take
// stock in, and direct reads of what the stock operations wrote.
class StockFixture : public RegistrationFixture {
public:
    StockFixture();

    // A product of class 1 with its stock (null: an empty stock) and its three prices.
    ProductKey addProduct(int codLinha, int seqUsuario, const QString &codDaFabrica, const QVariant &estoque,
                          double preco = 1);
    void addLotControl(int id, int fornecedor, const QString &lote, const QString &codPro, int quantidade);

    // The product's stock as stored (null when empty).
    QVariant stock(const ProductKey &key) const;
    double price(const ProductKey &key, const char *column) const;
    // The stock of the supplier's lot of that number and product; null when there is no such lot.
    QVariant lotStock(int fornecedor, const QString &lote, const QString &codPro) const;
    QVariant lotControl(int id) const;
    QVariant mainValue(const QString &sql, const QVariantList &values = {}) const;
    QVariant masterValue(const QString &sql, const QVariantList &values = {}) const;
    void runMain(const QString &sql) const;
    void runMaster(const QString &sql) const;
};

} // namespace repquib::testing
