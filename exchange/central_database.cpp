/*
 * Turns a group of stored settings into the address and account of a central database server, and
 * puts them on a connection. Both ways of building one end in the group reader; the usual one adds
 * the choice of database path.
 */
#include "exchange/central_database.h"

#include "data/fb_connection.h"
#include "data/firebird_settings.h"
#include "platform/sealed_setting.h"

#include <QSettings>

namespace repquib {

CentralDatabase CentralDatabase::fromSettingsGroup(const QString &group, const QString &database)
{
    QSettings settings(QStringLiteral("RepQuib"), QStringLiteral("RepQuib"));
    const FirebirdCredentials account = firebirdCredentials();
    const auto key = [&group](const char *name) { return group + QLatin1Char('/') + QLatin1String(name); };
    CentralDatabase central;
    central.server = settings.value(key("Servidor")).toString().trimmed();
    if (central.server.isEmpty())
        central.server = QStringLiteral("127.0.0.1");
    bool ok = false;
    // Text that is no number, or a number outside 1 to 65535, falls back to the default: "abc" and
    // "70000" both give 3050.
    const int port = settings.value(key("Porta")).toInt(&ok);
    central.port = ok && port > 0 && port <= 65535 ? port : 3050;
    central.user = settings.value(key("Usuario"), account.user).toString();
    central.password = sealedSettingPassword(settings, key("Senha"), account.password);
    central.database = database;
    return central;
}

CentralDatabase CentralDatabase::fromSettings(const QString &pastaRecEnvPed, const std::optional<QString> &arqDirLine6)
{
    // A line of blanks counts as empty, so the user's path is taken then. Whichever path is chosen
    // is trimmed.
    return fromSettingsGroup(QStringLiteral("Central"), arqDirLine6 && !arqDirLine6->trimmed().isEmpty()
                                                            ? arqDirLine6->trimmed()
                                                            : pastaRecEnvPed.trimmed());
}

void CentralDatabase::configure(FbConnection &connection) const
{
    connection.setProtocol(QStringLiteral("TCPIP"));
    connection.setServer(server);
    connection.setPort(port);
    connection.setCredentials(user, password);
    connection.setDatabase(database);
}

} // namespace repquib
