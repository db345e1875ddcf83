#pragma once

#include <QString>

class QSettings;

namespace repquib {

class SecretBox;

// A password kept in the settings file: a sealed one is opened (empty when it cannot be, as on
// a computer without its key); one typed there in clear is used as it is and replaced in the
// file by its sealed form at this first use, so nothing readable stays there. `fallback` when
// the key is unset or empty.
QString sealedSettingPassword(QSettings &settings, const QString &key, const QString &fallback,
                              const SecretBox &secrets);
QString sealedSettingPassword(QSettings &settings, const QString &key, const QString &fallback = {});

// Seals every password left in clear in the settings: each key named "Senha" or "Password", in
// any group ("Central/Senha", "Firebird/Password"...), whether or not anything has used it yet.
// The program does it at start-up, so that no password typed into the file waits there in
// clear for the window that first uses it. Nothing changes where no key can be made.
void sealSettingPasswords(QSettings &settings, const SecretBox &secrets);
// The same for the program's settings, under the user's key.
void sealSettingPasswords();

} // namespace repquib
