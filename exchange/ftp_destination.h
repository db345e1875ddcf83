#pragma once

#include "exchange/central_send.h"

namespace repquib {

class FtpClient;

// The server folder of the FTP account ("/PEDIDOS"). An archive is uploaded under a name of
// its own beside the final one, its size on the server compared with the local one, and only
// then renamed to its final name, so that the central office never takes a partial upload;
// what remains of a failed upload is removed.
class FtpDestination : public PackageDestination {
public:
    explicit FtpDestination(FtpClient &ftp, QString folder = QStringLiteral("/PEDIDOS"));

    bool holds(const QString &archiveName) override;
    void deliver(const QString &archivePath, const QString &archiveName) override;

    // The name an archive travels under until it is complete.
    static QString partName(const QString &archiveName);

private:
    QString remote(const QString &name) const;
    void checkSize(const QString &name, qint64 expected);

    FtpClient &m_ftp;
    QString m_folder;
};

} // namespace repquib
