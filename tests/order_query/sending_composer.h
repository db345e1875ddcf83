#pragma once

#include "tests/mail/local_smtp_server.h"

#include <QString>
#include <QVariantMap>

#include <functional>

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
    QList<QVariantMap> inputs;
};

} // namespace repquib::testing
