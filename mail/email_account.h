#pragma once

#include "platform/smtp_sender.h"

#include <QString>

#include <optional>

namespace repquib {

class SecretBox;
class TDMTab;

// The key under which the account and the signature are kept: one of each for the
// whole installation, whoever is logged in.
inline const QString kSemUsuario = QStringLiteral("SEM USUARIO");

// Providers of the settings window's "Servidor" choice (CONFEMAIL.SERVIDOR).
// ProprioSemCriptografia is the own server with the box "sem criptografia" ticked: the
// user chose to let the user name and password cross a plain connection.
enum Servidor { Gmail = 0, Hotmail = 1, Yahoo = 2, Proprio = 3, ProprioSemCriptografia = 4, NenhumServidor = -1 };

// The SMTP account of CONFEMAIL. The password is held in clear only in memory.
struct EmailAccount {
    QString usuario = kSemUsuario;
    int porta = 0;
    QString nomeRemetente;
    QString email;
    bool requerAutenticacao = false;
    bool conexaoSegura = false;
    QString smtp;
    int servidor = NenhumServidor;
    QString senha;
    // The stored password could not be opened (the key of this computer is missing
    // or different): it has to be typed again.
    bool senhaIlegivel = false;
};

enum class AccountSaved { Inserted, Updated };

// Reads and writes the account. The password goes to the database sealed.
class EmailAccounts {
public:
    EmailAccounts(TDMTab &dm, const SecretBox &secrets);

    // The last row of the key, or nothing when there is none. Throws DbError.
    std::optional<EmailAccount> load(const QString &usuario = kSemUsuario);

    // Updates the key's row when there is one, else inserts it, in one transaction.
    // No new password keeps the stored one. Throws DbError, and std::runtime_error
    // when the password cannot be sealed.
    AccountSaved save(const EmailAccount &account, const std::optional<QString> &newPassword);

private:
    TDMTab &m_dm;
    const SecretBox &m_secrets;
};

// How the provider choice connects: GMAIL and YAHOO with TLS from the start, HOTMAIL
// with STARTTLS, PRÓPRIO with STARTTLS on the account's port (required when there is
// a password; without one it is used when the server offers it and no login is sent),
// PRÓPRIO "sem criptografia" without TLS on the account's port, no choice without TLS
// on port 25. The user name and password cross a plain connection only when the user
// chose "sem criptografia".
SmtpServer smtpServerFor(const EmailAccount &account, const QString &extraCaFile);

// The setting "Mail/ExtraCaFile": CA certificates trusted besides the system's.
QString extraCaFile();

// The provider recognised in a typed address (TipEma): 1 GMAIL, 2 YAHOO, 3 HOTMAIL,
// 0 none; a later name in this order wins.
int recognisedProvider(const QString &address);

// What the settings window fills in for a recognised provider when the port is empty.
struct ProviderPreset {
    QString porta;
    std::optional<QString> smtp; // nothing: the host field stays as it is
    bool caixas = false;         // both check boxes
    int servidor = Proprio;
};
ProviderPreset providerPreset(int tipEma);

} // namespace repquib
