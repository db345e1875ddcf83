/*
 * Supplies map tiles from memory, then from the cache folder, then from the network. tile() does
 * not wait for a download: it returns a null image, and fetched() later stores the tile and emits
 * tileReady(), after which the same call finds it. m_requested keeps a tile from being asked for
 * twice.
 */
#include "platform/tile_source.h"

#include "platform/map_tiles.h"

#include <QDir>
#include <QFileInfo>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QSaveFile>

namespace repquib {

namespace {

constexpr int kTileTimeoutMs = 20000;
constexpr qsizetype kMemoryTiles = 256;

QString tileKey(int zoom, int x, int y)
{
    return QStringLiteral("%1/%2/%3").arg(zoom).arg(x).arg(y);
}

} // namespace

TileSource::TileSource(QString urlTemplate, QString cacheFolder, QObject *parent)
    : QObject(parent), m_urlTemplate(std::move(urlTemplate)), m_cacheFolder(std::move(cacheFolder)),
      m_network(new QNetworkAccessManager(this))
{
}

QString TileSource::cacheFile(int zoom, int x, int y) const
{
    return QDir(m_cacheFolder).filePath(tileKey(zoom, x, y) + QStringLiteral(".png"));
}

QImage TileSource::tile(int zoom, int x, int y)
{
    const int side = TileMath::tilesPerSide(zoom);
    if (zoom < TileMath::kMinZoom || zoom > TileMath::kMaxZoom || y < 0 || y >= side)
        return {};
    // Columns wrap around the globe while rows do not: with 8 tiles per side, x = -1 becomes 7 and
    // x = 9 becomes 1. The second remainder is needed because % keeps the sign in C++.
    x = ((x % side) + side) % side;
    const QString key = tileKey(zoom, x, y);
    if (const auto it = m_images.constFind(key); it != m_images.constEnd())
        return *it;
    // The whole memory is emptied at the limit; tiles saved in the folder are read from there
    // again.
    if (m_images.size() >= kMemoryTiles)
        m_images.clear();
    QImage image(cacheFile(zoom, x, y));
    if (!image.isNull()) {
        m_images.insert(key, image);
        return image;
    }
    if (m_requested.contains(key))
        return {};
    const QUrl url = tileUrl(m_urlTemplate, zoom, x, y);
    if (!url.isValid())
        return {};
    m_requested.insert(key);
    QNetworkRequest request(url);
    request.setHeader(QNetworkRequest::UserAgentHeader, QStringLiteral("RepQuib"));
    request.setTransferTimeout(kTileTimeoutMs);
    QNetworkReply *reply = m_network->get(request);
    connect(reply, &QNetworkReply::finished, this, [this, reply, zoom, x, y] { fetched(reply, zoom, x, y); });
    return {};
}

void TileSource::fetched(QNetworkReply *reply, int zoom, int x, int y)
{
    reply->deleteLater();
    if (reply->error() != QNetworkReply::NoError)
        return; // stays requested: no retry storm against a failing server
    const QByteArray data = reply->readAll();
    const QImage image = QImage::fromData(data);
    if (image.isNull())
        return;
    const QString file = cacheFile(zoom, x, y);
    if (QDir().mkpath(QFileInfo(file).absolutePath())) {
        // QSaveFile replaces the file only at commit(), so a write cut short leaves no partial
        // tile. If saving fails, the image is still served from memory.
        QSaveFile save(file);
        if (save.open(QIODevice::WriteOnly) && save.write(data) == data.size())
            save.commit();
    }
    const QString key = tileKey(zoom, x, y);
    // Lets the tile be downloaded again if it later leaves memory and is not on disk.
    m_requested.remove(key);
    m_images.insert(key, image);
    Q_EMIT tileReady(zoom, x, y);
}

} // namespace repquib
