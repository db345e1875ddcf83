/*
 * Looks for order archives in a folder and on an FTP server, and raises one notification for each
 * archive found, without fetching any. Both channels apply the same name test. guarded() wraps a
 * channel's check, so that a failure becomes a notice and the caller can go on to the next
 * channel.
 */
#include "exchange/server_link/waiting_orders_check.h"

#include "platform/ftp_client.h"
#include "platform/notifications.h"

#include <QDir>

#include <stdexcept>

namespace repquib {

WaitingOrdersCheck::WaitingOrdersCheck(NotificationCentre &notifications, Notice notice)
    : m_notifications(notifications), m_notice(std::move(notice))
{
}

QString WaitingOrdersCheck::dropboxText()
{
    return QStringLiteral("HÁ PEDIDOS PARA RECEBER PELO DROPBOX");
}

QString WaitingOrdersCheck::ftpText()
{
    return QStringLiteral("HÁ PEDIDOS PARA RECEBER PELO FTP");
}

QString WaitingOrdersCheck::serverFailureText()
{
    return QStringLiteral("NÃO FOI POSSÍVEL VERIFICAR OS PEDIDOS DO SERVIDOR:");
}

QString WaitingOrdersCheck::ftpFailureText()
{
    return QStringLiteral("NÃO FOI POSSÍVEL VERIFICAR OS PEDIDOS DO FTP:");
}

// The case matters: "12.rar" counts and "12.RAR" does not.
bool WaitingOrdersCheck::countsAsArchive(const QString &name)
{
    return name.endsWith(QLatin1String(".rar"), Qt::CaseSensitive);
}

QStringList WaitingOrdersCheck::archivesIn(const QString &folder)
{
    QStringList archives;
    // Hidden and system entries are asked for expressly, since QDir leaves them out otherwise; "."
    // and ".." are excluded.
    const QStringList entries =
        QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
    for (const QString &name : entries) {
        if (countsAsArchive(name))
            archives << name;
    }
    return archives;
}

// Three archives raise the same text three times, and 3 is returned.
int WaitingOrdersCheck::announceFolder(const QString &folder)
{
    const QStringList archives = archivesIn(folder);
    for (qsizetype i = 0; i < archives.size(); ++i)
        m_notifications.notify(dropboxText());
    return static_cast<int>(archives.size());
}

int WaitingOrdersCheck::announceFtpListing(const QStringList &names)
{
    int count = 0;
    for (const QString &name : names) {
        if (countsAsArchive(name)) {
            m_notifications.notify(ftpText());
            ++count;
        }
    }
    return count;
}

int WaitingOrdersCheck::announceFtpFolder(FtpClient &ftp)
{
    QStringList names;
    const FtpResult result = ftp.list(QStringLiteral("/PEDIDOS"), names);
    // Tested before ok(), so that an interrupted listing ends quietly instead of being thrown as a
    // failure. The 0 returned is the same as for a listing without archives.
    if (result.outcome == FtpOutcome::Interrupted)
        return 0;
    if (!result.ok())
        throw std::runtime_error(result.error.toStdString());
    return announceFtpListing(names);
}

// Catches std::runtime_error and what derives from it; other exceptions pass through to the
// caller. The cause is read as UTF-8, which matches the toStdString() used when announceFtpFolder
// throws.
void WaitingOrdersCheck::guarded(const QString &failure, const std::function<void()> &check)
{
    try {
        check();
    } catch (const std::runtime_error &error) {
        // Every error of the program carries its message for the user in what().
        m_notice(failure + QLatin1Char(' ') + QString::fromUtf8(error.what()));
    }
}

} // namespace repquib
