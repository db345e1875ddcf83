// The contacts window: the owner of a contact (manufacturer or client) with its
// lookup and name, the birthday field, and a save refused without the owner's code.
#include "registrations/contacts_registration_093.h"
#include "tests/registrations/registration_fixture.h"
#include "tests/reports/stand_in_lookup.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

using namespace repquib;
using repquib::testing::RegistrationFixture;
using repquib::testing::StandInLookup;

namespace {

// The client has code 10 and the manufacturer code 5, with different names, so a stored CODASS and
// the name in NomCon both tell which of the two tables answered.
class ContactsWindowTest : public ::testing::Test {
protected:
    // The rows go in before the window is shown. The window is shown active because the tests
    // below depend on real focus changes and typed keys.
    void SetUp() override
    {
        f.insert(QStringLiteral("CLIENTE"), {{QStringLiteral("CODIGO"), 10}, {QStringLiteral("NOME"), QStringLiteral("ZECA MODAS")},
                                            {QStringLiteral("SITUACAO"), 0}});
        f.insert(QStringLiteral("REPRES"), {{QStringLiteral("CODIGO"), 5}, {QStringLiteral("NOME"), QStringLiteral("BETA MODAS")}});
        RegistrationFixture::showActive(&window);
    }

    // Called after a refused save, before the test moves the focus again.
    void reactivate() { RegistrationFixture::reactivate(&window); }
    QLineEdit *field(const char *name) { return window.edit(QString::fromLatin1(name)); }
    QComboBox *aQuem() { return window.choice(QStringLiteral("AQuem")); }
    QString nomCon() { return window.label(QStringLiteral("NomCon"))->text(); }
    void enterCode(const QString &code) { RegistrationFixture::enterCode(window, code); }
    // Returns the column as text, so a null column reads as an empty string. Number columns such
    // as ASSOCIA and CODASS are turned back with toInt by the tests.
    QString stored(int code, const char *column)
    {
        return f.read(QStringLiteral("CONTATOS"), QString::fromLatin1(column), code).toString();
    }

    // Declared first because the lookups and the window are built from f.dm(). Members are
    // destroyed in reverse order, so the data module outlives all three.
    RegistrationFixture f;
    StandInLookup clients{31, f.dm().QCli, QStringLiteral("select * from CLIENTE")};
    StandInLookup manufacturers{23, f.dm().QRep, QStringLiteral("select * from REPRES")};
    TRepForDet093 window{f.dm()};
};

} // namespace

// One entry goes through a refusal and then a successful save without being typed again, which
// shows that the refusal leaves the window in the middle of the same inclusion.
TEST_F(ContactsWindowTest, ASaveWithoutTheOwnersCodeIsRefusedAndWritesNothing)
{
    window.SpeedButton12->click();
    EXPECT_EQ(f.notices.notices, QStringList{QStringLiteral("Não há registro para excluir.")})
        << "an empty list has nothing to delete";
    // Without this the notice about the empty list would still be at position 0, where the next
    // check expects the notice of the save.
    f.notices.notices.clear();
    // An empty code starts an inclusion: Codigo shows INC and Cod stays 0 until the record is
    // written.
    enterCode(QString());
    QTest::keyClicks(field("Nome"), QStringLiteral("maria"));
    // click() by itself does not move the focus. Setting it first makes the field being edited
    // lose the focus, as it would when a user presses the button.
    window.BitBtn2->setFocus(Qt::TabFocusReason);
    window.BitBtn2->click();
    // value(0) gives an empty string when no notice was raised, so a missing notice fails the
    // comparison instead of stopping the run on a bad index.
    EXPECT_EQ(f.notices.notices.value(0), QStringLiteral("Informe o código ao qual o contato deve ser associado."));
    EXPECT_EQ(f.count(QStringLiteral("CONTATOS")), 0);
    EXPECT_EQ(window.focusWidget(), field("CodAss"));
    EXPECT_EQ(window.Cod, 0) << "still including: the code is the window's only after the insert";
    EXPECT_EQ(window.Codigo->text(), QStringLiteral("INC"));
    EXPECT_EQ(field("Nome")->text(), QStringLiteral("MARIA")) << "the entry stays on screen";
    reactivate();

    // With the owner's code the same record is written; empty texts become "..".
    field("CodAss")->setText(QStringLiteral("5"));
    window.BitBtn2->setFocus(Qt::TabFocusReason);
    window.BitBtn2->click();
    EXPECT_EQ(stored(1, "NOME"), QStringLiteral("MARIA"));
    EXPECT_EQ(stored(1, "TELEFONE"), QStringLiteral(".."));
    EXPECT_EQ(stored(1, "DIAMESANI"), QStringLiteral("00/00")) << "an untouched birthday";
    // The kind of owner was not touched, so the record gets the first choice, REPRESENTADA, stored
    // as 0.
    EXPECT_EQ(stored(1, "ASSOCIA").toInt(), 0);
    EXPECT_EQ(stored(1, "CODASS").toInt(), 5);
    EXPECT_EQ(field("Nome")->text(), QString()) << "the form is emptied after the save";

    // Reading the record back checks the other direction: ASSOCIA 0 becomes the choice
    // REPRESENTADA, and CODASS 5 becomes the name in NomCon.
    enterCode(QStringLiteral("1"));
    EXPECT_EQ(field("Nome")->text(), QStringLiteral("MARIA"));
    EXPECT_EQ(aQuem()->currentText(), QStringLiteral("REPRESENTADA"));
    EXPECT_EQ(nomCon(), QStringLiteral("BETA MODAS")) << "the manufacturer's name";
}

// A client's contact is written only under a code a client holds: one no client holds (the
// largest the field takes, or a longer one typed) is refused, the field ready for the client.
TEST_F(ContactsWindowTest, AClientsContactForACodeNoClientHoldsIsRefused)
{
    enterCode(QString());
    QTest::keyClicks(field("Nome"), QStringLiteral("joana"));
    aQuem()->setCurrentIndex(1);
    // The last value, 11, is an ordinary short code just beside the existing client 10, so the
    // refusal cannot rest on size alone.
    for (const char *typed : {"999999", "2147483647", "11"}) {
        SCOPED_TRACE(typed);
        f.notices.notices.clear();
        field("CodAss")->setText(QString::fromLatin1(typed));
        // QLineEdit cuts a text to its maximum length. With room for six digits, 2147483647
        // becomes 214748, and the notice names what the field kept, not what was typed.
        const QString code = field("CodAss")->text();
        window.BitBtn2->setFocus(Qt::TabFocusReason);
        window.BitBtn2->click();
        EXPECT_EQ(f.notices.notices.value(0), QStringLiteral("Não há cliente de código %1: escolha o cliente do contato (F2).").arg(code));
        EXPECT_EQ(f.count(QStringLiteral("CONTATOS")), 0);
        EXPECT_EQ(window.focusWidget(), field("CodAss"));
        reactivate();
    }

    // The name and the chosen kind are still those entered before the three refusals. The contact
    // gets code 1, so the refused attempts wrote no row and used up no code.
    field("CodAss")->setText(QStringLiteral("10"));
    window.BitBtn2->setFocus(Qt::TabFocusReason);
    window.BitBtn2->click();
    EXPECT_EQ(stored(1, "NOME"), QStringLiteral("JOANA"));
    EXPECT_EQ(stored(1, "ASSOCIA").toInt(), 1);
    EXPECT_EQ(stored(1, "CODASS").toInt(), 10);
}

TEST_F(ContactsWindowTest, EnterInAnEmptyOwnerCodeOpensTheLookupOfTheChosenKind)
{
    enterCode(QString());
    QTest::keyClicks(field("Nome"), QStringLiteral("JOAO"));
    aQuem()->setCurrentIndex(1);
    field("CodAss")->setFocus(Qt::TabFocusReason);
    // The answer is prepared before the key is pressed, because the lookup is opened and answered
    // while the key is being handled.
    clients.pick(10);
    QTest::keyClick(field("CodAss"), Qt::Key_Return);
    EXPECT_EQ(clients.inputs.size(), 1);
    EXPECT_TRUE(manufacturers.inputs.isEmpty());
    EXPECT_EQ(field("CodAss")->text(), QStringLiteral("10"));
    EXPECT_EQ(nomCon(), QStringLiteral("ZECA MODAS"));
    EXPECT_TRUE(window.BitBtn2->hasFocus()) << "the focus moved on first";

    // The birthday is put in with blanks where a user left gaps. The rewriting happens when the
    // focus leaves the field, so the focus has to go there first and then move to the button.
    field("DiaMesAni")->setFocus(Qt::TabFocusReason);
    field("DiaMesAni")->setText(QStringLiteral("7 /3 "));
    window.BitBtn2->setFocus(Qt::TabFocusReason);
    EXPECT_EQ(window.texto(QStringLiteral("DiaMesAni")), QStringLiteral("07/03")) << "rewritten when left";
    window.BitBtn2->click();
    EXPECT_EQ(stored(1, "ASSOCIA").toInt(), 1);
    EXPECT_EQ(stored(1, "CODASS").toInt(), 10);
    EXPECT_EQ(stored(1, "DIAMESANI"), QStringLiteral("07/03"));

    enterCode(QStringLiteral("1"));
    EXPECT_EQ(aQuem()->currentText(), QStringLiteral("CLIENTE"));
    EXPECT_EQ(nomCon(), QStringLiteral("ZECA MODAS")) << "the client's name";

    // F2 with "REPRESENTADA" asks the manufacturer lookup.
    aQuem()->setCurrentIndex(0);
    // CodAss still holds the client's 10 here. F2 opens the lookup although the field is filled,
    // and the picked 5 replaces the code.
    manufacturers.pick(5);
    field("CodAss")->setFocus(Qt::TabFocusReason);
    QTest::keyClick(field("CodAss"), Qt::Key_F2);
    EXPECT_EQ(field("CodAss")->text(), QStringLiteral("5"));
    EXPECT_EQ(nomCon(), QStringLiteral("BETA MODAS"));
}

TEST(ContactsBirthday, DayAndMonthAreWrittenWithTwoDigits)
{
    // A blank day or month empties the whole date, so "12/  " loses its 12 and becomes 00/00.
    // Otherwise the parts are only padded: 45/13 comes back unchanged, because diaMes does not
    // check the range.
    const std::pair<const char *, const char *> cases[] = {
        {"7 /3 ", "07/03"}, {"  /  ", "00/00"}, {"12/  ", "00/00"}, {"45/13", "45/13"}, {"07/11", "07/11"}, {" 1/ 2", "01/02"},
    };
    for (const auto &[typed, expected] : cases)
        EXPECT_EQ(TRepForDet093::diaMes(QString::fromLatin1(typed)), QString::fromLatin1(expected)) << typed;
}
