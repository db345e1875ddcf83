#pragma once

#include <QString>

#include <optional>

namespace repquib {

// Keeps short secrets that the program must use again (the password of the mail
// account) encrypted where they are stored: libsodium's secretbox under a key that
// belongs to the computer's user, kept in a file only that user can read. The key
// is made the first time a secret is sealed.
class SecretBox {
public:
    explicit SecretBox(QString keyFile = defaultKeyFile());

    // "sb1:" followed by the nonce and the encrypted text in base64. Throws
    // std::runtime_error when the key cannot be made or read.
    QString seal(const QString &plain) const;

    // The clear text of a sealed value; nothing when the value was not sealed here or
    // was sealed under another key.
    std::optional<QString> open(const QString &stored) const;

    // Whether a stored value is in the sealed form (older databases hold clear text).
    static bool isSealed(const QString &stored);

    // A stored value in clear: a sealed one opened (nothing when it cannot be), one that an
    // older version left in clear as it is.
    std::optional<QString> reveal(const QString &stored) const;

    // "secret.key" in the program's folder of the user's configuration.
    static QString defaultKeyFile();

    const QString &keyFile() const { return m_keyFile; }

private:
    QString m_keyFile;
};

} // namespace repquib
