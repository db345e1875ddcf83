/*
 * Checks that rounding a widget masks off its corners and, for text boxes, also widens the
 * document margin. Both effects must survive repeated calls on the same widget.
 */
#include "ui/template/rounded_corners.h"

#include <QPlainTextEdit>
#include <QRegion>
#include <QTextEdit>
#include <QWidget>

#include <gtest/gtest.h>

namespace repquib {
namespace {

TEST(RoundedCorners, MaskCutsTheCornersAndALaterCallReplacesIt)
{
    QWidget window;
    QWidget panel(&window);
    panel.resize(200, 100);
    ArredondaPainel(&panel);

    QRegion mask = panel.mask();
    EXPECT_EQ(mask.boundingRect(), QRect(0, 0, 200, 100));
    EXPECT_FALSE(mask.contains(QPoint(0, 0)));
    EXPECT_FALSE(mask.contains(QPoint(199, 99)));
    EXPECT_TRUE(mask.contains(QPoint(10, 1))) << "the corner ellipses are only 20 x 20";
    EXPECT_TRUE(mask.contains(QPoint(100, 0)));
    EXPECT_TRUE(mask.contains(QPoint(100, 50)));

    // A mask does not follow a resize, so the function has to run again; a stale mask would still
    // be bounded by 200 x 100.
    panel.resize(300, 150);
    ArredondaPainel(&panel);
    mask = panel.mask();
    EXPECT_EQ(mask.boundingRect(), QRect(0, 0, 300, 150));
    EXPECT_EQ(mask, roundedRegion(QRect(0, 0, 300, 150)));
}

TEST(RoundedCorners, TextBoxesGetTheirTextInsetOnce)
{
    QWidget window;
    QTextEdit edit(&window);
    QPlainTextEdit plain(&window);
    const qreal editMargin = edit.document()->documentMargin();
    const qreal plainMargin = plain.document()->documentMargin();

    // The second pass would show a margin of the original plus 10 if the inset were added on each
    // call.
    for (int call = 0; call < 2; ++call) {
        ArredondaPainel(&edit);
        ArredondaPainel(&plain);
        EXPECT_DOUBLE_EQ(edit.document()->documentMargin(), editMargin + 5);
        EXPECT_DOUBLE_EQ(plain.document()->documentMargin(), plainMargin + 5);
    }
    EXPECT_FALSE(edit.mask().isEmpty());
}

} // namespace
} // namespace repquib
