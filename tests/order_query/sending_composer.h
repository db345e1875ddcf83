#pragma once

#include "tests/mail/local_smtp_server.h"

#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QVariantMap>

#include <functional>
#include <optional>

namespace repquib {
class TDMTab;
}

namespace repquib::testing {

// The installation's account pointed at the local SMTP server, and window 2 registered
// as the real e-mail window that presses "ENVIAR" by itself (or, with `envia` false,
// closes without sending). The inputs it was given are kept, in order.
class SendingComposer {
public:
    SendingComposer(TDMTab &dm, const LocalSmtpServer &server);
    ~SendingComposer();
    SendingComposer(const SendingComposer &) = delete;
    SendingComposer &operator=(const SendingComposer &) = delete;

    // Decides per message whether the user sends it (by the number of the message, from 0).
    std::function<bool(int message)> envia = [](int) { return true; };
    // Set: the user hands each message to the mail program instead ("Enviar por email
    // padrão"), which takes it, and answers the question whether it went out with this.
    std::optional<bool> programaDeEmailEnviou;
    QList<QVariantMap> inputs;
    QStringList questions; // asked after a hand-over to the mail program

private:
    QTemporaryDir m_programDir;
};

} // namespace repquib::testing
