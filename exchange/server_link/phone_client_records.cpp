/*
 * Remembers which client was registered from which phone row, by storing a digest of the row
 * beside the client's code in CLICEL.
 */
#include "exchange/server_link/phone_client_records.h"

#include "data/statement.h"
#include "exchange/server_link/phone_client.h"
#include "exchange/server_link/server_data.h"

#include <QCryptographicHash>

namespace repquib {

// Gives 64 hexadecimal digits. The length prefix keeps neighbouring values apart: "ab" then "c" is
// digested as "2:ab1:c", "a" then "bc" as "1:a2:bc".
QString phoneClientKey(const ServerRow &row)
{
    QCryptographicHash digest(QCryptographicHash::Sha256);
    for (const QString &field : PhoneClient::fields()) {
        const QByteArray value = row.shown(field).toUtf8();
        // Each value after its length, so that no two rows give one text.
        digest.addData(QByteArray::number(value.size()) + ':');
        digest.addData(value);
    }
    return QString::fromLatin1(digest.result().toHex());
}

int phoneClientRegistered(FbConnection &main, const QString &key)
{
    return Statement(main, QStringLiteral("select CODIGO from CLICEL where CHAVE = ?")).scalar({key}).toInt();
}

void recordPhoneClient(FbConnection &main, const QString &key, int code)
{
    // Writes nothing, and raises no error, when CLIENTE has no such code or the key is already
    // recorded. The client must therefore be inserted before this is called.
    Statement(main, QStringLiteral("insert into CLICEL (CHAVE, CODIGO) select ?, c.CODIGO from CLIENTE c where "
                                   "c.CODIGO = ? and not exists (select 1 from CLICEL r where r.CHAVE = ?)"))
        .exec({key, code, key});
}

} // namespace repquib
