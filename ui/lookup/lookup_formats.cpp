#include "ui/lookup/lookup_formats.h"

#include "data/shared_query.h"

#include <QLocale>

namespace repquib {

QString formatValue(const QVariant &value, ColumnFormat format)
{
    if (format == ColumnFormat::Text || value.isNull())
        return SharedQuery::textOf(value).trimmed();
    static const QLocale grouped(QLocale::Portuguese, QLocale::Brazil);
    static const QLocale plain = [] {
        QLocale locale(QLocale::Portuguese, QLocale::Brazil);
        locale.setNumberOptions(QLocale::OmitGroupSeparator);
        return locale;
    }();
    return (format == ColumnFormat::Money ? grouped : plain).toString(value.toDouble(), 'f', 2);
}

} // namespace repquib
