// The lookup template as a user drives it, on the region lookup: typing, Backspace,
// the list view, the scroll buttons, the keyboard and every way of closing.
#include "data/computer_flags.h"
#include "tests/lookup/lookup_fixture.h"
#include "tests/patience.h"
#include "ui/lookup/city_lookup_019.h"
#include "ui/lookup/class_lookup_025.h"
#include "ui/lookup/client_group_lookup_017.h"
#include "ui/lookup/client_lookup_031.h"
#include "ui/lookup/colour_lookup_027.h"
#include "ui/lookup/lookup_grid_model.h"
#include "ui/lookup/manufacturer_lookup_023.h"
#include "ui/lookup/product_lookup_033.h"
#include "ui/lookup/region_lookup_011.h"
#include "ui/template/window_references.h"

#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

using namespace repquib;
using repquib::testing::kPatienceMs;
using repquib::testing::LookupFixture;

namespace {

// Opens the region lookup on 33 rows and drives it through key presses, mouse clicks and its own
// handlers, then checks the widgets and the shared query side by side. The query's current row is
// the pick, so the tests follow it through searching, scrolling and closing. Closing with a fade
// and scrolling by timer finish later, in the event loop, so those tests wait before they check
// the outcome.
class RegionWindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::vector<std::pair<int, QString>> rows;
        // The code is padded to two digits so that text order equals number order; without it
        // REGIAO 10 would sort before REGIAO 2. By description the list is NORTE (33), REGIAO 01
        // to 30, SUL DE MINAS (32), ZONA SUL (31).
        for (int code = 1; code <= 30; ++code)
            rows.emplace_back(code, QStringLiteral("REGIAO %1").arg(code, 2, 10, QLatin1Char('0')));
        rows.emplace_back(31, QStringLiteral("ZONA SUL"));
        rows.emplace_back(32, QStringLiteral("SUL DE MINAS"));
        rows.emplace_back(33, QStringLiteral("NORTE"));
        f.insertCodes(QStringLiteral("REGIAO"), QStringLiteral("DESCRICAO"), rows);
        window.show();
        // Called directly, so the list is loaded without waiting for the platform to activate the
        // window.
        window.FormActivate();
    }

    // This is the same query object the window works on, so rows moved by either side are seen by
    // the other.
    SharedQuery &q() { return f.dm().QReg; }
    int current() { return LookupFixture::currentCode(q()); }
    int gridRow() { return window.Grade->currentIndex().row(); }

    LookupFixture f;
    // Declared after the fixture because it is built from its data module: members are built in
    // order and destroyed in reverse, so the window goes first.
    TRepForDet011 window{f.dm()};
};

} // namespace

TEST_F(RegionWindowTest, TypingSearchesBackspaceToEmptyReloadsAndEscClosesOnThePick)
{
    EXPECT_EQ(current(), 31) << "the last region by description";
    EXPECT_EQ(gridRow(), q().recNo());
    EXPECT_EQ(window.Grade->columnWidth(0), 60);
    EXPECT_EQ(window.Grade->columnWidth(1), 360);
    EXPECT_EQ(window.CodAbe, 1);
    EXPECT_TRUE(window.Lista->isHidden());

    // The keys go to the grid, not to the edit field; the window collects the accepted ones in
    // Edit1 and shows them in Label3.
    QTest::keyClicks(window.Grade, QStringLiteral("s'u+l"));
    EXPECT_EQ(window.Edit1->text(), QStringLiteral("SUL")) << "the quote and the plus are not search keys";
    EXPECT_EQ(window.Label3->text(), QStringLiteral("SUL"));
    std::vector<int> found = LookupFixture::codes(q());
    // Sorted because the query returns the rows by description, where SUL DE MINAS (32) comes
    // before ZONA SUL (31).
    std::sort(found.begin(), found.end());
    EXPECT_EQ(found, (std::vector<int>{31, 32}));
    EXPECT_EQ(q().recNo(), 0);
    EXPECT_EQ(window.gridModel().rowCount(), 2);

    // SUL shrinks to SU, then S, then nothing; the last step brings back all 33 rows.
    for (int i = 0; i < 3; ++i)
        QTest::keyClick(window.Grade, Qt::Key_Backspace);
    EXPECT_EQ(window.Edit1->text(), QString());
    EXPECT_EQ(window.Label3->text(), QString());
    EXPECT_EQ(q().recordCount(), 33);
    EXPECT_EQ(current(), 33) << "the full list by description with its first row current";

    QTest::keyClick(window.Grade, Qt::Key_Down);
    QTest::keyClick(window.Grade, Qt::Key_Down);
    EXPECT_EQ(q().recNo(), 2) << "arrow keys move the current row";
    // Edit1 is already empty here, so the text doesn't change, yet the list is still reloaded and
    // the row goes from 2 back to 0.
    QTest::keyClick(window.Grade, Qt::Key_Backspace);
    EXPECT_EQ(q().recNo(), 0) << "Backspace on an empty text reloads the full list";

    QTest::keyClicks(window.Grade, QStringLiteral("n%e"));
    EXPECT_EQ(LookupFixture::codes(q()), std::vector<int>{33}) << "an N followed somewhere by an E";
    // The keys are added to the text already typed, giving N%EXYZ. Three Backspaces then return to
    // N%E, which finds region 33 again.
    QTest::keyClicks(window.Grade, QStringLiteral("xyz"));
    EXPECT_EQ(current(), -1) << "no match: the caller's read will fail and it uses its default";
    QTest::keyClick(window.Grade, Qt::Key_Backspace);
    QTest::keyClick(window.Grade, Qt::Key_Backspace);
    QTest::keyClick(window.Grade, Qt::Key_Backspace);
    EXPECT_EQ(current(), 33);

    QTest::keyClick(window.Grade, Qt::Key_Escape);
    EXPECT_TRUE(window.fader().fadeOutRunning()) << "Esc closes with the fade-out; it is not a cancel";
    // The window is hidden only when the fade ends, so the final checks wait for that; ASSERT
    // stops the test if it never happens.
    ASSERT_TRUE(QTest::qWaitFor([&] { return window.isHidden(); }, kPatienceMs));
    EXPECT_EQ(current(), 33);
    EXPECT_EQ(f.registryRows(), 0);
}

TEST_F(RegionWindowTest, ListViewShowsEveryRegionAndAPickLeavesTheWholeTableOnIt)
{
    // Narrows the grid to two rows first, to show that the list view doesn't follow the search.
    QTest::keyClicks(window.Grade, QStringLiteral("sul"));
    window.MudaConsultaClick();
    ASSERT_TRUE(window.Lista->isVisible());
    EXPECT_TRUE(window.Grade->isHidden());
    EXPECT_EQ(window.Lista->count(), 33) << "every region, also during a search";
    const int row = window.Lista->currentRow();
    // currentRow() is -1 with nothing selected, and item(-1) would be a null pointer on the next
    // step.
    ASSERT_GE(row, 0);
    EXPECT_EQ(window.Lista->item(row)->text(), q().asString(QStringLiteral("DESCRICAO")))
        << "the current region is selected";

    // value(0) gives a null pointer when nothing is found, where indexing an empty list would
    // fail; the ASSERT below turns that into a clean stop.
    QListWidgetItem *norte = window.Lista->findItems(QStringLiteral("NORTE"), Qt::MatchExactly).value(0);
    ASSERT_NE(norte, nullptr);
    // Item views receive mouse events on their viewport, and visualItemRect() is given in viewport
    // coordinates.
    QTest::mouseClick(window.Lista->viewport(), Qt::LeftButton, {},
                      window.Lista->visualItemRect(norte).center());
    // NORTE was not in the search result, so the pick replaced the two found rows with the full
    // table.
    EXPECT_EQ(q().recordCount(), 33) << "the whole table in the database's order";
    EXPECT_EQ(current(), 33);

    // The same handler switches both ways: the first call showed the list, this one brings the
    // grid back.
    window.MudaConsultaClick();
    EXPECT_TRUE(window.Lista->isHidden());
    EXPECT_TRUE(window.Grade->isVisible());
    EXPECT_EQ(gridRow(), q().recNo()) << "the grid stands on the picked region";

    window.MudaConsultaClick();
    window.LBDblClick();
    ASSERT_TRUE(QTest::qWaitFor([&] { return window.isHidden(); }, kPatienceMs));
    EXPECT_EQ(current(), 33);
}

TEST_F(RegionWindowTest, ScrollButtonsMoveTheirStepsAndStopAtTheEnd)
{
    // The window opens on the last row, so the query is moved to the first to leave room for
    // scrolling down.
    q().first();
    QTest::mouseClick(window.RolaAbaixo, Qt::LeftButton);
    // Scrolling runs on Timer1, so the row is final only once the timer has stopped.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !window.Timer1->isActive(); }, kPatienceMs));
    EXPECT_EQ(q().recNo(), 14);
    EXPECT_EQ(gridRow(), 14);
    // Starts at row 27 of 33 (counted from 0). A full step of 14 would reach 41, so the scroll has
    // to stop at 32.
    q().moveTo(q().recordCount() - 6);
    QTest::mouseClick(window.RolaAbaixo, Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !window.Timer1->isActive(); }, kPatienceMs));
    EXPECT_EQ(q().recNo(), q().recordCount() - 1) << "stops on the last row";
    QTest::mouseClick(window.RolaAcima, Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !window.Timer1->isActive(); }, kPatienceMs));
    // 32 less a full step of 14 is 18, which is the count of 33 less 15.
    EXPECT_EQ(q().recNo(), q().recordCount() - 15);

    window.RolaGradeSwipe(true);
    EXPECT_EQ(q().recNo(), q().recordCount() - 1) << "an upward swipe moves forward";
    window.RolaGradeSwipe(false);
    // 32 less 31 leaves row 1, so the swipe moves by a fixed step and does not just jump to the
    // first row.
    EXPECT_EQ(q().recNo(), q().recordCount() - 32) << "a downward swipe moves 31 rows back";
}

TEST_F(RegionWindowTest, KeyboardBarIsTallerAndTheOptionStringCanSwitchItOff)
{
    window.MostraTeclado();
    EXPECT_EQ(window.TecOri, 1);
    EXPECT_EQ(window.TelaTop->height(), window.TelaTopHeightSalva + 161);
    // The back image has two roles: with the keyboard shown it only hides it, and otherwise it
    // closes the window.
    QTest::mouseClick(window.Image1, Qt::LeftButton);
    EXPECT_EQ(window.TecOri, 0) << "the back image first hides the keyboard";
    EXPECT_FALSE(window.fader().fadeOutRunning());
    EXPECT_EQ(window.TelaTop->height(), window.TelaTopHeightSalva);

    // 62 times N followed by S puts the S at position 63, counted from 1. It is written before the
    // second window is built, so that window starts with the option set.
    GravaParametro(f.dm(), QString(62, QLatin1Char('N')) + QLatin1Char('S'));
    TRepForDet011 off(f.dm());
    off.show();
    off.FormActivate();
    off.MostraTeclado();
    EXPECT_EQ(off.TecOri, 0) << "position 63 switches the keyboard off";
}

TEST_F(RegionWindowTest, MinimiseAllAlsoMinimisesTheLookup)
{
    QWidget mainWindow;
    // The handler finds the main window through this named reference, so a plain widget can stand
    // in for it.
    setWindowReference(QStringLiteral("RepFor001"), &mainWindow);
    mainWindow.show();
    window.ATClick();
    EXPECT_TRUE(mainWindow.isMinimized());
    EXPECT_TRUE(window.isMinimized());
    // mainWindow is a local object, so its reference is cleared before it is destroyed; otherwise
    // a dangling pointer would stay behind for later tests.
    setWindowReference(QStringLiteral("RepFor001"), nullptr);
}

// Every way of closing leaves the current row as the pick; each window closes with
// the fade-out or at once as its callers know it.
TEST(LookupPickPaths, EachActionClosesWithItsStyleAndKeepsTheCurrentRow)
{
    LookupFixture f;
    f.fillCatalogue();
    enum Action { Select, Enter, Esc, GridDoubleClick, BackImage };
    const auto act = [](ConsultaPadrao &w, Action action) {
        switch (action) {
        case Select:
            QTest::mouseClick(w.Seleciona, Qt::LeftButton);
            break;
        case Enter:
            QTest::keyClick(w.Grade, Qt::Key_Return);
            break;
        case Esc:
            QTest::keyClick(w.Grade, Qt::Key_Escape);
            break;
        case GridDoubleClick:
            QTest::mouseDClick(w.Grade->viewport(), Qt::LeftButton, {}, QPoint(5, 5));
            break;
        case BackImage:
            QTest::mouseClick(w.Image1, Qt::LeftButton);
            break;
        }
    };
    // atOnce belongs to the pair of window and action, not to the window alone: the city lookup
    // closes at once on Esc and Enter but fades on a double click, and the manufacturer lookup
    // closes at once on the back image but fades on Enter.
    const struct {
        const char *name;
        std::function<ConsultaPadrao *(TDMTab &)> open;
        Action action;
        bool atOnce;
    } cases[] = {
        {"region SELECIONA", [](TDMTab &dm) { return new TRepForDet011(dm); }, Select, false},
        {"region back image", [](TDMTab &dm) { return new TRepForDet011(dm); }, BackImage, false},
        {"city Esc", [](TDMTab &dm) { return new TRepForDet019(dm); }, Esc, true},
        {"city Enter", [](TDMTab &dm) { return new TRepForDet019(dm); }, Enter, true},
        {"city double click", [](TDMTab &dm) { return new TRepForDet019(dm); }, GridDoubleClick, false},
        {"client group SELECIONA", [](TDMTab &dm) { return new TRepForDet017(dm); }, Select, true},
        {"colour Esc", [](TDMTab &dm) { return new TRepForDet027(dm); }, Esc, true},
        {"class Esc", [](TDMTab &dm) { return new TRepForDet025(dm); }, Esc, false},
        {"manufacturer back image", [](TDMTab &dm) { return new TRepForDet023(dm); }, BackImage, true},
        {"manufacturer Enter", [](TDMTab &dm) { return new TRepForDet023(dm); }, Enter, false},
        {"client SELECIONA", [](TDMTab &dm) { return new TRepForDet031(dm); }, Select, true},
        {"client double click", [](TDMTab &dm) { return new TRepForDet031(dm); }, GridDoubleClick, false},
        {"product SELECIONA", [](TDMTab &dm) { return new TRepForDet033(dm); }, Select, true},
        {"product Esc", [](TDMTab &dm) { return new TRepForDet033(dm); }, Esc, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // Owns the window for one round, so it is destroyed before the next one opens on the same
        // data module.
        std::unique_ptr<ConsultaPadrao> window(c.open(f.dm()));
        window->show();
        window->FormActivate();
        QTest::keyClick(window->Grade, Qt::Key_Down);
        // Read after the key press and not assumed to be one further: the region lookup opens on
        // its last row, where Down has nowhere to go.
        const int row = window->resultQuery().recNo();
        act(*window, c.action);
        // Checked straight after the action, before the event loop runs again: a window is either
        // hidden already or still visible with its fade running, never both.
        EXPECT_EQ(window->isHidden(), c.atOnce);
        EXPECT_EQ(window->fader().fadeOutRunning(), !c.atOnce);
        ASSERT_TRUE(QTest::qWaitFor([&] { return window->isHidden(); }, kPatienceMs));
        // Checked again once hidden, so that neither the closing nor the end of the fade may move
        // or empty the query.
        EXPECT_EQ(window->resultQuery().recNo(), row);
        EXPECT_TRUE(window->resultQuery().hasCurrentRow());
        EXPECT_EQ(f.registryRows(), 0);
    }
}
