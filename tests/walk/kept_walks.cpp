/*
 * Keeps walks as UTF-8 text files in a folder, and reads them back. The reader takes each trimmed
 * line as a comment, a pending reason or a step. The writer first runs that reader over the folder
 * to look for the same steps, then writes lines the reader can parse again. Nothing is cached, so
 * each call sees the folder as it is on disk.
 */
#include "tests/walk/kept_walks.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>

namespace repquib::testing::walk {

std::vector<KeptWalk> readKeptWalks(const QString &folder)
{
    std::vector<KeptWalk> walks;
    for (const QString &name : QDir(folder).entryList({QStringLiteral("*.walk")}, QDir::Files, QDir::Name)) {
        KeptWalk walk;
        walk.file = name;
        QFile file(QDir(folder).filePath(name));
        if (!file.open(QIODevice::ReadOnly)) {
            // A file that cannot be opened still gets its entry, with no steps, so the caller
            // learns of it.
            walk.comments << QStringLiteral("unreadable file");
            walks.push_back(walk);
            continue;
        }
        const QStringList lines = QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'));
        for (int at = 0; at < lines.size(); ++at) {
            const QString line = lines[at].trimmed();
            if (line.isEmpty())
                continue;
            if (line.startsWith(QLatin1Char('#'))) {
                walk.comments << line.mid(1).trimmed();
            } else if (line.startsWith(QStringLiteral("pending:"))) {
                walk.pending = line.mid(8).trimmed();
            } else if (const std::optional<StepLine> step = StepLine::parse(line)) {
                walk.steps.push_back(*step);
            } else {
                // The steps read so far go too, as a walk cut short would be a different walk.
                walk.steps.clear();
                walk.comments << QStringLiteral("line %1 is no step: %2").arg(at + 1).arg(line);
                break;
            }
        }
        walks.push_back(walk);
    }
    return walks;
}

QString keepWalk(const QString &folder, quint64 seed, const std::vector<StepLine> &steps, const QString &invariant,
                 const QString &detail)
{
    for (const KeptWalk &kept : readKeptWalks(folder)) {
        if (kept.steps == steps)
            return QDir(folder).filePath(kept.file);
    }
    // Each run of other characters becomes one dash: seed 7 with "switches as set" gives
    // seed-7-switches-as-set.walk.
    const QString slug = invariant.toLower().replace(QRegularExpression(QStringLiteral("[^a-z0-9]+")), QStringLiteral("-"));
    const QString path = QDir(folder).filePath(QStringLiteral("seed-%1-%2.walk").arg(seed).arg(slug));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return {};
    QStringList lines;
    // Only the detail's first line is written: a second one would stand without its "#", and
    // reading it back as a step would void the walk.
    lines << QStringLiteral("# %1: %2").arg(invariant, detail.section(QLatin1Char('\n'), 0, 0));
    lines << QStringLiteral("# found by seed %1, shrunk to %2 steps").arg(seed).arg(steps.size());
    for (const StepLine &step : steps)
        lines << step.text();
    file.write((lines.join(QLatin1Char('\n')) + QLatin1Char('\n')).toUtf8());
    return path;
}

} // namespace repquib::testing::walk
