#include "app/main_window_001.h"
#include "data/table_rows.h"
#include "tests/test_databases.h"

#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QTableView>
#include <QTest>

#include <gtest/gtest.h>

using namespace repquib;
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
