// A received order without what was typed keeps every figure its sender stated: typed anew so that
// this computer's working-out gives them back, or, where no typed data do, kept at them.
#include "tests/figures/kept_figures.h"

#include "data/dmtab.h"
#include "data/statement.h"
#include "exchange/package_import.h"
#include "exchange/package_writer.h"
#include "orders/kept_sender_orders.h"
#include "orders/order_packet_rows.h"
#include "orders/sent_order_typing.h"
#include "tests/exchange/scripted_import_dialog.h"

#include <gtest/gtest.h>

namespace repquib::testing {

namespace {

constexpr int kSender = RealisticInstallation::kOwnCompany;

} // namespace

class SenderFigures : public KeptFigures {
protected:
    // The order made and calculated under the sender's position 15, sent in a package whose items
    // lack their typed price, and received here under `receiver`.
    int receivedWithoutTypedPrices(const RealisticOrder &order, char sender, char receiver,
                                   PackageImportResult *result = nullptr)
    {
        storePosition15(dm(), installation(), kSender, sender);
        const int sent = installation().addOrder(order);
        calculate(sent);
        EXPECT_EQ(stored(sent), headerOf(byHand(order, false, QLatin1Char(sender)))) << "at the sender";
        PackageBuild build = PackageWriter(dm()).build({PackageOrder{sent, QString()}});
        EXPECT_EQ(build.included, QList<int>{sent});
        const int typedPrice = PacketFields(build.contents.items).index(QStringLiteral("VALORDIGITADO"));
        for (QVariantList &row : build.contents.items.rows)
            row[typedPrice] = QVariant();
        storePosition15(dm(), installation(), kSender, receiver);
        ScriptedImportDialog dialog;
        PackageImportResult imported = PackageImport(dm(), dialog).importContents(build.contents);
        EXPECT_EQ(imported.orders.size(), 1) << imported.closingMessage().toStdString();
        if (result)
            *result = imported;
        return imported.orders.value(0);
    }

    bool keptAtSenderFigures(int pedido)
    {
        return !Statement(dm().DalmorQuib, QStringLiteral("select PEDIDO from PEDVALREM where PEDIDO = ?"))
                    .scalar({pedido})
                    .isNull();
    }

    RealisticItem itemOf(const QString &code, const QString &price, double quantity)
    {
        RealisticItem item;
        item.product = installation().addProduct(kSender, code, QStringLiteral("BOTA DE COURO ") + code, price);
        item.price = price;
        item.quantity = quantity;
        return item;
    }

    RealisticOrder orderOf(std::vector<RealisticItem> items, std::vector<double> cascade = {})
    {
        RealisticOrder order;
        order.manufacturer = kSender;
        order.client = installation().client();
        order.salesPerson = installation().salesPerson();
        order.condition = RealisticInstallation::termCondition();
        order.items = std::move(items);
        order.orderCascade = std::move(cascade);
        return order;
    }
};

// 10 pieces at 100,00 less 10,00 a piece, 10 % off the order, position 15 "0" on both computers:
// the order's cascade comes off the lines before their discounts in value (1.000,00 x 10 %), so the
// sender stores 800,00 with 200,00 of discount. Received without its typed price, it stores 800,00
// with 200,00, 90,00 a piece (100,00 typed less 10,00); with a second item of 10 at 50,00,
// 1.250,00 with 250,00; with 10 % of IPI, 900,00 with 200,00 and 100,00 of IPI. Each is stored,
// shown and printed so, and stays so after a calculation, a switch change and back.
TEST_F(SenderFigures, AnOrderWithAValueDiscountUnderTheOrdersCascadeKeepsItsSendersFigures)
{
    const struct {
        const char *name;
        bool second;
        QString ipi;
        HeaderFigures sent;
    } cases[] = {{"one item", false, QString(), {8000000, 2000000, 0, 0}},
                 {"and a second at its price", true, QString(), {12500000, 2500000, 0, 0}},
                 {"with IPI", false, QStringLiteral("10"), {9000000, 2000000, 1000000, 0}}};
    int code = 0;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        RealisticItem discounted = itemOf(QStringLiteral("QB-%1").arg(++code), QStringLiteral("100,00"), 10);
        discounted.valueDiscount = QStringLiteral("10,00");
        discounted.percIpi = c.ipi;
        std::vector<RealisticItem> items{discounted};
        if (c.second)
            items.push_back(itemOf(QStringLiteral("QB-%1").arg(++code), QStringLiteral("50,00"), 10));
        const RealisticOrder order = orderOf(items, {10});
        const FiguresByHand hand = byHand(order, false, QLatin1Char('0'));
        ASSERT_EQ(headerOf(hand), c.sent);

        PackageImportResult result;
        const int received = receivedWithoutTypedPrices(order, '0', '0', &result);
        EXPECT_EQ(result.retyped, QList<int>{received});
        EXPECT_FALSE(keptAtSenderFigures(received));
        const auto keepsThem = [&](const char *when) {
            SCOPED_TRACE(when);
            EXPECT_EQ(stored(received), c.sent);
            EXPECT_EQ(unitPrices(received), unitPricesOf(hand));
            EXPECT_EQ(shownAndPrinted(received), QStringList(4, money(hand.total)));
            EXPECT_EQ(pageFaults(dm(), received), QStringList());
        };
        keepsThem("as received");
        calculate(received);
        keepsThem("calculated");
        storePosition15(dm(), installation(), kSender, '1');
        storePosition15(dm(), installation(), kSender, '0');
        keepsThem("after a switch change and back");
    }
}

// An order valued at its typed prices ("1") counts them whole with their taxes: 10 pieces at
// 100,00 less 10 % are 90,00 a piece, 900,00 of lines, and an order of 1.000,00 with 100,00 of
// discount. Where position 15 is "0" an order comes to its lines at most: no typed data give that
// total there. Received without its typed price, it keeps what its sender stated, 1.000,00 with
// 100,00 and its line of 90,00 a piece, named with both totals (900,00 from its lines here); shown
// and printed so, and so after a calculation and a switch change. An item saved in the order
// window makes it an order worked out here.
TEST_F(SenderFigures, AnOrderNoTypedDataGiveKeepsItsSendersFiguresAsItCame)
{
    RealisticItem item = itemOf(QStringLiteral("QB-UM"), QStringLiteral("100,00"), 10);
    item.discountPercent = QStringLiteral("10");
    const RealisticOrder order = orderOf({item});
    const FiguresByHand hand = byHand(order, false, QLatin1Char('1'));
    ASSERT_EQ(headerOf(hand), (HeaderFigures{10000000, 1000000, 0, 0}));
    ASSERT_EQ(unitPricesOf(hand), QList<qint64>{900000});

    PackageImportResult result;
    const int received = receivedWithoutTypedPrices(order, '1', '0', &result);
    EXPECT_EQ(result.retyped, QList<int>{received});
    EXPECT_TRUE(keptAtSenderFigures(received));
    const auto keepsThem = [&](const char *when) {
        SCOPED_TRACE(when);
        EXPECT_EQ(stored(received), headerOf(hand));
        EXPECT_EQ(unitPrices(received), unitPricesOf(hand));
        EXPECT_EQ(shownAndPrinted(received), QStringList(4, QStringLiteral("1.000,00")));
    };
    keepsThem("as received");
    calculate(received);
    keepsThem("calculated");
    storePosition15(dm(), installation(), kSender, 'S');
    keepsThem("after a switch change");
    storePosition15(dm(), installation(), kSender, '0');

    // The start looks at it again and leaves it as it is.
    const KeptOrdersRetyped atStart = retypeOrdersKeptAtSenderFigures(dm());
    EXPECT_TRUE(atStart.retyped.isEmpty());
    EXPECT_TRUE(keptAtSenderFigures(received));
    keepsThem("after the start");
}

// An earlier version kept received orders at their sender's figures (PEDVALREM): 800,00 with
// 200,00 for 10 pieces typed at 100,00 less 10,00 under 10 % off. The start types each anew where
// typed data give those figures back and never stores another figure; asked to stop, it stops
// before the next order and the next start goes on.
TEST_F(SenderFigures, TheStartNeverRewritesWhatAnEarlierVersionKeptRight)
{
    RealisticItem discounted = itemOf(QStringLiteral("QB-DOIS"), QStringLiteral("100,00"), 10);
    discounted.valueDiscount = QStringLiteral("10,00");
    const RealisticOrder order = orderOf({discounted}, {10});
    storePosition15(dm(), installation(), kSender, '0');
    QList<int> kept;
    for (int n = 0; n < 3; ++n) {
        const int pedido = installation().addOrder(order);
        calculate(pedido);
        // As the earlier version left it: what was typed gone, the sender's figures kept.
        FbTransaction transaction(dm().DalmorQuib);
        Statement(dm().DalmorQuib, QStringLiteral("update IMPPED set VALORDIGITADO = 0, VALDES = 0 where PEDIDO = ?"))
            .exec({pedido});
        Statement(dm().DalmorQuib, QStringLiteral("insert into PEDVALREM (PEDIDO) values (?)")).exec({pedido});
        transaction.commit();
        kept << pedido;
    }
    const HeaderFigures sent{8000000, 2000000, 0, 0};

    int asked = 0;
    const KeptOrdersRetyped stopped = retypeOrdersKeptAtSenderFigures(dm(), [&] { return ++asked > 1; });
    EXPECT_TRUE(stopped.stopped);
    EXPECT_EQ(stopped.retyped, QList<int>{kept.front()});
    EXPECT_FALSE(keptAtSenderFigures(kept.at(0)));
    EXPECT_TRUE(keptAtSenderFigures(kept.at(1))) << "left for the next start";

    const KeptOrdersRetyped next = retypeOrdersKeptAtSenderFigures(dm());
    EXPECT_FALSE(next.stopped);
    EXPECT_EQ(next.retyped, kept.mid(1));
    for (const int pedido : kept) {
        SCOPED_TRACE(pedido);
        EXPECT_FALSE(keptAtSenderFigures(pedido));
        EXPECT_EQ(stored(pedido), sent);
        EXPECT_EQ(unitPrices(pedido), QList<qint64>{900000});
        EXPECT_EQ(shownAndPrinted(pedido), QStringList(4, QStringLiteral("800,00")));
        calculate(pedido);
        EXPECT_EQ(stored(pedido), sent) << "calculated";
    }
}

} // namespace repquib::testing
