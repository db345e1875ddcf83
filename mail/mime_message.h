#pragma once

#include "mail/attachment_list.h"
#include "platform/smtp_sender.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QStringList>

namespace repquib {

// The entries of an address field: separated by ";" (or ","), blanks dropped.
QStringList parseAddressList(const QString &text);

// The bare address of an entry ("Nome <a@b.com>" gives "a@b.com").
QString envelopeAddressOf(const QString &entry);

// One message as the composer sends it.
struct OutgoingMail {
    QString fromName;
    QString fromAddress;
    QString to;  // address lists as typed
    QString cc;
    QString bcc;
    QString subject;
    QString body; // lines separated by "\n"
    QList<Attachment> attachments;
    bool readReceipt = true; // asks for a read receipt to the sender
};

struct BuiltMessage {
    enum class Error { None, BadAddress, UnreadableAttachment };
    Error error = Error::None;
    QString errorText;
    QByteArray bytes;      // headers and body, CR LF lines
    SmtpEnvelope envelope; // every recipient, copy and blind copy

    bool ok() const { return error == Error::None; }
};

// Builds the MIME message: "multipart/related", the text in ISO-8859-1 (UTF-8 when
// it holds characters beyond it) as quoted-printable, then each attachment's bytes,
// read from its full path, in base64. Blind copies go only into the envelope.
BuiltMessage buildMessage(const OutgoingMail &mail, const QDateTime &date = QDateTime::currentDateTime());

} // namespace repquib
