// The three percentage tables: a key saved twice is changed, not added; the window's
// save, load and delete; and the list runs on the window's own query.
#include "data/dmtab.h"
#include "registrations/percentage_table_window.h"
#include "registrations/percentage_tables.h"
#include "tests/registered_client.h"
#include "tests/registrations/registration_fixture.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

using namespace repquib;
using repquib::testing::registerClient;
using repquib::testing::RegistrationFixture;
using repquib::testing::scalar;

namespace {

// One run for each table definition, all through the same class, so a rule that holds for one
// table is checked for the three.
TEST(PercentageTablesTest, SavingAStoredKeyChangesItAndANewKeyAddsOneRow)
{
    RegistrationFixture f;
    // The clients the keys name, where a table's key holds one.
    for (const int client : {4, 6})
        registerClient(f.dm(), client, QStringLiteral("LOJA %1").arg(client));
    for (const TabelaPercentualDef *def :
         {&TabelaPercentualDef::venRepCom(), &TabelaPercentualDef::venRepCli(), &TabelaPercentualDef::subTriEmpCli()}) {
        SCOPED_TRACE(def->table.toStdString());
        TabelaPercentual table(f.dm(), *def);
        // The key gives the codes for CODREP, CODVEN and CODCLI in that order, then come the
        // percentage and the release switch. A table uses the codes its own key has, which is why
        // clients 4 and 6 are registered above.
        table.save({{2, 3, 4}, 10.0, true});
        table.save({{2, 3, 4}, 12.5, false});
        table.save({{2, 5, 6}, 1.0, true});
        // Three saves but two rows: the second save had the key of the first and changed it from
        // 10 to 12.5, and from released to not released.
        EXPECT_EQ(f.count(def->table), 2);
        const auto row = table.find({2, 3, 4});
        ASSERT_TRUE(row);
        EXPECT_DOUBLE_EQ(row->percent, 12.5);
        EXPECT_FALSE(row->release);
        // Only a table that has a release column can give the true back, so the check is made just
        // for those.
        if (def->release) {
            EXPECT_TRUE(table.find({2, 5, 6})->release);
        }
        EXPECT_TRUE(table.remove({2, 3, 4}));
        EXPECT_FALSE(table.find({2, 3, 4}));
        EXPECT_EQ(f.count(def->table), 1);
    }
}

TEST(PercentageTablesTest, PercentagesAreTypedWithACommaAndShownWithTwoDecimals)
{
    // No value means the text is refused. A comma may come first, so ,5 is 0.5, but a second
    // comma, a sign or letters are refused, and digits past the fourth decimal are rounded:
    // 3,14159 gives 3.1416.
    const struct {
        const char *text;
        std::optional<double> value;
    } cases[] = {{"12,5", 12.5}, {"7", 7.0}, {",5", 0.5}, {"", std::nullopt}, {"1,2,3", std::nullopt},
                 {"-1", std::nullopt}, {"abc", std::nullopt}, {"3,14159", 3.1416}};
    for (const auto &c : cases) {
        const std::optional<double> read = percentualDigitado(QString::fromLatin1(c.text));
        // Stops here on a mismatch, so that the values below are taken out only when both sides
        // hold one.
        ASSERT_EQ(read.has_value(), c.value.has_value()) << c.text;
        if (read) {
            EXPECT_DOUBLE_EQ(*read, *c.value) << c.text;
        }
    }
    EXPECT_EQ(percentualTexto(12.5), QStringLiteral("12,50"));
}

TEST(PercentageTablesTest, CommissionWindowSavesLoadsAndLeavesNoFilterOnTheSharedQuery)
{
    RegistrationFixture f;
    f.insert(QStringLiteral("REPRES"), {{"CODIGO", 2}, {"NOME", "FABRICA"}});
    f.insert(QStringLiteral("VENDEDOR"), {{"CODIGO", 3}, {"NOME", "VENDEDOR"}});
    {
        TRepForDet064 window(f.dm());
        RegistrationFixture::showActive(&window);
        window.Rep->setFocus();
        QTest::keyClicks(window.Rep, QStringLiteral("2"));
        // Enter is what looks the code up and fills the label beside it, so each field is followed
        // by one, as a user would do it. In the percentage field it rewrites 12,5 as 12,50.
        QTest::keyClick(window.Rep, Qt::Key_Return);
        EXPECT_EQ(window.LR->text(), QStringLiteral("FABRICA"));
        QTest::keyClicks(window.Ven, QStringLiteral("3"));
        QTest::keyClick(window.Ven, Qt::Key_Return);
        EXPECT_EQ(window.LV->text(), QStringLiteral("VENDEDOR"));
        QTest::keyClicks(window.Per, QStringLiteral("12,5"));
        QTest::keyClick(window.Per, Qt::Key_Return);
        EXPECT_EQ(window.Per->text(), QStringLiteral("12,50"));
        window.ConCom->setChecked(true);
        ASSERT_TRUE(window.BitBtn2Click());
        EXPECT_DOUBLE_EQ(
            scalar(f.dm().DalmorQuib, QStringLiteral("select PERCOM from VENREPCOM where CODREP = 2 and CODVEN = 3")).toDouble(),
            12.5);
        // A save empties the percentage but keeps the code in Rep, which is why typing only the
        // seller again, just below, is enough to name the stored pair.
        EXPECT_TRUE(window.Per->text().isEmpty());

        // Typing the stored pair again brings its percentage up; saving changes it.
        window.Ven->setFocus();
        QTest::keyClicks(window.Ven, QStringLiteral("3"));
        QTest::keyClick(window.Ven, Qt::Key_Return);
        EXPECT_EQ(window.Per->text(), QStringLiteral("12,50"));
        EXPECT_TRUE(window.ConCom->isChecked());
        window.Per->setText(QStringLiteral("8"));
        ASSERT_TRUE(window.BitBtn2Click());
        EXPECT_EQ(f.count(QStringLiteral("VENREPCOM")), 1);

        // Shows the order of the checks. With Rep filled and Ven empty the seller is reported;
        // with both empty it is Rep, which is therefore looked at first.
        window.Ven->setText(QString());
        window.Rep->setText(QStringLiteral("2"));
        EXPECT_FALSE(window.BitBtn2Click());
        EXPECT_EQ(f.notices.notices.last(), QStringLiteral("Codigo Vendedor com erro!"));
        window.Rep->setText(QString());
        EXPECT_FALSE(window.BitBtn2Click());
        EXPECT_EQ(f.notices.notices.last(), QStringLiteral("Codigo representada com erro!"));

        // The delete button works on the row the list stands on, so the list is moved to its first
        // row, here the only one.
        window.lista().first();
        window.SpeedButton12Click();
        EXPECT_EQ(f.count(QStringLiteral("VENREPCOM")), 0);
        EXPECT_EQ(f.notices.notices.last(), QStringLiteral("Registro Excluído"));
    }
    // Checked after the block because the query belongs to the data module and outlives the
    // window. A filter left on it would hide rows from whatever uses the query next.
    EXPECT_FALSE(f.dm().QVenRepCom.isFiltered());
}

TEST(PercentageTablesTest, TaxSubstitutionWindowNeedsAClientAndFeedsTheOrdersLookup)
{
    RegistrationFixture f;
    f.insert(QStringLiteral("REPRES"), {{"CODIGO", 2}, {"NOME", "FABRICA"}});
    f.insert(QStringLiteral("CLIENTE"), {{"CODIGO", 7}, {"NOME", "CLIENTE"}});
    TRepForDet084 window(f.dm());
    RegistrationFixture::showActive(&window);
    // The same window serves the different tables and builds only the fields its table has. This
    // one has no seller and no release switch, so the pointers are null and must be tested before
    // use in shared code.
    EXPECT_EQ(window.Ven, nullptr);
    EXPECT_EQ(window.ConCom, nullptr);
    window.Rep->setText(QStringLiteral("2"));
    window.Per->setText(QStringLiteral("3,5"));
    EXPECT_FALSE(window.BitBtn2Click()) << "an empty client saves nothing";
    EXPECT_EQ(f.count(QStringLiteral("SUBTRIEMPCLI")), 0);
    // All the fields are filled again, so the second try does not rest on what the refused save
    // left in them.
    window.Rep->setText(QStringLiteral("2"));
    window.Cli->setText(QStringLiteral("7"));
    window.Per->setText(QStringLiteral("3,5"));
    ASSERT_TRUE(window.BitBtn2Click());
    // The order window takes an item's ST percentage from this row.
    EXPECT_DOUBLE_EQ(scalar(f.dm().DalmorQuibTransFB,
                            QStringLiteral("select PER from SUBTRIEMPCLI where CODREP = 2 and CODCLI = 7")).toDouble(),
                     3.5);
}

} // namespace
