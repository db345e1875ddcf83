#include "data/table_rows.h"

#include "data/db_error.h"
#include "data/schema.h"
#include "data/shared_query.h"

namespace repquib {

void insertRow(SharedQuery &query, const TableDef &table, const QVariantMap &values)
{
    for (auto it = values.cbegin(); it != values.cend(); ++it) {
        if (!table.column(it.key()))
            throw DbError(QStringLiteral("%1: coluna %2 não existe").arg(table.name, it.key()));
    }
    query.setSql(positionalInsertStatement(table));
    for (const ColumnDef &column : table.columns) {
        QVariant value;
        for (auto it = values.cbegin(); it != values.cend(); ++it) {
            if (it.key().compare(column.name, Qt::CaseInsensitive) == 0)
                value = it.value();
        }
        query.setParam(column.name, value);
    }
    query.execSql();
}

} // namespace repquib
