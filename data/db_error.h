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

// A write refused because another writer took its key first (two computers taking the
// same "last + 1" number), seen through the engine's message.
inline bool isKeyClash(const DbError &error)
{
    const QString &text = error.message();
    return text.contains(QStringLiteral("PRIMARY or UNIQUE KEY"), Qt::CaseInsensitive)
        || text.contains(QStringLiteral("concurrent"), Qt::CaseInsensitive);
}

} // namespace repquib
