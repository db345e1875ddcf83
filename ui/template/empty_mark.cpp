#include "ui/template/empty_mark.h"

namespace repquib {

QString emptyMark()
{
    return QStringLiteral("..");
}

QString shownText(const QString &stored)
{
    return stored == emptyMark() ? QString() : stored;
}

QString storedText(const QString &shown)
{
    return shown.isEmpty() ? emptyMark() : shown;
}

} // namespace repquib
