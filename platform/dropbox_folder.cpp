#include "platform/dropbox_folder.h"

#include "platform/data_folder.h"
#include "platform/user_name.h"

namespace repquib {

QString dropboxUpdateFolder(const QString &userName)
{
    return mapFixedPath(QStringLiteral("C:\\Users\\") + userName + QStringLiteral("\\Dropbox\\AtualizacaoRemotaQuib\\"));
}

QString dropboxUpdateFolder()
{
    return dropboxUpdateFolder(currentUserName());
}

QString dropboxOrdersFolder()
{
    return dropboxUpdateFolder() + QStringLiteral("PEDIDOS/");
}

} // namespace repquib
