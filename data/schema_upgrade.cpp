/*
 * Brings existing databases up to the current schema in two passes: it creates the listed tables
 * that are absent, then widens listed text columns that are shorter than the schema asks.
 * Firebird's system tables decide what is needed, so a table already present or a column already
 * wide enough is left alone. Each change runs in its own transaction on the connection its table
 * belongs to. The names of what changed are returned, and between the passes that same list
 * decides whether existing clients must be marked.
 */
#include "data/schema_upgrade.h"

#include "data/db_error.h"
#include "data/dmtab.h"
#include "data/schema.h"
#include "data/statement.h"

#include <optional>

namespace repquib {

namespace {

FbConnection &upgradeConnection(TDMTab &dm, Database db)
{
    switch (db) {
    case Database::Main:
        return dm.DalmorQuib;
    case Database::MasterData:
        return dm.DalmorQuibTransFB;
    case Database::Local:
        break;
    }
    return dm.DalmorLocalFB;
}

// Firebird stores unquoted identifiers in upper case, so the name is raised before comparing; a
// lower-case name would find nothing.
bool tableExists(SharedQuery &query, const QString &table)
{
    query.setSql(QStringLiteral("select 1 from RDB$RELATIONS where RDB$RELATION_NAME = :Nome"));
    query.setParam(QStringLiteral("Nome"), table.toUpper());
    query.open();
    const bool found = !query.isEmpty();
    query.close();
    return found;
}

// A text column as the database holds it.
struct StoredText {
    int length = 0;
    QString characterSet;
};

std::optional<StoredText> storedText(SharedQuery &query, const QString &table, const QString &column)
{
    // Length and character set belong to the column's underlying domain in RDB$FIELDS, reached
    // through RDB$FIELD_SOURCE. The left join keeps columns that have no character set, which then
    // come back with an empty name.
    query.setSql({QStringLiteral("select F.RDB$CHARACTER_LENGTH, S.RDB$CHARACTER_SET_NAME from RDB$RELATION_FIELDS R"),
                  QStringLiteral("join RDB$FIELDS F on F.RDB$FIELD_NAME = R.RDB$FIELD_SOURCE"),
                  QStringLiteral("left join RDB$CHARACTER_SETS S on S.RDB$CHARACTER_SET_ID = F.RDB$CHARACTER_SET_ID"),
                  QStringLiteral("where R.RDB$RELATION_NAME = :Tabela and R.RDB$FIELD_NAME = :Coluna")});
    query.setParam(QStringLiteral("Tabela"), table.toUpper());
    query.setParam(QStringLiteral("Coluna"), column.toUpper());
    query.open();
    std::optional<StoredText> stored;
    if (query.first())
        stored = StoredText{query.value(QStringLiteral("RDB$CHARACTER_LENGTH")).toInt(),
                            query.value(QStringLiteral("RDB$CHARACTER_SET_NAME")).toString().trimmed()};
    query.close();
    return stored;
}

// Runs one change of the schema; the engine reports some DDL errors only at the commit.
void runDdl(SharedQuery &query, const QStringList &sql)
{
    FbTransaction transaction(query.connection());
    query.setSql(sql);
    query.execSql();
    transaction.commit();
    query.close();
}

} // namespace

QStringList upgradeSchema(TDMTab &dm)
{
    QStringList changed;
    for (const QString &name : tablesAddedLater()) {
        const TableDef &table = schemaTable(name);
        SharedQuery query(QStringLiteral("QEsquema"), upgradeConnection(dm, table.database));
        if (tableExists(query, table.name))
            continue;
        runDdl(query, createTableStatement(table));
        changed << table.name;
    }
    // A database older than the marks of the clients made here: whose each client is, nothing tells.
    if (changed.contains(QStringLiteral("CLILOC")) && changed.contains(QStringLiteral("CLIORIDES"))) {
        // Runs only when this call created both tables, so a later call, finding them present,
        // does not insert the codes again.
        FbTransaction transaction(dm.DalmorQuib);
        Statement(dm.DalmorQuib, QStringLiteral("insert into CLIORIDES (CODIGO) select CODIGO from CLIENTE")).exec();
        transaction.commit();
    }
    for (const ColumnRef &ref : columnsWidenedLater()) {
        const TableDef &table = schemaTable(ref.table);
        const ColumnDef *column = table.column(ref.column);
        SharedQuery query(QStringLiteral("QEsquema"), upgradeConnection(dm, table.database));
        const std::optional<StoredText> stored = storedText(query, table.name, column->name);
        // A table or column the database lacks is not this step's to make.
        if (!stored || stored->length >= column->size)
            continue;
        // Columns only grow: stored 40 against a schema size of 60 gets here, while 60 or 80 was
        // skipped above. Restating the stored character set matters because a type without one
        // takes the database default.
        QString type = columnTypeSql(*column);
        if (!stored->characterSet.isEmpty())
            type += QStringLiteral(" character set ") + stored->characterSet;
        // Names and width come from the schema, never from outside.
        runDdl(query, {QStringLiteral("alter table %1 alter column %2 type %3").arg(table.name, column->name, type)});
        // Widened columns are reported as table.column, created tables by name alone.
        changed << table.name + QLatin1Char('.') + column->name;
    }
    return changed;
}

} // namespace repquib
