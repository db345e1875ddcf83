#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace repquib {

// How the connection to the mail server is protected.
enum class SmtpSecurity {
    ImplicitTls,       // TLS from the first byte (usually port 465)
    StartTls,          // plain connection upgraded with STARTTLS, which the server must offer
    StartTlsIfOffered, // upgraded with STARTTLS when the server offers it; no user name or password
    Plain,             // no TLS at all
};

struct SmtpServer {
    QString host;
    int port = 25;
    SmtpSecurity security = SmtpSecurity::Plain;
    QString user;
    QString password;
    // The user name and password go out over TLS (implicit or required STARTTLS), and
    // over a connection that may stay plain only when this is set (the user chose an
    // unprotected server).
    bool credentialsOverPlain = false;
    // A file of CA certificates trusted besides the system's own.
    QString extraCaFile;
    int connectTimeoutMs = 10000;
    int readTimeoutMs = 10000;
};

// The addresses of the SMTP dialogue (MAIL FROM and one RCPT TO per recipient).
struct SmtpEnvelope {
    QString from;
    QStringList recipients;
};

enum class SmtpOutcome {
    Sent,
    ConnectionFailed,     // refused, unknown host, connect time-out, bad settings
    TlsFailed,            // handshake, certificate or host name refused, STARTTLS missing
    AuthenticationFailed, // the server refused the user name or password
    RecipientRefused,     // the server refused the sender or a recipient
    TransmissionFailed,   // anything else while the message was going out
};

struct SmtpResult {
    SmtpOutcome outcome = SmtpOutcome::TransmissionFailed;
    QString error; // what went wrong, in the mail library's words; never holds the password

    bool sent() const { return outcome == SmtpOutcome::Sent; }
};

// Whether an address can go into the SMTP dialogue as it is: no spaces, control
// characters or angle brackets, one "@" with text on both sides.
bool isEnvelopeAddress(const QString &address);

// Delivers one complete message (headers and body, CR LF lines) to the server and
// waits for the outcome. TLS checks the server's certificate and host name against
// the system's trusted authorities (and the extra CA file), TLS 1.2 or later.
SmtpResult sendSmtpMessage(const SmtpServer &server, const SmtpEnvelope &envelope, const QByteArray &message);

} // namespace repquib
