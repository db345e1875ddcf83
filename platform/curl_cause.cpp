/*
 * Turns a libcurl result code into a short Portuguese phrase for the user and appends the server's
 * reply number when that reply is a refusal. One switch holds the phrases, and codes that mean
 * much the same to a user share one. A code without a phrase of its own still yields a text, built
 * from its number.
 */
#include "platform/curl_cause.h"

#include <curl/curl.h>

namespace repquib {

namespace {

QString causeOf(CURLcode code)
{
    switch (code) {
    case CURLE_OK:
        return {};
    case CURLE_COULDNT_RESOLVE_HOST:
        return QStringLiteral("nome de servidor desconhecido");
    case CURLE_COULDNT_CONNECT:
        return QStringLiteral("conexão recusada ou servidor fora do ar");
    case CURLE_OPERATION_TIMEDOUT:
        return QStringLiteral("o servidor não respondeu a tempo");
    case CURLE_WEIRD_SERVER_REPLY:
        return QStringLiteral("resposta que não é do tipo de servidor esperado");
    // In FTP's active mode the server opens the data connection back to the client; with these two
    // codes it failed to, or did so too late.
    case CURLE_FTP_ACCEPT_FAILED:
    case CURLE_FTP_ACCEPT_TIMEOUT:
        return QStringLiteral("o servidor não abriu a conexão de dados");
    // In passive mode the server's reply says where the client must connect for the data, so a
    // reply that cannot be read or a host that cannot be found ends the transfer here.
    case CURLE_FTP_WEIRD_PASV_REPLY:
    case CURLE_FTP_WEIRD_227_FORMAT:
    case CURLE_FTP_CANT_GET_HOST:
        return QStringLiteral("resposta inválida ao pedido de modo passivo");
    case CURLE_FTP_PORT_FAILED:
        return QStringLiteral("o servidor recusou o modo ativo");
    case CURLE_FTP_COULDNT_SET_TYPE:
        return QStringLiteral("o servidor recusou a transferência binária");
    case CURLE_LOGIN_DENIED:
        return QStringLiteral("usuário ou senha recusados");
    case CURLE_REMOTE_FILE_NOT_FOUND:
        return QStringLiteral("arquivo inexistente");
    case CURLE_REMOTE_ACCESS_DENIED:
        return QStringLiteral("acesso negado ou pasta inexistente");
    case CURLE_FTP_COULDNT_RETR_FILE:
        return QStringLiteral("o servidor não entregou o arquivo");
    case CURLE_QUOTE_ERROR:
        return QStringLiteral("o servidor recusou o comando");
    case CURLE_UPLOAD_FAILED:
        return QStringLiteral("o servidor recusou o envio");
    case CURLE_PARTIAL_FILE:
        return QStringLiteral("a transferência não terminou como o servidor anunciou");
    case CURLE_GOT_NOTHING:
        return QStringLiteral("o servidor fechou a conexão sem responder");
    case CURLE_RECV_ERROR:
        return QStringLiteral("a conexão caiu ao receber dados");
    case CURLE_SEND_ERROR:
        return QStringLiteral("a conexão caiu ao enviar dados");
    case CURLE_WRITE_ERROR:
        return QStringLiteral("o que chegou não pôde ser guardado");
    case CURLE_READ_ERROR:
        return QStringLiteral("o arquivo a enviar não pôde ser lido");
    case CURLE_FILESIZE_EXCEEDED:
        return QStringLiteral("arquivo grande demais");
    case CURLE_OUT_OF_MEMORY:
        return QStringLiteral("memória insuficiente");
    // performWatched() returns this code too, when its callback answers false.
    case CURLE_ABORTED_BY_CALLBACK:
        return QStringLiteral("interrompida");
    case CURLE_SSL_CONNECT_ERROR:
    case CURLE_PEER_FAILED_VERIFICATION:
    case CURLE_SSL_CACERT_BADFILE:
    case CURLE_SSL_CERTPROBLEM:
    case CURLE_SSL_ISSUER_ERROR:
        return QStringLiteral("a conexão segura não pôde ser estabelecida (certificado ou protocolo recusado)");
    default:
        // The number keeps unlisted causes apart: CURLE_UNSUPPORTED_PROTOCOL, which is 1, gives
        // "falha de comunicação nº 1".
        return QStringLiteral("falha de comunicação nº %1").arg(static_cast<int>(code));
    }
}

} // namespace

QString curlCauseText(int code, long serverReply)
{
    QString text = causeOf(static_cast<CURLcode>(code));
    // Replies from 400 up are refusals in FTP and HTTP alike, so 0 or 226 adds nothing, while a
    // denied login with 530 reads "usuário ou senha recusados; resposta 530 do servidor".
    if (serverReply >= 400)
        text += QStringLiteral("; resposta %1 do servidor").arg(serverReply);
    return text;
}

} // namespace repquib
