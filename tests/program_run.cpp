/*
 * Starts the program as a child process in a prepared data folder and watches it from outside,
 * largely through /proc. The folder and the environment are set up in ProgramRun's constructor,
 * before any start. The waits poll until their effect shows, the process ends or kPatienceMs runs
 * out. A ReactionClock has to be built before the request it times, because it takes its starting
 * values at construction.
 */
#include "tests/program_run.h"

#include "tests/patience.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QThread>

#include <sys/stat.h>

namespace repquib::testing {

void makeInstallation(const QTemporaryDir &runtime)
{
    // ArqDir.txt marks a folder already made, so several runs can share one set of databases.
    if (!QFile::exists(runtime.filePath(QStringLiteral("ArqDir.txt"))))
        QProcess::execute(QStringLiteral(REPQUIB_NEWDB), {runtime.path()});
}

ProgramRun::ProgramRun(const QTemporaryDir &runtime, const QProcessEnvironment &extra, bool databases, bool start)
    : m_check(runtime.filePath(QStringLiteral("DistribuidoraQuib/DadosFB")))
{
    if (databases)
        makeInstallation(runtime);
    else
        allowSetUnreadable(runtime.filePath(QStringLiteral("DistribuidoraQuib/DadosFB")));
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime.path());
    env.insert(QStringLiteral("REPQUIB_HOME"), runtime.path());
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    // Inserted last, so the caller's values win: "xcb" from a test replaces "offscreen".
    env.insert(extra);
    process.setProcessEnvironment(env);
    process.setWorkingDirectory(runtime.path());
    m_lockFile = runtime.filePath(QStringLiteral("PalvoradaQuib.lock"));
    // The parameter hides the method of the same name, hence this->.
    if (start)
        this->start();
}

void ProgramRun::start()
{
    process.start(QStringLiteral(REPQUIB_PROGRAM), {});
}

bool ProgramRun::waitUntilSoleCopy()
{
    const QDeadlineTimer deadline(kPatienceMs);
    while (!deadline.hasExpired() && process.state() != QProcess::NotRunning) {
        // The kernel's table of locks: "1: FLOCK  ADVISORY  WRITE <pid> <major>:<minor>:<inode> 0 EOF".
        struct stat lock {};
        QFile locks(QStringLiteral("/proc/locks"));
        // The lock file is looked up again on each pass, since the program may not have created it
        // yet.
        if (process.state() == QProcess::Running && ::stat(QFile::encodeName(m_lockFile).constData(), &lock) == 0
            && locks.open(QIODevice::ReadOnly)) {
            for (const QByteArray &line : locks.readAll().split('\n')) {
                const QList<QByteArray> fields = line.simplified().split(' ');
                // In "1: FLOCK ADVISORY WRITE 4711 08:01:1234 0 EOF" field 4 is the process 4711
                // and the last part of field 5 the inode 1234. A process still waiting for the
                // lock has "->" in field 1 and does not match.
                if (fields.size() >= 6 && fields[1] == "FLOCK" && fields[4].toLongLong() == process.processId()
                    && fields[5].split(':').value(2).toULongLong() == lock.st_ino)
                    return true;
            }
        }
        process.waitForFinished(10);
    }
    return false;
}

ProgramRun::~ProgramRun()
{
    if (process.state() != QProcess::NotRunning) {
        process.kill();
        process.waitForFinished(5000);
    }
}

bool catchesSignal(QProcess &process, int signalNumber)
{
    QDeadlineTimer deadline(kPatienceMs);
    while (!deadline.hasExpired() && process.state() == QProcess::Running) {
        QFile status(QStringLiteral("/proc/%1/status").arg(process.processId()));
        if (status.open(QIODevice::ReadOnly)) {
            for (const QByteArray &line : status.readAll().split('\n')) {
                // Signal n is bit n - 1 of the hexadecimal mask: for SIGTERM, 15, the mask 4000
                // shifted right by 14 leaves 1.
                if (line.startsWith("SigCgt:")
                    && (line.mid(7).trimmed().toULongLong(nullptr, 16) >> (signalNumber - 1)) & 1)
                    return true;
            }
        }
        QThread::msleep(20);
    }
    return false;
}

ReactionClock::ReactionClock(QProcess &process) : m_process(process)
{
    // A program running already has waited before the request; one started later counts whole.
    if (m_process.state() == QProcess::Running) {
        sample();
        m_firstDelay = m_lastDelay;
    }
    m_clock.start();
}

void ReactionClock::sample()
{
    const qint64 pid = m_process.processId();
    if (pid <= 0)
        return;
    // Both %1 take the process id, which on Linux is also the id of the main thread.
    QFile stats(QStringLiteral("/proc/%1/task/%1/schedstat").arg(pid));
    if (!stats.open(QIODevice::ReadOnly))
        return;
    // Time on a processor, time waiting for one (ns), time slices.
    const QList<QByteArray> fields = stats.readAll().split(' ');
    if (fields.size() >= 2)
        m_lastDelay = std::max(m_lastDelay, fields[1].toLongLong());
}

bool ReactionClock::waitFor(const std::function<bool()> &effect)
{
    QDeadlineTimer deadline(kPatienceMs);
    while (!deadline.hasExpired()) {
        // Sampled before the effect is tested, as the figures disappear with the process and the
        // last reading has to stand for the whole run.
        sample();
        if (effect()) {
            m_elapsedMs = m_clock.elapsed();
            return true;
        }
        // Checked after the effect, so an effect that comes together with the end still counts;
        // waitForEnd depends on this.
        if (m_process.state() == QProcess::NotRunning)
            break;
        m_process.waitForFinished(10);
    }
    m_elapsedMs = m_clock.elapsed();
    return false;
}

bool ReactionClock::waitForEnd()
{
    return waitFor([this] { return m_process.state() == QProcess::NotRunning; });
}

qint64 ReactionClock::waitedForProcessorMs() const
{
    // Nanoseconds to whole milliseconds: from 2500000 to 9500000 is 7.
    return (m_lastDelay - m_firstDelay) / 1000000;
}

std::string ReactionClock::text() const
{
    return std::to_string(ownMs()) + " ms of the program's own (" + std::to_string(elapsedMs()) + " ms in all, "
           + std::to_string(waitedForProcessorMs()) + " ms of it waiting for a processor)";
}

} // namespace repquib::testing
