#include "registrations/password_hash.h"

#include <QByteArray>

#include <sodium.h>

#include <stdexcept>

namespace repquib {

namespace {

void ensureSodium()
{
    static const bool ready = sodium_init() >= 0;
    if (!ready)
        throw std::runtime_error("libsodium could not be initialised");
}

// The UTF-8 bytes of a password in capitals, wiped when done with.
class PasswordBytes {
public:
    explicit PasswordBytes(const QString &typed)
    {
        QString upper = typed.toUpper();
        m_bytes = upper.toUtf8();
        wipe(upper);
    }
    ~PasswordBytes() { sodium_memzero(m_bytes.data(), std::size_t(m_bytes.size())); }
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

} // namespace

QString hashLoginPassword(const QString &plain)
{
    ensureSodium();
    const PasswordBytes password(plain);
    char hash[crypto_pwhash_STRBYTES];
    if (crypto_pwhash_str(hash, password.data(), password.size(), crypto_pwhash_OPSLIMIT_INTERACTIVE,
            crypto_pwhash_MEMLIMIT_INTERACTIVE)
        != 0)
        throw std::runtime_error("out of memory while hashing a password");
    return QString::fromLatin1(hash);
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

    ensureSodium();
    const PasswordBytes password(typed);
    const QByteArray hash = value.toLatin1();
    return crypto_pwhash_str_verify(hash.constData(), password.data(), password.size()) == 0
        ? PasswordMatch::Yes
        : PasswordMatch::No;
}

} // namespace repquib
