#include "data/empty_mark.h"

namespace repquib {

QString emptyMark()
{
    return QStringLiteral("..");
}

bool isEmptyMark(const QString &stored)
{
    // A remark carried by an update file comes back as lines, each ending in a line break.
    QStringView text(stored);
    while (text.endsWith(u'\n') || text.endsWith(u'\r'))
        text.chop(1);
    return text == QLatin1String("..") || text == QLatin1String(".");
}

QString shownText(const QString &stored)
{
    return isEmptyMark(stored) ? QString() : stored;
}

QVariant shownValue(const QVariant &stored)
{
    // A text blob may be read as its bytes.
    const bool mark = stored.typeId() == QMetaType::QString      ? isEmptyMark(*static_cast<const QString *>(stored.constData()))
                      : stored.typeId() == QMetaType::QByteArray ? isEmptyMark(QString::fromLatin1(stored.toByteArray()))
                                                                 : false;
    return mark ? QVariant(QString()) : stored;
}

QString storedText(const QString &shown)
{
    return shown.isEmpty() ? emptyMark() : shown;
}

} // namespace repquib
