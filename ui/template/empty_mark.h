#pragma once

#include "data/empty_mark.h"

class QLineEdit;

namespace repquib {

// A line filled from a stored text (an opened record, a proposal, a choice from a list) shows a
// mark as nothing and remembers the text it was filled with. While it shows what it was filled
// with, it gives that text back as it was read (the mark, a null text for a column that holds
// none, or a value its mask shows otherwise), so that a field passed unchanged changes nothing
// stored; once typed into, it gives what it shows.
void showStoredText(QLineEdit *line, const QString &stored);

// What a line filled by showStoredText stores: the text it was filled with while it shows it
// unchanged; otherwise what it shows, or `whenEmpty` when it shows nothing. A line never filled
// that way stores what it shows.
QString storedTextOf(const QLineEdit *line, const QString &whenEmpty);

} // namespace repquib
