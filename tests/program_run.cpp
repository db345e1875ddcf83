#include "tests/program_run.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QThread>

namespace repquib::testing {

void makeInstallation(const QTemporaryDir &runtime)
{
    if (!QFile::exists(runtime.filePath(QStringLiteral("ArqDir.txt"))))
        QProcess::execute(QStringLiteral(REPQUIB_NEWDB), {runtime.path()});
}

ProgramRun::ProgramRun(const QTemporaryDir &runtime, const QProcessEnvironment &extra, bool databases)
{
    if (databases)
        makeInstallation(runtime);
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime.path());
    env.insert(QStringLiteral("REPQUIB_HOME"), runtime.path());
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(extra);
    process.setProcessEnvironment(env);
    process.setWorkingDirectory(runtime.path());
    process.start(QStringLiteral(REPQUIB_PROGRAM), {});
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
    QDeadlineTimer deadline(15000);
    while (!deadline.hasExpired() && process.state() == QProcess::Running) {
        QFile status(QStringLiteral("/proc/%1/status").arg(process.processId()));
        if (status.open(QIODevice::ReadOnly)) {
            for (const QByteArray &line : status.readAll().split('\n')) {
                if (line.startsWith("SigCgt:")
                    && (line.mid(7).trimmed().toULongLong(nullptr, 16) >> (signalNumber - 1)) & 1)
                    return true;
            }
        }
        QThread::msleep(20);
    }
    return false;
}

} // namespace repquib::testing
