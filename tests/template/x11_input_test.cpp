// What a user types on a real X server while a long step runs on the window thread. The
// offscreen platform of the other tests hands a key over at once, so this program runs on an
// X server of its own and types with xdotool, as a keyboard does.
#include "tests/patience.h"
#include "tests/program_display.h"
#include "tests/test_fonts.h"
#include "ui/template/busy_repaint.h"

#include <QApplication>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QTimer>
#include <QWidget>
#include <QProcess>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstring>
#include <stdexcept>

namespace repquib::testing {
namespace {

// Records the text of the keys it gets, as the client list does its search (no blinking cursor
// whose timer would wake the event loop by chance).
class KeyRecorder : public QWidget {
public:
    KeyRecorder() { setFocusPolicy(Qt::StrongFocus); }
    QString typed;

protected:
    void keyPressEvent(QKeyEvent *event) override { typed += event->text(); }
};

TEST(BusyRepaint, KeysTypedDuringALongStepAreHandledOnceItEnds)
{
    KeyRecorder list;
    list.resize(200, 100);
    list.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&list));
    ASSERT_EQ(QProcess::execute(QStringLiteral("xdotool"), {QStringLiteral("windowfocus"), QStringLiteral("--sync"),
                                                          QString::number(list.winId())}),
              0);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&list));

    // The step: it repaints while the keys are typed. Once the typing is over, a question to the
    // server (the modifier keys) makes sure the program has read the keys, and a last repaint.
    QProcess typing;
    typing.start(QStringLiteral("xdotool"), {QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("20"),
                                             QStringLiteral("ab1")});
    ASSERT_TRUE(typing.waitForStarted(kPatienceMs));
    while (!typing.waitForFinished(10))
        repaintKeepingInput();
    QGuiApplication::queryKeyboardModifiers();
    repaintKeepingInput();
    EXPECT_EQ(list.typed, QString()) << "nothing is handled during the step";

    // Back in the event loop, with nothing else to wake it: one pass, waiting for something to do.
    QTimer patience; // ends the wait if nothing else does
    patience.setSingleShot(true);
    patience.start(kPatienceMs);
    QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    EXPECT_EQ(list.typed, QStringLiteral("ab1"));
}

// Work too long for the window thread (the engine's backup of a database) runs beside it: the
// window thread's timers run and its windows repaint meanwhile, the keys typed wait for the work's
// end and are handled then, and what the work throws reaches its caller.
TEST(BusyRepaint, KeysTypedWhileWorkRunsOffTheWindowThreadAreHandledOnceItEnds)
{
    KeyRecorder list;
    list.resize(200, 100);
    list.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&list));
    ASSERT_EQ(QProcess::execute(QStringLiteral("xdotool"), {QStringLiteral("windowfocus"), QStringLiteral("--sync"),
                                                          QString::number(list.winId())}),
              0);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&list));

    std::atomic<int> ticks = 0;
    QTimer window;
    QObject::connect(&window, &QTimer::timeout, [&ticks] { ++ticks; });
    window.start(5);
    int ticksWhenTyped = -1;
    EXPECT_THROW(runOffTheWindowThread([&ticks, &ticksWhenTyped] {
                     QProcess typing;
                     typing.start(QStringLiteral("xdotool"), {QStringLiteral("type"), QStringLiteral("--delay"),
                                                              QStringLiteral("20"), QStringLiteral("ab1")});
                     typing.waitForFinished(kPatienceMs);
                     ticksWhenTyped = ticks;
                     throw std::runtime_error("disco cheio");
                 }),
                 std::runtime_error);
    window.stop();
    EXPECT_GT(ticksWhenTyped, 0) << "the window thread's timers ran during the work";
    EXPECT_EQ(list.typed, QString()) << "nothing is handled during the work";

    QGuiApplication::queryKeyboardModifiers();
    QTimer patience; // ends the wait if nothing else does
    patience.setSingleShot(true);
    patience.start(kPatienceMs);
    QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    EXPECT_EQ(list.typed, QStringLiteral("ab1"));
}

} // namespace
} // namespace repquib::testing

int main(int argc, char **argv)
{
    const bool listing = std::any_of(argv, argv + argc, [](const char *argument) {
        return std::strcmp(argument, "--gtest_list_tests") == 0;
    });
    ::testing::InitGoogleTest(&argc, argv);
    if (listing)
        return RUN_ALL_TESTS();
    const repquib::testing::XServer x;
    if (x.display().isEmpty()) {
        fprintf(stderr, "no X server (Xvfb) could be started\n");
        return 1;
    }
    qputenv("DISPLAY", x.display().toLocal8Bit());
    qputenv("QT_QPA_PLATFORM", "xcb");
    repquib::testing::useTheTestFonts();
    int result = 0;
    {
        QApplication application(argc, argv);
        result = RUN_ALL_TESTS();
    }
    return result;
}
