#include "exchange/server_link/server_settings.h"

#include "platform/sealed_setting.h"

#include <QSettings>

namespace repquib {

namespace {

// A whole number above 0 of a setting (seconds, megabytes), or the fallback.
int positive(const QSettings &settings, const QString &key, int fallback)
{
    bool ok = false;
    const int value = settings.value(key).toInt(&ok);
    return ok && value > 0 ? value : fallback;
}

} // namespace

RestSettings serverSettings(int port)
{
    QSettings settings(QStringLiteral("RepQuib"), QStringLiteral("RepQuib"));
    RestSettings server;
    server.host = settings.value(QStringLiteral("Servidor/Endereco")).toString().trimmed();
    const QString protocol = settings.value(QStringLiteral("Servidor/Protocolo")).toString().trimmed();
    if (!protocol.isEmpty())
        server.protocol = protocol;
    server.port = port;
    server.user = settings.value(QStringLiteral("Servidor/Usuario")).toString();
    // A password typed into the settings is kept sealed from its first use on.
    server.password = sealedSettingPassword(settings, QStringLiteral("Servidor/Senha"));
    server.extraCaFile = settings.value(QStringLiteral("Servidor/CertificadosExtras")).toString();
    server.connectTimeoutMs = positive(settings, QStringLiteral("Servidor/SegundosConexao"), 15) * 1000;
    server.replyTimeoutMs = positive(settings, QStringLiteral("Servidor/SegundosResposta"), 60) * 1000;
    server.maxReplySetting = QStringLiteral("Servidor/MegabytesResposta");
    server.maxReplyBytes = qint64(positive(settings, server.maxReplySetting, 512)) * 1024 * 1024;
    return server;
}

} // namespace repquib
