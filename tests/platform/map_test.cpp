// The client map's platform layer: tile maths, address search and the tile cache,
// the network parts against a stub server on 127.0.0.1.
#include "platform/geocoder.h"
#include "platform/map_tiles.h"
#include "platform/map_view.h"
#include "platform/tile_source.h"
#include "tests/platform/stub_http_server.h"

#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace repquib;
using repquib::testing::StubHttpServer;

// Positions are counted in tiles from the north-west corner, with 2^zoom tiles to a side. At zoom
// 3 the world is 8 tiles wide, so longitude -180 falls at 0, 180 at 8, and the equator at 4.
TEST(TileMath, PlacesPointsOnTheTileGrid)
{
    const struct {
        double latitude, longitude;
        int zoom;
        double tileX, tileY;
    } cases[] = {
        {0, 0, 0, 0.5, 0.5},
        {0, 0, 1, 1.0, 1.0},
        {0, -180, 3, 0.0, 4.0},
        {0, 180, 3, 8.0, 4.0},
        {TileMath::kMaxLatitude, 0, 4, 8.0, 0.0},
        {-TileMath::kMaxLatitude, 0, 4, 8.0, 16.0},
        {89.9, 0, 4, 8.0, 0.0}, // beyond Web Mercator: held at its edge
        {52.52, 13.405, 10, 550.12978, 335.82608},
        {-23.5505, -46.6333, 16, 24278.66681, 37181.32152},
        {-23.2642, -47.2992, 15, 12078.72171, 18562.26412},
    };
    for (const auto &c : cases) {
        const QPointF tile = TileMath::tilePosition(c.latitude, c.longitude, c.zoom);
        EXPECT_NEAR(tile.x(), c.tileX, 1e-4) << c.latitude << "," << c.longitude << " z" << c.zoom;
        EXPECT_NEAR(tile.y(), c.tileY, 1e-4) << c.latitude << "," << c.longitude << " z" << c.zoom;
        const QPointF pixel = TileMath::worldPixel(c.latitude, c.longitude, c.zoom);
        // A tile is 256 pixels wide. The table's five decimals can be off by 0.000005 of a tile,
        // about 0.0013 of a pixel, which the tolerance of 0.01 covers.
        EXPECT_NEAR(pixel.x(), c.tileX * 256, 1e-2);
        // A latitude held at the edge cannot be recovered from its pixel, 89.9 for one, so only
        // points clear of the edge make the trip back. latLon() returns the latitude as x and the
        // longitude as y.
        if (std::abs(c.latitude) < 85) {
            const QPointF back = TileMath::latLon(pixel, c.zoom);
            EXPECT_NEAR(back.x(), c.latitude, 1e-9);
            EXPECT_NEAR(back.y(), c.longitude, 1e-9);
        }
    }
}

// Placeholders are filled by name, not by order: the second template puts y before x, so x 1 and y
// 2 at zoom 3 end as 3-2-1. A file address or an empty template must give an empty URL, which
// prints as "".
TEST(TileMath, TileUrlFillsTheTemplate)
{
    const struct {
        const char *urlTemplate;
        int z, x, y;
        const char *url; // "" : no tile address
    } cases[] = {
        {"https://tile.openstreetmap.org/{z}/{x}/{y}.png", 15, 12078, 18562, "https://tile.openstreetmap.org/15/12078/18562.png"},
        {"http://127.0.0.1:8080/t/{z}-{y}-{x}?k=1", 3, 1, 2, "http://127.0.0.1:8080/t/3-2-1?k=1"},
        {"file:///tmp/{z}/{x}/{y}.png", 1, 0, 0, ""},
        {"", 1, 0, 0, ""},
    };
    for (const auto &c : cases)
        EXPECT_EQ(tileUrl(QString::fromUtf8(c.urlTemplate), c.z, c.x, c.y).toString(QUrl::FullyEncoded), QString::fromUtf8(c.url))
            << c.urlTemplate;
}

// The second case holds characters that would otherwise split the query or start a fragment: &, #
// and + must come out as %26, %23 and %2B. It also shows that the service's own key stays while
// its old q is replaced, not repeated. A blank address, or a service that is empty or a file,
// gives no URL.
TEST(Geocoder, SearchUrlCarriesTheAddressAsOneEncodedValue)
{
    const struct {
        const char *address;
        const char *service;
        const char *url; // "" : no search
    } cases[] = {
        {"RUA A 10 - CENTRO - ITU - SP - BRASIL", "https://nominatim.openstreetmap.org/search",
         "https://nominatim.openstreetmap.org/search?q=RUA%20A%2010%20-%20CENTRO%20-%20ITU%20-%20SP%20-%20BRASIL&format=json&limit=1"},
        {"AV. SÃO JOÃO & CIA #2+3", "http://geo.example.com/s?key=K&q=old",
         "http://geo.example.com/s?key=K&q=AV.%20S%C3%83O%20JO%C3%83O%20%26%20CIA%20%232%2B3&format=json&limit=1"},
        {"   ", "https://nominatim.openstreetmap.org/search", ""},
        {"RUA A", "file:///etc/passwd", ""},
        {"RUA A", "", ""},
    };
    for (const auto &c : cases)
        EXPECT_EQ(Geocoder::searchUrl(QString::fromUtf8(c.address), QString::fromUtf8(c.service)).toString(QUrl::FullyEncoded),
                  QString::fromUtf8(c.url))
            << c.address;
}

// Coordinates may be strings or numbers, and the answer a list or a single object. Text that is
// not a number, a missing field, a latitude of 95 or a longitude of -200 all mean no place.
TEST(Geocoder, ParsesTheFirstPlaceOfTheAnswer)
{
    const struct {
        const char *json;
        bool found;
        double latitude, longitude;
    } cases[] = {
        {R"([{"lat":"-23.2642","lon":"-47.2992","display_name":"Itu"},{"lat":"1","lon":"2"}])", true, -23.2642, -47.2992},
        {R"([{"lat":-23.5,"lon":-46.6}])", true, -23.5, -46.6},
        {R"({"lat":"10.5","lon":"20.25"})", true, 10.5, 20.25},
        {"[]", false, 0, 0},
        {"", false, 0, 0},
        {"<html>busy</html>", false, 0, 0},
        {R"([{"lat":"abc","lon":"1"}])", false, 0, 0},
        {R"([{"lat":"95","lon":"1"}])", false, 0, 0},
        {R"([{"lat":"1","lon":"-200"}])", false, 0, 0},
        {R"([{"lon":"1"}])", false, 0, 0},
    };
    for (const auto &c : cases) {
        const auto place = Geocoder::parseAnswer(QByteArray(c.json));
        ASSERT_EQ(place.has_value(), c.found) << c.json;
        if (place) {
            EXPECT_DOUBLE_EQ(place->latitude, c.latitude);
            EXPECT_DOUBLE_EQ(place->longitude, c.longitude);
        }
    }
}

// One stub server gives a good answer, an empty list and a status 500, and has no answer set for
// /missing. The last three must all end in notFound, so a caller needs to handle only two
// outcomes.
TEST(Geocoder, SearchesTheServiceAndReportsFailuresAsNotFound)
{
    StubHttpServer server;
    server.answer(QStringLiteral("/search"), R"([{"lat":"-23.2642","lon":"-47.2992"}])");
    server.answer(QStringLiteral("/empty"), "[]");
    server.answer(QStringLiteral("/broken"), "oops", 500);
    const struct {
        const char *path;
        bool found;
    } cases[] = {{"/search", true}, {"/empty", false}, {"/broken", false}, {"/missing", false}};
    for (const auto &c : cases) {
        Geocoder geocoder(server.baseUrl() + QString::fromUtf8(c.path));
        QSignalSpy found(&geocoder, &Geocoder::found);
        QSignalSpy notFound(&geocoder, &Geocoder::notFound);
        geocoder.search(QStringLiteral("RUA A 10 - CENTRO - ITU - SP - BRASIL"));
        // wait() runs the event loop and counts only signals that arrive after it starts. The
        // geocoder must therefore report after search() has returned; a signal sent from inside
        // search() would make this time out.
        ASSERT_TRUE((c.found ? found : notFound).wait(5000)) << c.path;
        EXPECT_EQ(found.size(), c.found ? 1 : 0) << c.path;
        if (c.found) {
            EXPECT_DOUBLE_EQ(found[0][0].toDouble(), -23.2642);
            EXPECT_DOUBLE_EQ(found[0][1].toDouble(), -47.2992);
        }
    }
    // The first case made the first request, so entry 0 is its path and query. value(0) gives an
    // empty string if nothing was recorded, which fails the comparison without indexing past the
    // end.
    EXPECT_EQ(server.requests.value(0),
              QStringLiteral("/search?q=RUA%20A%2010%20-%20CENTRO%20-%20ITU%20-%20SP%20-%20BRASIL&format=json&limit=1"));

    Geocoder geocoder(server.baseUrl() + QStringLiteral("/search"));
    QSignalSpy notFound(&geocoder, &Geocoder::notFound);
    const qsizetype before = server.requests.size();
    geocoder.search(QString());
    // Even with nothing to ask, the answer has to come later through the event loop, as for a real
    // search.
    ASSERT_TRUE(notFound.wait(5000)) << "an empty address finds nothing";
    EXPECT_EQ(server.requests.size(), before) << "and asks nobody";

    // From here a search meets a failed connection rather than a bad answer, and must still end in
    // notFound.
    server.close();
    Geocoder offline(server.baseUrl() + QStringLiteral("/search"));
    QSignalSpy offlineNotFound(&offline, &Geocoder::notFound);
    offline.search(QStringLiteral("RUA A"));
    EXPECT_TRUE(offlineNotFound.wait(5000)) << "no server: nothing found";
}

TEST(TileSource, FetchesOnceAndKeepsTilesOnDisk)
{
    QImage png(256, 256, QImage::Format_RGB32);
    png.fill(Qt::green);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    // QImage::save() writes to a device, so the buffer has to be open for writing before the tile
    // is encoded into bytes.
    buffer.open(QIODevice::WriteOnly);
    png.save(&buffer, "PNG");

    StubHttpServer server;
    server.answer(QStringLiteral("/15/12078/18562.png"), bytes);
    server.answer(QStringLiteral("/15/12079/18562.png"), "not an image");
    QTemporaryDir cache;
    const QString urlTemplate = server.baseUrl() + QStringLiteral("/{z}/{x}/{y}.png");
    {
        // The source lives in this inner block so that it is gone before the offline one is made
        // on the same folder; only the files pass from one to the other.
        TileSource source(urlTemplate, cache.path());
        QSignalSpy ready(&source, &TileSource::tileReady);
        EXPECT_TRUE(source.tile(15, 12078, 18562).isNull()) << "not at hand yet";
        // Asked again while the first request is still pending, since no event loop has run yet.
        // The count of 1 below shows that the second call did not send another request.
        EXPECT_TRUE(source.tile(15, 12078, 18562).isNull());
        EXPECT_TRUE(source.tile(15, 12079, 18562).isNull());
        EXPECT_TRUE(source.tile(15, 0, -1).isNull()) << "no row above the world";
        ASSERT_TRUE(ready.wait(5000));
        // The signal carries zoom, x and y. Being the first one received, it also shows that the
        // tile whose answer is no image was not announced before the good one.
        EXPECT_EQ(ready[0], (QVariantList{15, 12078, 18562}));
        EXPECT_EQ(source.tile(15, 12078, 18562).pixelColor(10, 10), QColor(Qt::green));
        EXPECT_EQ(server.requests.count(QStringLiteral("/15/12078/18562.png")), 1) << "asked for once";
        EXPECT_TRUE(QFile::exists(source.cacheFile(15, 12078, 18562)));
        EXPECT_FALSE(QFile::exists(source.cacheFile(15, 12079, 18562))) << "a bad answer is not cached";
    }
    // With the server closed, a green pixel can come only from the cache folder.
    server.close();
    TileSource offline(urlTemplate, cache.path());
    // No signal is awaited here: a tile on disk must be returned by the first call, unlike one
    // that has to be fetched.
    EXPECT_EQ(offline.tile(15, 12078, 18562).pixelColor(10, 10), QColor(Qt::green)) << "read from the disk cache";
}

// centre() gives the latitude as x and the longitude as y, the same order as panTo()'s arguments.
TEST(MapView, PanningKeepsTheZoom)
{
    MapView view;
    view.setZoom(12);
    view.panTo(-23.2642, -47.2992);
    EXPECT_EQ(view.zoom(), 12);
    EXPECT_DOUBLE_EQ(view.centre().x(), -23.2642);
    EXPECT_DOUBLE_EQ(view.centre().y(), -47.2992);
    // Only setZoom() and panTo() have been called, so the marker needs no call of its own.
    EXPECT_TRUE(view.hasMarker());
}
