/*
 * Reads passwords from the settings and replaces those in clear by their sealed form. The start-up
 * sweep sends each password key through the same function that serves a single read, so both
 * follow one rule.
 */
#include "platform/sealed_setting.h"

#include "platform/secret_box.h"

#include <QSettings>
#include <QStringList>

#include <stdexcept>

namespace repquib {

QString sealedSettingPassword(QSettings &settings, const QString &key, const QString &fallback, const SecretBox &secrets)
{
    const QString stored = settings.value(key).toString();
    if (stored.isEmpty())
        return fallback;
    // Tested before sealing, so a sealed text is not sealed twice. One that cannot be opened gives
    // an empty password, not the fallback.
    if (SecretBox::isSealed(stored))
        return secrets.open(stored).value_or(QString());
    try {
        // seal runs before setValue, so when it throws the stored value is untouched.
        settings.setValue(key, secrets.seal(stored));
        settings.sync();
    } catch (const std::runtime_error &) {
        // No key can be made here: the password stays as typed.
    }
    return stored;
}

QString sealedSettingPassword(QSettings &settings, const QString &key, const QString &fallback)
{
    return sealedSettingPassword(settings, key, fallback, SecretBox());
}

void sealSettingPasswords(QSettings &settings, const SecretBox &secrets)
{
    const QStringList keys = settings.allKeys();
    for (const QString &key : keys) {
        // "Central/Senha" gives "Senha"; a key outside any group is its own name.
        const QString name = key.section(QLatin1Char('/'), -1);
        if (name.compare(QLatin1String("Senha"), Qt::CaseInsensitive) == 0
            || name.compare(QLatin1String("Password"), Qt::CaseInsensitive) == 0)
            sealedSettingPassword(settings, key, {}, secrets);
    }
}

void sealSettingPasswords()
{
    QSettings settings(QStringLiteral("RepQuib"), QStringLiteral("RepQuib"));
    sealSettingPasswords(settings, SecretBox());
}

} // namespace repquib
