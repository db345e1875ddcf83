#pragma once

#include "tests/walk/step.h"

#include <QString>
#include <QStringList>

#include <vector>

namespace repquib::testing::walk {

// A walk that once broke an invariant, kept as a file of tests/walk/kept that every run walks
// again: comment lines ("#") saying what it broke, an optional "pending: why" line (the fault is
// known and its mend not in yet: the run skips it, saying why), then one step a line.
struct KeptWalk {
    QString file;
    QStringList comments;
    QString pending;
    std::vector<StepLine> steps;
};

// Every kept walk of the folder, by file name. A line that is no step makes the walk unreadable:
// it has no steps and its comments say which line.
std::vector<KeptWalk> readKeptWalks(const QString &folder);

// Writes a walk that broke an invariant into the folder, under a name of its seed and invariant;
// returns the file's path. An identical walk kept already is not written again.
QString keepWalk(const QString &folder, quint64 seed, const std::vector<StepLine> &steps, const QString &invariant,
                 const QString &detail);

} // namespace repquib::testing::walk
