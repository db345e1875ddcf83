// An order with a posting travels at the figures it was posted with, and its items' discounts in
// value per unit do not travel with it (the update file's item record and the package's item
// packet do not carry them): the receiver keeps its own where it holds the order's row as it left,
// and otherwise makes them whole from what the rows carry, as it does for an order it works out.
// The line, the order and the posting stay as they came.
#include "tests/figures/central_office.h"

#include "data/dmtab.h"
#include "data/statement.h"
#include "exchange/remote_update/update_import.h"
#include "finance/invoice_posting.h"
#include "tests/finance/scripted_answers.h"
#include "tests/remote_update/update_records_fixture.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace repquib::testing {

namespace {

constexpr int kManufacturer = 3;

} // namespace

class PostedValueDiscounts : public CentralOfficeFigures {
protected:
    // Two lines of the manufacturer's products with a discount in value a piece each: 12 pieces
    // at 1.234,5678 less 30,34 with 5 % of IPI, and 7 at 99,90 less 10 % and 1,25; 10 % off the
    // order.
    RealisticOrder twoDiscountedLines(RealisticInstallation &r)
    {
        RealisticOrder order = r.orderOfAThousand(kManufacturer, RealisticInstallation::termCondition());
        order.items.front().quantity = 12;
        order.items.front().price = QStringLiteral("1.234,5678");
        order.items.front().valueDiscount = QStringLiteral("30,34");
        order.items.front().percIpi = QStringLiteral("5");
        RealisticItem second;
        second.product = r.sharedCodeProduct(kManufacturer);
        second.quantity = 7;
        second.price = QStringLiteral("99,90");
        second.discountPercent = QStringLiteral("10");
        second.valueDiscount = QStringLiteral("1,25");
        order.items.push_back(second);
        order.orderCascade = {10};
        return order;
    }

    // An invoice of the order's whole value posted at the office, as its window 045 posts it.
    void postAt(TDMTab &office, int pedido, const QString &nf)
    {
        Statement order(office.DalmorQuib,
                        QStringLiteral("select VALORPEDIDO, CONDICAOPAGAMENTO from CAPPED where PEDIDO = ?"));
        order.exec({pedido});
        ASSERT_TRUE(order.next());
        PostingRequest request;
        request.pedido = pedido;
        request.ValEnt = money(order.number(0));
        request.ComPed = QStringLiteral("5,00");
        request.ComVen = QStringLiteral("3,00");
        request.ValCom = QStringLiteral("0,00");
        request.ConPag = order.value(1).toString();
        request.NotFis = nf;
        request.DatFat = QStringLiteral("10/03/2026");
        order.close();
        ScriptedAnswers answers;
        InvoicePosting posting(office);
        const PostingOutcome outcome = posting.plan(request, answers);
        ASSERT_TRUE(outcome.plan) << (outcome.refusal ? outcome.refusal->message.toStdString() : "stopped");
        posting.write(*outcome.plan);
    }

    // The central office's update for its sales person's March 2026 taken by this computer, Yes
    // to every question.
    void takeUpdate()
    {
        QTemporaryDir folder;
        const QString file = writeSalesPersonUpdateFile(central(), folder.filePath(QStringLiteral("VEN.Txt")),
                                                        office().salesPerson(), QDate(2026, 3, 1), QDate(2026, 3, 31));
        const UpdateImportResult imported = ImportaAtualizacaoRemota(dm(), file, {}, [](const QString &) { return true; });
        ASSERT_TRUE(imported.ok) << imported.error.toStdString();
    }

    // The order's lines as stored: unit price and line total, in ten-thousandths, item by item.
    QList<qint64> lines(TDMTab &db, int pedido)
    {
        Statement read(db.DalmorQuib,
                       QStringLiteral("select PRECOUNITARIO, PRECOTOTAL from IMPPED where PEDIDO = ? order by ITEM, SEQ"));
        read.exec({pedido});
        QList<qint64> figures;
        while (read.next())
            figures << tenThousandths(read.number(0)) << tenThousandths(read.number(1));
        return figures;
    }
    bool hasPosting(TDMTab &db, int pedido)
    {
        return Statement(db.DalmorQuib, QStringLiteral("select count(*) from NFPED where PEDIDO = ?")).scalar({pedido}).toInt() > 0
            || Statement(db.DalmorQuib, QStringLiteral("select VALORENTREGUE from CAPPED where PEDIDO = ?")).scalar({pedido}).toDouble()
                   != 0;
    }
};

// The walk's case: the central office's order, posted there, reaches a laptop that never held
// it; beside it an order of the same lines not posted, which the laptop works out. Both items of
// each keep the 30,34 and 1,25 typed, and the posted one the figures it was posted with.
TEST_F(PostedValueDiscounts, AnUpdateBringsAPostedOrderWithTheDiscountsInValueTypedOnItsItems)
{
    const int posted = office().addOrder(twoDiscountedLines(office()));
    const int open = office().addOrder(twoDiscountedLines(office()));
    postAt(central(), posted, QStringLiteral("NF-7001"));
    ASSERT_EQ(valueDiscounts(central(), posted), (QList<qint64>{303400, 12500}));

    takeUpdate();
    for (const int pedido : {posted, open}) {
        SCOPED_TRACE(pedido);
        EXPECT_EQ(valueDiscounts(dm(), pedido), (QList<qint64>{303400, 12500}));
        EXPECT_EQ(lines(dm(), pedido), lines(central(), pedido));
        EXPECT_EQ(stored(dm(), pedido), stored(central(), pedido));
    }
    EXPECT_TRUE(hasPosting(dm(), posted));
}

// The laptop's own order, copied whole to the central office (092) and posted there, comes back
// in the update: the laptop holds its rows as they left, and keeps its own discounts in value,
// among them 0,01 off a piece of 40.000,00, which its figures as sent cannot tell from none.
TEST_F(PostedValueDiscounts, TheLaptopKeepsTheDiscountsInValueOfItsOwnOrderThatComesBackPosted)
{
    RealisticOrder order = twoDiscountedLines(installation());
    order.items.front().quantity = 3;
    order.items.front().price = QStringLiteral("40.000,00");
    order.items.front().valueDiscount = QStringLiteral("0,01");
    const int own = installation().addOrder(order);
    ASSERT_EQ(valueDiscounts(dm(), own), (QList<qint64>{100, 12500}));
    const CentralCopyResult copy = copyToCentral({own});
    ASSERT_EQ(copy.copied.size(), 1);
    const int atCentral = copy.copied.front().pedidoCentral;
    postAt(central(), atCentral, QStringLiteral("NF-7002"));
    const QList<qint64> postedLines = lines(central(), atCentral);

    takeUpdate();
    const int back = Statement(dm().DalmorQuib, QStringLiteral("select PEDIDO from CAPPED where PEDIDOVENDEDOR = ?"))
                         .scalar({own})
                         .toInt();
    ASSERT_NE(back, 0);
    EXPECT_TRUE(hasPosting(dm(), back));
    EXPECT_EQ(valueDiscounts(dm(), back), (QList<qint64>{100, 12500}));
    EXPECT_EQ(lines(dm(), back), postedLines);
}

// The laptop holds the central office's order from an earlier update; the central office then
// changes its first line (20,00 off a piece where it was 30,34), calculates and posts it. The next
// update brings the changed line with the discount in value its figures give, not the one the
// laptop held; the line left as it was keeps the laptop's.
TEST_F(PostedValueDiscounts, ALineTheCentralOfficeChangedComesWithItsNewDiscountInValueNotTheLaptops)
{
    const RealisticOrder order = twoDiscountedLines(office());
    const int pedido = office().addOrder(order);
    takeUpdate();
    ASSERT_EQ(valueDiscounts(dm(), pedido), (QList<qint64>{303400, 12500}));
    RealisticItem changed = order.items.front();
    changed.valueDiscount = QStringLiteral("20,00");
    office().changeItem(pedido, kManufacturer, changed);
    calculate(central(), pedido);
    postAt(central(), pedido, QStringLiteral("NF-7004"));
    ASSERT_EQ(valueDiscounts(central(), pedido), (QList<qint64>{200000, 12500}));

    takeUpdate();
    EXPECT_TRUE(hasPosting(dm(), pedido));
    EXPECT_EQ(valueDiscounts(dm(), pedido), (QList<qint64>{200000, 12500}));
    EXPECT_EQ(lines(dm(), pedido), lines(central(), pedido));
    EXPECT_EQ(stored(dm(), pedido), stored(central(), pedido));
}

// The laptop posts its own order and sends it up in a package. A package carries no posting (the
// central office posts what it receives itself), and the package's item packet no discount in value
// per unit: the central office stores the order unposted, worked out from what was typed, its
// items with the discounts in value typed and the laptop's lines. (A posted order of the central
// office is never replaced by a package: the package's road for an order received posted is the
// update's and the pull's.)
TEST_F(PostedValueDiscounts, APackageOfAnOrderPostedOnTheLaptopBringsTheDiscountsInValueTypedOnItsItems)
{
    const int own = installation().addOrder(twoDiscountedLines(installation()));
    postAt(dm(), own, QStringLiteral("NF-7003"));
    ASSERT_TRUE(hasPosting(dm(), own));
    const PackageImportResult received = sendUpByPackage({own});
    ASSERT_EQ(received.orders.size(), 1) << received.closingMessage().toStdString();
    const int atCentral = received.orders.front();
    EXPECT_FALSE(hasPosting(central(), atCentral));
    EXPECT_EQ(valueDiscounts(central(), atCentral), (QList<qint64>{303400, 12500}));
    EXPECT_EQ(lines(central(), atCentral), lines(dm(), own));
    EXPECT_EQ(stored(central(), atCentral), stored(dm(), own));
}

} // namespace repquib::testing
