/*
 * Checks how a composed message is handed to an external mail program, using a small shell script
 * in place of the real one. The script records its arguments in a file and exits with a chosen
 * code, so a test sets up the script, makes the hand-over, then compares the outcome with the
 * recorded arguments. The cases cover a complete message, a failing or absent program, a refused
 * address and a program that keeps running.
 */
#include "mail/message_sending.h"
#include "platform/mail_program.h"
#include "tests/test_databases.h"

#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace repquib;

namespace {

// A mail program that writes the arguments it was given, NUL-separated, and ends with a code.
class FakeMailProgram {
public:
    // Each arg() call fills the lowest marker still left, so the calls supply the path, the exit
    // code and the extra shell line in that order, although %3 comes first in the script. That
    // extra line runs before the arguments are recorded.
    explicit FakeMailProgram(int exitCode = 0, const char *before = "")
    {
        QFile script(program());
        script.open(QIODevice::WriteOnly);
        script.write(QStringLiteral("#!/bin/sh\n%3\nfor a in \"$@\"; do printf '%s\\0' \"$a\"; done > '%1'\nexit %2\n")
                         .arg(m_dir.filePath(QStringLiteral("args")))
                         .arg(exitCode)
                         .arg(QLatin1String(before))
                         .toUtf8());
        // The shell has to read the script as well as execute it, hence both permissions. The file
        // is closed when the constructor ends, before a test can start it.
        script.setPermissions(QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    }
    QString program() const { return m_dir.filePath(QStringLiteral("mail-program")); }
    QStringList arguments() const
    {
        QFile file(m_dir.filePath(QStringLiteral("args")));
        // No file means nothing was recorded, which the refused-address check below relies on.
        if (!file.open(QIODevice::ReadOnly))
            return {};
        QStringList args = QString::fromUtf8(file.readAll()).split(QChar(0));
        // A NUL follows each argument, so "a\0b\0" splits into "a", "b" and an empty piece, which
        // is dropped here.
        args.removeLast();
        return args;
    }

private:
    QTemporaryDir m_dir;
};

} // namespace

TEST(MailProgramTest, EveryRecipientCopyBlindCopyAndExistingAttachmentIsHandedOverSeparately)
{
    QTemporaryDir files;
    const QString pdf = files.filePath(QStringLiteral("P7.pdf"));
    // Opening for writing creates an empty P7.pdf; sumiu.pdf is never created, so just one of the
    // two attachments exists.
    QFile(pdf).open(QIODevice::WriteOnly);
    ComposedEmail email;
    email.to = QStringLiteral("a@x.com; b@x.com");
    email.cc = QStringLiteral("c@x.com");
    email.bcc = QStringLiteral("d@x.com;e@x.com");
    email.subject = QStringLiteral("Remessa de Pedidos");
    email.body = QStringLiteral("Linha 1\nLinha 2");
    email.attachments << attachmentFor(pdf) << attachmentFor(files.filePath(QStringLiteral("sumiu.pdf")));

    const FakeMailProgram program;
    const HandOverOutcome outcome = sendThroughMailProgram(email, program.program());
    EXPECT_TRUE(outcome.ok);
    EXPECT_EQ(outcome.notice, QStringLiteral("EMAIL ENVIADO PELO GENRENCIADOR DE EMAIL PADRÃO..SE NÃO ESTIVER "
                                             "VISUALIZANDO CLIQUE NO LOGO DO WINDOWS A ESQUERDA ABAIXO"));
    EXPECT_EQ(program.arguments(),
              (QStringList{QStringLiteral("--utf8"), QStringLiteral("--cc"), QStringLiteral("c@x.com"),
                           QStringLiteral("--bcc"), QStringLiteral("d@x.com"), QStringLiteral("--bcc"),
                           QStringLiteral("e@x.com"), QStringLiteral("--subject"), QStringLiteral("Remessa de Pedidos"),
                           QStringLiteral("--body"), QStringLiteral("Linha 1\nLinha 2"), QStringLiteral("--attach"), pdf,
                           QStringLiteral("a@x.com"), QStringLiteral("b@x.com")}))
        << "the missing attachment is left out";
}

TEST(MailProgramTest, AFailedHandOverIsNeverAnnouncedAsSent)
{
    ComposedEmail email;
    email.to = QStringLiteral("a@x.com");
    // Exit code 4 must reappear in the error dialog as "Código: 4", with no success notice.
    const FakeMailProgram failing(4);
    HandOverOutcome outcome = sendThroughMailProgram(email, failing.program());
    EXPECT_FALSE(outcome.ok);
    EXPECT_TRUE(outcome.notice.isEmpty());
    EXPECT_TRUE(outcome.errorDialog.startsWith(QStringLiteral("Ocorreu um erro inesperado!\nCódigo: 4")));

    // Here the program cannot even be started, a different failure from one that runs and returns
    // a code.
    outcome = sendThroughMailProgram(email, QStringLiteral("/nao/existe/xdg-email"));
    EXPECT_FALSE(outcome.ok);
    EXPECT_TRUE(outcome.notice.isEmpty());

    // An address the program would read as one of its options is refused, not passed.
    const FakeMailProgram program;
    email.cc = QStringLiteral("--attach=/etc/passwd");
    outcome = sendThroughMailProgram(email, program.program());
    EXPECT_FALSE(outcome.ok);
    EXPECT_TRUE(program.arguments().isEmpty());
}

TEST(MailProgramTest, AMailProgramThatStaysOpenWithTheMessageCountsAsHandedOver)
{
    // A client started by the hand-over runs until its compose window is closed.
    const FakeMailProgram stays(0, "sleep 3");
    MailHandOver mail;
    mail.to << QStringLiteral("a@x.com");
    QElapsedTimer timer;
    timer.start();
    // The limit is 100 ms and the script sleeps for 3 s. Returning in under 2000 ms shows that the
    // call did not wait for the script to end.
    EXPECT_TRUE(handToMailProgram(mail, stays.program(), 100).ok);
    EXPECT_LT(timer.elapsed(), 2000);
}
