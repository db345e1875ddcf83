/*
 * Settles interrupted swaps in a first pass over the live files and removes temporary files in a
 * second. The second pass runs only when the first reported no problem, because it deletes the
 * .novo and .anterior files that an unsettled swap still needs. Blank paths are skipped in both
 * passes.
 */
#include "backup/database_swap_recovery.h"

#include "backup/database_rewrite.h"
#include "backup/database_swap.h"

#include <QFile>
#include <QFileInfo>

namespace repquib {

namespace {

QStringList namesOf(const std::vector<SwapTarget> &targets)
{
    QStringList names;
    for (const SwapTarget &t : targets)
        names << t.target;
    return names;
}

void recoverFromMarker(const QString &marker, SwapRecovery &report)
{
    // readSwapMarker gives nothing both for a marker it cannot open and for one cut short. Testing
    // access first keeps the marker of a real swap from being deleted below as a partial one.
    if (!QFileInfo(marker).isReadable()) {
        report.problems << QStringLiteral("%1: não foi possível ler").arg(marker);
        return;
    }
    const std::optional<std::vector<SwapTarget>> targets = readSwapMarker(marker);
    if (!targets) {
        // Written only in part: the swap had not begun.
        QFile::remove(marker);
        return;
    }
    QString whyNotFinished;
    if (swapCanFinish(*targets)) {
        // The hook is empty, so nothing stops this run and the flag is not looked at.
        bool stopped = false;
        CopyResult finished = swapInStaged(*targets, {}, stopped);
        if (finished.ok)
            finished = checkSwappedFiles(*targets);
        if (finished.ok) {
            endSwap(*targets);
            report.finished << namesOf(*targets);
            return;
        }
        // Reached when the renames failed or a new file did not open. The reason is kept so that,
        // if undoing fails as well, the problem shows both causes.
        whyNotFinished = finished.error + QLatin1Char('\n');
    }
    // The old set is whole again: that is a recovery too.
    if (const CopyResult undone = undoSwap(*targets); !undone.ok) {
        report.problems << whyNotFinished + undone.error;
        return;
    }
    report.undone << namesOf(*targets);
}

void sweepLeftovers(const QString &live)
{
    const QString previous = previousNameOf(live);
    // Without a live file the .anterior may be the only copy of the data, so this branch leaves
    // before the removals.
    if (!QFileInfo::exists(live)) {
        // Never remove anything while the live file is missing; an old file goes back.
        if (QFileInfo::exists(previous))
            moveIntoPlace(previous, live, ExistingTarget::Keep);
        return;
    }
    for (const QString &leftover : {stagedNameOf(live), previous, live + QStringLiteral(".copiando")}) {
        if (QFileInfo(leftover).isFile())
            QFile::remove(leftover);
    }
    removeRewriteLeftovers(live);
}

} // namespace

SwapRecovery recoverDatabaseFiles(const QStringList &liveFiles)
{
    SwapRecovery report;
    for (const QString &live : liveFiles) {
        if (live.trimmed().isEmpty())
            continue;
        const QString marker = swapMarkerOf(live);
        if (QFileInfo::exists(marker))
            recoverFromMarker(marker, report);
    }
    if (!report.ok())
        return report;
    for (const QString &live : liveFiles) {
        if (!live.trimmed().isEmpty())
            sweepLeftovers(live);
    }
    return report;
}

} // namespace repquib
