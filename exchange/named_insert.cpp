#include "exchange/named_insert.h"

#include "data/column_widths.h"
#include "data/db_error.h"
#include "data/schema.h"
#include "data/shared_query.h"
#include "data/table_rows.h"

#include <vector>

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
    // The statement names no columns: parameter i fills column i.
    const TableDef &table = schemaTable(tableName);
    if (static_cast<std::size_t>(parameters.size()) != table.columns.size())
        throw DbError(QStringLiteral("%1: %2 valores para %3 colunas").arg(tableName).arg(parameters.size()).arg(table.columns.size()));
    const QVariantMap byName = upperKeys(row);
    std::vector<QVariant> values;
    values.reserve(table.columns.size());
    for (qsizetype i = 0; i < parameters.size(); ++i) {
        const ColumnDef &column = table.columns[static_cast<std::size_t>(i)];
        values.push_back(byName.value(parameters[i].toUpper()));
        if (!fitsColumn(column, values.back()))
            throw DbError(overlongTextMessage(column.name, column.size));
    }
    query.close();
    query.setSql(statement);
    for (std::size_t i = 0; i < values.size(); ++i)
        query.setParamAt(static_cast<int>(i), values[i]);
    query.execSql();
}

} // namespace repquib
