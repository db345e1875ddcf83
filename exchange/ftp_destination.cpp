/*
 * Delivers an archive in a fixed order: upload under the temporary name, compare sizes, make sure
 * the final name is free, rename, compare again. Each step that fails throws SendError, and on the
 * way out PartGuard clears the temporary name. The FtpClient belongs to the caller and must
 * outlive the destination.
 */
#include "exchange/ftp_destination.h"

#include "platform/ftp_client.h"

#include <QFileInfo>

namespace repquib {

namespace {

// Removes what a failed delivery left on the server, whatever the outcome.
class PartGuard {
public:
    PartGuard(FtpClient &ftp, QString path) : m_ftp(ftp), m_path(std::move(path)) {}
    // Runs also while a SendError is on its way to the caller. The result of the removal is
    // ignored, so the first error is the one reported, and a lost connection is not tried again.
    ~PartGuard()
    {
        if (!m_path.isEmpty() && m_ftp.connected())
            m_ftp.remove(m_path);
    }
    void release() { m_path.clear(); }

private:
    FtpClient &m_ftp;
    QString m_path;
};

} // namespace

FtpDestination::FtpDestination(FtpClient &ftp, QString folder) : m_ftp(ftp), m_folder(std::move(folder)) {}

QString FtpDestination::partName(const QString &archiveName)
{
    return archiveName + QStringLiteral(".parte");
}

// The folder is given without a closing slash: "/PEDIDOS" and "a.zip" make "/PEDIDOS/a.zip".
QString FtpDestination::remote(const QString &name) const
{
    return m_folder + QLatin1Char('/') + name;
}

// Only NotFound counts as a free name. Any other failure throws, so that a broken connection is
// not taken for an absent archive.
bool FtpDestination::holds(const QString &archiveName)
{
    qint64 size = 0;
    const FtpResult result = m_ftp.fileSize(remote(archiveName), size);
    if (result.ok())
        return true;
    if (result.outcome == FtpOutcome::NotFound)
        return false; // no such file, or no such folder: the upload says which
    throw SendError(result.error);
}

void FtpDestination::checkSize(const QString &name, qint64 expected)
{
    qint64 size = 0;
    const FtpResult result = m_ftp.fileSize(remote(name), size);
    if (!result.ok())
        throw SendError(result.error);
    if (size != expected)
        throw SendError(QStringLiteral("O servidor FTP recebeu %1 de %2 bytes de %3").arg(size).arg(expected).arg(name));
}

void FtpDestination::deliver(const QString &archivePath, const QString &archiveName)
{
    const qint64 size = QFileInfo(archivePath).size();
    const QString part = partName(archiveName);
    // Set up before the upload, so that one breaking off halfway is covered too.
    PartGuard guard(m_ftp, remote(part));
    const FtpResult upload = m_ftp.upload(archivePath, remote(part));
    if (!upload.ok())
        throw SendError(upload.error);
    checkSize(part, size);
    // Asked after the upload, which can take long enough for the name to be taken meanwhile; on
    // some servers a rename replaces an existing file.
    if (holds(archiveName))
        throw SendError(QStringLiteral("Já existe %1 no servidor FTP").arg(remote(archiveName)));
    const FtpResult rename = m_ftp.rename(remote(part), remote(archiveName));
    if (!rename.ok())
        throw SendError(rename.error);
    // The file now bears its final name, and nothing is left under the temporary one for the guard
    // to remove.
    guard.release();
    checkSize(archiveName, size);
}

} // namespace repquib
