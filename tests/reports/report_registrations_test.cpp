// The program's window catalog opens every report and chart window, and the
// settlement dialog with its order, each modally in its own shell.
#include "main_window/charts_menu_059.h"
#include "main_window/menu_tiles.h"
#include "main_window/reports_menu_054.h"
#include "app/window_registrations.h"
#include "finance/settlement_dialog_083.h"
#include "tests/test_databases.h"
#include "ui/template/window_catalog.h"
#include "ui/template/window_references.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QTimer>

#include <gtest/gtest.h>

using namespace repquib;
using repquib::testing::TestDatabases;

namespace {

// What the modal window that a call opened was, read before it is closed again.
struct Opened {
    // Stays empty when no window came up or when the catalog's reference for the name is not this
    // very window, so comparing the name checks both. Likewise `pedido` keeps -1 for any window
    // but the settlement.
    QString registeredAs;
    QString title;
    int pedido = -1;
};

// Runs an opening and closes the modal window it shows as soon as it is up.
template <typename Open>
Opened whileOpen(Open open)
{
    Opened seen;
    // Posted before the opening, because open() doesn't return while the modal window is up. The
    // timer fires in that window's own event loop.
    QTimer::singleShot(0, [&seen] {
        auto *window = qobject_cast<TelaPadrao *>(QApplication::activeModalWidget());
        if (!window)
            return;
        const QString name = window->parameters().registeredName;
        if (windowReference(name) == window)
            seen.registeredAs = name;
        seen.title = window->TitleLabel->text();
        if (auto *settlement = qobject_cast<TRepForDet083 *>(window))
            seen.pedido = settlement->Pedido;
        // Comes last, after everything is read, since it ends the modal loop and lets open()
        // return.
        window->reject();
    });
    open();
    return seen;
}

// Points the global DMTab at this test's data module and registers the windows before each test.
class ReportRegistrationsTest : public ::testing::Test {
protected:
    ReportRegistrationsTest()
    {
        DMTab = dm.get();
        registerApplicationWindows();
    }

    // Declared before `dm`, so the databases are made first and destroyed after the data module
    // that uses them.
    TestDatabases dbs;
    std::unique_ptr<TDMTab> dm = dbs.dataModule();
};

} // namespace

TEST_F(ReportRegistrationsTest, EveryReportAndChartWindowOpensInItsShell)
{
    for (int number : {53, 55, 56, 57, 58, 60, 61, 62, 63, 65, 70, 74, 78, 81, 91, 98, 99, 100, 101, 102, 103}) {
        SCOPED_TRACE(number);
        const Opened seen = whileOpen([number] { openWindow(number); });
        // The number is padded to three digits in the name, 53 giving "RepForDet053". The title is
        // checked with the bare number, which also matches a title ending in "053".
        EXPECT_EQ(seen.registeredAs, QStringLiteral("RepForDet%1").arg(number, 3, 10, QLatin1Char('0')));
        EXPECT_TRUE(seen.title.endsWith(QString::number(number))) << seen.title.toStdString();
    }
    const Opened settlement = whileOpen([] { openWindow(83, {{QStringLiteral("Pedido"), 4711}}); });
    EXPECT_EQ(settlement.registeredAs, QStringLiteral("RepForDet083"));
    EXPECT_EQ(settlement.pedido, 4711);
}

// Opens windows through the menu buttons, found by their exact captions. The titles are compared
// whole, down to the two spaces in "Desempenho  gráfico".
TEST_F(ReportRegistrationsTest, TheMenusOpenTheirWindows)
{
    TRepForDet054 reports(*dm);
    const Opened orders = whileOpen([&] { menuButton(&reports, QStringLiteral("Pedidos efetivados no período"))->click(); });
    EXPECT_EQ(orders.title, QStringLiteral("Relatório de pedidos efetivados no período - 053"));
    const Opened lots = whileOpen([&] { menuButton(&reports, QStringLiteral("Lote por vencimento"))->click(); });
    EXPECT_EQ(lots.title, QStringLiteral("Relação de lotes - 102"));

    TRepForDet059 charts(*dm);
    const Opened daily = whileOpen([&] { menuButton(&charts, QStringLiteral("Desempenhos diário de vendas"))->click(); });
    EXPECT_EQ(daily.title, QStringLiteral("Desempenho  gráfico de vendas no período - 103"));
}
