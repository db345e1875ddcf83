/*
 * Checks how address fields are parsed and how a complete message is built as bytes, together with
 * its envelope. One test runs a table of address texts through the parser. The other builds a
 * message from hostile header values and looks for them in the result, then checks that bad or
 * empty recipients are refused.
 */
#include "mail/mime_message.h"
#include "tests/test_databases.h"

#include <gtest/gtest.h>

using namespace repquib;

TEST(MimeMessageTest, AddressFieldsSplitIntoEntriesAndBareAddresses)
{
    struct Case {
        const char *text;
        QStringList entries;
    } const cases[] = {
        {"", {}},
        {"a@b.com", {QStringLiteral("a@b.com")}},
        {" a@b.com ;; c@d.com;", {QStringLiteral("a@b.com"), QStringLiteral("c@d.com")}},
        {"a@b.com, c@d.com", {QStringLiteral("a@b.com"), QStringLiteral("c@d.com")}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(parseAddressList(QString::fromLatin1(c.text)), c.entries) << c.text;
    // The envelope takes the bare address, without the display name, angle brackets or outer
    // spaces.
    EXPECT_EQ(envelopeAddressOf(QStringLiteral("\"Ana\" <ana@b.com>")), QStringLiteral("ana@b.com"));
    EXPECT_EQ(envelopeAddressOf(QStringLiteral(" ana@b.com ")), QStringLiteral("ana@b.com"));
}

TEST(MimeMessageTest, HeadersCannotBeInjectedAndTextBeyondLatin1IsKept)
{
    OutgoingMail mail;
    mail.fromName = QStringLiteral("Quib\r\nBcc: x@y.com");
    mail.fromAddress = QStringLiteral("eu@quib.com.br");
    mail.to = QStringLiteral("Cliente <c@x.com>");
    mail.subject = QStringLiteral("Oi\r\nBcc: espiao@x.com");
    mail.body = QStringLiteral("Preço € 10\n.\nfim");
    // A fixed UTC time makes the Date header predictable.
    const BuiltMessage built = buildMessage(mail, QDateTime(QDate(2026, 12, 12), QTime(16, 0), Qt::UTC));
    ASSERT_TRUE(built.ok()) << built.errorText.toStdString();
    // Cuts at the first blank line, so text in the body cannot affect the header checks.
    const QByteArray headers = built.bytes.left(built.bytes.indexOf("\r\n\r\n"));
    EXPECT_FALSE(headers.contains("\r\nBcc:")) << headers.constData();
    EXPECT_TRUE(headers.contains("Subject: Oi Bcc: espiao@x.com\r\n")) << headers.constData();
    EXPECT_TRUE(headers.contains("To: \"Cliente\" <c@x.com>\r\n"));
    EXPECT_TRUE(headers.contains("Date: 12 Dec 2026 16:00:00 +0000\r\n")) << headers.constData();
    EXPECT_TRUE(built.bytes.contains("charset=utf-8")) << "the euro sign is not in ISO-8859-1";
    // The euro sign becomes the three UTF-8 bytes E2 82 AC in quoted-printable form. Line breaks
    // become CRLF, and the single dot is not doubled at this stage.
    EXPECT_TRUE(built.bytes.contains("Pre=C3=A7o =E2=82=AC 10\r\n.\r\nfim"));
    EXPECT_EQ(built.envelope.recipients, QStringList{QStringLiteral("c@x.com")});

    // Unlike the name and subject, a recipient with a line break is refused, not cleaned up.
    mail.to = QStringLiteral("c@x.com>\r\nDATA");
    EXPECT_EQ(buildMessage(mail).error, BuiltMessage::Error::BadAddress);
    mail.to.clear();
    EXPECT_EQ(buildMessage(mail).error, BuiltMessage::Error::BadAddress) << "no recipient at all";
}
