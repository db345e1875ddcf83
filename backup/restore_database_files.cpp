#include "backup/restore_database_files.h"

#include "backup/backup_checksums.h"
#include "backup/backup_database_header.h"
#include "backup/database_file_check.h"
#include "data/database_validation.h"

#include <QFile>
#include <QFileInfo>
#include <QSet>

namespace repquib {

namespace {

// The staged file as a copy of the entry's source, the same bytes (and the sum listed for them);
// its owner's alone until it goes in.
CopyResult copyToStaged(const DatabaseFilesReplacement::Entry &entry, const QString &staged,
                        const ChunkCallback &keepAlive)
{
    if (!QFileInfo(entry.source).isFile())
        return CopyResult::failure(QStringLiteral("%1: arquivo não encontrado").arg(entry.source));
    CopyResult result = copyFileContents(entry.source, staged, keepAlive, CopyPermissions::OwnerOnly);
    if (!result.ok)
        return result;
    if (!sameContents(entry.source, staged, keepAlive))
        return CopyResult::failure(QStringLiteral("%1: a cópia difere do original").arg(entry.source));
    if (!entry.sha256.isEmpty() && sha256OfFile(staged, keepAlive) != std::optional<QByteArray>(entry.sha256))
        return CopyResult::failure(QStringLiteral("%1: o arquivo não confere com a lista de verificação da cópia "
                                                  "(%2) - foi alterado ou danificado depois da cópia")
                                       .arg(entry.source, checksumListName()));
    return clearBackupLock(staged);
}

// A copy's reasons name the file the user chose, never its copy beside the live file. A file the
// entry made is named as it is: its source is the live file, which the engine neither wrote nor
// checked.
CopyResult stageOne(const DatabaseFilesReplacement::Entry &entry, const ChunkCallback &keepAlive,
                    const ServiceStop &stop)
{
    const QString staged = stagedNameOf(entry.target);
    const QString named = entry.make ? staged : entry.source;
    const auto refused = [&](QString why) { return CopyResult::failure(why.replace(staged, named)); };
    const auto stopped = [&] {
        return CopyResult::failure(QStringLiteral("%1: a verificação foi interrompida").arg(named));
    };
    CopyResult result = entry.make ? entry.make(staged) : copyToStaged(entry, staged, keepAlive);
    if (!result.ok)
        return refused(result.error);
    if (stop && stop())
        return stopped();
    if (const QString problems = databaseValidationProblems(staged, stop); !problems.isEmpty())
        return refused(QStringLiteral("%1: o banco de dados não passou na validação completa (%2)")
                           .arg(named, problems));
    if (stop && stop())
        return stopped();
    result = checkDatabaseFile(staged, entry.knownTable);
    if (!result.ok)
        return refused(result.error);
    return result;
}

} // namespace

DatabaseFilesReplacement::DatabaseFilesReplacement(std::vector<Entry> entries, ChunkCallback keepAlive)
    : m_entries(std::move(entries)), m_keepAlive(std::move(keepAlive))
{
}

DatabaseFilesReplacement::~DatabaseFilesReplacement()
{
    if (!m_committed && !m_abandoned)
        discardStaged();
}

void DatabaseFilesReplacement::discardStaged()
{
    for (const Entry &entry : m_entries)
        QFile::remove(stagedNameOf(entry.target));
}

std::vector<SwapTarget> DatabaseFilesReplacement::targets() const
{
    std::vector<SwapTarget> result;
    for (const Entry &entry : m_entries)
        result.push_back({entry.target, entry.knownTable});
    return result;
}

bool DatabaseFilesReplacement::stage()
{
    m_staged.clear();
    QSet<QString> seen;
    bool allReady = true;
    for (const Entry &entry : m_entries) {
        const QString canonical = QFileInfo(entry.target).absoluteFilePath();
        if (seen.contains(canonical))
            m_staged.push_back(CopyResult::failure(QStringLiteral("%1: arquivo repetido").arg(entry.target)));
        else
            m_staged.push_back(stageOne(entry, m_keepAlive, m_stop));
        seen.insert(canonical);
        allReady = allReady && m_staged.back().ok;
        if (m_keepAlive)
            m_keepAlive();
    }
    if (!allReady)
        discardStaged();
    return allReady;
}

CopyResult DatabaseFilesReplacement::commit()
{
    if (m_staged.size() != m_entries.size())
        return CopyResult::failure(QStringLiteral("arquivos não preparados"));
    for (const CopyResult &result : m_staged) {
        if (!result.ok)
            return result;
    }

    // Each new file takes the permissions of the file it replaces, and they reach the disk before
    // the marker says that they are there.
    const std::vector<SwapTarget> swap = targets();
    for (const SwapTarget &t : swap) {
        if (QFileInfo::exists(t.target)) {
            if (CopyResult given = copyPermissions(t.target, stagedNameOf(t.target)); !given.ok)
                return given;
        }
        if (CopyResult synced = syncFile(stagedNameOf(t.target)); !synced.ok)
            return synced;
        if (QFileInfo::exists(t.target))
            QFile::remove(previousNameOf(t.target)); // left by an older run
    }
    if (CopyResult marked = writeSwapMarker(swap); !marked.ok) {
        QFile::remove(swapMarkerOf(swap.front().target));
        return marked;
    }

    bool stopped = false;
    CopyResult result = swapInStaged(swap, m_hook, stopped);
    if (stopped) {
        m_abandoned = true;
        return result;
    }
    if (result.ok)
        result = checkSwappedFiles(swap);
    if (!result.ok) {
        if (const CopyResult undone = undoSwap(swap); !undone.ok) {
            // The marker stays: the next start puts the old files back.
            m_abandoned = true;
            return CopyResult::failure(result.error + QLatin1Char('\n') + undone.error);
        }
        return result;
    }

    // The new set is in place and opens; a marker that cannot be removed only makes the next
    // start check the set again.
    m_committed = true;
    endSwap(swap);
    return CopyResult::success();
}

} // namespace repquib
