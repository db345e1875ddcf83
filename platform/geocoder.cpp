/*
 * Turns an address into a latitude and longitude by asking a web search service and announcing the
 * answer through the signals found and notFound. search() builds the address of the request and
 * sends it, and finished() reads the reply. Only the newest search counts: m_pending marks its
 * reply, and a reply that is no longer marked ends in silence.
 */
#include "platform/geocoder.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMetaObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QUrlQuery>

#include <cmath>

namespace repquib {

namespace {

constexpr int kSearchTimeoutMs = 15000;

// Takes a JSON number or a number written as text, such as "-23.55". The limit itself is allowed,
// so a latitude of 90 passes and 90.5 does not.
std::optional<double> coordinate(const QJsonValue &value, double limit)
{
    bool ok = value.isDouble();
    double number = value.toDouble();
    if (value.isString())
        number = value.toString().trimmed().toDouble(&ok);
    if (!ok || !std::isfinite(number) || std::abs(number) > limit)
        return std::nullopt;
    return number;
}

} // namespace

Geocoder::Geocoder(QString serviceUrl, QObject *parent)
    : QObject(parent), m_serviceUrl(std::move(serviceUrl)), m_network(new QNetworkAccessManager(this))
{
}

Geocoder::~Geocoder()
{
    dropPending();
}

QUrl Geocoder::searchUrl(const QString &address, const QString &serviceUrl)
{
    const QString text = address.trimmed();
    QUrl url(serviceUrl.trimmed(), QUrl::StrictMode);
    if (text.isEmpty() || !url.isValid() || (url.scheme() != QLatin1String("https") && url.scheme() != QLatin1String("http")))
        return {};
    QUrlQuery query(url);
    // Other parameters of the service address are kept, while these three are replaced.
    // "lang=pt&limit=5" with the address "A & B" becomes
    // "lang=pt&q=A%20%26%20B&format=json&limit=1".
    for (const QString &key : {QStringLiteral("q"), QStringLiteral("format"), QStringLiteral("limit")})
        query.removeAllQueryItems(key);
    // Encoded by hand: QUrlQuery leaves "&", "+" and "#" of a value alone in some modes.
    QString encoded = query.query(QUrl::FullyEncoded);
    if (!encoded.isEmpty())
        encoded += QLatin1Char('&');
    encoded += QLatin1String("q=") + QString::fromLatin1(QUrl::toPercentEncoding(text)) + QLatin1String("&format=json&limit=1");
    url.setQuery(encoded, QUrl::StrictMode);
    return url;
}

std::optional<GeoPoint> Geocoder::parseAnswer(const QByteArray &json)
{
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(json, &error);
    if (error.error != QJsonParseError::NoError)
        return std::nullopt;
    // An empty array yields an empty object here, whose missing coordinates make the result
    // nullopt.
    const QJsonObject place = document.isArray() ? document.array().at(0).toObject() : document.object();
    const auto latitude = coordinate(place.value(QLatin1String("lat")), 90.0);
    const auto longitude = coordinate(place.value(QLatin1String("lon")), 180.0);
    if (!latitude || !longitude)
        return std::nullopt;
    return GeoPoint{*latitude, *longitude};
}

void Geocoder::dropPending()
{
    QNetworkReply *old = m_pending;
    // Cleared before abort(), which emits finished at once; finished() then sees a reply that is
    // not pending and emits nothing.
    m_pending = nullptr;
    if (old)
        old->abort();
}

void Geocoder::search(const QString &address)
{
    dropPending();
    const QUrl url = searchUrl(address, m_serviceUrl);
    if (!url.isValid()) {
        // Queued so that the signal comes after search() has returned, as it does for a request
        // that went out.
        QMetaObject::invokeMethod(this, &Geocoder::notFound, Qt::QueuedConnection);
        return;
    }
    QNetworkRequest request(url);
    request.setHeader(QNetworkRequest::UserAgentHeader, QStringLiteral("RepQuib"));
    request.setTransferTimeout(kSearchTimeoutMs);
    QNetworkReply *reply = m_network->get(request);
    m_pending = reply;
    connect(reply, &QNetworkReply::finished, this, [this, reply] { finished(reply); });
}

void Geocoder::finished(QNetworkReply *reply)
{
    // Deleted later because this runs inside the reply's own signal.
    reply->deleteLater();
    if (m_pending != reply)
        return; // dropped for a newer search
    m_pending = nullptr;
    const auto place = reply->error() == QNetworkReply::NoError ? parseAnswer(reply->readAll()) : std::nullopt;
    if (place)
        Q_EMIT found(place->latitude, place->longitude);
    else
        Q_EMIT notFound();
}

} // namespace repquib
