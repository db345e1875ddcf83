#include "backup/database_rewrite.h"

#include "backup/database_file_check.h"
#include "backup/restore_database_files.h"
#include "data/database_backup.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace repquib {

namespace {

constexpr QFileDevice::Permissions kOwnerOnly = QFileDevice::ReadOwner | QFileDevice::WriteOwner;

// Removed with all it holds when this goes out of scope.
class WorkFolder {
public:
    explicit WorkFolder(QString target) : m_target(std::move(target)) {}
    ~WorkFolder()
    {
        if (!m_left)
            removeRewriteLeftovers(m_target);
    }
    WorkFolder(const WorkFolder &) = delete;
    WorkFolder &operator=(const WorkFolder &) = delete;

    // Made empty, and for its owner alone from the start (the umask can only take rights away).
    bool make() const
    {
        removeRewriteLeftovers(m_target);
        return QDir().mkdir(path(), kOwnerOnly | QFileDevice::ExeOwner);
    }
    QString path() const { return rewriteFolderOf(m_target); }
    QString file(const QString &name) const { return QDir(path()).filePath(name); }
    // The engine still works in it: it stays, as a kill would leave it, for the next rewrite to sweep.
    void leaveToTheEngine() { m_left = true; }

private:
    QString m_target;
    bool m_left = false;
};

DatabaseRewriteOutcome stoppedRewrite(const QString &path)
{
    return {CopyResult::failure(QStringLiteral("%1: a reescrita foi interrompida").arg(path)), false, true};
}

} // namespace

QString rewriteFolderOf(const QString &target)
{
    return target + QStringLiteral(".reescrita");
}

void removeRewriteLeftovers(const QString &target)
{
    const QString leftover = rewriteFolderOf(target);
    const QFileInfo info(leftover);
    if (info.isDir() && !info.isSymLink())
        QDir(leftover).removeRecursively();
    else if (info.exists() || info.isSymLink())
        QFile::remove(leftover);
}

DatabaseRewriteOutcome rewriteDatabaseFile(const QString &path, const QString &knownTable, const StopRequest &stop,
                                           const SwapStepHook &hook, const StopRequest &stopInside)
{
    const auto asked = [&stop] { return stop && stop(); };
    const auto askedInside = [&stopInside] { return stopInside && stopInside(); };
    if (!QFileInfo(path).isFile())
        return {CopyResult::failure(QStringLiteral("%1: arquivo não encontrado").arg(path))};
    if (asked())
        return stoppedRewrite(path);
    WorkFolder folder(path);
    if (!folder.make())
        return {CopyResult::failure(QStringLiteral("%1: a pasta da reescrita (%2) não pôde ser criada")
                                        .arg(path, QDir::toNativeSeparators(folder.path())))};
    // The engine's backup and restore ask the request to end as they run: asked, each is left
    // unfinished to the engine, and the folder to the next rewrite.
    const QString backup = folder.file(QStringLiteral("copia.fbk"));
    if (const QString why = backUpDatabase(path, backup, stopInside); !why.isEmpty()) {
        if (askedInside()) {
            folder.leaveToTheEngine();
            return stoppedRewrite(path);
        }
        return {CopyResult::failure(QStringLiteral("%1: a cópia do banco de dados para reescrevê-lo falhou (%2)")
                                        .arg(path, why))};
    }

    bool stopped = false;
    const auto restore = [&](const QString &staged) {
        stopped = asked();
        if (stopped)
            return CopyResult::failure({});
        const QString made = folder.file(QStringLiteral("novo.fdb"));
        if (const QString why = restoreDatabase(backup, made, stopInside); !why.isEmpty()) {
            stopped = askedInside();
            if (stopped) {
                folder.leaveToTheEngine();
                return CopyResult::failure({});
            }
            return CopyResult::failure(
                QStringLiteral("%1: o banco de dados não pôde ser reescrito (%2)").arg(path, why));
        }
        // The engine gives the files it makes rights of its own (its group's too): the new file
        // leaves the folder its owner's alone, and takes the old file's permissions at the swap.
        if (!QFile::setPermissions(made, kOwnerOnly))
            return CopyResult::failure(
                QStringLiteral("%1: as permissões do arquivo não puderam ser ajustadas").arg(made));
        if (CopyResult moved = moveIntoPlace(made, staged, ExistingTarget::Replace); !moved.ok)
            return moved;
        return checkSameRows(path, staged, [&] { return stopped = asked(); });
    };
    // The checks of the new file read all of it, which takes a while on a big database: the
    // engine's validation asks the request to end as it runs, and is left to the engine when asked.
    DatabaseFilesReplacement replacement({DatabaseFilesReplacement::Entry(path, knownTable, restore)});
    replacement.setStopRequest(stopInside);
    if (!replacement.stage())
        return stopped || askedInside() ? stoppedRewrite(path) : DatabaseRewriteOutcome{replacement.staged().front()};
    if (asked())
        return stoppedRewrite(path);
    replacement.setStepHook(hook);
    const CopyResult swapped = replacement.commit();
    return {swapped, replacement.leftForRecovery()};
}

} // namespace repquib
