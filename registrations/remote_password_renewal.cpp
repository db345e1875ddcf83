#include "registrations/remote_password_renewal.h"

#include "data/statement.h"
#include "registrations/password_hash.h"

#include <stdexcept>

namespace repquib {

bool remotePasswordMatchesAndRenews(FbConnection &db, const QString &table, const QString &keyColumn, int key,
                                    const QVariant &stored, const QString &typed)
{
    if (!remotePasswordMatches(stored, typed))
        return false;
    if (!isOldRemotePasswordHash(stored))
        return true;
    try {
        Statement(db, QStringLiteral("update %1 set SENHA = ? where %2 = ? and SENHA = ?").arg(table, keyColumn))
            .exec({hashRemotePassword(typed), key, stored});
    } catch (const std::runtime_error &) {
        // DbError (the row cannot be written) or no hashing library: the old hash stays and
        // still opens
    }
    return true;
}

} // namespace repquib
