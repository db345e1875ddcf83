#pragma once

#include <QString>
#include <QStringList>

namespace repquib::bench {

// What a program run to its end took: its processor time (user and system) and the most
// memory it held, and how it ended.
struct ChildCost {
    double processorSeconds = 0;
    double peakMegabytes = 0;
    bool succeeded = false; // ended by itself with status 0
};

// Runs a program with its arguments through repquib-bench-measure, its standard output into a
// file (or thrown away when none is named), and waits for its end. Throws std::runtime_error
// when it cannot be run or measured.
ChildCost runMeasured(const QString &program, const QStringList &arguments, const QString &output = {});

} // namespace repquib::bench
