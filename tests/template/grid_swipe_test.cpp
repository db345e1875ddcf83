#include "data/table_rows.h"
#include "tests/test_databases.h"
#include "ui/template/grid_swipe.h"

#include <QMouseEvent>
#include <QTableWidget>
#include <QTest>

#include <gtest/gtest.h>

using namespace repquib;
using repquib::testing::TestDatabases;

TEST(GridSwipe, MovesItsRowsAndStopsAtTheEnds)
{
    const TestDatabases dbs;
    auto dm = dbs.dataModule();
    for (int code = 1; code <= 40; ++code)
        insertRow(dm->QServ, schemaTable(QStringLiteral("GRUCLI")),
                  {{QStringLiteral("CODIGO"), code}, {QStringLiteral("DESCRICAO"), QStringLiteral("G%1").arg(code)}});
    SharedQuery &q = dm->QGruCli;
    q.setSql(QStringLiteral("select * from GRUCLI order by CODIGO"));
    q.open();

    int stop = 0;
    int waits = 0;
    const auto wait = [&waits](int) { ++waits; };
    const struct {
        int startRow;
        bool up;
        SwipeSteps steps;
        int endRow;
        int waits;
    } cases[] = {
        {0, true, {16, 31, 10}, 16, 16},   // lookups: 16 forward with a pause each
        {35, true, {16, 31, 10}, 39, 16},  // stops on the last row
        {39, false, {16, 31, 10}, 8, 31},  // 31 back
        {29, false, {12, 23, 0}, 6, 0},    // 23 back without pause: row 30 ends on row 7
        {0, true, {12, 23, 0}, 12, 0},
    };
    for (const auto &c : cases) {
        q.moveTo(c.startRow);
        waits = 0;
        RolaGrade(q, c.up, c.steps, stop, wait);
        EXPECT_EQ(q.recNo(), c.endRow) << "from " << c.startRow;
        EXPECT_EQ(waits, c.waits);
        EXPECT_EQ(stop, 1);
    }
}

// A one-finger swipe is a drag: far enough and mostly vertical. Shorter or sideways
// drags are no swipe, and the drag does not drag the selection along.
TEST(GridSwipe, ADragOfOneFingerOrTheMouseIsASwipe)
{
    QTableWidget grid(40, 2);
    grid.resize(300, 400);
    std::vector<bool> swipes;
    new GridSwipe(&grid, [&swipes](bool up) { swipes.push_back(up); });
    grid.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&grid));
    QWidget *surface = grid.viewport();
    const QPoint from(100, 200);
    const struct {
        QPoint travel;
        std::vector<bool> swipes;
    } cases[] = {
        {{0, -60}, {true}},   // up: forward
        {{5, 60}, {false}},   // down: back
        {{0, -20}, {}},       // too short: a click
        {{60, -45}, {}},      // sideways
    };
    for (const auto &c : cases) {
        swipes.clear();
        grid.setCurrentCell(5, 0);
        QTest::mousePress(surface, Qt::LeftButton, {}, from);
        const int pressed = grid.currentRow();
        for (int step = 1; step <= 3; ++step)
            QTest::mouseMove(surface, from + c.travel * step / 3);
        QTest::mouseRelease(surface, Qt::LeftButton, {}, from + c.travel);
        EXPECT_EQ(swipes, c.swipes) << c.travel.x() << "," << c.travel.y();
        EXPECT_EQ(grid.currentRow(), pressed) << "the drag leaves the row the press picked";
    }

    // A finger on a touch screen.
    QPointingDevice *screen = QTest::createTouchDevice();
    swipes.clear();
    QTest::touchEvent(surface, screen).press(0, from);
    QTest::touchEvent(surface, screen).move(0, from + QPoint(0, 30));
    QTest::touchEvent(surface, screen).move(0, from + QPoint(0, 70));
    QTest::touchEvent(surface, screen).release(0, from + QPoint(0, 70));
    EXPECT_EQ(swipes, std::vector<bool>{false});
}

// Two quick swipes from the same spot are two swipes, not a double click (which
// would start an order in the client list); a real double click still is one.
TEST(GridSwipe, TwoQuickSwipesAreNoDoubleClick)
{
    QTableWidget grid(40, 2);
    grid.resize(300, 400);
    std::vector<bool> swipes;
    new GridSwipe(&grid, [&swipes](bool up) { swipes.push_back(up); });
    int doubleClicks = 0;
    QObject::connect(&grid, &QTableWidget::doubleClicked, [&doubleClicks] { ++doubleClicks; });
    grid.show();
    QWidget *surface = grid.viewport();
    const QPoint from(100, 200);
    // What the platform sends for a second press soon after the first, at the same spot.
    const auto pressAgainQuickly = [surface, from] {
        const QPointF global = surface->mapToGlobal(QPointF(from));
        for (const QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonDblClick}) {
            QMouseEvent press(type, QPointF(from), global, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
            QCoreApplication::sendEvent(surface, &press);
        }
    };
    const auto dragUp = [surface, from] {
        QTest::mouseMove(surface, from + QPoint(0, -30));
        QTest::mouseMove(surface, from + QPoint(0, -60));
        QTest::mouseRelease(surface, Qt::LeftButton, {}, from + QPoint(0, -60));
    };
    QTest::mousePress(surface, Qt::LeftButton, {}, from);
    dragUp();
    pressAgainQuickly();
    dragUp();
    EXPECT_EQ(swipes, (std::vector<bool>{true, true}));
    EXPECT_EQ(doubleClicks, 0);

    QTest::mouseClick(surface, Qt::LeftButton, {}, from);
    pressAgainQuickly();
    QTest::mouseRelease(surface, Qt::LeftButton, {}, from);
    EXPECT_EQ(doubleClicks, 1);
}
