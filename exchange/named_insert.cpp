#include "exchange/named_insert.h"

#include "data/column_widths.h"
#include "data/schema.h"
#include "data/shared_query.h"
#include "data/table_rows.h"

namespace repquib {

QString namedInsertStatement(const QString &table, const QStringList &parameters)
{
    QStringList markers;
    markers.reserve(parameters.size());
    for (const QString &name : parameters)
        markers << QLatin1Char(':') + name;
    return QStringLiteral("insert into %1 values (%2)").arg(table, markers.join(QStringLiteral(", ")));
}

void runNamedInsert(SharedQuery &query, const QString &tableName, const QString &statement,
                    const QStringList &parameters, const QVariantMap &row)
{
    const QVariantMap byName = upperKeys(row);
    refuseOverlongText(schemaTable(tableName), byName);
    query.close();
    query.setSql(statement);
    for (const QString &name : parameters)
        query.setParam(name, byName.value(name.toUpper()));
    query.execSql();
}

} // namespace repquib
