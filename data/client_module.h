#pragma once

#include "platform/rest_client.h"

#include <QObject>

namespace repquib {

// The connection module of the remote application server: holds the one REST connection,
// whose session every proxy made on it shares. It connects to nothing when created; the
// calling steps write the server's port before their calls, and make their own proxies.
class TClientModule1 : public QObject {
    Q_OBJECT
public:
    explicit TClientModule1(QObject *owner = nullptr);
    ~TClientModule1() override;

    RestConnection DSRestConnection1;
};

extern TClientModule1 *ClientModule1;

} // namespace repquib
