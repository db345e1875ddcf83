#pragma once

#include "app/own_accounts.h"

#include <QString>
#include <QVariant>

#include <functional>

namespace repquib {

class FbConnection;
class SecretBox;

// What of this computer a copy of one of its databases, published by the central office, keeps:
// the accounts this computer uses (FTP in the master data, e-mail in the main database) and its
// switches (PARRAMETRO row 1 in the local database: whether it is a proxy's, its keyboard...) and
// its highest order number reserved (CONTPED in the master data), so that its numbering never
// gives again a number it used.
// They are written into the copy before it replaces the live file, so that the swap brings them
// in with the rest, or nothing at all.
class OwnRows {
public:
    // Reads this computer's rows of `db` on `live` and what the copy (a file) lacks of them;
    // nothing is written. Throws DbError.
    static OwnRows plan(Database db, FbConnection &live, const QString &copy, const SecretBox &secrets);

    // Writes them into the copy, in one transaction, with what `alsoWrite` writes there.
    // Throws DbError.
    void writeInto(const QString &copy, const std::function<void(FbConnection &copy)> &alsoWrite = {}) const;

    const AccountsKept &accounts() const { return m_accounts; }

private:
    AccountsKept m_accounts;
    QVariant m_switches; // null: none to keep
    int m_lastReserved = 0; // this computer's highest order number reserved, in the master data
};

} // namespace repquib
