/*
 * Drives template windows through their life against test databases: activation registers a window
 * under a code, closing fades it out and deletes its row, and minimising reaches other windows by
 * their registered names. The on-screen keyboard is followed as it moves in and out of the title
 * bar, which changes what a click on the back image does. Tests call FormActivate themselves after
 * show, so the first-activation work has been done before anything is checked.
 */
#include "data/computer_flags.h"
#include "tests/patience.h"
#include "tests/test_databases.h"
#include "ui/template/open_window_registry.h"
#include "ui/template/screen_template.h"
#include "ui/template/touch_keyboard.h"
#include "ui/template/window_references.h"

#include <QFrame>
#include <QLayout>
#include <QLabel>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

using namespace repquib;
using repquib::testing::kPatienceMs;
using repquib::testing::scalar;
using repquib::testing::TestDatabases;

namespace {

int registryRows(TDMTab &dm)
{
    return scalar(dm.DalmorLocalFB, QStringLiteral("select count(*) from PROGRAMASABERTOS")).toInt();
}

// Every window built from this carries the same one-name minimise list. An empty name keeps the
// window out of the registry.
TemplateParameters reportWindow(const QString &name)
{
    TemplateParameters p;
    p.title = QStringLiteral("Janela de teste - 999");
    p.registeredName = name;
    p.minimiseList = {QStringLiteral("RepForDet054")};
    return p;
}

// The overrides only count, without calling the base versions, so a test can tell how many times
// the template ran each step.
class CountingWindow : public TelaPadrao {
public:
    using TelaPadrao::TelaPadrao;
    int pointsA = 0;
    int pointsB = 0;
    int closes = 0;

protected:
    void pointA() override { ++pointsA; }
    void pointB() override { ++pointsB; }
    void closeSteps() override { ++closes; }
};

class ScreenTemplateTest : public ::testing::Test {
protected:
    // Declared before dm because members are destroyed in reverse order: the data module goes
    // first, while the databases it uses still exist.
    TestDatabases dbs;
    std::unique_ptr<TDMTab> dm = dbs.dataModule();
};

} // namespace

TEST_F(ScreenTemplateTest, RegistryCodesGrowFromTheHighest)
{
    EXPECT_EQ(RegistraPrograma(*dm, QStringLiteral("RepForDet011")), 1) << "empty registry";
    EXPECT_EQ(RegistraPrograma(*dm, QStringLiteral("RepForDet014")), 2);
    EXPECT_EQ(RegistraPrograma(*dm, QStringLiteral("RepForDet018")), 3);
    // The next code is the highest one present plus one, so the gap left at 2 is not filled. A
    // code therefore identifies a window only while its row exists: 4 is handed out again once
    // removed.
    RemovePrograma(*dm, 2);
    EXPECT_EQ(RegistraPrograma(*dm, QStringLiteral("RepForDet020")), 4) << "codes 1 and 3 give 4";
    RemovePrograma(*dm, 4);
    EXPECT_EQ(RegistraPrograma(*dm, QStringLiteral("RepForDet053")), 4) << "the highest code is reused";
    EXPECT_EQ(registryRows(*dm), 3);
}

TEST_F(ScreenTemplateTest, FirstActivationRunsOnceAndCloseRemovesTheRow)
{
    // Stored before the window is built, so that the text is there to be read into Par by the time
    // activation is over.
    GravaParametro(*dm, QStringLiteral("PARAMETROS"));
    {
        CountingWindow window(*dm, reportWindow(QStringLiteral("RepForDet053")));
        window.show();
        window.FormActivate();
        window.FormActivate();
        EXPECT_EQ(window.pointsA, 1);
        EXPECT_EQ(window.pointsB, 1);
        EXPECT_EQ(window.Par, QStringLiteral("PARAMETROS"));
        EXPECT_EQ(window.CodAbe, 1);
        EXPECT_EQ(registryRows(*dm), 1) << "a second activation does not register again";
        EXPECT_EQ(windowReference(QStringLiteral("RepForDet053")), &window);

        // Esc only starts the fade, and the window hides later, which is why the test waits before
        // checking. Two key presses must still give a single run of closeSteps.
        QTest::keyClick(&window, Qt::Key_Escape);
        EXPECT_TRUE(window.fader().fadeOutRunning());
        QTest::keyClick(&window, Qt::Key_Escape); // a second Esc during the fade changes nothing
        ASSERT_TRUE(QTest::qWaitFor([&] { return window.isHidden(); }, kPatienceMs));
        EXPECT_EQ(window.closes, 1);
        EXPECT_EQ(registryRows(*dm), 0);
    }
    // Checked once the inner scope has destroyed the window: a reference left under its name would
    // be a dangling pointer for the next lookup.
    EXPECT_EQ(windowReference(QStringLiteral("RepForDet053")), nullptr);
}

TEST_F(ScreenTemplateTest, EscOnlyClosesWindowsThatBindIt)
{
    TemplateParameters p = reportWindow(QString());
    p.escCloses = false;
    CountingWindow window(*dm, p);
    window.show();
    window.FormActivate();
    QTest::keyClick(&window, Qt::Key_Escape);
    EXPECT_FALSE(window.fader().fadeOutRunning());
    EXPECT_TRUE(window.isVisible());
    EXPECT_EQ(window.CodAbe, 0) << "a window without a registered name stays out of the registry";
}

TEST_F(ScreenTemplateTest, KeyboardShowsInTheTitleBarAndTheBackImageHidesItFirst)
{
    CountingWindow window(*dm, reportWindow(QStringLiteral("RepForDet055")));
    window.show();
    window.FormActivate();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    window.MostraTeclado();
    EXPECT_EQ(window.TecOri, 1);
    EXPECT_TRUE(window.TouchKeyboard1->isVisible());
    EXPECT_FALSE(window.TelaRodaPe->isVisible());
    EXPECT_FALSE(window.Teclado->isVisible());
    window.MostraTeclado();
    EXPECT_EQ(window.TecOri, 1) << "showing twice changes nothing";

    // The bar docked below keeps the back image and the title inside the window, and its keys
    // readable, though this window asks for no more than its saved bar height.
    window.layout()->activate();
    QCoreApplication::processEvents();
    const QRect inside = window.rect();
    for (QWidget *part : {static_cast<QWidget *>(window.Image1), static_cast<QWidget *>(window.TitleLabel)}) {
        SCOPED_TRACE(part->objectName().toStdString());
        EXPECT_TRUE(part->isVisible());
        EXPECT_TRUE(inside.contains(QRect(part->mapTo(&window, QPoint(0, 0)), part->size())));
    }
    EXPECT_LE(window.TelaTop->height(), window.height() / 2) << "at most half the window";
    EXPECT_GE(window.TouchKeyboard1->height(), TouchKeyboard::readableHeight());

    // The user clicks where the back image is, with the keyboard showing.
    const auto clickBackImage = [&window] {
        window.layout()->activate();
        QCoreApplication::processEvents();
        // A failed ASSERT inside the lambda leaves only the lambda, not the test, so the checks
        // after the call still run.
        ASSERT_TRUE(window.Image1->isVisible()) << "the back image stays while the keyboard shows";
        const QPoint at = window.Image1->mapTo(&window, window.Image1->rect().center());
        ASSERT_EQ(window.childAt(at), window.Image1);
        // The click goes to the native window at a position instead of to Image1 directly, so Qt
        // picks the receiver as it would for a user. The childAt check above makes sure nothing
        // covers the image at that point.
        QTest::mouseClick(window.windowHandle(), Qt::LeftButton, {}, at);
    };
    clickBackImage();
    EXPECT_EQ(window.TecOri, 0);
    EXPECT_FALSE(window.fader().fadeOutRunning()) << "the first click only hides the keyboard";
    // Hiding the keyboard must undo everything showing it changed: bar height, footer and title
    // wrapping.
    EXPECT_EQ(window.TelaTop->height(), 74);
    EXPECT_TRUE(window.TelaRodaPe->isVisible());
    EXPECT_TRUE(window.TitleLabel->isVisible());
    EXPECT_FALSE(window.TitleLabel->wordWrap()) << "the title is back at its size";
    window.EscondeTeclado();
    EXPECT_EQ(window.TecOri, 0);
    clickBackImage();
    // On a busy machine the fade-out may already have ended when the click returns.
    EXPECT_TRUE(window.fader().fadeOutRunning() || !window.isVisible()) << "the second closes";
}

TEST_F(ScreenTemplateTest, KeyboardSwitchedOffByTheComputersOptions)
{
    QString flags(70, QLatin1Char('N'));
    // Only this position differs from N, so the ignored click below comes down to this one flag.
    flags[62] = QLatin1Char('S');
    GravaParametro(*dm, flags);
    CountingWindow window(*dm, reportWindow(QStringLiteral("RepForDet056")));
    window.show();
    window.FormActivate();
    QTest::mouseClick(window.Teclado, Qt::LeftButton);
    EXPECT_EQ(window.TecOri, 0);
    EXPECT_FALSE(window.TouchKeyboard1->isVisible());
}

TEST_F(ScreenTemplateTest, MinimiseAllMinimisesTheRegisteredWindowsOfItsList)
{
    QWidget mainWindow;
    // The main window is a plain widget entered by hand under its name. It is minimised although
    // the list holds only RepForDet054, so it does not depend on the list.
    setWindowReference(QStringLiteral("RepFor001"), &mainWindow);
    mainWindow.show();
    CountingWindow listed(*dm, reportWindow(QStringLiteral("RepForDet054")));
    CountingWindow unlisted(*dm, reportWindow(QStringLiteral("RepForDet020")));
    CountingWindow self(*dm, reportWindow(QStringLiteral("RepForDet053")));
    // Activation has to come before ATClick, since a window gets its registry row there.
    for (CountingWindow *w : {&listed, &unlisted, &self}) {
        w->show();
        w->FormActivate();
    }
    self.ATClick();
    EXPECT_TRUE(mainWindow.isMinimized());
    EXPECT_TRUE(listed.isMinimized());
    EXPECT_FALSE(unlisted.isMinimized()) << "not in this window's list";
    EXPECT_FALSE(self.isMinimized());

    // A window whose parameters say so (the lookups) goes down with the others.
    TemplateParameters lookup = reportWindow(QStringLiteral("RepForDet011"));
    // Its own name is not in the list either, so only this setting makes the window minimise
    // itself.
    lookup.minimiseAllIncludesSelf = true;
    CountingWindow itself(*dm, lookup);
    itself.show();
    itself.FormActivate();
    itself.ATClick();
    EXPECT_TRUE(itself.isMinimized());
}
