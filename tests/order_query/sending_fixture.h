#pragma once

#include "tests/mail/local_smtp_server.h"
#include "tests/notice_catcher.h"
#include "tests/order_query/order_query_fixture.h"

#include <QJsonObject>
#include <QStringList>

namespace repquib::testing {

// The order query fixture with order 1240 (client 153, manufacturer 7) besides its own,
// and the local SMTP server that the sending runs talk to; the notices shown are caught.
class SendingFixture : public OrderQueryFixture {
protected:
    void SetUp() override;

    // A received message's header, by its name in small letters.
    static QString header(const QJsonObject &message, const char *name);
    // The names of a received message's attachments up to their first "_" ("P1234").
    static QStringList attachmentNames(const QJsonObject &message);

    LocalSmtpServer server;
    NoticeCatcher catcher;
};

} // namespace repquib::testing
