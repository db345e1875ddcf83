#pragma once

#include "data/schema.h"
#include "tests/consistency/consistency_check.h"

#include <QProcessEnvironment>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <vector>

namespace repquib::testing::road {

// One computer of the road: a data folder made as `make run` makes it on a first start (the
// databases and ArqDir.txt by repquib-newdb), with a home and settings file of its own.
class Installation {
public:
    Installation(const QString &folder, const QString &name);

    const QString &name() const { return m_name; }
    const QString &folder() const { return m_folder; }
    QString path(const QString &relative) const;

    // Writes a value into the installation's settings file (~/.config/RepQuib/RepQuib.conf).
    void setSetting(const QString &key, const QVariant &value) const;
    // What the program of a stage on this installation runs with: this data folder as
    // REPQUIB_HOME, its home, its own lock folder.
    QProcessEnvironment environment() const;

    // The rows of a table of a database (the main one unless named) ordered by `orderBy`, each
    // cell as text (numbers to four decimals, dates as yyyy-MM-dd, null as "<null>"), with the
    // column names in `columns`.
    std::vector<QStringList> rows(const QString &table, const QString &orderBy, QStringList *columns = nullptr,
                                  Database database = Database::Main) const;

private:
    QString m_folder;
    QString m_name;
    CheckedDatabaseSet m_check;
};

// Makes the installations at once (the engine's writes of each wait for the disk), failing
// the test when one cannot be made.
void makeInstallations(const std::vector<const Installation *> &installations);

} // namespace repquib::testing::road
