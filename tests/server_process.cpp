/*
 * Runs a Python script as a child process for as long as the object lives. The constructor blocks
 * until the script's first line arrives, which fills either the ready object or the error text,
 * and the destructor ends the child.
 */
#include "tests/server_process.h"
#include "tests/patience.h"

#include <QJsonDocument>

namespace repquib::testing {

ServerProcess::ServerProcess(const QString &script, const QStringList &arguments)
{
    m_process.setProgram(QStringLiteral("/usr/bin/python3"));
    m_process.setArguments(QStringList{script} + arguments);
    m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    m_process.start();
    if (!m_process.waitForStarted(kPatienceMs)) {
        m_error = m_process.errorString();
        return;
    }
    // Output may arrive in pieces, so wait until a whole line is there; each wait gets the full
    // patience anew.
    while (!m_process.canReadLine()) {
        if (!m_process.waitForReadyRead(kPatienceMs)) {
            m_error = QStringLiteral("the server did not start: ") + script;
            return;
        }
    }
    m_ready = QJsonDocument::fromJson(m_process.readLine()).object();
    // Text that is not a JSON object also parses to an empty one.
    if (m_ready.isEmpty())
        m_error = QStringLiteral("the server said nothing of where it listens: ") + script;
}

ServerProcess::~ServerProcess()
{
    if (m_process.state() == QProcess::NotRunning)
        return;
    m_process.closeWriteChannel(); // the servers stop when their input ends
    if (!m_process.waitForFinished(5000)) {
        m_process.kill();
        m_process.waitForFinished();
    }
}

} // namespace repquib::testing
