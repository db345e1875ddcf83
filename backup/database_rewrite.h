#pragma once

#include "backup/database_swap.h"
#include "platform/file_copy.h"

#include <QString>

namespace repquib {

// The backup file of a rewrite, beside the database file while the rewrite runs (".reescrita").
QString rewriteBackupNameOf(const QString &target);

struct DatabaseRewriteOutcome {
    CopyResult result;
    // As DatabaseFilesReplacement::leftForRecovery(): the swap could neither finish nor put the old
    // file back; it must not be opened before the next start mends it.
    bool leftForRecovery = false;
};

// Writes a database file anew through the engine's backup and restore: the new file holds the rows
// as they stand and nothing else, so the bytes of old versions of changed rows and of deleted rows,
// which the engine keeps in its pages, are gone. The backup is taken beside the file and restored
// into its staged name, where the new file must pass the engine's full validation, read its known
// table and hold as many rows in each table as the old one; only then is it swapped in, as a restore
// swaps (DatabaseFilesReplacement): the old file stays until the new one opens, and a crash at any
// point leaves the old file or the new one for the next start (recoverDatabaseFiles). The file
// keeps its permissions. Nothing may have it open.
DatabaseRewriteOutcome rewriteDatabaseFile(const QString &path, const QString &knownTable,
                                           const SwapStepHook &hook = {});

} // namespace repquib
