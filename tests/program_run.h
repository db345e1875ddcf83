#pragma once

#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>

namespace repquib::testing {

// The real program, started with its own lock folder in a data folder with fresh databases
// (made on the first run in that folder, unless `databases` is false: then the folder stays
// empty); killed when still running at the end.
class ProgramRun {
public:
    explicit ProgramRun(const QTemporaryDir &runtime, const QProcessEnvironment &extra = {}, bool databases = true);
    ~ProgramRun();
    ProgramRun(const ProgramRun &) = delete;
    ProgramRun &operator=(const ProgramRun &) = delete;

    QProcess process;
};

// Makes the fresh databases of a data folder, as the program's first start would.
void makeInstallation(const QTemporaryDir &runtime);

// True once the process catches the signal (its bit in the "SigCgt" mask of
// /proc/PID/status): a request sent before then would end it without its handler.
bool catchesSignal(QProcess &process, int signalNumber);

} // namespace repquib::testing
