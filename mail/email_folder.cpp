/*
 * Works out the folder for a user's mail files: the user's registered folder plus Email, or a
 * default when there is none. A database error while reading the user row counts as no folder, so
 * the caller gets the default.
 */
#include "mail/email_folder.h"

#include "data/db_error.h"
#include "data/dmtab.h"
#include "platform/data_folder.h"

#include <QDir>

namespace repquib {

namespace {

QString userFolder(TDMTab &dm)
{
    const SharedQuery &users = dm.TUsuSen;
    if (!users.hasCurrentRow())
        return {};
    try {
        // A row whose name is NULL counts as nobody logged in.
        if (users.value(QStringLiteral("Nome")).isNull())
            return {};
        return users.asString(QStringLiteral("Pasta")).trimmed();
    } catch (const DbError &) {
        return {};
    }
}

} // namespace

QString emailFolder(TDMTab &dm)
{
    return emailFolder(dm, QStringLiteral("C:\\DistribuidoraQuib\\Email"));
}

QString emailFolder(TDMTab &dm, const QString &defaultFolder)
{
    const QString pasta = userFolder(dm);
    // A user without a folder of their own ("." in the registration) uses the installation's.
    if (pasta.isEmpty() || pasta == QLatin1String("."))
        return mapFixedPath(defaultFolder);
    QString folder = mapFixedPath(pasta);
    // With forward slashes throughout, cleanPath can merge doubled ones: a folder registered with
    // a trailing backslash still gets a single slash before Email.
    folder.replace(QLatin1Char('\\'), QLatin1Char('/'));
    return QDir::cleanPath(folder + QStringLiteral("/Email"));
}

bool makeEmailFolder(const QString &folder)
{
    // mkpath also creates missing parent folders and succeeds when the folder already exists.
    return QDir().mkpath(folder);
}

QString folderNotCreatedMessage(const QString &folder)
{
    return QStringLiteral("Não Pude Criar o diretório ") + QDir::toNativeSeparators(folder);
}

} // namespace repquib
