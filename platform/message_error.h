#pragma once

#include <QString>

#include <stdexcept>

namespace repquib {

// A failure whose message is meant for the user: it says what failed and why.
class MessageError : public std::runtime_error {
public:
    explicit MessageError(const QString &message) : std::runtime_error(message.toStdString()), m_message(message) {}
    const QString &message() const { return m_message; }

private:
    QString m_message;
};

} // namespace repquib
