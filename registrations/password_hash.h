#pragma once

#include <QString>
#include <QVariant>

namespace repquib {

// Login passwords (USUSEN.SENHA) are kept as salted argon2id hashes. They are
// typed in an upper-case field, so the hash is always taken of the password in
// capitals: one registered in small letters is still accepted.

// The hash to store for a password. Throws std::runtime_error when the hash
// cannot be computed (libsodium unavailable or out of memory).
QString hashLoginPassword(const QString &plain);

// Whether a stored value is one of our hashes rather than a clear-text password
// left by an older database.
bool isPasswordHash(const QString &stored);

enum class PasswordMatch {
    No,
    Yes,
    // Matched a clear-text stored password: the caller should store a hash in its place.
    YesClearText,
};

// Checks a typed password against the stored value. A null value never
// matches; a clear-text value matches regardless of letter case.
PasswordMatch matchLoginPassword(const QVariant &stored, const QString &typed);

} // namespace repquib
