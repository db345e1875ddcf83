// The sales people: codes that skip the general password's row, the password rules of
// the VENSEN row (hashed, checked against the old one, never shown), the CPF check and
// the window's save and delete.
#include "data/db_error.h"
#include "data/statement.h"
#include "data/table_rows.h"
#include "platform/question_dialog.h"
#include "registrations/password_hash.h"
#include "registrations/sales_people.h"
#include "registrations/sales_person_registration_012.h"
#include "tests/registrations/registration_fixture.h"
#include "tests/user_input.h"
#include "tests/window_driver.h"

#include <QCheckBox>
#include <QGuiApplication>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QTest>

#include <gtest/gtest.h>

using namespace repquib;
using repquib::testing::RegistrationFixture;
using repquib::testing::scalar;
using repquib::testing::WindowDriver;

namespace {

// A complete set of values with a CPF that passes the check, so tests vary only the name. The
// commission of 5.5 is read back later to show that fractions survive the save.
QVariantMap person(const char *nome)
{
    return {{"NOME", nome}, {"COMISSAO", 5.5}, {"CONCOM", 1}, {"CNPJ", "123.456.789-09"}};
}

// Returns the SENHA column as it stands, so tests can tell a hash of the present form, an older
// hash and a readable text apart. VENSEN is keyed by CODVEN, which is why the fixture's read(),
// which selects by CODIGO, does not serve here.
QVariant storedPassword(const RegistrationFixture &f, int code)
{
    return scalar(f.dm().DalmorQuibTransFB, QStringLiteral("select SENHA from VENSEN where CODVEN = %1").arg(code));
}

TEST(SalesPeopleTest, NewCodesSkipTheGeneralPasswordRow)
{
    RegistrationFixture f;
    SalesPeople people(f.dm());
    // Code 0 asks for a new sales person; the code given to him comes back in the result.
    EXPECT_EQ(people.save(0, person("A"), QString(), QString()).code, 1);
    // With 998 as the highest code, the next would be 999. That one is passed over, so the save
    // below must return 1000.
    f.insert(QStringLiteral("VENDEDOR"), {{"CODIGO", 998}, {"NOME", "B"}});
    const SalesPeople::Result c = people.save(0, person("C"), QString(), QString());
    EXPECT_EQ(c.code, 1000) << "999 is the general password's row";
    EXPECT_EQ(f.read(QStringLiteral("VENDEDOR"), QStringLiteral("PERMITEENVIO"), 1000).toInt(), 0);
    EXPECT_DOUBLE_EQ(f.read(QStringLiteral("VENDEDOR"), QStringLiteral("COMISSAO"), 1000).toDouble(), 5.5);
}

TEST(SalesPeopleTest, PasswordRules)
{
    RegistrationFixture f;
    SalesPeople people(f.dm());
    // A first password needs no old one, so the last argument stays empty.
    const int code = people.save(0, person("ANA"), QStringLiteral("primeira"), QString()).code;
    ASSERT_EQ(code, 1);
    ASSERT_TRUE(isRemotePasswordHash(storedPassword(f, code).toString())) << "never stored in the clear";
    EXPECT_TRUE(people.passwordMatches(code, QStringLiteral("primeira")));
    EXPECT_FALSE(people.passwordMatches(code, QStringLiteral("PRIMEIRA"))) << "compared exactly, case included";
    // The server's copy in VENDEDOR is not written from here.
    f.dm().QTransf.setSql(QStringLiteral("update VENDEDOR set SENHA = 'DO SERVIDOR' where CODIGO = 1"));
    f.dm().QTransf.execSql();

    // The cases run in order on one sales person, and each starts from what the one before left.
    // "primeira" stays valid through the fifth case; only the last replaces it. Moving a case or
    // adding one in the middle changes what the later ones must expect.
    const struct {
        const char *name;
        const char *typed;
        const char *old;
        // Unchanged covers an empty new password, whether or not the old one was given; OldWrong
        // means a new password was typed without the right old one.
        SalesPeople::Password outcome;
        const char *storedAfter; // the password that matches afterwards
        const char *nameSaved;   // the sales person's name in this save
        // Differs from nameSaved while the old password is not confirmed: VENDEDOR takes the new
        // name in every case, but the password row keeps ANA until the fifth case gives "primeira"
        // and moves it to ANA F.
        const char *vensenName;  // the name the password row holds afterwards
    } cases[] = {
        {"empty keeps the stored one", "", "", SalesPeople::Password::Unchanged, "primeira", "ANA B", "ANA"},
        {"wrong old password keeps it", "segunda", "errada", SalesPeople::Password::OldWrong, "primeira", "ANA C", "ANA"},
        {"empty old password keeps it", "segunda", "", SalesPeople::Password::OldWrong, "primeira", "ANA D", "ANA"},
        {"a dot is no way around", "segunda", ".", SalesPeople::Password::OldWrong, "primeira", "ANA E", "ANA"},
        {"the old password alone renames", "", "primeira", SalesPeople::Password::Unchanged, "primeira", "ANA F", "ANA F"},
        {"right old password changes it", "segunda", "primeira", SalesPeople::Password::Stored, "segunda", "ANA G", "ANA G"},
    };
    for (const auto &c : cases) {
        // Adds the case's name to any failure inside the loop, where the line number alone would
        // not tell which case failed.
        SCOPED_TRACE(c.name);
        const SalesPeople::Result r =
            people.save(code, person(c.nameSaved), QString::fromLatin1(c.typed), QString::fromLatin1(c.old));
        EXPECT_EQ(r.password, c.outcome);
        // Checked by a login and not by comparing hashes, so the test does not depend on how the
        // hash is built.
        EXPECT_TRUE(people.passwordMatches(code, QString::fromLatin1(c.storedAfter)));
        EXPECT_EQ(f.read(QStringLiteral("VENDEDOR"), QStringLiteral("NOME"), code).toString(), QLatin1String(c.nameSaved))
            << "the record is saved in every case";
        // The text put into VENDEDOR before the loop must survive every save, including the one
        // that changes the password in VENSEN.
        EXPECT_EQ(f.read(QStringLiteral("VENDEDOR"), QStringLiteral("SENHA"), code).toString(), QStringLiteral("DO SERVIDOR"));
        EXPECT_EQ(scalar(f.dm().DalmorQuibTransFB, QStringLiteral("select NOME from VENSEN where CODVEN = %1").arg(code)).toString(),
                  QLatin1String(c.vensenName))
            << "the password row changes only with the old password confirmed";
    }

    // A sales person without a VENSEN row gets one with the first password typed.
    f.insert(QStringLiteral("VENDEDOR"), {{"CODIGO", 5}, {"NOME", "SEM SENHA"}});
    // The row was put into VENDEDOR directly, so no password row came with it.
    EXPECT_FALSE(people.hasPassword(5));
    EXPECT_EQ(people.save(5, person("SEM SENHA"), QStringLiteral("nova"), QString()).password,
              SalesPeople::Password::Stored);
    EXPECT_TRUE(people.passwordMatches(5, QStringLiteral("nova")));
    EXPECT_FALSE(people.passwordMatches(5, QStringLiteral("outra")));
}

TEST(SalesPeopleTest, AnOldPasswordTypedInSmallLettersOpensOnceAndIsStoredAsTyped)
{
    RegistrationFixture f;
    SalesPeople people(f.dm());
    // Saved without a password, so that the row inserted next supplies the stored hash.
    const int code = people.save(0, person("BIA"), QString(), QString()).code;
    // Stored before passwords compared exactly: the hash of the text in capitals.
    f.insert(QStringLiteral("VENSEN"), {{"CODVEN", code}, {"NOME", "BIA"}, {"SENHA", hashLoginPassword(QStringLiteral("Antiga1"))}});

    // The wrong password is tried first, because the first right one renews the hash and the old
    // form would no longer be there to test.
    EXPECT_FALSE(people.passwordMatches(code, QStringLiteral("antiga2")));
    EXPECT_TRUE(isOldRemotePasswordHash(storedPassword(f, code))) << "a wrong password renews nothing";
    // The older hash was made from capitals, so "antiga1" and "Antiga1" both lead to ANTIGA1 and
    // match. From here on the text as typed now, in small letters, is what counts.
    EXPECT_TRUE(people.passwordMatches(code, QStringLiteral("antiga1")));
    const QVariant renewed = storedPassword(f, code);
    EXPECT_TRUE(isRemotePasswordHash(renewed.toString()));
    // Both checks are needed: the renewed value must be a password hash, and not one of the older
    // form.
    EXPECT_FALSE(isOldRemotePasswordHash(renewed)) << "stored in the new form";
    // Against the older hash these capitals would have matched; the refusal shows that the renewal
    // took the typed text and not its capitals.
    EXPECT_FALSE(people.passwordMatches(code, QStringLiteral("ANTIGA1"))) << "now compared as typed";

    // The registration takes it as the old password too.
    Statement(f.dm().DalmorQuibTransFB, QStringLiteral("update VENSEN set SENHA = ? where CODVEN = ?"))
        .exec({hashLoginPassword(QStringLiteral("Antiga1")), code});
    // The older hash was put back just before, since the successful match above had replaced it.
    // This way the save itself has to accept "antiga1" against the old form.
    EXPECT_EQ(people.save(code, person("BIA"), QStringLiteral("nova"), QStringLiteral("antiga1")).password,
              SalesPeople::Password::Stored);
}

TEST(SalesPeopleTest, APasswordLeftInClearOpensAsTypedAndIsStoredHashed)
{
    RegistrationFixture f;
    SalesPeople people(f.dm());
    const int code = people.save(0, person("CAIO"), QString(), QString()).code;
    f.insert(QStringLiteral("VENSEN"), {{"CODVEN", code}, {"NOME", "CAIO"}, {"SENHA", "Caio77"}});

    // A readable password is compared exactly, unlike the older hash, so small letters in place of
    // the capital C fail.
    EXPECT_FALSE(people.passwordMatches(code, QStringLiteral("caio77")));
    EXPECT_EQ(storedPassword(f, code).toString(), QStringLiteral("Caio77")) << "a wrong password renews nothing";
    // The match also rewrites the column as a hash, which the next lines read back.
    EXPECT_TRUE(people.passwordMatches(code, QStringLiteral("Caio77")));
    const QString renewed = storedPassword(f, code).toString();
    EXPECT_TRUE(isRemotePasswordHash(renewed)) << "nothing readable stays";
    EXPECT_FALSE(isOldRemotePasswordHash(renewed));
    // The second login runs against the new hash and must give the same answers as the readable
    // text did: the exact case opens, capitals do not.
    EXPECT_TRUE(people.passwordMatches(code, QStringLiteral("Caio77")));
    EXPECT_FALSE(people.passwordMatches(code, QStringLiteral("CAIO77")));
}

TEST(SalesPeopleTest, AFailedSaveStoresNothing)
{
    RegistrationFixture f;
    SalesPeople people(f.dm());
    // A name longer than the column takes makes the save fail.
    QVariantMap values = person("X");
    values.insert(QStringLiteral("NOME"), QString(200, QLatin1Char('N')));
    // A password is passed as well, so the save has two tables to write. Both must be empty
    // afterwards: a failure in one may not leave a row in the other.
    EXPECT_THROW(people.save(0, values, QStringLiteral("senha"), QString()), DbError);
    EXPECT_EQ(f.count(QStringLiteral("VENDEDOR")), 0);
    EXPECT_EQ(f.count(QStringLiteral("VENSEN")), 0);
}

TEST(SalesPeopleTest, CpfCheckRefusesRepeatedCharacters)
{
    // The check digits of 123456789 are worked out with weights 10 down to 2: the sum is 210, and
    // 2100 mod 11 is 10, which counts as 0. With that 0 added and weights 11 down to 2 the sum is
    // 255, and 2550 mod 11 is 9, hence 09 and not 00. For 111111111 the same sums give 54 and 65,
    // and so the digits 1 and 1: the arithmetic alone would accept it, so repeated characters need
    // a refusal of their own.
    const struct {
        const char *text;
        bool valid;
    } cases[] = {
        {"123.456.789-09", true},  {"12345678909", true},     {"123.456.789-00", false}, {"111.111.111-11", false},
        {"000.000.000-00", false}, {"   .   .   -  ", false}, {"", false},               {"123.45a.789-09", false},
        {"123456789", false},
    };
    for (const auto &c : cases)
        EXPECT_EQ(ValidaCpfVendedor(QString::fromLatin1(c.text)), c.valid) << c.text;
}

class SalesPersonWindowTest : public ::testing::Test {
protected:
    void SetUp() override { RegistrationFixture::showActive(&window); }
    // A handler set by a test may hold a reference to that test's local list. It is removed here
    // so that no later question calls it after the list is gone.
    void TearDown() override { setQuestionHandler({}); }
    QLineEdit *field(const char *name) { return window.edit(QString::fromLatin1(name)); }
    void enterCode(const QString &code) { RegistrationFixture::enterCode(window, code); }

    RegistrationFixture f;
    TRepForDet012 window{f.dm()};
};

TEST_F(SalesPersonWindowTest, SaveLoadsBackWithoutThePasswordAndDeleteAsksFirst)
{
    enterCode(QString());
    EXPECT_EQ(window.Codigo->text(), QStringLiteral("INC"));
    field("Nome")->setText(QStringLiteral("JOAO"));
    // The window takes and shows a decimal comma: 7,5 is stored as the number 7.5 and comes back
    // below with two decimals, as 7,50.
    field("Comissao")->setText(QStringLiteral("7,5"));
    // Typed as bare digits, but stored with its dots and dash, as the check after the save shows.
    field("Cnpj")->setText(QStringLiteral("12345678909"));
    window.ConCom->setChecked(true);
    window.Senha->setText(QStringLiteral("remota"));
    // An ASSERT, because everything after it reads or loads the sales person this save creates.
    ASSERT_TRUE(window.GravaClick());
    EXPECT_EQ(f.read(QStringLiteral("VENDEDOR"), QStringLiteral("NOME"), 1).toString(), QStringLiteral("JOAO"));
    // The telephone was never filled in; an empty text is stored as "..".
    EXPECT_EQ(f.read(QStringLiteral("VENDEDOR"), QStringLiteral("TELEFONE"), 1).toString(), QStringLiteral(".."));
    EXPECT_EQ(f.read(QStringLiteral("VENDEDOR"), QStringLiteral("CNPJ"), 1).toString(), QStringLiteral("123.456.789-09"));
    EXPECT_DOUBLE_EQ(f.read(QStringLiteral("VENDEDOR"), QStringLiteral("COMISSAO"), 1).toDouble(), 7.5);
    EXPECT_EQ(f.read(QStringLiteral("VENDEDOR"), QStringLiteral("CONCOM"), 1).toInt(), 1);
    // A separate SalesPeople object on the same data module finds the password, so it was stored
    // and not just held by the window.
    EXPECT_TRUE(SalesPeople(f.dm()).passwordMatches(1, QStringLiteral("remota")));

    enterCode(QStringLiteral("1"));
    EXPECT_EQ(field("Nome")->text(), QStringLiteral("JOAO"));
    EXPECT_EQ(field("Comissao")->text(), QStringLiteral("7,50"));
    EXPECT_TRUE(window.ConCom->isChecked());
    EXPECT_TRUE(window.Senha->text().isEmpty()) << "a password is never loaded into a field";

    // A new sales person starts with empty CPF and commission fields.
    enterCode(QString());
    // Sales person 1 was loaded just before, so these checks show that his commission, check box
    // and CPF do not carry over into the new entry.
    EXPECT_TRUE(field("Comissao")->text().isEmpty());
    EXPECT_FALSE(window.ConCom->isChecked());
    // Looks for a digit of the earlier CPF instead of an empty text, because the field may still
    // show its dots and dash.
    EXPECT_FALSE(window.texto(QStringLiteral("Cnpj")).contains(QLatin1Char('1')));

    // The question names the clients and orders that keep his code.
    f.insert(QStringLiteral("CLIENTE"), {{"CODIGO", 1}, {"NOME", "LOJA UM"}, {"CODVEN", 1}});
    f.insert(QStringLiteral("CLIENTE"), {{"CODIGO", 2}, {"NOME", "LOJA DOIS"}, {"CODVEN", 1}});
    f.insert(QStringLiteral("CLIENTE"), {{"CODIGO", 3}, {"NOME", "LOJA TRES"}, {"CODVEN", 2}});
    f.insert(QStringLiteral("CAPPED"), {{"PEDIDO", 10}, {"CODIGOVENDEDOR", 1}, {"CODIGOCLIENTE", 1}});
    // Clients 1 and 2 and the one order carry this sales person's code, while client 3 belongs to
    // code 2. The question must therefore count 2 clients and 1 order, with the singular for the
    // order.
    enterCode(QStringLiteral("1"));
    QStringList asked;
    // Records each question and answers No, so the same click tests both the wording and that
    // nothing is deleted.
    setQuestionHandler([&asked](const QString &text, bool) {
        asked << text;
        return Answer::No;
    });
    window.ExcluiClick();
    EXPECT_EQ(asked, QStringList{QStringLiteral("Exclui o vendedor 1 - JOAO?\nEle tem 2 clientes e 1 pedido, que "
                                                "continuarão com o código 1.")});
    EXPECT_EQ(f.count(QStringLiteral("VENDEDOR")), 1) << "No keeps the sales person";
    // Replaces the handler above, so the second question is answered Yes and is not added to the
    // list. The sales person is still loaded, as No left the window as it was.
    setQuestionHandler([](const QString &, bool) { return Answer::Yes; });
    window.ExcluiClick();
    EXPECT_EQ(f.count(QStringLiteral("VENDEDOR")), 0);
    EXPECT_EQ(f.notices.notices.last(), QStringLiteral("Registro Excluído"));
}

// GRAVA pressed twice on a new sales person (a slow machine redraws after the first): the second
// finds the form emptied, and stores no sales person without a name.
TEST_F(SalesPersonWindowTest, GravaTwiceStoresOneSalesPerson)
{
    enterCode(QString());
    // Real clicks and key presses are used here, as the test is about what two presses in a row
    // do; calling the save method directly would pass over the focus and the redrawing.
    repquib::testing::clickAsUser(field("Nome"));
    repquib::testing::typeAsUser(QStringLiteral("JOAO"));
    window.ScrollBox1->ensureWidgetVisible(window.BitBtn2);
    // The first pass stores JOAO and empties the form; the second presses the same button on the
    // empty form. Settling before each click lets the window finish its work first.
    for (int click = 0; click < 2; ++click) {
        WindowDriver::settle(window);
        repquib::testing::clickAsUser(window.BitBtn2);
    }
    WindowDriver::settle(window);
    EXPECT_EQ(f.count(QStringLiteral("VENDEDOR")), 1);
    EXPECT_EQ(f.read(QStringLiteral("VENDEDOR"), QStringLiteral("NOME"), 1).toString(), QStringLiteral("JOAO"));
    EXPECT_TRUE(field("Nome")->hasFocus()) << "the empty form's name is where to type";
    // The second press is not only harmless but silent: no error and no message about the empty
    // name. The texts caught are printed if there are any.
    EXPECT_TRUE(f.notices.notices.isEmpty()) << f.notices.notices.join(u'|').toStdString();
}

// A sales person an older version stored without a name (its mark of an empty text) is opened
// with an empty name and can be deleted.
TEST_F(SalesPersonWindowTest, ASalesPersonStoredWithoutANameCanBeDeleted)
{
    f.insert(QStringLiteral("VENDEDOR"), {{"CODIGO", 4}, {"NOME", ".."}});
    enterCode(QStringLiteral("4"));
    // The stored ".." is turned back into an empty text on loading, so the mark never appears as a
    // name.
    EXPECT_EQ(field("Nome")->text(), QString());
    QStringList asked;
    setQuestionHandler([&asked](const QString &text, bool) {
        asked << text;
        return Answer::Yes;
    });
    window.ExcluiClick();
    // An ASSERT, because first() on an empty list is not allowed.
    ASSERT_EQ(asked.size(), 1);
    // Only the start is compared, up to the code; what follows for a missing name is left open.
    EXPECT_TRUE(asked.first().startsWith(QStringLiteral("Exclui o vendedor 4"))) << asked.first().toStdString();
    EXPECT_EQ(f.count(QStringLiteral("VENDEDOR")), 0);
    EXPECT_EQ(f.notices.notices.last(), QStringLiteral("Registro Excluído"));
}

// On a laptop's screen (the test runs on one of 1366 x 768, see CMakeLists.txt) the whole form
// and its "GRAVA" are in view without scrolling.
TEST_F(SalesPersonWindowTest, TheFormAndItsGravaAreInViewOnALaptopScreen)
{
    const QScreen *screen = QGuiApplication::primaryScreen();
    // On a lower screen the form could not be expected to fit, so the test is skipped instead of
    // failing.
    if (screen->size().height() < 768)
        GTEST_SKIP() << "a screen lower than a laptop's";
    WindowDriver::settle(window);
    // The viewport is the part of the scroll area that is really visible, so it is the measure for
    // being in view without scrolling.
    const QWidget *view = window.ScrollBox1->viewport();
    // The casts give the three different widget types one common pointer type, which the braced
    // list needs.
    for (const QWidget *shown : {static_cast<const QWidget *>(window.BitBtn2), static_cast<const QWidget *>(window.ConCom),
                                 static_cast<const QWidget *>(window.memo(QStringLiteral("Complemento")))}) {
        // Maps the widget's corner into the viewport's coordinates, so both rectangles share an
        // origin. The whole widget must fit: in a view 600 high, a button at 580 that is 30 high
        // reaches row 609 and fails.
        const QRect where(shown->mapTo(view, QPoint()), shown->size());
        EXPECT_TRUE(view->rect().contains(where)) << shown->objectName().toStdString() << " at " << where.y() << "+"
                                                  << where.height() << " in a view " << view->height() << " high";
    }
}

} // namespace
