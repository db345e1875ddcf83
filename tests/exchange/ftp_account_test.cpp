// The FTP account of CONREM: the defaults of the settings on a computer without it, the
// password sealed, a stored row never replaced by them.
#include "data/dmtab.h"
#include "exchange/ftp_account.h"
#include "platform/secret_box.h"
#include "tests/exchange/exchange_fixture.h"

#include <QSettings>
#include <QTemporaryDir>

namespace repquib::testing {

class FtpAccountTest : public ExchangeFixture {
protected:
    void TearDown() override { QSettings(QStringLiteral("RepQuib"), QStringLiteral("RepQuib")).clear(); }

    QString storedPassword()
    {
        return scalar(dm().DalmorQuibTransFB, QStringLiteral("select Senha from CONREM where Codigo = 1")).toString();
    }

    QTemporaryDir keys;
    SecretBox secrets{keys.filePath(QStringLiteral("secret.key"))};
};

TEST_F(FtpAccountTest, AMissingRowIsAddedOnceWithTheDefaultsAndTheirPasswordSealed)
{
    ContaFtp conta = ContasFtp(dm(), secrets).carrega();
    EXPECT_EQ(conta.Porta, 21);
    EXPECT_EQ(conta.Usuario, QStringLiteral("quib"));
    EXPECT_EQ(conta.Senha, QStringLiteral("417364"));
    EXPECT_FALSE(conta.Servidor.isEmpty());
    EXPECT_TRUE(SecretBox::isSealed(storedPassword()));
    EXPECT_FALSE(storedPassword().contains(QStringLiteral("417364")));

    // Other defaults in the settings do not replace a stored row.
    QSettings settings(QStringLiteral("RepQuib"), QStringLiteral("RepQuib"));
    settings.setValue(QStringLiteral("Ftp/Servidor"), QStringLiteral("ftp.outro.com.br"));
    settings.setValue(QStringLiteral("Ftp/Senha"), QStringLiteral("outra"));
    settings.sync();
    EXPECT_EQ(ContasFtp(dm(), secrets).carrega().Senha, QStringLiteral("417364"));
    EXPECT_EQ(scalar(dm().DalmorQuibTransFB, QStringLiteral("select count(*) from CONREM")).toInt(), 1);

    execute(QStringLiteral("CONREM"), QStringLiteral("delete from CONREM"));
    conta = ContasFtp(dm(), secrets).carrega();
    EXPECT_EQ(conta.Servidor, QStringLiteral("ftp.outro.com.br"));
    EXPECT_EQ(conta.Senha, QStringLiteral("outra"));
}

TEST_F(FtpAccountTest, SavingKeepsTheStoredPasswordUnlessANewOneIsTyped)
{
    ContasFtp contas(dm(), secrets);
    ContaFtp conta = contas.carrega();
    conta.Servidor = QStringLiteral("ftp.central.com.br");
    conta.Porta = 2121;
    contas.grava(conta, std::nullopt);
    conta = contas.carrega();
    EXPECT_EQ(conta.Servidor, QStringLiteral("ftp.central.com.br"));
    EXPECT_EQ(conta.Porta, 2121);
    EXPECT_EQ(conta.Senha, QStringLiteral("417364"));

    contas.grava(conta, QStringLiteral("nova-senha"));
    EXPECT_EQ(contas.carrega().Senha, QStringLiteral("nova-senha"));
    EXPECT_FALSE(storedPassword().contains(QStringLiteral("nova-senha")));

    // A row an older version left in clear is read as it is and sealed by the next save.
    execute(QStringLiteral("CONREM"), QStringLiteral("update CONREM set Senha = 'antiga'"));
    EXPECT_EQ(contas.carrega().Senha, QStringLiteral("antiga"));
    contas.grava(contas.carrega(), std::nullopt);
    EXPECT_TRUE(SecretBox::isSealed(storedPassword()));
    EXPECT_EQ(contas.carrega().Senha, QStringLiteral("antiga"));

    // Under another computer's key the password cannot be opened and must be typed again.
    QTemporaryDir other;
    const ContaFtp elsewhere = ContasFtp(dm(), SecretBox(other.filePath(QStringLiteral("k")))).carrega();
    EXPECT_TRUE(elsewhere.senhaIlegivel);
    EXPECT_TRUE(elsewhere.Senha.isEmpty());
}

TEST_F(FtpAccountTest, ConnectionsArePassiveUnlessTheSettingAsksForActiveMode)
{
    EXPECT_TRUE(ftpSettings().passive);
    QSettings settings(QStringLiteral("RepQuib"), QStringLiteral("RepQuib"));
    settings.setValue(QStringLiteral("Ftp/ModoAtivo"), true);
    settings.setValue(QStringLiteral("Ftp/SegundosConexao"), 4);
    settings.sync();
    EXPECT_FALSE(ftpSettings().passive);
    EXPECT_EQ(ftpSettings().connectTimeoutMs, 4000);
}

} // namespace repquib::testing
