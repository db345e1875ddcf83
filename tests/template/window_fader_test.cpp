/*
 * Checks that a window fades in and out step by step and closes once at the end. Most tests call
 * the two tick handlers themselves and count the calls, so their results do not hang on timing;
 * the last one lets the real timers run and compares the whole series of opacities. FormShow()
 * starts the fade-in and FechaTela() the fade-out, which goes on from the opacity reached by then.
 * FadedWindow holds the window, its fader and a filter that counts close events.
 */
#include "ui/template/window_fader.h"

#include "tests/template/close_counter.h"

#include <QEvent>
#include <QList>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

namespace repquib {
namespace {

// Counts the close events a window receives.
// Parameters for driving the ticks by hand: without the event processing of the
// fade-in, the running timers cannot slip ticks of their own in between.
FadeParameters byHand(FadeParameters parameters = {})
{
    parameters.fadeInProcessesEvents = false;
    return parameters;
}

struct FadedWindow {
    explicit FadedWindow(const FadeParameters &parameters)
        : fader(new WindowFader(&window, parameters))
    {
        window.installEventFilter(&counter);
        window.show();
    }
    // Gives the number of ticks the fade-in took. The bound of 100 turns a fade that never ends
    // into a wrong count instead of a hang.
    int ticksToOpaque()
    {
        int ticks = 0;
        while (fader->fadeInRunning() && ticks < 100) {
            fader->TemAbreTimer();
            ++ticks;
        }
        return ticks;
    }
    // Gives the tick at which the window closed, counted from 1, or -1 if 100 ticks were not
    // enough.
    int ticksToClose()
    {
        for (int tick = 1; tick <= 100; ++tick) {
            fader->TempFechaTimer();
            if (fader->windowClosed())
                return tick;
        }
        return -1;
    }
    QWidget window;
    CloseCounter counter;
    WindowFader *fader;
};

TEST(WindowFader, FadeInEndsAtItsLimit)
{
    struct Case {
        const char *name;
        FadeParameters parameters;
        int ticks;
        int endOpacity;
    };
    FadeParameters limit220;
    limit220.fadeInLimit = 220;
    limit220.fadeInEndOpacity = 220;
    // Each tick adds 15. Sixteen ticks reach 240 and the seventeenth 255; with the limit at 220,
    // fourteen reach 210 and the fifteenth ends at 220, not at 225.
    const Case cases[] = {
        {"template", byHand(), 17, 255},
        {"limit 220", byHand(limit220), 15, 220},
        {"main window", mainWindowFade(), 17, 255},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        FadedWindow w(c.parameters);
        int finished = 0;
        QObject::connect(w.fader, &WindowFader::fadeInFinished, [&finished] { ++finished; });
        w.fader->FormShow();
        EXPECT_EQ(w.fader->opacity(), 0);
        EXPECT_TRUE(w.fader->fadeInRunning());

        EXPECT_EQ(w.ticksToOpaque(), c.ticks);
        EXPECT_EQ(w.fader->opacity(), c.endOpacity);
        EXPECT_EQ(finished, 1);
        EXPECT_FALSE(w.fader->windowClosed());
    }
}

TEST(WindowFader, FadeOutClosesWhenConFechaFallsBelowTheLimit)
{
    struct Case {
        const char *name;
        FadeParameters parameters;
        int startOpacity;
        int ticks;
    };
    // The template takes off 20 a tick: from 255 the tenth tick comes to 55 and closes. From 220
    // the eighth comes to 60, which is still open, and the ninth to 40, which closes.
    const Case cases[] = {
        {"template from 255", byHand(), 255, 10},
        {"template from 220", byHand(), 220, 9},
        {"main window from 255", mainWindowFade(), 255, 14},
        {"message window from 230", byHand(messageWindowFade()), 230, 22},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        FadedWindow w(c.parameters);
        w.fader->setOpacity(c.startOpacity);
        w.fader->FechaTela();
        // The window is disabled as soon as the fade-out starts, so it takes no more input while
        // it disappears.
        EXPECT_FALSE(w.window.isEnabled());
        EXPECT_TRUE(w.fader->fadeOutRunning());

        EXPECT_EQ(w.ticksToClose(), c.ticks);
        EXPECT_FALSE(w.fader->fadeOutRunning());
        EXPECT_FALSE(w.window.isVisible());
        EXPECT_EQ(w.counter.closes, 1);
    }
}

TEST(WindowFader, EscDuringFadeInStopsItAndClosesAtTheFirstTick)
{
    FadedWindow w(byHand());
    w.fader->FormShow();
    for (int i = 0; i < 3; ++i)
        w.fader->TemAbreTimer();
    ASSERT_EQ(w.fader->opacity(), 45);

    // The fade-out starts from the 45 reached so far and not from full opacity, so a single step
    // to 25 is already below the limit.
    w.fader->FechaTela();
    w.fader->TempFechaTimer();

    EXPECT_FALSE(w.fader->fadeInRunning());
    EXPECT_EQ(w.fader->conFecha(), 25);
    EXPECT_TRUE(w.fader->windowClosed());
    EXPECT_EQ(w.counter.closes, 1);
}

TEST(WindowFader, OnlyTheMainWindowsFadeInKeepsTheFadeOutStopped)
{
    FadedWindow main(mainWindowFade());
    main.fader->FormShow();
    main.fader->FechaTela();
    main.fader->TemAbreTimer();
    // Here the fade-in's tick stops the fade-out that was just asked for and goes on to 15; with
    // the template's parameters the fade-out keeps running.
    EXPECT_FALSE(main.fader->fadeOutRunning());
    EXPECT_EQ(main.fader->opacity(), 15);

    FadedWindow other(byHand());
    other.fader->FormShow();
    other.fader->FechaTela();
    other.fader->TemAbreTimer();
    EXPECT_TRUE(other.fader->fadeOutRunning());
}

TEST(WindowFader, WindowClosesOnceWhateverFollows)
{
    FadedWindow w(byHand());
    w.fader->setOpacity(255);
    w.fader->FechaTela();
    ASSERT_EQ(w.ticksToClose(), 10);

    w.fader->FechaTela();
    w.fader->TempFechaTimer();
    w.fader->TempFechaTimer();

    EXPECT_FALSE(w.fader->fadeOutRunning());
    EXPECT_EQ(w.counter.closes, 1);
}

TEST(WindowFader, TimersRunBothFadesStepByStep)
{
    // Uses the default parameters and not byHand(), because here the timers themselves have to
    // drive the ticks.
    FadedWindow w{FadeParameters{}};
    QList<int> seen;
    QObject::connect(w.fader, &WindowFader::opacityChanged,
                     [&seen](int opacity) { seen.append(opacity); });
    bool opaque = false;
    QObject::connect(w.fader, &WindowFader::fadeInFinished, [&opaque] { opaque = true; });

    w.fader->FormShow();
    ASSERT_TRUE(QTest::qWaitFor([&] { return opaque; }, 2000));
    QList<int> fadeIn{0};
    for (int opacity = 15; opacity <= 240; opacity += 15)
        fadeIn.append(opacity);
    fadeIn.append(255);
    EXPECT_EQ(seen, fadeIn);

    // Emptied so that the next comparison sees the fade-out alone, which reports its starting
    // value of 255 once more before the steps from 235 down to 55.
    seen.clear();
    w.fader->FechaTela();
    ASSERT_TRUE(QTest::qWaitFor([&] { return w.fader->windowClosed(); }, 2000));
    QList<int> fadeOut{255};
    for (int opacity = 235; opacity >= 55; opacity -= 20)
        fadeOut.append(opacity);
    EXPECT_EQ(seen, fadeOut);
    EXPECT_EQ(w.counter.closes, 1);
}

} // namespace
} // namespace repquib
