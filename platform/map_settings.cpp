/*
 * Reads the map's tile address, search address and cache folder from the user's settings, with a
 * default for each.
 */
#include "platform/map_settings.h"

#include <QDir>
#include <QSettings>
#include <QStandardPaths>

namespace repquib {

namespace {

QString setting(const QSettings &settings, const QString &key, const QString &fallback)
{
    // A blank entry counts as unset, so clearing a setting brings back its default.
    const QString value = settings.value(key).toString().trimmed();
    return value.isEmpty() ? fallback : value;
}

} // namespace

MapServices mapServicesFromSettings()
{
    const QSettings settings(QStringLiteral("RepQuib"), QStringLiteral("RepQuib"));
    // Built on every call, but used only when no cache folder is set.
    const QString cache = QDir(QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation))
                              .filePath(QStringLiteral("RepQuib/mapa"));
    return {setting(settings, QStringLiteral("Mapa/Mosaicos"), kDefaultTileTemplate),
            setting(settings, QStringLiteral("Mapa/Pesquisa"), kDefaultSearchUrl),
            setting(settings, QStringLiteral("Mapa/Cache"), cache)};
}

} // namespace repquib
