/*
 * Plays the user of the e-mail window for the sending tests. The constructor points the stored
 * mail account at a local SMTP server and registers an opener for window 2; each opening notes its
 * inputs, shows a real window, presses a send button if `envia` agrees, and returns whether the
 * window reports the message as sent. The destructor takes the handlers and settings back.
 */
#include "tests/order_query/sending_composer.h"

#include "data/dmtab.h"
#include "mail/email_account.h"
#include "mail/email_form_inputs.h"
#include "mail/email_window_002.h"
#include "platform/question_dialog.h"
#include "platform/secret_box.h"
#include "ui/template/window_catalog.h"

#include <QFile>
#include <QPushButton>
#include <QSettings>
#include <QTest>

namespace repquib::testing {

SendingComposer::SendingComposer(TDMTab &dm, const LocalSmtpServer &server)
{
    QSettings(QStringLiteral("RepQuib"), QStringLiteral("RepQuib"))
        .setValue(QStringLiteral("Mail/ExtraCaFile"), server.caFile());
    EmailAccount account;
    account.email = LocalSmtpServer::kUser;
    account.nomeRemetente = QStringLiteral("Distribuidora");
    account.smtp = QStringLiteral("127.0.0.1");
    account.porta = server.port("implicit");
    account.servidor = Gmail;
    const SecretBox secrets;
    EmailAccounts(dm, secrets).save(account, LocalSmtpServer::kPassword);

    // A mail program that takes every message at once.
    const QString program = m_programDir.filePath(QStringLiteral("mail-program"));
    // Closed, and so written out, when `script` goes out of scope at the end of the constructor,
    // before a window can run it.
    QFile script(program);
    script.open(QIODevice::WriteOnly);
    script.write("#!/bin/sh\nexit 0\n");
    script.setPermissions(QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    QSettings(QStringLiteral("RepQuib"), QStringLiteral("RepQuib")).setValue(QStringLiteral("Mail/MailProgram"), program);
    setQuestionHandler([this](const QString &text, bool) {
        questions << text;
        return programaDeEmailEnviou.value_or(false) ? Answer::Yes : Answer::No;
    });

    registerWindow(2, WindowOpener([this, &dm](const QVariantMap &given) {
                       // Taken before the inputs are appended, so the first message is number 0,
                       // as `envia` expects.
                       const int number = static_cast<int>(inputs.size());
                       inputs << given;
                       TRepForDet002 window(dm);
                       window.setInputs(emailFormInputsFrom(given));
                       window.show();
                       if (!QTest::qWaitFor([&window] { return window.JaFez == 1; }))
                           return QVariantMap{{QStringLiteral("Enviado"), false}};
                       // The send runs within the click, its notice included.
                       if (envia(number)) {
                           if (programaDeEmailEnviou)
                               window.SpeedButton4Click();
                           else
                               window.Envia()->click();
                       }
                       window.close();
                       return QVariantMap{{QStringLiteral("Enviado"), window.Enviado}};
                   }));
}

SendingComposer::~SendingComposer()
{
    // Both handlers hold `this`, so they must be gone before the object is; clear() empties the
    // whole settings store of this name, not just the two keys set above.
    setQuestionHandler({});
    registerWindow(2, WindowOpener());
    QSettings(QStringLiteral("RepQuib"), QStringLiteral("RepQuib")).clear();
}

} // namespace repquib::testing
