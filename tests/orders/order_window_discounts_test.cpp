// The order window's cascading-discount panels driven through their widgets on fresh
// databases: the item's steps typed before its save, the computer's template for new
// items, and the steps over the order's total that its calculation takes off.
#include "orders/order_item_state.h"
#include "orders/order_window_037.h"
#include "platform/error_dialog.h"
#include "platform/question_dialog.h"
#include "tests/notice_catcher.h"
#include "tests/orders/order_fixture.h"
#include "tests/reports/stand_in_lookup.h"
#include "tests/window_driver.h"

#include "data/schema.h"
#include "data/table_rows.h"

#include <QCoreApplication>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

using namespace repquib;
using repquib::testing::NoticeCatcher;
using repquib::testing::OrderFixture;
using repquib::testing::StandInLookup;

namespace {

constexpr int kDiscountPedido = 8;
constexpr int kDiscountRep = 5;
const QString kPendingGuard = QStringLiteral("Vc deve gravar o item ou ELIMINAR OS DESCONTOS MULTIPLOS DO ITEM");

// A step pasted as "2.5", "150" and "12.345": no number as typed here, over 100 %, and a
// figure grouped in thousands.
const QStringList kStepRefusals{
    QStringLiteral("Desconto(%): PERCENTUAL INVÁLIDO - DIGITE SÓ NÚMEROS, COM VÍRGULA NOS DECIMAIS (EX.: 2,5)"),
    QStringLiteral("Desconto(%): O DESCONTO DEVE SER DE 0 A 100%"),
    QStringLiteral("Desconto(%): PERCENTUAL INVÁLIDO - DIGITE SÓ NÚMEROS, COM VÍRGULA NOS DECIMAIS (EX.: 2,5)")};

class OrderDiscountsWindowTest : public ::testing::Test, protected repquib::testing::WindowDriver {
protected:
    OrderDiscountsWindowTest()
    {
        qputenv("REPQUIB_HOME", home.path().toUtf8());
        QDir(home.path()).mkdir(QStringLiteral("DistribuidoraQuib")); // where the XML copies go
        f.addClient(1, QStringLiteral("Loja Azul"), 0, 2);
        f.addSalesPerson(2, QStringLiteral("Rui"));
        f.addManufacturer(kDiscountRep, QStringLiteral("Calçados Sul"), 57);
        manufacturerLookup.pick(kDiscountRep);
        f.addOrder(kDiscountPedido, 1, kDiscountRep);
        // Two caps without sizes: price 100,00 with IPI 10 %, and 50,00 without.
        addProduct(1, QStringLiteral("BON1"), 100.0, 10.0);
        addProduct(2, QStringLiteral("BON2"), 50.0, 0.0);
        setErrorDialogHandler([this](const QString &text) { errors << text; });
    }
    ~OrderDiscountsWindowTest() override
    {
        setErrorDialogHandler({});
        setQuestionHandler({});
        qunsetenv("REPQUIB_HOME");
    }

    void addProduct(int seq, const QString &code, double price, double ipi)
    {
        insertRow(f.dm().QPro, schemaTable(QStringLiteral("PRODUTO")),
                  {{QStringLiteral("COD_LINHA"), kDiscountRep}, {QStringLiteral("COD_CLASSE"), 1},
                   {QStringLiteral("SEQ_USUARIO"), seq}, {QStringLiteral("COD_DA_FABRICA"), code},
                   {QStringLiteral("DESCRICAO"), QStringLiteral("BONÉ ") + code}, {QStringLiteral("PRECO_VENDA"), price},
                   {QStringLiteral("PERCIPI"), ipi}, {QStringLiteral("SUBTRI"), 0.0}, {QStringLiteral("ESTOQUE"), 40.0},
                   {QStringLiteral("UNIDADE"), QStringLiteral("PC")}, {QStringLiteral("LANPORREF"), 0},
                   {QStringLiteral("SEQTAM"), 0}, {QStringLiteral("ATIVADO"), 0}});
    }

    // The stored order opened on the screen of the given number.
    std::unique_ptr<TRepForDet037> openOrder(int screen)
    {
        auto window = std::make_unique<TRepForDet037>(f.dm());
        window->CodCli = 1;
        window->PedTra = kDiscountPedido;
        window->Cond = 1;
        window->show();
        window->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(window.get()));
        edit(*window, "CodigoVendedor")->setFocus(Qt::TabFocusReason);
        settle(*window);
        if (screen == 2)
            window->MostraTela2();
        else
            window->MostraTela3();
        settle(*window);
        EXPECT_EQ(window->telaAtual(), screen);
        return window;
    }


    // A percentage typed into a panel's field and recorded with Enter on "Grava", as a user does.
    static void typeStep(TRepForDet037 &window, QLineEdit *field, const QString &typed)
    {
        field->setFocus(Qt::OtherFocusReason);
        field->selectAll();
        QTest::keyClicks(field, typed);
        QTest::keyClick(field, Qt::Key_Return);
        settle(window);
        QWidget *grava = QApplication::focusWidget();
        ASSERT_TRUE(grava && grava->inherits("QPushButton"));
        EXPECT_EQ(static_cast<QPushButton *>(grava)->text(), QStringLiteral("Grava"));
        QTest::keyClick(grava, Qt::Key_Return);
        settle(window);
    }
    // The grid's rows as "SEQ PERCENTUAL".
    static QStringList gridRows(QTableWidget *grid)
    {
        QStringList rows;
        for (int row = 0; row < grid->rowCount(); ++row)
            rows << grid->item(row, 0)->text() + QLatin1Char(' ') + grid->item(row, 1)->text();
        return rows;
    }
    // A product chosen by its code with its quantity and item discount typed.
    static void enterItem(TRepForDet037 &window, const QString &code, const QString &quantity, const QString &discount)
    {
        typeAndEnter(window, "COD_DA_FABRICA", code);
        typeAndEnter(window, "T1", quantity);
        typeAndEnter(window, "Desconto", discount);
    }

    // Rows of a table as "v1 v2 ...", in the given order.
    QStringList rows(FbConnection &connection, const QString &sql)
    {
        QSqlQuery query(connection.sqlDatabase());
        EXPECT_TRUE(query.exec(sql)) << sql.toStdString();
        QStringList result;
        while (query.next()) {
            QStringList values;
            for (int c = 0; c < query.record().count(); ++c)
                values << query.value(c).toString().trimmed();
            result << values.join(QLatin1Char(' '));
        }
        return result;
    }
    QStringList perMul()
    {
        return rows(f.dm().DalmorQuib, QStringLiteral("select ITEM, PRODUTO, COR, SEQ, PERCENTUAL from PERMUL "
                                                      "where PEDIDO = 8 order by PRODUTO, SEQ"));
    }
    QStringList perMulTem()
    {
        return rows(f.dm().DalmorLocalFB, QStringLiteral("select SEQ, PERCENTUAL from PERMULTEM order by SEQ"));
    }

    // Leaves the order as a user does: an order waiting for its calculation is calculated first.
    static void closeWindow(TRepForDet037 &window)
    {
        if (window.SitPed == 999) {
            window.findChild<QPushButton *>(QStringLiteral("CalPedIDO"))->click();
            QCoreApplication::processEvents();
        }
        EXPECT_EQ(window.SitPed, 0) << "the order is calculated";
        window.Image1Click();
        QTRY_VERIFY(!window.isVisible());
    }

    QTemporaryDir home;
    OrderFixture f;
    StandInLookup manufacturerLookup{23, f.dm().QRep};
    QStringList errors;
};

TEST_F(OrderDiscountsWindowTest, TheItemsStepsAreTypedInItsPanelAndGoWithItsSave)
{
    auto window = openOrder(2);
    TRepForDet037 &w = *window;
    NoticeCatcher catcher;
    // Price 100,00, two units, 10 % off: 180,00 and IPI 20,00.
    enterItem(w, QStringLiteral("BON1"), QStringLiteral("2"), QStringLiteral("10"));
    EXPECT_EQ(text(w, "ValLiqDis"), QStringLiteral("200,00"));

    // F2 in the discount opens the item's steps.
    edit(w, "Desconto")->setFocus(Qt::TabFocusReason);
    settle(w);
    QTest::keyClick(edit(w, "Desconto"), Qt::Key_F2);
    settle(w);
    auto *panel = find<QFrame>(w, "TelaPerMul");
    ASSERT_TRUE(panel->isVisible());
    EXPECT_EQ(panel->pos(), QPoint(10, 6));
    EXPECT_EQ(find<QLabel>(*panel, "TituloPerMul")->text(), QStringLiteral("Desc.mult."));
    QLineEdit *perMulField = edit(*panel, "PerMul");
    EXPECT_TRUE(perMulField->hasFocus());
    auto *grid = find<QTableWidget>(*panel, "GridPerMul");
    EXPECT_EQ(grid->rowCount(), 0);

    // 10 and then 5 on the net 90,00: 81,00 and 76,95 a unit; the item's value follows.
    const struct {
        QString typed;
        QStringList grid;
        QString value;
    } steps[] = {
        {QStringLiteral("10"), {QStringLiteral("1 10,000")}, QStringLiteral("182,00")},
        {QStringLiteral("5"), {QStringLiteral("1 10,000"), QStringLiteral("2 5,000")}, QStringLiteral("173,90")},
    };
    for (const auto &step : steps) {
        typeStep(w, perMulField, step.typed);
        EXPECT_EQ(gridRows(grid), step.grid) << step.typed.toStdString();
        EXPECT_EQ(text(w, "ValLiqDis"), step.value) << step.typed.toStdString();
        EXPECT_TRUE(perMulField->hasFocus());
        EXPECT_TRUE(perMulField->text().isEmpty()) << "emptied once its step is added, for the next";
    }
    EXPECT_EQ(w.itemState().ConPerMul, 1);
    EXPECT_EQ(perMul(), (QStringList{QStringLiteral("999999 BON1 * 1 10"), QStringLiteral("999999 BON1 * 2 5")}));
    // Esc on "Grava" goes back to the percentage.
    find<QPushButton>(*panel, "Button25")->setFocus(Qt::TabFocusReason);
    QTest::keyClick(find<QPushButton>(*panel, "Button25"), Qt::Key_Escape);
    EXPECT_TRUE(perMulField->hasFocus());

    // Letters do not get in, and a pasted text that is no discount adds nothing and says why.
    QTest::keyClicks(perMulField, QStringLiteral("x"));
    EXPECT_FALSE(perMulField->text().contains(QLatin1Char('x')));
    for (const char *pasted : {"2.5", "150", "12.345"}) {
        perMulField->setText(QString::fromLatin1(pasted));
        click(*panel, "Button25");
        settle(w);
        EXPECT_EQ(grid->rowCount(), 2) << pasted;
        EXPECT_TRUE(perMulField->hasFocus());
    }
    EXPECT_EQ(catcher.notices, kStepRefusals);
    catcher.notices.clear();

    // "Deleta" takes the chosen step off; the list and the value follow.
    grid->setCurrentCell(0, 1);
    click(*panel, "SpeedButton15");
    settle(w);
    EXPECT_EQ(gridRows(grid), QStringList{QStringLiteral("2 5,000")});
    EXPECT_EQ(text(w, "ValLiqDis"), QStringLiteral("191,00")) << "90,00 less 5 % is 85,50 a unit";
    typeStep(w, perMulField, QStringLiteral("10"));
    EXPECT_EQ(gridRows(grid), (QStringList{QStringLiteral("2 5,000"), QStringLiteral("3 10,000")}));
    EXPECT_EQ(text(w, "ValLiqDis"), QStringLiteral("173,90")) << "the order of the steps does not change the value";

    // Esc goes back to the discount; the item cannot be left while it holds unsaved steps.
    QTest::keyClick(perMulField, Qt::Key_Escape);
    settle(w);
    EXPECT_FALSE(panel->isVisible());
    EXPECT_TRUE(edit(w, "Desconto")->hasFocus());
    edit(w, "COD_DA_FABRICA")->setFocus(Qt::TabFocusReason);
    settle(w);
    EXPECT_EQ(catcher.notices, QStringList{kPendingGuard});
    EXPECT_TRUE(edit(w, "Desconto")->hasFocus());

    // The save hands the steps to the item, in their order.
    click(w, "GravaItem");
    settle(w);
    EXPECT_EQ(perMul(), (QStringList{QStringLiteral("1 BON1 * 1 5"), QStringLiteral("1 BON1 * 2 10")}));
    EXPECT_EQ(w.itemState().ConPerMul, 0);
    EXPECT_EQ(find<QLabel>(w, "TotPedItem")->text(), QStringLiteral("R$ 173,90"));
    EXPECT_EQ(catcher.notices, QStringList{kPendingGuard});
    EXPECT_TRUE(errors.isEmpty()) << errors.join(QStringLiteral(" | ")).toStdString();
    closeWindow(w);
}

TEST_F(OrderDiscountsWindowTest, DeletingEveryStepOfTheItemFreesItAndAStoredStepMarksTheOrder)
{
    auto window = openOrder(2);
    TRepForDet037 &w = *window;
    NoticeCatcher catcher;
    enterItem(w, QStringLiteral("BON2"), QStringLiteral("1"), QStringLiteral("0"));
    click(w, "SpeedButton13");
    settle(w);
    auto *panel = find<QFrame>(w, "TelaPerMul");
    ASSERT_TRUE(panel->isVisible());
    auto *grid = find<QTableWidget>(*panel, "GridPerMul");
    typeStep(w, edit(*panel, "PerMul"), QStringLiteral("20"));
    EXPECT_EQ(text(w, "ValLiqDis"), QStringLiteral("40,00"));
    EXPECT_EQ(w.itemState().ConPerMul, 1);

    // The last step gone, the item is free again; "Deleta" on the empty list says nothing.
    click(*panel, "SpeedButton15");
    settle(w);
    EXPECT_EQ(grid->rowCount(), 0);
    EXPECT_EQ(w.itemState().ConPerMul, 0);
    EXPECT_EQ(text(w, "ValLiqDis"), QStringLiteral("50,00"));
    EXPECT_TRUE(perMul().isEmpty());
    click(*panel, "SpeedButton15");
    settle(w);
    EXPECT_TRUE(errors.isEmpty());

    // "Sair" goes back to the discount; the code field can be entered again.
    click(*panel, "SpeedButton14");
    settle(w);
    EXPECT_FALSE(panel->isVisible());
    EXPECT_TRUE(edit(w, "Desconto")->hasFocus());
    edit(w, "COD_DA_FABRICA")->setFocus(Qt::TabFocusReason);
    settle(w);
    EXPECT_TRUE(catcher.notices.isEmpty()) << catcher.notices.join(QStringLiteral(" | ")).toStdString();

    // A step deleted from an item already saved changes the order: it waits for its calculation.
    enterItem(w, QStringLiteral("BON2"), QStringLiteral("1"), QStringLiteral("0"));
    click(w, "SpeedButton13");
    settle(w);
    typeStep(w, edit(*panel, "PerMul"), QStringLiteral("20"));
    click(*panel, "SpeedButton14");
    click(w, "GravaItem");
    settle(w);
    ASSERT_EQ(perMul(), QStringList{QStringLiteral("1 BON2 * 1 20")});
    w.SitPed = 0;
    typeAndEnter(w, "COD_DA_FABRICA", QStringLiteral("BON2"));
    click(w, "SpeedButton13");
    settle(w);
    EXPECT_EQ(gridRows(grid), QStringList{QStringLiteral("1 20,000")});
    click(*panel, "SpeedButton15");
    settle(w);
    EXPECT_TRUE(perMul().isEmpty());
    EXPECT_EQ(w.SitPed, 999);
    closeWindow(w);
}

// A step typed for an item the calculated order holds counts for that item until the item is saved
// again or the step abandoned: the stored order waits for its calculation from that moment (its
// value and pieces 0, as an item's save leaves them), and the window will not leave it before
// "Calculo do pedido": the item saved again, 50,00 less 10 %.
TEST_F(OrderDiscountsWindowTest, AStepTypedForASavedItemMakesTheOrderWaitForItsCalculation)
{
    setQuestionHandler([](const QString &, bool) { return Answer::Yes; }); // "Já lançado - Alterar?"
    auto window = openOrder(2);
    TRepForDet037 &w = *window;
    NoticeCatcher catcher;
    enterItem(w, QStringLiteral("BON2"), QStringLiteral("1"), QStringLiteral("0"));
    click(w, "GravaItem");
    settle(w);
    w.findChild<QPushButton *>(QStringLiteral("CalPedIDO"))->click();
    QCoreApplication::processEvents();
    ASSERT_EQ(w.SitPed, 0);
    const auto figures = [this] {
        return rows(f.dm().DalmorQuib, QStringLiteral("select VALORPEDIDO, QTDTOTAL from CAPPED where PEDIDO = 8"));
    };
    ASSERT_EQ(figures(), QStringList{QStringLiteral("50 1")});

    // The item chosen again to be changed.
    typeAndEnter(w, "COD_DA_FABRICA", QStringLiteral("BON2"));
    typeAndEnter(w, "CorP", QString());
    click(w, "SpeedButton13");
    settle(w);
    auto *panel = find<QFrame>(w, "TelaPerMul");
    ASSERT_TRUE(panel->isVisible());
    typeStep(w, edit(*panel, "PerMul"), QStringLiteral("10"));
    EXPECT_EQ(perMul(), QStringList{QStringLiteral("999999 BON2 * 1 10")});
    EXPECT_EQ(figures(), QStringList{QStringLiteral("0 0")});
    EXPECT_EQ(w.SitPed, 999);
    click(*panel, "SpeedButton14");
    settle(w);
    typeAndEnter(w, "T1", QStringLiteral("1"));
    typeAndEnter(w, "Desconto", QStringLiteral("0"));
    click(w, "GravaItem");
    settle(w);
    EXPECT_EQ(perMul(), QStringList{QStringLiteral("1 BON2 * 1 10")});
    closeWindow(w);
    EXPECT_EQ(figures(), QStringList{QStringLiteral("45 1")});
    EXPECT_TRUE(errors.isEmpty()) << errors.join(QStringLiteral(" | ")).toStdString();
}

TEST_F(OrderDiscountsWindowTest, TheTemplateGoesToEveryNewItemWithoutStepsOfItsOwn)
{
    auto window = openOrder(2);
    TRepForDet037 &w = *window;
    NoticeCatcher catcher;
    QLineEdit *code = edit(w, "COD_DA_FABRICA");
    ASSERT_TRUE(code->hasFocus());
    auto *desMulAll = find<QToolButton>(w, "DesMulAll");
    EXPECT_TRUE(desMulAll->styleSheet().contains(QStringLiteral("rgb(0, 0, 128)"))) << "navy: no template";

    // F3 in the code field opens the template.
    QTest::keyClick(code, Qt::Key_F3);
    settle(w);
    auto *panel = find<QFrame>(w, "TelaPerMul");
    ASSERT_TRUE(panel->isVisible());
    EXPECT_EQ(find<QLabel>(*panel, "TituloPerMul")->text(), QStringLiteral("Desc.mult.para todos"));
    QLineEdit *perMulField = edit(*panel, "PerMul");
    EXPECT_TRUE(perMulField->hasFocus());
    // Deleting from the empty template is an error that changes nothing.
    click(*panel, "SpeedButton15");
    EXPECT_EQ(errors.size(), 1);
    typeStep(w, perMulField, QStringLiteral("10"));
    EXPECT_EQ(gridRows(find<QTableWidget>(*panel, "GridPerMul")), QStringList{QStringLiteral("1 10,000")});
    EXPECT_EQ(perMulTem(), QStringList{QStringLiteral("1 10")});
    EXPECT_TRUE(perMul().isEmpty()) << "nothing of an item yet";
    EXPECT_TRUE(desMulAll->styleSheet().contains(QStringLiteral("rgb(255, 0, 0)"))) << "red: a template";
    QTest::keyClick(perMulField, Qt::Key_Escape);
    settle(w);
    EXPECT_FALSE(panel->isVisible());
    EXPECT_TRUE(code->hasFocus());

    // An item without steps of its own takes the template, shown and then stored as its own.
    enterItem(w, QStringLiteral("BON1"), QStringLiteral("2"), QStringLiteral("0"));
    EXPECT_EQ(text(w, "ValLiqDis"), QStringLiteral("200,00")) << "180,00 and IPI 20,00 on the typed price";
    click(w, "GravaItem");
    settle(w);
    EXPECT_EQ(perMul(), QStringList{QStringLiteral("1 BON1 * 1 10")});

    // An item with steps of its own ignores the template.
    enterItem(w, QStringLiteral("BON2"), QStringLiteral("1"), QStringLiteral("0"));
    click(w, "SpeedButton13");
    settle(w);
    typeStep(w, perMulField, QStringLiteral("5"));
    EXPECT_EQ(text(w, "ValLiqDis"), QStringLiteral("47,50"));
    click(*panel, "SpeedButton14");
    click(w, "GravaItem");
    settle(w);
    EXPECT_EQ(perMul(), (QStringList{QStringLiteral("1 BON1 * 1 10"), QStringLiteral("2 BON2 * 1 5")}));
    EXPECT_EQ(find<QLabel>(w, "TotPedItem")->text(), QStringLiteral("R$ 247,50"));
    EXPECT_TRUE(catcher.notices.isEmpty()) << catcher.notices.join(QStringLiteral(" | ")).toStdString();

    // The template belongs to the order being entered: entering the number field empties it.
    ASSERT_EQ(perMulTem(), QStringList{QStringLiteral("1 10")});
    click(w, "VoltaCapa");
    settle(w);
    EXPECT_TRUE(perMulTem().isEmpty());
    closeWindow(w);
}

TEST_F(OrderDiscountsWindowTest, TheOrdersStepsLowerItsCalculatedTotals)
{
    // One item of 4 x 25,00.
    FbConnection &main = f.dm().DalmorQuib;
    QSqlQuery(main.sqlDatabase())
        .exec(QStringLiteral("insert into IMPPED (PEDIDO, FORNECEDOR, CLASSE, SEQUSUARIO, COR, SEQ, ITEM, PRODUTO, "
                             "QTDTOTAL, VALORDIGITADO, T1) values (8, 5, 1, 2, '.', 1, 1, 'BON2', 4, 25, 4)"));
    setQuestionHandler([](const QString &, bool) { return Answer::Yes; });
    auto window = openOrder(2);
    TRepForDet037 &w = *window;
    NoticeCatcher catcher;
    // A step typed for the item under entry and not saved yet.
    click(w, "SpeedButton13");
    settle(w);
    typeStep(w, edit(w, "PerMul"), QStringLiteral("3"));
    ASSERT_EQ(w.itemState().ConPerMul, 1);
    click(w, "SpeedButton14");

    w.MostraTela3();
    settle(w);
    click(w, "DesMulTotal");
    settle(w);
    auto *panel = find<QFrame>(w, "TelaPerMulFin");
    ASSERT_TRUE(panel->isVisible());
    QWidget *screen = panel->parentWidget();
    EXPECT_EQ(panel->pos(), QPoint(find<QPlainTextEdit>(w, "ObsPed")->mapTo(screen, QPoint(0, 0)).x(), 6));
    QLineEdit *perMulFin = edit(*panel, "PerMulFin");
    EXPECT_TRUE(perMulFin->hasFocus());
    auto *grid = find<QTableWidget>(*panel, "GridPerMulFin");
    // What is no discount percentage is refused with a notice and adds no step.
    for (const char *pasted : {"2.5", "150", "12.345"}) {
        perMulFin->setText(QString::fromLatin1(pasted));
        click(*panel, "GravaPerMulFin");
        settle(w);
        EXPECT_EQ(grid->rowCount(), 0) << pasted;
        EXPECT_TRUE(perMulFin->hasFocus());
    }
    EXPECT_EQ(catcher.notices.mid(catcher.notices.size() - 3), kStepRefusals);
    w.SitPed = 0;
    typeStep(w, perMulFin, QStringLiteral("10"));
    EXPECT_TRUE(perMulFin->text().isEmpty()) << "emptied once its step is added, for the next";
    typeStep(w, perMulFin, QStringLiteral("5"));
    EXPECT_EQ(gridRows(grid), (QStringList{QStringLiteral("1 10,000"), QStringLiteral("2 5,000")}));
    EXPECT_EQ(w.SitPed, 999) << "the order waits for its calculation";
    find<QPushButton>(*panel, "GravaPerMulFin")->setFocus(Qt::TabFocusReason);
    QTest::keyClick(find<QPushButton>(*panel, "GravaPerMulFin"), Qt::Key_Escape);
    EXPECT_TRUE(perMulFin->hasFocus());

    // The calculation takes 10 % and then 5 % off the order's 100,00.
    const struct {
        const char *what;
        double valorPedido;
        double totDes;
        QString desMul;
        QString shown;
    } expected[] = {
        {"10 and 5", 85.5, 14.5, QStringLiteral("10% 5%"), QStringLiteral("R$ 85,50")},
        {"10 alone", 90.0, 10.0, QStringLiteral("10%"), QStringLiteral("R$ 90,00")},
    };
    for (const auto &e : expected) {
        click(w, "CalPedIDO");
        settle(w);
        EXPECT_EQ(catcher.notices.last(), QStringLiteral("Cálculo efetuado!!")) << e.what;
        EXPECT_EQ(w.SitPed, 0) << e.what;
        EXPECT_DOUBLE_EQ(f.orderValue(kDiscountPedido, QStringLiteral("VALORPEDIDO")).toDouble(), e.valorPedido) << e.what;
        EXPECT_DOUBLE_EQ(f.orderValue(kDiscountPedido, QStringLiteral("TOTDES")).toDouble(), e.totDes) << e.what;
        EXPECT_EQ(f.orderValue(kDiscountPedido, QStringLiteral("DESMUL")).toString().trimmed(), e.desMul) << e.what;
        EXPECT_EQ(find<QLabel>(w, "LTotPed")->text(), e.shown) << e.what;
        // "Deleta" takes the last step off (the list stands on it) and the order waits again.
        click(*panel, "DeletaPerMulFin");
        settle(w);
        EXPECT_EQ(w.SitPed, 999) << e.what;
    }
    EXPECT_EQ(grid->rowCount(), 0);
    // Emptying the order's steps leaves the item's unsaved steps as they are.
    EXPECT_EQ(w.itemState().ConPerMul, 1);
    EXPECT_EQ(perMul(), QStringList{QStringLiteral("999999 * * 1 3")});

    QTest::keyClick(perMulFin, Qt::Key_Escape);
    settle(w);
    EXPECT_FALSE(panel->isVisible());
    EXPECT_TRUE(find<QPlainTextEdit>(w, "ObsPed")->hasFocus());
    EXPECT_TRUE(errors.isEmpty()) << errors.join(QStringLiteral(" | ")).toStdString();
    closeWindow(w);
}

} // namespace
