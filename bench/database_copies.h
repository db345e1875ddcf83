#pragma once

#include <QString>

namespace repquib::bench {

// Copies the three databases of a set from one folder into a new one (made with its
// parents) and returns that folder; throws std::runtime_error when a file cannot be copied,
// so that a benchmark never times a run on a missing database.
QString copyDatabaseSet(const QString &templateFolder, const QString &folder);

} // namespace repquib::bench
