#pragma once

#include <QString>
#include <QVariant>

#include <optional>

namespace repquib {

class SharedQuery;

// A column's value as text: null gives the empty text.
QString textOf(const QVariant &value);

// A column's text as a layout prints it: the mark a text left empty is stored with as nothing.
QString printedTextOf(const QVariant &value);

// A column's value as a whole number: fails (empty) for null and for text that is not one.
std::optional<int> wholeNumberOf(const QVariant &value);

// Reads a column of a query's current row as a whole number; throws when the query has
// no current row, lacks the column, or the value is not a whole number.
int wholeNumber(const SharedQuery &query, const QString &field);

// The blank text the fill rules write.
inline QString blankText()
{
    return QStringLiteral(" ");
}

} // namespace repquib
