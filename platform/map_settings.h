#pragma once

#include <QString>

namespace repquib {

// Where the client map takes its tiles and its address search from. Settings
// "Mapa/Mosaicos" (tile address with {z}, {x} and {y}) and "Mapa/Pesquisa" (the
// address search of a Nominatim-style service, answering JSON with "lat" and "lon");
// by default the public OpenStreetMap services. The tiles are kept on disk in
// "Mapa/Cache", by default the user's cache folder.
struct MapServices {
    QString tileTemplate;
    QString searchUrl;
    QString cacheFolder;
};

inline const QString kDefaultTileTemplate = QStringLiteral("https://tile.openstreetmap.org/{z}/{x}/{y}.png");
inline const QString kDefaultSearchUrl = QStringLiteral("https://nominatim.openstreetmap.org/search");

MapServices mapServicesFromSettings();

} // namespace repquib
