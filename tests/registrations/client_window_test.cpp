// The client window as a user drives it: load, include with the address copy, the
// tax-number checks and the delete.
#include "platform/question_dialog.h"
#include "registrations/client_entry.h"
#include "registrations/client_registration_008.h"
#include "registrations/client_tax_numbers.h"
#include "registrations/postal_code_panel.h"
#include "tests/consistency/consistency_check.h"
#include "tests/registrations/registration_fixture.h"
#include "tests/user_input.h"
#include "tests/window_driver.h"

#include <QComboBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QTableView>
#include <QRadioButton>
#include <QScreen>
#include <QTest>

#include <gtest/gtest.h>

using namespace repquib;
using repquib::testing::allowOrdersKeptByClientDeletion;
using repquib::testing::clickAsUser;
using repquib::testing::keyAsUser;
using repquib::testing::OnNextNotice;
using repquib::testing::RegistrationFixture;
using repquib::testing::typeAsUser;
using repquib::testing::WindowDriver;

namespace {

// Drives the client window through its own widgets and compares what the fields show with what the
// CLIENTE row holds afterwards. Each test calls open first and then usually leaves the code field
// Edit1: that step loads the client whose code is there, or starts a new one when the field is
// empty. From there the tests type into fields, leave them to set off their checks, and press
// GraCli1 to save or SpeedButton10 to delete. The fixture f supplies the data module the window
// works on and collects the notices the tests look up.
class ClientWindowTest : public ::testing::Test {
protected:
    // Client 5 is the only row most tests start with, which is why an unsaved client leaves the
    // count at 1 and the first one saved gets code 6.
    void SetUp() override
    {
        // The remark as an update leaves an empty one: the mark, then the line break of its line.
        f.insert(QStringLiteral("CLIENTE"), {{QStringLiteral("CODIGO"), 5}, {QStringLiteral("NOME"), QStringLiteral("LOJA CINCO")},
                                             {QStringLiteral("CGC"), QStringLiteral("11.222.333/0001-99")},
                                             {QStringLiteral("DATACADASTRO"), QDate(2020, 5, 6)},
                                             {QStringLiteral("SITE"), QStringLiteral("..")},
                                             {QStringLiteral("OBSERVACAO"), QStringLiteral("..\r\n")}});
    }
    // The delete test installs a handler that captures its local variables by reference. They are
    // gone once the test body returns, so the handler must not outlive it.
    void TearDown() override { setQuestionHandler({}); }

    // The code is handed over before the window is shown. With 0 no client is handed in, and
    // leaving the empty code field starts a new one.
    void open(int client = 0)
    {
        window.CodCliTra = client;
        window.Cod = client;
        RegistrationFixture::showActive(&window);
    }
    void reactivate() { RegistrationFixture::reactivate(&window); }
    // Return is sent straight to the given field, whichever widget has the focus, and the field's
    // leaving checks run from there.
    void leave(QWidget *field)
    {
        reactivate();
        QTest::keyClick(field, Qt::Key_Return);
    }
    // Replaces the field's text but stays in the field, so a check made on leaving runs only at a
    // later leave or focus change. An empty text just clears the field.
    void type(QLineEdit *field, const QString &text)
    {
        reactivate();
        field->setFocus(Qt::TabFocusReason);
        field->clear();
        QTest::keyClicks(field, text);
    }

    // Must be declared before the window: members are built in this order and destroyed in
    // reverse, so the data module exists for as long as the window uses it.
    RegistrationFixture f;
    TRepForDet008 window{f.dm()};
    // Looks a field up by its object name. A name the window doesn't have gives null, and the
    // callers use the result unchecked.
    QLineEdit *e(const char *name) { return window.findChild<QLineEdit *>(QLatin1String(name)); }
    QPushButton *b(const char *name) { return window.findChild<QPushButton *>(QLatin1String(name)); }
};

} // namespace

TEST_F(ClientWindowTest, AClientHandedInLoadsWithItsStoredTaxNumberAndSavesItUnchanged)
{
    open(5);
    ASSERT_EQ(e("Edit1")->text(), QStringLiteral("5"));
    leave(e("Edit1"));
    EXPECT_EQ(e("Nome")->text(), QStringLiteral("LOJA CINCO"));
    EXPECT_EQ(e("DataCadastro")->text(), QStringLiteral("06/05/2020"));
    EXPECT_EQ(e("Cgc")->text(), QStringLiteral("11.222.333/0001-99")) << "shown as stored, wrong check digits and all";
    EXPECT_EQ(e("Site")->text(), QString()) << "the stored mark of an empty text shows as an empty field";

    auto *remark = window.findChild<QPlainTextEdit *>(QStringLiteral("Observacao"));
    EXPECT_EQ(remark->toPlainText(), QString()) << "a remark the update left empty shows empty";

    type(e("NomeFan"), QStringLiteral("fantasia"));
    EXPECT_EQ(e("NomeFan")->text(), QStringLiteral("FANTASIA"));
    // Typing at the end appends to whatever the remark holds. A leftover mark or line break would
    // therefore come before the typed words and show up in the stored text checked below.
    remark->moveCursor(QTextCursor::End);
    QTest::keyClicks(remark, QStringLiteral("ENTREGAR PELA MANHA"));
    b("GraCli1")->click();
    // ErroGra is 0 after a save that went through. The collected notices are printed on failure,
    // since they tell why the save was refused.
    EXPECT_EQ(window.ErroGra, 0) << f.notices.notices.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(f.read(QStringLiteral("CLIENTE"), QStringLiteral("NOMEFAN"), 5).toString(), QStringLiteral("FANTASIA"));
    EXPECT_EQ(f.read(QStringLiteral("CLIENTE"), QStringLiteral("OBSERVACAO"), 5).toString(), QStringLiteral("ENTREGAR PELA MANHA"));
    EXPECT_EQ(f.read(QStringLiteral("CLIENTE"), QStringLiteral("SITE"), 5).toString(), QStringLiteral(".."))
        << "left empty, it keeps the mark";
    EXPECT_EQ(f.read(QStringLiteral("CLIENTE"), QStringLiteral("CGC"), 5).toString(), QStringLiteral("11.222.333/0001-99"));

    // No client has code 77. Besides the notice, the name of client 5 has to go from the screen,
    // or it would stand beside a code that isn't its own.
    type(e("Edit1"), QStringLiteral("77"));
    leave(e("Edit1"));
    EXPECT_TRUE(f.notices.notices.contains(unknownClientMessage()));
    EXPECT_TRUE(e("Nome")->text().isEmpty());
}

TEST_F(ClientWindowTest, ANewClientCopiesItsAddressAndNeedsAValidTaxNumber)
{
    // INC stands in the code field until the save replaces it with the real code, which is 6 here.
    open();
    leave(e("Edit1"));
    EXPECT_EQ(e("Edit1")->text(), QStringLiteral("INC"));
    type(e("Nome"), QStringLiteral("NOVA"));
    leave(e("Nome"));
    leave(e("NomeFan"));
    EXPECT_EQ(e("DataCadastro")->text(), QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy")))
        << "entering the registration date of a new client fills in today";
    // Leaving the number copies it to the billing and delivery addresses, whose own number fields
    // are still empty.
    type(e("Numero"), QStringLiteral("120"));
    leave(e("Numero"));
    EXPECT_EQ(e("NumeroCob")->text(), QStringLiteral("120"));
    EXPECT_EQ(e("NumeroEnt")->text(), QStringLiteral("120"));

    // The tax number is still empty at this point, so the save is refused and the count stays at
    // the one client from SetUp.
    b("GraCli1")->click();
    EXPECT_TRUE(f.notices.notices.contains(QStringLiteral("Cnpj/Cpf inválido!\nUm cliente só é gravado com um CNPJ ou um CPF "
                                                        "válido: digite-o no campo do CNPJ (F2 nesse campo troca para CPF).")))
        << f.notices.notices.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(f.count(QStringLiteral("CLIENTE")), 1);
    EXPECT_EQ(e("Nome")->text(), QStringLiteral("NOVA")) << "what was typed stays";

    // The digits are typed bare and the field adds the punctuation. The check digits are right:
    // the weighted sum of the first twelve digits is 102, which leaves 3 when divided by 11, so
    // the first is 11 - 3 = 8. With the 8 included the second sum is 120, which leaves 10, so the
    // second is 1.
    type(e("Cgc"), QStringLiteral("11222333000181"));
    leave(e("Cgc"));
    EXPECT_EQ(e("CgcCob")->text(), QStringLiteral("11.222.333/0001-81"));
    b("GraCli1")->click();
    EXPECT_EQ(e("Edit1")->text(), QStringLiteral("6"));
    EXPECT_EQ(f.read(QStringLiteral("CLIENTE"), QStringLiteral("NUMEROENT"), 6).toString(), QStringLiteral("120"));
    EXPECT_EQ(f.read(QStringLiteral("CLIENTE"), QStringLiteral("CGC"), 6).toString(), QStringLiteral("11.222.333/0001-81"));
    // The contact was never typed, and an empty text is stored as the mark, not as null.
    EXPECT_EQ(f.read(QStringLiteral("CLIENTE"), QStringLiteral("CONTATO"), 6).toString(), QStringLiteral(".."));

    // The same number for another new client is already taken.
    type(e("Edit1"), QString());
    // Leaving the emptied code field starts another new client. The duplicate is then reported as
    // soon as the tax number is left, with no save needed.
    leave(e("Edit1"));
    type(e("Cgc"), QStringLiteral("11222333000181"));
    leave(e("Cgc"));
    EXPECT_TRUE(f.notices.notices.contains(QStringLiteral("CNPJ/CNPF já cadastrado")))
        << f.notices.notices.join(QLatin1Char('|')).toStdString() << " code " << e("Edit1")->text().toStdString()
        << " cgc " << e("Cgc")->text().toStdString() << " cod " << window.Cod;
}

// The first F2 in the tax number of a new client on a fresh computer gives the CPF; the next the CNPJ.
TEST_F(ClientWindowTest, F2SwitchesTheTaxNumberToTheOtherFormAtOnce)
{
    open();
    leave(e("Edit1"));
    ASSERT_EQ(e("Edit1")->text(), QStringLiteral("INC"));
    const auto *label = window.findChild<QLabel *>(QStringLiteral("Label8"));
    // The order of the two cases matters: each F2 switches from the form the one before it left,
    // first to the CPF and then back to the CNPJ.
    for (const auto &[caption, mask] : {std::pair{"CNPF F2 muda formato", TaxMask::Cpf},
                                       std::pair{"CNPJ F2 muda formato", TaxMask::Cnpj}}) {
        type(e("Cgc"), QString());
        QTest::keyClick(e("Cgc"), Qt::Key_F2);
        EXPECT_EQ(label->text(), QLatin1String(caption));
        // One F2 in the main tax number has to change the mask of the billing and delivery numbers
        // too, since the number is copied into them.
        for (const char *field : {"Cgc", "CgcCob", "CgcEnt"})
            EXPECT_EQ(e(field)->inputMask(), taxInputMask(mask)) << field;
    }
}

// A client another computer wrote with marks of empty texts and columns holding none, opened,
// its fields passed one by one and saved as shown: not a column of its row changes. Then a few
// fields typed into, among them one showing a mark and one holding none: each stores what was
// typed, and the rest of the row stays as it was.
TEST_F(ClientWindowTest, AClientSavedAsOpenedKeepsItsWholeRowAndTypedFieldsStoreWhatWasTyped)
{
    // The save clears the list's selection mark: the row starts without one.
    f.insert(QStringLiteral("CLIENTE"), {{QStringLiteral("CODIGO"), 6}, {QStringLiteral("NOME"), QStringLiteral("LOJA SEIS")},
                                         {QStringLiteral("NOMEFAN"), QStringLiteral(".")},
                                         {QStringLiteral("CGC"), QStringLiteral("11.222.333/0001-81")},
                                         {QStringLiteral("IE"), QStringLiteral("..")}, {QStringLiteral("RUA"), QStringLiteral(".")},
                                         {QStringLiteral("TELEFONE"), QStringLiteral(".")}, {QStringLiteral("EMAIL"), QStringLiteral("..")},
                                         {QStringLiteral("SITE"), QStringLiteral(".")},
                                         {QStringLiteral("REFERENCIACOMERCIAL"), QStringLiteral(".")},
                                         {QStringLiteral("SELECIONADO"), 0}, {QStringLiteral("TIPPED"), 0}});
    const QVariantMap key{{QStringLiteral("CODIGO"), 6}};
    // Each column is one text of this list, "NAME=value" or "NAME null", so comparing two lists
    // compares the whole row and tells an empty text from null.
    const QStringList before = f.storedRow(QStringLiteral("CLIENTE"), key);
    // These two nulls are the ones a visit could easily fill: a new client's date field proposes
    // today, and an emptied code field turns into 0. The asserts make sure the row really starts
    // with them.
    ASSERT_TRUE(before.contains(QStringLiteral("DATACADASTRO null")));
    ASSERT_TRUE(before.contains(QStringLiteral("CODVEN null")));

    open(6);
    leave(e("Edit1"));
    ASSERT_EQ(e("Nome")->text(), QStringLiteral("LOJA SEIS"));
    // The postal code's input mask leaves its hyphen in the text even when nothing is entered, so
    // the hyphen is removed before the comparison.
    for (const char *name : {"NomeFan", "Site", "Rua", "Cep"})
        EXPECT_EQ(e(name)->text().remove(QLatin1Char('-')), QString()) << name << " shows nothing";
    // Giving each field the focus in turn runs its entering code and the leaving code of the field
    // before it, which is where a value could be changed unasked.
    for (const char *name : {"Nome", "NomeFan", "DataCadastro", "Ie", "Cgc", "Contato", "Rua", "Numero", "Cep",
                             "Telefone", "Email", "CodigoTransportadora", "CodigoRegiao", "CodVen", "CodGru", "Site"}) {
        e(name)->setFocus(Qt::TabFocusReason);
        WindowDriver::settle(window);
    }
    b("GraCli1")->click();
    EXPECT_EQ(window.ErroGra, 0) << f.notices.notices.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(f.storedRow(QStringLiteral("CLIENTE"), key), before);

    type(e("Site"), QStringLiteral("www.loja.com"));
    type(e("Contato"), QStringLiteral("ANA"));
    type(e("NomeFan"), QStringLiteral("SEIS"));
    b("GraCli1")->click();
    EXPECT_EQ(window.ErroGra, 0) << f.notices.notices.join(QLatin1Char('|')).toStdString();
    QStringList expected = before;
    expected.replaceInStrings(QStringLiteral("SITE=."), QStringLiteral("SITE=www.loja.com"));
    expected.replaceInStrings(QStringLiteral("CONTATO null"), QStringLiteral("CONTATO=ANA"));
    expected.replaceInStrings(QStringLiteral("NOMEFAN=."), QStringLiteral("NOMEFAN=SEIS"));
    EXPECT_EQ(f.storedRow(QStringLiteral("CLIENTE"), key), expected);
}

// A tax number cut short, then clicks into other fields with typing at once, as a user does
// before reading the notice: the number is never changed by what was meant for the others.
TEST_F(ClientWindowTest, KeysTypedAfterARefusedTaxNumberLandInTheFieldsTheUserMovedTo)
{
    open();
    leave(e("Edit1"));
    type(e("Nome"), QStringLiteral("LOJA NOVA"));
    f.notices.closes = false; // the user answers the notices here
    e("Cgc")->setFocus(Qt::TabFocusReason);
    // Entering a masked field can leave the cursor elsewhere, so it is put at the start for the
    // digits to fill the mask from its first place.
    e("Cgc")->home(false);
    typeAsUser(QStringLiteral("12345679"));
    // displayText keeps the blanks of the mask as underscores, which text() would drop. The eight
    // digits fill "12.345.679" and leave six places open, so the number counts as cut short.
    ASSERT_EQ(e("Cgc")->displayText(), QStringLiteral("12.345.679/____-__"));

    // Has to be set up before the click, because the click makes the field lose the focus and so
    // brings up the notice during which these keys are typed.
    OnNextNotice notice([] { typeAsUser(QStringLiteral("99")); });
    clickAsUser(e("CodVen"));
    WindowDriver::settle(window);
    EXPECT_EQ(e("Cgc")->displayText(), QStringLiteral("12.345.679/____-__"));
    EXPECT_EQ(e("CodVen")->text(), QStringLiteral("99"));
    // The keys go to the field that was clicked, but the focus itself returns to the refused
    // number, so that it can be corrected.
    EXPECT_EQ(window.focusWidget(), e("Cgc")) << "the refused number keeps the keyboard";

    OnNextNotice again([] { typeAsUser(QStringLiteral("55")); });
    clickAsUser(e("Email"));
    WindowDriver::settle(window);
    // A second refusal must behave like the first: the new keys go to the newly clicked field, and
    // the 99 typed earlier stays where it was.
    EXPECT_EQ(e("Cgc")->displayText(), QStringLiteral("12.345.679/____-__"));
    EXPECT_EQ(e("Email")->text(), QStringLiteral("55"));
    EXPECT_EQ(e("CodVen")->text(), QStringLiteral("99"));

    // A Tab typed while the notice shows would leave a field the keyboard never reached: it and
    // what follows it are dropped.
    e("Cgc")->setCursorPosition(11);
    // The cursor is at position 11, just behind the slash, because "12.345.679/" is 11 characters
    // long. The 0 therefore fills the first blank and gives "12.345.679/0___-__", still too short
    // to be accepted.
    typeAsUser(QStringLiteral("0"));
    OnNextNotice tab([] { typeAsUser(QStringLiteral("J\tK")); });
    keyAsUser(Qt::Key_Tab); // on to the contact
    WindowDriver::settle(window);
    EXPECT_EQ(e("Cgc")->displayText(), QStringLiteral("12.345.679/0___-__"));
    EXPECT_EQ(e("Contato")->text(), QStringLiteral("J"));
    // One notice for each of the three attempts to leave the field: two clicks and a Tab. A longer
    // list would mean that moving the focus back had set off the check again.
    EXPECT_EQ(f.notices.notices, QStringList(3, invalidTaxNumberMessage()));
    EXPECT_EQ(f.count(QStringLiteral("CLIENTE")), 1) << "nothing saved";
}

// "Segmento" comes with the first save: "Grava" stays under the pointer, "Deleta" away from it.
TEST_F(ClientWindowTest, GravaStaysWhereItWasAfterTheFirstSave)
{
    open();
    leave(e("Edit1"));
    type(e("Nome"), QStringLiteral("NOVA"));
    leave(e("Nome"));
    leave(e("NomeFan"));
    type(e("Cgc"), QStringLiteral("11222333000181"));
    leave(e("Cgc"));
    WindowDriver::settle(window);
    ASSERT_FALSE(b("AssocSegmento")->isVisible());
    // Taken in window coordinates, so the comparison after the save holds even if the button's
    // parent widget has moved.
    const QRect grava(b("GraCli1")->mapTo(&window, QPoint()), b("GraCli1")->size());

    b("GraCli1")->click();
    ASSERT_EQ(f.count(QStringLiteral("CLIENTE")), 2);
    WindowDriver::settle(window);
    EXPECT_TRUE(b("AssocSegmento")->isVisible());
    EXPECT_EQ(QRect(b("GraCli1")->mapTo(&window, QPoint()), b("GraCli1")->size()), grava);
    // A second click at the same spot must not hit the delete button, so that button may not
    // overlap the place where the save button was before the save.
    EXPECT_FALSE(QRect(b("SpeedButton10")->mapTo(&window, QPoint()), b("SpeedButton10")->size()).intersects(grava));
}

TEST_F(ClientWindowTest, SavingWithoutARegistrationDateNamesTheFieldAndProposesToday)
{
    open();
    leave(e("Edit1"));
    type(e("Nome"), QStringLiteral("NOVA"));
    type(e("Cgc"), QStringLiteral("11222333000181")); // the date field was never entered
    leave(e("Cgc"));
    // An empty date field still holds the slashes of its mask, so they are removed before testing
    // for emptiness.
    ASSERT_TRUE(e("DataCadastro")->text().trimmed().remove(QLatin1Char('/')).isEmpty());

    reactivate();
    // The first press writes nothing: it fills in today, names the field in a notice and moves the
    // focus there, so that the user can still change the date. Only the second press saves.
    b("GraCli1")->click();
    EXPECT_EQ(f.notices.notices.value(0), registrationDateProposedMessage());
    EXPECT_TRUE(f.notices.notices.value(0).contains(QStringLiteral("\"Dt. de cadastro\"")));
    EXPECT_EQ(e("DataCadastro")->text(), QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy")));
    EXPECT_EQ(window.focusWidget(), e("DataCadastro"));
    EXPECT_EQ(f.count(QStringLiteral("CLIENTE")), 1) << "nothing saved yet";

    b("GraCli1")->click();
    EXPECT_EQ(f.count(QStringLiteral("CLIENTE")), 2);
    EXPECT_EQ(f.read(QStringLiteral("CLIENTE"), QStringLiteral("DATACADASTRO"), 6).toDate(), QDate::currentDate());
}

TEST_F(ClientWindowTest, DeletingAClientWithOrdersAsksTwice)
{
    // These two rows belong to client 5 in different ways: the one in CLIBAN goes when the client
    // is deleted, while the order in CAPPED stays and is what brings up the second question.
    f.insert(QStringLiteral("CLIBAN"), {{QStringLiteral("CODCLI"), 5}, {QStringLiteral("SEQ"), 1}});
    f.insert(QStringLiteral("CAPPED"), {{QStringLiteral("PEDIDO"), 1}, {QStringLiteral("CODIGOCLIENTE"), 5}});
    QStringList asked;
    Answer second = Answer::No;
    // The first question is always answered with Yes. The answer to the next is read from a
    // variable captured by reference, so the test can change it between the two deletions without
    // a new handler.
    setQuestionHandler([&](const QString &text, bool) {
        asked << text;
        return asked.size() == 1 ? Answer::Yes : second;
    });
    open(5);
    leave(e("Edit1"));
    b("SpeedButton10")->click();
    EXPECT_EQ(asked, QStringList({QStringLiteral("Elimina Registro?"), QStringLiteral("Cliente com pedidos - Confirma exclusão?")}));
    EXPECT_EQ(f.count(QStringLiteral("CLIENTE")), 1) << "No keeps the client";

    // Empties the list so that the handler again takes the coming question for the first one.
    asked.clear();
    second = Answer::Yes;
    b("SpeedButton10")->click();
    // The order that stays still names client 5, which no longer has a row in CLIENTE.
    allowOrdersKeptByClientDeletion(f.databases().folder(), 5);
    EXPECT_EQ(f.count(QStringLiteral("CLIENTE")), 0);
    EXPECT_EQ(f.count(QStringLiteral("CLIBAN")), 0);
    EXPECT_EQ(f.count(QStringLiteral("CAPPED")), 1) << "the orders stay";
    EXPECT_TRUE(f.notices.notices.contains(QStringLiteral("Registro Excluído!")));
    EXPECT_TRUE(e("Edit1")->text().isEmpty());
}

TEST_F(ClientWindowTest, CodeFieldsRefuseUnknownCodesAndEnterInTheRegionGoesToTheStreet)
{
    f.insertCodes(QStringLiteral("REGIAO"), QStringLiteral("DESCRICAO"), {{3, QStringLiteral("NORTE")}});
    open(5);
    leave(e("Edit1"));
    struct Case {
        const char *field;
        const char *message;
    };
    // The expected texts differ in their exclamation marks from field to field, so each case
    // carries its own.
    for (const Case &c : {Case{"CodigoTransportadora", "Registro Inexiste!"}, Case{"CodGru", "Registro Inexiste!!!"},
                          Case{"CodVen", "Registro Inexiste!"}}) {
        // Without this, value(0) below would still be the notice of the field before.
        f.notices.notices.clear();
        type(e(c.field), QStringLiteral("999"));
        leave(e(c.field));
        EXPECT_EQ(f.notices.notices.value(0), QString::fromUtf8(c.message)) << c.field;
        EXPECT_EQ(window.focusWidget(), e(c.field)) << c.field;
        // Despite its name, ErrCgc is also set when one of these code fields refuses its value. It
        // is back to 0 once a valid code is accepted, as the end of the test checks.
        EXPECT_EQ(window.ErrCgc, 1) << c.field;
        type(e(c.field), QString());
        // An emptied code is accepted and shown as 0, which lets the user out of the field after a
        // refusal.
        leave(e(c.field));
        EXPECT_EQ(e(c.field)->text(), QStringLiteral("0")) << "an empty code names no row";
    }

    f.notices.notices.clear();
    // REGIAO holds only code 3, so 9 is refused. Once 3 is accepted, its description shows in LR
    // and the focus goes on to the street.
    type(e("CodigoRegiao"), QStringLiteral("9"));
    leave(e("CodigoRegiao"));
    EXPECT_EQ(window.focusWidget(), e("CodigoRegiao")) << "a refused region keeps the focus";
    type(e("CodigoRegiao"), QStringLiteral("3"));
    leave(e("CodigoRegiao"));
    EXPECT_EQ(window.focusWidget(), e("Rua"));
    EXPECT_EQ(window.findChild<QLabel *>(QStringLiteral("LR"))->text(), QStringLiteral("NORTE"));
    EXPECT_EQ(window.ErrCgc, 0);
}

TEST_F(ClientWindowTest, SituationChoicesRoundTripAndSegmentsAreOfferedForAStoredClientOnly)
{
    open();
    leave(e("Edit1"));
    e("Nome")->setFocus(Qt::TabFocusReason);
    // isHidden tells whether the button itself was hidden, whereas isVisible would also be false
    // if one of its parents weren't showing.
    EXPECT_TRUE(b("AssocSegmento")->isHidden()) << "a new client has no segments yet";

    type(e("Edit1"), QStringLiteral("5"));
    leave(e("Edit1"));
    e("Nome")->setFocus(Qt::TabFocusReason);
    EXPECT_FALSE(b("AssocSegmento")->isHidden());
    window.findChild<QRadioButton *>(QStringLiteral("SitCli3"))->setChecked(true);
    window.findChild<QRadioButton *>(QStringLiteral("SitEmail1"))->setChecked(true);
    b("GraCli1")->click();
    EXPECT_EQ(f.read(QStringLiteral("CLIENTE"), QStringLiteral("SITUACAO"), 5).toInt(), 3);
    EXPECT_EQ(f.read(QStringLiteral("CLIENTE"), QStringLiteral("SITEMAIL"), 5).toInt(), 1);
    // No choice was made in this group, so the client gets 0, and the reload below shows it as
    // SitIpi0.
    EXPECT_EQ(f.read(QStringLiteral("CLIENTE"), QStringLiteral("SITIPI"), 5).toInt(), 0);

    // Loading the client again makes the choices come from the stored row, not from the buttons
    // set above.
    type(e("Edit1"), QStringLiteral("5"));
    leave(e("Edit1"));
    EXPECT_TRUE(window.findChild<QRadioButton *>(QStringLiteral("SitCli3"))->isChecked());
    EXPECT_TRUE(window.findChild<QRadioButton *>(QStringLiteral("SitIpi0"))->isChecked());
}

TEST_F(ClientWindowTest, PostalCodeTransferFocusesTheStreetOrMovesOnAndPageOneWithoutANameGoesToTheCode)
{
    f.insert(QStringLiteral("CEPQUIB"), {{QStringLiteral("CEP"), "88001000"}, {QStringLiteral("TIPOLOGRADOURO"), "RUA"},
                                         {QStringLiteral("LOGRADOURO"), "XV"}, {QStringLiteral("BAIRRO"), "CENTRO"},
                                         {QStringLiteral("CIDADE"), "FLORIPA"}, {QStringLiteral("UF"), "SC"}});
    open(5);
    leave(e("Edit1"));
    // Repeats the whole way into the panel for each way out of it: F10 in the street, then the
    // state and the street name. The name is cleared first because setting a QLineEdit to the text
    // it already holds emits no change signal, and XV may be left from the search before.
    const auto search = [this] {
        reactivate();
        e("Rua")->setFocus(Qt::TabFocusReason);
        QTest::keyClick(e("Rua"), Qt::Key_F10);
        window.PainelCep->UFQuib->setCurrentText(QStringLiteral("SC"));
        window.PainelCep->EditLogradouro->clear();
        window.PainelCep->EditLogradouro->setText(QStringLiteral("XV"));
    };
    search();
    window.PainelCep->SpeedButton19->click();
    // The street is put together from the type and the name of the row found: RUA and XV give "RUA
    // XV".
    EXPECT_EQ(e("Rua")->text(), QStringLiteral("RUA XV"));
    EXPECT_TRUE(e("Rua")->hasFocus()) << "TRANSFERE leaves the focus on the street";
    search();
    // Enter in the list takes the same row as the button does, but the focus ends up one field
    // further on.
    QTest::keyClick(window.PainelCep->DBGridCep, Qt::Key_Return);
    EXPECT_TRUE(e("Numero")->hasFocus()) << "Enter in the list moves on to the number";
    search();
    window.PainelCep->SpeedButton23->click();
    EXPECT_TRUE(e("Rua")->hasFocus()) << "FECHA goes back to the street";

    // Page 2 and back with no client on screen: the code field, emptied.
    reactivate();
    e("Edit1")->setFocus(Qt::TabFocusReason);
    // The name is emptied while a code is still in its field. Coming back to page 1 then treats
    // the window as having no client, even though 77 was there.
    window.MostraPagina2();
    e("Nome")->clear();
    e("Edit1")->setText(QStringLiteral("77"));
    window.MostraPagina1();
    EXPECT_TRUE(e("Edit1")->hasFocus());
    EXPECT_TRUE(e("Edit1")->text().isEmpty());
}

// On a laptop's screen (the test runs on one of 1366 x 768, see CMakeLists.txt) the buttons of
// the first page, "Grava" and "Deleta", are in view without scrolling.
TEST_F(ClientWindowTest, GravaAndDeletaAreInViewOnALaptopScreen)
{
    const QScreen *screen = QGuiApplication::primaryScreen();
    // The result would say nothing on a lower screen, so the test is skipped there instead of
    // failing.
    if (screen->size().height() < 768)
        GTEST_SKIP() << "a screen lower than a laptop's";
    open();
    WindowDriver::settle(window);
    const QWidget *view = window.ScrollBox1->viewport();
    for (const char *name : {"GraCli1", "SpeedButton10"}) {
        const QWidget *shown = b(name);
        // Measured against the scroll area's viewport, so a button that has to be scrolled to
        // falls outside its rectangle. The whole button must be inside, not just a part of it.
        const QRect where(shown->mapTo(view, QPoint()), shown->size());
        EXPECT_TRUE(view->rect().contains(where)) << name << " at " << where.y() << "+" << where.height()
                                                  << " in a view " << view->height() << " high";
    }
}

