/*
 * Reads the list of known faults and matches findings against it. A finding is matched by its
 * invariant's exact name, the kind of step it came after and a pattern found somewhere in its
 * detail; all three must fit, and the first such fault in file order wins. The pointer returned
 * leads into the caller's vector, which must outlive it unchanged.
 */
#include "tests/walk/pending_faults.h"

#include <QFile>
#include <QStringList>

#include <algorithm>

namespace repquib::testing::walk {

std::vector<PendingFault> readPendingFaults(const QString &path)
{
    std::vector<PendingFault> faults;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return faults;
    for (const QString &line : QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'))) {
        if (line.trimmed().isEmpty() || line.trimmed().startsWith(QLatin1Char('#')))
            continue;
        // The bar counts as a separator only between spaces, so a pattern can hold alternatives
        // such as "a|b".
        const QStringList parts = line.split(QStringLiteral(" | "));
        if (parts.size() != 4)
            continue;
        QStringList kinds;
        for (const QString &kind : parts[1].split(QLatin1Char(','), Qt::SkipEmptyParts))
            kinds << kind.trimmed();
        faults.push_back({parts[0].trimmed(), kinds, QRegularExpression(parts[2].trimmed()), parts[3].trimmed()});
    }
    return faults;
}

namespace {

bool afterStep(const PendingFault &fault, const QString &stepKind)
{
    // "kill.*" is compared as the start "kill."; a lone "*" leaves an empty start, which fits
    // every kind.
    return std::any_of(fault.stepKinds.begin(), fault.stepKinds.end(), [&stepKind](const QString &kind) {
        return kind.endsWith(QLatin1Char('*')) ? stepKind.startsWith(kind.chopped(1)) : kind == stepKind;
    });
}

} // namespace

const PendingFault *pendingFault(const std::vector<PendingFault> &pending, const QString &invariant,
                                 const QString &stepKind, const QString &detail)
{
    for (const PendingFault &fault : pending) {
        if (fault.invariant == invariant && afterStep(fault, stepKind) && fault.detail.match(detail).hasMatch())
            return &fault;
    }
    return nullptr;
}

} // namespace repquib::testing::walk
