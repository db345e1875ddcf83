/*
 * Seals and opens passwords with SecretBox in a temporary folder, where the key file appears at
 * the first seal and the later checks depend on that order.
 */
#include "platform/secret_box.h"
#include "tests/test_databases.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace repquib;

TEST(SecretBoxTest, ASealedPasswordOpensOnlyWithItsKeyAndNeverShowsTheClearText)
{
    QTemporaryDir dir;
    const QString keyFile = dir.filePath(QStringLiteral("config/RepQuib/secret.key"));
    const SecretBox box(keyFile);
    const QString password = QStringLiteral("s3nh@ção!");

    const QString sealed = box.seal(password);
    EXPECT_TRUE(SecretBox::isSealed(sealed));
    EXPECT_FALSE(sealed.contains(password));
    EXPECT_NE(box.seal(password), sealed) << "a fresh nonce every time";
    EXPECT_LE(box.seal(QString(30, QLatin1Char('x'))).size(), 200) << "fits the password column";
    EXPECT_EQ(box.open(sealed), password);
    EXPECT_EQ(box.open(box.seal(QString())), QString());

    // The key is made at the first seal, readable by its owner only.
    const QFileInfo key(keyFile);
    ASSERT_TRUE(key.exists());
    EXPECT_EQ(key.size(), 32);
    // Qt can report the current user's rights beside the owner's, so the User bits are masked out;
    // what remains must be exactly read and write for the owner.
    EXPECT_EQ(key.permissions() & ~(QFileDevice::ReadUser | QFileDevice::WriteUser),
              QFileDevice::ReadOwner | QFileDevice::WriteOwner);

    const SecretBox otherComputer(dir.filePath(QStringLiteral("other.key")));
    // This seal makes the second box write its own key, so the next open fails because of a
    // different key and not an absent one.
    otherComputer.seal(QStringLiteral("makes its own key"));
    EXPECT_EQ(otherComputer.open(sealed), std::nullopt) << "another key cannot open it";
    QString tampered = sealed;
    // The replacement always differs from what was there: an A becomes B, and anything else
    // becomes A.
    tampered[tampered.size() - 3] = tampered.at(tampered.size() - 3) == QLatin1Char('A') ? QLatin1Char('B') : QLatin1Char('A');
    EXPECT_EQ(box.open(tampered), std::nullopt);
    EXPECT_EQ(box.open(QStringLiteral("clear text")), std::nullopt);
    EXPECT_EQ(box.open(QStringLiteral("sb1:")), std::nullopt);

    // A key that others could read is closed again when it is used.
    QFile::setPermissions(keyFile, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadOther);
    EXPECT_EQ(box.open(sealed), password);
    EXPECT_FALSE(QFileInfo(keyFile).permissions() & QFileDevice::ReadOther);
}
