#pragma once

// The order window opened on a stored order of a manufacturer with a size grid, its
// products, a table price and a colour, on its item screen: the fixture of the tests
// that drive the item screen through its widgets.
#include "orders/order_window_037.h"
#include "platform/question_dialog.h"
#include "tests/orders/order_fixture.h"
#include "tests/reports/stand_in_lookup.h"
#include "tests/window_driver.h"

#include "data/schema.h"
#include "data/table_rows.h"
#include "tests/patience.h"

#include <QSqlQuery>
#include <QSqlRecord>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace repquib::testing {

inline constexpr int kItemsPedido = 8;
inline constexpr int kItemsRep = 5;

class OrderItemsWindowTest : public ::testing::Test, protected WindowDriver {
protected:
    OrderItemsWindowTest()
    {
        f.addClient(1, QStringLiteral("Loja Azul"), 0, 2);
        f.addSalesPerson(2, QStringLiteral("Rui"));
        f.addManufacturer(kItemsRep, QStringLiteral("Calçados Sul"), 57);
        manufacturerLookup.pick(kItemsRep);
        f.addOrder(kItemsPedido, 1, kItemsRep);
        // Grid 1 of the manufacturer: sizes P, M, G in its first three columns.
        insert(QStringLiteral("REPTAM"), {{QStringLiteral("CODIGOREP"), kItemsRep}, {QStringLiteral("SEQ"), 1},
                                          {QStringLiteral("T1"), QStringLiteral("P")},
                                          {QStringLiteral("T2"), QStringLiteral("M")},
                                          {QStringLiteral("T3"), QStringLiteral("G")}});
        // A shirt with sizes M and G, a table price in "VERAO" and a picture; a cap
        // without sizes; and a shirt of another manufacturer.
        addProduct(1, QStringLiteral("CAM100"), QStringLiteral("CAMISA POLO"), 120.0, 1);
        addProduct(2, QStringLiteral("CAM200"), QStringLiteral("CAMISA GOLA"), 80.0, 1);
        addProduct(3, QStringLiteral("BON1"), QStringLiteral("BONÉ"), 30.0, 0);
        for (const auto &[seq, name] : {std::pair{2, QStringLiteral("M")}, std::pair{3, QStringLiteral("G")}}) {
            insert(QStringLiteral("TAMPRO"), {{QStringLiteral("CODIGOFORNECEDOR"), kItemsRep},
                                              {QStringLiteral("CODIGOCLASSE"), 1},
                                              {QStringLiteral("SEQUENCIA"), 1},
                                              {QStringLiteral("SEQUENCIATAM"), seq},
                                              {QStringLiteral("TAMANHO"), name}});
        }
        insert(QStringLiteral("PREPRO"), {{QStringLiteral("LINHA"), kItemsRep}, {QStringLiteral("CLASSE"), 1},
                                          {QStringLiteral("SEQ"), 2}, {QStringLiteral("REFERENCIA"), QStringLiteral("VERAO")},
                                          {QStringLiteral("PRECO"), 75.0}});
        insert(QStringLiteral("CORPRO"), {{QStringLiteral("CODIGOFORNECEDOR"), kItemsRep},
                                          {QStringLiteral("CODIGOCLASSE"), 1},
                                          {QStringLiteral("SEQUENCIA"), 1},
                                          {QStringLiteral("SEQUENCIACOR"), 1},
                                          {QStringLiteral("DESCRICAO"), QStringLiteral("AZUL")}});
    }
    ~OrderItemsWindowTest() override { setQuestionHandler({}); }

    void insert(const QString &table, const QVariantMap &values)
    {
        insertRow(f.dm().QPro, schemaTable(table), values);
    }
    void addProduct(int seq, const QString &code, const QString &description, double price, int seqTam)
    {
        insert(QStringLiteral("PRODUTO"),
               {{QStringLiteral("COD_LINHA"), kItemsRep}, {QStringLiteral("COD_CLASSE"), 1}, {QStringLiteral("SEQ_USUARIO"), seq},
                {QStringLiteral("COD_DA_FABRICA"), code}, {QStringLiteral("DESCRICAO"), description},
                {QStringLiteral("PRECO_VENDA"), price}, {QStringLiteral("PERCIPI"), 10.0}, {QStringLiteral("SUBTRI"), 0.0},
                {QStringLiteral("ESTOQUE"), 40.0}, {QStringLiteral("UNIDADE"), QStringLiteral("PC")},
                {QStringLiteral("LANPORREF"), 0}, {QStringLiteral("SEQTAM"), seqTam}, {QStringLiteral("ATIVADO"), 0}});
    }

    // The stored order opened and the item screen shown, its code field entered.
    std::unique_ptr<TRepForDet037> openItems()
    {
        auto window = std::make_unique<TRepForDet037>(f.dm());
        window->CodCli = 1;
        window->PedTra = kItemsPedido;
        window->Cond = 1;
        window->show();
        window->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(window.get()));
        edit(*window, "CodigoVendedor")->setFocus(Qt::TabFocusReason);
        settle(*window);
        window->MostraTela2();
        settle(*window);
        EXPECT_EQ(window->telaAtual(), 2);
        EXPECT_TRUE(edit(*window, "COD_DA_FABRICA")->hasFocus());
        return window;
    }



    // Leaves the window, and without the calculation its saved items wait for (999) when they
    // wait for one, as a program stopped before it would (the next start calculates the order):
    // the order shown then stays so, its value and pieces at the 0 the save left.
    void leaveBeforeTheCalculation(TRepForDet037 &w)
    {
        const int pedido = text(w, "Pedido").toInt();
        if (w.SitPed == 999 && f.orderValue(pedido, QStringLiteral("VALORPEDIDO")).toDouble() == 0.0
            && f.orderValue(pedido, QStringLiteral("QTDTOTAL")).toDouble() == 0.0)
            allowOrderAwaitingCalculation(f.databases().folder(), pedido);
        w.SitPed = 0;
        w.Image1Click();
        ASSERT_TRUE(QTest::qWaitFor([&] { return !w.isVisible(); }, kPatienceMs));
    }

    QVariantList storedItem(const QString &columns)
    {
        QSqlQuery query(f.dm().DalmorQuib.sqlDatabase());
        query.prepare(QStringLiteral("select %1 from IMPPED where PEDIDO = ? order by ITEM").arg(columns));
        query.addBindValue(kItemsPedido);
        EXPECT_TRUE(query.exec());
        QVariantList row;
        if (query.next()) {
            for (int c = 0; c < query.record().count(); ++c)
                row << query.value(c);
        }
        return row;
    }

    OrderFixture f;
    StandInLookup manufacturerLookup{23, f.dm().QRep};
};


} // namespace repquib::testing
