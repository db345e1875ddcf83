// "COPIAR O PEDIDO" makes a new order that is worked out from what its source holds as typed by
// the switches in place: never at figures its source keeps from other switches, never at 0,00,
// never with a discount in value made up.
#include "tests/figures/kept_figures.h"

#include "data/dmtab.h"
#include "data/statement.h"
#include "exchange/package_import.h"
#include "exchange/package_writer.h"
#include "orders/order_copy.h"
#include "orders/order_packet_rows.h"
#include "tests/exchange/scripted_import_dialog.h"
#include "tests/finance/scripted_answers.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace repquib::testing {

namespace {

constexpr int kCopiedMaker = RealisticInstallation::kOwnCompany;

} // namespace

class OrderCopyFigures : public KeptFigures {
protected:
    // "COPIAR O PEDIDO" to the source's client, as the order window runs it.
    int copyOf(int source)
    {
        OrderCopy copy(dm());
        const OrderCopyResult result = copy.copy(source, kCopiedMaker, copy.sourceClient(source), 0, QStringLiteral("."));
        EXPECT_TRUE(result.done) << result.refusal.toStdString();
        return result.pedido;
    }

    // The order's figures as the switches in place give them, 135,00 with 15,00 of discount,
    // its unit price theirs, its discount in value per piece as typed, shown, printed and adding
    // up so.
    void expectWorkedOutBy(int pedido, const RealisticOrder &order, char position15, qint64 valueDiscount = 0)
    {
        const FiguresByHand hand = byHand(order, false, QLatin1Char(position15));
        ASSERT_EQ(headerOf(hand), (HeaderFigures{1350000, 150000, 0, 0}));
        EXPECT_EQ(stored(pedido), headerOf(hand));
        EXPECT_EQ(unitPrices(pedido), unitPricesOf(hand));
        EXPECT_EQ(valueDiscounts(dm(), pedido), QList<qint64>{valueDiscount});
        EXPECT_EQ(shownAndPrinted(pedido), QStringList(4, QStringLiteral("135,00")));
        EXPECT_EQ(pageFaults(dm(), pedido), QStringList());
    }
};

// The order of 3 pieces at 50,00 with 10 % off the order, calculated and posted where position 15
// is "S" (45,00 a piece), keeps what it was posted with when the switch goes to "0". Its copy is
// a new order, not posted: worked out by "0", 50,00 a piece, 135,00 with 15,00 of discount, and
// so again after the switch goes back to "S".
TEST_F(OrderCopyFigures, ACopyOfAnOrderKeptAtOtherSwitchesIsWorkedOutByTheSwitchesInPlace)
{
    RealisticInstallation &r = installation();
    const RealisticOrder order = fiftyWithTenPercentOff(r, kCopiedMaker);
    storePosition15(dm(), r, kCopiedMaker, 'S');
    const int source = r.addOrder(order);
    calculate(source);
    ScriptedAnswers answers;
    ASSERT_TRUE(post(request(source, QStringLiteral("NF-7301"), QStringLiteral("135,00"), QStringLiteral("0,00")), answers).plan);
    storePosition15(dm(), r, kCopiedMaker, '0');
    ASSERT_EQ(unitPrices(source), QList<qint64>{450000}) << "posted, it keeps its items";

    const int copy = copyOf(source);
    expectWorkedOutBy(copy, order, '0');
    EXPECT_EQ(unitPrices(source), QList<qint64>{450000}) << "the source is not changed";
    storePosition15(dm(), r, kCopiedMaker, 'S');
    expectWorkedOutBy(copy, order, 'S');
}

// The same order came from a computer where position 15 is "S" in a package whose items lack
// their typed price, to this computer where it is "0": it was typed anew to give back its sender's
// figures (50,00 less 5,00 a piece, no cascade: 45,00 as the sender stated). Its copy is worked out
// from that typing: 135,00 at 45,00 a piece under "0" and under "S", never 0,00.
TEST_F(OrderCopyFigures, ACopyOfAnOrderTypedAnewFromItsSendersFiguresKeepsItsFigures)
{
    RealisticInstallation &r = installation();
    const RealisticOrder order = fiftyWithTenPercentOff(r, kCopiedMaker);
    storePosition15(dm(), r, kCopiedMaker, 'S');
    const int sent = r.addOrder(order);
    calculate(sent);
    PackageBuild build = PackageWriter(dm()).build({PackageOrder{sent, QString()}});
    ASSERT_EQ(build.included, QList<int>{sent});
    const int typedPrice = PacketFields(build.contents.items).index(QStringLiteral("VALORDIGITADO"));
    ASSERT_GE(typedPrice, 0);
    for (QVariantList &row : build.contents.items.rows)
        row[typedPrice] = QVariant();
    storePosition15(dm(), r, kCopiedMaker, '0');
    ScriptedImportDialog dialog;
    const PackageImportResult result = PackageImport(dm(), dialog).importContents(build.contents);
    ASSERT_EQ(result.orders.size(), 1) << result.closingMessage().toStdString();
    const int retyped = result.orders.front();
    ASSERT_EQ(result.retyped, QList<int>{retyped});

    RealisticOrder asTyped = order;
    asTyped.orderCascade.clear();
    asTyped.items.front().valueDiscount = QStringLiteral("5,00");
    const int copy = copyOf(retyped);
    expectWorkedOutBy(copy, asTyped, '0', 50000);
    storePosition15(dm(), r, kCopiedMaker, 'S');
    expectWorkedOutBy(copy, asTyped, 'S', 50000);
    expectWorkedOutBy(retyped, asTyped, 'S', 50000);
}

} // namespace repquib::testing
