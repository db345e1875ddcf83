#pragma once

#include <QString>
#include <QVariant>

namespace repquib {

class FbConnection;

// Checks a typed remote password against the value stored in one row (remotePasswordMatches).
// When it matched a hash kept before passwords compared exactly, the row gets the new form of
// the text as typed, so the password goes on opening to the case it is typed in; a renewal that
// cannot be hashed or written leaves the old hash, which still opens. The table and column are
// the caller's own names, never outside input. Throws nothing but what the comparison throws.
bool remotePasswordMatchesAndRenews(FbConnection &db, const QString &table, const QString &keyColumn, int key,
                                    const QVariant &stored, const QString &typed);

} // namespace repquib
