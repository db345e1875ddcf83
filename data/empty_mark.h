#pragma once

#include <QString>
#include <QVariant>

namespace repquib {

// A text left empty is stored as a mark that the printouts, the exchanges and the lists read as
// "nothing here": ".." where a registration saves it, "." where an order's header and the peers
// that send orders write it. On screen a mark is empty: in a field, what the user types into it
// is the whole text; in a list, the cell shows nothing.

// The mark a registration stores for an empty text.
QString emptyMark();

// Whether a stored text is one of the marks of an empty text (followed by nothing but line breaks).
bool isEmptyMark(const QString &stored);

// What a field or a list shows of a stored text: a mark as nothing, any other text as stored.
QString shownText(const QString &stored);

// A stored value as a printout prints it: a text that is a mark as an empty text, any other value
// as stored.
QVariant shownValue(const QVariant &stored);

// What a registration's text field stores of what it shows: an empty field as the mark.
QString storedText(const QString &shown);

} // namespace repquib
