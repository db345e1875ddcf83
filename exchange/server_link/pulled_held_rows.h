#pragma once

#include "exchange/held_client_places.h"

#include <QHash>
#include <QSet>
#include <QString>
#include <QVariantMap>


namespace repquib {

class FbConnection;

// The rows of this computer that a pull from the server stores again, read before the pull
// deletes them, for their texts: whatever the pull then writes for the same client, order, item
// or item discount keeps the texts this computer holds whole where the server's stand for them
// (exchange/code_page_texts.h). The orders' texts: exchange/held_order_texts.h.

// The clients of this computer, by code and by valid CNPJ or CPF.
class PulledHeldClients {
public:
    // `places`: what the pull's client moves tell of whose texts a server client stands for.
    // Throws DbError.
    PulledHeldClients(FbConnection &main, const HeldClientPlaces &places);

    // Puts the held texts back into a server client (CLIENTE, column -> value), the held client
    // being the same person: the one of its valid CNPJ or CPF, else the one of its code, else the
    // one moving to its code.
    void restore(QVariantMap &row) const;

private:
    QHash<int, QVariantMap> m_rows;
    QHash<QString, int> m_byNumber;
    HeldClientPlaces m_places;
};

} // namespace repquib
