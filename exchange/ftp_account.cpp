/*
 * Reads and writes the account row of CONREM and works out the limits of an FTP connection from
 * the settings. A load goes from selectRow to readRow, which opens the sealed password; a save
 * seals the password first and then goes through writeRow to the commit. Both use the one shared
 * query TConRem, so what is needed of a selected row must be taken from it before writeRow gives
 * the query another statement. The settings supply the account for a missing row, and ftpSettings
 * does not touch the database.
 */
#include "exchange/ftp_account.h"

#include "data/dmtab.h"
#include "platform/sealed_setting.h"
#include "platform/secret_box.h"

#include <QSettings>

namespace repquib {

namespace {

QSettings settings()
{
    return QSettings(QStringLiteral("RepQuib"), QStringLiteral("RepQuib"));
}

// True leaves the query standing on the row, which readRow and grava rely on. Each call opens the
// query again, so a repeated call reads the table anew.
bool selectRow(SharedQuery &q)
{
    q.close();
    q.setSql({QStringLiteral("select * from CONREM"), QStringLiteral(" where Codigo = 1")});
    q.open();
    return q.first();
}

// Writes storedPassword exactly as given, so the caller seals it first; conta.Senha is not used
// here. The commit is left to the caller, who holds the transaction.
void writeRow(SharedQuery &q, bool exists, const ContaFtp &conta, const QString &storedPassword)
{
    if (exists)
        q.setSql(QStringLiteral("update CONREM set Servidor = :Servidor, Porta = :Porta, Usuario = :Usuario, "
                                "Senha = :Senha where Codigo = 1"));
    else
        q.setSql(QStringLiteral("insert into CONREM (Codigo, Servidor, Porta, Usuario, Senha) "
                                "values (1, :Servidor, :Porta, :Usuario, :Senha)"));
    q.setParam(QStringLiteral("Servidor"), conta.Servidor);
    q.setParam(QStringLiteral("Porta"), conta.Porta);
    q.setParam(QStringLiteral("Usuario"), conta.Usuario);
    q.setParam(QStringLiteral("Senha"), storedPassword);
    q.execSql();
}

ContaFtp readRow(const SharedQuery &q, const SecretBox &secrets)
{
    ContaFtp conta;
    conta.Servidor = q.asString(QStringLiteral("Servidor"));
    // Only a NULL port becomes 21; a stored 0 stays 0.
    conta.Porta = q.value(QStringLiteral("Porta")).isNull() ? 21 : q.asInteger(QStringLiteral("Porta"));
    conta.Usuario = q.asString(QStringLiteral("Usuario"));
    // One left in clear by an older version is sealed at the next save.
    const std::optional<QString> plain = secrets.reveal(q.asString(QStringLiteral("Senha")));
    conta.Senha = plain.value_or(QString());
    // An unreadable password comes back as an empty one, so this flag is what tells it apart from
    // having no password.
    conta.senhaIlegivel = !plain.has_value();
    return conta;
}

} // namespace

ContasFtp::ContasFtp(TDMTab &dm, const SecretBox &secrets) : m_dm(dm), m_secrets(secrets) {}

ContaFtp ContasFtp::padrao(const SecretBox &secrets)
{
    QSettings s = settings();
    ContaFtp conta;
    conta.Servidor = s.value(QStringLiteral("Ftp/Servidor"), QStringLiteral("ftp.distribuidoraquib.com.br")).toString();
    conta.Porta = s.value(QStringLiteral("Ftp/Porta"), 21).toInt();
    conta.Usuario = s.value(QStringLiteral("Ftp/Usuario"), QStringLiteral("quib")).toString();
    conta.Senha = sealedSettingPassword(s, QStringLiteral("Ftp/Senha"), QStringLiteral("417364"), secrets);
    return conta;
}

ContaFtp ContasFtp::carrega()
{
    // Read (and its password sealed in the settings) whether the row needs it or not.
    const ContaFtp conta = padrao(m_secrets);
    SharedQuery &q = m_dm.TConRem;
    if (!selectRow(q)) {
        // Only a missing row costs a transaction. The row is looked up again inside it, because
        // another connection may have added it since the first look, and a second insert must not
        // follow.
        FbTransaction transaction(m_dm.DalmorQuibTransFB);
        if (!selectRow(q)) {
            // The password is sealed before writeRow runs, so a failure to seal throws with
            // nothing written.
            writeRow(q, false, conta, m_secrets.seal(conta.Senha));
            transaction.commit();
        }
        // After an insert the query holds no row to read, so the row is selected once more.
        selectRow(q);
    }
    return readRow(q, m_secrets);
}

std::optional<ContaFtp> ContasFtp::existente()
{
    padrao(m_secrets); // its password sealed in the settings
    SharedQuery &q = m_dm.TConRem;
    if (!selectRow(q))
        return std::nullopt;
    return readRow(q, m_secrets);
}

void ContasFtp::grava(const ContaFtp &conta, const std::optional<QString> &novaSenha)
{
    FbTransaction transaction(m_dm.DalmorQuibTransFB);
    SharedQuery &q = m_dm.TConRem;
    // Besides choosing between update and insert, this puts the old password within reach of the
    // lines below.
    const bool exists = selectRow(q);
    QString stored;
    if (novaSenha)
        stored = novaSenha->isEmpty() ? QString() : m_secrets.seal(*novaSenha);
    else if (exists)
        stored = q.asString(QStringLiteral("Senha"));
    // Without a new password, a sealed text goes back unchanged, even one this computer cannot
    // open; one still in clear is sealed now. An empty one stays empty, as does a new password
    // given as an empty text.
    if (!novaSenha && exists && !SecretBox::isSealed(stored) && !stored.isEmpty())
        stored = m_secrets.seal(stored);
    writeRow(q, exists, conta, stored);
    transaction.commit();
}

FtpSettings ftpSettings()
{
    const QSettings s = settings();
    // A missing, non-numeric, zero or negative setting gives the fallback: "abc" or -5 for the
    // connection seconds gives 15, hence 15000 ms.
    const auto positive = [&s](const char *key, int fallback) {
        bool ok = false;
        const int value = s.value(QLatin1String(key)).toInt(&ok);
        return ok && value > 0 ? value : fallback;
    };
    // 64 bits wide so that the byte limits are multiplied in 64 bits: 512 MB gives 536870912, and
    // 4096 MB would give 4294967296, too large for an int.
    constexpr qint64 kilo = 1024;
    FtpSettings ftp;
    ftp.passive = !s.value(QStringLiteral("Ftp/ModoAtivo"), false).toBool();
    ftp.connectTimeoutMs = positive("Ftp/SegundosConexao", 15) * 1000;
    ftp.responseTimeoutMs = positive("Ftp/SegundosResposta", 30) * 1000;
    ftp.stallTimeoutMs = ftp.responseTimeoutMs;
    ftp.maxListingBytes = positive("Ftp/LimiteListaKB", 4096) * kilo;
    ftp.maxListingNames = positive("Ftp/LimiteListaNomes", 20000);
    ftp.listingTimeLimitMs = positive("Ftp/SegundosLista", 120) * 1000;
    // The most an order archive can hold: the reader refuses anything larger.
    ftp.maxDownloadBytes = positive("Ftp/LimiteArquivoMB", 512) * kilo * kilo;
    ftp.downloadTimeLimitMs = positive("Ftp/SegundosArquivo", 1800) * 1000;
    ftp.floorBytesPerSecond = positive("Ftp/BytesPorSegundoMinimo", 512);
    ftp.floorSpanMs = ftp.responseTimeoutMs;
    return ftp;
}

} // namespace repquib
