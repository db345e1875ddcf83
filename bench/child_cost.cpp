/*
 * Hands the program to the helper at REPQUIB_BENCH_MEASURE and reads the figures back from a
 * temporary file whose name the helper gets as its first argument.
 */
#include "bench/child_cost.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryFile>

#include <cstdio>
#include <stdexcept>

namespace repquib::bench {

ChildCost runMeasured(const QString &program, const QStringList &arguments, const QString &output)
{
    QTemporaryFile report;
    if (!report.open())
        throw std::runtime_error("no file for the measure of " + program.toStdString());
    QProcess measure;
    measure.setStandardInputFile(QProcess::nullDevice());
    measure.start(QStringLiteral(REPQUIB_BENCH_MEASURE),
                  QStringList{report.fileName(), output.isEmpty() ? QStringLiteral("-") : output, program} + arguments);
    // Waits without a time limit. The exit code checked is the helper's; a failure of the program
    // itself arrives as the third figure of the report.
    if (!measure.waitForFinished(-1) || measure.exitStatus() != QProcess::NormalExit || measure.exitCode() != 0)
        throw std::runtime_error("could not run " + program.toStdString());
    double seconds = 0;
    long kilobytes = 0;
    int status = -1;
    const QByteArray measured = report.readAll();
    if (std::sscanf(measured.constData(), "%lf %ld %d", &seconds, &kilobytes, &status) != 3)
        throw std::runtime_error("no measure of " + program.toStdString());
    // Kilobytes become megabytes: 2048 gives 2.0.
    return ChildCost{seconds, double(kilobytes) / 1024.0, status == 0};
}

} // namespace repquib::bench
