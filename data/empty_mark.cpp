#include "data/empty_mark.h"

namespace repquib {

QString emptyMark()
{
    return QStringLiteral("..");
}

bool isEmptyMark(const QString &stored)
{
    return stored == QLatin1String("..") || stored == QLatin1String(".");
}

QString shownText(const QString &stored)
{
    return isEmptyMark(stored) ? QString() : stored;
}

QString storedText(const QString &shown)
{
    return shown.isEmpty() ? emptyMark() : shown;
}

} // namespace repquib
