#pragma once

#include <QString>

#include <functional>
#include <optional>

namespace repquib {

class NotificationCentre;
class RestConnection;
class TDMServidor;
class TDMTab;

// What the server link's operations work with: the data modules, the connection module's
// REST connection, the server's port kept with the own company, the main window's
// notification centre and the notices (the message window).
struct ServerLinkContext {
    TDMTab &dm;
    TDMServidor &servidor;
    RestConnection &connection;
    int port = 0;
    NotificationCentre &notifications;
    std::function<void(const QString &text)> notice;
};

// "Recebe pedidos" of the server group: the reception, its notices in the message window and
// its closing message with the orders received and not received.
void recebePedidosServidor(const ServerLinkContext &context);

// "HÁ n  PARA RECEBER" in a message box when orders wait on the server; nothing when none.
// The server has the seconds of "Servidor/SegundosVerificacao" (5) to answer. Throws RestError
// when it cannot tell.
void contaPedidosServidor(const ServerLinkContext &context);

// The cloud folder's archives announced, then the server's count (a failure told as a notice).
void verificaPedidosDropbox(const ServerLinkContext &context);

// The FTP account's "/PEDIDOS" folder announced archive by archive, the server given the
// seconds of "Ftp/SegundosVerificacao" (1) to connect and for each reply, and three times them
// for the whole listing; without an account nothing is done. A failure is told as a notice.
// Both checks repaint the windows while they wait on a server, and a request to end the program
// (TerminationRequests) ends them at once without a notice.
void verificaPedidosFtp(const ServerLinkContext &context);

// Registers "RecebePedidosServidor", "VerificaPedidosDropbox" and "VerificaPedidosFtp" with the
// window catalog. The
// context is asked for each time one runs; none means the program is not up yet.
void registerServerLinkOperations(std::function<std::optional<ServerLinkContext>()> context);

} // namespace repquib
