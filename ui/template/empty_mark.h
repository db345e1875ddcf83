#pragma once

#include <QString>

namespace repquib {

// A text field left empty is stored as "..", the mark that the printouts, the exchanges and the
// lists read as "nothing here". On screen the mark is an empty field: what the user types into it
// is the whole text, and a field left empty is stored as the mark again.

// The mark of an empty text.
QString emptyMark();

// What a field shows of a stored text: the mark as an empty field, any other text as stored.
QString shownText(const QString &stored);

// What a text field stores of what it shows: an empty field as the mark.
QString storedText(const QString &shown);

} // namespace repquib
