/*
 * Turns query values into text and whole numbers for the fill rules. wholeNumberOf reports failure
 * as an empty optional, and wholeNumber builds on it for callers that cannot go on without the
 * number, throwing DbError instead.
 */
#include "printout/fill_values.h"

#include "data/db_error.h"
#include "data/empty_mark.h"
#include "data/shared_query.h"

#include <cmath>

namespace repquib {

QString textOf(const QVariant &value)
{
    return SharedQuery::textOf(value);
}

QString printedTextOf(const QVariant &value)
{
    return shownText(textOf(value));
}

std::optional<int> wholeNumberOf(const QVariant &value)
{
    if (value.isNull())
        return std::nullopt;
    switch (value.typeId()) {
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::Short:
    case QMetaType::UInt:
    case QMetaType::UShort:
        return value.toInt();
    case QMetaType::Double:
    case QMetaType::Float:
        // Floating values are rounded, so 2.6 gives 3, whereas the text "2.6" fails below and " 12
        // " gives 12.
        return static_cast<int>(std::lround(value.toDouble()));
    default: {
        bool ok = false;
        const int number = textOf(value).trimmed().toInt(&ok);
        if (!ok)
            return std::nullopt;
        return number;
    }
    }
}

int wholeNumber(const SharedQuery &query, const QString &field)
{
    const std::optional<int> number = wholeNumberOf(query.value(field));
    if (!number)
        throw DbError(QStringLiteral("%1: %2 não é um número inteiro").arg(query.name(), field));
    return *number;
}

} // namespace repquib
