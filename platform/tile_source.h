#pragma once

#include <QHash>
#include <QImage>
#include <QObject>
#include <QSet>
#include <QString>

class QNetworkAccessManager;
class QNetworkReply;

namespace repquib {

// Map tiles from a tile server, kept in memory and in a disk cache
// (<cache folder>/<z>/<x>/<y>.png). Tiles not at hand are fetched in the background.
class TileSource : public QObject {
    Q_OBJECT
public:
    TileSource(QString urlTemplate, QString cacheFolder, QObject *parent = nullptr);

    // The tile if it is at hand (memory or disk); otherwise a null image, and the tile
    // is fetched once, announced by tileReady(). Columns wrap round the world; rows
    // outside it have no tile.
    QImage tile(int zoom, int x, int y);
    QString cacheFile(int zoom, int x, int y) const;

Q_SIGNALS:
    void tileReady(int zoom, int x, int y);

private:
    void fetched(QNetworkReply *reply, int zoom, int x, int y);

    QString m_urlTemplate;
    QString m_cacheFolder;
    QNetworkAccessManager *m_network;
    QHash<QString, QImage> m_images;
    QSet<QString> m_requested; // fetching, or failed this session
};

} // namespace repquib
