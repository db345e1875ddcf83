#pragma once

#include <QString>

namespace repquib {

class FbConnection;
class ServerRow;

// The clients without a CPF or CNPJ registered from phones (CLICEL), each by the row of the
// server's list of phone clients it came from. Such a row names nobody here by its number, and
// a name or a code here may be another person's: the row itself, delivered again, is the one
// thing that says it is the client an earlier run registered.

// The row's key: a digest of every field as the server sent it.
QString phoneClientKey(const ServerRow &row);

// The client registered from the row of that key, 0 when none. Throws DbError.
int phoneClientRegistered(FbConnection &main, const QString &key);

// Records that the row of that key is the client of that code, in the transaction the caller
// holds; a record held stays. Throws DbError.
void recordPhoneClient(FbConnection &main, const QString &key, int code);

} // namespace repquib
