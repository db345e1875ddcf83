#include "tests/walk/pending_faults.h"

#include <QFile>
#include <QStringList>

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
        const QStringList parts = line.split(QStringLiteral(" | "));
        if (parts.size() != 4)
            continue;
        faults.push_back({parts[0].trimmed(), parts[1].trimmed(), QRegularExpression(parts[2].trimmed()), parts[3].trimmed()});
    }
    return faults;
}

const PendingFault *pendingFault(const std::vector<PendingFault> &pending, const QString &invariant,
                                 const QString &stepKind, const QString &detail)
{
    for (const PendingFault &fault : pending) {
        if (fault.invariant == invariant && (fault.stepKind == QLatin1String("*") || fault.stepKind == stepKind)
            && fault.detail.match(detail).hasMatch())
            return &fault;
    }
    return nullptr;
}

} // namespace repquib::testing::walk
