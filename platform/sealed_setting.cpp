#include "platform/sealed_setting.h"

#include "platform/secret_box.h"

#include <QSettings>

#include <stdexcept>

namespace repquib {

QString sealedSettingPassword(QSettings &settings, const QString &key, const QString &fallback, const SecretBox &secrets)
{
    const QString stored = settings.value(key).toString();
    if (stored.isEmpty())
        return fallback;
    if (SecretBox::isSealed(stored))
        return secrets.open(stored).value_or(QString());
    try {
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

} // namespace repquib
