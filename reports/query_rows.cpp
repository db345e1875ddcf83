/*
 * Turns schema columns into report fields and copies query rows into them. schemaFields() decides
 * which columns a row set has; appendQueryRows() later matches those fields to the query by name,
 * so the select may list its columns in another order.
 */
#include "reports/query_rows.h"

#include "data/schema.h"
#include "data/shared_query.h"
#include "printout/query_data_set.h"

namespace repquib {

namespace {

// Report types are coarser than schema types: a timestamp becomes a date field, and a decimal
// becomes a float, while only money becomes currency.
FieldType fieldTypeOf(ColumnType type)
{
    switch (type) {
    case ColumnType::Integer:
        return FieldType::Integer;
    case ColumnType::Float:
    case ColumnType::Decimal:
        return FieldType::Float;
    case ColumnType::Money:
        return FieldType::Currency;
    case ColumnType::Date:
    case ColumnType::Timestamp:
        return FieldType::Date;
    case ColumnType::Varchar:
        return FieldType::Text;
    case ColumnType::TextBlob:
        return FieldType::Memo;
    case ColumnType::BinaryBlob:
        return FieldType::Blob;
    }
    return FieldType::Text;
}

} // namespace

std::vector<FieldDef> schemaFields(const QString &table, const QStringList &columns)
{
    const TableDef &definition = schemaTable(table);
    std::vector<FieldDef> fields;
    for (const QString &name : columns) {
        const ColumnDef *column = definition.column(name);
        // The result can be shorter than the requested list, so callers should take the names from
        // the returned fields.
        if (column && !isPasswordColumn(column->name))
            fields.push_back(FieldDef{column->name, fieldTypeOf(column->type), column->size});
    }
    return fields;
}

void appendQueryRows(ReportRows &rows, SharedQuery &query, const RunProgress &progress)
{
    // Field positions are looked up once, before the rows; a negative one marks a field the query
    // lacks.
    std::vector<int> columns;
    for (const FieldDef &field : rows.fields())
        columns.push_back(query.fieldIndex(field.name));
    const int code = query.fieldIndex(QStringLiteral("CODIGO"));
    for (int row = 0; row < query.recordCount(); ++row) {
        if (progress && code >= 0)
            progress(query.value(row, code).toInt());
        QVariantList values;
        values.reserve(static_cast<qsizetype>(columns.size()));
        for (const int column : columns)
            values << (column >= 0 ? query.value(row, column) : QVariant());
        rows.append(std::move(values));
    }
    query.first();
}

} // namespace repquib
