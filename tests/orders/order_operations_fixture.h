#pragma once

#include "tests/orders/order_items_fixture.h"

#include <QVariantMap>

namespace repquib::testing {

// Orders with stock: products with a stock quantity in the master-data database, a
// manufacturer with its order sequence, and the rows the order operations look at.
class OrderOperationsTest : public OrderTest {
protected:
    static constexpr int kManufacturer = 5;
    // The client orders are copied to.
    static constexpr int kOtherClient = 8;

    static void SetUpTestSuite();

    // A product of the manufacturer, class 1, with its stock.
    static void addProduct(int seqUsuario, const QString &factoryCode, double stock);
    static double stock(int seqUsuario);
    // An item with the quantity in its first size column, price 10,00 a piece.
    static void addItem(int pedido, int item, int seqUsuario, const QString &factoryCode, double quantity,
                        const QString &colour = QStringLiteral("."));
    // A row of any table, every column given a plain value unless set.
    static void addRow(const QString &table, const QVariantMap &values);

    static int movementCount(int pedido);
    static QVariant mainValue(const QString &sql, const QVariantList &values = {});
    static QVariant masterValue(const QString &sql, const QVariantList &values = {});
    static void runMain(const QString &sql, const QVariantList &values = {});
    static void runMaster(const QString &sql, const QVariantList &values = {});
    static int pedSeq();

    // Statements raising an error, to fail an operation midway: a product update for
    // the factory code "FALHA", a movement insert for "FALHAM", a cascade insert of
    // 66 % into a copied order (MOTIVO ".") and a commission split delete of sales
    // person 666.
    static void addFailingTriggers();
};

} // namespace repquib::testing
