/*
 * Guards each stage's process: it skips the stage outside the road test, ends it when it hangs,
 * and closes its windows afterwards.
 */
#include "tests/road/road_stage.h"

#include "tests/patience.h"

#include <QApplication>
#include <QPushButton>
#include <QTimer>
#include <QWidget>

#include <cstdio>
#include <cstdlib>

namespace repquib::testing::road {

namespace {

// A stage stuck in a window says where before its process is ended.
void reportStuckAndEnd(const User &user)
{
    const QWidget *modal = QApplication::activeModalWidget();
    std::fprintf(stderr, "The stage is stuck; the window on top: %s (%s)\nNotices so far:\n%s\n",
                 modal ? modal->metaObject()->className() : "none",
                 modal ? modal->windowTitle().toLocal8Bit().constData() : "",
                 user.notices().join(QLatin1Char('\n')).toLocal8Bit().constData());
    // _Exit runs no destructors and need not write out buffered text, so the report is flushed
    // first.
    std::fflush(stderr);
    std::_Exit(3);
}

} // namespace

void RoadStage::SetUp()
{
    if (!qEnvironmentVariableIsSet(kStageVariable))
        GTEST_SKIP() << "a stage of the road runs in the road test";
    auto *watchdog = new QTimer(qApp);
    watchdog->setSingleShot(true);
    QObject::connect(watchdog, &QTimer::timeout, [this] { reportStuckAndEnd(user); });
    // Shorter than the three patience periods the road test waits, so a stuck stage can name its
    // window before it is killed from outside.
    watchdog->start(2 * kPatienceMs);
}

QPushButton *RoadStage::function(const char *name)
{
    auto *button = widget<QPushButton>(user.mainWindow(), name);
    if (button && !button->isVisible()) {
        // The client list is clicked first so that F11 reaches it.
        user.click(widget<QWidget>(user.mainWindow(), "DBGridCli"));
        user.press(Qt::Key_F11);
        EXPECT_TRUE(waitUntil([button] { return button->isVisible(); })) << name << " is in neither half";
    }
    return button;
}

void RoadStage::TearDown()
{
    // GoogleTest calls this even after a skip or a fatal failure.
    User::closeDownTo(nullptr);
}

} // namespace repquib::testing::road
