#pragma once

#include <QString>
#include <QVariant>

namespace repquib {

// The general password as line 2 of the general file carries it: "SEM SENHA" when the company
// has none (a null column), else "H1:" and a salted hash of it, never the password itself. A
// column still holding a clear password (an older database) is hashed here. Throws
// std::runtime_error when the hash cannot be computed.
QString publishedGeneralPassword(const QVariant &stored);

// The mark of a hashed password line.
QString hashedPasswordMark(); // "H1:"

// Whether the typed text opens a general update whose file carries this password line. "SEM
// SENHA" asks for nothing; "H1:" and a hash is checked against the hash, exactly, case included
// (remotePasswordMatches); any other line is the clear password an older central office wrote,
// which must be typed exactly.
bool generalPasswordAccepted(const QString &line, const QString &typed);

} // namespace repquib
