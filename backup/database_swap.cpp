/*
 * Replaces a set of live database files through renames, so that an interrupted swap can be
 * finished or undone later. No progress is kept in memory: the names on the disk (.novo, .anterior
 * and the live name) tell how far each file got, and the same functions serve a first run and a
 * resumed one. The marker has to be on the disk before the first rename, because a later start
 * learns of the swap and its files from it alone. A swap closes with endSwap when the new files
 * open, or with undoSwap when they do not.
 */
#include "backup/database_swap.h"

#include "backup/database_file_check.h"

#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace repquib {

namespace {

const QString kFiles = QStringLiteral("arquivos");
const QString kTarget = QStringLiteral("arquivo");
const QString kTable = QStringLiteral("tabela");

bool exists(const QString &path)
{
    return QFileInfo(path).isFile();
}

// A rename that lasts: the folder is flushed after it.
CopyResult renameDurably(const QString &from, const QString &to)
{
    // A failure can come from the folder flush alone, with the file already moved, so the result
    // does not tell which name exists now.
    CopyResult moved = moveIntoPlace(from, to, ExistingTarget::Replace);
    if (!moved.ok)
        return moved;
    return syncFolderOf(to);
}

} // namespace

QString stagedNameOf(const QString &target)
{
    return target + QStringLiteral(".novo");
}

QString previousNameOf(const QString &target)
{
    return target + QStringLiteral(".anterior");
}

QString swapMarkerOf(const QString &target)
{
    return target + QStringLiteral(".troca");
}

CopyResult writeSwapMarker(const std::vector<SwapTarget> &targets)
{
    // The marker's name comes from the first target, so front() below needs at least one.
    if (targets.empty())
        return CopyResult::failure(QStringLiteral("nenhum arquivo para trocar"));
    QJsonArray files;
    // Absolute paths keep the marker valid when the next start runs from another working folder.
    for (const SwapTarget &t : targets)
        files.append(QJsonObject{{kTarget, QFileInfo(t.target).absoluteFilePath()}, {kTable, t.knownTable}});
    const QByteArray text = QJsonDocument(QJsonObject{{kFiles, files}}).toJson();

    // It names the database files by their full paths: for this user's eyes only.
    const QString marker = swapMarkerOf(targets.front().target);
    constexpr QFileDevice::Permissions ownerOnly = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
    QFile file(marker);
    // The permissions given to open count only when the file is created; setPermissions narrows a
    // marker that already existed, before any text goes in.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate, ownerOnly) || !file.setPermissions(ownerOnly)
        || file.write(text) != text.size() || !file.flush())
        return CopyResult::failure(QStringLiteral("%1: %2").arg(marker, file.errorString()));
    file.close();
    // The contents are synced before the folder, so that a lasting name does not point at a
    // half-written marker.
    if (CopyResult synced = syncFile(marker); !synced.ok)
        return synced;
    return syncFolderOf(marker);
}

std::optional<std::vector<SwapTarget>> readSwapMarker(const QString &markerPath)
{
    QFile file(markerPath);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QJsonDocument document = QJsonDocument::fromJson(file.readAll());
    std::vector<SwapTarget> targets;
    // Text cut short does not parse and yields an empty document, hence an empty array, no targets
    // and no result.
    for (const QJsonValue &value : document.object().value(kFiles).toArray()) {
        const QJsonObject entry = value.toObject();
        const QString target = entry.value(kTarget).toString();
        // One entry without a path voids the whole list: finishing or undoing only part of a set
        // would mix old and new files.
        if (target.isEmpty())
            return std::nullopt;
        targets.push_back({target, entry.value(kTable).toString()});
    }
    if (targets.empty())
        return std::nullopt;
    return targets;
}

bool swapCanFinish(const std::vector<SwapTarget> &targets)
{
    // For a live file X: X.novo present means waiting, even when X itself was already moved aside;
    // X with X.anterior and no X.novo means in place. X alone is neither, and a single such file
    // makes the answer false.
    for (const SwapTarget &t : targets) {
        const bool waiting = exists(stagedNameOf(t.target));
        const bool inPlace = exists(t.target) && exists(previousNameOf(t.target));
        if (!waiting && !inPlace)
            return false;
    }
    return true;
}

CopyResult swapInStaged(const std::vector<SwapTarget> &targets, const SwapStepHook &hook, bool &stopped)
{
    stopped = false;
    // Both renames of a file pass through here, so the hook can stop the swap between moving the
    // old file aside and moving the new one in.
    const auto step = [&](const QString &from, const QString &to) {
        if (hook && !hook(from, to)) {
            stopped = true;
            return CopyResult::failure(QStringLiteral("troca de arquivos interrompida"));
        }
        return renameDurably(from, to);
    };
    for (const SwapTarget &t : targets) {
        const QString staged = stagedNameOf(t.target);
        if (!exists(staged))
            continue; // already in place
        // After a stop between the two renames only X.novo and X.anterior exist; the first rename
        // is then skipped, which leaves the old file under X.anterior untouched, and only the
        // second is done.
        if (exists(t.target)) {
            if (CopyResult aside = step(t.target, previousNameOf(t.target)); !aside.ok)
                return aside;
        }
        if (CopyResult in = step(staged, t.target); !in.ok)
            return in;
    }
    return CopyResult::success();
}

CopyResult checkSwappedFiles(const std::vector<SwapTarget> &targets)
{
    for (const SwapTarget &t : targets) {
        if (CopyResult opened = checkDatabaseFile(t.target, t.knownTable); !opened.ok)
            return opened;
    }
    return CopyResult::success();
}

CopyResult undoSwap(const std::vector<SwapTarget> &targets)
{
    // A failed file does not end the loop: the remaining ones are still put back, and the first
    // error is the one returned.
    CopyResult result = CopyResult::success();
    for (const SwapTarget &t : targets) {
        const QString previous = previousNameOf(t.target);
        // Without an .anterior the live file was not moved aside, so there is nothing to put back.
        if (exists(previous)) {
            if (CopyResult back = renameDurably(previous, t.target); !back.ok && result.ok)
                result = back;
        }
        QFile::remove(stagedNameOf(t.target));
    }
    // The marker goes only after every rename back succeeded; otherwise it stays, so that the next
    // start can try again.
    if (result.ok && !targets.empty()) {
        const QString marker = swapMarkerOf(targets.front().target);
        QFile::remove(marker);
        result = syncFolderOf(marker);
    }
    return result;
}

CopyResult endSwap(const std::vector<SwapTarget> &targets)
{
    if (targets.empty())
        return CopyResult::success();
    const QString marker = swapMarkerOf(targets.front().target);
    // The marker must go before the old files. In the other order a crash would leave a marker
    // with X in place but X.anterior gone, which swapCanFinish reads as a swap that cannot finish.
    if (exists(marker) && !QFile::remove(marker))
        return CopyResult::failure(QStringLiteral("%1: não foi possível remover").arg(marker));
    CopyResult result = syncFolderOf(marker);
    for (const SwapTarget &t : targets)
        QFile::remove(previousNameOf(t.target));
    return result;
}

} // namespace repquib
