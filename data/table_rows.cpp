#include "data/table_rows.h"

#include "data/column_widths.h"
#include "data/db_error.h"
#include "data/schema.h"
#include "data/shared_query.h"

#include <QHash>

#include <mutex>
#include <unordered_map>

namespace repquib {

namespace {

// Per table, its insert statement and the place of each column by upper-case name.
struct InsertShape {
    QString statement;
    QHash<QString, int> columns;
};

const InsertShape &insertShape(const TableDef &table)
{
    static std::mutex guard;
    static std::unordered_map<const TableDef *, InsertShape> shapes;
    const std::lock_guard lock(guard);
    auto found = shapes.find(&table);
    if (found == shapes.end()) {
        InsertShape shape;
        shape.statement = positionalInsertStatement(table);
        for (std::size_t i = 0; i < table.columns.size(); ++i)
            shape.columns.insert(table.columns[i].name.toUpper(), static_cast<int>(i));
        found = shapes.emplace(&table, std::move(shape)).first;
    }
    return found->second;
}

} // namespace

void insertRow(SharedQuery &query, const TableDef &table, const QVariantMap &values)
{
    const InsertShape &shape = insertShape(table);
    std::vector<const QVariant *> byColumn(table.columns.size(), nullptr);
    for (auto it = values.cbegin(); it != values.cend(); ++it) {
        const int column = shape.columns.value(it.key().toUpper(), -1);
        if (column < 0)
            throw DbError(QStringLiteral("%1: coluna %2 não existe").arg(table.name, it.key()));
        const ColumnDef &def = table.columns[static_cast<std::size_t>(column)];
        if (!fitsColumn(def, it.value()))
            throw DbError(overlongTextMessage(def.name, def.size));
        byColumn[static_cast<std::size_t>(column)] = &it.value();
    }
    // The same text keeps the statement prepared: one per table, however many rows.
    query.setSql(shape.statement);
    const QVariant null;
    for (std::size_t i = 0; i < byColumn.size(); ++i)
        query.setParamAt(static_cast<int>(i), byColumn[i] ? *byColumn[i] : null);
    query.execSql();
}

QVariantMap upperKeys(const QVariantMap &values)
{
    QVariantMap out;
    for (auto it = values.cbegin(); it != values.cend(); ++it)
        out.insert(it.key().toUpper(), it.value());
    return out;
}

} // namespace repquib
