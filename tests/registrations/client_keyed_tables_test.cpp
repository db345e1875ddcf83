// The tables keyed by a client's code that the program numbers new clients past, deletes with a
// client and moves with one are every such table the databases hold.
#include "registrations/client_codes.h"
#include "tests/client_code_rows.h"
#include "tests/test_databases.h"

#include <QStringList>

#include <gtest/gtest.h>

#include <map>
#include <memory>

namespace repquib::testing {
namespace {

QString named(const QString &table, const QString &column, const QString &condition)
{
    return QStringLiteral("%1.%2%3").arg(table, column.toUpper(), condition.isEmpty() ? QString() : QStringLiteral(" where ") + condition);
}

QStringList sorted(QStringList names)
{
    names.sort();
    return names;
}

// The program's list, by database, against the columns that hold a client's code in the three
// fresh databases as their catalogues have them: a table added later with such a column fails
// this until the list has it.
TEST(ClientKeyedTables, TheProgramsListIsEveryClientKeyedTableOfTheDatabases)
{
    TestDatabases dbs;
    const std::unique_ptr<TDMTab> dm = dbs.dataModule();
    std::map<Database, QStringList> inCatalogue{{Database::Main, {}}, {Database::MasterData, {}}, {Database::Local, {}}};
    for (const ClientCodeColumn &column : clientCodeColumns(*dm)) {
        QStringList marks;
        for (auto mark = column.marks.cbegin(); mark != column.marks.cend(); ++mark)
            marks << QStringLiteral("%1 = %2").arg(mark.key(), mark.value().toString());
        inCatalogue[column.database] << named(column.table, column.column, marks.join(QStringLiteral(" and ")));
    }
    std::map<Database, QStringList> listed{{Database::Main, {}}, {Database::MasterData, {}}, {Database::Local, {}}};
    for (const auto &[database, tables] : {std::pair{Database::Main, &mainClientKeyedTables()},
                                           std::pair{Database::MasterData, &masterDataClientKeyedTables()}}) {
        for (const ClientKeyedTable &keyed : *tables)
            listed[database] << named(QLatin1String(keyed.table), QLatin1String(keyed.column),
                                      keyed.condition ? QLatin1String(keyed.condition) : QString());
    }
    ASSERT_FALSE(inCatalogue[Database::Main].isEmpty());
    for (const Database database : {Database::Main, Database::MasterData, Database::Local})
        EXPECT_EQ(sorted(listed[database]), sorted(inCatalogue[database])) << databaseFileName(database).toStdString();
}

} // namespace
} // namespace repquib::testing
