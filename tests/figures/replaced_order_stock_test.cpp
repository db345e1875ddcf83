// An order whose rows are written anew in its place (a later version of it received in a package
// or by window 092, or its XML copy brought back) keeps having taken from stock what its items
// hold: the stock its calculation took is given back and its new items take theirs, in the same
// transaction; one that had taken none takes none.
#include "tests/figures/central_office.h"

#include "data/dmtab.h"
#include "data/statement.h"
#include "order_items/order_item_list.h"
#include "orders/order_calculation.h"
#include "orders/order_recalculation.h"
#include "orders/order_recovery.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <cmath>

namespace repquib::testing {

namespace {

constexpr int kBootMaker = RealisticInstallation::kOwnCompany;

const QString kOldBoot = QStringLiteral("QB-BOTA-VELHA-CANO-7");
const QString kNewBoot = QStringLiteral("QB-BOTA-COURO-NOVA-1");

// An order of the own company of one item: pieces of the product at 50,00.
RealisticOrder bootsOrder(RealisticInstallation &r, const ChaveProduto &product, double pieces)
{
    RealisticOrder order;
    order.manufacturer = kBootMaker;
    order.client = r.client();
    order.salesPerson = r.salesPerson();
    order.condition = RealisticInstallation::termCondition();
    RealisticItem item;
    item.product = product;
    item.price = QStringLiteral("50,00");
    item.quantity = pieces;
    order.items.push_back(item);
    return order;
}

} // namespace

class ReplacedOrderStock : public CentralOfficeFigures {
protected:
    // Both boots at both offices, 100 of each in stock.
    void SetUp() override
    {
        CentralOfficeFigures::SetUp();
        const auto boots = [](RealisticInstallation &r, const QString &code, const QString &description) {
            return r.addProduct(kBootMaker, code, description, QStringLiteral("50,00"), QStringLiteral("100"));
        };
        const QString oldOne = QStringLiteral("BOTA DE COURO CANO ALTO MODELO ANTIGO");
        const QString newOne = QStringLiteral("BOTA DE COURO LEGÍTIMO CANO CURTO NOVA");
        m_old = boots(installation(), kOldBoot, oldOne);
        m_new = boots(installation(), kNewBoot, newOne);
        m_centralOld = boots(office(), kOldBoot, oldOne);
        m_centralNew = boots(office(), kNewBoot, newOne);
    }

    // The sales person's change to an order of this computer, as the item list and the item
    // screen make it: its item of the old boot deleted, 15 pieces of the new boot saved, the
    // order calculated.
    void changeToFifteenNewBoots(int pedido)
    {
        OrderItemList list(dm(), pedido);
        for (const ListedItem &item : list.items()) {
            if (item.produto.trimmed() == kOldBoot)
                list.deleteItem(item);
        }
        installation().addItem(pedido, kBootMaker, bootsOrder(installation(), m_new, 15).items.front());
        calculate(pedido);
    }

    ChaveProduto m_old, m_new, m_centralOld, m_centralNew;
};

// The sales person's order of 7 old boots reached the central office in a package and was
// calculated there, taking 7 of its 100 old boots; another of 4 old boots, received the same way,
// was never calculated there. Both come again, changed to 15 new boots, and take their earlier
// imports' places: the first gives its 7 old boots back and takes 15 new ones; the second takes
// none.
TEST_F(ReplacedOrderStock, AnOrderReplacedByAPackageHoldsTheStockOfItsNewItems)
{
    const int calculated = installation().addOrder(bootsOrder(installation(), m_old, 7));
    const int neverCalculated = installation().addOrder(bootsOrder(installation(), m_old, 4));
    for (const int pedido : {calculated, neverCalculated})
        calculate(pedido);
    const PackageImportResult first = sendUpByPackage({calculated, neverCalculated});
    ASSERT_EQ(first.orders.size(), 2) << first.closingMessage().toStdString();
    const int there = first.orders.front();
    const int thereUncalculated = first.orders.back();
    calculate(central(), there);
    ASSERT_EQ(centralMovements(there), QStringList{kOldBoot + QStringLiteral(":7")});
    ASSERT_EQ(centralStock(m_centralOld), 93);
    ASSERT_TRUE(centralMovements(thereUncalculated).isEmpty());

    for (const int pedido : {calculated, neverCalculated})
        changeToFifteenNewBoots(pedido);
    const PackageImportResult again = sendUpByPackage({calculated, neverCalculated});
    ASSERT_EQ(again.orders, (QList<int>{there, thereUncalculated})) << again.closingMessage().toStdString();

    EXPECT_EQ(centralMovements(there), QStringList{kNewBoot + QStringLiteral(":15")});
    EXPECT_TRUE(centralMovements(thereUncalculated).isEmpty());
    EXPECT_EQ(centralStock(m_centralOld), 100);
    EXPECT_EQ(centralStock(m_centralNew), 85);
}

// The central office's order of 7 old boots, calculated there (7 of its 100 old boots taken), sent
// down to the sales person, made the sales person's and changed to 15 new boots, comes back by
// 092 in the place of the central office's own: the old boots go back to the central office's
// stock and the new ones are taken from it.
TEST_F(ReplacedOrderStock, AnOrderReplacedByTheCopyToTheCentralOfficeHoldsTheStockOfItsNewItems)
{
    const int own = office().addOrder(bootsOrder(office(), m_centralOld, 7));
    calculate(central(), own);
    ASSERT_EQ(centralMovements(own), QStringList{kOldBoot + QStringLiteral(":7")});
    ASSERT_EQ(centralStock(m_centralOld), 93);

    sendDownAndMakeLocal(own);
    changeToFifteenNewBoots(own);
    const CentralCopyResult result = copyToCentral({own});
    ASSERT_TRUE(result.failed.isEmpty()) << result.failed.front().error.toStdString();
    ASSERT_EQ(result.copied.size(), 1);
    ASSERT_EQ(result.copied.front().pedidoCentral, own);

    EXPECT_EQ(centralMovements(own), QStringList{kNewBoot + QStringLiteral(":15")});
    EXPECT_EQ(centralStock(m_centralOld), 100);
    EXPECT_EQ(centralStock(m_centralNew), 85);
}

// The order of 7 old boots is calculated (its XML copy written, 7 old boots taken), then changed
// to 15 new boots and calculated where its copy cannot be written: it holds 15 new boots, the
// copy still 7 old ones. Brought back from that copy, it takes 7 old boots and gives the new ones
// back.
TEST_F(ReplacedOrderStock, AnOrderBroughtBackFromItsCopyHoldsTheStockOfTheItemsBroughtBack)
{
    const auto stock = [this](const ChaveProduto &product) {
        return std::llround(Statement(dm().DalmorQuibTransFB, QStringLiteral("select ESTOQUE from PRODUTO where COD_LINHA = ? "
                                                                              "and COD_CLASSE = ? and SEQ_USUARIO = ?"))
                                .scalar({product.linha, product.classe, product.seq})
                                .toDouble());
    };
    const auto movements = [this](int pedido) {
        Statement read(dm().DalmorQuib, QStringLiteral("select PRODUTO, QTDSAIDA from MOVESTS where PEDIDO = ? order by ID"));
        read.exec({pedido});
        QStringList found;
        while (read.next())
            found << QStringLiteral("%1:%2").arg(read.value(0).toString().trimmed()).arg(std::llround(read.number(1)));
        return found;
    };
    const int pedido = installation().addOrder(bootsOrder(installation(), m_old, 7));
    calculate(pedido);
    const QStringList copies = QDir(m_folder.path()).entryList({QStringLiteral("P%1_*.xml").arg(pedido)}, QDir::Files);
    ASSERT_EQ(copies.size(), 1);
    const QString copy = QDir(m_folder.path()).filePath(copies.front());

    OrderItemList list(dm(), pedido);
    for (const ListedItem &item : list.items())
        list.deleteItem(item);
    installation().addItem(pedido, kBootMaker, bootsOrder(installation(), m_new, 15).items.front());
    QFile blocker(m_folder.filePath(QStringLiteral("nao-e-pasta")));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    CalculationRequest request;
    request.recalculation = RecalculationInput::ofOrder(pedido, calculationSwitches(readManufacturerFlags(dm(), kBootMaker).text()));
    request.parEmp = readManufacturerFlags(dm(), kBootMaker).text();
    request.remark = QStringLiteral(".");
    const CalculationResult second = OrderCalculation(dm(), blocker.fileName() + QStringLiteral("/copias")).CalPedIDOClick(request);
    ASSERT_TRUE(second.done);
    ASSERT_FALSE(second.copyError.isEmpty());
    ASSERT_EQ(movements(pedido), QStringList{kNewBoot + QStringLiteral(":15")});
    ASSERT_EQ(stock(m_new), 85);

    OrderRecovery(dm()).recover(copy);
    EXPECT_EQ(movements(pedido), QStringList{kOldBoot + QStringLiteral(":7")});
    EXPECT_EQ(stock(m_old), 93);
    EXPECT_EQ(stock(m_new), 100);
}

} // namespace repquib::testing
