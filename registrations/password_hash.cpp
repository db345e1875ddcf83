/*
 * Hashes and checks login passwords and remote access passwords. Login text is put in capitals
 * before it is hashed, remote text is hashed as typed and stored behind a mark. Both kinds pass
 * through PasswordBytes, which wipes its bytes when it goes, into argonHash and argonVerify. The
 * matching functions look at how the stored text begins to choose between a hash check and a clear
 * comparison. The work settings are shared by the whole program and touch new hashes only.
 */
#include "registrations/password_hash.h"

#include <QByteArray>

#include <sodium.h>

#include <atomic>
#include <stdexcept>

namespace repquib {

namespace {

void ensureSodium()
{
    // The static runs sodium_init once, even with several threads, and keeps its result: after a
    // failure each later call throws as well.
    static const bool ready = sodium_init() >= 0;
    if (!ready)
        throw std::runtime_error("libsodium could not be initialised");
}

const QString kRemoteHashMark = QStringLiteral("E1:");

// The UTF-8 bytes of a password, in capitals unless asked as typed, wiped when done with.
class PasswordBytes {
public:
    enum class Case { Upper, AsTyped };

    explicit PasswordBytes(const QString &typed, Case letterCase = Case::Upper)
    {
        if (letterCase == Case::AsTyped) {
            m_bytes = typed.toUtf8();
            return;
        }
        QString upper = typed.toUpper();
        m_bytes = upper.toUtf8();
        wipe(upper);
    }
    ~PasswordBytes() { sodium_memzero(m_bytes.data(), std::size_t(m_bytes.size())); }
    // Copying is off so that one object owns the bytes and its destructor is the one that wipes
    // them.
    PasswordBytes(const PasswordBytes &) = delete;
    PasswordBytes &operator=(const PasswordBytes &) = delete;

    const char *data() const { return m_bytes.constData(); }
    unsigned long long size() const { return static_cast<unsigned long long>(m_bytes.size()); }

    static void wipe(QString &text)
    {
        if (!text.isEmpty())
            sodium_memzero(text.data(), std::size_t(text.size()) * sizeof(QChar));
    }

private:
    QByteArray m_bytes;
};

bool sameIgnoringCase(const QString &storedClear, const QString &typed)
{
    QString a = storedClear.toUpper();
    QString b = typed.toUpper();
    const bool same = a == b;
    PasswordBytes::wipe(a);
    PasswordBytes::wipe(b);
    return same;
}

std::atomic<unsigned long long> hashOperations{crypto_pwhash_OPSLIMIT_INTERACTIVE};
std::atomic<std::size_t> hashMemory{crypto_pwhash_MEMLIMIT_INTERACTIVE};

QString argonHash(const PasswordBytes &password)
{
    ensureSodium();
    char hash[crypto_pwhash_STRBYTES];
    // The salt is random, so hashing the same password twice gives two different strings: compare
    // through argonVerify, not by text. The result is zero-terminated ASCII, which fromLatin1
    // takes as it is.
    if (crypto_pwhash_str(hash, password.data(), password.size(), hashOperations.load(), hashMemory.load()) != 0)
        throw std::runtime_error("out of memory while hashing a password");
    return QString::fromLatin1(hash);
}

bool argonVerify(const QString &hash, const PasswordBytes &password)
{
    ensureSodium();
    const QByteArray bytes = hash.toLatin1();
    // Zero means a match. A text that starts like a hash but is damaged gives non-zero, so it
    // counts as a wrong password.
    return crypto_pwhash_str_verify(bytes.constData(), password.data(), password.size()) == 0;
}

} // namespace

PasswordHashWork interactivePasswordHashWork()
{
    return {crypto_pwhash_OPSLIMIT_INTERACTIVE, crypto_pwhash_MEMLIMIT_INTERACTIVE};
}

PasswordHashWork leastPasswordHashWork()
{
    return {crypto_pwhash_OPSLIMIT_MIN, crypto_pwhash_MEMLIMIT_MIN};
}

void setPasswordHashWork(PasswordHashWork work)
{
    hashOperations = work.operations;
    hashMemory = work.memory;
}

QString hashLoginPassword(const QString &plain)
{
    return argonHash(PasswordBytes(plain));
}

bool isPasswordHash(const QString &stored)
{
    return stored.startsWith(QLatin1String("$argon2id$v="))
        || stored.startsWith(QLatin1String("$argon2i$v="));
}

PasswordMatch matchLoginPassword(const QVariant &stored, const QString &typed)
{
    if (stored.isNull())
        return PasswordMatch::No;
    const QString value = stored.toString();
    if (!isPasswordHash(value))
        return sameIgnoringCase(value, typed) ? PasswordMatch::YesClearText : PasswordMatch::No;

    return argonVerify(value, PasswordBytes(typed)) ? PasswordMatch::Yes : PasswordMatch::No;
}

QString hashRemotePassword(const QString &plain)
{
    return kRemoteHashMark + argonHash(PasswordBytes(plain, PasswordBytes::Case::AsTyped));
}

bool isRemotePasswordHash(const QString &stored)
{
    return (stored.startsWith(kRemoteHashMark) && isPasswordHash(stored.mid(kRemoteHashMark.size())))
        || isPasswordHash(stored);
}

bool remotePasswordMatches(const QVariant &stored, const QString &typed)
{
    if (stored.isNull())
        return false;
    const QString value = stored.toString();
    if (value.isEmpty())
        return false;
    // The mark is tested first: a text starting with "E1:" fails isPasswordHash, so without this
    // branch it would fall through to the clear comparison below.
    if (value.startsWith(kRemoteHashMark))
        return argonVerify(value.mid(kRemoteHashMark.size()), PasswordBytes(typed, PasswordBytes::Case::AsTyped));
    if (isPasswordHash(value))
        return argonVerify(value, PasswordBytes(typed));
    return value == typed;
}

bool isOldRemotePasswordHash(const QVariant &stored)
{
    // A marked hash starts with "E1:" and not with "$argon2", so only the unmarked form answers
    // true here.
    return !stored.isNull() && isPasswordHash(stored.toString());
}

} // namespace repquib
