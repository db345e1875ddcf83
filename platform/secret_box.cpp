/*
 * Encrypts short texts into a printable form and turns them back, with a key held in a file.
 * Sealing reads the key, or makes it if the file does not exist, then joins prefix, nonce and
 * encrypted text into one string. Opening walks the same layout backwards and gives nothing when a
 * step fails, while sealing throws. Both start libsodium before using it and hold the key in an
 * object that wipes it on the way out.
 */
#include "platform/secret_box.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include <sodium.h>

#include <stdexcept>

namespace repquib {

namespace {

const QLatin1String kPrefix("sb1:");
constexpr auto kOwnerOnly = QFileDevice::ReadOwner | QFileDevice::WriteOwner;

void ensureSodium()
{
    // The result is kept for the whole run, so after a failed start each later call throws as
    // well.
    static const bool ready = sodium_init() >= 0;
    if (!ready)
        throw std::runtime_error("libsodium could not be initialised");
}

// Key bytes that are wiped when they go out of scope.
class Key {
public:
    Key() : m_bytes(crypto_secretbox_KEYBYTES, '\0') {}
    ~Key() { sodium_memzero(m_bytes.data(), static_cast<size_t>(m_bytes.size())); }
    // A copied QByteArray shares its buffer until one side writes, so a copy could leave key bytes
    // behind after the wipe.
    Key(const Key &) = delete;
    Key &operator=(const Key &) = delete;

    unsigned char *data() { return reinterpret_cast<unsigned char *>(m_bytes.data()); }
    QByteArray &bytes() { return m_bytes; }

private:
    QByteArray m_bytes;
};

bool readKey(const QString &path, Key &key)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    // Nobody but the user may read it, whoever loosened that.
    constexpr auto others = QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ExeGroup
                            | QFileDevice::ReadOther | QFileDevice::WriteOther | QFileDevice::ExeOther;
    if (file.permissions() & others)
        file.setPermissions(kOwnerOnly);
    // One byte more than a key is asked for, so a file that is too long shows: with a 32-byte key
    // it yields 33 bytes and is refused like a short one.
    const QByteArray bytes = file.read(crypto_secretbox_KEYBYTES + 1);
    if (bytes.size() != static_cast<qsizetype>(crypto_secretbox_KEYBYTES))
        return false;
    key.bytes() = bytes;
    return true;
}

void makeKey(const QString &path, Key &key)
{
    const QFileInfo info(path);
    if (!QDir().mkpath(info.absolutePath()))
        throw std::runtime_error("the folder of the key file cannot be created");
    QFile::setPermissions(info.absolutePath(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    crypto_secretbox_keygen(key.data());
    QFile file(path);
    // The file is made readable by its owner only before the key goes into it.
    if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly) || !file.setPermissions(kOwnerOnly)
        || file.write(key.bytes()) != key.bytes().size() || !file.flush()) {
        file.close();
        file.remove();
        throw std::runtime_error("the key file cannot be written");
    }
}

} // namespace

SecretBox::SecretBox(QString keyFile) : m_keyFile(std::move(keyFile)) {}

QString SecretBox::defaultKeyFile()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation)
           + QStringLiteral("/RepQuib/secret.key");
}

std::optional<QString> SecretBox::reveal(const QString &stored) const
{
    return isSealed(stored) ? open(stored) : std::optional<QString>(stored);
}

bool SecretBox::isSealed(const QString &stored)
{
    return stored.startsWith(kPrefix);
}

QString SecretBox::seal(const QString &plain) const
{
    ensureSodium();
    Key key;
    if (!readKey(m_keyFile, key)) {
        // A key file that exists but is unreadable or of the wrong length must not be replaced:
        // values sealed under the old key could no longer be opened.
        if (QFile::exists(m_keyFile))
            throw std::runtime_error("the key file cannot be read");
        makeKey(m_keyFile, key);
    }
    QByteArray message = plain.toUtf8();
    // Layout: nonce (24 bytes), authentication tag (16), then the encrypted text, as long as the
    // message. Five bytes of text give 45 bytes, or 60 characters of base64 after the prefix.
    QByteArray sealed(crypto_secretbox_NONCEBYTES + crypto_secretbox_MACBYTES + message.size(), '\0');
    auto *nonce = reinterpret_cast<unsigned char *>(sealed.data());
    // A nonce must not serve twice under one key, so each call draws a new one; the same text
    // sealed twice therefore differs.
    randombytes_buf(nonce, crypto_secretbox_NONCEBYTES);
    crypto_secretbox_easy(nonce + crypto_secretbox_NONCEBYTES, reinterpret_cast<const unsigned char *>(message.constData()),
                          static_cast<unsigned long long>(message.size()), nonce, key.data());
    sodium_memzero(message.data(), static_cast<size_t>(message.size()));
    return kPrefix + QString::fromLatin1(sealed.toBase64());
}

std::optional<QString> SecretBox::open(const QString &stored) const
{
    if (!isSealed(stored))
        return std::nullopt;
    ensureSodium();
    const QByteArray sealed = QByteArray::fromBase64(stored.mid(kPrefix.size()).toLatin1());
    constexpr qsizetype overhead = crypto_secretbox_NONCEBYTES + crypto_secretbox_MACBYTES;
    // Exactly 40 bytes is valid and opens to an empty text; fewer would make the size of the plain
    // buffer negative.
    if (sealed.size() < overhead)
        return std::nullopt;
    Key key;
    // No key is made here, since a new one could not open an existing value.
    if (!readKey(m_keyFile, key))
        return std::nullopt;
    const auto *nonce = reinterpret_cast<const unsigned char *>(sealed.constData());
    QByteArray plain(sealed.size() - overhead, '\0');
    // The tag is checked first, so an altered value or another key ends here without text.
    if (crypto_secretbox_open_easy(reinterpret_cast<unsigned char *>(plain.data()), nonce + crypto_secretbox_NONCEBYTES,
                                   static_cast<unsigned long long>(sealed.size() - crypto_secretbox_NONCEBYTES), nonce,
                                   key.data())
        != 0)
        return std::nullopt;
    QString text = QString::fromUtf8(plain);
    sodium_memzero(plain.data(), static_cast<size_t>(plain.size()));
    return text;
}

} // namespace repquib
