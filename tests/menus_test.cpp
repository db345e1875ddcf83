/*
 * Drives the program's menu windows against test databases by clicking their buttons and checking
 * which window number would open. Real windows are replaced by stubs in the shared window registry
 * that append their number to a list, so a click leaves a trace without building the target form.
 * Further tests cover what surrounds a click: notices, the client query, the open-programs table,
 * paging, closing with Esc and the layout of the tiles. One test without the fixture fills the
 * registry as the program does and checks that the listed numbers are available.
 */
#include "main_window/charts_menu_059.h"
#include "main_window/maintenance_menu_020.h"
#include "main_window/menu_tiles.h"
#include "main_window/reports_menu_054.h"
#include "tests/patience.h"
#include "ui/template/window_catalog.h"
#include "app/window_registrations.h"
#include "data/table_rows.h"
#include "tests/notice_catcher.h"
#include "tests/test_databases.h"

#include <QGuiApplication>
#include <QLabel>
#include <QScreen>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>

#include <gtest/gtest.h>

using namespace repquib;
using repquib::testing::NoticeCatcher;
using repquib::testing::scalar;
using repquib::testing::TestDatabases;

namespace {

// Holds the databases, the data module and the click record for one test. stub() does not note the
// window for cleanup, so a test must also add the number to stubs.
class MenusTest : public ::testing::Test {
protected:
    // Registers a stand-in for a window and counts its openings.
    void stub(int window)
    {
        // The opener captures this, so it must not stay registered once the fixture is gone.
        registerWindow(window, [this, window] { opened.push_back(window); });
    }
    // The registry outlives each test, so the stubbed numbers get an empty opener here. Otherwise
    // a later click could call a lambda that points to a destroyed fixture.
    void TearDown() override
    {
        for (int window : stubs)
            registerWindow(window, WindowOpener());
    }

    TestDatabases dbs;
    // Declared after dbs because members are destroyed in reverse order: the data module goes
    // before the databases it came from.
    std::unique_ptr<TDMTab> dm = dbs.dataModule();
    std::vector<int> opened;
    std::vector<int> stubs;
};

} // namespace

TEST_F(MenusTest, MaintenanceMenuRefusesTheDropboxUpdateOnAProxyComputer)
{
    for (int window : {46, 105}) {
        stub(window);
        stubs.push_back(window);
    }
    // Seventy flags, all N except an S at index 37, the 38th character. That one flag is enough
    // for the menu to refuse window 46, while 105 still opens.
    QString proxy(70, QLatin1Char('N'));
    proxy[37] = QLatin1Char('S');
    TRepForDet020 menu(*dm, proxy);
    menu.show();
    menu.FormActivate();
    NoticeCatcher catcher;
    menuButton(&menu, QStringLiteral("Envia atualiz.para dropbox"))->click();
    menuButton(&menu, QStringLiteral("Recebe atualização amazon"))->click();
    // Exactly one notice and only 105 in the list: the refused click never reached the opener of
    // 46.
    EXPECT_EQ(catcher.notices, QStringList{QStringLiteral("VOCÊ ESTÁ COMO PREPOSTO - NÃO PODE EXECUTAR ESTE PROCESSO")});
    EXPECT_EQ(opened, std::vector<int>{105});

    TRepForDet020 central(*dm, QString(70, QLatin1Char('N')));
    menuButton(&central, QStringLiteral("Envia atualiz.para dropbox"))->click();
    // The list was not cleared, so 46 is appended to the 105 from the first menu.
    EXPECT_EQ(opened, (std::vector<int>{105, 46}));
}

TEST_F(MenusTest, ButtonsOpenTheirWindowsOrSayTheyAreNotAvailable)
{
    const struct {
        const char *caption;
        int window;
    } maintenance[] = {{"Distribuidora", 21}, {"Côres", 26}, {"S.t. por empresa x cliente", 84},
                       {"Grupos de clientes", 16}, {"Mauntençao lote", 97}, {"Ciclo do pedido", 82},
                       {"Por repres./cliente/ vend.", 80}, {"Exportação", 44}, {"Recupera pedidos", 41}};
    TRepForDet020 menu(*dm, QString());
    for (const auto &entry : maintenance) {
        stub(entry.window);
        stubs.push_back(entry.window);
        // Cleared for each caption so that the comparison also catches a button that opens a
        // second window.
        opened.clear();
        menuButton(&menu, QString::fromUtf8(entry.caption))->click();
        EXPECT_EQ(opened, std::vector<int>{entry.window}) << entry.caption;
        registerWindow(entry.window, WindowOpener());
    }
    // findChildren searches nested widgets too, so this counts the buttons inside all tiles.
    // Adding or removing a button means changing the number.
    EXPECT_EQ(menu.Tela1->findChildren<QPushButton *>().size(), 35);

    NoticeCatcher catcher;
    TRepForDet054 reports(*dm);
    // An empty opener makes the window count as unavailable. Setting it here keeps the result
    // independent of what was registered before.
    registerWindow(53, WindowOpener()); // as a version without that report
    ASSERT_FALSE(windowAvailable(53));
    menuButton(&reports, QStringLiteral("Pedidos efetivados no período"))->click();
    EXPECT_EQ(catcher.notices, QStringList{notAvailableMessage()});
}

TEST_F(MenusTest, ReportsMenuHasEighteenReports)
{
    TRepForDet054 reports(*dm);
    const struct {
        const char *caption;
        int window;
    } sample[] = {{"Fornecedores", 57}, {"Clientes", 55}, {"Preço compra x venda", 98},
                  {"Por vendedor - Ped. baixados", 78}, {"Débito de clientes", 81},
                  {"Curva abc - auxiliar de compras", 101}, {"Lote por vencimento", 102}};
    for (const auto &entry : sample) {
        stub(entry.window);
        stubs.push_back(entry.window);
        opened.clear();
        menuButton(&reports, QString::fromUtf8(entry.caption))->click();
        EXPECT_EQ(opened, std::vector<int>{entry.window}) << entry.caption;
    }
    EXPECT_EQ(reports.Tela1->findChildren<QPushButton *>().size(), 18);
}

TEST_F(MenusTest, ClientRegistrationReloadsTheClientList)
{
    // Only the first element names std::tuple; the two braced ones after it take their type from
    // it.
    for (const auto &[code, name, situation] : {std::tuple{1, "ZECA", 0}, {2, "ANA", 3}, {3, "BIA", 2}})
        insertRow(dm->QServ, schemaTable(QStringLiteral("CLIENTE")),
                  {{QStringLiteral("CODIGO"), code}, {QStringLiteral("NOME"), QString::fromLatin1(name)},
                   {QStringLiteral("SITUACAO"), situation}});
    // This opener does nothing, since the test looks at the query the click leaves open and not at
    // the window.
    registerWindow(8, [] {});
    stubs.push_back(8);
    TRepForDet020 menu(*dm, QString());
    menuButton(&menu, QStringLiteral("Clientes"))->click();
    ASSERT_TRUE(dm->QCli.isActive());
    // Three clients go in and two come back, with BIA as the current row although ZECA was
    // inserted first. This fits a list that omits ANA, with situation 3, and is sorted by name.
    EXPECT_EQ(dm->QCli.recordCount(), 2);
    EXPECT_EQ(dm->QCli.asString(QStringLiteral("NOME")), QStringLiteral("BIA"));
}

TEST_F(MenusTest, FunctionColumnPagesAndClosing)
{
    TRepForDet020 menu(*dm, QString());
    EXPECT_EQ(menu.windowTitle(), QStringLiteral("MENU MANUTENÇÃO"));
    EXPECT_EQ(menu.TitleLabel->text(), QStringLiteral("Manutenção/funções - 020"));
    menu.resize(1600, 900);
    menu.show();
    menu.FormActivate();
    ASSERT_TRUE(menu.Pag1->isChecked());
    QScrollBar *bar = menu.ScrollBox2->verticalScrollBar();
    menu.mostraPagina(3);
    EXPECT_TRUE(menu.Pag3->isChecked());
    // Page 3 moves the bar to its end and page 1 back to 0, with the matching radio button checked
    // each time.
    EXPECT_EQ(bar->value(), bar->maximum());
    menu.mostraPagina(1);
    EXPECT_EQ(bar->value(), 0);
    EXPECT_TRUE(menu.Pag1->isChecked());
    // While open, the menu has its name in PROGRAMASABERTOS; trimmed() ignores any padding in the
    // column.
    EXPECT_EQ(scalar(dm->DalmorLocalFB, QStringLiteral("select NOMEPROGRAMA from PROGRAMASABERTOS")).toString().trimmed(),
              QStringLiteral("RepForDet020"));

    QTest::keyClick(&menu, Qt::Key_Escape);
    // Waits until the window is hidden before counting rows, since closing must also have removed
    // the menu's entry.
    ASSERT_TRUE(QTest::qWaitFor([&] { return menu.isHidden(); }, kPatienceMs));
    EXPECT_EQ(scalar(dm->DalmorLocalFB, QStringLiteral("select count(*) from PROGRAMASABERTOS")).toInt(), 0);
}

TEST_F(MenusTest, ChartsMenuKeepsItsSizeAndClosesWithEsc)
{
    TRepForDet059 charts(*dm);
    charts.show();
    charts.FormActivate();
    EXPECT_EQ(charts.size(), QSize(718, 250));
    EXPECT_EQ(charts.CodAbe, 1);
    stub(60);
    stubs.push_back(60);
    menuButton(&charts, QStringLiteral("Desempenhos dos vendedores"))->click();
    EXPECT_EQ(opened, std::vector<int>{60});
    QTest::keyClick(&charts, Qt::Key_Escape);
    ASSERT_TRUE(QTest::qWaitFor([&] { return charts.isHidden(); }, kPatienceMs));
    // The size is compared again after closing, so neither the click nor the Esc key may have
    // changed it.
    EXPECT_EQ(charts.size(), QSize(718, 250));
}

TEST(WindowCatalogTest, TheProgramRegistersItsMenusAndLookups)
{
    // Registers again by itself, so stubs emptied by earlier tests do not matter. Only
    // availability is checked; no window is opened.
    registerApplicationWindows();
    for (int window : {2, 9, 10, 11, 13, 14, 16, 17, 18, 19, 20, 23, 24, 25, 26, 27, 28, 29, 30, 31, 32, 33, 34, 35, 36, 37, 38,
                       41, 43, 48, 54, 59, 66, 71, 72, 93, 94, 96, 97})
        EXPECT_TRUE(windowAvailable(window)) << window;
}

// Every tile of the reports menu shows whole on the screen the test runs on (a laptop's 1366 x 768
// in the program's list of tests): inside the work panel's rounded shape and its own, and inside
// the part of the work area on the screen. On an X server the window is activated at the size it
// is made with and maximised only afterwards: the shapes must follow the maximised size.
TEST_F(MenusTest, EveryTileOfTheReportsMenuShowsWhole)
{
    const QScreen *screen = QGuiApplication::primaryScreen();
    if (screen->size().width() < 1200)
        GTEST_SKIP() << "the menus are laid out for screens from 1200 pixels wide; a narrower one scrolls them";
    TRepForDet054 reports(*dm);
    reports.show();
    reports.resize(reports.size() * 3 / 4); // as activated before the maximising
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&reports));
    // Activation must happen at the reduced size, before the window grows. Without this wait the
    // shapes might be computed only at the final size and the test would prove nothing about
    // resizing.
    ASSERT_TRUE(QTest::qWaitFor([&] { return reports.isActiveWindow(); }, kPatienceMs));
    reports.setGeometry(screen->availableGeometry());
    // Lets pending resize and layout events run before the masks and positions are read.
    QCoreApplication::processEvents();
    // The viewport leaves out the scroll bars, so a button hidden behind one does not count as
    // visible.
    const QWidget *area = reports.findChild<QScrollArea *>(QStringLiteral("ScrollBox1"))->viewport();
    const QRegion panel = reports.Tela1->mask();
    // Direct children only, because QLabel is also a QFrame and labels inside the tiles would be
    // counted as tiles.
    const QList<QFrame *> tiles = reports.Tela1->findChildren<QFrame *>(QString(), Qt::FindDirectChildrenOnly);
    ASSERT_EQ(tiles.size(), 6);
    for (const QFrame *tile : tiles) {
        SCOPED_TRACE(tile->objectName().toStdString());
        for (const QPushButton *button : tile->findChildren<QPushButton *>()) {
            SCOPED_TRACE(button->text().toStdString());
            EXPECT_GE(button->width(), button->sizeHint().width()) << "the caption is cut";
            // Button geometry and tile mask share the tile's coordinates. Subtracting the mask
            // must leave nothing; a corner cut by the rounding would remain as a small region.
            const QRect inTile = button->geometry();
            // (QRegion::contains only tells whether the two meet.)
            EXPECT_TRUE(QRegion(inTile).subtracted(tile->mask()).isEmpty()) << "outside the tile's shape";
            // Shifted into the panel's coordinates: a button at (10, 20) in a tile at (300, 40) is
            // tested at (310, 60).
            EXPECT_TRUE(QRegion(inTile.translated(tile->pos())).subtracted(panel).isEmpty())
                << "outside the work panel's shape";
            const QRect onScreen(button->mapTo(area, QPoint(0, 0)), button->size());
            EXPECT_TRUE(area->rect().contains(onScreen)) << "outside the work area on the screen";
        }
    }
}
