/*
 * Reads from the engine's own system tables what tables a database has, so that the consistency
 * rules can build their selects from it instead of from fixed lists. One pass over the columns
 * creates the tables in name order, and a second adds the primary keys to them, so the column pass
 * has to come first.
 */
#include "tests/consistency/database_catalogue.h"

#include "data/statement.h"

namespace repquib::testing {

namespace {

// RDB$FIELDS.RDB$FIELD_TYPE of the texts; a blob (261) holds text with sub-type 1.
constexpr int kChar = 14;
// A blob counts as text by its sub-type as well, so readCatalogue selects both values for each
// column.
constexpr int kVarchar = 37;
constexpr int kBlob = 261;

} // namespace

const CatalogueTable *DatabaseCatalogue::table(const QString &name) const
{
    for (const CatalogueTable &candidate : tables) {
        if (candidate.name.compare(name, Qt::CaseInsensitive) == 0)
            return &candidate;
    }
    // A rule takes null to mean that this database lacks the table. The pointer otherwise found
    // points into `tables`, so it holds only while the catalogue lives and its vector is
    // unchanged.
    return nullptr;
}

DatabaseCatalogue readCatalogue(FbConnection &connection)
{
    DatabaseCatalogue catalogue;
    Statement columns(connection,
                      QStringLiteral("select trim(rf.RDB$RELATION_NAME), trim(rf.RDB$FIELD_NAME), f.RDB$FIELD_TYPE, "
                                     "f.RDB$FIELD_SUB_TYPE from RDB$RELATION_FIELDS rf "
                                     "join RDB$RELATIONS r on r.RDB$RELATION_NAME = rf.RDB$RELATION_NAME "
                                     "join RDB$FIELDS f on f.RDB$FIELD_NAME = rf.RDB$FIELD_SOURCE "
                                     "where coalesce(r.RDB$SYSTEM_FLAG, 0) = 0 and r.RDB$VIEW_BLR is null "
                                     "order by rf.RDB$RELATION_NAME, rf.RDB$FIELD_POSITION"));
    columns.exec();
    while (columns.next()) {
        const QString table = columns.value(0).toString();
        // The select orders by table, so a table's columns arrive together and a name unlike the
        // last one starts a new entry.
        if (catalogue.tables.empty() || catalogue.tables.back().name != table)
            catalogue.tables.push_back({table, {}, {}, {}});
        CatalogueTable &current = catalogue.tables.back();
        const QString column = columns.value(1).toString();
        const int type = columns.value(2).toInt();
        current.columns << column;
        if (type == kChar || type == kVarchar || (type == kBlob && columns.value(3).toInt() == 1))
            current.textColumns << column;
    }
    Statement keys(connection,
                   QStringLiteral("select trim(c.RDB$RELATION_NAME), trim(s.RDB$FIELD_NAME) from RDB$RELATION_CONSTRAINTS c "
                                  "join RDB$INDEX_SEGMENTS s on s.RDB$INDEX_NAME = c.RDB$INDEX_NAME "
                                  "where c.RDB$CONSTRAINT_TYPE = 'PRIMARY KEY' "
                                  "order by c.RDB$RELATION_NAME, s.RDB$FIELD_POSITION"));
    keys.exec();
    while (keys.next()) {
        // Segments come in key order, so a key of PEDIDO and SEQ keeps that order. A table without
        // a primary key matches no row and its `key` stays empty.
        for (CatalogueTable &table : catalogue.tables) {
            if (table.name == keys.value(0).toString())
                table.key << keys.value(1).toString();
        }
    }
    return catalogue;
}

} // namespace repquib::testing
