// The passwords kept in the settings file: each one typed there in clear is sealed at its first
// use, so that afterwards nothing readable stays in the file, and it still opens for the next use.
#include "data/dmtab.h"
#include "data/firebird_settings.h"
#include "exchange/central_database.h"
#include "exchange/ftp_account.h"
#include "exchange/server_link/server_settings.h"
#include "platform/sealed_setting.h"
#include "platform/secret_box.h"
#include "tests/test_databases.h"

#include <QFile>
#include <QSettings>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace repquib {
namespace {

// Clear passwords are planted in a settings file, sealed, and then looked for in two ways: as raw
// bytes, where the clear text must be gone, and through the unsealing path, where it must come
// back unchanged. The first test lets the FTP account, the database credentials and the server
// settings seal their own entries in the application's settings as they read them. The second
// makes one sealing pass over a separate INI file, with no reader involved.
TEST(SettingsPasswords, EachPasswordTypedInClearIsSealedAtItsFirstUse)
{
    const struct {
        const char *key;
        const char *password;
    } typed[] = {{"Ftp/Senha", "ftp-em-claro"},
                 {"Firebird/Password", "banco-em-claro"},
                 {"Central/Senha", "central-em-claro"},
                 {"Replica/Senha", "replica-em-claro"},
                 {"Servidor/Senha", "servidor-em-claro"}};
    QSettings settings(QStringLiteral("RepQuib"), QStringLiteral("RepQuib"));
    for (const auto &t : typed)
        settings.setValue(QLatin1String(t.key), QString::fromLatin1(t.password));
    settings.setValue(QStringLiteral("Servidor/Usuario"), QStringLiteral("central"));
    // Puts the clear values on disk, so the first uses start from a file that really holds them.
    settings.sync();
    const QString file = settings.fileName();

    // The first use of each takes the password as typed.
    testing::TestDatabases local;
    const std::unique_ptr<TDMTab> dm = local.dataModule();
    const SecretBox secrets;
    // Kept as a lambda because the same five reads run twice: first on clear entries, later on
    // sealed ones.
    const auto firstUses = [&] {
        return QStringList{ContasFtp(*dm, secrets).carrega().Senha, firebirdCredentials().password,
                           CentralDatabase::fromSettings(QStringLiteral("/dados/central.fdb"), std::nullopt).password,
                           CentralDatabase::fromSettingsGroup(QStringLiteral("Replica"), QStringLiteral("r.fdb")).password,
                           serverSettings(8080).password};
    };
    // Compared by position, so the order must follow the reads in firstUses.
    const QStringList expected{QStringLiteral("ftp-em-claro"), QStringLiteral("banco-em-claro"),
                               QStringLiteral("central-em-claro"), QStringLiteral("replica-em-claro"),
                               QStringLiteral("servidor-em-claro")};
    EXPECT_EQ(firstUses(), expected);

    // Nothing is synced between the first uses and this read, so the sealed text must already have
    // reached the disk.
    QFile stored(file);
    ASSERT_TRUE(stored.open(QIODevice::ReadOnly));
    const QByteArray text = stored.readAll();
    for (const auto &t : typed) {
        EXPECT_FALSE(text.contains(t.password)) << t.key << " stays readable in " << file.toStdString();
        // Absence of the clear text would also hold for a lost entry; this requires a sealed value
        // under the key.
        EXPECT_TRUE(SecretBox::isSealed(QSettings(QStringLiteral("RepQuib"), QStringLiteral("RepQuib"))
                                            .value(QLatin1String(t.key))
                                            .toString()))
            << t.key;
    }
    EXPECT_EQ(firstUses(), expected) << "the sealed passwords open for the next use";

    // These entries live in the application's settings, not a temporary file, and would otherwise
    // remain for later tests.
    for (const auto &t : typed)
        settings.remove(QLatin1String(t.key));
    settings.remove(QStringLiteral("Servidor/Usuario"));
}

// At start-up every password setting is sealed, also those no window has used yet; the other
// settings stay as they are.
TEST(SettingsPasswords, EveryPasswordTypedInClearIsSealedAtStartUpBeforeAnyUse)
{
    const QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("RepQuib.conf"));
    const QStringList keys{QStringLiteral("Ftp/Senha"),     QStringLiteral("Firebird/Password"),
                           QStringLiteral("Central/Senha"), QStringLiteral("Replica/Senha"),
                           QStringLiteral("Servidor/Senha"), QStringLiteral("Filial/senha")};
    {
        // The scope matters: QSettings writes pending changes when destroyed, so the file is
        // complete before the next step opens it.
        QSettings settings(file, QSettings::IniFormat);
        // Each password contains its own key, such as "Ftp/Senha-em-claro", so values swapped
        // between keys would show when opened.
        for (const QString &key : keys)
            settings.setValue(key, key + QStringLiteral("-em-claro"));
        // Ends like the passwords, so sealing by value instead of by key would be caught.
        settings.setValue(QStringLiteral("Servidor/Usuario"), QStringLiteral("usuario-em-claro"));
        settings.setValue(QStringLiteral("Ftp/SegundosVerificacao"), 3);
    }
    const SecretBox secrets(dir.filePath(QStringLiteral("secret.key")));
    {
        QSettings settings(file, QSettings::IniFormat);
        sealSettingPasswords(settings, secrets);
    }

    QFile stored(file);
    ASSERT_TRUE(stored.open(QIODevice::ReadOnly));
    const QByteArray text = stored.readAll();
    for (const QString &key : keys)
        EXPECT_FALSE(text.contains((key + QStringLiteral("-em-claro")).toUtf8())) << key.toStdString();
    // Also proves that the byte search can find clear text in this file.
    EXPECT_TRUE(text.contains("usuario-em-claro")) << "only passwords are sealed";
    const QSettings settings(file, QSettings::IniFormat);
    for (const QString &key : keys)
        EXPECT_EQ(secrets.open(settings.value(key).toString()), key + QStringLiteral("-em-claro")) << key.toStdString();
    EXPECT_EQ(settings.value(QStringLiteral("Ftp/SegundosVerificacao")).toInt(), 3);
}

} // namespace
} // namespace repquib
