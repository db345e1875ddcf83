/*
 * Checks how the single mail account is stored and how its settings become a connection. The
 * fixture tests save and load rows in a test database, with the password sealed by a key file in a
 * temporary folder. The rule tests need no database: one turns a provider choice into security
 * mode, port and credentials policy, the other turns a typed address into the provider's preset
 * values.
 */
#include "data/dmtab.h"
#include "mail/email_account.h"
#include "platform/secret_box.h"
#include "tests/test_databases.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace repquib;
using repquib::testing::scalar;
using repquib::testing::TestDatabases;

namespace {

class EmailAccountTest : public ::testing::Test {
protected:
    int rows() { return scalar(dm->DalmorQuib, QStringLiteral("select count(*) from CONFEMAIL")).toInt(); }
    // Has no condition on the key, so it is meaningful only while the table holds a single row.
    QString storedPassword()
    {
        return scalar(dm->DalmorQuib, QStringLiteral("select SENHA from CONFEMAIL")).toString();
    }

    static EmailAccount sample()
    {
        EmailAccount a;
        a.porta = 465;
        a.nomeRemetente = QStringLiteral("Distribuidora Quib");
        a.email = QStringLiteral("vendas@gmail.com");
        a.requerAutenticacao = true;
        a.conexaoSegura = true;
        a.smtp = QStringLiteral("smtp.gmail.com");
        a.servidor = Gmail;
        return a;
    }

    TestDatabases dbs;
    std::unique_ptr<TDMTab> dm = dbs.dataModule();
    // The order of these members matters: the key file lies in this folder, and accounts is built
    // from both dm and secrets.
    QTemporaryDir keys;
    SecretBox secrets{keys.filePath(QStringLiteral("secret.key"))};
    EmailAccounts accounts{*dm, secrets};
};

} // namespace

TEST_F(EmailAccountTest, SavingTwiceUpdatesTheOneRowAndThePasswordIsStoredSealed)
{
    // An empty table gives no account at all, not one filled with defaults.
    EXPECT_EQ(accounts.load(), std::nullopt);
    EXPECT_EQ(accounts.save(sample(), QStringLiteral("minhaSenha")), AccountSaved::Inserted);
    EmailAccount changed = sample();
    changed.porta = 587;
    changed.servidor = Hotmail;
    // No password is passed here, which means the stored one is kept while the other fields
    // change.
    EXPECT_EQ(accounts.save(changed, std::nullopt), AccountSaved::Updated);
    EXPECT_EQ(rows(), 1);

    EXPECT_TRUE(SecretBox::isSealed(storedPassword()));
    EXPECT_FALSE(storedPassword().contains(QStringLiteral("minhaSenha"))) << "the database never holds the clear text";

    const std::optional<EmailAccount> loaded = accounts.load();
    ASSERT_TRUE(loaded);
    EXPECT_EQ(loaded->usuario, kSemUsuario);
    EXPECT_EQ(loaded->porta, 587);
    EXPECT_EQ(loaded->servidor, Hotmail);
    EXPECT_EQ(loaded->email, QStringLiteral("vendas@gmail.com"));
    EXPECT_EQ(loaded->nomeRemetente, QStringLiteral("Distribuidora Quib"));
    EXPECT_TRUE(loaded->requerAutenticacao);
    EXPECT_TRUE(loaded->conexaoSegura);
    EXPECT_EQ(loaded->senha, QStringLiteral("minhaSenha")) << "an empty password field kept the stored one";

    accounts.save(changed, QStringLiteral("outra"));
    EXPECT_EQ(accounts.load()->senha, QStringLiteral("outra"));
    EXPECT_EQ(rows(), 1);
}

TEST_F(EmailAccountTest, OlderRowsAreReadAsTheyAreAndTheLastRowOfTheKeyCounts)
{
    // Two rows of the key, as an older version could leave, the password in clear.
    for (const char *host : {"antigo.exemplo.com", "novo.exemplo.com"}) {
        SharedQuery &q = dm->QConfEma;
        // The values follow the table's column order. The -1 is read back as NenhumServidor, and
        // the unsealed password is taken as it stands.
        q.setSql(QStringLiteral("insert into CONFEMAIL values (:U, 25, 'X', 'a@b.com', 0, 0, :H, -1, 'clara')"));
        q.setParam(QStringLiteral("U"), kSemUsuario);
        q.setParam(QStringLiteral("H"), QString::fromLatin1(host));
        q.execSql();
    }
    const std::optional<EmailAccount> loaded = accounts.load();
    ASSERT_TRUE(loaded);
    EXPECT_EQ(loaded->smtp, QStringLiteral("novo.exemplo.com"));
    EXPECT_EQ(loaded->senha, QStringLiteral("clara"));
    EXPECT_EQ(loaded->servidor, NenhumServidor);

    accounts.save(*loaded, std::nullopt);
    EXPECT_EQ(rows(), 2) << "saving changes the key's rows and adds none";

    // A key that is gone leaves the password unreadable: it must be typed again.
    accounts.save(*loaded, QStringLiteral("nova"));
    // A box with another key file cannot open the sealed password. The account still loads, with
    // senhaIlegivel set and the password empty.
    const SecretBox lostKey(keys.filePath(QStringLiteral("other.key")));
    const std::optional<EmailAccount> again = EmailAccounts(*dm, lostKey).load();
    EXPECT_TRUE(again->senhaIlegivel);
    EXPECT_EQ(again->senha, QString());
}

TEST(EmailAccountRulesTest, TheProviderChoiceDecidesTheConnection)
{
    // The account's port is 465 in each case. An expected 25 therefore shows that the rule
    // replaced it, as for NenhumServidor and the unknown choice 5. Proprio appears twice because
    // its password matters: with one, STARTTLS is required; without one, it is used only if the
    // server offers it.
    struct Case {
        int servidor;
        const char *senha;
        SmtpSecurity security;
        int port;
        bool credentialsOverPlain;
    } const cases[] = {
        {Gmail, "x", SmtpSecurity::ImplicitTls, 465, false},
        {Hotmail, "x", SmtpSecurity::StartTls, 465, false},
        {Yahoo, "x", SmtpSecurity::ImplicitTls, 465, false},
        {Proprio, "x", SmtpSecurity::StartTls, 465, false},
        {Proprio, "", SmtpSecurity::StartTlsIfOffered, 465, false},
        {ProprioSemCriptografia, "x", SmtpSecurity::Plain, 465, true},
        {NenhumServidor, "x", SmtpSecurity::Plain, 25, false},
        {5, "x", SmtpSecurity::Plain, 25, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(::testing::Message() << c.servidor << " password " << c.senha);
        EmailAccount account;
        account.porta = 465;
        // The spaces around the host must be gone in the result, since a name with spaces could
        // not be resolved.
        account.smtp = QStringLiteral(" smtp.exemplo.com ");
        account.email = QStringLiteral("eu@exemplo.com");
        account.senha = QString::fromLatin1(c.senha);
        account.servidor = c.servidor;
        const SmtpServer server = smtpServerFor(account, QStringLiteral("/ca.pem"));
        EXPECT_EQ(server.security, c.security);
        EXPECT_EQ(server.port, c.port);
        EXPECT_EQ(server.credentialsOverPlain, c.credentialsOverPlain);
        EXPECT_EQ(server.host, QStringLiteral("smtp.exemplo.com"));
        EXPECT_EQ(server.user, QStringLiteral("eu@exemplo.com"));
        EXPECT_EQ(server.extraCaFile, QStringLiteral("/ca.pem"));
        EXPECT_EQ(server.connectTimeoutMs, 10000);
        EXPECT_EQ(server.readTimeoutMs, 10000);
    }
}

TEST(EmailAccountRulesTest, TypedAddressesPresetTheirProvider)
{
    // Capitals make no difference. In the fourth address the word hotmail before the @ decides,
    // although gmail comes first and the domain is another, so the match is not limited to the
    // domain.
    struct Case {
        const char *address;
        int tipEma;
        const char *porta;
        bool caixas;
        int servidor;
    } const cases[] = {
        {"Vendas@GMail.com", 1, "465", true, Gmail},
        {"eu@yahoo.com.br", 2, "465", true, Yahoo},
        {"eu@hotmail.com", 3, "587", false, Hotmail},
        {"gmail.hotmail@exemplo.com", 3, "587", false, Hotmail},
        {"eu@exemplo.com.br", 0, "587", false, Proprio},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.address);
        EXPECT_EQ(recognisedProvider(QString::fromLatin1(c.address)), c.tipEma);
        const ProviderPreset preset = providerPreset(c.tipEma);
        EXPECT_EQ(preset.porta, QString::fromLatin1(c.porta));
        EXPECT_EQ(preset.caixas, c.caixas);
        EXPECT_EQ(preset.servidor, c.servidor);
        // Provider 0 still presets port, boxes and choice (587, false and Proprio) but gives no
        // host, so one already typed is not overwritten.
        EXPECT_EQ(preset.smtp.has_value(), c.tipEma != 0) << "an unknown provider leaves the host alone";
    }
}
