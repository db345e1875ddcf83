/*
 * Drives the composer window from its inputs to a message received by an SMTP server that runs
 * locally. The fixture stores an account pointing at that server; each window loads it, sends when
 * the button is clicked and reports through notices, which are caught as text. Sending finishes
 * after the click has returned, so the tests wait for a notice or for the window to hide before
 * they look at the server. Other tests cover setting up the account from the composer, the company
 * lines below the text and an address stored as empty.
 */
#include "data/dmtab.h"
#include "mail/attachment_list.h"
#include "mail/email_folder.h"
#include "mail/email_settings_window_066.h"
#include "mail/email_window_002.h"
#include "platform/secret_box.h"
#include "tests/mail/local_smtp_server.h"
#include "tests/notice_catcher.h"
#include "tests/patience.h"
#include "tests/test_databases.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSettings>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

#include <gtest/gtest.h>

using namespace repquib;
using repquib::testing::kPatienceMs;
using repquib::testing::LocalSmtpServer;
using repquib::testing::NoticeCatcher;
using repquib::testing::TestDatabases;

namespace {

// The members are built in declaration order: dm needs dbs to exist already, and it is destroyed
// before dbs.
class ComposerSendTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(server.started()) << server.startError().toStdString();
        // The server's certificate comes from its own authority, so the mail code must be told of
        // that CA file or the TLS connection would be refused.
        QSettings(QStringLiteral("RepQuib"), QStringLiteral("RepQuib"))
            .setValue(QStringLiteral("Mail/ExtraCaFile"), server.caFile());
        EmailAccount account;
        account.email = LocalSmtpServer::kUser;
        account.nomeRemetente = QStringLiteral("Distribuidora");
        account.smtp = QStringLiteral("127.0.0.1");
        // The port has to match the provider: Gmail is reached with TLS from the first byte, so
        // the account gets the server's implicit TLS port.
        account.porta = server.port("implicit");
        account.servidor = Gmail;
        const SecretBox secrets;
        EmailAccounts(*dm, secrets).save(account, LocalSmtpServer::kPassword);
    }
    // Clears the stored CA path, so that no later test picks up the file of a server that is gone.
    void TearDown() override { QSettings(QStringLiteral("RepQuib"), QStringLiteral("RepQuib")).clear(); }

    // Returns as soon as the button is clicked, with the outcome still open, so callers must wait
    // for it. JaFez is awaited first because the window finishes preparing itself only after it is
    // shown.
    static void send(TRepForDet002 &window)
    {
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
        ASSERT_TRUE(QTest::qWaitFor([&] { return window.JaFez == 1; }, kPatienceMs));
        window.findChild<QPushButton *>(QStringLiteral("Envia"))->click();
    }

    LocalSmtpServer server;
    TestDatabases dbs;
    std::unique_ptr<TDMTab> dm = dbs.dataModule();
    NoticeCatcher catcher;
};

} // namespace

TEST_F(ComposerSendTest, TheComposerSendsTheListedFilesThroughTheAccountAndSaysSo)
{
    const QString folder = emailFolder(*dm);
    ASSERT_TRUE(makeEmailFolder(folder));
    const QString pdf = QDir(folder).filePath(QStringLiteral("P55_1.pdf"));
    {
        // The inner block ends the QFile's life, which flushes and closes it before the composer
        // attaches it.
        QFile file(pdf);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("%PDF-1.4 pedido 55");
    }
    // The composer's inputs do not name the attachment; it finds the file through this list in the
    // e-mail folder.
    ASSERT_TRUE(writeAttachmentList(folder, {pdf}));

    TRepForDet002 window(*dm);
    window.setInputs(emailFormInputsFrom({{QStringLiteral("edtTo"), QStringLiteral("cliente@exemplo.com")},
                                          {QStringLiteral("edtSubject"), QStringLiteral("Remessa de Pedidos")},
                                          {QStringLiteral("NaoFazAss"), 1}}));
    send(window);
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return catcher.notices == QStringList{QStringLiteral("EMAIL ENVIADO COM  S U C E S S O ..")}; },
        kPatienceMs))
        << catcher.notices.join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(window.Enviado);
    EXPECT_EQ(window.Envia()->text(), QStringLiteral("ENVIAR"));
    EXPECT_TRUE(window.Envia()->isEnabled());
    EXPECT_FALSE(window.isHidden()) << "stays open without RetornaImediato";

    const QList<QJsonObject> messages = server.messages();
    ASSERT_EQ(messages.size(), 1);
    EXPECT_EQ(messages[0].value(QStringLiteral("headers")).toObject().value(QStringLiteral("subject")).toString(),
              QStringLiteral("Remessa de Pedidos"));
    const QJsonArray attachments = messages[0].value(QStringLiteral("attachments")).toArray();
    ASSERT_EQ(attachments.size(), 1);
    EXPECT_EQ(attachments[0].toObject().value(QStringLiteral("filename")).toString(), QStringLiteral("P55_1.pdf"));
    // The server reports attachment data as hex digits, so it is decoded before the bytes are
    // compared.
    EXPECT_EQ(QByteArray::fromHex(attachments[0].toObject().value(QStringLiteral("data")).toString().toLatin1()),
              QByteArray("%PDF-1.4 pedido 55"));

    // A refused password: the cause goes to the end of the text, nothing is sent.
    window.Conta->senha = QStringLiteral("errada");
    window.Envia()->click();
    ASSERT_TRUE(QTest::qWaitFor([&] { return catcher.notices.size() == 2; }, kPatienceMs))
        << catcher.notices.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(catcher.notices.last(), QStringLiteral("EMAIL COM ERRO - NÃO ENVIADO!!!"));
    // Section -1 is the text after the last line break, so this looks at the last line alone and
    // ignores whatever the message held before.
    EXPECT_TRUE(window.Memo1()->toPlainText().section(QLatin1Char('\n'), -1).startsWith(
        QStringLiteral("USUÁRIO OU SENHA RECUSADOS PELO SERVIDOR")));
    EXPECT_EQ(server.messages().size(), 1);
}

TEST_F(ComposerSendTest, WithRetornaImediatoTheComposerClosesAfterTheSend)
{
    TRepForDet002 window(*dm);
    window.setInputs(emailFormInputsFrom({{QStringLiteral("edtTo"), QStringLiteral("fabrica@exemplo.com")},
                                          {QStringLiteral("RetornaImediato"), 9},
                                          {QStringLiteral("NaoFazAss"), 1}}));
    send(window);
    // Here the window hiding is the sign that the send is over, so the server can be checked right
    // after it.
    ASSERT_TRUE(QTest::qWaitFor([&] { return window.isHidden(); }, kPatienceMs));
    EXPECT_TRUE(window.Enviado);
    EXPECT_EQ(server.messages().size(), 1);
}

TEST_F(ComposerSendTest, AnAccountSetUpFromTheComposerSendsAtOnce)
{
    SharedQuery &q = dm->QConfEma;
    // Removes the account saved by SetUp; without one, the composer opens the settings window by
    // itself.
    q.setSql(QStringLiteral("delete from CONFEMAIL"));
    q.execSql();

    // The user fills the settings window the composer opens, saves and goes back.
    QTimer settings;
    // A repeating timer is used because the settings window does not exist yet. It polls every 10
    // ms until the window is there, visible and ready.
    settings.setInterval(10);
    QObject::connect(&settings, &QTimer::timeout, [this, &settings] {
        if (!RepForDet066 || !RepForDet066->isVisible() || RepForDet066->JaFez != 1)
            return;
        // Stopped before anything is filled in, so a further timeout cannot enter the data twice.
        // The test below also takes the stopped timer as the sign that this step has run.
        settings.stop();
        TRepForDet066 &window = *RepForDet066;
        window.Email()->setText(LocalSmtpServer::kUser);
        window.Porta()->setText(QString::number(server.port("starttls")));
        window.NomRem()->setText(QStringLiteral("Distribuidora"));
        window.Smtp()->setText(QStringLiteral("127.0.0.1"));
        window.Senha()->setText(LocalSmtpServer::kPassword);
        // With a password, Proprio connects in plain and then upgrades through STARTTLS, which is
        // why the port above is the server's starttls one.
        window.setServidor(Proprio);
        window.GraCli1()->click();
        window.close();
    });
    settings.start();

    TRepForDet002 window(*dm);
    window.setInputs(emailFormInputsFrom({{QStringLiteral("edtTo"), QStringLiteral("cliente@exemplo.com")},
                                          {QStringLiteral("NaoFazAss"), 1}}));
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !settings.isActive(); }, kPatienceMs));
    // A stopped timer only shows that the form was being filled in. The pointer becoming null
    // shows that the settings window is gone and control is back with the composer.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !RepForDet066; }, kPatienceMs));
    EXPECT_EQ(catcher.notices.value(0), QStringLiteral("VAMOS CONFIGURAR O EMAIL"));
    EXPECT_TRUE(catcher.notices.contains(QStringLiteral("PARÂMETROS INCLUIDOS")));
    EXPECT_EQ(window.Cond, 1) << "the account is read again when the settings window returns";

    window.Envia()->click();
    // Earlier notices are already in the list, so only the last one is compared, and last() may
    // not be called on an empty list.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            return !catcher.notices.isEmpty()
                && catcher.notices.last() == QStringLiteral("EMAIL ENVIADO COM  S U C E S S O ..");
        },
        kPatienceMs))
        << catcher.notices.join(QLatin1Char('|')).toStdString();
    ASSERT_EQ(server.messages().size(), 1);
    EXPECT_TRUE(server.messages().first().value(QStringLiteral("tls")).toBool()) << "PRÓPRIO over STARTTLS";
}

TEST_F(ComposerSendTest, WithoutASignatureTheCompanyLinesStandOnTheirOwnAndTypingGoesBelowThem)
{
    // The company lines come from this row, so the expected text is built from its values instead
    // of fixed ones.
    dm->QUsu.setSql(QStringLiteral("select * from USUARIO"));
    dm->QUsu.open();
    const QString nome = dm->QUsu.asString(QStringLiteral("Nome"));
    const QString telefone = dm->QUsu.asString(QStringLiteral("Telefone"));
    // The second opening must give the same text as the first, so nothing typed or added in one
    // window may carry over to the next.
    for (int opening = 1; opening <= 2; ++opening) {
        SCOPED_TRACE(opening);
        TRepForDet002 window(*dm);
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
        // The company lines are added after the window is shown; typing before JaFezAssinatura
        // reaches 9 could land above them.
        ASSERT_TRUE(QTest::qWaitFor([&] { return window.JaFezAssinatura == 9; }, kPatienceMs));
        QPlainTextEdit *memo = window.Memo1();
        memo->setFocus();
        memo->moveCursor(QTextCursor::End);
        QTest::keyClicks(memo, QStringLiteral("Obrigado"));
        // Name and telephone each get a line that begins with a space. The text ends with a line
        // break after the telephone, so typing at the end starts a line of its own.
        EXPECT_EQ(memo->toPlainText(), QStringLiteral(" \n ") + nome + QStringLiteral("\n ") + telefone +
                                           QStringLiteral("\nObrigado"));
        window.close();
    }
}

// A client stored without e-mail hands the composer the empty mark: the field shows empty, and
// the address typed there is the one the message goes to.
TEST_F(ComposerSendTest, AnAddressStoredEmptyShowsEmptyAndTheTypedOneIsUsed)
{
    TRepForDet002 window(*dm);
    window.setInputs(emailFormInputsFrom({{QStringLiteral("edtTo"), QStringLiteral("..")},
                                          {QStringLiteral("edtSubject"), QStringLiteral("Pedido")},
                                          {QStringLiteral("NaoFazAss"), 1}}));
    EXPECT_TRUE(window.edtTo()->text().isEmpty());
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    ASSERT_TRUE(QTest::qWaitFor([&] { return window.JaFez == 1; }, kPatienceMs));
    // Focus gained by Tab would select the field's text and typing would replace it. With the
    // mouse reason and end(false) the typing is appended, so a leftover ".." would stay in the
    // address and fail the last check.
    window.edtTo()->setFocus(Qt::MouseFocusReason);
    window.edtTo()->end(false);
    QTest::keyClicks(window.edtTo(), QStringLiteral("loja@exemplo.com"));
    window.Envia()->click();
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return catcher.notices == QStringList{QStringLiteral("EMAIL ENVIADO COM  S U C E S S O ..")}; },
        kPatienceMs))
        << catcher.notices.join(QLatin1Char('|')).toStdString();
    const QList<QJsonObject> messages = server.messages();
    ASSERT_EQ(messages.size(), 1);
    // These are the envelope's recipients, which decide where the message is delivered, whatever
    // its headers say.
    EXPECT_EQ(messages[0].value(QStringLiteral("rcpt_tos")).toArray(), QJsonArray{QStringLiteral("loja@exemplo.com")});
}
