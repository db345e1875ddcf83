#pragma once

#include <QDateTime>
#include <QObject>
#include <QString>

#include <functional>

class QSystemTrayIcon;

namespace repquib {

// One notice for the desktop's notification area.
struct Notification {
    QString name;     // "Windows10Notification"
    QString title;    // "SISTEMA QUIB"
    QString text;
    QDateTime fireDate; // when it is due; it is presented at once
};

// The system's notification: name, title and a due time 10 seconds after now.
Notification systemNotification(const QString &text);

// Presents notifications on the desktop where there is a notification area; where there is
// none, or the desktop refuses it, the text goes to the fallback (the message window).
class NotificationCentre : public QObject {
    Q_OBJECT
public:
    using Fallback = std::function<void(const QString &text)>;

    explicit NotificationCentre(Fallback fallback, QObject *parent = nullptr);
    ~NotificationCentre() override;

    // True when it went to the desktop, false when the fallback showed it.
    virtual bool present(const Notification &notification);

    // Presents systemNotification(text).
    bool notify(const QString &text) { return present(systemNotification(text)); }

protected:
    virtual bool presentOnDesktop(const Notification &notification);

private:
    Fallback m_fallback;
    QSystemTrayIcon *m_tray = nullptr;
};

} // namespace repquib
