/*
 * Loads and saves the mail account stored under a user key, turns an account into connection
 * settings for the SMTP sender, and maps typed addresses to provider presets. Load and save work
 * on one shared query object, so whatever is needed from a read has to be taken before its SQL is
 * replaced. A new password is sealed on its way to the database and revealed when loaded; saving
 * without a new one carries the stored text over as it is.
 */
#include "mail/email_account.h"

#include "data/dmtab.h"
#include "platform/secret_box.h"

#include <QSettings>

namespace repquib {

namespace {

void selectAccount(SharedQuery &q, const QString &usuario)
{
    q.setSql({QStringLiteral("SELECT *  FROM CONFEMAIL"), QStringLiteral(" WHERE Usuario = :Usuario")});
    q.setParam(QStringLiteral("Usuario"), usuario);
    q.open();
}

void bindAccount(SharedQuery &q, const EmailAccount &a, const QString &storedPassword)
{
    // The update and the insert both use these nine parameter names, so a column added to one
    // statement has to be added to the other and here.
    q.setParam(QStringLiteral("USUARIO"), a.usuario);
    q.setParam(QStringLiteral("PORTA"), a.porta);
    q.setParam(QStringLiteral("NOMEREMETENTE"), a.nomeRemetente);
    q.setParam(QStringLiteral("EMAIL"), a.email);
    q.setParam(QStringLiteral("REQUERAUTENTICACAO"), a.requerAutenticacao ? 1 : 0);
    q.setParam(QStringLiteral("CONEXAOSEGURA"), a.conexaoSegura ? 1 : 0);
    q.setParam(QStringLiteral("SMTP"), a.smtp);
    q.setParam(QStringLiteral("SERVIDOR"), a.servidor);
    q.setParam(QStringLiteral("SENHA"), storedPassword);
}

} // namespace

EmailAccounts::EmailAccounts(TDMTab &dm, const SecretBox &secrets) : m_dm(dm), m_secrets(secrets) {}

std::optional<EmailAccount> EmailAccounts::load(const QString &usuario)
{
    SharedQuery &q = m_dm.QConfEma;
    selectAccount(q, usuario);
    if (!q.last())
        return std::nullopt;
    EmailAccount a;
    a.usuario = q.asString(QStringLiteral("USUARIO")).trimmed();
    a.email = q.asString(QStringLiteral("EMAIL"));
    a.porta = q.asInteger(QStringLiteral("Porta"));
    a.nomeRemetente = q.asString(QStringLiteral("NOMEREMETENTE"));
    a.smtp = q.asString(QStringLiteral("SMTP"));
    a.requerAutenticacao = q.asInteger(QStringLiteral("RequerAutenticacao")) == 1;
    a.conexaoSegura = q.asInteger(QStringLiteral("ConexaoSegura")) == 1;
    // Zero means Gmail, so a NULL column must be told apart from it: toInt alone would turn NULL
    // into 0 and choose Gmail.
    const QVariant servidor = q.value(QStringLiteral("Servidor"));
    a.servidor = servidor.isNull() ? NenhumServidor : servidor.toInt();
    // One left in clear by an older version is sealed at the next save.
    const std::optional<QString> plain = m_secrets.reveal(q.asString(QStringLiteral("SENHA")));
    // A password that cannot be opened becomes empty text, and the flag distinguishes that from an
    // account that has no password.
    a.senha = plain.value_or(QString());
    a.senhaIlegivel = !plain.has_value();
    return a;
}

AccountSaved EmailAccounts::save(const EmailAccount &account, const std::optional<QString> &newPassword)
{
    FbTransaction transaction(m_dm.DalmorQuib);
    SharedQuery &q = m_dm.QConfEma;
    selectAccount(q, account.usuario);
    const bool found = q.last();
    // This has to be settled while the query still stands on the old row, before setSql below. A
    // new password is sealed, an empty new one is stored as empty text, and with none given the
    // row's own text is kept, or stays empty when there is no row.
    QString stored;
    if (newPassword)
        stored = newPassword->isEmpty() ? QString() : m_secrets.seal(*newPassword);
    else if (found)
        stored = q.asString(QStringLiteral("SENHA"));
    if (found) {
        q.setSql(QStringLiteral("update  CONFEMAIL set PORTA=:PORTA, NOMEREMETENTE=:NOMEREMETENTE, EMAIL=:EMAIL, "
                                "REQUERAUTENTICACAO=:REQUERAUTENTICACAO, CONEXAOSEGURA=:CONEXAOSEGURA, SMTP=:SMTP, "
                                "SERVIDOR=:SERVIDOR, SENHA=:SENHA Where USUARIO=:USUARIO"));
    } else {
        // No columns are named, so the values must follow the order of the table's columns.
        q.setSql(QStringLiteral("insert into CONFEMAIL values (:USUARIO, :PORTA,  :NOMEREMETENTE,  :EMAIL,  "
                                ":REQUERAUTENTICACAO,  :CONEXAOSEGURA,  :SMTP,  :SERVIDOR,  :SENHA)"));
    }
    bindAccount(q, account, stored);
    q.execSql();
    transaction.commit();
    // The shared query is left open on the whole table, at its last row, and no longer on the one
    // key. The result therefore comes from found, which was noted earlier.
    q.setSql(QStringLiteral("SELECT *  FROM CONFEMAIL"));
    q.open();
    q.last();
    return found ? AccountSaved::Updated : AccountSaved::Inserted;
}

SmtpServer smtpServerFor(const EmailAccount &account, const QString &extraCaFile)
{
    SmtpServer server;
    server.host = account.smtp.trimmed();
    server.user = account.email.trimmed();
    server.password = account.senha;
    server.extraCaFile = extraCaFile;
    server.port = account.porta;
    // The security mode follows from servidor, and for the own server also from whether there is a
    // password. The two check box values of the account are not consulted here.
    switch (account.servidor) {
    case Gmail:
    case Yahoo:
        server.security = SmtpSecurity::ImplicitTls;
        break;
    case Hotmail:
        server.security = SmtpSecurity::StartTls;
        break;
    case Proprio:
        server.security = account.senha.isEmpty() ? SmtpSecurity::StartTlsIfOffered : SmtpSecurity::StartTls;
        break;
    case ProprioSemCriptografia:
        server.security = SmtpSecurity::Plain;
        server.credentialsOverPlain = true;
        break;
    default:
        server.security = SmtpSecurity::Plain;
        // This replaces the account's port copied above: an account with port 587 but no provider
        // connects on 25.
        server.port = 25;
        break;
    }
    return server;
}

QString extraCaFile()
{
    const QSettings settings(QStringLiteral("RepQuib"), QStringLiteral("RepQuib"));
    return settings.value(QStringLiteral("Mail/ExtraCaFile")).toString();
}

int recognisedProvider(const QString &address)
{
    // The name is looked for anywhere in the text, in capitals, so case does not matter. Text with
    // both GMAIL and YAHOO gives 1 first and then 2.
    const QString upper = address.toUpper();
    int tipEma = upper.contains(QLatin1String("GMAIL")) ? 1 : 0;
    if (upper.contains(QLatin1String("YAHOO")))
        tipEma = 2;
    if (upper.contains(QLatin1String("HOTMAIL")))
        tipEma = 3;
    return tipEma;
}

ProviderPreset providerPreset(int tipEma)
{
    // These numbers are not those of Servidor: Hotmail is 3 here but 1 there, and Gmail 1 here but
    // 0 there. The last value of each preset does the translation.
    switch (tipEma) {
    case 1:
        return {QStringLiteral("465"), QStringLiteral("smtp.gmail.com"), true, Gmail};
    case 2:
        return {QStringLiteral("465"), QStringLiteral("smtp.mail.yahoo.com"), true, Yahoo};
    case 3:
        return {QStringLiteral("587"), QStringLiteral("smtp-mail.outlook.com"), false, Hotmail};
    default:
        return {QStringLiteral("587"), std::nullopt, false, Proprio};
    }
}

} // namespace repquib
