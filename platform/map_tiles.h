#pragma once

#include <QPointF>
#include <QString>
#include <QUrl>

namespace repquib {

// Standard web-map tiles: the world in Web Mercator, 2^z by 2^z tiles of 256 pixels
// at zoom z, tile (0, 0) at the north-west corner.
namespace TileMath {

inline constexpr int kTileSize = 256;
inline constexpr int kMinZoom = 0;
inline constexpr int kMaxZoom = 19;
// Web Mercator stops short of the poles.
inline constexpr double kMaxLatitude = 85.0511287798066;

// The point of the world map at zoom z, in pixels from its north-west corner.
QPointF worldPixel(double latitude, double longitude, int zoom);
// The latitude (x) and longitude (y) of a world pixel at zoom z.
QPointF latLon(const QPointF &pixel, int zoom);
// The tile holding a point, in tile units (integer part = tile column / row).
QPointF tilePosition(double latitude, double longitude, int zoom);
// Number of tiles along each side at zoom z.
int tilesPerSide(int zoom);

} // namespace TileMath

// The address of one tile: the template's {z}, {x} and {y} replaced by the tile's
// numbers. Invalid when the template is not an http or https address.
QUrl tileUrl(const QString &urlTemplate, int zoom, int x, int y);

} // namespace repquib
