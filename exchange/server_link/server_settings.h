#pragma once

#include "platform/rest_client.h"

namespace repquib {

// The remote application server as this computer's settings give it: "Servidor/Endereco" (the
// host, no default), "Servidor/Protocolo" ("http"; "https" checks the server's certificate),
// "Servidor/Usuario" and "Servidor/Senha" (a login only when a user is set; a password typed in
// clear is replaced by its sealed form, as the mail account's, at its first use), "Servidor/CertificadosExtras" (a CA file trusted besides
// the system's), "Servidor/SegundosConexao" (15), "Servidor/SegundosResposta" (60) and
// "Servidor/MegabytesResposta" (512, the longest reply taken). The port is the one kept with the
// own company, given by the caller.
RestSettings serverSettings(int port);

} // namespace repquib
