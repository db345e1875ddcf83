// A computer that takes the central office's master data over keeps its own orders: where the
// manufacturers' switches that come change their figures, the orders are stored again by them,
// and a crash in between is finished at the next start.
#include "app/proxy_update.h"
#include "app/startup.h"
#include "app/startup_client_list.h"
#include "app/taken_over_switches.h"
#include "app/update_stamps.h"
#include "data/dmtab.h"
#include "data/main_window_fields.h"
#include "data/option_flags.h"
#include "data/statement.h"
#include "exchange/remote_update/update_reception.h"
#include "order_items/order_item_list.h"
#include "orders/posted_switches.h"
#include "platform/notifications.h"
#include "tests/figures/kept_figures.h"
#include "tests/startup_fake_ui.h"

#include <QByteArray>

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace repquib::testing {

namespace {

void writeFile(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
}

class NoClientList : public StartupClientList {
public:
    ClientListNames PreencheListaClientes(const QString &) override { return {}; }
    void AbreListaClientes(int) override {}
    ClientListNames namesOfOpenList() const override { return {}; }
};

// The main window's part in the update check at the start and in the update panels: it agrees
// to what it is asked, and starts the program again as it is told.
class UpdateHost : public ProxyUpdateHost, public UpdateReceptionHost {
public:
    explicit UpdateHost(std::function<StartupResult()> start) : m_start(std::move(start)) {}

    void MostraPainelAtualizacaoGeral() override {}
    void MostraPainelVendedores() override {}
    StartupResult IniciaSistema() override { return m_start(); }
    void MostraMensagem(const QString &) override {}
    void MostraMensagemAteFechar(const QString &) override {}
    bool Confirma(const QString &) override { return true; }
    void MostraClienteAtual(int) override {}
    void EscondePainelGeral() override {}

private:
    std::function<StartupResult()> m_start;
};

} // namespace

// The realistic installation as a proxy's computer: its databases named by ArqDir.txt, its
// start-up, and the central office's master data published in its Dropbox folder.
class CentralSwitches : public KeptFigures {
protected:
    void SetUp() override
    {
        KeptFigures::SetUp();
        writeFile(arqDir, (QStringList{dm().DalmorQuib.database(), masterData(), dm().DalmorLocalFB.database()}
                               .join(QLatin1Char('\n'))
                           + QLatin1Char('\n'))
                              .toUtf8());
        m_startup = std::make_unique<Startup>(dm(), fields, clients, ui, arqDir);
        ASSERT_TRUE(startup().readDatabaseFolders());
    }

    Startup &startup() { return *m_startup; }

    QString masterData() { return dm().DalmorQuibTransFB.database(); }

    // The central office publishes these master data with a switch of some manufacturers set,
    // a day after this computer's last update.
    struct CentralSwitch {
        int manufacturer;
        int position;
        char value;
    };
    void publish(const std::vector<CentralSwitch> &switches)
    {
        dm().DalmorQuibTransFB.close();
        const QString published = dropbox + QStringLiteral("DALMORQUIBTRANS_FB.FDB");
        QDir().mkpath(dropbox);
        QFile::remove(published);
        ASSERT_TRUE(QFile::copy(masterData(), published));
        {
            FbConnection central(QStringLiteral("Central"));
            central.setCredentials(QStringLiteral("SYSDBA"), QStringLiteral("x"));
            central.setDatabase(published);
            for (const CentralSwitch &change : switches) {
                ManufacturerFlags flags(firstValue(central, QStringLiteral("select PARAMETRO from PAREMP where CODIGO = ?"),
                                                   {change.manufacturer})
                                            .toString());
                flags.set(change.position, QLatin1Char(change.value));
                Statement(central, QStringLiteral("update or insert into PAREMP (CODIGO, PARAMETRO) values (?, ?) "
                                                  "matching (CODIGO)"))
                    .exec({change.manufacturer, flags.text()});
            }
        }
        writeFile(dropbox + QStringLiteral("DatAtu.txt"), "11/03/202607:00:00\r\n");
    }

    static int positionOf(ManufacturerFlags::Box box) { return ManufacturerFlags::position(box); }

    // The update check at the first activation, this computer last updated the day before.
    ProxyUpdateReport checkAtStart()
    {
        ProxyUpdate check(dm(), fields, mainWindow, notifications);
        return check.run(UpdateStamp::fromLine(QStringLiteral("10/03/202608:00:00")), dropbox);
    }

    bool markLeft() { return QFileInfo::exists(takenOverSwitchesMarkOf(masterData())); }

    const QString arqDir = m_folder.filePath(QStringLiteral("ArqDir.txt"));
    const QString dropbox = m_folder.filePath(QStringLiteral("Dropbox/AtualizacaoRemotaQuib/"));
    MainWindowFields fields;
    NoClientList clients;
    FakeStartupUi ui;
    UpdateHost mainWindow{[this] { return startup().IniciaSistema(); }};
    NotificationCentre notifications{[](const QString &) {}};

private:
    std::unique_ptr<Startup> m_startup; // on the data module the installation made
};

// Manufacturer 4's orders of 3 pieces at 10,0015 on two lines were stored at 60,00, its line
// totals at two decimals; the central office's switches have them at four. The order without a
// posting is stored at 60,01 as the order window shows it and both papers print it; the posted
// one keeps its 60,00. Manufacturer 6's order of two lines at 10,00 with 10 % off the order was
// priced with the cascade on the order (11,00 and 10,00 with IPI); the central office has the
// cascade on the items ("S" at position 15): its items are priced again (10,00 and 9,00) and its
// 57,00 stays. Manufacturer 5, whose switches change only in what its printouts show (its
// client's number at the manufacturer), keeps its order as stored: its header is not written
// again.
TEST_F(CentralSwitches, TheCentralOfficesSwitchesStoreTheFiguresOfTheOrdersHere)
{
    RealisticInstallation &r = installation();
    const int changed = 4;
    const int kept = 5;
    const int cascaded = 6;
    const ChaveProduto second = r.addProduct(changed, QStringLiteral("QB-PALMILHA-LTX-0042"),
                                             QStringLiteral("PALMILHA DE CONFORTO EM LÁTEX COM FORRO DE MICROFIBRA"),
                                             QStringLiteral("10,0015"));
    const ChaveProduto otherSecond = r.addProduct(kept, QStringLiteral("QB-CADARCO-ENCER-120"),
                                                  QStringLiteral("CADARÇO ENCERADO REDONDO 120 CM EM ROLO DE CEM METROS"),
                                                  QStringLiteral("10,0015"));
    const RealisticOrder order = twoLinesOf(changed, r.product(changed), second);
    const int open = r.addOrder(order);
    const int posted = r.addOrder(order);
    const int other = twoLines(kept, r.product(kept), otherSecond, QStringLiteral("7,5"));
    const RealisticOrder cascadeOrder = cascadeOrderOf(
        cascaded, r.product(cascaded),
        r.addProduct(cascaded, QStringLiteral("QB-ILHOS-LATAO-0508"),
                     QStringLiteral("ILHÓS DE LATÃO OXIDADO 5 MM PARA CALÇADOS EM CAIXA COM MIL"), QStringLiteral("10,00")));
    const int repriced = r.addOrder(cascadeOrder);
    const auto headerVersion = [this](int pedido) {
        return Statement(dm().DalmorQuib, QStringLiteral("select RDB$RECORD_VERSION from CAPPED where PEDIDO = ?"))
            .scalar({pedido});
    };
    const FiguresByHand asMade = byHand(order, false, QLatin1Char('0'));
    ScriptedAnswers answers;
    ASSERT_TRUE(post(request(posted, QStringLiteral("NF-9101"), money(asMade.total), QStringLiteral("0,00")), answers).plan);
    ASSERT_EQ(stored(open), headerOf(asMade));
    ASSERT_EQ(unitPrices(repriced), unitPricesOf(byHand(cascadeOrder, false, QLatin1Char('0'))));
    const HeaderFigures postedFigures = stored(posted);
    const HeaderFigures otherFigures = stored(other);
    ASSERT_EQ(otherFigures.valorPedido, 622500);
    const QVariant otherVersion = headerVersion(other);

    // The order window added the manufacturer's switch string, with every switch off.
    ASSERT_FALSE(readManufacturerFlags(dm(), kept).boxChecked(ManufacturerFlags::NumCli));
    publish({{changed, positionOf(ManufacturerFlags::CasaDecimalValor), '1'},
             {kept, positionOf(ManufacturerFlags::NumCli), '1'},
             {cascaded, 15, 'S'}});
    const ProxyUpdateReport report = checkAtStart();
    ASSERT_TRUE(report.replaced) << report.error.toStdString();
    ASSERT_TRUE(readManufacturerFlags(dm(), changed).fourDecimalValues());
    ASSERT_TRUE(readManufacturerFlags(dm(), kept).boxChecked(ManufacturerFlags::NumCli));
    ASSERT_TRUE(readManufacturerFlags(dm(), cascaded).cascadeOnItems());

    const FiguresByHand fourDecimals = byHand(order, true, QLatin1Char('0'));
    EXPECT_EQ(stored(open), headerOf(fourDecimals));
    EXPECT_EQ(shownAndPrinted(open), QStringList(4, money(fourDecimals.total)));
    EXPECT_EQ(stored(posted), postedFigures);
    EXPECT_EQ(shownAndPrinted(posted), QStringList(4, money(asMade.total)));
    const FiguresByHand onTheItems = byHand(cascadeOrder, false, QLatin1Char('S'));
    EXPECT_EQ(unitPrices(repriced), unitPricesOf(onTheItems));
    EXPECT_EQ(stored(repriced), headerOf(onTheItems));
    EXPECT_EQ(shownAndPrinted(repriced), QStringList(4, money(onTheItems.total)));
    EXPECT_EQ(stored(other), otherFigures);
    EXPECT_EQ(headerVersion(other), otherVersion) << "the order of manufacturer 5 is not written again";
    EXPECT_FALSE(markLeft());
}

// Manufacturer 6's order of three pieces of 10,00 with 10 % off the order, calculated with the
// cascade on the order, then two more pieces typed into its item list (040): it waits for its
// calculation, its stock as its last calculation took it. The central office's switches come with
// the cascade on the items ("S" at position 15): the order is calculated by them from what was
// typed, and takes the stock of its five pieces, once.
TEST_F(CentralSwitches, AnOrderLeftWaitingIsCalculatedByTheCentralOfficesSwitchesWithItsStock)
{
    RealisticInstallation &r = installation();
    const int cascaded = 6;
    RealisticOrder order = cascadeOrderOf(
        cascaded, r.product(cascaded),
        r.addProduct(cascaded, QStringLiteral("QB-ILHOS-LATAO-0508"),
                     QStringLiteral("ILHÓS DE LATÃO OXIDADO 5 MM PARA CALÇADOS EM CAIXA COM MIL"), QStringLiteral("10,00")));
    const int pedido = r.addTypedOrder(order);
    calculate(pedido);
    const auto stockTaken = [this, pedido] {
        return value(QStringLiteral("select sum(QTDSAIDA) from MOVESTS where PEDIDO = :PEDIDO"), {{QStringLiteral("PEDIDO"), pedido}})
            .toDouble();
    };
    ASSERT_EQ(stockTaken(), 6.0);
    OrderItemList list(dm(), pedido);
    ASSERT_TRUE(list.updateCell(list.items().back().item, QStringLiteral("QTDTOTAL"), QStringLiteral("5")));
    ASSERT_EQ(value(QStringLiteral("select VALORPEDIDO from CAPPED where PEDIDO = :PEDIDO"), {{QStringLiteral("PEDIDO"), pedido}})
                  .toDouble(),
              0.0);

    publish({{cascaded, 15, 'S'}});
    const ProxyUpdateReport report = checkAtStart();
    ASSERT_TRUE(report.replaced) << report.error.toStdString();
    ASSERT_TRUE(readManufacturerFlags(dm(), cascaded).cascadeOnItems());
    order.items.back().quantity = 5;
    const FiguresByHand hand = byHand(order, false, QLatin1Char('S'));
    EXPECT_EQ(stored(pedido), headerOf(hand));
    EXPECT_EQ(unitPrices(pedido), unitPricesOf(hand));
    EXPECT_EQ(stockTaken(), 8.0);
    EXPECT_EQ(shownAndPrinted(pedido), QStringList(4, money(hand.total)));
    EXPECT_FALSE(markLeft());
}

// The update taken as a proxy ("DESEJO ATUALIZAR COMO PREPOSTO") is cut short by a crash in its
// swap, the old master data moved aside and the new ones not yet in: the next start finishes the
// swap and stores the order by the switches it brought.
TEST_F(CentralSwitches, ACrashBetweenTheSwapAndTheFiguresIsFinishedAtTheNextStart)
{
    RealisticInstallation &r = installation();
    const int manufacturer = 4;
    const ChaveProduto second = r.addProduct(manufacturer, QStringLiteral("QB-PALMILHA-LTX-0042"),
                                             QStringLiteral("PALMILHA DE CONFORTO EM LÁTEX COM FORRO DE MICROFIBRA"),
                                             QStringLiteral("10,0015"));
    const RealisticOrder order = twoLinesOf(manufacturer, r.product(manufacturer), second);
    const int pedido = r.addOrder(order);
    ASSERT_EQ(stored(pedido), headerOf(byHand(order, false, QLatin1Char('0'))));
    publish({{manufacturer, positionOf(ManufacturerFlags::CasaDecimalValor), '1'}});

    fields.CaminhoDropBox = dropbox;
    UpdateReception reception(dm(), fields, mainWindow, notifications);
    int renames = 0;
    reception.setSwapStepHook([&renames](const QString &, const QString &) { return ++renames < 2; });
    EXPECT_EQ(reception.AtualizaComoPreposto(), ReceptionResult::Failed);
    ASSERT_EQ(renames, 2);
    // The program dies there, and its connections with it.
    for (FbConnection *c : {&dm().DalmorQuib, &dm().DalmorQuibTransFB, &dm().DalmorLocalFB})
        c->close();
    EXPECT_TRUE(markLeft());

    ASSERT_EQ(startup().IniciaSistema(), StartupResult::Ready) << ui.errors.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(readManufacturerFlags(dm(), manufacturer).fourDecimalValues()) << "the swap was finished";
    const FiguresByHand hand = byHand(order, true, QLatin1Char('0'));
    EXPECT_EQ(stored(pedido), headerOf(hand));
    EXPECT_EQ(shownAndPrinted(pedido), QStringList(4, money(hand.total)));
    EXPECT_FALSE(markLeft());
}

// The update taken as a proxy is cut short by a crash in its swap, and the mark it left is then
// damaged: cut short, or emptied. It names no switches the orders were stored under: the next start
// finishes the swap and stores the figures of every manufacturer's orders without a posting by the
// switches in place, as the order window shows them and both papers print them (manufacturer 4's at
// the line totals' decimals the central office brought, manufacturer 5's at 62,25 where an earlier
// version stored 62,26), and says so; the posted order keeps what it was posted with.
TEST_F(CentralSwitches, AMarkThatCannotBeReadHasEveryOrderStoredByTheSwitchesInPlace)
{
    RealisticInstallation &r = installation();
    const int changed = 4;
    const int other = 5;
    const RealisticOrder order = twoLinesOf(
        changed, r.product(changed),
        r.addProduct(changed, QStringLiteral("QB-PALMILHA-LTX-0042"),
                     QStringLiteral("PALMILHA DE CONFORTO EM LÁTEX COM FORRO DE MICROFIBRA"), QStringLiteral("10,0015")));
    const RealisticOrder otherOrder = twoLinesOf(
        other, r.product(other),
        r.addProduct(other, QStringLiteral("QB-CADARCO-ENCER-120"),
                     QStringLiteral("CADARÇO ENCERADO REDONDO 120 CM EM ROLO DE CEM METROS"), QStringLiteral("10,0015")),
        QStringLiteral("7,5"));
    const int open = r.addOrder(order);
    const int posted = r.addOrder(order);
    const int earlier = r.addOrder(otherOrder);
    Statement(dm().DalmorQuib, QStringLiteral("update CAPPED set VALORPEDIDO = ? where PEDIDO = ?")).exec({62.26, earlier});
    const FiguresByHand asMade = byHand(order, false, QLatin1Char('0'));
    ScriptedAnswers answers;
    ASSERT_TRUE(post(request(posted, QStringLiteral("NF-9301"), money(asMade.total), QStringLiteral("0,00")), answers).plan);
    const HeaderFigures postedFigures = stored(posted);

    const struct {
        const char *damage;
        char fourDecimals; // what the central office publishes at position 11
    } cases[] = {{"cut short", '1'}, {"emptied", '0'}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.damage);
        publish({{changed, positionOf(ManufacturerFlags::CasaDecimalValor), c.fourDecimals}});
        fields.CaminhoDropBox = dropbox;
        UpdateReception reception(dm(), fields, mainWindow, notifications);
        int renames = 0;
        reception.setSwapStepHook([&renames](const QString &, const QString &) { return ++renames < 2; });
        EXPECT_EQ(reception.AtualizaComoPreposto(), ReceptionResult::Failed);
        for (FbConnection *connection : {&dm().DalmorQuib, &dm().DalmorQuibTransFB, &dm().DalmorLocalFB})
            connection->close();
        const QString mark = takenOverSwitchesMarkOf(masterData());
        ASSERT_TRUE(QFileInfo::exists(mark));
        QFile file(mark);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const QByteArray whole = file.readAll();
        file.close();
        writeFile(mark, c.fourDecimals == '1' ? whole.left(whole.size() / 2) : QByteArray());

        ui.messages.clear();
        ASSERT_EQ(startup().IniciaSistema(), StartupResult::Ready) << ui.errors.join(QLatin1Char('\n')).toStdString();
        EXPECT_EQ(readManufacturerFlags(dm(), changed).fourDecimalValues(), c.fourDecimals == '1');
        EXPECT_TRUE(ui.messages.join(QLatin1Char('\n')).contains(QStringLiteral("NÃO PUDERAM SER LIDOS")))
            << ui.messages.join(QLatin1Char('\n')).toStdString();
        EXPECT_FALSE(markLeft());

        const FiguresByHand hand = byHand(order, c.fourDecimals == '1', QLatin1Char('0'));
        EXPECT_EQ(stored(open), headerOf(hand));
        EXPECT_EQ(shownAndPrinted(open), QStringList(4, money(hand.total)));
        const FiguresByHand lines = byHand(otherOrder, false, QLatin1Char('0'));
        EXPECT_EQ(stored(earlier), headerOf(lines));
        EXPECT_EQ(shownAndPrinted(earlier), QStringList(4, money(lines.total)));
        EXPECT_EQ(stored(posted), postedFigures);
    }
}

// The same after the central office moved position 15, the mark damaged in more ways: cut short,
// emptied, garbled, or naming only a manufacturer without orders (whose switches it holds as they
// stand). Each time the order without a posting is calculated as the readable mark would have it
// (its items priced again, 57,00 with the cascade on the items at 10,00 and 9,00), and the posted
// one keeps the switches it was posted under from before the swap.
TEST_F(CentralSwitches, AMarkThatCannotBeReadAfterAPosition15ChangeCalculatesTheOpenOrders)
{
    RealisticInstallation &r = installation();
    const int cascaded = 6;
    const int withoutOrders = 9;
    const RealisticOrder order = cascadeOrderOf(
        cascaded, r.product(cascaded),
        r.addProduct(cascaded, QStringLiteral("QB-ILHOS-LATAO-0508"),
                     QStringLiteral("ILHÓS DE LATÃO OXIDADO 5 MM PARA CALÇADOS EM CAIXA COM MIL"), QStringLiteral("10,00")));
    const int open = r.addOrder(order);
    const int posted = r.addOrder(order);
    const FiguresByHand asMade = byHand(order, false, QLatin1Char('0'));
    ScriptedAnswers answers;
    ASSERT_TRUE(post(request(posted, QStringLiteral("NF-9401"), money(asMade.total), QStringLiteral("0,00")), answers).plan);
    const HeaderFigures postedFigures = stored(posted);
    const QString otherSwitches = readManufacturerFlags(dm(), withoutOrders).text();
    const QByteArray namesOnlyOther =
        QStringLiteral("{\"PAREMP\": [{\"CODIGO\": %1, \"PARAMETRO\": \"%2\"}]}").arg(withoutOrders).arg(otherSwitches).toUtf8();

    const struct {
        const char *damage;
        char position15; // what the central office publishes
    } cases[] = {{"cut short", 'S'}, {"emptied", '1'}, {"garbled", 'S'}, {"naming a manufacturer without orders", '0'}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.damage);
        publish({{cascaded, 15, c.position15}});
        fields.CaminhoDropBox = dropbox;
        UpdateReception reception(dm(), fields, mainWindow, notifications);
        int renames = 0;
        reception.setSwapStepHook([&renames](const QString &, const QString &) { return ++renames < 2; });
        EXPECT_EQ(reception.AtualizaComoPreposto(), ReceptionResult::Failed);
        for (FbConnection *connection : {&dm().DalmorQuib, &dm().DalmorQuibTransFB, &dm().DalmorLocalFB})
            connection->close();
        const QString mark = takenOverSwitchesMarkOf(masterData());
        ASSERT_TRUE(QFileInfo::exists(mark));
        QFile file(mark);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const QByteArray whole = file.readAll();
        file.close();
        const QByteArray damaged[] = {whole.left(whole.size() / 2), QByteArray(), QByteArray("\x1f\x8b\x08 PAREMP"),
                                      namesOnlyOther};
        writeFile(mark, damaged[&c - cases]);

        ui.messages.clear();
        ASSERT_EQ(startup().IniciaSistema(), StartupResult::Ready) << ui.errors.join(QLatin1Char('\n')).toStdString();
        ASSERT_EQ(readManufacturerFlags(dm(), cascaded).at(15), QLatin1Char(c.position15));
        EXPECT_TRUE(ui.messages.join(QLatin1Char('\n')).contains(QStringLiteral("NÃO PUDERAM SER LIDOS")))
            << ui.messages.join(QLatin1Char('\n')).toStdString();
        EXPECT_FALSE(markLeft());

        const FiguresByHand hand = byHand(order, false, QLatin1Char(c.position15));
        EXPECT_EQ(unitPrices(open), unitPricesOf(hand));
        EXPECT_EQ(stored(open), headerOf(hand));
        EXPECT_EQ(shownAndPrinted(open), QStringList(4, money(hand.total)));
        EXPECT_EQ(unitPrices(posted), unitPricesOf(asMade));
        EXPECT_EQ(stored(posted), postedFigures);
        EXPECT_EQ(orderSwitches(dm().DalmorQuib, posted, readManufacturerFlags(dm(), cascaded)).at(15), QLatin1Char('0'))
            << "the posted order is shown and printed by the switches it was posted under";
        EXPECT_EQ(shownAndPrinted(posted), QStringList(4, money(asMade.total)));
    }
}

} // namespace repquib::testing
