#pragma once

#include "data/dmtab.h"
#include "data/schema.h"

#include <QString>
#include <QTemporaryDir>

#include <functional>

namespace repquib::bench {

// Puts the three databases of a new installation into the folder (made with its parents).
// Throws std::runtime_error when a file cannot be copied, DbError when the set cannot be made.
void makeFreshDatabases(const QString &folder);

// The three databases of a set made fresh and seeded once, then never opened again: a
// benchmark that writes works on a copy of its own (DatabaseCopy) in each run, so that every
// repetition, and the raw twin after the system, starts from the same rows.
class SeededDatabases {
public:
    // `seed` fills the fresh databases through a data module, closed before any copy is made.
    explicit SeededDatabases(const std::function<void(TDMTab &)> &seed);
    SeededDatabases(const SeededDatabases &) = delete;
    SeededDatabases &operator=(const SeededDatabases &) = delete;

    const QString &folder() const { return m_folder; }

private:
    QTemporaryDir m_dir;
    QString m_folder;
};

// A copy of a seeded set in a folder of its own, removed with the copy: the connections to it
// close first. Throws std::runtime_error when a file cannot be copied, so that a benchmark
// never times a run on a missing database.
class DatabaseCopy {
public:
    explicit DatabaseCopy(const SeededDatabases &seeded);
    DatabaseCopy(const DatabaseCopy &) = delete;
    DatabaseCopy &operator=(const DatabaseCopy &) = delete;

    const QString &folder() const { return m_folder; }
    QString file(Database db) const;

private:
    QTemporaryDir m_dir;
    QString m_folder;
};

// A copy of a seeded set with a data module pointed at it and its three local connections
// attached, so that no timed run pays for attaching, as the raw twins attach before their
// timing. The data module closes its connections before the copy is removed.
struct AttachedCopy {
    explicit AttachedCopy(const SeededDatabases &seeded);

    DatabaseCopy databases;
    TDMTab dm;
};

} // namespace repquib::bench
