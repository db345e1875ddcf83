/*
 * Builds a search URL from the configured template and the address, then hands it to the
 * replacement opener if one is set, otherwise to the desktop; an invalid URL stops before either.
 */
#include "platform/web_map.h"

#include <QDesktopServices>
#include <QSettings>

namespace repquib {

namespace {

std::function<bool(const QUrl &)> &urlOpener()
{
    static std::function<bool(const QUrl &)> opener;
    return opener;
}

} // namespace

QString mapSearchTemplate()
{
    const QSettings settings(QStringLiteral("RepQuib"), QStringLiteral("RepQuib"));
    // A setting of blanks alone counts as unset.
    const QString configured = settings.value(QStringLiteral("Mapa/Pesquisa")).toString().trimmed();
    return configured.isEmpty() ? kDefaultMapSearch : configured;
}

QUrl mapSearchUrl(const QString &address, const QString &urlTemplate)
{
    const QString text = address.trimmed();
    if (text.isEmpty() || !urlTemplate.contains(QLatin1String("%1")))
        return {};
    // The address is data: encoded, it cannot change the page or the query it goes to.
    const QString encoded = QString::fromLatin1(QUrl::toPercentEncoding(text));
    // "Rua A&B" goes in as "Rua%20A%26B"; strict parsing rejects a malformed template instead of
    // repairing it.
    QUrl url(QString(urlTemplate).replace(QLatin1String("%1"), encoded), QUrl::StrictMode);
    // QUrl lowercases the scheme, so "HTTPS" passes too.
    if (!url.isValid() || (url.scheme() != QLatin1String("https") && url.scheme() != QLatin1String("http")))
        return {};
    return url;
}

bool showAddressOnMap(const QString &address)
{
    const QUrl url = mapSearchUrl(address, mapSearchTemplate());
    if (!url.isValid())
        return false;
    // An empty std::function tests false, leaving the URL to the desktop.
    return urlOpener() ? urlOpener()(url) : QDesktopServices::openUrl(url);
}

void setUrlOpener(std::function<bool(const QUrl &)> opener)
{
    urlOpener() = std::move(opener);
}

} // namespace repquib
