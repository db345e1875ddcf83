#pragma once

#include <QString>

#include <stdexcept>

namespace repquib {

// A database operation that failed; the message is meant for the user.
class DbError : public std::runtime_error {
public:
    explicit DbError(const QString &message)
        : std::runtime_error(message.toStdString()), m_message(message)
    {
    }
    const QString &message() const { return m_message; }

private:
    QString m_message;
};

// A write refused because another writer came first: it took the same key (two computers
// taking the same "last + 1" number) or changed the same row since this transaction began,
// seen through the engine's message ("violation of PRIMARY or UNIQUE KEY", "deadlock - update
// conflicts with concurrent update").
inline bool isKeyClash(const DbError &error)
{
    const QString &text = error.message();
    return text.contains(QStringLiteral("PRIMARY or UNIQUE KEY"), Qt::CaseInsensitive)
        || text.contains(QStringLiteral("concurrent"), Qt::CaseInsensitive)
        || text.contains(QStringLiteral("deadlock"), Qt::CaseInsensitive);
}

// "outro computador gravou este pedido ao mesmo tempo; tente de novo"
inline QString concurrentWriteMessage()
{
    return QStringLiteral("outro computador gravou este pedido ao mesmo tempo; tente de novo");
}

// What the user reads of a failed database operation: one that lost to another computer's write
// at the same moment says so in plain words (`plain`), never in the engine's; any other failure
// keeps its message.
inline QString plainMessage(const DbError &error, const QString &plain = concurrentWriteMessage())
{
    return isKeyClash(error) ? plain : error.message();
}

// Runs a database operation; one that loses to another computer's write at the same moment fails
// (DbError) with `plain` in place of the engine's words.
template <typename Operation>
decltype(auto) withPlainConflict(const QString &plain, Operation &&operation)
{
    try {
        return operation();
    } catch (const DbError &error) {
        if (isKeyClash(error))
            throw DbError(plain);
        throw;
    }
}

} // namespace repquib
