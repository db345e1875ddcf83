/*
 * Joins a heading and its lines into one notice, cutting long lists: with 23 lines it shows 20 and
 * adds "... e mais 3".
 */
#include "exchange/remote_update/listed_lines.h"

namespace repquib {

QString listedLinesMessage(const QString &heading, const QStringList &lines)
{
    constexpr qsizetype kShown = 20;
    QString text = heading + QLatin1Char('\n') + lines.mid(0, kShown).join(QLatin1Char('\n'));
    if (lines.size() > kShown)
        text += QStringLiteral("\n... e mais %1").arg(lines.size() - kShown);
    return text;
}

} // namespace repquib
