#pragma once

#include "data/schema.h"

#include <QVariantList>

#include <map>

namespace repquib {

class FbConnection;
class SecretBox;

// The accounts of this computer keep their passwords sealed under this computer's key: the FTP
// account (CONREM, master data) and the e-mail account (CONFEMAIL, main database). The databases
// the central office publishes bring the central office's rows, whose passwords open only there,
// or no row at all: across their copy this computer keeps the accounts it uses.

// The account rows of a database, each as its key and its columns' values, by its key's text.
using OwnAccounts = std::map<QString, QVariantList>;

// The rows of `db` whose password opens here (the last row of a key, as the readers take it);
// empty when the table cannot be read. The connection is left as it was.
OwnAccounts usableAccounts(Database db, FbConnection &connection, const SecretBox &secrets);

// This computer's accounts that a copy of its database received from the central office takes
// in place of its own: each usable one whose key the copy lacks (added) or whose password there
// is of no use here (null, empty, in clear, or sealed under another key).
struct AccountsKept {
    Database db = Database::Local;
    QString table; // CONREM, CONFEMAIL; empty for a database without accounts
    OwnAccounts rows;
    int added = 0;
};

// Reads the copy (on `received`) and works out what it keeps of `own`; nothing is written.
// Throws DbError.
AccountsKept accountsKept(Database db, FbConnection &received, const OwnAccounts &own, const SecretBox &secrets);

// Writes them into the copy: each key's rows become this computer's, a key it lacks is added.
// Inside the transaction the caller holds. Throws DbError.
void putAccountsBack(FbConnection &received, const AccountsKept &kept);

} // namespace repquib
