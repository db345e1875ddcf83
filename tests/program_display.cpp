/*
 * Runs Xvfb as a child process, learns the display number from its output, and points each xdotool
 * call at that display through the DISPLAY variable.
 */
#include "tests/program_display.h"

#include "tests/patience.h"

#include <QDeadlineTimer>
#include <QProcessEnvironment>

namespace repquib::testing {

XServer::XServer()
{
    // With -displayfd 1 the server picks a free display itself and writes its number to standard
    // output once it is ready, which the loop below waits for.
    m_process.start(QStringLiteral("Xvfb"), {QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-screen"),
                                              QStringLiteral("0"), QStringLiteral("1366x768x24"), QStringLiteral("-nolisten"),
                                              QStringLiteral("tcp")});
    QDeadlineTimer deadline(kPatienceMs);
    while (!deadline.hasExpired() && m_process.state() != QProcess::NotRunning && !m_process.canReadLine())
        m_process.waitForReadyRead(100);
    bool ok = false;
    // A line "99" gives ":99"; with no line the conversion fails and the display stays empty.
    const int number = m_process.readLine().trimmed().toInt(&ok);
    if (ok)
        m_display = QStringLiteral(":%1").arg(number);
}

XServer::~XServer()
{
    m_process.terminate();
    if (!m_process.waitForFinished(5000))
        m_process.kill();
    m_process.waitForFinished(5000);
}

bool XServer::xdotool(const QStringList &arguments) const
{
    QProcess tool;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("DISPLAY"), m_display);
    tool.setProcessEnvironment(env);
    tool.start(QStringLiteral("xdotool"), arguments);
    if (!tool.waitForFinished(kPatienceMs)) {
        tool.kill();
        tool.waitForFinished();
        return false;
    }
    return tool.exitStatus() == QProcess::NormalExit && tool.exitCode() == 0;
}

bool XServer::onWindow(const QString &title, const QStringList &steps) const
{
    // The search leaves its matches on xdotool's window stack, where the chained steps find them.
    // The title is part of a regular expression, so a caller can end it with "$".
    return xdotool(QStringList{QStringLiteral("search"), QStringLiteral("--sync"), QStringLiteral("--onlyvisible"),
                               QStringLiteral("--name"), QLatin1Char('^') + title}
                   + steps);
}

} // namespace repquib::testing
