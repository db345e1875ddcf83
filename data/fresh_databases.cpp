/*
 * Creates the database files of a new installation and fills them one at a time. Each file is made
 * first, then opened through a connection that lives for one pass of the loop, which createSchema
 * uses for the tables, the indexes and the seed rows, in that order. These three stages commit
 * separately, so a failure in a later one does not undo an earlier one.
 */
#include "data/fresh_databases.h"

#include "data/database_file.h"
#include "data/db_error.h"
#include "data/fb_connection.h"
#include "data/firebird_settings.h"
#include "data/seed_rows.h"
#include "data/shared_query.h"

#include <QDir>
#include <QFileInfo>

namespace repquib {

void createSchema(FbConnection &connection, Database db)
{
    SharedQuery ddl(QStringLiteral("DDL"), connection);
    {
        FbTransaction transaction(connection);
        for (const TableDef *table : schemaTables(db)) {
            ddl.setSql(createTableStatement(*table));
            ddl.execSql();
        }
        transaction.commit();
    }
    {
        FbTransaction transaction(connection);
        for (const IndexDef *index : schemaIndexes(db)) {
            ddl.setSql(createIndexStatement(*index));
            ddl.execSql();
        }
        transaction.commit();
    }
    // Firebird lets rows into a new table only after its DDL is committed, so seeding waits for
    // the commits above.
    FbTransaction transaction(connection);
    insertSeedRows(connection, db);
    transaction.commit();
}

void createFreshDatabases(const QString &folder)
{
    const Database all[] = {Database::Main, Database::MasterData, Database::Local};
    // Checks every path before creating anything, so one existing file stops the run with the
    // folder untouched.
    for (Database db : all) {
        const QString path = QDir(folder).filePath(databaseFileName(db));
        if (QFileInfo::exists(path))
            throw DbError(QStringLiteral("O banco de dados já existe e não será substituído: %1").arg(path));
    }
    if (!QDir().mkpath(folder))
        throw DbError(QStringLiteral("Não foi possível criar a pasta %1").arg(folder));

    const FirebirdCredentials credentials = firebirdCredentials();
    for (Database db : all) {
        const QString path = QDir(folder).filePath(databaseFileName(db));
        createDatabaseFile(path, credentials.user, credentials.password);
        FbConnection connection(QStringLiteral("Nova"));
        connection.setCredentials(credentials.user, credentials.password);
        connection.setDatabase(path);
        connection.open();
        createSchema(connection, db);
    }
}

} // namespace repquib
