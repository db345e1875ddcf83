#include "exchange/server_link/server_link_operations.h"

#include "exchange/ftp_account.h"
#include "exchange/server_link/server_methods.h"
#include "exchange/server_link/server_reception.h"
#include "exchange/server_link/server_settings.h"
#include "exchange/server_link/waiting_orders_check.h"
#include "platform/dropbox_folder.h"
#include "platform/ftp_client.h"
#include "platform/plain_message.h"
#include "platform/rest_client.h"
#include "platform/secret_box.h"
#include "platform/termination_requests.h"
#include "ui/template/busy_repaint.h"
#include "ui/template/window_catalog.h"

#include <QSettings>

#include <algorithm>

namespace repquib {

namespace {

// The connection with this computer's settings and the port of the moment; its session stays.
TServerMethods1Client proxyFor(const ServerLinkContext &context)
{
    context.connection.settings = serverSettings(context.port);
    return TServerMethods1Client(context.connection);
}

// The check for orders waiting (F9) asks little of each channel and must not hold the main
// window for long: a server that has not answered within seconds ("Servidor/SegundosVerificacao",
// 5), or an FTP server within one ("Ftp/SegundosVerificacao", 1), is told as failed.
int checkSeconds(const QString &key, int fallback)
{
    bool ok = false;
    const int value = QSettings(QStringLiteral("RepQuib"), QStringLiteral("RepQuib")).value(key).toInt(&ok);
    return ok && value > 0 ? value : fallback;
}

// While the check waits on a server the window repaints (what the user types meanwhile is
// handled once it is over), and a request to end the program (shut-down, logout) ends the wait at
// once: the program closes as soon as the check returns.
void repaintWhileWaiting()
{
    repaintKeepingInput();
}

bool ending()
{
    return TerminationRequests::pending();
}

// The check's notices, none once the program is ending.
std::function<void(const QString &)> checkNotice(const ServerLinkContext &context)
{
    return [notice = context.notice](const QString &text) {
        if (!ending())
            notice(text);
    };
}

} // namespace

void recebePedidosServidor(const ServerLinkContext &context)
{
    TServerMethods1Client proxy = proxyFor(context);
    ServerReception reception(context.dm, context.servidor, proxy, context.notice);
    try {
        reception.RecebePedidosServidor();
    } catch (const RestError &error) {
        context.notice(ServerReception::interruptedMessage(error.message(), reception.counts()));
        return;
    }
    context.notice(ServerReception::closingMessage(reception.counts()));
}

void contaPedidosServidor(const ServerLinkContext &context)
{
    TServerMethods1Client proxy = proxyFor(context);
    const int seconds = checkSeconds(QStringLiteral("Servidor/SegundosVerificacao"), 5);
    context.connection.settings.connectTimeoutMs = std::min(context.connection.settings.connectTimeoutMs, seconds * 1000);
    context.connection.settings.replyTimeoutMs = seconds * 1000;
    context.connection.settings.keepWaiting = [] {
        repaintWhileWaiting();
        return !ending();
    };
    ServerReception reception(context.dm, context.servidor, proxy, context.notice);
    const ServerReception::Waiting waiting = reception.ContaPedidosServidor();
    if (ending())
        return;
    if (waiting.count > 0)
        showPlainMessage(ServerReception::waitingMessage(waiting.count));
    if (!waiting.leftOnServer.isEmpty())
        context.notice(ServerReception::leftOnServerMessage(waiting.leftOnServer));
}

void verificaPedidosDropbox(const ServerLinkContext &context)
{
    WaitingOrdersCheck check(context.notifications, checkNotice(context));
    check.announceFolder(dropboxOrdersFolder());
    if (!ending())
        check.guarded(WaitingOrdersCheck::serverFailureText(), [&context] { contaPedidosServidor(context); });
}

void verificaPedidosFtp(const ServerLinkContext &context)
{
    if (ending())
        return;
    WaitingOrdersCheck check(context.notifications, checkNotice(context));
    check.guarded(WaitingOrdersCheck::ftpFailureText(), [&context, &check] {
        const SecretBox secrets;
        const std::optional<ContaFtp> account = ContasFtp(context.dm, secrets).existente();
        if (!account)
            return;
        if (account->senhaIlegivel)
            throw std::runtime_error(QStringLiteral("a senha da conta de FTP não pode ser lida neste computador; "
                                                    "digite-a de novo na janela de envio por FTP.")
                                         .toStdString());
        // Every wait of the server's within the check's seconds, and the whole listing, from the
        // connection on, within three times them, however slowly the server trickles it.
        FtpSettings settings = ftpSettings();
        const int waitMs = checkSeconds(QStringLiteral("Ftp/SegundosVerificacao"), 1) * 1000;
        settings.connectTimeoutMs = waitMs;
        settings.responseTimeoutMs = waitMs;
        settings.stallTimeoutMs = waitMs;
        settings.listingTimeLimitMs = 3 * waitMs;
        settings.floorSpanMs = waitMs;
        FtpClient ftp(account->account(), settings);
        ftp.setWaitHook(repaintWhileWaiting);
        ftp.setInterruption(ending);
        check.announceFtpFolder(ftp);
    });
}

void registerServerLinkOperations(std::function<std::optional<ServerLinkContext>()> context)
{
    registerOperation(QStringLiteral("RecebePedidosServidor"), [context] {
        if (const auto link = context())
            recebePedidosServidor(*link);
    });
    registerOperation(QStringLiteral("VerificaPedidosDropbox"), [context] {
        if (const auto link = context())
            verificaPedidosDropbox(*link);
    });
    registerOperation(QStringLiteral("VerificaPedidosFtp"), [context] {
        if (const auto link = context())
            verificaPedidosFtp(*link);
    });
}

} // namespace repquib
