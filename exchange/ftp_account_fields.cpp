/*
 * Moves the FTP account between a window's four fields, the stored row and a login. m_conta
 * mirrors the stored account as last loaded or saved, and conta() combines the fields with its
 * password when none is typed. conecta remembers the account of a successful login in m_usada, and
 * mantemContaUsada later stores it if it differs from m_conta. Call carrega before the others,
 * since until then m_conta is empty and there is no stored password to fall back on.
 */
#include "exchange/ftp_account_fields.h"

#include "data/db_error.h"
#include "data/schema.h"
#include "platform/error_dialog.h"
#include "platform/ftp_client.h"
#include "ui/template/busy_repaint.h"

#include <QLineEdit>

#include <algorithm>
#include <functional>
#include <stdexcept>

namespace repquib {

namespace {

// Letters typed into the field become small letters.
void ftpFieldInLowerCase(QLineEdit *field)
{
    // textEdited comes only from the user's typing, not from setText: the handler does not set
    // itself off again, and a loaded account is shown with the capitals it was stored with.
    QObject::connect(field, &QLineEdit::textEdited, field, [field](const QString &text) {
        const QString lower = text.toLower();
        if (lower == text)
            return;
        // setText moves the cursor to the end; putting it back lets the user go on typing in the
        // middle of the text.
        const int cursor = field->cursorPosition();
        field->setText(lower);
        field->setCursorPosition(cursor);
    });
}

// A column the schema does not know gives 0, and a field with that maximum length accepts no text.
int ftpAccountColumnWidth(const char *column)
{
    const ColumnDef *def = schemaTable(QStringLiteral("CONREM")).column(QLatin1String(column));
    return def ? def->size : 0;
}

// Runs a step on the stored account, showing its failure; false when it failed.
bool ftpAccountStep(const std::function<void()> &step)
{
    // A DbError is shown with its own message; another runtime_error is reported as a failure to
    // keep the password. Other exceptions pass through to the caller.
    try {
        step();
        return true;
    } catch (const DbError &error) {
        showErrorDialog(error.message());
    } catch (const std::runtime_error &error) {
        showErrorDialog(QStringLiteral("A senha do FTP não pôde ser guardada: ") + QString::fromLocal8Bit(error.what()));
    }
    return false;
}

} // namespace

CamposContaFtp::CamposContaFtp(QLineEdit *host, QLineEdit *port, QLineEdit *user, QLineEdit *password)
    : m_host(host), m_port(port), m_user(user), m_password(password)
{
    m_host->setMaxLength(ftpAccountColumnWidth("Servidor"));
    m_user->setMaxLength(std::min(50, ftpAccountColumnWidth("Usuario")));
    m_password->setEchoMode(QLineEdit::Password);
    ftpFieldInLowerCase(m_host);
    ftpFieldInLowerCase(m_user);
}

void CamposContaFtp::mostraSenhaGravada()
{
    // Tested first because an unreadable password is loaded as empty and would otherwise look like
    // none stored.
    if (m_conta.senhaIlegivel)
        m_password->setPlaceholderText(QStringLiteral("Digite a senha novamente"));
    else if (!m_conta.Senha.isEmpty())
        m_password->setPlaceholderText(QStringLiteral("Em branco mantém a senha gravada"));
    else
        m_password->setPlaceholderText(QString());
}

bool CamposContaFtp::carrega(TDMTab &dm, const SecretBox &secrets)
{
    // When the load throws, neither m_conta nor the fields have changed.
    if (!ftpAccountStep([&] { m_conta = ContasFtp(dm, secrets).carrega(); }))
        return false;
    m_host->setText(m_conta.Servidor);
    m_port->setText(QString::number(m_conta.Porta));
    m_user->setText(m_conta.Usuario);
    m_password->clear(); // the stored password is never shown
    mostraSenhaGravada();
    return true;
}

std::optional<ContaFtp> CamposContaFtp::conta() const
{
    bool ok = false;
    // Spaces around the number are accepted: " 21 " gives 21, while "0", "70000" and "abc" give
    // nothing.
    const int porta = m_port->text().trimmed().toInt(&ok);
    if (!ok || porta <= 0 || porta > 65535)
        return std::nullopt;
    ContaFtp conta;
    conta.Servidor = m_host->text().trimmed();
    conta.Porta = porta;
    conta.Usuario = m_user->text();
    // An empty field means the stored password, so a login cannot be tried with a blank one while
    // a password is stored.
    conta.Senha = m_password->text().isEmpty() ? m_conta.Senha : m_password->text();
    return conta;
}

QString CamposContaFtp::portaInvalida() const
{
    return QStringLiteral("Porta inválida: \"%1\"").arg(m_port->text());
}

bool CamposContaFtp::grava(TDMTab &dm, const SecretBox &secrets)
{
    std::optional<ContaFtp> nova = conta();
    if (!nova) {
        showErrorDialog(portaInvalida());
        return false;
    }
    // Kept apart from nova.Senha, which is already filled from m_conta: only a typed password may
    // replace the stored text.
    const std::optional<QString> novaSenha =
        m_password->text().isEmpty() ? std::nullopt : std::optional(m_password->text());
    if (!gravaConta(dm, secrets, *nova, novaSenha))
        return false;
    // Cleared only after the row is written, so that a failed save leaves the typed password in
    // place for another try.
    m_password->clear();
    mostraSenhaGravada();
    return true;
}

bool CamposContaFtp::gravaConta(TDMTab &dm, const SecretBox &secrets, ContaFtp conta,
                                const std::optional<QString> &novaSenha)
{
    if (!ftpAccountStep([&] { ContasFtp(dm, secrets).grava(conta, novaSenha); }))
        return false;
    // Saving only a new server does not make an unreadable password readable, so the flag stays
    // until a new password is stored. m_conta changes only after the write succeeded and so keeps
    // matching the row.
    conta.senhaIlegivel = m_conta.senhaIlegivel && !novaSenha;
    m_conta = conta;
    return true;
}

bool CamposContaFtp::mantemContaUsada(TDMTab &dm, const SecretBox &secrets)
{
    if (!m_usada)
        return true;
    const auto [usada, senhaDigitada] = *m_usada;
    // Compared with the stored account, not with the fields, which may have been edited since the
    // login. A login without a typed password took it from m_conta, so then server, port and user
    // decide.
    const bool mesma = usada.Servidor == m_conta.Servidor && usada.Porta == m_conta.Porta
        && usada.Usuario == m_conta.Usuario && (!senhaDigitada || *senhaDigitada == m_conta.Senha);
    if (mesma)
        return true;
    if (!gravaConta(dm, secrets, usada, senhaDigitada))
        return false;
    // Something else typed since the login is not what was stored, so it stays in the field.
    if (senhaDigitada && m_password->text() == *senhaDigitada)
        m_password->clear();
    mostraSenhaGravada();
    return true;
}

std::unique_ptr<FtpClient> CamposContaFtp::conecta(QString &failure)
{
    const std::optional<ContaFtp> account = conta();
    if (!account) {
        failure = portaInvalida();
        return nullptr;
    }
    auto ftp = std::make_unique<FtpClient>(account->account(), ftpSettings());
    // Set before connect, because the login itself is a wait during which the window must repaint.
    ftp->setWaitHook(repaintKeepingInput);
    const FtpResult result = ftp->connect();
    if (!result.ok()) {
        failure = result.error;
        return nullptr;
    }
    // Reached only after a successful login; a failed one leaves the previously remembered account
    // as it was. The typed password is noted separately, so that mantemContaUsada knows whether
    // there is a new one to seal.
    m_usada.emplace(*account, m_password->text().isEmpty() ? std::nullopt : std::optional(m_password->text()));
    return ftp;
}

} // namespace repquib
