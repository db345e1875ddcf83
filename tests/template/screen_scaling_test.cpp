/*
 * Checks the arithmetic that fits windows to the screen. A reference screen is chosen first, a
 * window's size is then scaled by screen over reference, and the contents are scaled by the ratio
 * of widths alone. Template windows and the main window have separate reference rules, so both are
 * run over the same screens.
 */
#include "ui/template/screen_scaling.h"

#include <QLabel>
#include <QWidget>

#include <gtest/gtest.h>

namespace repquib {
namespace {

struct ScreenCase {
    QSize screen;
    QSize templateReference;
    QSize templateWindow; // a template window designed 1200 x 650
    QSize mainReference;
    QSize mainWindow;     // the main window designed 1100 x 700
};

// Expected values worked out by hand: height first, then width, truncating.
const ScreenCase screenCases[] = {
    {{1200, 800}, {1200, 600}, {1200, 650}, {1200, 800}, {1100, 700}},
    {{1201, 768}, {1300, 600}, {1108, 832}, {1100, 600}, {1201, 896}},
    {{1280, 1024}, {1300, 600}, {1181, 1109}, {1100, 600}, {1280, 1194}},
    {{1300, 768}, {1300, 600}, {1200, 650}, {1100, 600}, {1300, 896}},
    {{1599, 900}, {1300, 600}, {1476, 975}, {1100, 600}, {1599, 1050}},
    {{1600, 900}, {1600, 800}, {1200, 650}, {1400, 800}, {1257, 787}},
    {{1920, 1080}, {1600, 800}, {1440, 877}, {1400, 800}, {1508, 945}},
};

TEST(ScreenScaling, ReferenceScreensAndScaledWindowSizes)
{
    // Widths 1201, 1599 and 1600 sit at the edges where the reference changes. For 1920 x 1080
    // against 1600 x 800, the height 650 becomes 877.5, cut to 877, and the width 1200 becomes
    // 1440.
    for (const ScreenCase &c : screenCases) {
        SCOPED_TRACE(c.screen.width());
        const QSize templateRef = templateReferenceScreen(c.screen.width());
        EXPECT_EQ(templateRef, c.templateReference);
        EXPECT_EQ(scaledWindowSize({1200, 650}, c.screen, templateRef), c.templateWindow);

        const QSize mainRef = mainWindowReferenceScreen(c.screen);
        EXPECT_EQ(mainRef, c.mainReference);
        EXPECT_EQ(scaledWindowSize({1100, 700}, c.screen, mainRef), c.mainWindow);
    }
}

TEST(ScreenScaling, OnlyScreensOfAnotherWidthThanTheReferenceAreScaled)
{
    // Only widths are compared here, so equal widths mean no scaling even when the heights differ.
    EXPECT_FALSE(needsScaling(1200, templateReferenceScreen(1200)));
    EXPECT_TRUE(needsScaling(1280, templateReferenceScreen(1280)));
    EXPECT_FALSE(needsScaling(1300, templateReferenceScreen(1300)));
    EXPECT_FALSE(needsScaling(1600, templateReferenceScreen(1600)));
    EXPECT_TRUE(needsScaling(1920, templateReferenceScreen(1920)));
    // The main window is never scaled on a screen up to 1200 wide, whatever its height.
    EXPECT_FALSE(needsScaling(1024, mainWindowReferenceScreen({1024, 768})));
    EXPECT_FALSE(needsScaling(800, mainWindowReferenceScreen({800, 600})));
}

TEST(ScreenScaling, WidgetTreeScalesPositionsSizesAndFontsOfEveryDescendant)
{
    QWidget window;
    window.resize(1200, 650);
    QFont windowFont = window.font();
    windowFont.setPixelSize(20);
    window.setFont(windowFont);

    auto *panel = new QWidget(&window);
    panel->setGeometry(10, 20, 100, 50);
    auto *label = new QLabel(panel);
    label->setGeometry(5, 5, 33, 10);
    QFont labelFont = label->font();
    labelFont.setPointSize(10);
    label->setFont(labelFont);
    auto *fixed = new QWidget(&window);
    fixed->setFixedSize(40, 40);
    fixed->move(200, 100);

    scaleWidgetTree(&window, 1920, 1600); // x 1.2

    EXPECT_EQ(window.size(), QSize(1200, 650)) << "a window's own size comes from scaledWindowSize";
    EXPECT_EQ(window.font().pixelSize(), 24);
    EXPECT_EQ(panel->geometry(), QRect(12, 24, 120, 60));
    // The panel sets no font of its own and follows the window's. Scaling it again after the
    // window would give about 29 pixels in place of 24.
    EXPECT_EQ(panel->font().pixelSize(), 24) << "inherited from the window, scaled once";
    // The right edge, 5 + 33 = 38, scales to 45.6 and rounds to 46; less the left edge at 6, that
    // leaves a width of 40.
    EXPECT_EQ(label->geometry(), QRect(6, 6, 40, 12));
    EXPECT_EQ(label->font().pointSize(), 12);
    // A fixed size is a minimum and a maximum of 40, so both limits have to grow too, or the
    // widget would stay at 40 x 40.
    EXPECT_EQ(fixed->geometry(), QRect(240, 120, 48, 48));

    scaleWidgetTree(&window, 1600, 1600);
    EXPECT_EQ(panel->geometry(), QRect(12, 24, 120, 60));
    EXPECT_EQ(label->font().pointSize(), 12);
}

TEST(ScreenScaling, ChildWidgetAsRootIsMovedAndResizedToo)
{
    QWidget window;
    auto *panel = new QWidget(&window);
    panel->setGeometry(100, 50, 200, 100);

    // A root with a parent has its own geometry scaled, unlike a window. Rounding edges rather
    // than sizes matters here: the height 100 alone would scale to 98, while edges 49 and 148 give
    // 99, and neighbours sharing an edge stay in contact.
    scaleWidgetTree(panel, 1280, 1300);

    // Edges 100, 300 and 50, 150 scaled by 1280/1300 and rounded: 98, 295 and 49, 148.
    EXPECT_EQ(panel->geometry(), QRect(98, 49, 197, 99));
}

} // namespace
} // namespace repquib
