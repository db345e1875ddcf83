// An order loaded short on one computer and received on another keeps what was loaded there:
// the exchange package (the FTP and cloud folder roads), the update file (central office to
// sales person) and the copy into the central database (092) carry the item's sizes as ordered
// and its pieces as loaded, and the receiver works the order out at the pieces loaded, by its own
// switches, in its calculation and switch changes too, and says so on paper; nothing is named as
// lacking what was typed.
//
// The order: ten sandals at 50,00 (sizes 35: 4, 36: 6) with 10 % off the order, made where the
// order's cascade lowers the items' prices ("S" at position 15): 45,00 a pair, 450,00. Loaded 8:
// 8 x 45,00 = 360,00, 40,00 off the 400,00 gross. A receiver where the cascade comes off the order
// ("0") holds the pair at 50,00, the line 400,00, and the order 400,00 less 10 %: 360,00, 40,00
// off; counted at the 10 pairs ordered it would be 450,00.
#include "tests/figures/loaded_orders.h"

#include "data/dmtab.h"
#include "data/fb_connection.h"
#include "data/statement.h"
#include "exchange/central_database.h"
#include "exchange/central_order_copy.h"
#include "exchange/order_exchange_package.h"
#include "exchange/package_import.h"
#include "exchange/package_writer.h"
#include "exchange/remote_update/update_import.h"
#include "order_items/order_item_list.h"
#include "orders/order_packet_rows.h"
#include "orders/sent_order_typing.h"
#include "orders/order_switches.h"
#include "orders/switch_change_figures.h"
#include "tests/exchange/local_firebird_server.h"
#include "tests/exchange/scripted_import_dialog.h"
#include "tests/remote_update/update_records_fixture.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace repquib::testing {

namespace {

const QString kSentLine = QStringLiteral("8.0000/45.0000/360.0000");
const QString kSentHeader = QStringLiteral("360.0000/40.0000/8.0000");
// At a receiver whose cascade comes off the order.
const QString kReceivedLine = QStringLiteral("8.0000/50.0000/400.0000");
const QString kReceivedHeader = kSentHeader;
// The loaded line of an order received without its typed prices from where position 15 is "S",
// typed anew to give back its sender's figures where it is "0": 50,00 typed less 5,00 a pair (the
// cascade, which the sender's "S" had put in the price, goes), its unit price the sender's 45,00.
const QString kRetypedLine = kSentLine;
const QStringList kMarkLine{QStringLiteral("CARREGADO 8 DE 10")};

class LoadedShortReceived : public LoadedOrders {
protected:
    // The own company's order of ten sandals with 10 % off, made and calculated under "S" at
    // position 15, loaded 8.
    int sentLoadedShort()
    {
        storeManufacturerSwitch(dm(), kOwn, ManufacturerSwitch::IncItens, true);
        const ChaveProduto product = sandal(kOwn, QStringLiteral("QB-SANDALIA-COURO-38"), QStringLiteral("50,00"));
        const int pedido = order(kOwn, {item(product, QStringLiteral("50,00"), QStringLiteral("CARAMELO"), {{35, 4}, {36, 6}})},
                                 0, {10});
        EXPECT_EQ(lines(pedido), QStringList{QStringLiteral("10.0000/45.0000/450.0000")});
        EXPECT_EQ(header(pedido), QStringLiteral("450.0000/50.0000/10.0000"));
        loadShort({pedido}, {{{pedido, 1}, QStringLiteral("8")}});
        EXPECT_EQ(lines(pedido), QStringList{kSentLine});
        EXPECT_EQ(header(pedido), kSentHeader);
        EXPECT_EQ(loadMarks(dm(), pedido), kMarkLine);
        return pedido;
    }

    // What the receiver holds of the order as received, and again after its calculation and after its cascade switch goes to "S" and back to "0":
    // each time its line and header as a receiver with "0" works them out, and the paper's mark.
    // The items recorded as loaded at the sender.
    void receivedLoaded(TDMTab &receiver, int pedido)
    {
        const auto holds = [&](const char *when) {
            SCOPED_TRACE(when);
            EXPECT_EQ(itemLines(receiver, pedido), QStringList{kReceivedLine});
            EXPECT_EQ(headerFigures(receiver, pedido), kReceivedHeader);
            EXPECT_EQ(loadMarks(receiver, pedido), kMarkLine);
        };
        holds("as received");
        EXPECT_EQ(Statement(receiver.DalmorQuib, QStringLiteral("select list(ITEM) from IMPCARREM where PEDIDO = ?"))
                      .scalar({pedido})
                      .toString(),
                  QStringLiteral("1"));
        calculateOn(receiver, pedido, m_copies.path());
        holds("calculated there");
        storeManufacturerSwitch(receiver, kOwn, ManufacturerSwitch::IncItens, true);
        EXPECT_EQ(itemLines(receiver, pedido), QStringList{kSentLine}) << "under \"S\"";
        EXPECT_EQ(headerFigures(receiver, pedido), kSentHeader) << "under \"S\"";
        storeManufacturerSwitch(receiver, kOwn, ManufacturerSwitch::IncItens, false);
        holds("the switch changed and back");
    }

    // The order's package as a sender writes it that leaves the items' typed prices out, read
    // back here after the cascade switch went to "0": the order stored here. The import names it
    // as typed anew from the sender's figures.
    int receivedWithoutTypedPrices(int sent)
    {
        PackageBuild build = PackageWriter(dm()).build({PackageOrder{sent, QString()}});
        EXPECT_EQ(build.included, QList<int>{sent});
        const int typed = PacketFields(build.contents.items).index(QStringLiteral("VALORDIGITADO"));
        EXPECT_GE(typed, 0);
        for (QVariantList &row : build.contents.items.rows)
            row[typed] = QVariant();
        const OrderExchangePackage package = *OrderExchangePackage::fromSuffix(QStringLiteral("_13122026102034"));
        QTemporaryDir folder;
        PackageWriter::write(build.contents, package, folder.path());
        storeManufacturerSwitch(dm(), kOwn, ManufacturerSwitch::IncItens, false);
        ScriptedImportDialog dialog;
        const PackageImportResult result = PackageImport(dm(), dialog).ImportaPacotePedidos(package.suffix(), folder.path());
        EXPECT_EQ(result.orders.size(), 1) << result.closingMessage().toStdString();
        const int received = result.orders.value(0);
        EXPECT_EQ(result.retyped, QList<int>{received});
        EXPECT_TRUE(result.closingMessage().contains(receivedAsSentNotice({received}))) << result.closingMessage().toStdString();
        return received;
    }

    // The typed price the order holds: what was typed, made whole from the sender's unit price.
    double typedPrice(int pedido)
    {
        return value(QStringLiteral("select VALORDIGITADO from IMPPED where PEDIDO = :PEDIDO"), {{QStringLiteral("PEDIDO"), pedido}})
            .toDouble();
    }

    // The paper of layout 4: its gross and its discount, which with the total must add up.
    QStringList paperFigures(int pedido)
    {
        const std::optional<PrintedOrder> paper = printedOnPaper(pedido);
        if (!paper)
            return {QStringLiteral("not printed")};
        return {paper->gross.text, paper->discount.text, paper->total.text};
    }

    QTemporaryDir m_copies;
};

} // namespace

// By package (the archive the FTP and cloud folder roads carry) to a central office whose
// cascade comes off the order.
TEST_F(LoadedShortReceived, ByPackage)
{
    const int sent = sentLoadedShort();
    const PackageBuild build = PackageWriter(dm()).build({PackageOrder{sent, QString()}});
    ASSERT_EQ(build.included, QList<int>{sent});
    const OrderExchangePackage package = *OrderExchangePackage::fromSuffix(QStringLiteral("_13122026102033"));
    QTemporaryDir folder;
    PackageWriter::write(build.contents, package, folder.path());

    TestDatabases centralSet;
    std::unique_ptr<TDMTab> central = centralSet.dataModule();
    RealisticInstallation office(*central);
    ScriptedImportDialog dialog;
    const PackageImportResult result = PackageImport(*central, dialog).ImportaPacotePedidos(package.suffix(), folder.path());
    ASSERT_EQ(result.orders.size(), 1) << result.closingMessage().toStdString();
    EXPECT_TRUE(result.retyped.isEmpty()) << result.closingMessage().toStdString();
    receivedLoaded(*central, result.orders.front());

    // Sent again, the order is found stored as it came, and keeps what was loaded.
    const PackageImportResult again = PackageImport(*central, dialog).importContents(build.contents);
    EXPECT_EQ(again.alreadyIn(), 1) << again.closingMessage().toStdString();
    EXPECT_EQ(itemLines(*central, result.orders.front()), QStringList{kReceivedLine});
    EXPECT_EQ(headerFigures(*central, result.orders.front()), kReceivedHeader);
}

// By the update file the central office writes for its sales person: the central office loads
// its own order and the sales person's computer, where the cascade comes off the order, imports it.
TEST_F(LoadedShortReceived, ByUpdateFile)
{
    const int sent = sentLoadedShort();
    QTemporaryDir folder;
    const QString file = writeSalesPersonUpdateFile(dm(), folder.filePath(QStringLiteral("VEN001.Txt")),
                                                    installation().salesPerson(), QDate::currentDate(), QDate::currentDate());
    TestDatabases salesSet;
    std::unique_ptr<TDMTab> laptop = salesSet.dataModule();
    RealisticInstallation sales(*laptop);
    const UpdateImportResult updated = ImportaAtualizacaoRemota(*laptop, file, {}, [](const QString &) { return true; });
    ASSERT_TRUE(updated.ok) << updated.error.toStdString();
    ASSERT_EQ(Statement(laptop->DalmorQuib, QStringLiteral("select count(*) from CAPPED where PEDIDO = ?")).scalar({sent}).toInt(),
              1);
    receivedLoaded(*laptop, sent);
}

// By 092 into the central database over the network, which works the order out by the central
// office's switches (its master data beside the central database): there, where the cascade
// comes off the order, it is stored, calculated, switched and printed at what was loaded.
TEST_F(LoadedShortReceived, ByTheCopyIntoTheCentralDatabase)
{
    const int sent = sentLoadedShort();
    TestDatabases centralSet;
    {
        std::unique_ptr<TDMTab> central = centralSet.dataModule();
        RealisticInstallation office(*central);
    }
    LocalFirebirdServer server;
    ASSERT_TRUE(server.started()) << server.startError().toStdString();
    int copied = 0;
    {
        FbConnection connection(QStringLiteral("CentralTeste"));
        CentralDatabase settings;
        settings.server = QStringLiteral("127.0.0.1");
        settings.port = server.port();
        settings.user = LocalFirebirdServer::kUser;
        settings.password = LocalFirebirdServer::kPassword;
        settings.database = centralSet.path(Database::Main);
        settings.configure(connection);
        const CentralCopyResult result = CentralOrderCopy(dm().DalmorQuib, connection).copy({sent});
        ASSERT_TRUE(result.failed.isEmpty()) << result.failed.front().error.toStdString();
        ASSERT_EQ(result.copied.size(), 1);
        copied = result.copied.front().pedidoCentral;
        connection.close();
    }
    std::unique_ptr<TDMTab> central = centralSet.dataModule();
    receivedLoaded(*central, copied);
}

} // namespace repquib::testing

namespace repquib::testing {

// The same order made under "S" and not loaded comes in a package without its typed prices to
// this computer, now under "0": it is typed anew to give back the sender's figures (45,00 a pair
// from 50,00 typed less 5,00, no cascade), 450,00. Loaded here by class, its line lowered to 8:
// 8 x 45,00 = 360,00, 400,00 gross less 40,00, never 0,00 nor a discount below 0; the paper's gross
// less its discount makes its total.
TEST_F(LoadedShortReceived, AnOrderTypedAnewFromItsSendersFiguresIsLoadedShortHere)
{
    storeManufacturerSwitch(dm(), kOwn, ManufacturerSwitch::IncItens, true);
    const ChaveProduto product = sandal(kOwn, QStringLiteral("QB-SANDALIA-COURO-39"), QStringLiteral("50,00"));
    const int sent = order(kOwn, {item(product, QStringLiteral("50,00"), QStringLiteral("CARAMELO"), {{35, 4}, {36, 6}})}, 0, {10});
    const int received = receivedWithoutTypedPrices(sent);
    EXPECT_EQ(typedPrice(received), 50.0);
    EXPECT_EQ(lines(received), QStringList{QStringLiteral("10.0000/45.0000/450.0000")});
    EXPECT_EQ(header(received), QStringLiteral("450.0000/50.0000/10.0000"));

    loadShort({received}, {{{received, 1}, QStringLiteral("8")}});
    const auto loaded = [&](const char *when) {
        SCOPED_TRACE(when);
        EXPECT_EQ(lines(received), QStringList{kRetypedLine});
        EXPECT_EQ(header(received), kReceivedHeader);
        EXPECT_EQ(shownAndPrinted(received), QStringList(4, QStringLiteral("360,00")));
        EXPECT_EQ(paperFigures(received), (QStringList{QStringLiteral("400,00"), QStringLiteral("40,00"), QStringLiteral("360,00")}));
        EXPECT_EQ(loadMarks(dm(), received), kMarkLine);
    };
    loaded("effectuated");
    calculate(received);
    loaded("calculated again");
}

// Loaded short where it was made, its package without typed prices: typed anew to give back the
// sender's figures at the 8 pairs loaded, 45,00 a pair (50,00 typed less 5,00), 360,00; worked out
// here under "0": 400,00 gross less 40,00, 360,00, and so after a calculation.
TEST_F(LoadedShortReceived, AnOrderLoadedShortAndSentWithoutItsTypedPricesKeepsWhatWasLoaded)
{
    const int sent = sentLoadedShort();
    const int received = receivedWithoutTypedPrices(sent);
    EXPECT_EQ(typedPrice(received), 50.0);
    const auto holds = [&](const char *when) {
        SCOPED_TRACE(when);
        EXPECT_EQ(lines(received), QStringList{kRetypedLine});
        EXPECT_EQ(header(received), kReceivedHeader);
        EXPECT_EQ(shownAndPrinted(received), QStringList(4, QStringLiteral("360,00")));
        EXPECT_EQ(paperFigures(received), (QStringList{QStringLiteral("400,00"), QStringLiteral("40,00"), QStringLiteral("360,00")}));
        EXPECT_EQ(loadMarks(dm(), received), kMarkLine);
    };
    holds("as received");
    calculate(received);
    holds("calculated");
}

// A line the load left out (its quantity to load typed 0) goes with nothing: the belt's 6 pairs
// of sandals at 30,00 (36: 6) loaded 0 beside the 10 at 50,00 loaded 8 (no cascade, "0" on both
// computers): the sender's order 8 x 50,00 = 400,00 of 8 pieces. Received by package, the line
// left out stays at nothing there (not 6 x 30,00 = 180,00 counted back), and says so on paper.
TEST_F(LoadedShortReceived, ALineLeftOutOfTheLoadGoesWithNothing)
{
    const ChaveProduto sandals = sandal(kOwn, QStringLiteral("QB-SANDALIA-COURO-40"), QStringLiteral("50,00"));
    const ChaveProduto others = sandal(kOwn, QStringLiteral("QB-SANDALIA-COURO-41"), QStringLiteral("30,00"));
    const int sent = order(kOwn, {item(sandals, QStringLiteral("50,00"), QStringLiteral("CARAMELO"), {{35, 4}, {36, 6}}),
                                  item(others, QStringLiteral("30,00"), QStringLiteral("PRETO"), {{36, 6}})});
    loadShort({sent}, {{{sent, 1}, QStringLiteral("8")}, {{sent, 2}, QStringLiteral("0")}});
    const QStringList loadedLines{QStringLiteral("8.0000/50.0000/400.0000"), QStringLiteral("0.0000/30.0000/0.0000")};
    ASSERT_EQ(lines(sent), loadedLines);
    ASSERT_EQ(header(sent), QStringLiteral("400.0000/0.0000/8.0000"));

    const PackageBuild build = PackageWriter(dm()).build({PackageOrder{sent, QString()}});
    ASSERT_EQ(build.included, QList<int>{sent});
    TestDatabases centralSet;
    std::unique_ptr<TDMTab> central = centralSet.dataModule();
    RealisticInstallation office(*central);
    ScriptedImportDialog dialog;
    const PackageImportResult result = PackageImport(*central, dialog).importContents(build.contents);
    ASSERT_EQ(result.orders.size(), 1) << result.closingMessage().toStdString();
    EXPECT_TRUE(result.retyped.isEmpty()) << result.closingMessage().toStdString();
    const int received = result.orders.front();
    const auto holds = [&](const char *when) {
        SCOPED_TRACE(when);
        EXPECT_EQ(itemLines(*central, received), loadedLines);
        EXPECT_EQ(headerFigures(*central, received), QStringLiteral("400.0000/0.0000/8.0000"));
        EXPECT_EQ(loadMarks(*central, received),
                  (QStringList{QStringLiteral("CARREGADO 8 DE 10"), QStringLiteral("CARREGADO 0 DE 6")}));
    };
    holds("as received");
    calculateOn(*central, received, m_copies.path());
    holds("calculated there");
}

// What the receiver recorded of an order follows the copy that takes its place. Sent first with
// its caramel sandals loaded 8 of 10 and its black ones 4 of 6 (no cascade), both recorded there;
// then, at the sender, the caramel's sizes typed again to what was loaded (36: 4, so 4 + 4) in the
// item list and the black ones taken out of the order, calculated, and sent again: the receiver
// records neither, the caramel 8 x 50,00 = 400,00 as typed, and nothing is marked.
TEST_F(LoadedShortReceived, ASecondCopyOfTheOrderReplacesWhatWasRecordedOfIt)
{
    const ChaveProduto caramel = sandal(kOwn, QStringLiteral("QB-SANDALIA-COURO-42"), QStringLiteral("50,00"));
    const ChaveProduto black = sandal(kOwn, QStringLiteral("QB-SANDALIA-COURO-43"), QStringLiteral("50,00"));
    const int sent = order(kOwn, {item(caramel, QStringLiteral("50,00"), QStringLiteral("CARAMELO"), {{35, 4}, {36, 6}}),
                                  item(black, QStringLiteral("50,00"), QStringLiteral("PRETO"), {{36, 6}})});
    loadShort({sent}, {{{sent, 1}, QStringLiteral("8")}, {{sent, 2}, QStringLiteral("4")}});
    TestDatabases centralSet;
    std::unique_ptr<TDMTab> central = centralSet.dataModule();
    RealisticInstallation office(*central);
    ScriptedImportDialog dialog;
    const auto send = [&] {
        const PackageBuild build = PackageWriter(dm()).build({PackageOrder{sent, QString()}});
        EXPECT_EQ(build.included, QList<int>{sent});
        const PackageImportResult result = PackageImport(*central, dialog).importContents(build.contents);
        EXPECT_EQ(result.orders.size(), 1) << result.closingMessage().toStdString();
        return result.orders.value(0);
    };
    const auto recorded = [&](int pedido) {
        return Statement(central->DalmorQuib, QStringLiteral("select list(ITEM) from IMPCARREM where PEDIDO = ?"))
            .scalar({pedido})
            .toString();
    };
    const int received = send();
    EXPECT_EQ(recorded(received), QStringLiteral("1,2"));
    EXPECT_EQ(itemLines(*central, received),
              (QStringList{QStringLiteral("8.0000/50.0000/400.0000"), QStringLiteral("4.0000/50.0000/200.0000")}));

    OrderItemList list(dm(), sent);
    ASSERT_TRUE(list.updateCell(1, QStringLiteral("T4"), QStringLiteral("4")));
    const std::optional<ListedItem> second = list.item(2);
    ASSERT_TRUE(second.has_value());
    list.deleteItem(*second);
    calculate(sent);
    ASSERT_EQ(lines(sent), QStringList{QStringLiteral("8.0000/50.0000/400.0000")});

    EXPECT_EQ(send(), received) << "in the place of the first copy";
    EXPECT_EQ(recorded(received), QString());
    EXPECT_EQ(itemLines(*central, received), QStringList{QStringLiteral("8.0000/50.0000/400.0000")});
    EXPECT_EQ(headerFigures(*central, received), QStringLiteral("400.0000/0.0000/8.0000"));
    EXPECT_TRUE(loadMarks(*central, received).isEmpty());
}

} // namespace repquib::testing
