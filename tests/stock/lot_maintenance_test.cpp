// Lot maintenance: a row per supplier, lot and product, quantities with their
// decimals, and the product stock set on request for the lot's own product only.
#include "stock/lot_maintenance.h"
#include "tests/stock/stock_fixture.h"

#include <gtest/gtest.h>

using namespace repquib;
using namespace repquib::testing;

namespace {

Lote lot(int fornecedor, const char *numero, const char *codPro, double estoque, const char *nota = "")
{
    return {0, fornecedor, QString::fromLatin1(numero), QDate(2027, 5, 31), estoque, QString::fromLatin1(codPro),
            QString::fromLatin1(nota)};
}

} // namespace

TEST(LotMaintenanceTest, SavesOneRowPerSupplierLotAndProductWithItsDecimals)
{
    StockFixture f;
    LotMaintenance lots(f.dm());
    const LotMaintenance::Gravado first = lots.grava(lot(5, "L1", "P1", 2.7, "NF A"), false);
    EXPECT_TRUE(first.incluido);
    EXPECT_EQ(first.id, 1) << "the first row of an empty table";

    // The same three values change that row in every column.
    Lote changed = lot(5, "L1", "P1", 3.25, "NF B");
    changed.dataVencimento = QDate(2028, 1, 1);
    const LotMaintenance::Gravado second = lots.grava(changed, false);
    EXPECT_FALSE(second.incluido);
    EXPECT_EQ(second.id, first.id);
    EXPECT_EQ(f.count(QStringLiteral("LOTE")), 1);
    EXPECT_DOUBLE_EQ(f.lotStock(5, QStringLiteral("L1"), QStringLiteral("P1")).toDouble(), 3.25);
    EXPECT_EQ(f.mainValue(QStringLiteral("select NOTAFISCAL from LOTE where ID = 1")).toString(), QStringLiteral("NF B"));
    EXPECT_EQ(f.mainValue(QStringLiteral("select DATAVENCIMENTO from LOTE where ID = 1")).toDate(), QDate(2028, 1, 1));

    // Another product or another supplier makes a new row; lot numbers are compared as text.
    for (const Lote &other : {lot(5, "L1", "P2", 1), lot(6, "L1", "P1", 1), lot(5, "0L1", "P1", 1)})
        EXPECT_TRUE(lots.grava(other, false).incluido) << other.lote.toStdString() << ' ' << other.codigoFornecedor;
    EXPECT_EQ(f.count(QStringLiteral("LOTE")), 4);

    lots.elimina(first.id);
    EXPECT_EQ(f.count(QStringLiteral("LOTE")), 3);
    EXPECT_TRUE(f.lotStock(5, QStringLiteral("L1"), QStringLiteral("P1")).isNull());
}

// The stock shown for a product is its factory code's, over every manufacturer's product of
// it: the tick sets that stock to the lot's, the lot's own product keeping the lot's quantity
// less what the code's other products hold.
TEST(LotMaintenanceTest, ProductStockBecomesTheLotsForTheLotsOwnProductOnly)
{
    StockFixture f;
    const ProductKey own = f.addProduct(5, 1, QStringLiteral("X"), 100.0);
    const ProductKey otherSupplier = f.addProduct(6, 1, QStringLiteral("X"), 100.0);
    const ProductKey otherCode = f.addProduct(5, 2, QStringLiteral("Y"), 100.0);
    LotMaintenance lots(f.dm());
    lots.grava(lot(5, "L1", "X", 40), false);
    EXPECT_DOUBLE_EQ(f.stock(own).toDouble(), 100) << "without the tick the product stays";

    // The product's other lots are not counted: the code's stock becomes 2,7, of which
    // supplier 6's product holds its 100.
    const LotMaintenance::Gravado saved = lots.grava(lot(5, "L2", "X", 2.7), true);
    ASSERT_TRUE(saved.produtoAlterado.has_value());
    EXPECT_EQ(saved.produtoAlterado->key.codLinha, own.codLinha);
    EXPECT_EQ(saved.produtoAlterado->key.seqUsuario, own.seqUsuario);
    EXPECT_DOUBLE_EQ(saved.produtoAlterado->estoqueDoCodigo, 2.7);
    EXPECT_DOUBLE_EQ(f.stock(own).toDouble(), -97.3);
    EXPECT_DOUBLE_EQ(f.stock(otherSupplier).toDouble(), 100);
    EXPECT_DOUBLE_EQ(f.stock(otherCode).toDouble(), 100);

    lots.elimina(saved.id);
    EXPECT_DOUBLE_EQ(f.stock(own).toDouble(), -97.3) << "a delete leaves the product";

    // Of two products of the supplier with one factory code, the first by key is the
    // lot's (the one the window shows) and only it changes: 7 less the 200 the others hold.
    const ProductKey second = f.addProduct(5, 3, QStringLiteral("X"), 100.0);
    EXPECT_EQ(lots.grava(lot(5, "L3", "X", 7), true).produtoAlterado->key.seqUsuario, own.seqUsuario);
    EXPECT_DOUBLE_EQ(f.stock(own).toDouble(), -193);
    EXPECT_DOUBLE_EQ(f.stock(second).toDouble(), 100);

    // A supplier without a product of the code: the lot is saved, no product changes, and
    // the save says so.
    const LotMaintenance::Gravado none = lots.grava(lot(7, "L1", "X", 9), true);
    EXPECT_TRUE(none.incluido);
    EXPECT_FALSE(none.produtoAlterado.has_value());
    EXPECT_DOUBLE_EQ(f.stock(otherSupplier).toDouble(), 100);
}
