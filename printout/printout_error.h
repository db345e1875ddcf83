#pragma once

#include <QString>

#include <stdexcept>

namespace repquib {

// An order printout that cannot go on; the message is meant for the user.
class PrintoutError : public std::runtime_error {
public:
    explicit PrintoutError(const QString &message)
        : std::runtime_error(message.toStdString()), m_message(message)
    {
    }
    const QString &message() const { return m_message; }

private:
    QString m_message;
};

} // namespace repquib
