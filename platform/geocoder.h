#pragma once

#include <QByteArray>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QUrl>

#include <optional>

class QNetworkAccessManager;
class QNetworkReply;

namespace repquib {

struct GeoPoint {
    double latitude = 0;
    double longitude = 0;
};

// Address search against a Nominatim-style service: GET <service>?q=<address>&format=json&limit=1,
// answered by a JSON list whose first entry carries "lat" and "lon".
class Geocoder : public QObject {
    Q_OBJECT
public:
    explicit Geocoder(QString serviceUrl, QObject *parent = nullptr);
    ~Geocoder() override;

    // The search address for a text: the text goes in as an encoded query value, so it
    // cannot change the service or its other parameters. Invalid for an empty text or a
    // service that is not an http or https address.
    static QUrl searchUrl(const QString &address, const QString &serviceUrl);
    // The first place of an answer; nothing for an empty list, a malformed answer or
    // coordinates out of range.
    static std::optional<GeoPoint> parseAnswer(const QByteArray &json);

    // Starts a search (dropping one still running); answers with found() or notFound().
    void search(const QString &address);

Q_SIGNALS:
    void found(double latitude, double longitude);
    void notFound();

private:
    void finished(QNetworkReply *reply);
    void dropPending();

    QString m_serviceUrl;
    QNetworkAccessManager *m_network;
    QPointer<QNetworkReply> m_pending;
};

} // namespace repquib
