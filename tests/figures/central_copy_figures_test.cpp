// Window 092 copies a sales person's order into the central office's database, where it is kept
// at the figures the central office's switches give it, as every reception there keeps an order:
// stored, shown and printed alike, and so after the central office's next switch change.
#include "tests/figures/central_office.h"

#include "data/database_file.h"
#include "data/dmtab.h"
#include "data/firebird_settings.h"
#include "data/fresh_databases.h"
#include "data/schema.h"
#include "data/statement.h"
#include "exchange/package_import.h"
#include "exchange/package_reader.h"
#include "exchange/package_writer.h"
#include "orders/item_entry.h"
#include "orders/order_packet_rows.h"
#include "orders/item_save.h"
#include "orders/order_copy.h"
#include "orders/uncalculated_order.h"
#include "tests/exchange/scripted_import_dialog.h"
#include "tests/registered_client.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace repquib::testing {

namespace {

constexpr int kOwn = RealisticInstallation::kOwnCompany;

// The one copied order of a copy, its central number; 0 (and a failure) when there is none.
int copiedNumber(const CentralCopyResult &result)
{
    EXPECT_TRUE(result.failed.isEmpty()) << (result.failed.isEmpty() ? std::string() : result.failed.front().error.toStdString());
    EXPECT_EQ(result.copied.size(), 1);
    return result.copied.size() == 1 ? result.copied.front().pedidoCentral : 0;
}

} // namespace

class CentralCopyFigures : public CentralOfficeFigures {
protected:
    // A central database of order tables only, in a folder of its own ("DALMORQUIB_FB.FDB"),
    // where the central office registered this computer's client. `besideIt`: a file placed
    // beside it under the master data's name.
    QString ordersOnlyCentral(const QTemporaryDir &folder, const QByteArray &besideIt = QByteArray())
    {
        const QString path = QDir(folder.path()).filePath(databaseFileName(Database::Main));
        const FirebirdCredentials account = firebirdCredentials();
        createDatabaseFile(path, account.user, account.password);
        {
            FbConnection tables(QStringLiteral("SoPedidos"));
            tables.setDatabase(path);
            tables.setCredentials(account.user, account.password);
            createSchema(tables, Database::Main);
        }
        if (!besideIt.isNull()) {
            QFile file(QDir(folder.path()).filePath(databaseFileName(Database::MasterData)));
            EXPECT_TRUE(file.open(QIODevice::WriteOnly));
            file.write(besideIt);
        }
        TDMTab there;
        pointAtServer(there.DalmorQuib, path);
        Statement client(dm().DalmorQuib, QStringLiteral("select NOME, CGC from CLIENTE where CODIGO = ?"));
        client.exec({installation().client()});
        EXPECT_TRUE(client.next());
        registerClient(there, installation().client(), client.value(0).toString(), client.value(1).toString());
        there.DalmorQuib.close();
        return path;
    }

    int centralOrders(const QString &path)
    {
        FbConnection there(QStringLiteral("Contagem"));
        pointAtServer(there, path);
        return Statement(there, QStringLiteral("select count(*) from CAPPED")).scalar().toInt();
    }

    // The own company's order of 3 pieces at 50,00 with 10 % off the order, its product
    // registered at both offices.
    RealisticOrder fiftyAtBothOffices()
    {
        const RealisticOrder order = fiftyWithTenPercentOff(installation(), kOwn);
        office().addProduct(kOwn, QStringLiteral("QB-LINHA-NYLON40-CNE"),
                            QStringLiteral("LINHA DE NYLON 40 PARA COSTURA DE CABEDAL EM CONE"), QStringLiteral("50,00"));
        return order;
    }

    // That order as a reception typed it anew where its package lacked the typed price and its
    // sender's position 15 ("S") had put the cascade in its unit price of 45,00, so that this
    // computer's "0" gives back the sender's 135,00 with 15,00 of discount and that unit price: 50,00
    // typed less 5,00 a piece, the cascade gone.
    static RealisticOrder typedAnewAtFortyFive(RealisticOrder order)
    {
        order.orderCascade.clear();
        order.items.front().valueDiscount = QStringLiteral("5,00");
        return order;
    }
};

// The order of 3 pieces at 50,00 with 10 % off the order comes to 135,00 with 15,00 of discount
// whichever way position 15 counts the cascade and the taxes; its unit price is 45,00 where the
// cascade lowers the items ("S") and 50,00 where it does not. Made and calculated where position
// 15 stands one way, copied to a central office where it stands another: the central office
// stores, shows on opening it and prints 135,00 with its own unit price and no discount in value
// made up from the sender's price; a switch change there keeps it so.
TEST_F(CentralCopyFigures, AnOrderCopiedToTheCentralOfficeIsStoredShownAndPrintedByItsSwitches)
{
    const RealisticOrder order = fiftyAtBothOffices();
    const struct {
        char laptop;
        char central;
        char centralAfter;
    } cases[] = {{'S', '0', '1'}, {'0', 'S', '0'}, {'1', '0', 'S'}, {'0', '1', 'S'}};
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string("laptop \"") + c.laptop + "\", central office \"" + c.central + "\"");
        storePosition15(dm(), installation(), kOwn, c.laptop);
        storePosition15(central(), office(), kOwn, c.central);
        const int sent = installation().addOrder(order);
        calculate(sent);
        ASSERT_EQ(stored(sent), headerOf(byHand(order, false, QLatin1Char(c.laptop))));

        const CentralCopyResult result = copyToCentral({sent});
        EXPECT_TRUE(result.withoutCentralSwitches.isEmpty()) << "worked out by the central office's switches";
        const int copied = copiedNumber(result);
        ASSERT_NE(copied, 0);
        const FiguresByHand hand = byHand(order, false, QLatin1Char(c.central));
        ASSERT_EQ(headerOf(hand), (HeaderFigures{1350000, 150000, 0, 0}));
        EXPECT_EQ(stored(central(), copied), headerOf(hand));
        EXPECT_EQ(unitPrices(central(), copied), unitPricesOf(hand));
        EXPECT_EQ(valueDiscounts(central(), copied), QList<qint64>{0});
        EXPECT_EQ(shownAndPrinted(central(), copied), QStringList(4, QStringLiteral("135,00")));
        const std::optional<PrintedOrder> paper = printedOnPaper(central(), copied);
        ASSERT_TRUE(paper.has_value());
        EXPECT_EQ(paper->gross.text, QStringLiteral("150,00"));
        EXPECT_EQ(paper->discount.text, QStringLiteral("15,00"));
        EXPECT_EQ(stored(sent), headerOf(byHand(order, false, QLatin1Char(c.laptop)))) << "nothing local is written";

        storePosition15(central(), office(), kOwn, c.centralAfter);
        const FiguresByHand after = byHand(order, false, QLatin1Char(c.centralAfter));
        EXPECT_EQ(stored(central(), copied), headerOf(after)) << "after the central office's switch change";
        EXPECT_EQ(unitPrices(central(), copied), unitPricesOf(after));
        EXPECT_EQ(shownAndPrinted(central(), copied), QStringList(4, QStringLiteral("135,00")));
    }
}

// A central database of order tables only has no master data beside it, and so no switches: the
// order goes with the figures worked out here (made where the cascade lowers the items: 45,00 a
// piece). A file under the master data's name that is no database is not taken for none: the
// order is refused with the engine's word, and nothing of it is stored.
TEST_F(CentralCopyFigures, ACentralDatabaseOfOrderTablesOnlyTakesTheFiguresWorkedOutHere)
{
    const RealisticOrder order = fiftyWithTenPercentOff(installation(), kOwn);
    storePosition15(dm(), installation(), kOwn, 'S');
    const int sent = installation().addOrder(order);
    calculate(sent);
    const HeaderFigures here = stored(sent);
    ASSERT_EQ(unitPrices(sent), QList<qint64>{450000});

    QTemporaryDir ordersOnly;
    const QString path = ordersOnlyCentral(ordersOnly);
    const CentralCopyResult result = copyTo(path, {sent});
    const int copied = copiedNumber(result);
    ASSERT_EQ(copied, 1);
    // Named as copied without the central office's switches.
    EXPECT_EQ(result.withoutCentralSwitches, QList<int>{sent});
    EXPECT_EQ(result.withoutCentralSwitchesNotice(),
              QStringLiteral("PEDIDO(S) %1 GRAVADO(S) NA CENTRAL COM OS VALORES DESTE COMPUTADOR: NÃO HÁ O ARQUIVO DE "
                             "CADASTROS DA CENTRAL (DALMORQUIBTRANS_FB.FDB) AO LADO DO BANCO DE PEDIDOS, E SEM ELE NÃO HÁ "
                             "AS CHAVES DA CENTRAL")
                  .arg(sent));
    FbConnection there(QStringLiteral("SoPedidos"));
    pointAtServer(there, path);
    Statement header(there, QStringLiteral("select VALORPEDIDO, TOTDES, TOTIPI, TOTSUBTRI from CAPPED where PEDIDO = 1"));
    header.exec();
    ASSERT_TRUE(header.next());
    EXPECT_EQ((HeaderFigures{tenThousandths(header.number(0)), tenThousandths(header.number(1)),
                             tenThousandths(header.number(2)), tenThousandths(header.number(3))}),
              here);
    header.close();
    EXPECT_EQ(tenThousandths(Statement(there, QStringLiteral("select PRECOUNITARIO from IMPPED where PEDIDO = 1")).scalar().toDouble()),
              450000);
    there.close();

    QTemporaryDir spoilt;
    const QString spoiltPath = ordersOnlyCentral(spoilt, QByteArray("isto não é um banco de dados\n").repeated(400));
    const CentralCopyResult refused = copyTo(spoiltPath, {sent});
    EXPECT_TRUE(refused.copied.isEmpty());
    ASSERT_EQ(refused.failed.size(), 1);
    EXPECT_TRUE(refused.failed.front().error.contains(databaseFileName(Database::MasterData)))
        << refused.failed.front().error.toStdString();
    EXPECT_EQ(centralOrders(spoiltPath), 0);
}

// An order whose item was saved after its calculation holds a value and pieces of 0 until it is
// calculated again: 092 refuses it, naming it and how to send it, as a package leaves it out, and
// the central office stores nothing of it. Calculated, it goes at what its items make: 5 pieces
// at 50,00 less 10 %, 225,00 with 25,00 of discount.
TEST_F(CentralCopyFigures, AnOrderAwaitingItsCalculationIsRefusedAsAPackageLeavesItOut)
{
    RealisticOrder order = fiftyAtBothOffices();
    const int sent = installation().addOrder(order);
    calculate(sent);
    RealisticItem more = order.items.front();
    more.quantity = 2;
    more.colour = QStringLiteral("PRETO");
    installation().addItem(sent, kOwn, more);
    ASSERT_TRUE(isUncalculated(dm().DalmorQuib, sent));

    const CentralCopyResult refused = copyToCentral({sent});
    EXPECT_TRUE(refused.copied.isEmpty());
    ASSERT_EQ(refused.failed.size(), 1);
    EXPECT_EQ(refused.failed.front().error, uncalculatedRefusal(sent) + QStringLiteral(" E ENVIE DE NOVO"));
    EXPECT_EQ(Statement(central().DalmorQuib, QStringLiteral("select count(*) from CAPPED")).scalar().toInt(), 0);
    const PackageBuild package = PackageWriter(dm()).build({PackageOrder{sent, QString()}});
    EXPECT_TRUE(package.included.isEmpty());
    ASSERT_EQ(package.uncalculated.size(), 1);
    EXPECT_EQ(package.uncalculated.front().pedido, sent);

    calculate(sent);
    const int copied = copiedNumber(copyToCentral({sent}));
    order.items.push_back(more);
    const FiguresByHand hand = byHand(order, false, QLatin1Char('0'));
    ASSERT_EQ(headerOf(hand), (HeaderFigures{2250000, 250000, 0, 0}));
    EXPECT_EQ(stored(central(), copied), headerOf(hand));
    EXPECT_EQ(shownAndPrinted(central(), copied), QStringList(4, QStringLiteral("225,00")));
}

// The central office's order of 3 pieces at 50,00 with 10 % off the order, made where position
// 15 is "S", reached it again in a package whose items lack their typed price, where position 15
// is "0": it was typed anew to give back its sender's figures (50,00 less 5,00 a piece, no
// cascade) and is kept at 135,00. Sent down to the sales person by the update file, made the sales
// person's, given 2 more pieces at 50,00 and calculated there under "S", it comes back by 092 in the
// place of the central office's own: 3 pieces at 45,00 and 2 at 50,00, 235,00 with 15,00 of
// discount under every position 15 of the central office, no other discount in value made up,
// never a negative discount; stored, shown and printed alike, and so after each of the central
// office's next switch changes.
TEST_F(CentralCopyFigures, ARetypedCentralOrderMadeTheSalesPersonsAndCopiedBackKeepsTheCentralOfficesFigures)
{
    RealisticOrder order = fiftyAtBothOffices();
    storePosition15(central(), office(), kOwn, 'S');
    const int made = office().addOrder(order);
    calculate(central(), made);
    PackageBuild build = PackageWriter(central()).build({PackageOrder{made, QString()}});
    ASSERT_EQ(build.included, QList<int>{made});
    const int typedPrice = PacketFields(build.contents.items).index(QStringLiteral("VALORDIGITADO"));
    ASSERT_GE(typedPrice, 0);
    for (QVariantList &row : build.contents.items.rows)
        row[typedPrice] = QVariant();
    storePosition15(central(), office(), kOwn, '0');
    ScriptedImportDialog dialog;
    const PackageImportResult received = PackageImport(central(), dialog).importContents(build.contents);
    ASSERT_EQ(received.orders.size(), 1) << received.closingMessage().toStdString();
    const int retyped = received.orders.front();
    ASSERT_EQ(received.retyped, QList<int>{retyped});
    ASSERT_EQ(stored(central(), retyped), (HeaderFigures{1350000, 150000, 0, 0}));

    storePosition15(dm(), installation(), kOwn, 'S');
    sendDownAndMakeLocal(retyped);
    EXPECT_EQ(stored(retyped), (HeaderFigures{1350000, 150000, 0, 0})) << "on the sales person's computer";
    RealisticItem more = order.items.front();
    more.quantity = 2;
    more.colour = QStringLiteral("PRETO");
    installation().addItem(retyped, kOwn, more);
    calculate(retyped);
    RealisticOrder asTyped = typedAnewAtFortyFive(order);
    asTyped.items.push_back(more);
    ASSERT_EQ(stored(retyped), headerOf(byHand(asTyped, false, QLatin1Char('S'))));

    const CentralCopyResult result = copyToCentral({retyped});
    ASSERT_EQ(copiedNumber(result), retyped) << "in the place of the central office's own";
    for (const char position15 : {'0', 'S', '1', '0'}) {
        SCOPED_TRACE(std::string("central office \"") + position15 + "\"");
        storePosition15(central(), office(), kOwn, position15);
        const FiguresByHand hand = byHand(asTyped, false, QLatin1Char(position15));
        ASSERT_EQ(headerOf(hand), (HeaderFigures{2350000, 150000, 0, 0}));
        EXPECT_EQ(stored(central(), retyped), headerOf(hand));
        EXPECT_EQ(unitPrices(central(), retyped), unitPricesOf(hand));
        EXPECT_EQ(valueDiscounts(central(), retyped), (QList<qint64>{50000, 0}));
        EXPECT_EQ(shownAndPrinted(central(), retyped), QStringList(4, QStringLiteral("235,00")));
        const std::optional<PrintedOrder> paper = printedOnPaper(central(), retyped);
        ASSERT_TRUE(paper.has_value());
        EXPECT_EQ(paper->gross.text, QStringLiteral("250,00"));
        EXPECT_EQ(paper->discount.text, QStringLiteral("15,00"));
    }
    EXPECT_EQ(Statement(central().DalmorQuib, QStringLiteral("select count(*) from CAPPED where PEDIDOVENDEDOR = ? or PEDIDO = ?"))
                  .scalar({retyped, retyped})
                  .toInt(),
              1)
        << "one order, not a second one";
}

// The order of 3 pieces at 50,00 with 10 % off the order, made where position 15 is "S", came in
// a package whose items lack their typed price to this computer, where it is "0": typed anew to
// give back its sender's figures (50,00 less 5,00 a piece, no cascade), it is named, and 135,00
// with 15,00 of discount at 45,00 a piece is what it keeps on every road after: calculated here,
// copied by "COPIAR O PEDIDO", both copied by 092 to the central office (position 15 "1" there),
// and after a switch change at each office. Never 0,00, never a discount below 0; every page of it,
// plain text and PDF, adds up as printed.
TEST_F(CentralCopyFigures, AnOrderTypedAnewFromItsSendersFiguresKeepsThemOnEveryRoad)
{
    const RealisticOrder order = fiftyAtBothOffices();
    storePosition15(dm(), installation(), kOwn, 'S');
    const int sent = installation().addOrder(order);
    calculate(sent);
    PackageBuild build = PackageWriter(dm()).build({PackageOrder{sent, QString()}});
    ASSERT_EQ(build.included, QList<int>{sent});
    const int typedPrice = PacketFields(build.contents.items).index(QStringLiteral("VALORDIGITADO"));
    ASSERT_GE(typedPrice, 0);
    for (QVariantList &row : build.contents.items.rows)
        row[typedPrice] = QVariant();
    storePosition15(dm(), installation(), kOwn, '0');
    storePosition15(central(), office(), kOwn, '1');
    ScriptedImportDialog dialog;
    const PackageImportResult received = PackageImport(dm(), dialog).importContents(build.contents);
    ASSERT_EQ(received.orders.size(), 1) << received.closingMessage().toStdString();
    const int retyped = received.orders.front();
    ASSERT_EQ(received.retyped, QList<int>{retyped});

    const RealisticOrder asTyped = typedAnewAtFortyFive(order);
    const auto keepsItsFigures = [&](TDMTab &db, int pedido, char position15, const char *road) {
        SCOPED_TRACE(std::string(road) + ", position 15 \"" + position15 + "\"");
        const FiguresByHand hand = byHand(asTyped, false, QLatin1Char(position15));
        ASSERT_EQ(headerOf(hand), (HeaderFigures{1350000, 150000, 0, 0}));
        ASSERT_EQ(unitPricesOf(hand), QList<qint64>{450000});
        EXPECT_EQ(stored(db, pedido), headerOf(hand));
        EXPECT_EQ(unitPrices(db, pedido), unitPricesOf(hand));
        EXPECT_EQ(valueDiscounts(db, pedido), QList<qint64>{50000});
        EXPECT_EQ(shownAndPrinted(db, pedido), QStringList(4, QStringLiteral("135,00")));
        EXPECT_EQ(pageFaults(db, pedido), QStringList());
    };
    keepsItsFigures(dm(), retyped, '0', "as received");
    calculate(retyped);
    keepsItsFigures(dm(), retyped, '0', "calculated");
    OrderCopy copying(dm());
    const OrderCopyResult copied = copying.copy(retyped, kOwn, copying.sourceClient(retyped), 0, QStringLiteral("."));
    ASSERT_TRUE(copied.done) << copied.refusal.toStdString();
    keepsItsFigures(dm(), copied.pedido, '0', "COPIAR O PEDIDO");

    const CentralCopyResult result = copyToCentral({retyped, copied.pedido});
    ASSERT_TRUE(result.failed.isEmpty()) << result.failed.front().error.toStdString();
    ASSERT_EQ(result.copied.size(), 2);
    for (const CentralCopyResult::Copied &c : result.copied)
        keepsItsFigures(central(), c.pedidoCentral, '1', "copied to the central office");

    storePosition15(dm(), installation(), kOwn, 'S');
    storePosition15(central(), office(), kOwn, 'S');
    for (const int pedido : {retyped, copied.pedido})
        keepsItsFigures(dm(), pedido, 'S', "after a switch change here");
    for (const CentralCopyResult::Copied &c : result.copied)
        keepsItsFigures(central(), c.pedidoCentral, 'S', "after a switch change at the central office");
}

} // namespace repquib::testing

namespace repquib::testing {

// 10 pieces at 100,00 less 10 %, made where position 15 is "1" (valued at the typed prices: 1.000,00
// with 100,00 of discount, 90,00 a piece), came to this computer, where it is "0", in a package
// without its typed price: no typed data give that total here, and it keeps the figures it came
// with. Copied by 092 to the central office ("0" there too), it keeps them there, and so after a
// calculation of the central office's orders by a switch change.
TEST_F(CentralCopyFigures, AnOrderKeptAtItsSendersFiguresKeepsThemAtTheCentralOffice)
{
    RealisticOrder order = fiftyAtBothOffices();
    order.items.front().price = QStringLiteral("100,00");
    order.items.front().quantity = 10;
    order.items.front().discountPercent = QStringLiteral("10");
    order.orderCascade.clear();
    const HeaderFigures sent = headerOf(byHand(order, false, QLatin1Char('1')));
    ASSERT_EQ(sent, (HeaderFigures{10000000, 1000000, 0, 0}));
    storePosition15(dm(), installation(), kOwn, '1');
    const int made = installation().addOrder(order);
    calculate(made);
    ASSERT_EQ(stored(made), sent);
    PackageBuild build = PackageWriter(dm()).build({PackageOrder{made, QString()}});
    ASSERT_EQ(build.included, QList<int>{made});
    const int typedPrice = PacketFields(build.contents.items).index(QStringLiteral("VALORDIGITADO"));
    for (QVariantList &row : build.contents.items.rows)
        row[typedPrice] = QVariant();
    storePosition15(dm(), installation(), kOwn, '0');
    storePosition15(central(), office(), kOwn, '0');
    ScriptedImportDialog dialog;
    const PackageImportResult received = PackageImport(dm(), dialog).importContents(build.contents);
    ASSERT_EQ(received.orders.size(), 1) << received.closingMessage().toStdString();
    const int kept = received.orders.front();
    ASSERT_EQ(received.keptAsSent.size(), 1);
    EXPECT_TRUE(received.closingMessage().contains(QStringLiteral("REMETENTE 1.000,00, CALCULADO AQUI 900,00")))
        << received.closingMessage().toStdString();
    ASSERT_EQ(stored(kept), sent);

    const int copied = copiedNumber(copyToCentral({kept}));
    const auto keepsThem = [&](const char *when) {
        SCOPED_TRACE(when);
        EXPECT_EQ(stored(central(), copied), sent);
        EXPECT_EQ(unitPrices(central(), copied), QList<qint64>{900000});
        EXPECT_EQ(shownAndPrinted(central(), copied), QStringList(4, QStringLiteral("1.000,00")));
    };
    keepsThem("copied");
    storePosition15(central(), office(), kOwn, 'S');
    keepsThem("after a switch change at the central office");
}

} // namespace repquib::testing
