#pragma once

#include <QString>
#include <QUrl>

#include <functional>

namespace repquib {

// An address shown on a web map in the desktop's browser. The map's search page is a
// setting ("Mapa/Pesquisa": an http or https address with "%1" where the address
// goes), by default the public OpenStreetMap search; a service that needs a key takes
// it in that setting.
QString mapSearchTemplate();
inline const QString kDefaultMapSearch = QStringLiteral("https://www.openstreetmap.org/search?query=%1");

// The search page for an address: the address percent-encoded into the template.
// An invalid URL for an empty address, or a template that is not http or https.
QUrl mapSearchUrl(const QString &address, const QString &urlTemplate);

// Opens the map on the address; false when there is nothing to show or the browser
// could not be started.
bool showAddressOnMap(const QString &address);

// Replaces the opening of URLs (tests); an empty function restores the desktop's.
void setUrlOpener(std::function<bool(const QUrl &)> opener);

} // namespace repquib
