/*
 * Builds the column descriptions and template settings that lookup windows start from; fields not
 * set here keep the defaults of their structs.
 */
#include "ui/lookup/lookup_parameters.h"

namespace repquib {

LookupColumn gridColumn(const QString &field, int width, const QString &title)
{
    LookupColumn column;
    column.field = field;
    column.width = width;
    column.title = title;
    return column;
}

LookupColumn centredColumn(const QString &field, int width, const QString &title)
{
    LookupColumn column = gridColumn(field, width, title);
    column.alignment = Qt::AlignCenter;
    return column;
}

TemplateParameters lookupScreen(const QString &title, const QString &registeredName, const QStringList &minimiseList)
{
    TemplateParameters p;
    p.title = title;
    p.registeredName = registeredName;
    p.escCloses = false;
    p.minimiseList = minimiseList;
    p.minimiseAllIncludesSelf = true;
    return p;
}

QString lookupRegisteredName(int number)
{
    // Three digits is a minimum width, padded with zeros: 7 gives "RepForDet007", while 1234 gives
    // "RepForDet1234".
    return QStringLiteral("RepForDet%1").arg(number, 3, 10, QLatin1Char('0'));
}

} // namespace repquib
