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
    const int open = twoLines(own, first, second);
    const int posted = twoLines(own, first, second);
    ASSERT_EQ(stored(open).valorPedido, 600000);
    ScriptedAnswers answers;
    ASSERT_TRUE(post(request(posted, QStringLiteral("NF-9001"), QStringLiteral("60,00"), QStringLiteral("0,00")), answers).plan);
    const HeaderFigures postedFigures = stored(posted);

    const struct {
        const char *step;
        std::function<void()> change;
        double value;
    } steps[] = {
        {"four decimals in the own company's window",
         [&] { r.changeOwnCompany([](OwnCompany &c) { c.ParEmp.setBox(ManufacturerFlags::CasaDecimalValor, true); }); },
         60.01},
        {"the order window's \"sem IPI\"", [&] { storeManufacturerSwitch(dm(), own, ManufacturerSwitch::SI, true); }, 60.0},
    };
    for (const auto &step : steps) {
        SCOPED_TRACE(step.step);
        step.change();
        EXPECT_EQ(stored(open).valorPedido, tenThousandths(step.value));
        EXPECT_EQ(shownAndPrinted(open), QStringList(4, money(step.value)));
        EXPECT_EQ(stored(posted), postedFigures);
        EXPECT_EQ(shownAndPrinted(posted), QStringList(4, QStringLiteral("60,00")));
    }
}

// The own company's orders of two lines of 3 pieces at 10,00, the first with 10 % of IPI, and 10 %
// on the order: 57,00 with 6,00 of discount and 3,00 of IPI whichever way the cascade and the
// taxes count. The items' net prices change with the switch of position 15: with the cascade on
// the items ("incida sobre os itens", "S") each is 10 % lower, 10,00 and 9,00 with its IPI; with
// the cascade on the order, 11,00 and 10,00; with the order valued at its typed prices and taxes
// ("1"), 10,00 and 10,00 without them. Each change calculates the order without a posting again,
// which stores, shows and prints 57,00 with its items at the new prices; the posted order keeps its
// figures and its items.
TEST_F(KeptFigures, TheCascadeAndTypedPriceSwitchesCalculateTheOrdersAgain)
{
    RealisticInstallation &r = installation();
    const int own = RealisticInstallation::kOwnCompany;
    RealisticOrder order;
    order.manufacturer = own;
    order.client = r.client();
    order.salesPerson = r.salesPerson();
    order.condition = RealisticInstallation::termCondition();
    order.orderCascade = {10};
    for (const auto &[code, description] :
         {std::pair{"QB-LINHA-NYLON40-CNE", "LINHA DE NYLON 40 PARA COSTURA DE CABEDAL EM CONE"},
          std::pair{"QB-CADARCO-ENCER-120", "CADARÇO ENCERADO REDONDO 120 CM EM ROLO DE CEM METROS"}}) {
        RealisticItem item;
        item.product = r.addProduct(own, QString::fromUtf8(code), QString::fromUtf8(description), QStringLiteral("10,00"));
        item.price = QStringLiteral("10,00");
        item.quantity = 3;
        order.items.push_back(item);
    }
    order.items.front().percIpi = QStringLiteral("10");
    const int open = r.addOrder(order);
    const int posted = r.addOrder(order);
    const HeaderFigures figures{570000, 60000, 30000, 0};
    ASSERT_EQ(stored(open), figures);
    ScriptedAnswers answers;
    ASSERT_TRUE(post(request(posted, QStringLiteral("NF-9003"), QStringLiteral("57,00"), QStringLiteral("0,00")), answers).plan);
    const auto prices = [this](int pedido) {
        QList<qint64> out;
        for (const QVariantList &row : rows(QStringLiteral("select PRECOUNITARIO from IMPPED where PEDIDO = :PEDIDO order by ITEM"),
                                            {{QStringLiteral("PEDIDO"), pedido}}))
            out << tenThousandths(row.at(0).toDouble());
        return out;
    };
    ASSERT_EQ(prices(posted), (QList<qint64>{110000, 100000}));

    const struct {
        const char *step;
        std::function<void()> change;
        QList<qint64> prices;
    } steps[] = {
        {"the order window's \"incida sobre os itens\" ticked",
         [&] { storeManufacturerSwitch(dm(), own, ManufacturerSwitch::IncItens, true); }, {100000, 90000}},
        {"and unticked", [&] { storeManufacturerSwitch(dm(), own, ManufacturerSwitch::IncItens, false); }, {110000, 100000}},
        {"the own company's window valuing the orders at their typed prices with taxes",
         [&] { r.changeOwnCompany([](OwnCompany &c) { c.ParEmp.setBox(ManufacturerFlags::SemIpiST, true); }); },
         {100000, 100000}},
    };
    for (const auto &step : steps) {
        SCOPED_TRACE(step.step);
        step.change();
        EXPECT_EQ(prices(open), step.prices);
        EXPECT_EQ(stored(open), figures);
        EXPECT_EQ(shownAndPrinted(open), QStringList(4, QStringLiteral("57,00")));
        EXPECT_EQ(prices(posted), (QList<qint64>{110000, 100000}));
        EXPECT_EQ(stored(posted), figures);
        EXPECT_EQ(shownAndPrinted(posted), QStringList(4, QStringLiteral("57,00")));
    }
}

// An order posted at the figures an earlier version stored (62,26 where its lines, 32,25 with
// their IPI and 30,00, now make 62,25; its IPI kept to four places) keeps them through the
// order window's calculation, an item saved into it and a load effectuated over it, and is
// shown and printed with them; an order without a posting takes its lines' 62,25 on the same
// roads.
TEST_F(KeptFigures, AnOrderWithAPostingKeepsTheFiguresItWasPostedWith)
{
    RealisticInstallation &r = installation();
    const int manufacturer = 4;
    const ChaveProduto second = r.addProduct(manufacturer, QStringLiteral("QB-PALMILHA-LTX-0042"),
                                             QStringLiteral("PALMILHA DE CONFORTO EM LÁTEX COM FORRO DE MICROFIBRA"),
                                             QStringLiteral("10,0015"));
    const int posted = twoLines(manufacturer, r.product(manufacturer), second, QStringLiteral("7,5"));
    const int open = twoLines(manufacturer, r.product(manufacturer), second, QStringLiteral("7,5"));
    const HeaderFigures earlier{622600, 0, 22503, 0};
    for (const int pedido : {posted, open}) {
        Statement(dm().DalmorQuib, QStringLiteral("update CAPPED set VALORPEDIDO = ?, TOTDES = ?, TOTIPI = ?, TOTSUBTRI = ? "
                                                  "where PEDIDO = ?"))
            .exec({62.26, 0.0, 2.2503, 0.0, pedido});
    }
    ScriptedAnswers answers;
    ASSERT_TRUE(post(request(posted, QStringLiteral("NF-9002"), QStringLiteral("62,26"), QStringLiteral("0,00")), answers).plan);
    const HeaderFigures lines{622500, 0, 22500, 0};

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
                 EXPECT_TRUE(ItemSave(dm()).save(entry).saved);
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
        EXPECT_EQ(shownAndPrinted(open), QStringList(4, QStringLiteral("62,25")));
    }
}

} // namespace repquib::testing
