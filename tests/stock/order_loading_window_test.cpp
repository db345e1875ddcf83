// The order loading window driven through its widgets: marking, building by class and
// by product, the loads panel with its check box, a line corrected in its grid, and a
// second build asked for while one runs.
#include "stock/order_loading_window_095.h"
#include "tests/stock/load_fixture.h"
#include "tests/window_driver.h"

#include "data/dmtab.h"
#include "order_query/page_switch.h"
#include "platform/error_dialog.h"
#include "platform/question_dialog.h"
#include "platform/report/report_preview.h"
#include "stock/load_effectuation.h"
#include "stock/load_lists.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

using namespace repquib;
using namespace repquib::testing;

namespace {

const QString kNenhumMarcado = QStringLiteral(
    "NÃO HÁ PEDIDO(S) SELECIONAD(S) - CLIQUE DUAS VEZES NO(S) PEDIDO(S) PARA SELECIONAR SEL =  X) ");

class OrderLoadingWindow : public ::testing::Test, public WindowDriver {
protected:
    void open()
    {
        window.momentoDaCarga = QDateTime(QDate(2026, 3, 5), QTime(9, 7, 31));
        RegistrationFixture::showActive(&window);
        ASSERT_TRUE(QTest::qWaitFor([this] { return window.JaFez == 1; }));
    }
    QList<int> listed()
    {
        QList<int> out;
        for (int i = 0; i < window.TCapPed().quantidade(); ++i)
            out << window.TCapPed().linha(i).PEDIDO;
        return out;
    }
    static QStringList column(QTableView *grid, int col)
    {
        QStringList out;
        for (int row = 0; row < grid->model()->rowCount(); ++row)
            out << grid->model()->index(row, col).data().toString();
        return out;
    }

    LoadFixture f;
    TRepForDet095 window{f.dm()};
};

} // namespace

TEST_F(OrderLoadingWindow, MarkedOrdersBecomeALoadByClassWhoseLinesCanBeCorrected)
{
    open();
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Ordem de carga - 095"));
    EXPECT_EQ(window.Periodo->rotulo(2)->text(), QStringLiteral("Data final (data do pedido)"));
    EXPECT_EQ(listed(), QList<int>({101, 102, 103}));
    EXPECT_EQ(window.Paginas->pagina(), 2) << "the window opens on the list";
    EXPECT_TRUE(window.Todos->isChecked());
    EXPECT_EQ(window.Todos->text(), QStringLiteral("Mostrar todos "));

    // Nothing marked: the notice, and nothing written.
    window.SpeedButton1->click();
    EXPECT_EQ(f.notices.notices, QStringList{kNenhumMarcado});
    EXPECT_TRUE(f.loads().isEmpty());
    EXPECT_FALSE(window.TelCar->isVisible());
    EXPECT_EQ(listed(), QList<int>({101, 102, 103}));

    window.TCapPed().irPara(0);
    window.DBGrid1DblClick();
    window.TCapPed().irPara(2);
    window.DBGrid1DblClick();
    window.SpeedButton1->click();
    EXPECT_EQ(window.NomCar, QStringLiteral("Carga202603050907"));
    EXPECT_EQ(window.PorClasse, 1);
    EXPECT_EQ(f.loadOrders(), QStringList({"Carga202603050907/101", "Carga202603050907/103"}));
    EXPECT_TRUE(window.TelCar->isVisible());
    EXPECT_EQ(listed(), QList<int>({101, 103})) << "the list keeps only the marked orders";
    EXPECT_EQ(column(window.DBGrid3, 0), QStringList{"1"});
    EXPECT_EQ(column(window.DBGrid2, 0), QStringList({"101", "101", "103", "103"}));
    EXPECT_EQ(column(window.DBGrid2, 3), QStringList({"10", "4", "10", "0"}));
    EXPECT_EQ(window.ObsTodas->toPlainText(),
              QStringLiteral("Ped.: 101 ==> entregar cedo  /  portão 2\nPed.: 103 ==> só à tarde"));
    EXPECT_EQ(window.ObsPed->toPlainText(), QStringLiteral("\nsó à tarde"));

    // A new search lists every order again; both are still listed, the load being open.
    window.SpeedButton17->click();
    EXPECT_FALSE(window.TelCar->isVisible());
    EXPECT_EQ(listed(), QList<int>({101, 102, 103}));

    // "Busca ordem de carga" finds the load; a quantity is corrected in its lines grid.
    window.SpeedButton18->click();
    ASSERT_TRUE(window.TelCar->isVisible());
    ASSERT_EQ(window.DBGrid2->model()->rowCount(), 4);
    settle(window);
    const QModelIndex quantity = window.DBGrid2->model()->index(1, 3);
    window.DBGrid2->setCurrentIndex(quantity);
    window.DBGrid2->edit(quantity);
    auto *editor = window.DBGrid2->findChild<QLineEdit *>();
    ASSERT_NE(editor, nullptr);
    editor->selectAll();
    QTest::keyClicks(editor, QStringLiteral("2,5"));
    QTest::keyClick(editor, Qt::Key_Return);
    settle(window);
    EXPECT_EQ(f.loadLines().at(1), QStringLiteral("Carga202603050907/101/2/P2/2,5"));
    EXPECT_EQ(column(window.DBGrid2, 3), QStringList({"10", "2,5", "10", "0"}));
    EXPECT_EQ(window.DBGrid2->currentIndex().row(), 1);

    // A text that is no quantity changes nothing.
    EXPECT_FALSE(window.DBGrid2->model()->setData(quantity, QStringLiteral("dois")));
    EXPECT_FALSE(window.DBGrid2->model()->setData(quantity, QStringLiteral("-1")));
    EXPECT_EQ(f.loadLines().at(1), QStringLiteral("Carga202603050907/101/2/P2/2,5"));

    // Ticked, the box shows the open loads only; cleared, all of them.
    f.runMain(QStringLiteral("update NOMECARGA set EFETIVADO = 'S'"));
    window.Todos->click();
    EXPECT_FALSE(window.Todos->isChecked());
    EXPECT_EQ(column(window.DBGrid3, 2), QStringList{"S"});
    window.Todos->click();
    EXPECT_EQ(window.DBGrid3->model()->rowCount(), 0);
    EXPECT_EQ(window.DBGrid2->model()->rowCount(), 0);
    f.notices.notices.clear();
    window.SpeedButton18->click();
    EXPECT_EQ(f.notices.notices, QStringList{QStringLiteral("SEM DADOS")});

    // The effectuated load's orders leave the list.
    window.SpeedButton17->click();
    EXPECT_EQ(listed(), QList<int>({102}));
}

TEST_F(OrderLoadingWindow, ALoadByProductListsEveryLoadAndASecondBuildWaits)
{
    f.addLoad(1, QStringLiteral("CargaFeita"), QStringLiteral("S"), 1);
    open();
    window.SpeedButton4->click(); // "Seleciona todos"
    ASSERT_EQ(window.TCapPed().marcados().size(), 3);

    // Asked again while the first build runs, the build does not start twice.
    QTimer::singleShot(0, &window, [this] { window.CadGruCliClick(); });
    window.CadGruCli->click();
    settle(window);
    EXPECT_EQ(f.loads(), QStringList({"CargaFeita/S/1", "Carga202603050907/N/0"}));
    EXPECT_TRUE(window.CadGruCli->isEnabled());
    EXPECT_EQ(window.PorClasse, 0);
    EXPECT_EQ(column(window.DBGrid3, 2), QStringList({"S", "N"})) << "whatever the check box";
    EXPECT_EQ(window.DBGrid3->currentIndex().row(), 1) << "on the newest load";
    EXPECT_EQ(window.TRepresentatividade.recordCount(), 3);
    EXPECT_EQ(window.TRepresentatividade.value(0, QStringLiteral("Qtd")).toInt(), 30);

    // A click on a load shows its lines.
    window.DBGrid3CellClick(window.DBGrid3->model()->index(0, 0));
    EXPECT_EQ(window.DBGrid2->model()->rowCount(), 0);
    window.DBGrid3CellClick(window.DBGrid3->model()->index(1, 0));
    EXPECT_EQ(window.DBGrid2->model()->rowCount(), 6);

    // "Ver pedidos" previews the order under the cursor in its manufacturer's layout.
    QTemporaryDir pasta;
    f.runMaster(QStringLiteral("update REPRES set TIPORELATORIO = 0, TIPEND = 0, PEDREP = 0, CASADECIMAL = 0"));
    f.insert(QStringLiteral("USUSEN"), {{QStringLiteral("CODUSU"), 1}, {QStringLiteral("NOME"), "ana"},
                                        {QStringLiteral("PASTA"), pasta.path()}});
    f.dm().TUsuSen.restoreBuiltinSql();
    f.dm().TUsuSen.open();
    QStringList previewed;
    window.opcoesImpressao.preview = [&previewed](report::PreparedReport, const QString &title) { previewed << title; };
    window.SpeedButton9->click(); // "Tira Seleção" shows every order again
    window.TCapPed().irPara(1);
    window.VerPed->click();
    EXPECT_EQ(previewed.size(), 1) << f.notices.notices.join(QStringLiteral(" | ")).toStdString();
    EXPECT_EQ(f.dm().QCapPed.asInteger(QStringLiteral("PEDIDO")), 102);
    f.notices.notices.clear();

    // "Imprime" previews the load's products, from its own lines.
    previewed.clear();
    window.preview = [&previewed](report::PreparedReport, const QString &title) { previewed << title; };
    window.DBGrid3CellClick(window.DBGrid3->model()->index(1, 0));
    window.SpeedButton14->click();
    EXPECT_EQ(previewed, QStringList{QStringLiteral("Carga202603050907")});
    EXPECT_EQ(window.TRepresentatividade.recordCount(), 3);
    EXPECT_EQ(column(window.DBGrid3, 2), QStringList{"N"}) << "the loads listed again as the box asks";
    EXPECT_EQ(window.DBGrid3->currentIndex().row(), 0);
}

TEST_F(OrderLoadingWindow, ALoadIsEffectuatedOnceAfterTheQuestionAndPrintedWithItsLots)
{
    f.addLot(1, 5, QStringLiteral("L1"), f.hoje.addDays(10), 25, QStringLiteral("P1"));
    f.addLoad(1, QStringLiteral("CargaA"), QStringLiteral("N"), 1);
    int linha = 0;
    for (const int pedido : {101, 103}) {
        f.addLoadOrder(pedido, QStringLiteral("CargaA"), pedido);
        f.addLoadLine(++linha, QStringLiteral("CargaA"), pedido, 1, QStringLiteral("P1"), 10);
    }
    open();
    window.Todos->setChecked(false);
    window.SpeedButton18->click();
    ASSERT_EQ(window.DBGrid3->model()->rowCount(), 1);

    // The class report shows the lot the load takes from.
    QStringList previewed;
    window.preview = [&previewed](report::PreparedReport prepared, const QString &title) {
        previewed << title;
        QStringList texts;
        for (const auto &page : prepared.pages) {
            for (const auto &item : page.items)
                texts << item.text;
        }
        EXPECT_TRUE(texts.contains(QStringLiteral("Ordem de carga por classe")));
        EXPECT_TRUE(texts.contains(QStringLiteral("L1")));
    };
    window.SpeedButton14->click();
    EXPECT_EQ(previewed, QStringList{QStringLiteral("CargaA")});
    // Order 103 is manufacturer 6's, which has no lot of P1: it takes none of 5's.
    EXPECT_EQ(window.TLote.recordCount(), 2);
    EXPECT_EQ(window.TLote.value(1, QStringLiteral("Lote")).toString(), QStringLiteral("SEMLOTE"));

    // Only a Yes effectuates.
    QStringList questions;
    Answer answer = Answer::No;
    setQuestionHandler([&](const QString &text, bool) {
        questions << text;
        return answer;
    });
    window.SpeedButton19->click();
    EXPECT_EQ(questions, QStringList{QStringLiteral("Efetiva a ordem de carga CargaA? Os lotes, o estoque dos produtos e "
                                                    "os pedidos da carga serão alterados.")});
    EXPECT_EQ(f.loads(), QStringList{QStringLiteral("CargaA/N/1")});

    answer = Answer::Yes;
    window.SpeedButton19->click();
    EXPECT_EQ(f.loads(), QStringList{QStringLiteral("CargaA/S/1")});
    EXPECT_EQ(f.lotStock(5, QStringLiteral("L1"), QStringLiteral("P1")).toDouble(), 15);
    EXPECT_EQ(column(window.DBGrid3, 2), QStringList{"S"});
    EXPECT_EQ(window.TCapPed().quantidade(), 0) << "the order list is emptied";
    EXPECT_TRUE(window.SpeedButton19->isEnabled());

    // A second time: the notice, no question, nothing taken.
    f.notices.notices.clear();
    window.SpeedButton19->click();
    EXPECT_EQ(f.notices.notices, QStringList{cargaJaEfetivadaMessage()});
    EXPECT_EQ(questions.size(), 2);
    EXPECT_EQ(f.lotStock(5, QStringLiteral("L1"), QStringLiteral("P1")).toDouble(), 15);
    setQuestionHandler({});
}

// The loads grid only shows; in the lines grid the quantity of an open load alone can be
// typed (typing "N" over "S" could write a load off twice).
TEST_F(OrderLoadingWindow, OnlyTheQuantityOfAnOpenLoadCanBeTyped)
{
    f.addLoad(1, QStringLiteral("Aberta"), QStringLiteral("N"), 1);
    f.addLoad(2, QStringLiteral("Feita"), QStringLiteral("S"), 1);
    f.addLoadLine(1, QStringLiteral("Aberta"), 101, 1, QStringLiteral("P1"), 10);
    f.addLoadLine(2, QStringLiteral("Feita"), 102, 1, QStringLiteral("P1"), 10);
    QStringList errors;
    setErrorDialogHandler([&errors](const QString &text) { errors << text; });
    open();
    window.Todos->setChecked(false);
    window.SpeedButton18->click();
    QAbstractItemModel *loads = window.DBGrid3->model();
    QAbstractItemModel *lines = window.DBGrid2->model();
    ASSERT_EQ(loads->rowCount(), 2);
    const auto editable = [](QAbstractItemModel *model, int row, int col) {
        return model->flags(model->index(row, col)).testFlag(Qt::ItemIsEditable);
    };
    for (int row = 0; row < 2; ++row) {
        for (int col = 0; col < loads->columnCount(); ++col)
            EXPECT_FALSE(editable(loads, row, col)) << row << "/" << col;
    }
    EXPECT_FALSE(loads->setData(loads->index(1, 2), QStringLiteral("N")));
    EXPECT_EQ(f.loads(), QStringList({"Aberta/N/1", "Feita/S/1"}));

    // The effectuated load's lines, shown on opening the panel: nothing can be typed.
    ASSERT_EQ(lines->rowCount(), 1);
    for (int col = 0; col < lines->columnCount(); ++col)
        EXPECT_FALSE(editable(lines, 0, col)) << col;
    EXPECT_FALSE(lines->setData(lines->index(0, 3), QStringLiteral("4")));

    // The open load's: its quantity only.
    window.DBGrid3CellClick(loads->index(0, 0));
    ASSERT_EQ(lines->rowCount(), 1);
    EXPECT_EQ(QList<bool>({editable(lines, 0, 0), editable(lines, 0, 1), editable(lines, 0, 2), editable(lines, 0, 3)}),
              QList<bool>({false, false, false, true}));
    EXPECT_FALSE(lines->setData(lines->index(0, 0), QStringLiteral("999")));
    EXPECT_TRUE(lines->setData(lines->index(0, 3), QStringLiteral("6")));
    EXPECT_EQ(f.loadLines(), QStringList({"Aberta/101/1/P1/6", "Feita/102/1/P1/10"}));

    // Effectuated on another computer meanwhile: the quantity is refused and says why.
    f.runMain(QStringLiteral("update NOMECARGA set EFETIVADO = 'S' where ID = 1"));
    EXPECT_FALSE(lines->setData(lines->index(0, 3), QStringLiteral("2")));
    EXPECT_EQ(errors, QStringList{quantidadeDeCargaEfetivadaMessage()});
    EXPECT_EQ(f.loadLines(), QStringList({"Aberta/101/1/P1/6", "Feita/102/1/P1/10"}));
    EXPECT_FALSE(editable(lines, 0, 3));
    setErrorDialogHandler({});
}

// The question says what will change for the load at hand: a load by product takes no lot.
TEST_F(OrderLoadingWindow, TheEffectuationQuestionOfALoadByProductPromisesNoLot)
{
    f.addLot(1, 5, QStringLiteral("L1"), f.hoje.addDays(10), 25, QStringLiteral("P1"));
    f.addLoad(1, QStringLiteral("PorProduto"), QStringLiteral("N"), 0);
    f.addLoadOrder(1, QStringLiteral("PorProduto"), 101);
    f.addLoadLine(1, QStringLiteral("PorProduto"), 101, 1, QStringLiteral("P1"), 10);
    QStringList questions;
    setQuestionHandler([&questions](const QString &text, bool) {
        questions << text;
        return Answer::Yes;
    });
    open();
    window.SpeedButton18->click();
    window.SpeedButton19->click();
    EXPECT_EQ(questions, QStringList{QStringLiteral("Efetiva a ordem de carga PorProduto? O estoque dos produtos e os "
                                                    "pedidos da carga serão alterados; nenhum lote é alterado (carga "
                                                    "por produto).")});
    EXPECT_EQ(f.loads(), QStringList{QStringLiteral("PorProduto/S/0")});
    EXPECT_EQ(f.lotStock(5, QStringLiteral("L1"), QStringLiteral("P1")).toDouble(), 25);
    setQuestionHandler({});
}
