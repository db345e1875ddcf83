#include "registrations/remote_password_renewal.h"

#include "data/statement.h"
#include "registrations/password_hash.h"
#include "registrations/sales_people.h"

#include <stdexcept>

namespace repquib {

namespace {

// Whether a stored password that matched is to be put in the present form: an old hash, or a
// password left in clear.
bool calledForRenewal(const QVariant &stored)
{
    return isOldRemotePasswordHash(stored) || !isRemotePasswordHash(stored.toString());
}

struct PasswordRow {
    const char *table;
    const char *keyColumn;
    int key;
};

} // namespace

bool remotePasswordMatchesAndRenews(FbConnection &db, const QString &table, const QString &keyColumn, int key,
                                    const QVariant &stored, const QString &typed)
{
    if (!remotePasswordMatches(stored, typed))
        return false;
    if (!calledForRenewal(stored))
        return true;
    try {
        Statement(db, QStringLiteral("update %1 set SENHA = ? where %2 = ? and SENHA = ?").arg(table, keyColumn))
            .exec({hashRemotePassword(typed), key, stored});
    } catch (const std::runtime_error &) {
        // DbError (the row cannot be written) or no hashing library: the old value stays and
        // still opens
    }
    return true;
}

bool generalPasswordMatchesAndRenews(FbConnection &db, const QVariant &stored, const QString &typed)
{
    if (!remotePasswordMatches(stored, typed))
        return false;
    if (!calledForRenewal(stored))
        return true;
    static const PasswordRow rows[] = {{"USUARIO", "CODIGO", 1}, {"VENSEN", "CODVEN", SalesPeople::kGeneralPasswordRow}};
    try {
        const QString hash = hashRemotePassword(typed);
        for (const PasswordRow &row : rows) {
            const QVariant held = Statement(db, QStringLiteral("select SENHA from %1 where %2 = ?")
                                                    .arg(QLatin1String(row.table), QLatin1String(row.keyColumn)))
                                      .scalar({row.key});
            // A row of another password (the two set apart) keeps its own.
            if (!held.isNull() && calledForRenewal(held) && remotePasswordMatches(held, typed))
                Statement(db, QStringLiteral("update %1 set SENHA = ? where %2 = ? and SENHA = ?")
                                  .arg(QLatin1String(row.table), QLatin1String(row.keyColumn)))
                    .exec({hash, row.key, held});
        }
    } catch (const std::runtime_error &) {
        // As above: the old values stay and still open
    }
    return true;
}

} // namespace repquib
