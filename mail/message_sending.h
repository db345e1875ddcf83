#pragma once

#include "mail/attachment_list.h"
#include "mail/email_account.h"

#include <QString>

#include <optional>

namespace repquib {

// What the composer holds when the user sends.
struct ComposedEmail {
    QString to;
    QString cc;
    QString bcc;
    QString subject;
    QString body;
    QList<Attachment> attachments;
};

// How a send through the account ended, in the composer's words.
struct SmtpSendResult {
    enum class Kind {
        Sent,
        ConfigurationError, // nothing reached the server: connection, TLS, no account
        SendError,          // the server or the message refused: authentication, recipient, attachment
    };
    Kind kind = Kind::SendError;
    QString notice;    // for the message window
    QString errorLine; // the cause, added as the last line of the message text (SendError)
};

// EnviaClick: builds the message from the account and the composer and sends it.
SmtpSendResult sendThroughAccount(const std::optional<EmailAccount> &account, const ComposedEmail &email,
                                  const QString &caFile = extraCaFile());

// How the hand-over to the desktop's mail program ended.
struct HandOverOutcome {
    bool ok = false;
    QString notice;      // the message window's text after a hand-over
    QString errorDialog; // the error dialog's text after a failure
};

// The question asked once the mail program has the message: only a Yes counts it as sent.
QString mailProgramSentQuestion();

// SpeedButton4Click: passes every recipient, copy, blind copy and attachment to the
// mail program separately.
HandOverOutcome sendThroughMailProgram(const ComposedEmail &email);
HandOverOutcome sendThroughMailProgram(const ComposedEmail &email, const QString &program);

} // namespace repquib
