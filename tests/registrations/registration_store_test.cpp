// New codes "last + 1", taken so that two computers writing at once never share one.
#include "data/db_error.h"
#include "registrations/registration_store.h"
#include "tests/registrations/registration_fixture.h"

#include <gtest/gtest.h>

using namespace repquib;
using repquib::testing::RegistrationFixture;

namespace {

// Gives both columns a value, with ".." as the remark, the same form the region window stores for
// an empty one.
QVariantMap region(const QString &name)
{
    return {{QStringLiteral("DESCRICAO"), name}, {QStringLiteral("OBSERVACAO"), QStringLiteral("..")}};
}

} // namespace

TEST(RegistrationStore, NewCodesFollowTheHighestAndUpdatesAndDeletesSayWhetherARowChanged)
{
    RegistrationFixture f;
    RegistrationStore store(f.dm().QReg, QStringLiteral("REGIAO"));
    EXPECT_EQ(store.insert(region(QStringLiteral("NORTE"))), 1) << "an empty table starts at 1";
    // This row is written past the store and leaves codes 2 to 6 free. The next insert must give
    // 8, not fill the gap with 2.
    f.insertCodes(QStringLiteral("REGIAO"), QStringLiteral("DESCRICAO"), {{7, QStringLiteral("SUL")}});
    EXPECT_EQ(store.insert(region(QStringLiteral("LESTE"))), 8) << "the highest + 1, also over a gap";
    EXPECT_EQ(f.read(QStringLiteral("REGIAO"), QStringLiteral("DESCRICAO"), 8), QStringLiteral("LESTE"));

    EXPECT_TRUE(store.update(8, region(QStringLiteral("OESTE"))));
    EXPECT_EQ(f.read(QStringLiteral("REGIAO"), QStringLiteral("DESCRICAO"), 8), QStringLiteral("OESTE"));
    EXPECT_EQ(f.read(QStringLiteral("REGIAO"), QStringLiteral("DESCRICAO"), 7), QStringLiteral("SUL"));
    EXPECT_FALSE(store.update(5, region(QStringLiteral("X")))) << "no row 5: nothing changed, and the caller is told";
    // Rows 1, 7 and 8 are there: the refused update of 5 did not include a row in its place.
    EXPECT_EQ(f.count(QStringLiteral("REGIAO")), 3);

    EXPECT_TRUE(store.remove(7));
    EXPECT_FALSE(store.remove(7));
    EXPECT_EQ(f.count(QStringLiteral("REGIAO")), 2);
}

TEST(RegistrationStore, TwoConnectionsNeverTakeTheSameCode)
{
    RegistrationFixture f;
    std::unique_ptr<TDMTab> other = f.databases().dataModule();
    RegistrationStore mine(f.dm().QGruCli, QStringLiteral("GRUCLI"));
    RegistrationStore theirs(other->QGruCli, QStringLiteral("GRUCLI"));

    // The other computer writes the code this one has just read.
    int races = 0;
    // The store calls codeTaken once it has chosen a code and before it writes the row, which
    // opens the gap a second computer could slip into. The counter limits the rival insert to the
    // first call, and theirs has no hook of its own, so nothing recurses.
    mine.codeTaken = [&](int code) {
        if (races++ == 0) {
            EXPECT_EQ(code, 1);
            EXPECT_EQ(theirs.insert({{QStringLiteral("DESCRICAO"), QStringLiteral("DELES")}}), 1);
        }
    };
    // Traced: mine picks 1, theirs writes 1, mine is refused and picks 2, the hook now does
    // nothing, and 2 is written. That makes two hook calls.
    EXPECT_EQ(mine.insert({{QStringLiteral("DESCRICAO"), QStringLiteral("MEU")}}), 2) << "the refused code is taken again";
    EXPECT_EQ(races, 2);
    EXPECT_EQ(f.read(QStringLiteral("GRUCLI"), QStringLiteral("DESCRICAO"), 1), QStringLiteral("DELES"));
    EXPECT_EQ(f.read(QStringLiteral("GRUCLI"), QStringLiteral("DESCRICAO"), 2), QStringLiteral("MEU"));

    // A writer that keeps winning: the insert gives up with a clear message and writes nothing.
    mine.codeTaken = [&](int) { theirs.insert({{QStringLiteral("DESCRICAO"), QStringLiteral("DE NOVO")}}); };
    try {
        // Now the rival takes the code at every attempt, so this insert must end in an exception;
        // the next line is reached only if it returns.
        mine.insert({{QStringLiteral("DESCRICAO"), QStringLiteral("PERDIDO")}});
        ADD_FAILURE() << "the insert should have given up";
    } catch (const DbError &error) {
        EXPECT_EQ(error.message(), codeTakenMessage());
    }
    // The two rows from before, plus one rival row for each attempt made.
    EXPECT_EQ(f.count(QStringLiteral("GRUCLI")), 2 + RegistrationStore::kInsertAttempts);
    EXPECT_EQ(repquib::testing::scalar(f.dm().DalmorQuib, QStringLiteral("select count(*) from GRUCLI where DESCRICAO = 'PERDIDO'")).toInt(), 0);
}
