/*
 * Looks the account up in QSettings at each call and keeps no copy, falling back to a default user
 * when none is stored.
 */
#include "data/firebird_settings.h"

#include "platform/sealed_setting.h"

#include <QSettings>

namespace repquib {

FirebirdCredentials firebirdCredentials()
{
    QSettings settings(QStringLiteral("RepQuib"), QStringLiteral("RepQuib"));
    const QString user = settings.value(QStringLiteral("Firebird/User"), QStringLiteral("SYSDBA")).toString();
    return {user, sealedSettingPassword(settings, QStringLiteral("Firebird/Password"), QStringLiteral("tulipjade"))};
}

} // namespace repquib
