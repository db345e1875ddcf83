#pragma once

#include "platform/file_copy.h"

#include <QString>

#include <vector>

namespace repquib {

// Replaces database files all together or not at all. First every source is copied to a
// temporary name beside its target and checked (same bytes, a Firebird database); only when
// all of them are ready are they swapped in, and a swap that fails puts back the files
// already swapped. The connections to the targets must be closed before commit().
class DatabaseFilesReplacement {
public:
    struct Entry {
        QString source;
        QString target;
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

private:
    void discardStaged();

    std::vector<Entry> m_entries;
    ChunkCallback m_keepAlive;
    std::vector<CopyResult> m_staged;
    bool m_committed = false;
};

} // namespace repquib
