// An order's figures stay one figure when its manufacturer's switches change, and
// an order with a posting keeps the value, discount and taxes it was posted with whatever
// calculates it again: the order window's calculation, an item saved, a load effectuated.
#include "tests/figures/kept_figures.h"

#include "data/dmtab.h"
#include "data/option_flags.h"
#include "data/statement.h"
#include "orders/item_save.h"
#include "orders/order_switches.h"
#include "registrations/own_company.h"
#include "stock/load_building.h"
#include "stock/load_effectuation.h"

#include <gtest/gtest.h>

#include <functional>
#include <utility>

namespace repquib::testing {

// The own company's orders (REPRES row 1) of 3 pieces at 10,0015 on two lines: switching to
// line totals of four decimals in the own company's window stores 60,01 where 60,00 was, as
// the window shows it and both papers print it; the order window's switch "sem IPI", which
// writes position 11 too, takes it back to 60,00. An order with a posting keeps its 60,00.
TEST_F(KeptFigures, TheFourDecimalSwitchStoresTheFiguresItShowsAndPrints)
{
    RealisticInstallation &r = installation();
    const int own = RealisticInstallation::kOwnCompany;
    const ChaveProduto first = r.addProduct(own, QStringLiteral("QB-LINHA-NYLON40-CNE"),
                                            QStringLiteral("LINHA DE NYLON 40 PARA COSTURA DE CABEDAL EM CONE"),
                                            QStringLiteral("10,0015"));
    const ChaveProduto second = r.addProduct(own, QStringLiteral("QB-CADARCO-ENCER-120"),
                                             QStringLiteral("CADARÇO ENCERADO REDONDO 120 CM EM ROLO DE CEM METROS"),
                                             QStringLiteral("10,0015"));
    const RealisticOrder order = twoLinesOf(own, first, second);
    const int open = r.addOrder(order);
    const int posted = r.addOrder(order);
    const FiguresByHand asMade = byHand(order, false, QLatin1Char('0'));
    ASSERT_EQ(stored(open), headerOf(asMade));
    ScriptedAnswers answers;
    ASSERT_TRUE(post(request(posted, QStringLiteral("NF-9001"), money(asMade.total), QStringLiteral("0,00")), answers).plan);
    const HeaderFigures postedFigures = stored(posted);

    const struct {
        const char *step;
        std::function<void()> change;
        bool fourDecimalLines;
    } steps[] = {
        {"four decimals in the own company's window",
         [&] { r.changeOwnCompany([](OwnCompany &c) { c.ParEmp.setBox(ManufacturerFlags::CasaDecimalValor, true); }); },
         true},
        {"the order window's \"sem IPI\"", [&] { storeManufacturerSwitch(dm(), own, ManufacturerSwitch::SI, true); }, false},
    };
    for (const auto &step : steps) {
        SCOPED_TRACE(step.step);
        step.change();
        const FiguresByHand hand = byHand(order, step.fourDecimalLines, QLatin1Char('0'));
        EXPECT_EQ(stored(open), headerOf(hand));
        EXPECT_EQ(shownAndPrinted(open), QStringList(4, money(hand.total)));
        EXPECT_EQ(stored(posted), postedFigures);
        EXPECT_EQ(shownAndPrinted(posted), QStringList(4, money(asMade.total)));
    }
}

// The own company's orders of two lines at 10,00 with 10 % off the order (57,00 whichever way
// the cascade and the taxes count). The items' net prices change with position 15: with the cascade on
// the items ("incida sobre os itens", "S") each is 10 % lower, 10,00 and 9,00 with its IPI; with
// the cascade on the order, 11,00 and 10,00; with the order valued at its typed prices and taxes
// ("1"), 10,00 and 10,00 without them. Each change calculates the order without a posting again,
// which stores, shows and prints 57,00 with its items at the new prices; the posted order keeps its
// figures and its items.
TEST_F(KeptFigures, TheCascadeAndTypedPriceSwitchesCalculateTheOrdersAgain)
{
    RealisticInstallation &r = installation();
    const int own = RealisticInstallation::kOwnCompany;
    const RealisticOrder order = cascadeOrderOf(
        own,
        r.addProduct(own, QStringLiteral("QB-LINHA-NYLON40-CNE"),
                     QStringLiteral("LINHA DE NYLON 40 PARA COSTURA DE CABEDAL EM CONE"), QStringLiteral("10,00")),
        r.addProduct(own, QStringLiteral("QB-CADARCO-ENCER-120"),
                     QStringLiteral("CADARÇO ENCERADO REDONDO 120 CM EM ROLO DE CEM METROS"), QStringLiteral("10,00")));
    const int open = r.addOrder(order);
    const int posted = r.addOrder(order);
    const FiguresByHand asMade = byHand(order, false, QLatin1Char('0'));
    ASSERT_EQ(stored(open), headerOf(asMade));
    ScriptedAnswers answers;
    ASSERT_TRUE(post(request(posted, QStringLiteral("NF-9003"), money(asMade.total), QStringLiteral("0,00")), answers).plan);
    ASSERT_EQ(unitPrices(posted), unitPricesOf(asMade));

    const struct {
        const char *step;
        std::function<void()> change;
        char position15;
    } steps[] = {
        {"the order window's \"incida sobre os itens\" ticked",
         [&] { storeManufacturerSwitch(dm(), own, ManufacturerSwitch::IncItens, true); }, 'S'},
        {"and unticked", [&] { storeManufacturerSwitch(dm(), own, ManufacturerSwitch::IncItens, false); }, '0'},
        {"the own company's window valuing the orders at their typed prices with taxes",
         [&] { r.changeOwnCompany([](OwnCompany &c) { c.ParEmp.setBox(ManufacturerFlags::SemIpiST, true); }); }, '1'},
    };
    for (const auto &step : steps) {
        SCOPED_TRACE(step.step);
        step.change();
        const FiguresByHand hand = byHand(order, false, QLatin1Char(step.position15));
        EXPECT_EQ(unitPrices(open), unitPricesOf(hand));
        EXPECT_EQ(stored(open), headerOf(hand));
        EXPECT_EQ(shownAndPrinted(open), QStringList(4, money(hand.total)));
        EXPECT_EQ(unitPrices(posted), unitPricesOf(asMade));
        EXPECT_EQ(stored(posted), headerOf(asMade));
        EXPECT_EQ(shownAndPrinted(posted), QStringList(4, money(asMade.total)));
    }
}

// An order posted at the figures an earlier version stored (62,26 where its lines, 32,25 with
// their IPI and 30,00, now make 62,25; its IPI kept to four places) keeps them through the
// order window's calculation, an item save (refused on it) and a load effectuated over it, and
// is shown and printed with them; an order without a posting takes its lines' 62,25 on the same
// roads.
TEST_F(KeptFigures, AnOrderWithAPostingKeepsTheFiguresItWasPostedWith)
{
    RealisticInstallation &r = installation();
    const int manufacturer = 4;
    const ChaveProduto second = r.addProduct(manufacturer, QStringLiteral("QB-PALMILHA-LTX-0042"),
                                             QStringLiteral("PALMILHA DE CONFORTO EM LÁTEX COM FORRO DE MICROFIBRA"),
                                             QStringLiteral("10,0015"));
    const RealisticOrder order = twoLinesOf(manufacturer, r.product(manufacturer), second, QStringLiteral("7,5"));
    const int posted = r.addOrder(order);
    const int open = r.addOrder(order);
    const HeaderFigures earlier{622600, 0, 22503, 0};
    for (const int pedido : {posted, open}) {
        Statement(dm().DalmorQuib, QStringLiteral("update CAPPED set VALORPEDIDO = ?, TOTDES = ?, TOTIPI = ?, TOTSUBTRI = ? "
                                                  "where PEDIDO = ?"))
            .exec({62.26, 0.0, 2.2503, 0.0, pedido});
    }
    ScriptedAnswers answers;
    ASSERT_TRUE(post(request(posted, QStringLiteral("NF-9002"), QStringLiteral("62,26"), QStringLiteral("0,00")), answers).plan);
    const HeaderFigures lines = headerOf(byHand(order, false, QLatin1Char('0')));

    const struct {
        const char *road;
        std::function<void()> run;
    } roads[] = {
        {"the order window's calculation",
         [&] {
             calculate(posted);
             calculate(open);
         }},
        {"an item saved, then the calculation",
         [&] {
             for (const int pedido : {posted, open}) {
                 ItemEntry entry;
                 entry.pedido = pedido;
                 entry.manufacturer = manufacturer;
                 entry.codLinha = second.linha;
                 entry.codClasse = second.classe;
                 entry.seqUsuario = second.seq;
                 entry.codDaFabrica = QStringLiteral("QB-PALMILHA-LTX-0042");
                 entry.descricao = QStringLiteral("PALMILHA DE CONFORTO EM LÁTEX COM FORRO DE MICROFIBRA");
                 entry.unidade = QStringLiteral("PAR");
                 entry.valDig = QStringLiteral("10,0015");
                 entry.desconto = entry.percIpi = entry.subTri = QStringLiteral("0");
                 entry.quantity = 3;
                 entry.changeExisting = true;
                 const ItemSaveResult saved = ItemSave(dm()).save(entry);
                 EXPECT_EQ(saved.saved, pedido == open);
                 EXPECT_EQ(saved.message.contains(QStringLiteral("NF-9002")), pedido == posted)
                     << saved.message.toStdString();
                 EXPECT_EQ(stored(pedido).valorPedido, pedido == posted ? earlier.valorPedido : 0)
                     << "until the calculation";
                 calculate(pedido);
             }
         }},
        {"a load effectuated",
         [&] {
             const CargaMontada load = MontagemCarga(dm()).MontaCargaClasse({posted, open});
             EXPECT_EQ(EfetivacaoCarga(dm()).efetiva(load.NomCar).resultado, CargaEfetivada::Resultado::Efetivada);
         }},
    };
    for (const auto &road : roads) {
        SCOPED_TRACE(road.road);
        road.run();
        EXPECT_EQ(stored(posted), earlier);
        EXPECT_EQ(shownAndPrinted(posted), QStringList(4, QStringLiteral("62,26")));
        EXPECT_EQ(stored(open), lines);
        EXPECT_EQ(shownAndPrinted(open), QStringList(4, money(lines.valorPedido)));
    }
}

} // namespace repquib::testing
