#pragma once

#include "exchange/order_reception.h"

namespace repquib {

class FtpClient;

// The server folder where the sales people's computers upload their archives ("/PEDIDOS"),
// through a session already logged in.
class FtpReceptionSource : public OrderReceptionSource {
public:
    explicit FtpReceptionSource(FtpClient &ftp, QString folder = QStringLiteral("/PEDIDOS"));

    QStringList list() override;
    void fetch(const QString &name, const QString &localPath) override;
    void remove(const QString &name) override;

private:
    QString remote(const QString &name) const;

    FtpClient &m_ftp;
    QString m_folder;
};

// The cloud folder's "PEDIDOS", which the cloud client fills: its files, by name; a missing
// folder holds nothing.
class FolderReceptionSource : public OrderReceptionSource {
public:
    explicit FolderReceptionSource(QString folder);

    QStringList list() override;
    void fetch(const QString &name, const QString &localPath) override;
    void remove(const QString &name) override;

private:
    QString m_folder;
};

} // namespace repquib
