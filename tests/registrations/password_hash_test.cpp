/*
 * Checks how passwords are hashed, recognised and compared, without any database. Login passwords
 * are hashed and compared in capitals, remote ones exactly as typed, except that a remote password
 * kept in the older capitals form still opens in either case. A login match has three answers, the
 * third telling that the stored value was clear text and not a hash. The amount of work spent on a
 * hash is a setting shared by all the tests, so the one that changes it has to put it back to the
 * least.
 */
#include "registrations/password_hash.h"

#include <gtest/gtest.h>

using namespace repquib;

TEST(PasswordHash, HashIsVerifiedInCapitals)
{
    const QString hash = hashLoginPassword(QStringLiteral("segredo1"));
    EXPECT_TRUE(isPasswordHash(hash));
    EXPECT_LE(hash.size(), 200); // fits USUSEN.SENHA
    EXPECT_FALSE(hash.contains(QLatin1String("segredo1"), Qt::CaseInsensitive));

    // Case makes no difference, but every character counts: one letter less or a trailing space is
    // No, so the typed text is not trimmed before it is compared.
    const struct {
        const char *typed;
        PasswordMatch expect;
    } cases[] = {
        {"SEGREDO1", PasswordMatch::Yes},
        {"segredo1", PasswordMatch::Yes},
        {"Segredo1", PasswordMatch::Yes},
        {"SEGREDO2", PasswordMatch::No},
        {"SEGREDO", PasswordMatch::No},
        {"SEGREDO1 ", PasswordMatch::No},
        {"", PasswordMatch::No},
    };
    for (const auto &c : cases)
        EXPECT_EQ(matchLoginPassword(hash, QString::fromUtf8(c.typed)), c.expect) << c.typed;
}

TEST(PasswordHash, AccentedPasswordsAndEmptyPassword)
{
    // Turning to capitals has to work beyond plain ASCII: ação becomes AÇÃO and matches. The
    // accents are kept, so ACAO is another password.
    const QString accented = hashLoginPassword(QStringLiteral("ação"));
    EXPECT_EQ(matchLoginPassword(accented, QStringLiteral("AÇÃO")), PasswordMatch::Yes);
    EXPECT_EQ(matchLoginPassword(accented, QStringLiteral("ACAO")), PasswordMatch::No);

    const QString empty = hashLoginPassword(QString());
    EXPECT_EQ(matchLoginPassword(empty, QString()), PasswordMatch::Yes);
    EXPECT_EQ(matchLoginPassword(empty, QStringLiteral("X")), PasswordMatch::No);
}

TEST(PasswordHash, EachHashHasItsOwnSalt)
{
    const QString first = hashLoginPassword(QStringLiteral("SENHA"));
    const QString second = hashLoginPassword(QStringLiteral("SENHA"));
    // Because of the salt, a password cannot be checked by hashing it again and comparing the
    // texts. The match has to take the salt out of the stored hash, as the two lines below do with
    // each.
    EXPECT_NE(first, second);
    EXPECT_EQ(matchLoginPassword(first, QStringLiteral("SENHA")), PasswordMatch::Yes);
    EXPECT_EQ(matchLoginPassword(second, QStringLiteral("SENHA")), PasswordMatch::Yes);
}

// A hash names the work it took, so one made with either work opens under the other.
TEST(PasswordHash, AHashOfEitherWorkIsVerifiedWhateverTheWorkNow)
{
    // Each entry pairs a setting with the way an Argon2 hash writes it: m is the memory in KiB, so
    // 65536 is 64 MiB, and t the number of passes.
    const struct {
        PasswordHashWork work;
        const char *named;
    } works[] = {{interactivePasswordHashWork(), "$m=65536,t=2,"}, {leastPasswordHashWork(), "$m=8,t=1,"}};
    // Filled in pairs, the login hash at an even index and the remote one after it, four in all.
    // That is why the newest login hash is at size() - 2 and the loop below steps by 2.
    QStringList hashes;
    for (const auto &made : works) {
        setPasswordHashWork(made.work);
        hashes << hashLoginPassword(QStringLiteral("SENHA")) << hashRemotePassword(QStringLiteral("Senha"));
        EXPECT_TRUE(hashes.at(hashes.size() - 2).contains(QLatin1String(made.named))) << hashes.at(hashes.size() - 2).toStdString();
    }
    for (const auto &now : works) {
        setPasswordHashWork(now.work);
        for (int at = 0; at < hashes.size(); at += 2) {
            EXPECT_EQ(matchLoginPassword(hashes.at(at), QStringLiteral("senha")), PasswordMatch::Yes);
            EXPECT_TRUE(remotePasswordMatches(hashes.at(at + 1), QStringLiteral("Senha")));
            EXPECT_FALSE(remotePasswordMatches(hashes.at(at + 1), QStringLiteral("SENHA")));
        }
    }
    // The setting outlasts this test, so it is left at the least work for the tests that follow,
    // whatever order the table above has.
    setPasswordHashWork(leastPasswordHashWork());
}

TEST(PasswordHash, StoredValuesThatAreNotHashes)
{
    // A missing value matches nothing, not even an empty typed text. Clear text matches in either
    // case but answers YesClearText, so a caller can tell it from a hash; a number is compared by
    // its digits. A text shaped like a hash that cannot be verified is No and is not tried as
    // clear text.
    const struct {
        QVariant stored;
        const char *typed;
        PasswordMatch expect;
    } cases[] = {
        {QVariant(), "", PasswordMatch::No},
        {QVariant(), "ABC", PasswordMatch::No},
        {QVariant(QMetaType::fromType<QString>()), "", PasswordMatch::No}, // SQL NULL
        {QStringLiteral("abc"), "ABC", PasswordMatch::YesClearText},
        {QStringLiteral("ABC"), "abc", PasswordMatch::YesClearText},
        {QStringLiteral("ABC"), "ABC", PasswordMatch::YesClearText},
        {QStringLiteral("ABC"), "ABD", PasswordMatch::No},
        {QStringLiteral("ABC"), "ABC ", PasswordMatch::No},
        {QStringLiteral("ABC"), "", PasswordMatch::No},
        {QString(""), "", PasswordMatch::YesClearText},
        {QString(""), "A", PasswordMatch::No},
        {QVariant(1234), "1234", PasswordMatch::YesClearText},
        // Looks like a hash but is not a valid one.
        {QStringLiteral("$argon2id$v=19$m=65536,t=2,p=1$broken"), "X", PasswordMatch::No},
    };
    for (const auto &c : cases)
        EXPECT_EQ(matchLoginPassword(c.stored, QString::fromUtf8(c.typed)), c.expect)
            << c.stored.toString().toStdString() << " / " << c.typed;
}

TEST(PasswordHash, RecognisesHashes)
{
    EXPECT_TRUE(isPasswordHash(hashLoginPassword(QStringLiteral("X"))));
    EXPECT_FALSE(isPasswordHash(QString()));
    EXPECT_FALSE(isPasswordHash(QStringLiteral("SENHA")));
    EXPECT_FALSE(isPasswordHash(QStringLiteral("$ARGON2ID$V=19")));
}

TEST(PasswordHash, ARemotePasswordHashedInCapitalsOpensHoweverItWasTyped)
{
    // Kept before remote passwords compared exactly: a hash of the text in capitals.
    const QString older = hashLoginPassword(QStringLiteral("Senha7"));
    // Older hashes are told by their content alone: this one was made from SENHA7, so both
    // spellings open it, while a hash from hashRemotePassword is not reported as old.
    EXPECT_TRUE(isOldRemotePasswordHash(older));
    for (const char *typed : {"senha7", "Senha7"})
        EXPECT_TRUE(remotePasswordMatches(older, QString::fromLatin1(typed))) << typed;
    EXPECT_FALSE(remotePasswordMatches(older, QStringLiteral("senha8")));

    // The new form, which compares exactly, is no old one to renew.
    EXPECT_FALSE(isOldRemotePasswordHash(hashRemotePassword(QStringLiteral("Senha7"))));
    EXPECT_FALSE(isOldRemotePasswordHash(QStringLiteral("Senha7")));
    EXPECT_FALSE(isOldRemotePasswordHash(QVariant()));
}
