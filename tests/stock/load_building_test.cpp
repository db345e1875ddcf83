// Building loads on the fixture's three orders: the rows of the load tables by product
// and by class, orders moved out of older open loads, two builds in one minute, a
// failure that writes nothing; the search's rule for loaded orders; the allocation of a
// stored load.
#include "stock/load_building.h"
#include "stock/load_reading.h"
#include "stock/order_loading_search.h"
#include "tests/stock/load_fixture.h"

#include "data/db_error.h"
#include "data/dmtab.h"

#include <gtest/gtest.h>

using namespace repquib;
using namespace repquib::testing;

namespace {

class LoadBuilding : public ::testing::Test {
protected:
    CargaMontada monta(TipoCarga tipo, const QList<int> &pedidos, const QDateTime &agora = kAgora)
    {
        MontagemCarga montagem(f.dm());
        montagem.agora = agora;
        montagem.progresso = [this](int pedido) { lidos << pedido; };
        return tipo == TipoCarga::PorClasse ? montagem.MontaCargaClasse(pedidos) : montagem.MontaCargaProduto(pedidos);
    }
    QList<int> listed()
    {
        ListaPedidos lista(colunasOrdemCarga());
        PesquisaPedidos(f.dm(), lista, pesquisaOrdemCarga({f.hoje, f.hoje, 0, 0, 0}));
        QList<int> out;
        for (int i = 0; i < lista.quantidade(); ++i)
            out << lista.linha(i).PEDIDO;
        return out;
    }

    static inline const QDateTime kAgora{QDate(2026, 3, 5), QTime(9, 7, 31)};
    LoadFixture f;
    QList<int> lidos;
};

} // namespace

TEST_F(LoadBuilding, ByProductWritesTheHeaderTheLinesAndTheOrderList)
{
    const CargaMontada carga = monta(TipoCarga::PorProduto, {101, 103});
    EXPECT_EQ(carga.NomCar, QStringLiteral("Carga202603050907"));
    EXPECT_EQ(carga.linhas, 4);
    EXPECT_EQ(lidos, QList<int>({101, 103}));
    EXPECT_EQ(f.loads(), QStringList{"Carga202603050907/N/0"});
    EXPECT_EQ(f.mainValue(QStringLiteral("select DATACARGA from NOMECARGA")).toDate(), QDate(2026, 3, 5));
    EXPECT_EQ(f.loadOrders(), QStringList({"Carga202603050907/101", "Carga202603050907/103"}));
    EXPECT_EQ(f.loadLines(), QStringList({"Carga202603050907/101/1/P1/10", "Carga202603050907/101/2/P2/4",
                                          "Carga202603050907/103/1/P1/10", "Carga202603050907/103/2/P2/0"}));
    EXPECT_EQ(f.mainValue(QStringLiteral("select min(ID) from CARGA")).toInt(), 1) << "the first line is 1";

    // The product summary and the remarks of its orders.
    ASSERT_EQ(carga.resumo.TRepresentatividade.size(), 2u);
    EXPECT_EQ(carga.resumo.TRepresentatividade[0].Qtd, 20);
    EXPECT_EQ(carga.resumo.TRepresentatividade[1].Descricao, QStringLiteral("PRODUTO P2"));
    EXPECT_EQ(carga.resumo.ObsTodas,
              QStringLiteral("Ped.: 101 ==> entregar cedo  /  portão 2\nPed.: 103 ==> só à tarde"));
}

TEST_F(LoadBuilding, ByClassTakesItsOrdersOutOfOlderOpenLoads)
{
    // An older open load holds 101 and 102; an effectuated one holds 102 too.
    f.addLoad(1, QStringLiteral("CargaVelha"), QStringLiteral("N"), 1);
    f.addLoadOrder(1, QStringLiteral("CargaVelha"), 101);
    f.addLoadOrder(2, QStringLiteral("CargaVelha"), 102);
    f.addLoadLine(1, QStringLiteral("CargaVelha"), 101, 1, QStringLiteral("P1"), 10);
    f.addLoadLine(2, QStringLiteral("CargaVelha"), 102, 1, QStringLiteral("P1"), 10);
    f.addLoad(2, QStringLiteral("CargaFeita"), QStringLiteral("S"), 0);
    f.addLoadLine(3, QStringLiteral("CargaFeita"), 102, 2, QStringLiteral("P3"), 6);

    monta(TipoCarga::PorClasse, {101});
    EXPECT_EQ(f.loads(), QStringList({"CargaVelha/N/1", "CargaFeita/S/0", "Carga202603050907/N/1"}));
    EXPECT_EQ(f.loadLines(), QStringList({"CargaVelha/102/1/P1/10", "CargaFeita/102/2/P3/6",
                                          "Carga202603050907/101/1/P1/10", "Carga202603050907/101/2/P2/4"}));

    // The last order of the older load moves too: its header goes, its order list stays;
    // the effectuated load keeps its line.
    monta(TipoCarga::PorClasse, {102}, kAgora.addSecs(60));
    EXPECT_EQ(f.loads(), QStringList({"CargaFeita/S/0", "Carga202603050907/N/1", "Carga202603050908/N/1"}));
    EXPECT_EQ(f.loadLines(), QStringList({"CargaFeita/102/2/P3/6", "Carga202603050907/101/1/P1/10",
                                          "Carga202603050907/101/2/P2/4", "Carga202603050908/102/1/P1/10",
                                          "Carga202603050908/102/2/P3/6"}));
    EXPECT_EQ(f.loadOrders(), QStringList({"CargaVelha/101", "CargaVelha/102", "Carga202603050907/101",
                                           "Carga202603050908/102"}));

    // A load by product takes no order out of another load.
    monta(TipoCarga::PorProduto, {101}, kAgora.addSecs(120));
    EXPECT_EQ(f.mainValue(QStringLiteral("select count(*) from CARGA where PEDIDO = 101")).toInt(), 4);
}

TEST_F(LoadBuilding, LoadsBuiltInOneMinuteGetTheirOwnNames)
{
    EXPECT_EQ(monta(TipoCarga::PorClasse, {101}).NomCar, QStringLiteral("Carga202603050907"));
    EXPECT_EQ(monta(TipoCarga::PorProduto, {102}).NomCar, QStringLiteral("Carga20260305090731"));
    EXPECT_EQ(monta(TipoCarga::PorProduto, {103}).NomCar, QStringLiteral("Carga20260305090731-2"));
    // The first load emptied and deleted: its order list still holds the name.
    EXPECT_EQ(monta(TipoCarga::PorClasse, {101}).NomCar, QStringLiteral("Carga20260305090731-3"));
    EXPECT_EQ(f.loads(), QStringList({"Carga20260305090731/N/0", "Carga20260305090731-2/N/0",
                                      "Carga20260305090731-3/N/1"}));
    EXPECT_EQ(f.mainValue(QStringLiteral("select max(ID) from NOMECARGA")).toInt(), 4);
    for (const QString &nome : {QStringLiteral("Carga20260305090731"), QStringLiteral("Carga20260305090731-2"),
                                QStringLiteral("Carga20260305090731-3")}) {
        EXPECT_EQ(f.mainValue(QStringLiteral("select count(distinct PEDIDO) from CARGA where DESCRICAONOMECARGA = ?"),
                              {nome})
                      .toInt(),
                  1)
            << nome.toStdString();
    }
}

TEST_F(LoadBuilding, AFailureMidwayWritesNothing)
{
    f.addLoad(1, QStringLiteral("CargaVelha"), QStringLiteral("N"), 1);
    f.addLoadOrder(1, QStringLiteral("CargaVelha"), 101);
    f.addLoadLine(1, QStringLiteral("CargaVelha"), 101, 1, QStringLiteral("P1"), 10);
    // The lines of order 102 are refused, after 101 has left the older load.
    f.runMain(QStringLiteral("alter table CARGA add constraint CARGA_SEM_102 check (PEDIDO <> 102)"));
    MontagemCarga montagem(f.dm());
    EXPECT_THROW(montagem.MontaCargaClasse({101, 102}), DbError);
    EXPECT_EQ(f.loads(), QStringList{"CargaVelha/N/1"});
    EXPECT_EQ(f.loadOrders(), QStringList{"CargaVelha/101"});
    EXPECT_EQ(f.loadLines(), QStringList{"CargaVelha/101/1/P1/10"});

    // The same builder builds the next load.
    montagem.agora = kAgora;
    EXPECT_EQ(montagem.MontaCargaClasse({101}).linhas, 2);
    EXPECT_EQ(f.loads(), QStringList{"Carga202603050907/N/1"});
}

TEST_F(LoadBuilding, TheSearchLeavesOutOrdersWhoseLatestLoadIsEffectuated)
{
    f.addOrder(104, 2, 5, f.hoje, QString(), {{1, "P1", 1}});
    f.addOrder(105, 2, 5, f.hoje, QString(), {{1, "P1", 1}});
    f.addLoad(1, QStringLiteral("Aberta"), QStringLiteral("N"), 1);
    f.addLoad(2, QStringLiteral("Feita"), QStringLiteral("S"), 1);
    // 101: latest row names the effectuated load -> out.
    f.addLoadOrder(1, QStringLiteral("Aberta"), 101);
    f.addLoadOrder(2, QStringLiteral("Feita"), 101);
    // 102: effectuated before, open now -> listed.
    f.addLoadOrder(3, QStringLiteral("Feita"), 102);
    f.addLoadOrder(4, QStringLiteral("Aberta"), 102);
    // 103: its latest load no longer exists -> listed. 104: never loaded -> listed.
    f.addLoadOrder(5, QStringLiteral("Feita"), 103);
    f.addLoadOrder(6, QStringLiteral("Sumiu"), 103);
    // 105: only an effectuated load -> out.
    f.addLoadOrder(7, QStringLiteral("Feita"), 105);
    EXPECT_EQ(listed(), QList<int>({102, 103, 104}));

    // A load by product records its orders too, so they leave the list once effectuated.
    const CargaMontada carga = monta(TipoCarga::PorProduto, {104});
    f.runMain(QStringLiteral("update NOMECARGA set EFETIVADO = 'S' where ID = %1").arg(carga.id));
    EXPECT_EQ(listed(), QList<int>({102, 103}));
}

TEST_F(LoadBuilding, AStoredLoadIsAllocatedFromItsOwnLinesAndTheLotsWithStock)
{
    f.addLot(1, 5, QStringLiteral("L1"), QDate(2026, 6, 1), 12, QStringLiteral("P1"));
    f.addLot(2, 6, QStringLiteral("L1"), QDate(2026, 5, 1), 3, QStringLiteral("P1"));
    f.addLot(3, 5, QStringLiteral("L9"), QDate(2026, 1, 1), 0, QStringLiteral("P1"));
    f.addLot(4, 6, QStringLiteral("M1"), QDate(2026, 7, 1), 50, QStringLiteral("P2"));
    const CargaMontada porProduto = monta(TipoCarga::PorProduto, {101, 102});
    const CargaMontada porClasse = monta(TipoCarga::PorClasse, {103}, kAgora.addSecs(60));
    // A quantity corrected in the lines grid is the one allocated.
    f.runMain(QStringLiteral("update CARGA set QTDPED = 7 where PEDIDO = 101 and ITEMPED = 1"));

    const AlocacaoCarga alocacao = alocaCarga(f.dm(), porProduto.NomCar);
    QStringList rows;
    for (const LinhaLote &r : alocacao.TLote)
        rows << QStringLiteral("%1 %2 %3 %4 %5").arg(r.Lote, r.Produto).arg(r.Carga).arg(r.IdLote.value_or(0)).arg(r.CodFor);
    EXPECT_EQ(rows, QStringList({"L1 P1 7 1 5", "SEMLOTE P2 0 0 5", "L1 P1 5 1 5", "FALTA P1 5 0 5", "SEMLOTE P3 0 0 5"}))
        << "only the lines of this load (order 103 is in the other), only manufacturer 5's lots, each order's "
           "take from L1 on its own row";
    QStringList resumo;
    for (const ResumoClasse &r : alocacao.TRepresentatividade2)
        resumo << QStringLiteral("%1 %2 %3 %4").arg(r.Produto).arg(r.QTDTOTAL).arg(r.CodCla, r.DescricaoClasse);
    EXPECT_EQ(resumo, QStringList({"P1 17 1 TINTAS", "P2 4 2 PINCEIS", "P3 6 0 Produto Sem Classe"}));
    EXPECT_EQ(alocacao.ObsTodas, QStringLiteral("Ped.: 101 ==> entregar cedo  /  portão 2"));

    const AlocacaoCarga outra = alocaCarga(f.dm(), porClasse.NomCar);
    // Order 103 is manufacturer 6's: it takes 6's lot of P1 only.
    ASSERT_EQ(outra.TLote.size(), 2u);
    EXPECT_EQ(outra.TLote[0].Pedido, 103);
    EXPECT_EQ(outra.TLote[0].IdLote, 2);
    EXPECT_EQ(outra.TLote[0].Carga, 3);
    EXPECT_EQ(outra.TLote[1].Lote, LinhaLote::falta());
    EXPECT_EQ(outra.TLote[1].Carga, 7);

    // The product summary of a stored load, from its lines.
    const ResumoCargaProduto produtos = resumeCargaProduto(f.dm(), porProduto.NomCar);
    ASSERT_EQ(produtos.TRepresentatividade.size(), 3u);
    EXPECT_EQ(produtos.TRepresentatividade[0].Qtd, 17);

    const std::optional<NomeCarga> cabecalho = LeituraCarga(f.dm()).cabecalho(porClasse.NomCar);
    ASSERT_TRUE(cabecalho);
    EXPECT_EQ(cabecalho->tipo, 1);
    EXPECT_EQ(cabecalho->efetivado, QStringLiteral("N"));
    EXPECT_FALSE(LeituraCarga(f.dm()).cabecalho(QStringLiteral("Nenhuma")));
}
