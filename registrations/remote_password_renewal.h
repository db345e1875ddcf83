#pragma once

#include <QString>
#include <QVariant>

namespace repquib {

class FbConnection;

// Checks a typed remote password against the value stored in one row (remotePasswordMatches).
// When it matched a value not in the present form (a hash kept before passwords compared
// exactly, or a password an older version left in clear), the row gets the new form of the text
// as typed, so the password goes on opening to the case it is typed in and nothing readable
// stays; a renewal that cannot be hashed or written leaves the old value, which still opens. The
// table and column are the caller's own names, never outside input. Throws nothing but what the
// comparison throws.
bool remotePasswordMatchesAndRenews(FbConnection &db, const QString &table, const QString &keyColumn, int key,
                                    const QVariant &stored, const QString &typed);

// The general password lives in two rows of the master-data database: the own company's
// (USUARIO row 1) and the general row of the sales people's passwords (VENSEN row 999). Checks a
// typed password against the value stored in one of them, as above; on a match that calls for
// the new form, both rows that hold that password get it together.
bool generalPasswordMatchesAndRenews(FbConnection &db, const QVariant &stored, const QString &typed);

} // namespace repquib
