// The city window: its region field, a code that must name a region (F2, the check
// when it is left, Esc), and the name search.
#include "registrations/city_registration_018.h"
#include "registrations/foreign_code_field.h"
#include "tests/registrations/registration_fixture.h"
#include "tests/reports/stand_in_lookup.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>

#include <gtest/gtest.h>

using namespace repquib;
using repquib::testing::RegistrationFixture;
using repquib::testing::StandInLookup;

namespace {

class CityWindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        f.insertCodes(QStringLiteral("REGIAO"), QStringLiteral("DESCRICAO"),
                      {{1, QStringLiteral("SUL")}, {3, QStringLiteral("CENTRO")}});
        for (const auto &[code, name, uf, region] : std::vector<std::tuple<int, const char *, const char *, int>>{
                 {1, "BOITUVA", "SP", 1}, {2, "ITU", "PR", 3}, {3, "SAO PAULO", "SP", 1},
                 {4, "SAO CARLOS", "SP", 1}, {5, "D'OESTE", "MT", 0}}) {
            f.insert(QStringLiteral("CIDADE"), {{QStringLiteral("CODIGO"), code}, {QStringLiteral("NOME"), name},
                                               {QStringLiteral("ESTADO"), uf}, {QStringLiteral("CODREG"), region}});
        }
        RegistrationFixture::showActive(&window);
    }

    void reactivate() { RegistrationFixture::reactivate(&window); }
    QLineEdit *field(const char *name) { return window.edit(QString::fromLatin1(name)); }
    QLineEdit *codReg() { return field("CodReg"); }
    QString lr() { return window.label(QStringLiteral("LR"))->text(); }
    // Types into the code field and leaves it with Enter.
    void enterCode(const QString &code) { RegistrationFixture::enterCode(window, code); }
    QStringList names() { return RegistrationFixture::columnTexts(f.dm().QCid, QStringLiteral("NOME")); }

    RegistrationFixture f;
    StandInLookup regionLookup{11, f.dm().QReg, QStringLiteral("select * from REGIAO")};
    TRepForDet018 window{f.dm()};
};

} // namespace

TEST_F(CityWindowTest, RegionFieldPicksChecksAndLetsEscGoBack)
{
    enterCode(QString());
    ASSERT_EQ(window.Codigo->text(), QStringLiteral("INC"));
    QTest::keyClicks(field("Nome"), QStringLiteral("Campinas"));
    QTest::keyClick(field("Nome"), Qt::Key_Return);
    QTest::keyClicks(field("Estado"), QStringLiteral("sp"));
    QTest::keyClick(field("Estado"), Qt::Key_Return);
    ASSERT_TRUE(codReg()->hasFocus());

    // Left empty: the lookup opens and its pick fills the field and the label.
    regionLookup.pick(3);
    QTest::keyClick(codReg(), Qt::Key_Return);
    EXPECT_EQ(regionLookup.inputs.size(), 1);
    EXPECT_EQ(codReg()->text(), QStringLiteral("3"));
    EXPECT_EQ(lr(), QStringLiteral("CENTRO"));
    EXPECT_TRUE(window.BitBtn2->hasFocus());

    // A code that names no region is refused and the focus comes back.
    codReg()->setFocus();
    EXPECT_EQ(lr(), QString()) << "entering the field empties the label";
    codReg()->clear();
    QTest::keyClicks(codReg(), QStringLiteral("99"));
    QTest::keyClick(codReg(), Qt::Key_Return);
    EXPECT_EQ(f.notices.notices.value(0), QStringLiteral("Registro Inexiste"));
    EXPECT_EQ(window.focusWidget(), codReg());
    EXPECT_EQ(lr(), QString());
    reactivate();

    // Text that is no number is refused the same way.
    codReg()->setText(QStringLiteral("1x"));
    QTest::keyClick(codReg(), Qt::Key_Return);
    EXPECT_EQ(f.notices.notices.size(), 2);
    EXPECT_EQ(window.focusWidget(), codReg());
    reactivate();

    // Esc goes back to the state without a check, and the next departure without typing
    // skips it as well.
    QTest::keyClick(codReg(), Qt::Key_Escape);
    EXPECT_TRUE(field("Estado")->hasFocus());
    codReg()->setFocus(Qt::TabFocusReason);
    window.BitBtn2->setFocus(Qt::TabFocusReason);
    EXPECT_EQ(f.notices.notices.size(), 2) << "no check after Esc";

    // F2 opens the lookup; the label follows when the field is left.
    codReg()->setFocus(Qt::TabFocusReason);
    regionLookup.pick(1);
    QTest::keyClick(codReg(), Qt::Key_F2);
    EXPECT_EQ(codReg()->text(), QStringLiteral("1"));
    EXPECT_EQ(lr(), QString());
    QTest::keyClick(codReg(), Qt::Key_Return);
    EXPECT_EQ(lr(), QStringLiteral("SUL"));

    // The lookup closed without a pick gives "0", accepted without a message.
    codReg()->setFocus(Qt::TabFocusReason);
    codReg()->clear();
    regionLookup.fail();
    QTest::keyClick(codReg(), Qt::Key_Return);
    EXPECT_EQ(codReg()->text(), QStringLiteral("0"));
    EXPECT_EQ(f.notices.notices.size(), 2);

    window.button(QStringLiteral("SpeedButton7"))->click();
    EXPECT_EQ(codReg()->text(), QStringLiteral("0"));
    EXPECT_EQ(regionLookup.inputs.size(), 4) << "the F2 button opens the lookup too";

    codReg()->setText(QStringLiteral("3"));
    window.BitBtn2->setFocus(Qt::TabFocusReason);
    window.BitBtn2->click();
    EXPECT_EQ(f.read(QStringLiteral("CIDADE"), QStringLiteral("NOME"), 6), QStringLiteral("CAMPINAS"));
    EXPECT_EQ(f.read(QStringLiteral("CIDADE"), QStringLiteral("CODREG"), 6).toInt(), 3);
}

TEST_F(CityWindowTest, NameSearchIsLiteralAndLoadingShowsTheCitysOwnRow)
{
    enterCode(QStringLiteral("2"));
    EXPECT_EQ(field("Nome")->text(), QStringLiteral("ITU"));
    EXPECT_EQ(field("Estado")->text(), QStringLiteral("PR")) << "ITU's state, not BOITUVA's";
    EXPECT_EQ(codReg()->text(), QStringLiteral("3"));
    EXPECT_EQ(lr(), QStringLiteral("CENTRO"));
    EXPECT_EQ(window.CodRegInt, 3);
    EXPECT_EQ(names(), (QStringList{QStringLiteral("BOITUVA"), QStringLiteral("ITU")}))
        << "the grid lists the cities whose name contains the loaded name";

    field("Nome")->setFocus();
    field("Nome")->clear();
    QTest::keyClicks(field("Nome"), QStringLiteral("SAO"));
    EXPECT_EQ(names(), (QStringList{QStringLiteral("SAO PAULO"), QStringLiteral("SAO CARLOS")}));
    field("Nome")->setText(QStringLiteral("D'OES"));
    EXPECT_EQ(names(), QStringList{QStringLiteral("D'OESTE")}) << "the apostrophe is plain text";
    field("Nome")->setText(QStringLiteral("%"));
    EXPECT_EQ(names().size(), 5);
}

TEST_F(CityWindowTest, NewCityWithoutStateOrRegionStoresTheDefaults)
{
    enterCode(QString());
    QTest::keyClicks(field("Nome"), QStringLiteral("LAGES"));
    window.BitBtn2->setFocus(Qt::TabFocusReason);
    window.BitBtn2->click();
    EXPECT_EQ(f.read(QStringLiteral("CIDADE"), QStringLiteral("ESTADO"), 6), QStringLiteral(".."));
    EXPECT_EQ(f.read(QStringLiteral("CIDADE"), QStringLiteral("CODREG"), 6).toInt(), 0);
    EXPECT_TRUE(regionLookup.inputs.isEmpty()) << "the region field was never entered";
}

TEST_F(CityWindowTest, ADeleteLeavesTheListOnItsFirstCityWhenANameWasShown)
{
    enterCode(QStringLiteral("3"));
    ASSERT_EQ(field("Nome")->text(), QStringLiteral("SAO PAULO"));
    window.query().first();
    window.SpeedButton12->click();
    EXPECT_EQ(f.count(QStringLiteral("CIDADE")), 4);
    EXPECT_EQ(f.notices.notices, QStringList{QStringLiteral("Registro Excluído")});
    EXPECT_TRUE(field("Nome")->text().isEmpty());
    EXPECT_EQ(names().size(), 4) << "every city listed again";
    EXPECT_EQ(window.query().recNo(), 0) << "on the first row";
    EXPECT_EQ(window.DBGrid1->currentIndex().row(), 0);
    EXPECT_EQ(window.focusWidget(), window.DBGrid1);
}
