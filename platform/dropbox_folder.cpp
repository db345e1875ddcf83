/*
 * Works out where the synchronised Dropbox folder lies, from the user's setting or else from the
 * user name, and words the message for when it is missing.
 */
#include "platform/dropbox_folder.h"

#include "platform/data_folder.h"
#include "platform/user_name.h"

#include <QDir>
#include <QSettings>

namespace repquib {

QString dropboxUpdateFolder(const QString &userName)
{
    return mapFixedPath(QStringLiteral("C:\\Users\\") + userName + QStringLiteral("\\Dropbox\\AtualizacaoRemotaQuib\\"));
}

QString dropboxUpdateFolder()
{
    const QSettings settings(QStringLiteral("RepQuib"), QStringLiteral("RepQuib"));
    const QString chosen = settings.value(QStringLiteral("Dropbox/Pasta")).toString().trimmed();
    // A setting of spaces alone counts as unset, because the value was trimmed.
    if (chosen.isEmpty())
        return dropboxUpdateFolder(currentUserName());
    // A chosen folder is taken where it stands, without mapFixedPath(). The closing slash is
    // needed because callers such as dropboxOrdersFolder() append names directly.
    QString folder = QDir::fromNativeSeparators(chosen);
    if (!folder.endsWith(QLatin1Char('/')))
        folder += QLatin1Char('/');
    return folder;
}

QString dropboxOrdersFolder()
{
    return dropboxUpdateFolder() + QStringLiteral("PEDIDOS/");
}

QString dropboxFolderMissingMessage(const QString &folder)
{
    return QStringLiteral("Não existe o caminhoa para o DROPBOX!!! - PASTA PEDIDOS\n") + QDir::toNativeSeparators(folder);
}

} // namespace repquib
