/*
 * Looks up table definitions and turns them into SQL text; nothing here runs a statement. The
 * lookups walk the static list behind schemaTables() and hand out references or pointers into it,
 * which stay valid while the program runs. The statement builders follow the column order of a
 * definition, so a table's create and insert statements agree on it.
 */
#include "data/schema.h"

#include <stdexcept>

namespace repquib {

QString databaseFileName(Database db)
{
    switch (db) {
    case Database::Main:
        return QStringLiteral("DALMORQUIB_FB.FDB");
    case Database::MasterData:
        return QStringLiteral("DALMORQUIBTRANS_FB.FDB");
    case Database::Local:
        return QStringLiteral("DALMORQUIBLOCAL_FB.FDB");
    }
    return {};
}

// Ignores case, as some definitions spell names in mixed case, such as DescricaoNomeCarga. Returns
// null for an unknown column; the pointer is valid only while the columns vector is unchanged.
const ColumnDef *TableDef::column(const QString &columnName) const
{
    for (const ColumnDef &c : columns) {
        if (c.name.compare(columnName, Qt::CaseInsensitive) == 0)
            return &c;
    }
    return nullptr;
}

QStringList TableDef::columnNames() const
{
    QStringList names;
    names.reserve(static_cast<qsizetype>(columns.size()));
    for (const ColumnDef &c : columns)
        names << c.name;
    return names;
}

// Throws for an unknown name instead of returning an empty definition, so callers need no check.
const TableDef &schemaTable(const QString &name)
{
    for (const TableDef &t : schemaTables()) {
        if (t.name.compare(name, Qt::CaseInsensitive) == 0)
            return t;
    }
    throw std::out_of_range("unknown table " + name.toStdString());
}

std::vector<const TableDef *> schemaTables(Database db)
{
    std::vector<const TableDef *> result;
    for (const TableDef &t : schemaTables()) {
        if (t.database == db)
            result.push_back(&t);
    }
    return result;
}

QString columnTypeSql(const ColumnDef &column)
{
    switch (column.type) {
    case ColumnType::Integer:
        return QStringLiteral("integer");
    case ColumnType::Float:
        return QStringLiteral("double precision");
    // Both kinds are stored alike; only the definition tells money from a stock quantity.
    case ColumnType::Money:
    case ColumnType::Decimal:
        return QStringLiteral("numeric(18,4)");
    case ColumnType::Date:
        return QStringLiteral("date");
    case ColumnType::Timestamp:
        return QStringLiteral("timestamp");
    case ColumnType::Varchar:
        return QStringLiteral("varchar(%1)").arg(column.size);
    case ColumnType::TextBlob:
        return QStringLiteral("blob sub_type text");
    case ColumnType::BinaryBlob:
        return QStringLiteral("blob sub_type binary");
    }
    return {};
}

QStringList createTableStatement(const TableDef &table)
{
    QStringList lines;
    lines << QStringLiteral("create table %1 (").arg(table.name);
    for (std::size_t i = 0; i < table.columns.size(); ++i) {
        const ColumnDef &c = table.columns[i];
        QString line = QStringLiteral("  %1 %2").arg(c.name, columnTypeSql(c));
        if (c.notNull)
            line += QStringLiteral(" not null");
        lines << line;
    }
    if (!table.primaryKey.isEmpty())
        lines << QStringLiteral("  primary key (%1)").arg(table.primaryKey.join(QStringLiteral(", ")));
    for (const ForeignKeyDef &key : table.foreignKeys)
        lines << QStringLiteral("  foreign key (%1) references %2 (%3) on delete cascade")
                     .arg(key.columns.join(QStringLiteral(", ")), key.table, key.referenced.join(QStringLiteral(", ")));
    // Every definition but the last ends with a comma.
    for (qsizetype i = 1; i + 1 < lines.size(); ++i)
        lines[i] += QLatin1Char(',');
    // Added after the commas are set, so that the last definition is still the last line at that
    // point.
    lines << QStringLiteral(")");
    return lines;
}

// Names no columns, so the engine matches values by position and the definition must have the same
// column order as the real table. CLILOC gives "insert into CLILOC values (:CODIGO)".
QString positionalInsertStatement(const TableDef &table)
{
    QStringList params;
    for (const ColumnDef &c : table.columns)
        params << QLatin1Char(':') + c.name;
    return QStringLiteral("insert into %1 values (%2)").arg(table.name, params.join(QStringLiteral(", ")));
}

} // namespace repquib
