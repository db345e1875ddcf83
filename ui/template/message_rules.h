#pragma once

class QTextDocument;

namespace repquib {

// The display time the message window starts with, in milliseconds.
constexpr int messageDisplayTime = 2500;

// The number of lines a document occupies as laid out: a paragraph that wraps counts
// once per displayed line, and a trailing empty line (the text ends in a line break)
// does not count.
int displayedLineCount(const QTextDocument &document);

// The display time after an activation, from the time then in force: a text of more
// than one line stays lines x time + 3800 ms; one line or none keeps the time.
int displayTimeAfterActivation(int lines, int timeInForce);

} // namespace repquib
