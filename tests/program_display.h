#pragma once

#include <QProcess>
#include <QString>
#include <QStringList>

namespace repquib::testing {

// A private X server for the real program, on a display it picks itself, ended with the test; the
// program is driven on it with xdotool, as a user's keys and clicks drive it.
class XServer {
public:
    XServer();
    ~XServer();
    XServer(const XServer &) = delete;
    XServer &operator=(const XServer &) = delete;

    // ":N", empty when the server did not start.
    const QString &display() const { return m_display; }

    // Runs xdotool on this display; false when it failed or did not end in time (a search with
    // --sync waits for its window).
    bool xdotool(const QStringList &arguments) const;
    // Waits for a shown window whose title starts with the text, then runs the steps on it.
    bool onWindow(const QString &title, const QStringList &steps = {}) const;

private:
    QProcess m_process;
    QString m_display;
};

} // namespace repquib::testing
