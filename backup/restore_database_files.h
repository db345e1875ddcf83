#pragma once

#include "backup/database_swap.h"
#include "data/service_manager.h"
#include "platform/file_copy.h"

#include <QByteArray>
#include <QString>

#include <functional>
#include <vector>

namespace repquib {

// Makes the new file of an entry at the name given, in place of a copy of its source.
using StagedFileMaker = std::function<CopyResult(const QString &staged)>;

// Replaces database files all together or not at all. First every source is copied (or, for an
// entry with a maker, made) to a temporary name beside its target and checked: the same bytes as the source, the SHA-256
// sum the source's set lists for it, the engine's full validation (as gfix -v -full), and
// its known table; only when all of them are ready are they swapped in. A copy is its owner's
// alone until then, and each new file goes in with the permissions of the file it replaces. The
// swap leaves a marker first and keeps the old files until the new set opens, so that a swap cut
// short by a crash is finished or undone at the next start (recoverDatabaseFiles); a swap that
// fails puts back the old files. The connections to the targets must be closed before commit().
class DatabaseFilesReplacement {
public:
    struct Entry {
        Entry(QString source, QString target, QString knownTable, QByteArray sha256 = {})
            : source(std::move(source)), target(std::move(target)), knownTable(std::move(knownTable)),
              sha256(std::move(sha256))
        {
        }

        // An entry whose new file the maker makes; the target names it in messages.
        Entry(QString target, QString knownTable, StagedFileMaker make)
            : source(target), target(std::move(target)), knownTable(std::move(knownTable)), make(std::move(make))
        {
        }

        QString source;
        QString target;
        QString knownTable; // a table the file must hold
        QByteArray sha256;  // the sum the copy must have (hexadecimal); empty: not known
        StagedFileMaker make;
    };

    explicit DatabaseFilesReplacement(std::vector<Entry> entries, ChunkCallback keepAlive = {});
    // Removes whatever was staged and not committed.
    ~DatabaseFilesReplacement();
    DatabaseFilesReplacement(const DatabaseFilesReplacement &) = delete;
    DatabaseFilesReplacement &operator=(const DatabaseFilesReplacement &) = delete;

    // Copies and checks every file; true when all are ready. The live files are not touched.
    bool stage();
    // The outcome of each entry's staging, in the order given.
    const std::vector<CopyResult> &staged() const { return m_staged; }

    // Swaps the staged files in; on failure every target is as it was before.
    CopyResult commit();

    // Stops the swap before a chosen rename, leaving the files as a crash there would.
    void setStepHook(SwapStepHook hook) { m_hook = std::move(hook); }

    // Asked as the engine validates each new file, and before each check: true refuses the file
    // there, a validation under way left to the engine (engineWorkLeftRunning()).
    void setStopRequest(ServiceStop stop) { m_stop = std::move(stop); }

    // True after a commit that could neither finish nor put the old files back: the files are
    // left with their marker for the next start to mend, and must not be opened before.
    bool leftForRecovery() const { return m_abandoned; }

private:
    void discardStaged();
    std::vector<SwapTarget> targets() const;

    std::vector<Entry> m_entries;
    ChunkCallback m_keepAlive;
    SwapStepHook m_hook;
    ServiceStop m_stop;
    std::vector<CopyResult> m_staged;
    bool m_committed = false;
    bool m_abandoned = false;
};

} // namespace repquib
