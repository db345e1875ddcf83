#pragma once

#include "exchange/package_import.h"
#include "tests/exchange/scripted_import_dialog.h"
#include "tests/test_databases.h"

#include <gtest/gtest.h>

#include <QStringList>
#include <QVariantMap>

#include <memory>
#include <vector>

// Readable rows in test failures.
inline void PrintTo(const QVariantMap &row, std::ostream *out)
{
    *out << '{';
    for (auto it = row.cbegin(); it != row.cend(); ++it)
        *out << it.key().toStdString() << '=' << it.value().toString().toStdString() << "; ";
    *out << '}';
}

namespace repquib::testing {

// Orders with every column filled and calculated, on a database set of a sales person's
// computer (the source, made once per suite) and a fresh central office's set per test (the
// target), both knowing manufacturer 7 (order sequence 40) with the same switches:
//  501 of client 152 (CNPJ 12.345.678/0001-95), pad number 77 and programmed for
//      20/12/2026: three items, "SAND-101" in "Preto",
//      "SAND-102" without colour (".") and one without product in "Azul", each with its item
//      discounts (the last two under "*"), plus two order discounts;
//  502 of client 153 (CNPJ 11.222.333/0001-81): one item;
//  503 of client 152: two items of the same product and colour (SEQ 1 and 2) sharing their
//      item discounts;
// each with a discount in value of 25,00 on the whole order.
class OrderTablesFixture : public ::testing::Test {
protected:
    static void SetUpTestSuite();
    static void TearDownTestSuite();
    void SetUp() override;

    static TDMTab &source() { return *s_sourceDm; }
    TDMTab &target() { return *m_targetDm; }
    const TestDatabases &targetDatabases() const { return *m_target; }

    // The package the source writes of these orders.
    static PackageContents package(const QList<int> &orders = {501, 502, 503});

    static void insert(TDMTab &dm, const QString &table, const QVariantMap &values);
    // A row with every column filled by its type, then the values given.
    static QVariantMap fullRow(const QString &table, const QVariantMap &values);
    static void addClient(TDMTab &dm, int code, const QString &cgc);
    // An order of a client registered at the code (registered here without a tax number when no
    // client holds it yet).
    static void addOrder(TDMTab &dm, int pedido, int client, const QVariantMap &extra = {});
    // The same order typed by its total: its header alone, left so.
    static void addTypedOrder(TDMTab &dm, int pedido, int client, const QVariantMap &extra = {});
    static void addItem(TDMTab &dm, int pedido, int seq, const QString &produto, const QString &cor, int item);
    static void addItemDiscount(TDMTab &dm, int pedido, int item, const QString &produto, const QString &cor,
                                int seq, double percentual);
    // The order's first item as the item screen saves it: "SAND-101" in "PRETO", `pieces` in its
    // first size, typed at `price` with `valueDiscount` off a piece, no other discount or tax.
    static void addItemWithValueDiscount(TDMTab &dm, int pedido, int pieces, double price, double valueDiscount);

    // The rows of a table whose column (PEDIDO by default) holds the value, by key, each
    // as column -> value.
    static std::vector<QVariantMap> rows(TDMTab &dm, const QString &table, const QVariant &value,
                                         const QString &column = QStringLiteral("PEDIDO"));
    static int count(TDMTab &dm, const QString &table);

    // The same rows without the columns named.
    static std::vector<QVariantMap> without(std::vector<QVariantMap> rows, const QStringList &columns);

private:
    static inline std::unique_ptr<TestDatabases> s_source;
    static inline std::unique_ptr<TDMTab> s_sourceDm;
    std::unique_ptr<TestDatabases> m_target;
    std::unique_ptr<TDMTab> m_targetDm;
};

} // namespace repquib::testing
