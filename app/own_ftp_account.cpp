/*
 * Reads CONREM row 1 from one master-data connection and writes it back through another call.
 * usableFtpAccount yields the row only when its stored password opens with the given SecretBox,
 * and keepUsableFtpAccount later puts that row over one whose password does not. The caller holds
 * the values between the two calls, so the read has to come before the data is replaced.
 */
#include "app/own_ftp_account.h"

#include "data/fb_connection.h"
#include "data/statement.h"
#include "platform/secret_box.h"

#include <stdexcept>

namespace repquib {

namespace {

// Opens the connection for a moment when it is closed, and closes it again.
class OpenWhileUsed {
public:
    explicit OpenWhileUsed(FbConnection &connection) : m_connection(connection), m_wasOpen(connection.isOpen())
    {
        if (!m_wasOpen)
            m_connection.open();
    }
    ~OpenWhileUsed()
    {
        if (!m_wasOpen)
            m_connection.close();
    }
    OpenWhileUsed(const OpenWhileUsed &) = delete;
    OpenWhileUsed &operator=(const OpenWhileUsed &) = delete;

private:
    FbConnection &m_connection;
    bool m_wasOpen;
};

} // namespace

std::optional<QVariantList> usableFtpAccount(FbConnection &masterData, const SecretBox &secrets)
{
    try {
        const OpenWhileUsed open(masterData);
        Statement select(masterData, QStringLiteral("select Servidor, Porta, Usuario, Senha from CONREM where Codigo = 1"));
        select.exec();
        if (!select.next())
            return std::nullopt;
        // The password stays in its stored form; reveal serves here as a test, and its result is
        // not passed on.
        const QString password = select.value(3).toString();
        if (password.isEmpty() || !secrets.reveal(password))
            return std::nullopt;
        // The order server, port, user, password must match the four markers of the update in
        // keepUsableFtpAccount, which binds this list as it is.
        return QVariantList{select.value(0), select.value(1), select.value(2), password};
    } catch (const std::runtime_error &) { // DbError, or the key cannot be used
        return std::nullopt;
    }
}

bool keepUsableFtpAccount(FbConnection &masterData, const QVariantList &own, const SecretBox &secrets)
{
    const OpenWhileUsed open(masterData);
    const QVariant received =
        Statement(masterData, QStringLiteral("select Senha from CONREM where Codigo = 1")).scalar();
    // A null password, or one that opens here, leaves the row untouched.
    if (received.isNull() || secrets.reveal(received.toString()))
        return false;
    Statement(masterData, QStringLiteral("update CONREM set Servidor = ?, Porta = ?, Usuario = ?, Senha = ? where Codigo = 1"))
        .exec(own);
    return true;
}

} // namespace repquib
