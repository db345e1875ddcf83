/*
 * Collects what one window changes in the order printout and applies it when a layout's fill list
 * is asked for. The setters return the policy itself so that declarations chain, and those for
 * fill changes only record them. Step names are first checked in fillSteps, which runs the
 * recorded changes over a copy of the designed list; differences puts the same records into words.
 */
#include "printout/printout_policy.h"

#include "platform/report/report_error.h"
#include "printout/printout_folder.h"

#include <QJsonObject>

#include <algorithm>

namespace repquib {

namespace {

// A fill entry is either a bare string or an object naming its step under "rule". An entry of
// another kind gives an empty name.
QString stepName(const QJsonValue &entry)
{
    return entry.isString() ? entry.toString() : entry.toObject().value(QLatin1String("rule")).toString();
}

// The entry with another step's name, keeping its parameters.
QJsonValue renamed(const QJsonValue &entry, const QString &name)
{
    if (entry.isString())
        return name;
    // toObject gives a copy, and insert overwrites its "rule": {"rule": "a", "x": 1} renamed to b
    // becomes {"rule": "b", "x": 1}.
    QJsonObject object = entry.toObject();
    object.insert(QStringLiteral("rule"), name);
    return object;
}

// Never returns, and fillSteps counts on that: after a failed anchor search it would otherwise
// step past the end of the list.
[[noreturn]] void missingStep(const QString &window, int layout, const QString &step)
{
    throw report::ReportError(QStringLiteral("Impressão de %1: o relatório %2 não tem o passo %3")
                                  .arg(window)
                                  .arg(layout)
                                  .arg(step));
}

} // namespace

PrintoutPolicy::PrintoutPolicy(QString window) : m_window(std::move(window)) {}

PrintoutPolicy &PrintoutPolicy::withClientAndManufacturer(ClientAndManufacturer source)
{
    m_clientAndManufacturer = source;
    return *this;
}

PrintoutPolicy &PrintoutPolicy::withLayoutType(LayoutType source)
{
    m_layoutType = source;
    return *this;
}

PrintoutPolicy &PrintoutPolicy::withOutputFolder(std::function<QString(TDMTab &)> folder, const QString &description)
{
    m_folder = std::move(folder);
    m_folderDescription = description;
    return *this;
}

PrintoutPolicy &PrintoutPolicy::withoutNoLayoutNotice()
{
    m_noLayoutNotice = false;
    return *this;
}

PrintoutPolicy &PrintoutPolicy::previewOnly()
{
    m_previewOnly = true;
    return *this;
}

PrintoutPolicy &PrintoutPolicy::withStep(const QString &name, FillStep step)
{
    // A second step under the same name takes the place of the first.
    m_steps.insert(name, std::move(step));
    return *this;
}

PrintoutPolicy &PrintoutPolicy::replaceStep(int layout, const QString &step, const QString &with)
{
    m_changes.append({layout, FillChange::Kind::Replace, step, with});
    return *this;
}

PrintoutPolicy &PrintoutPolicy::skipStep(int layout, const QString &step)
{
    m_changes.append({layout, FillChange::Kind::Skip, step, QString()});
    return *this;
}

PrintoutPolicy &PrintoutPolicy::addStep(int layout, const QString &step, const QString &after)
{
    // For Add, the record's last field holds the anchor, where Replace keeps the new name.
    m_changes.append({layout, FillChange::Kind::Add, step, after});
    return *this;
}

QString PrintoutPolicy::outputFolder(TDMTab &dm) const
{
    // An unset m_folder tests false, and the PDFs then go to the shared printout folder.
    return m_folder ? m_folder(dm) : printoutFolder(dm);
}

const FillStep *PrintoutPolicy::ownStep(const QString &name) const
{
    const auto found = m_steps.constFind(name);
    // The pointer leads into m_steps, so it holds only while the policy lives and no further step
    // is declared.
    return found == m_steps.constEnd() ? nullptr : &*found;
}

QJsonArray PrintoutPolicy::fillSteps(int layout, const QJsonArray &designed) const
{
    QList<QJsonValue> steps(designed.begin(), designed.end());
    // Changes apply in declared order, each to the result of those before it. After "replace a
    // with b", a later "skip a" for the same layout throws, because a is no longer in the list.
    for (const FillChange &change : m_changes) {
        if (change.layout != layout)
            continue;
        // The inner lambda holds the name by reference. That works because the names passed in
        // belong to m_changes, which outlives each search.
        const auto named = [](const QString &name) {
            return [&name](const QJsonValue &entry) { return stepName(entry) == name; };
        };
        switch (change.kind) {
        case FillChange::Kind::Replace: {
            bool found = false;
            for (QJsonValue &entry : steps) {
                if (stepName(entry) == change.step) {
                    entry = renamed(entry, change.other);
                    found = true;
                }
            }
            if (!found)
                missingStep(m_window, layout, change.step);
            break;
        }
        case FillChange::Kind::Skip:
            // Removes all entries of that name; a count of 0 means the layout never had the step.
            if (steps.removeIf(named(change.step)) == 0)
                missingStep(m_window, layout, change.step);
            break;
        case FillChange::Kind::Add: {
            auto at = steps.begin();
            if (!change.other.isEmpty()) {
                // Only the first entry with the anchor's name counts. Two additions after the same
                // anchor end up in reverse: [a] with x and then y added after a becomes [a, y, x].
                at = std::find_if(steps.begin(), steps.end(), named(change.other));
                if (at == steps.end())
                    missingStep(m_window, layout, change.other);
                ++at;
            }
            steps.insert(at, QJsonValue(change.step));
            break;
        }
        }
    }
    QJsonArray result;
    for (const QJsonValue &entry : steps)
        result.append(entry);
    return result;
}

QStringList PrintoutPolicy::differences() const
{
    QStringList lines;
    if (m_clientAndManufacturer == ClientAndManufacturer::AsCallerLeftThem)
        lines << QStringLiteral("client and manufacturer: as the caller left them");
    if (m_layoutType == LayoutType::ManufacturerSetting)
        lines << QStringLiteral("layout type: REPRES.TipoRelatorio");
    if (m_folder)
        lines << QStringLiteral("output folder: ") + m_folderDescription;
    if (m_previewOnly)
        lines << QStringLiteral("output: preview only");
    if (!m_noLayoutNotice)
        lines << QStringLiteral("no layout: no notice");
    QList<FillChange> changes = m_changes;
    // The sort must be stable: within a layout the lines then keep the order in which fillSteps
    // applies the changes.
    std::stable_sort(changes.begin(), changes.end(),
                     [](const FillChange &a, const FillChange &b) { return a.layout < b.layout; });
    for (const FillChange &change : changes) {
        const QString layout = QStringLiteral("layout %1: ").arg(change.layout);
        switch (change.kind) {
        case FillChange::Kind::Replace:
            lines << layout + QStringLiteral("replace %1 with %2").arg(change.step, change.other);
            break;
        case FillChange::Kind::Skip:
            lines << layout + QStringLiteral("skip ") + change.step;
            break;
        case FillChange::Kind::Add:
            lines << layout
                         + (change.other.isEmpty() ? QStringLiteral("add %1 first").arg(change.step)
                                                   : QStringLiteral("add %1 after %2").arg(change.step, change.other));
            break;
        }
    }
    return lines;
}

const PrintoutPolicy &orderWindowPrintoutPolicy()
{
    static const PrintoutPolicy policy(QStringLiteral("TRepForDet037"));
    return policy;
}

} // namespace repquib
