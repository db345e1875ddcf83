// Opens a TLS connection through the product's mail client to a port of 127.0.0.1 whose listener
// hangs up at once: the client loads the authorities it trusts by default, the system's certificate
// store, before the handshake fails. check_deps_test.py runs it under the recorder.
// Usage: repquib_tls_store_probe PORT. Exits 0 once the connection failed as it must.
#include "platform/smtp_sender.h"

#include <QByteArray>
#include <QString>

#include <cstdio>

int main(int argc, char *argv[])
{
    if (argc != 2)
        return 2;
    repquib::SmtpServer server;
    server.host = QStringLiteral("127.0.0.1");
    server.port = QByteArray(argv[1]).toInt();
    server.security = repquib::SmtpSecurity::ImplicitTls;
    const repquib::SmtpResult result =
        repquib::sendSmtpMessage(server, {QStringLiteral("probe@localhost"), {QStringLiteral("probe@localhost")}},
                                 QByteArrayLiteral("Subject: probe\r\n\r\nprobe\r\n"));
    std::fprintf(stderr, "%s\n", result.error.toLocal8Bit().constData());
    return result.outcome == repquib::SmtpOutcome::TlsFailed ? 0 : 1;
}
