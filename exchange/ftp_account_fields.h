#pragma once

#include "exchange/ftp_account.h"

#include <memory>
#include <optional>
#include <utility>

class QLineEdit;

namespace repquib {

class FtpClient;
class SecretBox;
class TDMTab;

// The four fields in which a window shows and edits the computer's FTP account: server and
// user typed in small letters, widths from the table, the password never shown (left empty,
// it keeps the stored one). Failures are shown in the error dialog.
class CamposContaFtp {
public:
    CamposContaFtp(QLineEdit *host, QLineEdit *port, QLineEdit *user, QLineEdit *password);

    // Fills the fields from the stored account (made with the defaults when missing); false
    // when it could not be read.
    bool carrega(TDMTab &dm, const SecretBox &secrets);
    // Stores the account as the fields stand; false (and nothing stored) when the port is not
    // a port or the row could not be written.
    bool grava(TDMTab &dm, const SecretBox &secrets);
    // The account as the fields stand; nothing when the port is not a port.
    std::optional<ContaFtp> conta() const;
    // "Porta inválida" with the text of the port field.
    QString portaInvalida() const;
    // Logs in with the account as the fields stand, the window repainting while it waits.
    // Nothing, with why in failure, when the port is not a port or the login failed.
    std::unique_ptr<FtpClient> conecta(QString &failure);
    // Stores the account of the last login that succeeded when it is not the stored one (a send
    // that went through keeps the account it used, GRAVA pressed or not); false (and the error
    // dialog) when it could not be stored.
    bool mantemContaUsada(TDMTab &dm, const SecretBox &secrets);

private:
    void mostraSenhaGravada();
    // Stores the account with a new password or, without one, the stored password.
    bool gravaConta(TDMTab &dm, const SecretBox &secrets, ContaFtp conta, const std::optional<QString> &novaSenha);

    QLineEdit *m_host;
    QLineEdit *m_port;
    QLineEdit *m_user;
    QLineEdit *m_password;
    ContaFtp m_conta; // as loaded: its password is used when none is typed
    // The account of the last login that succeeded, with the password typed for it, if any.
    std::optional<std::pair<ContaFtp, std::optional<QString>>> m_usada;
};

} // namespace repquib
