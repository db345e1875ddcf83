#pragma once

#include "tests/patience.h"

#include <QDeadlineTimer>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

namespace repquib::testing {

// A private X server on a display it picks itself, ended with the test.
class XServer {
public:
    XServer()
    {
        m_process.start(QStringLiteral("Xvfb"), {QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-screen"),
                                                  QStringLiteral("0"), QStringLiteral("1366x768x24"),
                                                  QStringLiteral("-nolisten"), QStringLiteral("tcp")});
        QDeadlineTimer deadline(kPatienceMs);
        while (!deadline.hasExpired() && m_process.state() != QProcess::NotRunning && !m_process.canReadLine())
            m_process.waitForReadyRead(100);
        bool ok = false;
        const int number = m_process.readLine().trimmed().toInt(&ok);
        if (ok)
            m_display = QStringLiteral(":%1").arg(number);
    }
    ~XServer()
    {
        m_process.terminate();
        if (!m_process.waitForFinished(5000))
            m_process.kill();
        m_process.waitForFinished(5000);
    }
    XServer(const XServer &) = delete;
    XServer &operator=(const XServer &) = delete;

    const QString &display() const { return m_display; }

    // Runs xdotool on this display; false when it failed or did not end in time (a
    // search with --sync waits for its window).
    bool xdotool(const QStringList &arguments) const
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
    // Waits for a shown window whose title starts with the text, then runs the steps on it.
    bool onWindow(const QString &title, const QStringList &steps = {}) const
    {
        return xdotool(QStringList{QStringLiteral("search"), QStringLiteral("--sync"), QStringLiteral("--onlyvisible"),
                                   QStringLiteral("--name"), QLatin1Char('^') + title}
                       + steps);
    }

private:
    QProcess m_process;
    QString m_display;
};

} // namespace repquib::testing
