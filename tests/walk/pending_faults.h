#pragma once

#include <QRegularExpression>
#include <QString>
#include <QStringList>

#include <vector>

namespace repquib::testing::walk {

// A fault the walk found whose mend is not in yet (tests/walk/pending.txt): what it breaks, after
// which kind of step, and a pattern of the finding's detail. Such a finding is told in the walk's
// log and the walk goes on, so that the series still finds everything else; each line goes once
// its mend lands.
struct PendingFault {
    QString invariant;
    QStringList stepKinds; // each a kind, or the start of kinds before a "*" ("kill.*"; "*": any)
    QRegularExpression detail;
    QString why;
};

// The pending faults of a file: one a line, "invariant | step kinds | pattern | why", the step kinds
// separated by commas; "#" comments.
std::vector<PendingFault> readPendingFaults(const QString &path);

// The pending fault a finding is, or null.
const PendingFault *pendingFault(const std::vector<PendingFault> &pending, const QString &invariant,
                                 const QString &stepKind, const QString &detail);

} // namespace repquib::testing::walk
