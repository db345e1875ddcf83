#pragma once

#include "data/schema.h"

#include <QVariantList>

#include <map>

namespace repquib {

class FbConnection;
class SecretBox;

// The accounts of this computer keep their passwords sealed under this computer's key: the FTP
// account (CONREM, master data) and the e-mail account (CONFEMAIL, main database). The databases
// the central office publishes bring the central office's rows, whose passwords open only there:
// across their copy this computer keeps the accounts it uses.

// The account rows of a database, each as its key and its columns' values, by its key's text.
using OwnAccounts = std::map<QString, QVariantList>;

// The rows of `db` whose password opens here (the last row of a key, as the readers take it);
// empty when the table cannot be read. The connection is left as it was.
OwnAccounts usableAccounts(Database db, FbConnection &connection, const SecretBox &secrets);

// Puts each of `own` back where the row of its key now holds a password this computer cannot
// open; the number of rows put back. The connection is left as it was. Throws DbError (and
// std::runtime_error when the key cannot be used).
int keepUsableAccounts(Database db, FbConnection &connection, const OwnAccounts &own, const SecretBox &secrets);

} // namespace repquib
