/*
 * Converts between latitude and longitude, world pixels and tile units, and fills in tile
 * addresses. worldPixel() and latLon() are inverses within the map's bounds and must change
 * together.
 */
#include "platform/map_tiles.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace repquib {

namespace TileMath {

int tilesPerSide(int zoom)
{
    // The clamp keeps the shift in range: zoom 19 gives 524288 tiles, and a larger zoom gives the
    // same.
    return 1 << std::clamp(zoom, kMinZoom, kMaxZoom);
}

QPointF worldPixel(double latitude, double longitude, int zoom)
{
    const double size = double(kTileSize) * tilesPerSide(zoom);
    // Near a pole tan and 1/cos grow without bound; the clamp keeps y within the map.
    const double lat = std::clamp(latitude, -kMaxLatitude, kMaxLatitude) * std::numbers::pi / 180.0;
    const double x = (longitude + 180.0) / 360.0 * size;
    // At zoom 0 the point (0, 0) gives x = 128 and y = 128, the middle of the single tile.
    const double y = (1.0 - std::log(std::tan(lat) + 1.0 / std::cos(lat)) / std::numbers::pi) / 2.0 * size;
    return {x, y};
}

QPointF latLon(const QPointF &pixel, int zoom)
{
    const double size = double(kTileSize) * tilesPerSide(zoom);
    const double longitude = pixel.x() / size * 360.0 - 180.0;
    const double n = std::numbers::pi * (1.0 - 2.0 * pixel.y() / size);
    const double latitude = std::atan(std::sinh(n)) * 180.0 / std::numbers::pi;
    return {latitude, longitude};
}

QPointF tilePosition(double latitude, double longitude, int zoom)
{
    // At zoom 1 the point (0, 0) is pixel 256, hence tile position (1, 1).
    return worldPixel(latitude, longitude, zoom) / kTileSize;
}

} // namespace TileMath

QUrl tileUrl(const QString &urlTemplate, int zoom, int x, int y)
{
    QString text = urlTemplate.trimmed();
    text.replace(QLatin1String("{z}"), QString::number(zoom))
        .replace(QLatin1String("{x}"), QString::number(x))
        .replace(QLatin1String("{y}"), QString::number(y));
    QUrl url(text, QUrl::StrictMode);
    if (!url.isValid() || (url.scheme() != QLatin1String("https") && url.scheme() != QLatin1String("http")))
        return {};
    return url;
}

} // namespace repquib
