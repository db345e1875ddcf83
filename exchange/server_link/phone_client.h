#pragma once

#include <QStringList>
#include <QVariantMap>

namespace repquib {

class ServerRow;

// A client captured on a phone, from a row of PegaClienteNovosDoAmazon.
struct PhoneClient {
    // The fields the reception reads of a phone-client row.
    static const QStringList &fields();

    // The CLIENTE row of a new phone client, every column but the code: its addresses, phones
    // and documents repeated for billing and delivery, "INSERIDO PELO CELULAR" as the remark,
    // an active client without sales person or group.
    static QVariantMap clientRow(const ServerRow &row);
};

} // namespace repquib
