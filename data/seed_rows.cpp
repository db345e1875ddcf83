/*
 * Builds the first row of a newly created database, choosing by the kind of database which table
 * receives it and what it holds.
 */
#include "data/seed_rows.h"

#include "data/shared_query.h"
#include "data/table_rows.h"

namespace repquib {

QString defaultComputerFlags()
{
    QString flags(70, QLatin1Char('N'));
    // Indexes count from 0, so 42 is the 43rd switch; replacing it in place keeps the length at
    // 70.
    flags[42] = QLatin1Char('S');
    return flags;
}

void insertSeedRows(FbConnection &connection, Database db)
{
    SharedQuery query(QStringLiteral("Seed"), connection);
    switch (db) {
    case Database::Main:
        // No copy has been made yet: the date stays empty.
        insertRow(query, schemaTable(QStringLiteral("CONCOP")), {{QStringLiteral("CODIGO"), 1}});
        break;
    case Database::MasterData:
        insertRow(query, schemaTable(QStringLiteral("USUARIO")), {{QStringLiteral("CODIGO"), 1}});
        break;
    case Database::Local:
        insertRow(query, schemaTable(QStringLiteral("PARRAMETRO")),
                  {{QStringLiteral("CODIGO"), 1}, {QStringLiteral("PARAMETRO"), defaultComputerFlags()}});
        break;
    }
}

} // namespace repquib
