/*
 * Starts each sending test with a running SMTP server and a second order, and reads headers and
 * attachment names out of the messages as JSON.
 */
#include "tests/order_query/sending_fixture.h"

#include <QJsonArray>

#include <gtest/gtest.h>

namespace repquib::testing {

void SendingFixture::SetUp()
{
    ASSERT_TRUE(server.started()) << server.startError().toStdString();
    OrderQueryFixture::SetUp();
    addOrder(1240, 153, 7, hoje);
}

QString SendingFixture::header(const QJsonObject &message, const char *name)
{
    return message.value(QStringLiteral("headers")).toObject().value(QLatin1String(name)).toString();
}

QStringList SendingFixture::attachmentNames(const QJsonObject &message)
{
    QStringList names;
    // A file name "P1234_x.pdf" gives "P1234"; one without "_" is kept whole.
    for (const QJsonValue &attachment : message.value(QStringLiteral("attachments")).toArray())
        names << attachment.toObject().value(QStringLiteral("filename")).toString().section(QLatin1Char('_'), 0, 0);
    return names;
}

} // namespace repquib::testing
