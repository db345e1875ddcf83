/*
 * Sends mail over loopback connections to a local SMTP server and compares what the server
 * recorded with what was asked for. The fixture owns the server, and account() pairs a provider
 * choice with one of the server's named ports, so a test can make the two fit or clash. The result
 * of a send gives its kind and the texts for the user, while server.messages() tells whether
 * anything arrived. That list grows during a test, so loops compare it with its size before the
 * send.
 */
#include "mail/message_sending.h"
#include "mail/mime_message.h"
#include "tests/mail/local_smtp_server.h"
#include "tests/test_databases.h"

#include <QFile>
#include <QJsonArray>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace repquib;
using repquib::testing::LocalSmtpServer;

namespace {

class SmtpSendingTest : public ::testing::Test {
protected:
    // A fatal failure in SetUp keeps GoogleTest from running the test body, so no case tries to
    // connect to a server that did not start.
    void SetUp() override { ASSERT_TRUE(server.started()) << server.startError().toStdString(); }

    // The port is the name of one of the server's listeners, which server.port() turns into the
    // number to connect to. It is independent of servidor so that a case can choose a mode the
    // listener does not offer, such as Hotmail with "plain".
    EmailAccount account(int servidor, const char *port) const
    {
        EmailAccount a;
        // The login name is also the sender address, which is why auth_user and mail_from are both
        // compared with kUser.
        a.email = LocalSmtpServer::kUser;
        a.nomeRemetente = QStringLiteral("Distribuidora Teste");
        a.smtp = QStringLiteral("127.0.0.1");
        a.porta = server.port(port);
        a.servidor = servidor;
        a.senha = LocalSmtpServer::kPassword;
        return a;
    }

    // One valid recipient, no copies and no attachments: a case that needs a failure changes just
    // the field it is about.
    static ComposedEmail simpleEmail()
    {
        ComposedEmail email;
        email.to = QStringLiteral("cliente@exemplo.com.br");
        email.subject = QStringLiteral("Remessa de Pedidos");
        email.body = QStringLiteral("Segue o pedido.");
        return email;
    }

    LocalSmtpServer server;
};

struct ModeCase {
    const char *name;
    int servidor;
    const char *port;
    // What the server should record about the connection; it is not passed to the send.
    bool tls;
};

} // namespace

TEST_F(SmtpSendingTest, EachProviderChoiceSendsOverItsSecurityMode)
{
    const ModeCase cases[] = {
        {"GMAIL: TLS from the start", Gmail, "implicit", true},
        {"YAHOO: TLS from the start", Yahoo, "implicit", true},
        {"HOTMAIL: STARTTLS", Hotmail, "starttls", true},
        {"PRÓPRIO: STARTTLS", Proprio, "starttls", true},
        {"PRÓPRIO sem criptografia: no TLS, the user's own choice", ProprioSemCriptografia, "plain", false},
    };
    for (const ModeCase &c : cases) {
        SCOPED_TRACE(c.name);
        // The server keeps the messages of the earlier cases. The third case, for example, starts
        // with two and must end with three.
        const qsizetype before = server.messages().size();
        const SmtpSendResult result = sendThroughAccount(account(c.servidor, c.port), simpleEmail(), server.caFile());
        // Stops here on failure, because the last message in the list would then belong to an
        // earlier case or not exist.
        ASSERT_EQ(result.kind, SmtpSendResult::Kind::Sent) << result.notice.toStdString() << result.errorLine.toStdString();
        EXPECT_EQ(result.notice, QStringLiteral("EMAIL ENVIADO COM  S U C E S S O .."));
        const QList<QJsonObject> messages = server.messages();
        ASSERT_EQ(messages.size(), before + 1);
        const QJsonObject &received = messages.last();
        EXPECT_EQ(received.value(QStringLiteral("tls")).toBool(), c.tls);
        EXPECT_EQ(received.value(QStringLiteral("auth_user")).toString(), LocalSmtpServer::kUser);
        EXPECT_EQ(received.value(QStringLiteral("mail_from")).toString(), LocalSmtpServer::kUser);
    }
}

TEST_F(SmtpSendingTest, TlsThatCannotBeTrustedIsRefusedAndNothingGoesOut)
{
    struct Case {
        const char *name;
        int servidor;
        const char *port;
        bool trustTestCa;
    } const cases[] = {
        {"STARTTLS mode against a server that does not offer it", Hotmail, "plain", true},
        {"a certificate for another host name", Gmail, "wrongname", true},
        {"a certificate of an authority the computer does not trust", Gmail, "implicit", false},
        {"STARTTLS with an untrusted certificate", Hotmail, "starttls", false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Without the test authority's file the certificate has no trusted issuer, although the
        // port and the host name are the same as in a send that works.
        const SmtpSendResult result = sendThroughAccount(account(c.servidor, c.port), simpleEmail(),
                                                         c.trustTestCa ? server.caFile() : QString());
        EXPECT_EQ(result.kind, SmtpSendResult::Kind::ConfigurationError);
        EXPECT_TRUE(result.notice.startsWith(QStringLiteral("PROVÁVEL ERRO DE CONFIGURAÇÃO - NÃO ENVIADO!!!\n")));
        EXPECT_TRUE(result.notice.contains(QStringLiteral("FALHA NA CONEXÃO SEGURA (TLS)"))) << result.notice.toStdString();
    }
    // Checked once after the loop: a message that slipped out in any of the four cases would still
    // be in the list.
    EXPECT_TRUE(server.messages().isEmpty()) << "never a silent plain send";
}

TEST_F(SmtpSendingTest, EachFailureNamesItsCauseAndNothingIsReportedAsSent)
{
    EmailAccount wrongPassword = account(Gmail, "implicit");
    wrongPassword.senha = QStringLiteral("errada");
    ComposedEmail refused = simpleEmail();
    // The main recipient stays valid and just the copy is refused. The empty list at the end shows
    // that one refused address stops the whole message, instead of sending it to the others.
    refused.cc = QStringLiteral("recusado@exemplo.com.br");
    ComposedEmail missingAttachment = simpleEmail();
    missingAttachment.attachments << attachmentFor(QStringLiteral("/nao/existe/pedido.pdf"));
    EmailAccount closedPort = account(Proprio, "plain");
    closedPort.porta = 1; // nothing listens there
    ComposedEmail injected = simpleEmail();
    injected.to = QStringLiteral("a@b.com>\r\nRCPT TO:<outro@c.com");

    struct Case {
        const char *name;
        // Empty stands for a program in which no email account has been set up.
        std::optional<EmailAccount> account;
        ComposedEmail email;
        SmtpSendResult::Kind kind;
        const char *cause;
    } const cases[] = {
        {"wrong password", wrongPassword, simpleEmail(), SmtpSendResult::Kind::SendError,
         "USUÁRIO OU SENHA RECUSADOS PELO SERVIDOR"},
        {"refused recipient", account(Hotmail, "starttls"), refused, SmtpSendResult::Kind::SendError,
         "ENDEREÇO RECUSADO"},
        {"attachment that cannot be opened", account(Gmail, "implicit"), missingAttachment,
         SmtpSendResult::Kind::SendError, "ANEXO NÃO ENVIADO"},
        {"an address that would add commands", account(Gmail, "implicit"), injected, SmtpSendResult::Kind::SendError,
         "ENDEREÇO RECUSADO"},
        {"no server listening", closedPort, simpleEmail(), SmtpSendResult::Kind::ConfigurationError,
         "FALHA NA CONEXÃO COM O SERVIDOR"},
        {"no account", std::nullopt, simpleEmail(), SmtpSendResult::Kind::ConfigurationError,
         "CONTA DE EMAIL NÃO CONFIGURADA"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const SmtpSendResult result = sendThroughAccount(c.account, c.email, server.caFile());
        EXPECT_EQ(result.kind, c.kind);
        // The cause may stand in either text. For a SendError the notice is compared whole below
        // and holds no cause, so there it must come from errorLine.
        const QString shown = result.notice + result.errorLine;
        EXPECT_TRUE(shown.contains(QString::fromUtf8(c.cause))) << shown.toStdString();
        if (c.kind == SmtpSendResult::Kind::SendError) {
            EXPECT_EQ(result.notice, QStringLiteral("EMAIL COM ERRO - NÃO ENVIADO!!!"));
        }
        EXPECT_FALSE(shown.contains(LocalSmtpServer::kPassword)) << "the password is never shown";
    }
    EXPECT_TRUE(server.messages().isEmpty());
}

TEST_F(SmtpSendingTest, TheMessageArrivesWithItsCopiesBlindCopiesTextAndAttachments)
{
    QTemporaryDir files;
    // The array holds a zero byte, so its length has to come from sizeof, less one for the closing
    // zero; a constructor that looks for the end of the string would stop after the first line.
    // The space after \xff also matters, since the b of "binary" would otherwise be read as
    // another hex digit.
    static const char pdfHead[] = "%PDF-1.4\n\x00\x01\x02\xff binary";
    const QByteArray pdf = QByteArray(pdfHead, sizeof pdfHead - 1) + QByteArray(5000, 'x');
    const QByteArray sheet("código;nome\r\n1;Ação\r\n");
    const QString pdfPath = files.filePath(QStringLiteral("P123_20261212.pdf"));
    const QString sheetPath = files.filePath(QStringLiteral("relação.csv"));
    // Each QFile closes at the end of its round, which flushes it, so the bytes are on disk before
    // the send reads them.
    for (const auto &[path, bytes] : {std::pair{pdfPath, pdf}, std::pair{sheetPath, sheet}}) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }

    ComposedEmail email;
    // The lists use semicolons, here without a space and in the blind copies with one. The five
    // recipients checked below must come out split and trimmed in both forms.
    email.to = QStringLiteral("cliente@exemplo.com.br;comprador@exemplo.com.br");
    email.cc = QStringLiteral("gerente@exemplo.com.br");
    email.bcc = QStringLiteral("arquivo@exemplo.com.br; copia@exemplo.com.br");
    email.subject = QStringLiteral("Pedidos de São João (Total de:  2)");
    // A line with a lone dot ends the message in SMTP, so the sender has to escape it. Otherwise
    // the text would stop before "Atenciosamente" and the comparison of the body would fail.
    email.body = QStringLiteral("Prezado cliente,\nsegue a relação de pedidos.\n.\nAtenciosamente");
    email.attachments << attachmentFor(pdfPath) << attachmentFor(sheetPath);
    const SmtpSendResult result = sendThroughAccount(account(Hotmail, "starttls"), email, server.caFile());
    ASSERT_EQ(result.kind, SmtpSendResult::Kind::Sent) << result.errorLine.toStdString();

    const QList<QJsonObject> messages = server.messages();
    ASSERT_EQ(messages.size(), 1);
    const QJsonObject &m = messages.first();
    QStringList recipients;
    for (const QJsonValue &r : m.value(QStringLiteral("rcpt_tos")).toArray())
        recipients << r.toString();
    // The envelope carries everyone, in the order To, Cc, Bcc; the blind copies are found here and
    // nowhere in the headers.
    EXPECT_EQ(recipients, (QStringList{QStringLiteral("cliente@exemplo.com.br"), QStringLiteral("comprador@exemplo.com.br"),
                                       QStringLiteral("gerente@exemplo.com.br"), QStringLiteral("arquivo@exemplo.com.br"),
                                       QStringLiteral("copia@exemplo.com.br")}));
    const QJsonObject headers = m.value(QStringLiteral("headers")).toObject();
    // Semicolons separate addresses in the program's own fields, but a mail header needs commas.
    EXPECT_EQ(headers.value(QStringLiteral("to")).toString(),
              QStringLiteral("cliente@exemplo.com.br, comprador@exemplo.com.br"));
    EXPECT_EQ(headers.value(QStringLiteral("cc")).toString(), QStringLiteral("gerente@exemplo.com.br"));
    EXPECT_FALSE(headers.contains(QStringLiteral("bcc"))) << "blind copies stay out of the headers";
    EXPECT_EQ(headers.value(QStringLiteral("subject")).toString(), email.subject);
    EXPECT_EQ(headers.value(QStringLiteral("from")).toString(),
              QStringLiteral("Distribuidora Teste <conta@teste.com.br>"));
    EXPECT_EQ(headers.value(QStringLiteral("disposition-notification-to")).toString(),
              QStringLiteral("\"Distribuidora Teste\" <conta@teste.com.br>"));
    EXPECT_EQ(m.value(QStringLiteral("content_type")).toString(), QStringLiteral("multipart/related"));
    // Every character of this body exists in ISO-8859-1, so the charset loses nothing.
    EXPECT_EQ(m.value(QStringLiteral("body_charset")).toString(), QStringLiteral("iso-8859-1"));
    // Mail lines end in CRLF and the text may gain a final line break on the way, so both
    // differences are removed before comparing.
    EXPECT_EQ(m.value(QStringLiteral("body")).toString().replace(QStringLiteral("\r\n"), QStringLiteral("\n")).trimmed(),
              email.body);

    const QJsonArray attachments = m.value(QStringLiteral("attachments")).toArray();
    ASSERT_EQ(attachments.size(), 2);
    EXPECT_EQ(attachments[0].toObject().value(QStringLiteral("filename")).toString(), QStringLiteral("P123_20261212.pdf"));
    EXPECT_EQ(attachments[0].toObject().value(QStringLiteral("content_type")).toString(), QStringLiteral("application/pdf"));
    // The server hands over attachment bytes as hex digits, because a JSON string cannot carry
    // arbitrary bytes. Decoding them allows an exact comparison, the zero byte and the 5000
    // fillers included.
    EXPECT_EQ(QByteArray::fromHex(attachments[0].toObject().value(QStringLiteral("data")).toString().toLatin1()), pdf);
    EXPECT_EQ(attachments[1].toObject().value(QStringLiteral("filename")).toString(), QStringLiteral("relação.csv"));
    EXPECT_EQ(QByteArray::fromHex(attachments[1].toObject().value(QStringLiteral("data")).toString().toLatin1()), sheet);
}

TEST_F(SmtpSendingTest, CredentialsCrossAPlainConnectionOnlyByTheUsersChoice)
{
    OutgoingMail mail;
    mail.fromAddress = LocalSmtpServer::kUser;
    mail.to = QStringLiteral("cliente@exemplo.com.br");
    mail.subject = QStringLiteral("x");
    // Builds and sends the message without an EmailAccount, so that credentialsOverPlain can be
    // set directly instead of following from a provider choice.
    const BuiltMessage message = buildMessage(mail);
    ASSERT_TRUE(message.ok());

    SmtpServer plain;
    plain.host = QStringLiteral("127.0.0.1");
    plain.port = server.port("plain");
    plain.user = LocalSmtpServer::kUser;
    plain.password = LocalSmtpServer::kPassword;
    // Without the flag the send still succeeds: the login is left out, the message is not refused.
    ASSERT_TRUE(sendSmtpMessage(plain, message.envelope, message.bytes).sent());
    plain.credentialsOverPlain = true;
    ASSERT_TRUE(sendSmtpMessage(plain, message.envelope, message.bytes).sent());

    const QList<QJsonObject> messages = server.messages();
    ASSERT_EQ(messages.size(), 2);
    EXPECT_EQ(messages[0].value(QStringLiteral("auth_user")).toString(), QString()) << "not chosen: no login";
    EXPECT_EQ(messages[1].value(QStringLiteral("auth_user")).toString(), LocalSmtpServer::kUser);
}

TEST_F(SmtpSendingTest, TheOwnServerUsesStartTlsAndLogsInOnlyOverIt)
{
    // sent is false where the password would have to cross a connection without TLS that the user
    // did not choose. tls and login describe the message the server received, so they say nothing
    // when sent is false.
    struct Case {
        const char *name;
        int servidor;
        const char *port;
        const char *senha;
        bool sent;
        bool tls;
        bool login;
    } const cases[] = {
        {"password, server with STARTTLS: upgraded, then the login", Proprio, "starttls", "segredo", true, true, true},
        {"password, server without STARTTLS: refused, nothing goes out", Proprio, "plain", "segredo", false, false, false},
        {"no password, server with STARTTLS: upgraded, no login", Proprio, "starttls", "", true, true, false},
        {"no password, server without STARTTLS: plain, no login", Proprio, "plain", "", true, false, false},
        {"plain chosen in the account window: the login crosses it", ProprioSemCriptografia, "plain", "segredo", true,
         false, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EmailAccount own = account(c.servidor, c.port);
        // Replaces the password account() filled in; an empty one stands for a server that asks
        // for no login.
        own.senha = QString::fromLatin1(c.senha);
        const qsizetype before = server.messages().size();
        const SmtpSendResult result = sendThroughAccount(own, simpleEmail(), server.caFile());
        const QList<QJsonObject> messages = server.messages();
        if (!c.sent) {
            EXPECT_EQ(result.kind, SmtpSendResult::Kind::ConfigurationError);
            EXPECT_TRUE(result.notice.contains(QStringLiteral("FALHA NA CONEXÃO SEGURA (TLS)"))) << result.notice.toStdString();
            EXPECT_EQ(messages.size(), before) << "the password never crosses a plain connection unasked";
            // The remaining checks read the last message, which here would be the one from the
            // case before.
            continue;
        }
        ASSERT_EQ(result.kind, SmtpSendResult::Kind::Sent) << result.notice.toStdString() << result.errorLine.toStdString();
        ASSERT_EQ(messages.size(), before + 1);
        EXPECT_EQ(messages.last().value(QStringLiteral("tls")).toBool(), c.tls);
        EXPECT_EQ(messages.last().value(QStringLiteral("auth_user")).toString(),
                  c.login ? LocalSmtpServer::kUser : QString());
    }
}
