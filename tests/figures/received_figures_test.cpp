// An order received in a package from a computer whose switches differ is stored as this
// computer shows and prints it; where both computers' switches agree it keeps its figures.
#include "tests/figures/kept_figures.h"

#include "data/dmtab.h"
#include "data/option_flags.h"
#include "data/statement.h"
#include "exchange/package_import.h"
#include "exchange/package_writer.h"
#include "exchange/received_order_figures.h"
#include "orders/order_packet_rows.h"
#include "orders/order_switches.h"
#include "registrations/own_company.h"
#include "tests/exchange/scripted_import_dialog.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace repquib::testing {

// The own company's order of 3 pieces at 10,0015 on two lines, made on the sender's computer
// (its line totals to four decimals: 60,01; to two: 60,00), is written by the package writer
// and received by the central office's import from the package's folder on a computer whose
// switch stands as given. What it stores is what the order window shows and both papers print,
// worked out by hand under the receiver's switch, and what is left to deliver of it.
TEST_F(KeptFigures, AnOrderFromAComputerWithOtherSwitchesIsStoredAsThisOneShowsAndPrintsIt)
{
    RealisticInstallation &r = installation();
    const int own = RealisticInstallation::kOwnCompany;
    const RealisticOrder order = twoLinesOf(
        own,
        r.addProduct(own, QStringLiteral("QB-LINHA-NYLON40-CNE"),
                     QStringLiteral("LINHA DE NYLON 40 PARA COSTURA DE CABEDAL EM CONE"), QStringLiteral("10,0015")),
        r.addProduct(own, QStringLiteral("QB-CADARCO-ENCER-120"),
                     QStringLiteral("CADARÇO ENCERADO REDONDO 120 CM EM ROLO DE CEM METROS"), QStringLiteral("10,0015")));
    const auto lineTotalsOfFourDecimals = [&r](bool four) {
        r.changeOwnCompany([four](OwnCompany &c) { c.ParEmp.setBox(ManufacturerFlags::CasaDecimalValor, four); });
    };
    const OrderExchangePackage package = *OrderExchangePackage::fromSuffix(QStringLiteral("_13122026102030"));

    const struct {
        const char *name;
        bool senderFour;
        bool receiverFour;
    } cases[] = {
        {"sent at 60,01, received by line totals of two decimals", true, false},
        {"sent at 60,00, received by line totals of four decimals", false, true},
        {"sent and received by line totals of four decimals", true, true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        lineTotalsOfFourDecimals(c.senderFour);
        const int sent = r.addOrder(order);
        calculate(sent); // by the sender's switches
        const HeaderFigures asSent = stored(sent);
        ASSERT_EQ(asSent, headerOf(byHand(order, c.senderFour, QLatin1Char('0'))));
        const PackageBuild build = PackageWriter(dm()).build({PackageOrder{sent, QString()}});
        ASSERT_EQ(build.included, QList<int>{sent});
        QTemporaryDir folder;
        PackageWriter::write(build.contents, package, folder.path());

        lineTotalsOfFourDecimals(c.receiverFour);
        ScriptedImportDialog dialog;
        const PackageImportResult result = PackageImport(dm(), dialog).ImportaPacotePedidos(package.suffix(), folder.path());
        ASSERT_EQ(result.orders.size(), 1) << result.closingMessage().toStdString();
        const int received = result.orders.front();

        const FiguresByHand hand = byHand(order, c.receiverFour, QLatin1Char('0'));
        EXPECT_EQ(stored(received), headerOf(hand));
        EXPECT_EQ(shownAndPrinted(received), QStringList(4, money(hand.total)));
        EXPECT_EQ(tenThousandths(value(QStringLiteral("select SALDOPEDIDO from CAPPED where PEDIDO = :PEDIDO"),
                                       {{QStringLiteral("PEDIDO"), received}})
                                     .toDouble()),
                  hand.total);
        if (c.senderFour == c.receiverFour) {
            EXPECT_EQ(stored(received), asSent) << "the same switches keep the sender's figures";
        }
        EXPECT_EQ(unitPrices(received), unitPrices(sent)) << "the items as they came";
    }
}


// The own company's order of 3 pieces at 50,00 with 10 % off the order: 135,00 with 15,00 of
// discount whichever way the cascade and the taxes count, its unit price 45,00 with the cascade on
// the items ("S" at position 15) and 50,00 without. Sent by a computer whose position 15 differs
// from the receiver's, it is worked out from what was typed by the receiver's: stored, shown and
// printed at 135,00 / 15,00, its unit price the receiver's, and no discount in value per unit
// made up from the sender's price. With 1,00 a piece typed as its discount in value (which no
// package carries), the sender's own pricing gives it back: 132,00 / 18,00.
TEST_F(KeptFigures, AnOrderFromAComputerWithAnotherPosition15IsWorkedOutFromWhatWasTyped)
{
    RealisticInstallation &r = installation();
    const int own = RealisticInstallation::kOwnCompany;
    RealisticOrder order = fiftyWithTenPercentOff(r, own);
    const auto position15 = [&](char value) { storePosition15(dm(), r, own, value); };
    const OrderExchangePackage package = *OrderExchangePackage::fromSuffix(QStringLiteral("_13122026102031"));

    const struct {
        char sender;
        char receiver;
        const char *valueDiscount;
    } cases[] = {{'S', '0', ""}, {'0', 'S', ""}, {'1', '0', ""}, {'0', '1', ""}, {'S', '0', "1,00"}, {'0', 'S', "1,00"}};
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string("sender \"") + c.sender + "\", receiver \"" + c.receiver + "\", value discount "
                     + c.valueDiscount);
        order.items.front().valueDiscount = QLatin1String(c.valueDiscount);
        position15(c.sender);
        const int sent = r.addOrder(order);
        calculate(sent); // by the sender's switches
        ASSERT_EQ(stored(sent), headerOf(byHand(order, false, QLatin1Char(c.sender))));
        ASSERT_EQ(unitPrices(sent), unitPricesOf(byHand(order, false, QLatin1Char(c.sender))));
        const PackageBuild build = PackageWriter(dm()).build({PackageOrder{sent, QString()}});
        ASSERT_EQ(build.included, QList<int>{sent});
        QTemporaryDir folder;
        PackageWriter::write(build.contents, package, folder.path());

        position15(c.receiver);
        ScriptedImportDialog dialog;
        const PackageImportResult result = PackageImport(dm(), dialog).ImportaPacotePedidos(package.suffix(), folder.path());
        ASSERT_EQ(result.orders.size(), 1) << result.closingMessage().toStdString();
        const int received = result.orders.front();
        EXPECT_TRUE(result.retyped.isEmpty()) << result.closingMessage().toStdString();

        const FiguresByHand hand = byHand(order, false, QLatin1Char(c.receiver));
        const bool typedDiscount = *c.valueDiscount != '\0';
        EXPECT_EQ(hand.total, typedDiscount ? 1320000 : 1350000);
        EXPECT_EQ(hand.discount, typedDiscount ? 180000 : 150000);
        EXPECT_EQ(stored(received), headerOf(hand));
        EXPECT_EQ(unitPrices(received), unitPricesOf(hand));
        EXPECT_EQ(valueDiscounts(dm(), received), QList<qint64>{typedDiscount ? 10000 : 0});
        EXPECT_EQ(shownAndPrinted(received), QStringList(4, money(hand.total)));
        // A later calculation keeps them.
        calculate(received);
        EXPECT_EQ(stored(received), headerOf(hand));
        EXPECT_EQ(valueDiscounts(dm(), received), QList<qint64>{typedDiscount ? 10000 : 0});
    }
}

// The same order made where position 15 is "S" (its unit price 45,00, stored at 135,00 with
// 15,00 of discount) comes in a package whose items lack their typed price, to a computer where
// position 15 is "0". Its lines cannot be worked out as they came (by them, 3 x 45,00 less 10 %
// would make 121,50, and no typed price makes 0,00): it is typed anew so that "0" gives back every
// figure the sender stated. Its 150,00 gross (135,00 and 15,00 of discount) and 45,00 a piece call
// for 50,00 typed less 5,00 a piece, and the cascade, which would take 15,00 more off, goes (the
// sender's "S" had put it in the price). The closing notice names it. Its item stays 45,00 a piece,
// 135,00 a line, and the order 135,00 with 15,00 of discount, shown and printed so, the paper's
// gross and discount adding up to it; switch changes and the user's calculation keep it there.
TEST_F(KeptFigures, AnOrderWhosePackageLacksWhatWasTypedIsTypedFromTheSendersFigures)
{
    RealisticInstallation &r = installation();
    const int own = RealisticInstallation::kOwnCompany;
    const RealisticOrder order = fiftyWithTenPercentOff(r, own);
    storePosition15(dm(), r, own, 'S');
    const int sent = r.addOrder(order);
    calculate(sent); // by the sender's switches
    ASSERT_EQ(stored(sent), (HeaderFigures{1350000, 150000, 0, 0}));
    ASSERT_EQ(unitPrices(sent), QList<qint64>{450000});

    PackageBuild build = PackageWriter(dm()).build({PackageOrder{sent, QString()}});
    ASSERT_EQ(build.included, QList<int>{sent});
    const PacketFields fields(build.contents.items);
    const int typed = fields.index(QStringLiteral("VALORDIGITADO"));
    ASSERT_GE(typed, 0);
    for (QVariantList &row : build.contents.items.rows)
        row[typed] = QVariant();
    const OrderExchangePackage package = *OrderExchangePackage::fromSuffix(QStringLiteral("_13122026102032"));
    QTemporaryDir folder;
    PackageWriter::write(build.contents, package, folder.path());

    storePosition15(dm(), r, own, '0');
    ScriptedImportDialog dialog;
    const PackageImportResult result = PackageImport(dm(), dialog).ImportaPacotePedidos(package.suffix(), folder.path());
    ASSERT_EQ(result.orders.size(), 1) << result.closingMessage().toStdString();
    const int received = result.orders.front();
    EXPECT_EQ(result.retyped, QList<int>{received});
    EXPECT_TRUE(result.closingMessage().contains(receivedAsSentNotice({received}))) << result.closingMessage().toStdString();

    const auto item = [this, received] {
        QList<qint64> out;
        for (const QVariant &column : rows(QStringLiteral("select PRECOUNITARIO, PRECOTOTAL, VALDES from IMPPED "
                                                          "where PEDIDO = :PEDIDO"),
                                           {{QStringLiteral("PEDIDO"), received}})
                                          .value(0))
            out << tenThousandths(column.toDouble());
        return out;
    };
    EXPECT_EQ(value(QStringLiteral("select VALORDIGITADO from IMPPED where PEDIDO = :PEDIDO"),
                    {{QStringLiteral("PEDIDO"), received}})
                  .toDouble(),
              50.0);
    const auto keepsTheSendersFigures = [&](const char *when) {
        SCOPED_TRACE(when);
        EXPECT_EQ(stored(received), (HeaderFigures{1350000, 150000, 0, 0}));
        EXPECT_EQ(item(), (QList<qint64>{450000, 1350000, 50000}));
        EXPECT_EQ(shownAndPrinted(received), QStringList(4, QStringLiteral("135,00")));
        const std::optional<PrintedOrder> paper = printedOnPaper(received);
        ASSERT_TRUE(paper.has_value());
        EXPECT_EQ(paper->gross.text, QStringLiteral("150,00"));
        EXPECT_EQ(paper->discount.text, QStringLiteral("15,00"));
    };
    keepsTheSendersFigures("as received");
    storePosition15(dm(), r, own, 'S');
    EXPECT_EQ(stored(received), (HeaderFigures{1350000, 150000, 0, 0})) << "under \"S\"";
    EXPECT_EQ(item(), (QList<qint64>{450000, 1350000, 50000})) << "under \"S\"";
    storePosition15(dm(), r, own, '1');
    EXPECT_EQ(stored(received), (HeaderFigures{1350000, 150000, 0, 0})) << "under \"1\"";
    storePosition15(dm(), r, own, '0');
    keepsTheSendersFigures("after the switch changes");
    calculate(received);
    keepsTheSendersFigures("after a calculation");
}

// The own company's order of 3 pieces at 50,00 with 10 % typed on its cascade, sent by a computer
// that ended between the item's save and the order's calculation and whose writer did not hold
// such an order back: the package carries the items and cascade as saved (their unit prices as the
// sender's switches gave them) and the header at 0 value and 0 pieces, as the save left it. The
// central office stores the figures its items make by its own switches, 150,00 less 15,00: 135,00
// of 3 pieces, as its window shows it and its papers print it, the unit prices its position 15
// gives (50,00 under "0", 45,00 under "S"), no discount in value per unit made up from the
// sender's.
TEST_F(KeptFigures, AnOrderSentBeforeItsCalculationIsStoredAtTheFiguresItsItemsMake)
{
    RealisticInstallation &r = installation();
    const int own = RealisticInstallation::kOwnCompany;
    RealisticOrder order;
    order.manufacturer = own;
    order.client = r.client();
    order.salesPerson = r.salesPerson();
    order.condition = RealisticInstallation::termCondition();
    RealisticItem item;
    item.product = r.addProduct(own, QStringLiteral("QB-BOTA-COURO-50"), QStringLiteral("BOTA DE COURO LEGÍTIMO CANO CURTO"),
                                QStringLiteral("50,00"));
    item.price = QStringLiteral("50,00");
    item.quantity = 3;
    order.items.push_back(item);
    order.orderCascade = {10};
    const struct {
        char sender;
        char receiver;
    } cases[] = {{'S', '0'}, {'0', 'S'}};
    for (const auto &c : cases) {
        SCOPED_TRACE((std::string{c.sender, '>', c.receiver}));
        storePosition15(dm(), r, own, c.sender);
        const int sent = r.addTypedOrder(order);
        calculate(sent);
        ASSERT_EQ(unitPrices(sent), unitPricesOf(byHand(order, false, QLatin1Char(c.sender))));

        PackageBuild build = PackageWriter(dm()).build({PackageOrder{sent, QString()}});
        ASSERT_EQ(build.included, QList<int>{sent});
        const PacketFields fields(build.contents.orders);
        ASSERT_EQ(fields.rowCount(), 1);
        for (const char *column : {"VALORPEDIDO", "QTDTOTAL"}) {
            const int at = fields.index(QLatin1String(column));
            ASSERT_GE(at, 0) << column;
            build.contents.orders.rows.front()[at] = 0.0;
        }
        const OrderExchangePackage package = *OrderExchangePackage::fromSuffix(QStringLiteral("_13122026102030"));
        QTemporaryDir folder;
        PackageWriter::write(build.contents, package, folder.path());

        storePosition15(dm(), r, own, c.receiver);
        ScriptedImportDialog dialog;
        const PackageImportResult result = PackageImport(dm(), dialog).ImportaPacotePedidos(package.suffix(), folder.path());
        ASSERT_EQ(result.orders.size(), 1) << result.closingMessage().toStdString();
        const int received = result.orders.front();
        const FiguresByHand hand = byHand(order, false, QLatin1Char(c.receiver));
        EXPECT_EQ(headerOf(hand), (HeaderFigures{1350000, 150000, 0, 0}));
        EXPECT_EQ(stored(received), headerOf(hand));
        EXPECT_EQ(unitPrices(received), unitPricesOf(hand));
        EXPECT_EQ(value(QStringLiteral("select coalesce(VALDES, 0) from IMPPED where PEDIDO = :PEDIDO"),
                        {{QStringLiteral("PEDIDO"), received}})
                      .toDouble(),
                  0.0);
        EXPECT_EQ(value(QStringLiteral("select QTDTOTAL from CAPPED where PEDIDO = :PEDIDO"), {{QStringLiteral("PEDIDO"), received}})
                      .toDouble(),
                  3.0);
        EXPECT_EQ(shownAndPrinted(received), QStringList(4, QStringLiteral("135,00")));
    }
}

// The sender's setting is searched for among all it may have had: how the order's cascade and the
// taxes count (position 15) and the decimals of the line totals (position 11). The own company's
// order of four lines of 3 pieces at 10,0016, the first with 7,5 % of IPI, made where position 15
// is "1" (the typed prices with their taxes) and line totals have four decimals: its unit prices
// are its typed prices (the taxes count apart), its four lines make 120,0192, 120,02 with 2,25 of
// IPI: 122,27. Only that setting, the last searched, gives those figures (with line totals of two
// decimals, 120,00 and 122,25; with the taxes in the prices, 10,7517 a piece on the first line,
// or a discount in value and 120,02). It is found: the order is not typed anew nor named, takes
// no discount in value, and is stored by this computer's "0" with two decimals as its typing
// makes it.
TEST_F(KeptFigures, AnOrderThatFitsOnlyTheLastSettingSearchedIsFoundAndWorkedOutFromWhatWasTyped)
{
    RealisticInstallation &r = installation();
    const int own = RealisticInstallation::kOwnCompany;
    RealisticOrder order;
    order.manufacturer = own;
    order.client = r.client();
    order.salesPerson = r.salesPerson();
    order.condition = RealisticInstallation::termCondition();
    const char *codes[] = {"QB-LINHA-NYLON40-CNE", "QB-CADARCO-ENCER-120", "QB-ILHOS-METAL-500UN", "QB-PALMILHA-EVA-3MM"};
    for (const char *code : codes) {
        RealisticItem item;
        item.product = r.addProduct(own, QLatin1String(code), QStringLiteral("AVIAMENTO PARA CALÇADOS ") + QLatin1String(code),
                                    QStringLiteral("10,0016"));
        item.price = QStringLiteral("10,0016");
        item.quantity = 3;
        order.items.push_back(item);
    }
    order.items.front().percIpi = QStringLiteral("7,5");
    const auto lineTotalsOfFourDecimals = [&r](bool four) {
        r.changeOwnCompany([four](OwnCompany &c) { c.ParEmp.setBox(ManufacturerFlags::CasaDecimalValor, four); });
    };

    storePosition15(dm(), r, own, '1');
    lineTotalsOfFourDecimals(true);
    const int sent = r.addOrder(order);
    calculate(sent);
    ASSERT_EQ(stored(sent), (HeaderFigures{1222700, 0, 22500, 0}));
    const PackageBuild build = PackageWriter(dm()).build({PackageOrder{sent, QString()}});
    ASSERT_EQ(build.included, QList<int>{sent});

    storePosition15(dm(), r, own, '0');
    lineTotalsOfFourDecimals(false);
    ScriptedImportDialog dialog;
    const PackageImportResult result = PackageImport(dm(), dialog).importContents(build.contents);
    ASSERT_EQ(result.orders.size(), 1) << result.closingMessage().toStdString();
    const int received = result.orders.front();
    EXPECT_TRUE(result.retyped.isEmpty()) << result.closingMessage().toStdString();
    EXPECT_EQ(valueDiscounts(dm(), received), (QList<qint64>{0, 0, 0, 0}));
    const FiguresByHand hand = byHand(order, false, QLatin1Char('0'));
    EXPECT_EQ(stored(received), headerOf(hand));
    EXPECT_EQ(unitPrices(received), unitPricesOf(hand));
    EXPECT_EQ(shownAndPrinted(received), QStringList(4, money(hand.total)));
}

// Where two settings the sender may have had give the figures it sent with other items' figures,
// the order is kept as sent and named. The own company's order of one piece at 100,00 less 10 %
// and one at 100,00 with 9 % of IPI, 10 % off the order, with 9,00 and 1,00 a piece typed as the
// items' discounts in value, made where position 15 is "1": units 81,00 and 99,00, 180,00 with
// 39,00 of discount and 9,00 of IPI. Without its discounts in value (no package carries them),
// the same units and total also come from the cascade on the items ("S", no discount in value):
// the item discounts and IPI (10,00 + 9,00) balance the cascade (19,00) to the cent. Which one
// the sender typed nothing tells: the order is typed anew, kept at 180,00 and named, never with a
// discount below 0. Typed anew for this computer's setting, whichever, it keeps every figure the
// sender stated: its lines, 180,00, 39,00 and 9,00.
TEST_F(KeptFigures, AnOrderTwoSettingsFitWithOtherItemFiguresIsKeptAsSentAndNamed)
{
    RealisticInstallation &r = installation();
    const int own = RealisticInstallation::kOwnCompany;
    RealisticOrder order;
    order.manufacturer = own;
    order.client = r.client();
    order.salesPerson = r.salesPerson();
    order.condition = RealisticInstallation::termCondition();
    RealisticItem discounted;
    discounted.product = r.addProduct(own, QStringLiteral("QB-BOTA-COURO-CANO-1"), QStringLiteral("BOTA DE COURO CANO CURTO"),
                                      QStringLiteral("100,00"));
    discounted.price = QStringLiteral("100,00");
    discounted.discountPercent = QStringLiteral("10");
    discounted.valueDiscount = QStringLiteral("9,00");
    RealisticItem taxed;
    taxed.product = r.addProduct(own, QStringLiteral("QB-BOTA-COURO-CANO-2"), QStringLiteral("BOTA DE COURO CANO MÉDIO"),
                                 QStringLiteral("100,00"));
    taxed.price = QStringLiteral("100,00");
    taxed.percIpi = QStringLiteral("9");
    taxed.valueDiscount = QStringLiteral("1,00");
    order.items = {discounted, taxed};
    order.orderCascade = {10};

    const struct {
        char receiver;
        QList<qint64> units;
        qint64 discount;
    } cases[] = {{'0', {810000, 990000}, 390000}, {'S', {810000, 990000}, 390000}, {'1', {810000, 990000}, 390000}};
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string("received where position 15 is \"") + c.receiver + "\"");
        storePosition15(dm(), r, own, '1');
        const int sent = r.addOrder(order);
        calculate(sent);
        ASSERT_EQ(stored(sent), (HeaderFigures{1800000, 390000, 90000, 0}));
        ASSERT_EQ(unitPrices(sent), (QList<qint64>{810000, 990000}));
        const PackageBuild build = PackageWriter(dm()).build({PackageOrder{sent, QString()}});
        ASSERT_EQ(build.included, QList<int>{sent});

        storePosition15(dm(), r, own, c.receiver);
        ScriptedImportDialog dialog;
        const PackageImportResult result = PackageImport(dm(), dialog).importContents(build.contents);
        ASSERT_EQ(result.orders.size(), 1) << result.closingMessage().toStdString();
        const int received = result.orders.front();
        EXPECT_EQ(result.retyped, QList<int>{received});
        EXPECT_TRUE(result.closingMessage().contains(receivedAsSentNotice({received}))) << result.closingMessage().toStdString();
        EXPECT_EQ(stored(received), (HeaderFigures{1800000, c.discount, 90000, 0}));
        EXPECT_EQ(unitPrices(received), c.units);
        for (const qint64 perUnit : valueDiscounts(dm(), received))
            EXPECT_GE(perUnit, 0);
        EXPECT_EQ(shownAndPrinted(received), QStringList(4, QStringLiteral("180,00")));
        calculate(received);
        EXPECT_EQ(stored(received), (HeaderFigures{1800000, c.discount, 90000, 0})) << "calculated again";
    }
}

} // namespace repquib::testing
