/*
 * Delivers a package archive into a local folder, turning a missing folder or a failed copy into a
 * SendError.
 */
#include "exchange/dropbox_destination.h"

#include "platform/file_copy.h"

#include <QDir>
#include <QFileInfo>

namespace repquib {

DropboxDestination::DropboxDestination(QString folder) : m_folder(std::move(folder)) {}

bool DropboxDestination::holds(const QString &archiveName)
{
    // A dangling link still takes the name.
    const QFileInfo target(QDir(m_folder).filePath(archiveName));
    return target.exists() || target.isSymLink();
}

void DropboxDestination::deliver(const QString &archivePath, const QString &archiveName)
{
    // Checked at each delivery, since the folder can vanish after the object is made.
    if (!QFileInfo(m_folder).isDir())
        throw SendError(QStringLiteral("%1: a pasta não existe").arg(shownFolder()));
    const CopyResult copy = copyFileSafely(archivePath, QDir(m_folder).filePath(archiveName), ExistingTarget::Keep);
    if (!copy.ok)
        throw SendError(copy.error);
}

QString DropboxDestination::shownFolder() const
{
    // cleanPath drops a trailing separator except on a root such as "/", so one is added only when
    // missing.
    QString shown = QDir::toNativeSeparators(QDir::cleanPath(m_folder));
    if (!shown.endsWith(QDir::separator()))
        shown += QDir::separator();
    return shown;
}

} // namespace repquib
