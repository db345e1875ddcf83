/*
 * Gives order reception one way to list, fetch and remove archives, whether they lie on an FTP
 * server or in a local folder. Names from the listing are passed back to fetch and remove, which
 * join them to the source's folder. Failures reported by the calls beneath are thrown as
 * OrderReceptionError, so the caller has one kind of error to handle.
 */
#include "exchange/reception_sources.h"

#include "platform/file_copy.h"
#include "platform/ftp_client.h"

#include <QDir>
#include <QFile>

namespace repquib {

FtpReceptionSource::FtpReceptionSource(FtpClient &ftp, QString folder) : m_ftp(ftp), m_folder(std::move(folder)) {}

QString FtpReceptionSource::remote(const QString &name) const
{
    // FTP paths take a forward slash on every platform: "/PEDIDOS" and "a.rar" give
    // "/PEDIDOS/a.rar".
    return m_folder + QLatin1Char('/') + name;
}

QStringList FtpReceptionSource::list()
{
    QStringList names;
    const FtpResult result = m_ftp.list(m_folder, names);
    if (!result.ok())
        throw OrderReceptionError(result.error);
    return names;
}

void FtpReceptionSource::fetch(const QString &name, const QString &localPath)
{
    const FtpResult result = m_ftp.download(remote(name), localPath);
    if (!result.ok())
        throw OrderReceptionError(result.error);
}

void FtpReceptionSource::remove(const QString &name)
{
    const FtpResult result = m_ftp.remove(remote(name));
    if (!result.ok())
        throw OrderReceptionError(result.error);
}

FolderReceptionSource::FolderReceptionSource(QString folder) : m_folder(std::move(folder)) {}

QStringList FolderReceptionSource::list()
{
    // Subfolders are left out, and sorting by name gives a repeatable order.
    return QDir(m_folder).entryList(QDir::Files, QDir::Name);
}

void FolderReceptionSource::fetch(const QString &name, const QString &localPath)
{
    const QString source = QDir(m_folder).filePath(name);
    // Asks for a file already at the local path to be kept, not replaced.
    const CopyResult copied = copyFileSafely(source, localPath, ExistingTarget::Keep);
    if (!copied.ok)
        throw OrderReceptionError(QStringLiteral("Erro ao copiar ") + QDir::toNativeSeparators(source) +
                                  QStringLiteral(" para ") + QDir::toNativeSeparators(localPath) + QStringLiteral(": ") +
                                  copied.error);
}

void FolderReceptionSource::remove(const QString &name)
{
    QFile file(QDir(m_folder).filePath(name));
    if (!file.remove())
        throw OrderReceptionError(QStringLiteral("Não pude apagar %1: %2")
                                      .arg(QDir::toNativeSeparators(file.fileName()), file.errorString()));
}

} // namespace repquib
