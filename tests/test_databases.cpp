#include "tests/test_databases.h"

#include "data/fresh_databases.h"

#include <QDir>
#include <QSqlError>

#include <stdexcept>

namespace repquib::testing {

TestDatabases::TestDatabases() : m_folder(m_dir.path() + QStringLiteral("/DadosFB"))
{
    if (!m_dir.isValid())
        throw std::runtime_error("no temporary folder");
    createFreshDatabases(m_folder);
}

QString TestDatabases::path(Database db) const
{
    return QDir(m_folder).filePath(databaseFileName(db));
}

std::unique_ptr<TDMTab> TestDatabases::dataModule() const
{
    auto dm = std::make_unique<TDMTab>();
    dm->useDatabasesIn(m_folder);
    return dm;
}

QVariant scalar(FbConnection &connection, const QString &sql)
{
    connection.open();
    QSqlQuery query(connection.sqlDatabase());
    if (!query.exec(sql) || !query.next())
        throw std::runtime_error(query.lastError().text().toStdString());
    return query.value(0);
}

QStringList databaseColumns(FbConnection &connection, const QString &table)
{
    connection.open();
    QSqlQuery query(connection.sqlDatabase());
    query.prepare(QStringLiteral("select trim(rdb$field_name) from rdb$relation_fields "
                                 "where rdb$relation_name = ? order by rdb$field_position"));
    query.addBindValue(table.toUpper());
    if (!query.exec())
        throw std::runtime_error(query.lastError().text().toStdString());
    QStringList names;
    while (query.next())
        names << query.value(0).toString();
    return names;
}

QStringList databaseTables(FbConnection &connection)
{
    connection.open();
    QSqlQuery query(connection.sqlDatabase());
    if (!query.exec(QStringLiteral("select trim(rdb$relation_name) from rdb$relations "
                                   "where coalesce(rdb$system_flag, 0) = 0 order by 1")))
        throw std::runtime_error(query.lastError().text().toStdString());
    QStringList names;
    while (query.next())
        names << query.value(0).toString();
    return names;
}

} // namespace repquib::testing
