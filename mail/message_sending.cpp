/*
 * Turns a composed message into an SMTP send or a handover to the desktop's mail program, and the
 * outcome into texts for the user. The account path checks the account, builds the message and
 * only then contacts the server, so a bad address or unreadable attachment is reported without a
 * connection. Nothing is displayed here: the caller shows the notices.
 */
#include "mail/message_sending.h"

#include "mail/mime_message.h"
#include "platform/mail_program.h"

namespace repquib {

namespace {

const QString kConfigurationError = QStringLiteral("PROVÁVEL ERRO DE CONFIGURAÇÃO - NÃO ENVIADO!!!");
const QString kSendError = QStringLiteral("EMAIL COM ERRO - NÃO ENVIADO!!!");
const QString kSent = QStringLiteral("EMAIL ENVIADO COM  S U C E S S O ..");

// Sent has no cause of its own and shares the general text. It is listed because
// sendThroughAccount asks for the cause before it looks at the outcome.
QString cause(SmtpOutcome outcome)
{
    switch (outcome) {
    case SmtpOutcome::ConnectionFailed:
        return QStringLiteral("FALHA NA CONEXÃO COM O SERVIDOR");
    case SmtpOutcome::TlsFailed:
        return QStringLiteral("FALHA NA CONEXÃO SEGURA (TLS)");
    case SmtpOutcome::AuthenticationFailed:
        return QStringLiteral("USUÁRIO OU SENHA RECUSADOS PELO SERVIDOR");
    case SmtpOutcome::RecipientRefused:
        return QStringLiteral("ENDEREÇO RECUSADO");
    case SmtpOutcome::TransmissionFailed:
    case SmtpOutcome::Sent:
        break;
    }
    return QStringLiteral("FALHA NO ENVIO");
}

// The reason goes on a second line of the notice, and the error line stays empty.
SmtpSendResult configurationError(const QString &why)
{
    return {SmtpSendResult::Kind::ConfigurationError, kConfigurationError + QLatin1Char('\n') + why, {}};
}

// Here the notice is the fixed text and the detail travels in the error line, which the composer
// appends to the message text.
SmtpSendResult sendError(const QString &line)
{
    return {SmtpSendResult::Kind::SendError, kSendError, line};
}

} // namespace

SmtpSendResult sendThroughAccount(const std::optional<EmailAccount> &account, const ComposedEmail &email,
                                  const QString &caFile)
{
    // A server name made only of spaces counts as not configured.
    if (!account || account->smtp.trimmed().isEmpty())
        return configurationError(QStringLiteral("CONTA DE EMAIL NÃO CONFIGURADA"));

    OutgoingMail mail;
    mail.fromName = account->nomeRemetente;
    mail.fromAddress = account->email;
    mail.to = email.to;
    mail.cc = email.cc;
    mail.bcc = email.bcc;
    mail.subject = email.subject;
    mail.body = email.body;
    mail.attachments = email.attachments;
    const BuiltMessage message = buildMessage(mail);
    switch (message.error) {
    case BuiltMessage::Error::None:
        break;
    case BuiltMessage::Error::BadAddress:
        // Reads as "ENDEREÇO RECUSADO: " followed by the builder's text, the same wording as a
        // refusal by the server.
        return sendError(cause(SmtpOutcome::RecipientRefused) + QStringLiteral(": ") + message.errorText);
    case BuiltMessage::Error::UnreadableAttachment:
        return sendError(QStringLiteral("ANEXO NÃO ENVIADO: ") + message.errorText);
    }

    const SmtpResult result = sendSmtpMessage(smtpServerFor(*account, caFile), message.envelope, message.bytes);
    const QString why = cause(result.outcome) + QStringLiteral(": ") + result.error;
    switch (result.outcome) {
    case SmtpOutcome::Sent:
        return {SmtpSendResult::Kind::Sent, kSent, {}};
    // Failing to reach the server or to secure the connection is put down to the settings. A
    // refused login, a refused recipient or a broken transmission falls through to a send error.
    case SmtpOutcome::ConnectionFailed:
    case SmtpOutcome::TlsFailed:
        return configurationError(why);
    case SmtpOutcome::AuthenticationFailed:
    case SmtpOutcome::RecipientRefused:
    case SmtpOutcome::TransmissionFailed:
        break;
    }
    return sendError(why);
}

QString mailProgramSentQuestion()
{
    return QStringLiteral("A MENSAGEM FOI ENVIADA PELO GERENCIADOR DE EMAIL?");
}

HandOverOutcome sendThroughMailProgram(const ComposedEmail &email)
{
    // The overload with the program as a parameter does the work; this one supplies the program
    // found by mailProgram.
    return sendThroughMailProgram(email, mailProgram());
}

HandOverOutcome sendThroughMailProgram(const ComposedEmail &email, const QString &program)
{
    MailHandOver handOver;
    // The fields hold addresses as one text, and the handover takes them as separate lists.
    handOver.to = parseAddressList(email.to);
    handOver.cc = parseAddressList(email.cc);
    handOver.bcc = parseAddressList(email.bcc);
    handOver.subject = email.subject;
    handOver.body = email.body;
    // Only the paths are handed over, so the files must still be there when the mail program reads
    // them.
    for (const Attachment &attachment : email.attachments)
        handOver.attachments << attachment.path;
    const HandOverResult result = handToMailProgram(handOver, program);
    if (result.ok) {
        return {true,
                QStringLiteral("EMAIL ENVIADO PELO GENRENCIADOR DE EMAIL PADRÃO..SE NÃO ESTIVER VISUALIZANDO CLIQUE NO "
                               "LOGO DO WINDOWS A ESQUERDA ABAIXO"),
                {}};
    }
    // On failure the notice stays empty and the dialog text is filled; on success it is the other
    // way round. The caller picks by the first value.
    return {false, {},
            QStringLiteral("Ocorreu um erro inesperado!\nCódigo: %1\n%2").arg(result.code).arg(result.error)};
}

} // namespace repquib
