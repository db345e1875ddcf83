#include "backup/restore_database_files.h"

#include "backup/backup_database_header.h"

#include <QFile>
#include <QFileInfo>

namespace repquib {

namespace {

QString stagedName(const QString &target)
{
    return target + QStringLiteral(".novo");
}

QString previousName(const QString &target)
{
    return target + QStringLiteral(".anterior");
}

CopyResult stageOne(const QString &source, const QString &staged, const ChunkCallback &keepAlive)
{
    if (!QFileInfo(source).isFile())
        return CopyResult::failure(QStringLiteral("%1: arquivo não encontrado").arg(source));
    CopyResult result = copyFileContents(source, staged, keepAlive);
    if (!result.ok)
        return result;
    if (!sameContents(source, staged, keepAlive))
        return CopyResult::failure(QStringLiteral("%1: a cópia difere do original").arg(source));
    return clearBackupLock(staged);
}

} // namespace

DatabaseFilesReplacement::DatabaseFilesReplacement(std::vector<Entry> entries, ChunkCallback keepAlive)
    : m_entries(std::move(entries)), m_keepAlive(std::move(keepAlive))
{
}

DatabaseFilesReplacement::~DatabaseFilesReplacement()
{
    if (!m_committed)
        discardStaged();
}

void DatabaseFilesReplacement::discardStaged()
{
    for (const Entry &entry : m_entries)
        QFile::remove(stagedName(entry.target));
}

bool DatabaseFilesReplacement::stage()
{
    m_staged.clear();
    bool allReady = true;
    for (const Entry &entry : m_entries) {
        m_staged.push_back(stageOne(entry.source, stagedName(entry.target), m_keepAlive));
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

    struct Swapped {
        const Entry *entry;
        bool hadPrevious;
        bool inPlace;
    };
    std::vector<Swapped> swapped;
    CopyResult failure = CopyResult::success();
    for (const Entry &entry : m_entries) {
        Swapped step{&entry, QFileInfo::exists(entry.target), false};
        if (step.hadPrevious) {
            failure = moveIntoPlace(entry.target, previousName(entry.target), ExistingTarget::Replace);
            if (!failure.ok)
                break;
        }
        swapped.push_back(step);
        failure = moveIntoPlace(stagedName(entry.target), entry.target, ExistingTarget::Replace);
        if (!failure.ok)
            break;
        swapped.back().inPlace = true;
    }

    if (!failure.ok) {
        // Put back what was there before, newest first.
        for (auto it = swapped.rbegin(); it != swapped.rend(); ++it) {
            const QString &target = it->entry->target;
            if (it->hadPrevious)
                moveIntoPlace(previousName(target), target, ExistingTarget::Replace);
            else if (it->inPlace)
                QFile::remove(target);
        }
        return failure;
    }

    m_committed = true;
    for (const Swapped &step : swapped) {
        if (step.hadPrevious)
            QFile::remove(previousName(step.entry->target));
    }
    return CopyResult::success();
}

} // namespace repquib
