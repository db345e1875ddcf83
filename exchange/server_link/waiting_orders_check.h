#pragma once

#include <QString>
#include <QStringList>

#include <functional>

namespace repquib {

class FtpClient;
class NotificationCentre;

// The check for orders waiting on the three channels by which orders reach the central office,
// made without receiving anything. Each archive found gets a notification; a channel that
// cannot be looked at gets a notice with the cause, and the check goes on with the next.
class WaitingOrdersCheck {
public:
    using Notice = std::function<void(const QString &text)>;

    WaitingOrdersCheck(NotificationCentre &notifications, Notice notice);

    // Whether an entry counts as an archive: its name ends in ".rar", in small letters.
    static bool countsAsArchive(const QString &name);
    // The entries of a folder that count, files and folders alike.
    static QStringList archivesIn(const QString &folder);

    // One notification "HÁ PEDIDOS PARA RECEBER PELO DROPBOX" per archive in the folder; a
    // folder that does not exist has none. Returns how many.
    int announceFolder(const QString &folder);
    // One notification "HÁ PEDIDOS PARA RECEBER PELO FTP" per archive name of a listing.
    int announceFtpListing(const QStringList &names);

    // Lists the "/PEDIDOS" folder of the client's account and announces its archives; a server
    // that cannot be reached or listed throws std::runtime_error with the cause. A listing that
    // the client's interruption stopped announces nothing and tells nothing.
    int announceFtpFolder(FtpClient &ftp);

    // Runs a channel's check; its failure (any error with a message: RestError, DbError, an FTP
    // failure) becomes the notice "<failure> <cause>", and the caller goes on.
    void guarded(const QString &failure, const std::function<void()> &check);

    static QString dropboxText();       // "HÁ PEDIDOS PARA RECEBER PELO DROPBOX"
    static QString ftpText();           // "HÁ PEDIDOS PARA RECEBER PELO FTP"
    static QString serverFailureText(); // "NÃO FOI POSSÍVEL VERIFICAR OS PEDIDOS DO SERVIDOR:"
    static QString ftpFailureText();    // "NÃO FOI POSSÍVEL VERIFICAR OS PEDIDOS DO FTP:"

private:
    NotificationCentre &m_notifications;
    Notice m_notice;
};

} // namespace repquib
