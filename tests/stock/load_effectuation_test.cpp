// The recalculation of an order after loading, as a table of orders and their totals, and
// the effectuation of loads by class and by product on real databases: lots written off
// by the very row allocated, items, totals and stock exits, all or nothing.
#include "data/db_error.h"
#include "data/dmtab.h"
#include "data/statement.h"
#include "order_items/order_item_list.h"
#include "orders/order_calculation.h"
#include "orders/order_stock.h"
#include "orders/switch_change_figures.h"
#include "stock/load_building.h"
#include "stock/load_effectuation.h"
#include "stock/load_order_recalculation.h"
#include "tests/stock/load_fixture.h"

#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

using namespace repquib;
using namespace repquib::testing;

namespace {

// An item with its price data, and its unit price as the order calculation left it (net,
// with its taxes unless the order is valued at its typed prices), its line total with it.
struct ItemPreco {
    const char *produto;
    const char *cor;
    double q;
    double v;
    double pu;
    double p = 0;
    double vd = 0;
    double ipi = 0;
    double st = 0;
};

struct CasoRecalculo {
    const char *nome;
    int fornecedor; // the order's manufacturer: 5 with "0" at position 15, 7 with "1", 8 without switches
    std::vector<ItemPreco> itens;
    std::vector<std::pair<int, double>> permul;  // item, percentage (rows of the item's product and colour)
    std::vector<double> permulfin;
    // VALORPEDIDO/TOTIPI/TOTSUBTRI/TOTDES/DESMUL/QTDTOTAL
    const char *capped;
};

class RecalculoAposCarga : public ::testing::Test, public LoadFixture {
public:
    void pedido(int numero, const CasoRecalculo &caso)
    {
        insert(QStringLiteral("CAPPED"),
               {{QStringLiteral("PEDIDO"), numero}, {QStringLiteral("CODIGOFORNECEDOR"), caso.fornecedor},
                {QStringLiteral("VALORPEDIDO"), 999.0}, {QStringLiteral("TOTDES"), 9.0},
                {QStringLiteral("DESMUL"), QStringLiteral("antigo")}});
        int item = 0;
        for (const ItemPreco &i : caso.itens) {
            ++item;
            insert(QStringLiteral("IMPPED"),
                   {{QStringLiteral("PEDIDO"), numero}, {QStringLiteral("FORNECEDOR"), caso.fornecedor},
                    {QStringLiteral("CLASSE"), 1}, {QStringLiteral("SEQUSUARIO"), item},
                    {QStringLiteral("COR"), QString::fromLatin1(i.cor)}, {QStringLiteral("SEQ"), item},
                    {QStringLiteral("ITEM"), item}, {QStringLiteral("PRODUTO"), QString::fromLatin1(i.produto)},
                    {QStringLiteral("QTDTOTAL"), i.q}, {QStringLiteral("VALORDIGITADO"), i.v},
                    {QStringLiteral("PRECOUNITARIO"), i.pu}, {QStringLiteral("PRECOTOTAL"), i.q * i.pu},
                    {QStringLiteral("PERCDES"), i.p}, {QStringLiteral("VALDES"), i.vd},
                    {QStringLiteral("IPIPER"), i.ipi}, {QStringLiteral("SUBTRI"), i.st}});
        }
        int seq = 0;
        for (const auto &[itemDoPercentual, percentual] : caso.permul) {
            const ItemPreco &i = caso.itens[static_cast<std::size_t>(itemDoPercentual - 1)];
            const QString cor = QString::fromLatin1(i.cor);
            insert(QStringLiteral("PERMUL"),
                   {{QStringLiteral("PEDIDO"), numero}, {QStringLiteral("ITEM"), itemDoPercentual},
                    {QStringLiteral("PRODUTO"), QString::fromLatin1(i.produto)},
                    {QStringLiteral("COR"), cor == QLatin1String(".") ? QStringLiteral("*") : cor},
                    {QStringLiteral("SEQ"), ++seq}, {QStringLiteral("PERCENTUAL"), percentual}});
        }
        seq = 0;
        for (const double percentual : caso.permulfin) {
            insert(QStringLiteral("PERMULFIN"), {{QStringLiteral("PEDIDO"), numero}, {QStringLiteral("SEQ"), ++seq},
                                                 {QStringLiteral("PERCENTUAL"), percentual}});
        }
    }

    QString totais(int numero) const
    {
        return mainRows(QStringLiteral("select VALORPEDIDO, TOTIPI, TOTSUBTRI, TOTDES, DESMUL, QTDTOTAL from CAPPED "
                                       "where PEDIDO = %1")
                            .arg(numero))
            .value(0);
    }
};

const QString kItens = QStringLiteral("select ITEM, QTDTOTAL, PRECOUNITARIO, PRECOTOTAL, DES, VALLIQCOMIMP "
                                      "from IMPPED where PEDIDO = %1 order by ITEM");
const QString kLinhas = QStringLiteral("select ITEM, QTDTOTAL, PRECOUNITARIO, PRECOTOTAL, VALLIQCOMIMP "
                                       "from IMPPED where PEDIDO = %1 order by ITEM");
const QString kDescontos = QStringLiteral("select DES from IMPPED where PEDIDO = %1 order by ITEM");

QString flags15(char c)
{
    QString flags(70, QLatin1Char('0'));
    flags[14] = QLatin1Char(c);
    return flags;
}

TEST_F(RecalculoAposCarga, HeaderTotalsFollowTheItemsAndCascades)
{
    // Each manufacturer's switches as its settings stored them before its orders were made:
    // 5 with "0" at position 15, 7 with "1" (the order valued at its typed prices), and 8
    // with none stored.
    insertCodes(QStringLiteral("REPRES"), QStringLiteral("NOME"),
                {{7, QStringLiteral("FORNECEDOR SETE")}, {8, QStringLiteral("FORNECEDOR OITO")}});
    for (const auto &[fornecedor, flags] : {std::pair{5, flags15('0')}, std::pair{7, flags15('1')}}) {
        insert(QStringLiteral("PAREMP"),
               {{QStringLiteral("CODIGO"), fornecedor}, {QStringLiteral("PARAMETRO"), flags}});
    }
    // The own company's (1) as its window stored them.
    QStringList switches{QStringLiteral("1/") + flags15('0'), QStringLiteral("5/") + flags15('0'),
                         QStringLiteral("7/") + flags15('1')};
    // The header keeps what the order's printouts print: its lines at their quantities and
    // unit prices, less their taxes, its cascade step by step to the cent, plus the taxes; the
    // gross less the net is the discount. An order valued at its typed prices counts them
    // with their taxes, and its discount total still counts the discount of 10 %.
    const CasoRecalculo casos[] = {
        {"desconto percentual, flag 15 \"0\"", 5, {{"P1", "AZUL", 2, 100, 95, 10, 0, 5}}, {}, {}, "190/10/0/20//2"},
        {"desconto percentual, flag 15 \"1\": o valor leva o preço digitado", 7,
         {{"P1", "AZUL", 2, 100, 90, 10, 0, 5}}, {}, {}, "210/10/0/20//2"},
        {"cascata do item: nas linhas, como impressas", 5, {{"P1", "AZUL", 1, 100, 85.5}, {"P2", ".", 1, 50, 50}},
         {{1, 10}, {1, 5}, {2, 0}}, {}, "135,5/0/0/14,5//2"},
        {"cascata do pedido: cada passo sobre o que sobrou, e o texto", 5, {{"P1", "AZUL", 1, 100, 100}}, {},
         {10, 0, 5.5}, "85,05/0/0/14,95/10% 5,5% /1"},
        {"desconto em valor baixa o desconto e o valor, e a substituição", 7,
         {{"P1", "AZUL", 2, 100, 97, 0, 3, 0, 10}}, {}, {}, "214/0/20/6//2"},
        {"fornecedor sem PAREMP", 8, {{"P1", "AZUL", 2, 100, 95, 10, 0, 5}}, {}, {}, "190/10/0/20//2"},
        {"pedido sem itens", 5, {}, {}, {10}, "0/0/0/0/10% /0"},
    };
    int numero = 500;
    for (const CasoRecalculo &caso : casos) {
        SCOPED_TRACE(caso.nome);
        ++numero;
        pedido(numero, caso);
        const QStringList linhasAntes = mainRows(kLinhas.arg(numero));
        RecalculoPedidoCarga(dm()).RecalculaPedido(numero);
        EXPECT_EQ(totais(numero), QString::fromUtf8(caso.capped));
        // Calculated as the order window calculates them, the lines come out as they were
        // stored, and each item's discount text is its own cascade, a 0 included.
        EXPECT_EQ(mainRows(kLinhas.arg(numero)), linhasAntes);
        QStringList descontos;
        for (const ItemPreco &item : caso.itens) {
            QString texto;
            for (const auto &[itemDoDesconto, percentual] : caso.permul) {
                if (itemDoDesconto == &item - caso.itens.data() + 1)
                    texto += QString::number(percentual) + QStringLiteral("% ");
            }
            descontos << texto;
        }
        EXPECT_EQ(mainRows(kDescontos.arg(numero)), descontos);
        // A manufacturer without switches gets its row of all off; the others' stay as they are.
        if (caso.fornecedor == 8)
            switches << QStringLiteral("8/") + flags15('0');
        EXPECT_EQ(masterRows(QStringLiteral("select CODIGO, PARAMETRO from PAREMP order by CODIGO")), switches);
    }
}

// Orders 101 to 103 of the fixture in a load by class, with order 102's first line lowered
// to 8; P1 and P3 each have a lot "L1" of supplier 5, P3's found first by number, and
// manufacturer 6 (order 103) a lot "L1" of its own P1.
class EfetivacaoDeCarga : public ::testing::Test, public LoadFixture {
public:
    EfetivacaoDeCarga()
    {
        addLot(1, 5, QStringLiteral("L1"), hoje.addDays(5), 50, QStringLiteral("P3"));
        addLot(2, 5, QStringLiteral("L1"), hoje.addDays(10), 15, QStringLiteral("P1"));
        addLot(3, 5, QStringLiteral("L2"), hoje.addDays(20), 30, QStringLiteral("P1"));
        addLot(4, 5, QStringLiteral("L9"), hoje.addDays(5), 3, QStringLiteral("P2"));
        addLot(5, 6, QStringLiteral("L1"), hoje.addDays(1), 4, QStringLiteral("P1"));
        addLoad(1, carga, QStringLiteral("N"), 1);
        int linha = 0;
        for (const int pedido : {101, 102, 103}) {
            addLoadOrder(pedido, carga, pedido);
            for (const QString &item : mainRows(
                     QStringLiteral("select ITEM, PRODUTO, QTDTOTAL from IMPPED where PEDIDO = %1 order by ITEM").arg(pedido))) {
                const QStringList f = item.split(QLatin1Char('/'));
                const double qtd = pedido == 102 && f[0] == QLatin1String("1") ? 8 : f[2].toDouble();
                addLoadLine(++linha, carga, pedido, f[0].toInt(), f[1], qtd);
            }
        }
        // The orders' stock exits as their saving wrote them.
        OrderStock(dm()).BaixaEstoquePedido(101);
        OrderStock(dm()).BaixaEstoquePedido(102);
    }

    // Everything the effectuation may write, as text.
    QStringList estado() const
    {
        QStringList all;
        all << mainRows(QStringLiteral("select ID, ESTOQUE from LOTE order by ID"))
            << mainRows(QStringLiteral("select * from LOTEEFETIVADO order by ID"))
            << mainRows(QStringLiteral("select PEDIDO, ITEM, QTDTOTAL from IMPPED order by PEDIDO, ITEM"))
            << mainRows(QStringLiteral("select PEDIDO, VALORPEDIDO, QTDTOTAL from CAPPED order by PEDIDO"))
            << mainRows(QStringLiteral("select PEDIDO, PRODUTO, QTDSAIDA from MOVESTS order by PEDIDO, ID"))
            << masterRows(QStringLiteral("select COD_DA_FABRICA, ESTOQUE from PRODUTO order by COD_DA_FABRICA"))
            << masterRows(QStringLiteral("select CODIGO from PAREMP order by CODIGO")) << loads();
        return all;
    }

    // Order 102's P1 taken as sizes 4 and 6 and P3 as one size of 6, calculated, and the load
    // effectuated.
    void effectuatedShortOfSizes()
    {
        const auto sizes = [this](int item, double t1, double t2) {
            Statement(dm().DalmorQuib, QStringLiteral("update IMPPED set TIPO = 'A', T1 = ?, T2 = ? where PEDIDO = 102 and ITEM = ?"))
                .exec({t1, t2, item});
        };
        sizes(1, 4, 6);
        sizes(2, 6, 0);
        calculate(102, 5);
        ASSERT_EQ(mainRows(kItensComTamanhos), (QStringList{"1/10/4/6", "2/6/6/0"}));
        ASSERT_EQ(EfetivacaoCarga(dm()).efetiva(carga).resultado, CargaEfetivada::Resultado::Efetivada);
    }

    const QString carga = QStringLiteral("Carga202601010800");
    const QString kItensComTamanhos = QStringLiteral("select ITEM, QTDTOTAL, T1, T2 from IMPPED where PEDIDO = 102 order by ITEM");
    const QString kCabecalho102 = QStringLiteral("select VALORPEDIDO, QTDTOTAL from CAPPED where PEDIDO = 102");
};

TEST_F(EfetivacaoDeCarga, ALoadByClassTakesEachRowFromItsOwnLotAndRedoesTheOrders)
{
    QList<int> vistos;
    EfetivacaoCarga efetivacao(dm());
    efetivacao.progresso = [&](int pedido) { vistos << pedido; };
    const CargaEfetivada feita = efetivacao.efetiva(carga);
    ASSERT_EQ(feita.resultado, CargaEfetivada::Resultado::Efetivada);
    EXPECT_EQ(vistos, (QList<int>{101, 102, 103}));
    EXPECT_EQ(feita.itensAlterados, 1);

    EXPECT_EQ(mainRows(QStringLiteral("select ID, ESTOQUE from LOTE order by ID")),
              (QStringList{"1/44", "2/0", "3/27", "4/0", "5/0"}))
        << "P3's lot L1 gives only P3's 6; manufacturer 5's P1 takes 15 from its own L1 and 3 from L2, "
           "manufacturer 6's P1 its own L1's 4; the shortages take nothing";
    // One row for each lot and order: 101's 10 and 102's 5 of L1 apart.
    EXPECT_EQ(mainRows(QStringLiteral("select * from LOTEEFETIVADO order by ID")),
              (QStringList{"1/101/P1/L1/10/1", "2/101/P2/L9/3/2", "3/102/P1/L1/5/1", "4/102/P1/L2/3/1",
                           "5/102/P3/L1/6/2", "6/103/P1/L1/4/1"}));
    EXPECT_EQ(mainRows(QStringLiteral("select PEDIDO, ITEM, QTDTOTAL from IMPPED order by PEDIDO, ITEM")),
              (QStringList{"101/1/10", "101/2/4", "102/1/8", "102/2/6", "103/1/10", "103/2/0"}));
    EXPECT_EQ(mainRows(QStringLiteral("select PEDIDO, VALORPEDIDO, QTDTOTAL from CAPPED order by PEDIDO")),
              (QStringList{"101/140/14", "102/140/14", "103/100/10"}));
    EXPECT_EQ(mainRows(QStringLiteral("select PEDIDO, PRODUTO, QTDSAIDA from MOVESTS order by PEDIDO, ID")),
              (QStringList{"101/P1/10", "101/P2/4", "102/P1/8", "102/P3/6", "103/P1/10", "103/P2/0"}))
        << "the earlier exits replaced, not added";
    EXPECT_EQ(stock({5, 1, 1, QStringLiteral("P1")}).toDouble(), 82) << "100 - 10 (101) - 8 (102)";
    EXPECT_EQ(loads(), QStringList{carga + QStringLiteral("/S/1")});

    const QStringList antes = estado();
    EXPECT_EQ(EfetivacaoCarga(dm()).efetiva(carga).resultado, CargaEfetivada::Resultado::JaEfetivada);
    EXPECT_EQ(estado(), antes) << "a second effectuation takes nothing";
}

// A load carries pieces, not sizes. Order 102's P1 was taken as sizes 4 and 6 and loads 8: its
// sizes stay as the client ordered them and the 8 loaded is its quantity from then on, through the
// order window's next calculation (14 pieces at 10,00: 140,00, not the 10 ordered counted back)
// and the item list.
TEST_F(EfetivacaoDeCarga, AnItemLoadedShortOfItsSizesKeepsItsSizesAndTheLoadThroughLaterCalculations)
{
    effectuatedShortOfSizes();
    EXPECT_EQ(mainRows(kItensComTamanhos), (QStringList{"1/8/4/6", "2/6/6/0"}));
    EXPECT_EQ(mainRows(kCabecalho102), QStringList{"140/14"});
    EXPECT_EQ(mainRows(QStringLiteral("select PRODUTO, QTDSAIDA from MOVESTS where PEDIDO = 102 order by ID")),
              (QStringList{"P1/8", "P3/6"}));

    calculate(102, 5);
    EXPECT_EQ(mainRows(kItensComTamanhos), (QStringList{"1/8/4/6", "2/6/6/0"}));
    EXPECT_EQ(mainRows(kCabecalho102), QStringList{"140/14"});
    EXPECT_EQ(OrderItemList(dm(), 102).sumQuantity(1), 0) << "the item list keeps the quantity loaded";
    EXPECT_EQ(mainRows(kItensComTamanhos), (QStringList{"1/8/4/6", "2/6/6/0"}));
}

// A size typed again on that item in the item list says what goes from then on: 3 and 6 make 9,
// and the order's calculation counts them (15 pieces: 150,00).
TEST_F(EfetivacaoDeCarga, ASizeTypedAgainOnALoadedItemGivesItsQuantity)
{
    effectuatedShortOfSizes();
    ASSERT_TRUE(OrderItemList(dm(), 102).updateCell(1, QStringLiteral("T1"), QStringLiteral("3")));
    EXPECT_EQ(mainRows(kItensComTamanhos), (QStringList{"1/9/3/6", "2/6/6/0"}));
    // "Calculo do pedido": the order and its stock exits.
    QTemporaryDir copies;
    CalculationRequest request;
    request.recalculation.pedido = 102;
    request.parEmp = switchesInPlace(dm().DalmorQuibTransFB, 5).text();
    request.recalculation.switches = calculationSwitches(request.parEmp);
    ASSERT_TRUE(OrderCalculation(dm(), copies.path()).CalPedIDOClick(request).done);
    EXPECT_EQ(mainRows(kItensComTamanhos), (QStringList{"1/9/3/6", "2/6/6/0"}));
    EXPECT_EQ(mainRows(kCabecalho102), QStringList{"150/15"});
    EXPECT_EQ(mainRows(QStringLiteral("select PRODUTO, QTDSAIDA from MOVESTS where PEDIDO = 102 order by ID")),
              (QStringList{"P1/9", "P3/6"}));
}

// Order 102 was invoiced before its load was effectuated: its items keep the quantities they were
// posted with (P1 10, not the 8 of its line), its figures and stock exits stay the posting's, and
// the effectuation names it; the lots give what the load took, and the other orders of the load
// are effectuated as ever.
TEST_F(EfetivacaoDeCarga, AnOrderWithAPostingKeepsItsItemsAndIsNamed)
{
    insert(QStringLiteral("NFPED"), {{QStringLiteral("REP"), 5}, {QStringLiteral("NF"), QStringLiteral("7001")},
                                     {QStringLiteral("PEDIDO"), 102}, {QStringLiteral("VALOR"), 160.0},
                                     {QStringLiteral("DATAPEDIDO"), hoje}, {QStringLiteral("COMISSAODIGITADA"), 0.0},
                                     {QStringLiteral("DATAFATURAMENTO"), hoje}, {QStringLiteral("CODCLI"), 2}});

    const CargaEfetivada feita = EfetivacaoCarga(dm()).efetiva(carga);

    ASSERT_EQ(feita.resultado, CargaEfetivada::Resultado::Efetivada);
    EXPECT_EQ(feita.itensAlterados, 0);
    ASSERT_EQ(feita.pedidosMantidos.size(), 1);
    EXPECT_TRUE(feita.pedidosMantidos.front().contains(QStringLiteral("Pedido 102")));
    EXPECT_TRUE(feita.pedidosMantidos.front().contains(QStringLiteral("NF 7001")));
    EXPECT_EQ(mainRows(QStringLiteral("select PEDIDO, ITEM, QTDTOTAL from IMPPED order by PEDIDO, ITEM")),
              (QStringList{"101/1/10", "101/2/4", "102/1/10", "102/2/6", "103/1/10", "103/2/0"}));
    EXPECT_EQ(mainRows(QStringLiteral("select PEDIDO, VALORPEDIDO, QTDTOTAL from CAPPED order by PEDIDO")),
              (QStringList{"101/140/14", "102/160/16", "103/100/10"}));
    EXPECT_EQ(mainRows(QStringLiteral("select PEDIDO, PRODUTO, QTDSAIDA from MOVESTS order by PEDIDO, ID")),
              (QStringList{"101/P1/10", "101/P2/4", "102/P1/10", "102/P3/6", "103/P1/10", "103/P2/0"}));
    EXPECT_EQ(mainRows(QStringLiteral("select ID, ESTOQUE from LOTE order by ID")),
              (QStringList{"1/44", "2/0", "3/27", "4/0", "5/0"}));
    EXPECT_EQ(loads(), QStringList{carga + QStringLiteral("/S/1")});
}

TEST_F(EfetivacaoDeCarga, AFailureAtTheSecondOrderLeavesBothDatabasesAsTheyWere)
{
    const QStringList antes = estado();
    EfetivacaoCarga efetivacao(dm());
    efetivacao.progresso = [](int pedido) {
        if (pedido == 102)
            throw DbError(QStringLiteral("falha"));
    };
    EXPECT_THROW(efetivacao.efetiva(carga), DbError);
    EXPECT_EQ(estado(), antes);
    EXPECT_EQ(EfetivacaoCarga(dm()).efetiva(carga).resultado, CargaEfetivada::Resultado::Efetivada)
        << "and the load can be effectuated afterwards";
}

TEST_F(EfetivacaoDeCarga, TwoComputersEffectuatingAtOnceTheLoserIsToldPlainly)
{
    // The first computer has written off the lots and waits at its first order; the second
    // starts then and waits for the same lots.
    const QString folder = QFileInfo(dm().DalmorQuib.database()).absolutePath();
    std::atomic<bool> firstAtItsOrders = false;
    std::atomic<bool> release = false;
    CargaEfetivada::Resultado first = CargaEfetivada::Resultado::NaoEncontrada;
    std::thread computer([&] {
        TDMTab module;
        module.useDatabasesIn(folder);
        EfetivacaoCarga efetivacao(module);
        efetivacao.progresso = [&](int) {
            firstAtItsOrders = true;
            while (!release)
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
        };
        first = efetivacao.efetiva(carga).resultado;
    });
    while (!firstAtItsOrders)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    QString loser;
    std::thread second([&] {
        TDMTab module;
        module.useDatabasesIn(folder);
        try {
            EfetivacaoCarga(module).efetiva(carga);
        } catch (const DbError &error) {
            loser = error.message();
        }
    });
    EXPECT_TRUE(waitForRunningStatement(dm().DalmorQuib, QStringLiteral("insert into LoteEfetivado")))
        << "the second effectuation waited for the first one's lots";
    release = true;
    computer.join();
    second.join();

    EXPECT_EQ(first, CargaEfetivada::Resultado::Efetivada);
    EXPECT_EQ(loser, cargaConcorrenteMessage(carga));
    EXPECT_EQ(mainRows(QStringLiteral("select ID, ESTOQUE from LOTE order by ID")),
              (QStringList{"1/44", "2/0", "3/27", "4/0", "5/0"}))
        << "the lots written off once";
    EXPECT_EQ(EfetivacaoCarga(dm()).efetiva(carga).resultado, CargaEfetivada::Resultado::JaEfetivada)
        << "trying again says the load is effectuated";
}

TEST_F(EfetivacaoDeCarga, ALoadByProductTakesNoLotButRedoesItsOrders)
{
    const QString produto = QStringLiteral("Carga202601010900");
    addLoad(2, produto, QStringLiteral("N"), 0);
    addLoadOrder(10, produto, 101);
    addLoadLine(20, produto, 101, 1, QStringLiteral("P1"), 7);
    addLoadLine(21, produto, 101, 2, QStringLiteral("P2"), 4);
    const CargaEfetivada feita = EfetivacaoCarga(dm()).efetiva(produto);
    ASSERT_EQ(feita.resultado, CargaEfetivada::Resultado::Efetivada);
    EXPECT_EQ(feita.pedidos, QList<int>{101});
    EXPECT_EQ(mainRows(QStringLiteral("select ID, ESTOQUE from LOTE order by ID")),
              (QStringList{"1/50", "2/15", "3/30", "4/3", "5/4"}));
    EXPECT_EQ(count(QStringLiteral("LOTEEFETIVADO")), 0);
    EXPECT_EQ(mainRows(QStringLiteral("select QTDTOTAL from IMPPED where PEDIDO = 101 order by ITEM")),
              (QStringList{"7", "4"}));
    EXPECT_EQ(mainRows(QStringLiteral("select VALORPEDIDO, QTDTOTAL from CAPPED where PEDIDO = 101")),
              QStringList{"110/11"});
    EXPECT_EQ(mainRows(QStringLiteral("select PEDIDO, PRODUTO, QTDSAIDA from MOVESTS order by PEDIDO, ID")),
              (QStringList{"101/P1/7", "101/P2/4", "102/P1/10", "102/P3/6"}));
    EXPECT_EQ(stock({5, 1, 1, QStringLiteral("P1")}).toDouble(), 83);
    EXPECT_EQ(loads(), (QStringList{carga + QStringLiteral("/N/1"), produto + QStringLiteral("/S/0")}));
}

TEST_F(EfetivacaoDeCarga, AnUnknownLoadChangesNothing)
{
    const QStringList antes = estado();
    EXPECT_EQ(EfetivacaoCarga(dm()).efetiva(QStringLiteral("Carga' or 1=1")).resultado,
              CargaEfetivada::Resultado::NaoEncontrada);
    EXPECT_EQ(estado(), antes);
}

} // namespace
