#pragma once

#include <QString>
#include <QVariant>

#include <cstddef>

namespace repquib {

// Login passwords (USUSEN.SENHA) are kept as salted argon2id hashes. They are
// typed in an upper-case field, so the hash is always taken of the password in
// capitals: one registered in small letters is still accepted.

// The work each new hash takes: libsodium's interactive limits, which every program keeps. The
// test programs, which make thousands of users and start the program's logic over and over, take
// the least work the hash allows (the stored hash names its own work, so either kind verifies).
struct PasswordHashWork {
    unsigned long long operations;
    std::size_t memory;
};
PasswordHashWork interactivePasswordHashWork();
PasswordHashWork leastPasswordHashWork();
void setPasswordHashWork(PasswordHashWork work);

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

// Passwords for remote data access (VENSEN.SENHA, the own company's USUARIO.SENHA, VENDEDOR.SENHA
// as the server sends it) compare exactly, case included. They are kept as "E1:" followed by
// the salted argon2id hash of the text as typed. Throws std::runtime_error when the hash cannot
// be computed.
QString hashRemotePassword(const QString &plain);

// Whether a stored remote password is a hash: one of the above, or one kept before passwords
// compared exactly, a login hash (isPasswordHash) taken of the text in capitals.
bool isRemotePasswordHash(const QString &stored);

// Checks a typed remote password against the stored value, exactly. A null or empty value
// never matches. A hash kept before passwords compared exactly holds only the text in capitals:
// it is compared with the typed text in capitals, so the password opens however it was typed
// then; the caller replaces such a hash by hashRemotePassword of the text as typed once it
// matched (isOldRemotePasswordHash). A clear value must be typed as it is.
bool remotePasswordMatches(const QVariant &stored, const QString &typed);

// Whether a stored remote password is a hash kept before passwords compared exactly, to be
// replaced by the new form the next time it is typed right.
bool isOldRemotePasswordHash(const QVariant &stored);

} // namespace repquib
