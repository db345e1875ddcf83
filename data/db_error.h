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

} // namespace repquib
