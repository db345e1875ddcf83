/*
 * Counts the lines a text takes as laid out and derives a display time from them.
 */
#include "ui/template/message_rules.h"

#include <QAbstractTextDocumentLayout>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>

namespace repquib {

int displayedLineCount(const QTextDocument &document)
{
    // Asking for the size lays the whole document out at its current width.
    document.documentLayout()->documentSize();

    int lines = 0;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        // A block's length includes its separator, so 1 means empty; the first block is exempt,
        // and an empty document counts as one line.
        const bool trailingEmpty = !block.next().isValid() && block.length() <= 1
            && block != document.begin();
        if (trailingEmpty)
            break;
        const QTextLayout *layout = block.layout();
        lines += layout && layout->lineCount() > 0 ? layout->lineCount() : 1;
    }
    return lines;
}

int displayTimeAfterActivation(int lines, int timeInForce)
{
    // Three lines at 2500 ms give 3 * 2500 + 3800 = 11300 ms.
    return lines > 1 ? lines * timeInForce + 3800 : timeInForce;
}

} // namespace repquib
