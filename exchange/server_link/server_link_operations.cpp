#include "exchange/server_link/server_link_operations.h"

#include "exchange/ftp_account.h"
#include "exchange/server_link/server_methods.h"
#include "exchange/server_link/server_reception.h"
#include "exchange/server_link/server_settings.h"
#include "exchange/server_link/waiting_orders_check.h"
#include "platform/dropbox_folder.h"
#include "platform/plain_message.h"
#include "platform/rest_client.h"
#include "platform/secret_box.h"
#include "ui/template/window_catalog.h"

namespace repquib {

namespace {

// The connection with this computer's settings and the port of the moment; its session stays.
TServerMethods1Client proxyFor(const ServerLinkContext &context)
{
    context.connection.settings = serverSettings(context.port);
    return TServerMethods1Client(context.connection);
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
    ServerReception reception(context.dm, context.servidor, proxy, context.notice);
    if (const int waiting = reception.ContaPedidosServidor(); waiting > 0)
        showPlainMessage(ServerReception::waitingMessage(waiting));
}

void verificaPedidosDropbox(const ServerLinkContext &context)
{
    WaitingOrdersCheck check(context.notifications, context.notice);
    check.announceFolder(dropboxOrdersFolder());
    check.guarded(WaitingOrdersCheck::serverFailureText(), [&context] { contaPedidosServidor(context); });
}

void verificaPedidosFtp(const ServerLinkContext &context)
{
    WaitingOrdersCheck check(context.notifications, context.notice);
    check.guarded(WaitingOrdersCheck::ftpFailureText(), [&context, &check] {
        const SecretBox secrets;
        const std::optional<ContaFtp> account = ContasFtp(context.dm, secrets).existente();
        if (!account)
            return;
        if (account->senhaIlegivel)
            throw std::runtime_error(QStringLiteral("a senha da conta de FTP não pode ser lida neste computador; "
                                                    "digite-a de novo na janela de envio por FTP.")
                                         .toStdString());
        check.announceFtpFolder(account->account(), ftpSettings());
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
