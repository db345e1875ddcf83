/*
 * Turns a composed mail into the bytes and the envelope that an SMTP send needs. buildMessage
 * splits the typed address fields and stops at the first bad address, then appends the headers,
 * the text part and each attachment part to one buffer. The helpers before it encode subjects,
 * display names, body text and file contents for their place in the message. Callers must check
 * ok() first: after an error the bytes are empty, while the envelope may already hold some
 * recipients.
 */
#include "mail/mime_message.h"

#include <QFile>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QUrl>

namespace repquib {

namespace {

const QByteArray kCrLf("\r\n");

bool isLatin1(const QString &text)
{
    for (const QChar c : text) {
        if (c.unicode() > 0xff)
            return false;
    }
    return true;
}

bool isPlainAscii(const QString &text)
{
    for (const QChar c : text) {
        if (c.unicode() < 0x20 || c.unicode() > 0x7e)
            return false;
    }
    return true;
}

// Header values never carry line breaks of their own.
QString oneLine(QString text)
{
    text.replace(QLatin1String("\r\n"), QLatin1String(" "));
    text.replace(QLatin1Char('\r'), QLatin1Char(' '));
    text.replace(QLatin1Char('\n'), QLatin1Char(' '));
    return text;
}

// RFC 2047 encoded words of at most 75 characters, folded onto continuation lines.
QByteArray encodedWords(const QString &text)
{
    const bool latin1 = isLatin1(text);
    const QByteArray prefix = latin1 ? QByteArray("=?ISO-8859-1?B?") : QByteArray("=?UTF-8?B?");
    QList<QByteArray> words;
    QByteArray chunk;
    for (qsizetype i = 0; i < text.size(); ++i) {
        // Never split a character (or a surrogate pair) between two words.
        const qsizetype length = text.at(i).isHighSurrogate() && i + 1 < text.size() ? 2 : 1;
        const QString character = text.mid(i, length);
        i += length - 1;
        const QByteArray bytes = latin1 ? character.toLatin1() : character.toUtf8();
        // 42 bytes become 56 base64 characters; with the 15 of the longer prefix and the closing
        // "?=" a word has 73, inside the limit of 75. The test comes before the character is
        // added, so a character that doesn't fit starts the next word whole.
        if (chunk.size() + bytes.size() > 42) {
            words << prefix + chunk.toBase64() + "?=";
            chunk.clear();
        }
        chunk += bytes;
    }
    if (!chunk.isEmpty() || words.isEmpty())
        words << prefix + chunk.toBase64() + "?=";
    // The space after the line break marks a continuation line. Mail readers drop the white space
    // between neighbouring encoded words, so the text joins up again without a gap.
    return words.join(kCrLf + ' ');
}

QByteArray headerText(const QString &value)
{
    const QString text = oneLine(value);
    // Long text is encoded even when it is plain ASCII, because encoded words can be folded and a
    // mail line may not exceed 998 characters. A tab also counts as not plain and leads to
    // encoding.
    if (isPlainAscii(text) && text.size() <= 900)
        return text.toLatin1();
    return encodedWords(text);
}

// A display name: as a quoted string when it is plain ASCII, else encoded words.
QByteArray phrase(const QString &name)
{
    const QString text = oneLine(name).trimmed();
    if (!isPlainAscii(text))
        return encodedWords(text);
    QString quoted = text;
    // Backslashes are doubled before quotes are escaped; the other way round, the backslash put
    // before a quote would be doubled too.
    quoted.replace(QLatin1Char('\\'), QLatin1String("\\\\"));
    quoted.replace(QLatin1Char('"'), QLatin1String("\\\""));
    return '"' + quoted.toLatin1() + '"';
}

QByteArray mailbox(const QString &name, const QString &address)
{
    if (name.trimmed().isEmpty())
        return address.toUtf8();
    return phrase(name) + " <" + address.toUtf8() + '>';
}

QString displayNameOf(const QString &entry)
{
    const qsizetype open = entry.indexOf(QLatin1Char('<'));
    if (open < 0)
        return {};
    QString name = entry.left(open).trimmed();
    if (name.size() >= 2 && name.startsWith(QLatin1Char('"')) && name.endsWith(QLatin1Char('"')))
        name = name.mid(1, name.size() - 2);
    return name;
}

QByteArray addressHeader(const QStringList &entries)
{
    QList<QByteArray> boxes;
    for (const QString &entry : entries)
        boxes << mailbox(displayNameOf(entry), envelopeAddressOf(entry));
    return boxes.join(',' + kCrLf + ' ');
}

// Encodes line by line: the input must use "\n" alone, as a "\r" would come out as =0D. Line ends
// become CR LF, and none is added after the last line.
QByteArray quotedPrintable(const QByteArray &text)
{
    QByteArray out;
    const QList<QByteArray> lines = text.split('\n');
    for (qsizetype n = 0; n < lines.size(); ++n) {
        const QByteArray &line = lines.at(n);
        int column = 0;
        for (qsizetype i = 0; i < line.size(); ++i) {
            const auto c = static_cast<unsigned char>(line.at(i));
            // A blank at the end of a line could be lost on the way, so it is written in hex: "a b
            // " gives "a b=20". The "=" itself becomes =3D, as it starts every escape.
            const bool last = i == line.size() - 1;
            QByteArray piece;
            if ((c >= 33 && c <= 126 && c != '=') || ((c == ' ' || c == '\t') && !last))
                piece = QByteArray(1, static_cast<char>(c));
            else
                piece = '=' + QByteArray::number(c, 16).toUpper().rightJustified(2, '0');
            // At most 75 characters precede the soft break, whose "=" fills column 76, the longest
            // line allowed. Testing the whole piece keeps an escape such as =E3 from being cut in
            // two.
            if (column + piece.size() > 75) {
                out += '=' + kCrLf;
                column = 0;
            }
            out += piece;
            column += static_cast<int>(piece.size());
        }
        if (n + 1 < lines.size())
            out += kCrLf;
    }
    return out;
}

QByteArray base64Lines(const QByteArray &bytes)
{
    const QByteArray encoded = bytes.toBase64();
    QByteArray out;
    // 76 characters carry 57 bytes. An attachment of 100 bytes encodes to 136 characters, written
    // as lines of 76 and 60; an empty one gives no lines.
    for (qsizetype i = 0; i < encoded.size(); i += 76)
        out += encoded.mid(i, 76) + kCrLf;
    return out;
}

// Expects plain ASCII, which nameParameters checks first; toLatin1 would lose characters beyond
// Latin-1.
QByteArray quotedParameter(const QString &value)
{
    QString text = oneLine(value);
    text.replace(QLatin1Char('\\'), QLatin1String("\\\\"));
    text.replace(QLatin1Char('"'), QLatin1String("\\\""));
    return '"' + text.toLatin1() + '"';
}

// name= and filename= of an attachment; names beyond ASCII also in their RFC 2231 form.
QByteArray nameParameters(const QString &fileName, const char *parameter)
{
    // Each call writes one form only: "a.pdf" gives name="a.pdf", while "não.pdf" gives
    // name*=UTF-8''n%C3%A3o.pdf, where the star announces the character set and the percent
    // encoding.
    if (isPlainAscii(fileName))
        return QByteArray(parameter) + '=' + quotedParameter(fileName);
    return QByteArray(parameter) + "*=UTF-8''" + QUrl::toPercentEncoding(oneLine(fileName));
}

// Four random 32-bit numbers in hex without leading zeros, so the length varies up to 32
// characters.
QByteArray randomToken()
{
    QByteArray token;
    for (int i = 0; i < 4; ++i)
        token += QByteArray::number(QRandomGenerator::global()->generate(), 16);
    return token;
}

} // namespace

QStringList parseAddressList(const QString &text)
{
    static const QRegularExpression separators(QStringLiteral("[;,]"));
    QStringList entries;
    for (const QString &part : text.split(separators)) {
        const QString entry = part.trimmed();
        if (!entry.isEmpty())
            entries << entry;
    }
    return entries;
}

QString envelopeAddressOf(const QString &entry)
{
    const qsizetype open = entry.indexOf(QLatin1Char('<'));
    const qsizetype close = entry.lastIndexOf(QLatin1Char('>'));
    // Without a complete "<...>" pair the whole entry is taken as the address, and buildMessage's
    // check decides whether it is usable.
    if (open >= 0 && close > open)
        return entry.mid(open + 1, close - open - 1).trimmed();
    return entry.trimmed();
}

BuiltMessage buildMessage(const OutgoingMail &mail, const QDateTime &date)
{
    BuiltMessage built;
    const QString from = mail.fromAddress.trimmed();
    const QStringList to = parseAddressList(mail.to);
    const QStringList cc = parseAddressList(mail.cc);
    const QStringList bcc = parseAddressList(mail.bcc);
    built.envelope.from = from;
    // Checks and collects in one pass, in the order To, Cc, Bcc. An address typed in two fields
    // enters the envelope twice.
    for (const QStringList *list : {&to, &cc, &bcc}) {
        for (const QString &entry : *list) {
            const QString address = envelopeAddressOf(entry);
            if (!isEnvelopeAddress(address)) {
                built.error = BuiltMessage::Error::BadAddress;
                built.errorText = QStringLiteral("Endereço inválido: %1").arg(entry);
                return built;
            }
            built.envelope.recipients << address;
        }
    }
    if (!isEnvelopeAddress(from)) {
        built.error = BuiltMessage::Error::BadAddress;
        built.errorText = QStringLiteral("Endereço do remetente inválido: %1").arg(from);
        return built;
    }
    if (built.envelope.recipients.isEmpty()) {
        built.error = BuiltMessage::Error::BadAddress;
        built.errorText = QStringLiteral("Nenhum destinatário informado");
        return built;
    }

    // The encoded parts can't contain "=_": quoted-printable follows "=" with hex digits or a line
    // break, and base64 has no underscore. No line of content can therefore pass for the boundary.
    const QByteArray boundary = "=_RepQuib_" + randomToken();
    QByteArray &m = built.bytes;
    m += "From: " + mailbox(mail.fromName, from) + kCrLf;
    if (!to.isEmpty())
        m += "To: " + addressHeader(to) + kCrLf;
    if (!cc.isEmpty())
        m += "Cc: " + addressHeader(cc) + kCrLf;
    m += "Subject: " + headerText(mail.subject) + kCrLf;
    m += "Date: " + date.toString(Qt::RFC2822Date).toLatin1() + kCrLf;
    const qsizetype at = from.lastIndexOf(QLatin1Char('@'));
    m += "Message-ID: <" + randomToken() + '@' + from.mid(at + 1).toUtf8() + '>' + kCrLf;
    m += "MIME-Version: 1.0" + kCrLf;
    if (mail.readReceipt)
        m += "Disposition-Notification-To: " + mailbox(mail.fromName, from) + kCrLf;
    m += "Content-Type: multipart/related; type=\"text/plain\"; boundary=\"" + boundary + '"' + kCrLf;
    m += kCrLf;
    m += "This is a multi-part message in MIME format." + kCrLf;

    // Leaves "\n" as the line separator that quotedPrintable splits on.
    const QString body = QString(mail.body).replace(QLatin1String("\r\n"), QLatin1String("\n"));
    // One character decides for the whole body: a single "€" (U+20AC) is beyond Latin-1 and
    // switches the text to UTF-8. The charset named in the part header and the conversion below
    // must follow the same flag.
    const bool latin1 = isLatin1(body);
    m += kCrLf + "--" + boundary + kCrLf;
    m += QByteArray("Content-Type: text/plain; charset=") + (latin1 ? "iso-8859-1" : "utf-8") + kCrLf;
    m += "Content-Transfer-Encoding: quoted-printable" + kCrLf + kCrLf;
    m += quotedPrintable(latin1 ? body.toLatin1() : body.toUtf8()) + kCrLf;

    for (const Attachment &attachment : mail.attachments) {
        QFile file(attachment.path);
        if (!file.open(QIODevice::ReadOnly)) {
            built.error = BuiltMessage::Error::UnreadableAttachment;
            built.errorText = QStringLiteral("O anexo %1 não pôde ser aberto: %2").arg(attachment.path, file.errorString());
            built.bytes.clear();
            return built;
        }
        const QByteArray bytes = file.readAll();
        // readAll returns what it got even when reading fails, so only the error state tells a
        // full file from a cut one. The bytes built so far are dropped, so no partial message
        // remains.
        if (file.error() != QFileDevice::NoError) {
            built.error = BuiltMessage::Error::UnreadableAttachment;
            built.errorText = QStringLiteral("O anexo %1 não pôde ser lido: %2").arg(attachment.path, file.errorString());
            built.bytes.clear();
            return built;
        }
        const QString type = attachment.contentType.isEmpty() ? QStringLiteral("application/octet-stream")
                                                              : attachment.contentType;
        m += kCrLf + "--" + boundary + kCrLf;
        m += "Content-Type: " + oneLine(type).toLatin1() + "; " + nameParameters(attachment.fileName, "name") + kCrLf;
        m += "Content-Transfer-Encoding: base64" + kCrLf;
        m += "Content-Disposition: attachment; " + nameParameters(attachment.fileName, "filename") + kCrLf + kCrLf;
        m += base64Lines(bytes);
    }
    // The two hyphens after the boundary close the multipart; this line is needed even without
    // attachments.
    m += kCrLf + "--" + boundary + "--" + kCrLf;
    return built;
}

} // namespace repquib
