/*
 * Table-driven checks of the two rules behind a notice's display time. One takes a line count and
 * the time in force and gives the new time; the other counts the lines a laid-out text document
 * shows.
 */
#include "ui/template/message_rules.h"

#include <QFontMetricsF>
#include <QTextDocument>

#include <gtest/gtest.h>

namespace repquib {
namespace {

TEST(MessageRules, DisplayTimeGrowsWithTheLines)
{
    struct Case {
        int lines;
        int timeInForce;
        int expected;
    };
    // From two lines on, the time in force is multiplied by the lines and 3800 is added: 2 x 2500
    // + 3800 = 8800, and 2 x 8800 + 3800 = 21400. With fewer lines it stays as it was.
    const Case cases[] = {
        {0, 2500, 2500},
        {1, 2500, 2500},
        {2, 2500, 8800},
        {3, 2500, 11300},
        {2, 8800, 21400}, // a two-line notice activated a second time
        {1, 8800, 8800},
    };
    for (const Case &c : cases)
        EXPECT_EQ(displayTimeAfterActivation(c.lines, c.timeInForce), c.expected)
            << c.lines << " lines, " << c.timeInForce << " ms in force";
}

TEST(MessageRules, LineCountFollowsTheLayout)
{
    struct Case {
        QString text;
        int lines;
    };
    const QString wrapping = QStringLiteral("uma linha comprida que quebra em duas linhas");
    // A line break at the end adds no line, while a blank line in the middle counts.
    const Case cases[] = {
        {QString(), 1},
        {QStringLiteral("Data Inválida"), 1},
        {QStringLiteral("um\ndois"), 2},
        {QStringLiteral("um\ndois\n"), 2},
        {QStringLiteral("um\n\ntrês"), 3},
        {wrapping, 2},
        {wrapping + QStringLiteral("\n"), 2},
        {wrapping + QStringLiteral("\nfim"), 3},
    };
    for (const Case &c : cases) {
        QTextDocument document;
        QFont font = document.defaultFont();
        font.setPixelSize(20);
        document.setDefaultFont(font);
        // Wide enough for 60 % of the long line: it wraps once.
        document.setTextWidth(QFontMetricsF(font).horizontalAdvance(wrapping) * 0.6
                              + 2 * document.documentMargin());
        document.setPlainText(c.text);
        EXPECT_EQ(displayedLineCount(document), c.lines) << c.text.toStdString();
    }
}

} // namespace
} // namespace repquib
