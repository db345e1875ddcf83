#pragma once

#include "tests/walk/pending_faults.h"
#include "tests/walk/step.h"

#include <QString>
#include <QStringList>

#include <map>
#include <optional>
#include <vector>

namespace repquib::testing::walk {

// The steps a seed names: kinds drawn by their weights, each on one of its computers, each with a
// seed of its own drawn after it. The seed alone names the whole walk.
std::vector<StepLine> drawWalk(quint64 seed, int steps);

// The first invariant a walk broke: after which step (0 based), which, and how.
struct WalkFailure {
    int step = -1;
    QString invariant;
    QString detail;
};

struct WalkRun {
    int stepsRun = 0;
    std::optional<WalkFailure> failure;
    QStringList log; // each step with what its user saw
    double seconds = 0;
    // Where the time went: the steps, and each invariant, in seconds.
    double stepSeconds = 0;
    std::map<QString, double> invariantSeconds;
    // The findings that were pending faults, each once: "after step n: invariant: detail (why)".
    QStringList pendingSeen;
};

// Runs the steps on a fresh world, the invariants checked after every step; stops at the first
// broken one that is no pending fault. A pending fault's subject (an order, a client, a code of a
// computer) is left to its mend for the rest of the walk.
WalkRun runWalk(const std::vector<StepLine> &steps, const std::vector<PendingFault> &pending = {});

// A shorter walk that breaks the same invariant: the prefix up to the failure, then without the
// steps that do not matter, as far as the time given lets.
std::vector<StepLine> shrinkWalk(const std::vector<StepLine> &steps, const WalkFailure &failure, double seconds,
                                 const std::vector<PendingFault> &pending = {});

// The text of a run's failure for the test's report: the seed, the steps and the invariant.
QString failureReport(quint64 seed, const std::vector<StepLine> &steps, const WalkRun &run);

} // namespace repquib::testing::walk
