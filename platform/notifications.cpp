/*
 * Shows a notice as a message from a tray icon and hands its text to the fallback when the desktop
 * cannot take it. present() tries presentOnDesktop() first; that method creates one tray icon on
 * first use and keeps it for later notices. Without a fallback the text is dropped and the result
 * is still false.
 */
#include "platform/notifications.h"

#include <QApplication>
#include <QStyle>
#include <QSystemTrayIcon>

namespace repquib {

namespace {

constexpr int kDueSeconds = 10;

} // namespace

Notification systemNotification(const QString &text)
{
    return {QStringLiteral("Windows10Notification"), QStringLiteral("SISTEMA QUIB"), text,
            QDateTime::currentDateTime().addSecs(kDueSeconds)};
}

NotificationCentre::NotificationCentre(Fallback fallback, QObject *parent)
    : QObject(parent), m_fallback(std::move(fallback))
{
}

NotificationCentre::~NotificationCentre() = default;

bool NotificationCentre::present(const Notification &notification)
{
    if (presentOnDesktop(notification))
        return true;
    if (m_fallback)
        m_fallback(notification.text);
    return false;
}

bool NotificationCentre::presentOnDesktop(const Notification &notification)
{
    // The cast comes first because the tray calls after it need a QApplication, which a run
    // without widgets does not have.
    if (!qobject_cast<QApplication *>(QCoreApplication::instance()) || !QSystemTrayIcon::isSystemTrayAvailable()
        || !QSystemTrayIcon::supportsMessages())
        return false;
    if (!m_tray) {
        m_tray = new QSystemTrayIcon(this);
        QIcon icon = QApplication::windowIcon();
        if (icon.isNull())
            icon = QApplication::style()->standardIcon(QStyle::SP_MessageBoxInformation);
        m_tray->setIcon(icon);
        m_tray->setToolTip(notification.title);
    }
    m_tray->show();
    if (!m_tray->isVisible())
        return false;
    const qint64 untilDue = QDateTime::currentDateTime().msecsTo(notification.fireDate);
    // A due time 4 seconds ahead shows for about 4000 ms; one already reached gets the full 10
    // seconds.
    const int shownFor = untilDue > 0 ? int(untilDue) : kDueSeconds * 1000;
    m_tray->showMessage(notification.title, notification.text, QSystemTrayIcon::Information, shownFor);
    return true;
}

} // namespace repquib
