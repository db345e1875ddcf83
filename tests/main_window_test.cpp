#include "main_window/main_window_001.h"
#include "ui/template/window_catalog.h"
#include "platform/question_dialog.h"
#include "tests/notice_catcher.h"
#include "data/table_rows.h"
#include "tests/test_databases.h"

#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QTest>

#include <gtest/gtest.h>

using namespace repquib;
using repquib::testing::NoticeCatcher;
using repquib::testing::TestDatabases;

namespace {

// The main window started on fresh databases named by an ArqDir.txt in the
// working folder, as the program does.
class MainWindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        {
            auto dm = dbs.dataModule();
            const struct {
                int code;
                const char *name;
                const char *city;
            } clients[] = {{1, "MARIANA MODAS", "CAMPINAS"}, {2, "JOSÉ CALÇADOS", "ARARAS"}, {3, "BAZAR 3", "BAURU"}};
            for (const auto &c : clients) {
                insertRow(dm->QServ, schemaTable(QStringLiteral("CLIENTE")),
                          {{QStringLiteral("CODIGO"), c.code}, {QStringLiteral("NOME"), QString::fromUtf8(c.name)},
                           {QStringLiteral("CIDADE"), QString::fromUtf8(c.city)},
                           {QStringLiteral("CGC"), QStringLiteral("11.222.333/0001-81")},
                           {QStringLiteral("SITUACAO"), 0}});
            }
        }
        QFile arqDir(dbs.root() + QStringLiteral("/ArqDir.txt"));
        ASSERT_TRUE(arqDir.open(QIODevice::WriteOnly));
        arqDir.write((QStringList{dbs.path(Database::Main), dbs.path(Database::MasterData), dbs.path(Database::Local)}
                          .join(QLatin1Char('\n'))
                      + QLatin1Char('\n'))
                         .toUtf8());
        arqDir.close();
        previous = QDir::currentPath();
        QDir::setCurrent(dbs.root());

        window = new TRepFor001;
        window->show();
        window->FormActivate();
        grid = window->findChild<QTableView *>(QStringLiteral("DBGridCli"));
    }

    void TearDown() override
    {
        delete window;
        delete DMTab;
        QDir::setCurrent(previous);
    }

    QStringList shownNames() const
    {
        QStringList names;
        for (int row = 0; row < grid->model()->rowCount(); ++row)
            names << grid->model()->index(row, 1).data().toString();
        return names;
    }

    QString status() const { return window->findChild<QLineEdit *>(QStringLiteral("Edit3"))->text(); }

    TestDatabases dbs;
    QString previous;
    TRepFor001 *window = nullptr;
    QTableView *grid = nullptr;
};

} // namespace

TEST_F(MainWindowTest, StartsOnTheFirstClientByName)
{
    ASSERT_EQ(window->fields.JaFez, 1);
    EXPECT_TRUE(grid->isVisible());
    EXPECT_EQ(shownNames(), (QStringList{QStringLiteral("BAZAR 3"), QStringLiteral("JOSÉ CALÇADOS"),
                                         QStringLiteral("MARIANA MODAS")}));
    EXPECT_EQ(grid->currentIndex().row(), 0);
    EXPECT_EQ(status(), QStringLiteral("BAZAR 3   /   11.222.333/0001-81"));
    EXPECT_EQ(grid->model()->headerData(1, Qt::Horizontal).toString(), QStringLiteral("NOME"));
    EXPECT_EQ(grid->model()->headerData(0, Qt::Horizontal).toString(), QStringLiteral("Código *"));
}

TEST_F(MainWindowTest, TypingNarrowsTheListAndBackspaceWidensIt)
{
    grid->setFocus();
    QTest::keyClicks(grid, QStringLiteral("ari"));
    EXPECT_EQ(shownNames(), QStringList{QStringLiteral("MARIANA MODAS")});
    EXPECT_EQ(window->findChild<QLineEdit *>(QStringLiteral("Label3"))->text(), QStringLiteral("ARI"));
    QTest::keyClick(grid, Qt::Key_Backspace);
    EXPECT_EQ(shownNames(), (QStringList{QStringLiteral("MARIANA MODAS"), QStringLiteral("BAZAR 3")}))
        << "the first search of a run lists the clients as the table holds them";
    QTest::keyClick(grid, Qt::Key_Backspace);
    QTest::keyClick(grid, Qt::Key_Backspace);
    EXPECT_EQ(shownNames().size(), 3) << "A is in every name, and an emptied text keeps that filter";
    EXPECT_TRUE(window->findChild<QLineEdit *>(QStringLiteral("Label3"))->text().isEmpty());
}

TEST_F(MainWindowTest, TitleClickSortsByThatColumn)
{
    grid->horizontalHeader()->sectionClicked(4);
    EXPECT_EQ(window->fields.Tipo, 4);
    EXPECT_EQ(grid->model()->headerData(4, Qt::Horizontal).toString(), QStringLiteral("CIDADE"));
    EXPECT_EQ(grid->model()->headerData(1, Qt::Horizontal).toString(), QStringLiteral("Nome *"));
    EXPECT_EQ(shownNames(), (QStringList{QStringLiteral("JOSÉ CALÇADOS"), QStringLiteral("BAZAR 3"),
                                         QStringLiteral("MARIANA MODAS")}));
    grid->setFocus();
    QTest::keyClicks(grid, QStringLiteral("bau"));
    EXPECT_EQ(shownNames(), QStringList{QStringLiteral("BAZAR 3")}) << "the city column is searched now";
}

TEST_F(MainWindowTest, TheNameListShowsTheCurrentClient)
{
    grid->setCurrentIndex(grid->model()->index(2, 1));
    EXPECT_EQ(status(), QStringLiteral("MARIANA MODAS   /   11.222.333/0001-81"));
    window->MudConClick();
    auto *names = window->findChild<QListView *>(QStringLiteral("LBCli"));
    ASSERT_TRUE(names->isVisible());
    EXPECT_FALSE(grid->isVisible());
    EXPECT_EQ(names->currentIndex().row(), 2);
    names->clicked(names->model()->index(1, 0));
    EXPECT_EQ(status(), QStringLiteral("JOSÉ CALÇADOS   /   11.222.333/0001-81"));
    window->MudConClick();
    EXPECT_TRUE(grid->isVisible());
}

namespace {

// Stand-ins for the windows the main window opens, recording their inputs.
class OpenedWindows {
public:
    explicit OpenedWindows(std::initializer_list<int> numbers, QVariantMap result = {})
        : m_numbers(numbers)
    {
        for (int number : m_numbers) {
            registerWindow(number, WindowOpener([this, number, result](const QVariantMap &inputs) {
                               opened.push_back({number, inputs});
                               return result;
                           }));
        }
    }
    ~OpenedWindows()
    {
        for (int number : m_numbers)
            registerWindow(number, WindowOpener());
    }
    std::vector<std::pair<int, QVariantMap>> opened;

private:
    std::vector<int> m_numbers;
};

} // namespace

TEST_F(MainWindowTest, FunctionKeysOpenTheirWindowsAndComeBackToTheSameClient)
{
    OpenedWindows windows{8, 37};
    grid->setCurrentIndex(grid->model()->index(1, 1)); // JOSÉ CALÇADOS, code 2
    grid->setFocus();
    QTest::keyClick(grid, Qt::Key_F2);
    ASSERT_EQ(windows.opened.size(), 1u);
    EXPECT_EQ(windows.opened[0].first, 8);
    EXPECT_EQ(windows.opened[0].second.value(QStringLiteral("CodCliTra")).toInt(), 2);
    EXPECT_EQ(status(), QStringLiteral("JOSÉ CALÇADOS   /   11.222.333/0001-81")) << "the same client is current again";

    QTest::keyClick(grid, Qt::Key_F5);
    ASSERT_EQ(windows.opened.size(), 2u);
    EXPECT_EQ(windows.opened[1].first, 37);
    EXPECT_EQ(windows.opened[1].second.value(QStringLiteral("Label12")).toString(), QStringLiteral("Pedido: JOSÉ CALÇADOS"));
    EXPECT_EQ(windows.opened[1].second.value(QStringLiteral("CodCli")).toInt(), 2);
}

TEST_F(MainWindowTest, PagesAndHalvesOfTheFunctionPanel)
{
    auto *pag2 = window->findChild<QRadioButton *>(QStringLiteral("Pag2"));
    auto *pag4 = window->findChild<QRadioButton *>(QStringLiteral("Pag4"));
    grid->setFocus();
    QTest::keyClick(grid, Qt::Key_F12);
    EXPECT_TRUE(pag2->isChecked());
    EXPECT_EQ(window->fields.NaoFazMou, 777);
    window->functionKey(Qt::Key_Escape);
    EXPECT_FALSE(pag2->isChecked());
    EXPECT_EQ(window->fields.NaoFazMou, 222);

    window->functionKey(Qt::Key_F11);
    EXPECT_TRUE(pag4->isChecked());
    EXPECT_EQ(window->fields.TaNoTopo, 3);
    window->functionKey(Qt::Key_F11);
    EXPECT_FALSE(pag4->isChecked());
    EXPECT_EQ(window->fields.TaNoTopo, 1);
}

TEST_F(MainWindowTest, ABlockedClientIsAnnouncedAndOnlyYesCancels)
{
    {
        auto dm = dbs.dataModule();
        dm->QServ.setSql(QStringLiteral("update CLIENTE set SITUACAO = 2 where CODIGO = 3"));
        dm->QServ.execSql();
    }
    window->MostraClienteAtual(3);
    OpenedWindows windows{37};
    for (const auto &[answer, opens] : {std::pair{Answer::Yes, false}, {Answer::No, true}, {Answer::Cancel, true}}) {
        windows.opened.clear();
        QStringList asked;
        setQuestionHandler([&asked, answer = answer](const QString &text, bool) {
            asked << text;
            return answer;
        });
        NoticeCatcher notices;
        window->IniciaPedido();
        EXPECT_EQ(notices.notices, QStringList{QStringLiteral("ESTE CLIENTE ESTÁ BLOQUEADO")});
        EXPECT_EQ(asked, QStringList{QStringLiteral("Cancela Pedido?")});
        EXPECT_EQ(!windows.opened.empty(), opens);
    }
    setQuestionHandler(nullptr);
}

TEST_F(MainWindowTest, AChosenOrderOpensInTheOrderWindow)
{
    grid->setCurrentIndex(grid->model()->index(2, 1)); // MARIANA MODAS, code 1
    {
        OpenedWindows query{3}; // closed without choosing
        OpenedWindows order{37};
        window->VerPedClick();
        ASSERT_EQ(query.opened.size(), 1u);
        EXPECT_EQ(query.opened[0].second.value(QStringLiteral("CodCliFil")).toInt(), 1);
        EXPECT_TRUE(order.opened.empty());
    }
    OpenedWindows query{3}, order{37};
    registerWindow(3, WindowOpener([](const QVariantMap &) { return QVariantMap{{QStringLiteral("PedTra"), 4711}}; }));
    window->VerPedClick();
    ASSERT_EQ(order.opened.size(), 1u);
    EXPECT_EQ(order.opened[0].second.value(QStringLiteral("PedTra")).toInt(), 4711);
    EXPECT_EQ(order.opened[0].second.value(QStringLiteral("Label12")).toString(), QStringLiteral("PEDIDO: MARIANA MODAS"));
    EXPECT_EQ(window->fields.PedTra, 0);
    EXPECT_EQ(status(), QStringLiteral("MARIANA MODAS   /   11.222.333/0001-81"));
}

TEST_F(MainWindowTest, CheckingForOrdersDoesNothingOnAProxyComputer)
{
    int runs = 0;
    registerOperation(QStringLiteral("VerificaPedidosDropbox"), [&runs] { ++runs; });
    registerOperation(QStringLiteral("VerificaPedidosFtp"), [&runs] { ++runs; });
    window->functionKey(Qt::Key_F9);
    EXPECT_EQ(runs, 2);
    window->fields.SouPreposto = 1;
    window->functionKey(Qt::Key_F9);
    EXPECT_EQ(runs, 2);
    registerOperation(QStringLiteral("VerificaPedidosDropbox"), nullptr);
    registerOperation(QStringLiteral("VerificaPedidosFtp"), nullptr);
}

TEST_F(MainWindowTest, EveryFunctionPanelButtonOpensItsWindow)
{
    const struct {
        const char *button;
        int window;
    } buttons[] = {{"Man", 20},       {"Rel", 54},    {"Grafico", 59}, {"EnvEma", 2},  {"ConPro", 33},
                   {"Cli", 8},        {"FazPed", 37}, {"VerPed", 3},   {"EnvPed", 7},  {"EnvPedFtp", 42},
                   {"RecPed", 43},    {"Panel6", 47}, {"Panel5", 48},  {"Panel8", 92}};
    for (const auto &entry : buttons) {
        OpenedWindows windows{entry.window};
        window->findChild<QPushButton *>(QString::fromLatin1(entry.button))->click();
        ASSERT_EQ(windows.opened.size(), 1u) << entry.button;
        EXPECT_EQ(windows.opened[0].first, entry.window) << entry.button;
        EXPECT_EQ(status(), QStringLiteral("BAZAR 3   /   11.222.333/0001-81")) << entry.button << ": same client again";
    }
    int received = 0;
    registerOperation(QStringLiteral("RecebePedidosServidor"), [&received] { ++received; });
    window->findChild<QPushButton *>(QStringLiteral("Panel9"))->click();
    EXPECT_EQ(received, 1);
    registerOperation(QStringLiteral("RecebePedidosServidor"), nullptr);

    OpenedWindows map{73};
    window->functionKey(Qt::Key_F4);
    ASSERT_EQ(map.opened.size(), 1u);
    EXPECT_EQ(map.opened[0].second.value(QStringLiteral("CodCliTra")).toInt(), 3);
}

TEST_F(MainWindowTest, SideFunctionKeysOpenTheirPanels)
{
    const struct {
        int key;
        const char *panel;
    } keys[] = {{Qt::Key_F3, "TelaCliObls"}, {Qt::Key_F7, "TelaContatos"}, {Qt::Key_F8, "TelaGru"}};
    {
        auto dm = dbs.dataModule();
        dm->QServ.setSql(QStringLiteral("update CLIENTE set CODGRU = 0"));
        dm->QServ.execSql();
    }
    window->MostraClienteAtual(3);
    for (const auto &entry : keys) {
        NoticeCatcher notices;
        window->functionKey(entry.key);
        auto *panel = window->findChild<QWidget *>(QString::fromLatin1(entry.panel));
        ASSERT_NE(panel, nullptr) << entry.panel;
        EXPECT_TRUE(panel->isVisible()) << entry.panel;
        EXPECT_TRUE(notices.notices.isEmpty()) << notices.notices.join(QLatin1Char('|')).toStdString();
        panel->hide();
    }
}
