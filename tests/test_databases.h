#pragma once

#include "data/dmtab.h"
#include "data/schema.h"
#include "tests/consistency/consistency_check.h"

#include <QSqlQuery>
#include <QString>
#include <QTemporaryDir>
#include <QVariant>

#include <memory>
#include <ostream>

// Readable QString values in test failures.
inline void PrintTo(const QString &text, std::ostream *out)
{
    *out << '"' << text.toStdString() << '"';
}

inline void PrintTo(const QStringList &list, std::ostream *out)
{
    *out << '[' << list.join(QStringLiteral(", ")).toStdString() << ']';
}

namespace repquib::testing {

// Three fresh databases in a temporary folder, removed when the test ends; their consistency is
// checked at the end of every test while they live (tests/consistency/consistency_check.h).
class TestDatabases {
public:
    TestDatabases();
    const QString &folder() const { return m_folder; }
    QString path(Database db) const;
    QString root() const { return m_dir.path(); }

    // A data module whose three local connections point at these databases.
    std::unique_ptr<TDMTab> dataModule() const;

private:
    QTemporaryDir m_dir;
    QString m_folder;
    CheckedDatabaseSet m_check;
};

// The folder of the databases the data module works on.
QString databasesFolder(const TDMTab &dm);

// Runs one statement on a connection and returns the first column of its first row.
QVariant scalar(FbConnection &connection, const QString &sql);

// Runs one statement with its values bound; the first column of its first row, null
// when it returns none.
QVariant firstValue(FbConnection &connection, const QString &sql, const QVariantList &values = {});

// Waits at most timeoutMs until a statement whose text starts with `sqlStart` runs on the
// database of `connection` (as one waiting for a row that another transaction holds does).
// False when none did.
bool waitForRunningStatement(FbConnection &connection, const QString &sqlStart, int timeoutMs = 20000);

// Column names of a table in the database, in table order.
QStringList databaseColumns(FbConnection &connection, const QString &table);
QStringList databaseTables(FbConnection &connection);

} // namespace repquib::testing
