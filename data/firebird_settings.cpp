#include "data/firebird_settings.h"

#include <QSettings>

namespace repquib {

FirebirdCredentials firebirdCredentials()
{
    const QSettings settings(QStringLiteral("RepQuib"), QStringLiteral("RepQuib"));
    return {settings.value(QStringLiteral("Firebird/User"), QStringLiteral("SYSDBA")).toString(),
            settings.value(QStringLiteral("Firebird/Password"), QStringLiteral("tulipjade")).toString()};
}

} // namespace repquib
