#pragma once

#include <QVariantMap>

namespace repquib {

class PacketRow;
class TDMTab;

// The client of a received order that the central office does not know yet, registered
// from the client packet of the exchange package.
class ReceivedClient {
public:
    explicit ReceivedClient(TDMTab &dm) : m_dm(dm) {}

    // The CLIENTE row of a client record, without its code: each column from the field of
    // its name, a text as the packet carries it (an empty one empty, none as none); an active
    // client, not selected, of order type 0. The later fields (the references, group,
    // contacts' e-mails, SUFRAMA, site, the IPI and e-mail switches, the address numbers and
    // complement) fall back on ".." or 0 when the packet lacks them; the complements of the
    // billing and delivery addresses, which no packet carries, start empty. An empty number is
    // 0 and an empty registration date today's. Throws PacketValueError for a value that does
    // not convert.
    static QVariantMap clientRow(const PacketRow &record);

    // Inserts the client under the code after every code a client or a row keyed by a client
    // holds (highestClientCode), marked as this computer's own, inside the transaction the caller
    // holds on the main database (a code another computer took meanwhile is passed over) and
    // returns the code. Throws PacketValueError or DbError; nothing is then written.
    int IncluiClienteRecebido(const PacketRow &record);
    // The same with the row clientRow() made of the record.
    int insert(const QVariantMap &row);

private:
    TDMTab &m_dm;
};

} // namespace repquib
