#pragma once

#include "data/empty_mark.h"
#include "ui/template/kept_value.h"

class QLineEdit;
class QPlainTextEdit;

namespace repquib {

// A text field filled from a stored text (an opened record, a proposal, a choice from a list)
// shows a mark as nothing and keeps the text it was filled with (kept_value.h): while it shows
// what it was filled with, it gives that text back as it was read (the mark, a null text for a
// column that holds none, or a value its mask shows otherwise), so that a field passed unchanged
// changes nothing stored; once typed into, it gives what it shows.
void showStoredText(QLineEdit *line, const QString &stored);
void showStoredText(QPlainTextEdit *memo, const QString &stored);

// What a text field stores: the text it was filled with while it shows it unchanged; otherwise
// what it shows, or `whenEmpty` when it shows nothing. A field never filled that way stores what
// it shows.
QString storedTextOf(const QLineEdit *line, const QString &whenEmpty = emptyMark());
QString storedTextOf(const QPlainTextEdit *memo, const QString &whenEmpty = emptyMark());

} // namespace repquib
