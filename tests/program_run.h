#pragma once

#include "tests/consistency/consistency_check.h"

#include <QElapsedTimer>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>

#include <algorithm>
#include <functional>
#include <string>

namespace repquib::testing {

// What a user expects of the program's own reactions, measured with ReactionClock: ending once the
// system asks (an idle program ends in under 3 s, most of it the database engine closing), and
// starting far enough to refuse a second copy or seal the settings' passwords.
inline constexpr qint64 kEndingMs = 5000;
inline constexpr qint64 kStartingMs = 5000;

// The real program, started with its own lock folder in a data folder with fresh databases
// (made on the first run in that folder, unless `databases` is false: then the folder stays
// empty); killed when still running at the end.
class ProgramRun {
public:
    explicit ProgramRun(const QTemporaryDir &runtime, const QProcessEnvironment &extra = {}, bool databases = true,
                        bool start = true);
    ~ProgramRun();
    ProgramRun(const ProgramRun &) = delete;
    ProgramRun &operator=(const ProgramRun &) = delete;

    void start();
    // Waits until the program holds the lock that makes it the one copy on this computer (a
    // second copy started from then on is refused); false when it ended first.
    bool waitUntilSoleCopy();

    QProcess process;

private:
    QString m_lockFile;
    CheckedDatabaseSet m_check;
};

// Makes the fresh databases of a data folder, as the program's first start would.
void makeInstallation(const QTemporaryDir &runtime);

// True once the process catches the signal (its bit in the "SigCgt" mask of
// /proc/PID/status): a request sent before then would end it without its handler.
bool catchesSignal(QProcess &process, int signalNumber);

// The program's own share of the time from a request to its effect: the time that passed, less the
// time its main thread, the one that reacts, was ready to run but waited for a processor (the
// scheduler's run-queue delay, /proc/PID/task/PID/schedstat). On an idle machine the two are the
// same; on a loaded one the second leaves out what the load added, and a program that waits (on a
// server, a timer, a lock) still shows its wait. The delays of the other threads are not summed in:
// they overlap, and their sum outgrows the time that passed. Started at construction; the process is
// sampled while waitFor waits.
class ReactionClock {
public:
    explicit ReactionClock(QProcess &process);

    // Waits, with the long patience for outside things, until `effect` holds or the process ends;
    // returns whether the effect came.
    bool waitFor(const std::function<bool()> &effect);
    // Waits for the process to end; whether it did.
    bool waitForEnd();

    qint64 elapsedMs() const { return m_elapsedMs; }
    qint64 ownMs() const { return m_elapsedMs - waitedForProcessorMs(); }
    qint64 waitedForProcessorMs() const;
    // "N ms of the program's own (M ms in all, W ms of it waiting for a processor)".
    std::string text() const;

private:
    void sample();

    QProcess &m_process;
    QElapsedTimer m_clock;
    qint64 m_elapsedMs = 0;
    // Run-queue delay of the main thread in ns, when the clock started (0 for a process started
    // later) and when last sampled.
    qint64 m_firstDelay = 0;
    qint64 m_lastDelay = 0;
};

} // namespace repquib::testing
