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

} // namespace repquib
