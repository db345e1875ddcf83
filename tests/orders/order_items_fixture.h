#pragma once

#include "data/dmtab.h"
#include "orders/item_entry.h"
#include "tests/test_databases.h"

#include <QVariantMap>

#include <gtest/gtest.h>

#include <memory>

namespace repquib::testing {

// One set of fresh databases for a whole suite; each test takes orders of its own.
class OrderTest : public ::testing::Test {
protected:
    static void SetUpTestSuite();
    static void TearDownTestSuite();

    // The client of the suite's orders.
    static constexpr int kOrdersClient = 7;

    static TDMTab &dm() { return *s_dm; }
    static TestDatabases &databases() { return *s_databases; }

    // A new order number with its header row, its value and pieces typed (999,00 and 9), no item
    // yet.
    static int newOrder(int manufacturer = 5);
    // The same, that the test keeps without items, typed by its total.
    static int orderTypedByItsTotal(int manufacturer = 5);
    // The test ends with the order's items saved (by the item screen's save, a launch or the
    // item list) and before the order window's calculation, which the window asks for next.
    static void leftForItsCalculation(int pedido);

    // An item entry for the order, ready to save: product 5/1/n "REF<n>", price
    // 100,00, two units in the first size column of grid "A".
    static ItemEntry entry(int pedido, int product = 1);

    // Inserts a stored item row; unspecified columns are empty. The order's value and pieces
    // are left waiting for its calculation, as an item's save leaves them.
    static void insertItem(const QVariantMap &values);
    static void insertPerMul(int pedido, int item, const QString &produto, const QString &cor, int seq, double percent);
    static void insertPerMulFin(int pedido, int seq, double percent);

    // Rows of a table for one order, as "select <columns> ... where PEDIDO = ? order by <order>".
    static std::vector<QVariantList> rows(const QString &columns, const QString &table, int pedido,
                                          const QString &order);
    static QVariantMap header(int pedido);

private:
    static TestDatabases *s_databases;
    static TDMTab *s_dm;
    static int s_lastOrder;
};

} // namespace repquib::testing
