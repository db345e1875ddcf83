/*
 * Checks the address book against a test database: how codes are given out, how an update finds
 * its row, and the order in which the picker lists the entries. The first test builds up one book
 * step by step, so its counts rely on the inserts before them. The second covers the text rule for
 * adding a picked address to a recipient field, which needs no database.
 */
#include "data/dmtab.h"
#include "mail/address_book.h"
#include "tests/test_databases.h"

#include <gtest/gtest.h>

using namespace repquib;
using repquib::testing::scalar;
using repquib::testing::TestDatabases;

TEST(AddressBookTest, NewEntriesTakeTheNextCodeAndUpdatesChangeTheirRow)
{
    TestDatabases dbs;
    std::unique_ptr<TDMTab> dm = dbs.dataModule();
    AddressBook book(*dm);

    EXPECT_EQ(book.insert(QStringLiteral("ZÉ COMPRAS"), QStringLiteral("ze@loja.com")), 1) << "an empty book starts at 1";
    EXPECT_EQ(book.insert(QStringLiteral("ANA"), QStringLiteral("ana@loja.com")), 2);
    book.update({1, QStringLiteral("JOSÉ COMPRAS"), QStringLiteral("jose@loja.com")});
    EXPECT_EQ(book.insert(QStringLiteral(""), QStringLiteral("")), 3) << "nothing is checked before saving";

    // The update carried code 1, so it replaced ZÉ's row in place and the count below stays at 3.
    const std::optional<AddressEntry> entry = book.find(1);
    ASSERT_TRUE(entry);
    EXPECT_EQ(entry->nome, QStringLiteral("JOSÉ COMPRAS"));
    EXPECT_EQ(entry->email, QStringLiteral("jose@loja.com"));
    EXPECT_EQ(book.find(9), std::nullopt);
    EXPECT_EQ(scalar(dm->DalmorQuib, QStringLiteral("select count(*) from EMACON where ORIGEM = 0 and CODORI = 0")).toInt(), 3);

    // The composer's picker lists by name.
    book.openByName();
    ASSERT_EQ(dm->QEmaCon.recordCount(), 3);
    // The entry with the empty name sorts first, then ANA, and JOSÉ COMPRAS is last.
    EXPECT_EQ(dm->QEmaCon.asString(QStringLiteral("Nome")), QString());
    dm->QEmaCon.last();
    EXPECT_EQ(dm->QEmaCon.asString(QStringLiteral("Nome")), QStringLiteral("JOSÉ COMPRAS"));
}

TEST(AddressBookTest, APickedAddressJoinsTheFieldWithASemicolon)
{
    // An empty field takes the address as it is, without a leading semicolon.
    EXPECT_EQ(addPickedAddress(QString(), QStringLiteral("a@b.com")), QStringLiteral("a@b.com"));
    EXPECT_EQ(addPickedAddress(QStringLiteral("x@y.com"), QStringLiteral("a@b.com")), QStringLiteral("x@y.com;a@b.com"));
}
