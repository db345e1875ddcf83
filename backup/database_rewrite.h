#pragma once

#include "backup/database_swap.h"
#include "platform/file_copy.h"

#include <QString>

#include <functional>

namespace repquib {

// The folder a rewrite works in, beside the database file while the rewrite runs (".reescrita"):
// the engine's backup and the new file it restores are made inside, where nobody but the owner can
// reach them, whatever rights the engine gives the files it makes.
QString rewriteFolderOf(const QString &target);

// Removes what a rewrite cut short left in its folder (or a file left under that name by an older
// version); a link found there is removed, never followed.
void removeRewriteLeftovers(const QString &target);

// Asked between the steps of a rewrite; true stops it there.
using StopRequest = std::function<bool()>;

struct DatabaseRewriteOutcome {
    CopyResult result;
    // As DatabaseFilesReplacement::leftForRecovery(): the swap could neither finish nor put the old
    // file back; it must not be opened before the next start mends it.
    bool leftForRecovery = false;
    // Stopped when asked: the file is as it was. Between two steps nothing is left beside it; inside
    // the engine's backup, restore or validation, the step goes on in the engine until the program
    // ends (engineWorkLeftRunning()), and the backup's or restore's folder stays for the next
    // rewrite to sweep.
    bool stopped = false;
};

// Writes a database file anew through the engine's backup and restore: the new file holds the rows
// as they stand and nothing else, so the bytes of old versions of changed rows and of deleted rows,
// which the engine keeps in its pages, are gone. The backup is taken and restored in the rewrite's
// folder, and the new file then waits under its staged name, where it must pass the engine's full
// validation, read its known table and hold as many rows in each table as the old one; only then
// is it swapped in, as a restore swaps (DatabaseFilesReplacement): the old file stays until the
// new one opens, and a crash at any point leaves the old file or the new one for the next start
// (recoverDatabaseFiles). The new file is its owner's alone until it goes in, and then takes the
// permissions of the old one. `stop` is asked before the backup, the restore, each table counted
// and the swap (each can take long on a big database), and `stopInside` about ten times a second as
// the engine's backup, restore and validation run; the swap itself runs to its end. Nothing may
// have the file open.
DatabaseRewriteOutcome rewriteDatabaseFile(const QString &path, const QString &knownTable, const StopRequest &stop = {},
                                           const SwapStepHook &hook = {}, const StopRequest &stopInside = {});

} // namespace repquib
