/*
 * Turns a field value into grid text; a null takes the text path, so it never becomes the number
 * 0.
 */
#include "ui/lookup/lookup_formats.h"

#include "data/shared_query.h"
#include "platform/shown_number.h"


namespace repquib {

QString formatValue(const QVariant &value, ColumnFormat format)
{
    if (format == ColumnFormat::Text || value.isNull())
        return SharedQuery::textOf(value).trimmed();
    return shownNumber(value.toDouble(), 2, format == ColumnFormat::Money);
}

} // namespace repquib
