// The carrier window: the CNPJ check on leaving its field, the defaults of a new
// carrier, and the postal-code search panel that fills the address.
#include "registrations/carrier_registration_013.h"
#include "registrations/postal_code_panel.h"
#include "tests/registrations/registration_fixture.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>

#include <gtest/gtest.h>

using namespace repquib;
using repquib::testing::RegistrationFixture;

namespace {

// The type is a variant so that a row can have none. The city carries the state, "CIDADE PR" for
// instance, which lets a test see which row filled the address.
void insertCep(const RegistrationFixture &f, const char *cep, const QVariant &type, const char *street, const char *uf)
{
    f.insert(QStringLiteral("CEPQUIB"), {{QStringLiteral("CEP"), cep}, {QStringLiteral("TIPOLOGRADOURO"), type},
                                         {QStringLiteral("LOGRADOURO"), street}, {QStringLiteral("BAIRRO"), "CENTRO"},
                                         {QStringLiteral("CIDADE"), QStringLiteral("CIDADE %1").arg(uf)},
                                         {QStringLiteral("UF"), uf}});
}

// Drives the real window with key presses and clicks against databases of its own. The fixture
// member is declared before the window because the window is built on its data module and must be
// destroyed first.
class CarrierWindowTest : public ::testing::Test {
protected:
    // The rows are chosen so that each criterion changes the result: two of SC share the prefix
    // 8800, a third has no street type, and the one of PR repeats the street of the first.
    void SetUp() override
    {
        SharedQuery &company = f.dm().QTransf;
        company.setSql(QStringLiteral("update USUARIO set UF = :UF"));
        company.setParam(QStringLiteral("UF"), QStringLiteral("SC"));
        company.execSql();
        insertCep(f, "88001000", QStringLiteral("RUA"), "XV DE NOVEMBRO", "SC");
        insertCep(f, "88002000", QStringLiteral("AVENIDA"), "OLHO D'AGUA", "SC");
        insertCep(f, "89010000", QVariant(), "SEM TIPO", "SC");
        insertCep(f, "80001000", QStringLiteral("RUA"), "XV DE NOVEMBRO", "PR");
        // Qt gives keyboard focus only within an active window, and nearly every check here
        // depends on focus.
        RegistrationFixture::showActive(&window);
    }

    void reactivate() { RegistrationFixture::reactivate(&window); }
    QLineEdit *field(const char *name) { return window.edit(QString::fromLatin1(name)); }
    void enterCode(const QString &code) { RegistrationFixture::enterCode(window, code); }
    // Reads the data module's QCEP, the query the panel's searches fill, instead of the grid.
    QStringList ceps() { return RegistrationFixture::columnTexts(f.dm().QCEP, QStringLiteral("CEP")); }

    RegistrationFixture f;
    TRepForDet013 window{f.dm()};
};

} // namespace

TEST_F(CarrierWindowTest, TheCnpjMustPassItsCheckUnlessLeftWithEsc)
{
    // An empty code starts a new carrier.
    enterCode(QString());
    QTest::keyClicks(field("Descricao"), QStringLiteral("rapido sul"));
    QTest::keyClick(field("Descricao"), Qt::Key_Return);
    ASSERT_TRUE(field("Cnpj")->hasFocus());

    QTest::keyClick(field("Cnpj"), Qt::Key_Return);
    // value(0) gives an empty text when no notice came, so the check fails instead of reading past
    // the list.
    EXPECT_EQ(f.notices.notices.value(0), QStringLiteral("Cnpj inválido")) << "an empty CNPJ cannot be left forwards";
    EXPECT_EQ(window.focusWidget(), field("Cnpj"));
    reactivate();

    // The field has an input mask, so typing starts wherever the cursor stands; from position 0
    // the fourteen digits fill it completely.
    field("Cnpj")->setCursorPosition(0);
    // Only the last digit is wrong: the valid number, used further down, ends in 81.
    QTest::keyClicks(field("Cnpj"), QStringLiteral("11222333000182"));
    QTest::keyClick(field("Cnpj"), Qt::Key_Return);
    EXPECT_EQ(f.notices.notices.size(), 2) << "a wrong check digit is refused";
    reactivate();

    field("Cnpj")->setText(QStringLiteral("11222333000181"));
    // Set as bare digits, the text is read back with the punctuation of the mask.
    EXPECT_EQ(window.texto(QStringLiteral("Cnpj")), QStringLiteral("11.222.333/0001-81"));
    QTest::keyClick(field("Cnpj"), Qt::Key_Return);
    // The count still stands at 2, one notice for the empty number and one for the wrong digit, so
    // the valid one raised none.
    EXPECT_EQ(f.notices.notices.size(), 2);
    EXPECT_TRUE(field("IE")->hasFocus());

    field("Cnpj")->setFocus();
    field("Cnpj")->setText(QStringLiteral("1"));
    QTest::keyClick(field("Cnpj"), Qt::Key_Escape);
    EXPECT_TRUE(field("Descricao")->hasFocus()) << "Esc always goes back";
    EXPECT_EQ(f.notices.notices.size(), 2);

    // The Esc recorded by the CNPJ field makes the next departure from the code field close the window.
    QTest::keyClick(field("Descricao"), Qt::Key_Escape);
    ASSERT_TRUE(window.Codigo->hasFocus());
    field("Descricao")->setFocus();
    EXPECT_TRUE(window.isHidden());
}

TEST_F(CarrierWindowTest, ANewCarrierWithOnlyANameKeepsTheBareMasks)
{
    enterCode(QString());
    QTest::keyClicks(field("Descricao"), QStringLiteral("JAMEF"));
    // click() does not move the focus by itself. Moving it first makes the last field lose it, as
    // it would with a real mouse or Tab.
    window.BitBtn2->setFocus(Qt::TabFocusReason);
    window.BitBtn2->click();
    // Reads from carrier 1, the code the first carrier of an empty table receives.
    const auto stored = [this](const char *column) {
        return f.read(QStringLiteral("TRANSP"), QString::fromLatin1(column), 1).toString();
    };
    EXPECT_EQ(stored("DESCRICAO"), QStringLiteral("JAMEF"));
    for (const char *column : {"FONE", "FAX", "ENDERECO", "NUMERO", "COMPLEMENTO", "CIDADE", "BAIRRO", "UF", "CONTATO",
                               "OBS", "EMAIL", "IE"})
        EXPECT_EQ(stored(column), QStringLiteral("..")) << column;
    // The masked fields are the exception to the ".." mark: left empty, they store their blanks
    // and punctuation.
    EXPECT_EQ(stored("CEP"), QStringLiteral("     -   "));
    EXPECT_EQ(stored("CNPJ"), QStringLiteral("  .   .   /    -  "));
    EXPECT_EQ(window.Codigo->text(), QStringLiteral("1")) << "the code field keeps the code just saved";

    enterCode(QStringLiteral("1"));
    EXPECT_EQ(field("Descricao")->text(), QStringLiteral("JAMEF"));
    EXPECT_EQ(field("IE")->text(), QString()) << "stored as \"..\", shown empty";
    // What is typed into it is the whole text.
    field("IE")->setFocus(Qt::TabFocusReason);
    // Had the mark been loaded into the field, the stored text would come out as "..123".
    QTest::keyClicks(field("IE"), QStringLiteral("123"));
    window.BitBtn2->setFocus(Qt::TabFocusReason);
    window.BitBtn2->click();
    EXPECT_EQ(stored("IE"), QStringLiteral("123"));
    EXPECT_EQ(stored("FONE"), QStringLiteral("..")) << "left empty, it keeps the mark";
}

TEST_F(CarrierWindowTest, PostalCodeSearchByStateAndStreetFillsTheAddress)
{
    enterCode(QString());
    QLineEdit *endereco = field("Endereco");
    endereco->setFocus();
    QTest::keyClick(endereco, Qt::Key_F10);
    TelaCep *cep = window.telaCep();
    ASSERT_TRUE(cep->isVisible());
    EXPECT_EQ(cep->UFQuib->currentText(), QStringLiteral("SC")) << "the company's state";
    // The 26 Brazilian states and the Federal District.
    EXPECT_EQ(cep->UFQuib->count(), 27);
    EXPECT_TRUE(cep->EditCep->hasFocus());

    // The postal code is matched from its start and within the chosen state: "8800" takes in
    // 88001000 and 88002000 but not 89010000.
    QTest::keyClicks(cep->EditCep, QStringLiteral("8800"));
    EXPECT_EQ(ceps(), (QStringList{QStringLiteral("88001000"), QStringLiteral("88002000")}));
    QTest::keyClicks(cep->EditCep, QStringLiteral("2"));
    EXPECT_EQ(ceps(), QStringList{QStringLiteral("88002000")}) << "a further digit narrows the list";

    cep->EditLogradouro->setText(QStringLiteral("D'AGUA"));
    EXPECT_EQ(ceps(), QStringList{QStringLiteral("88002000")}) << "the quote is plain text";
    // A street search stands alone: 88001000 is found although the postal code typed before was
    // 88002. It ignores case and, as D'AGUA showed, also matches in the middle of a name.
    cep->EditLogradouro->setText(QStringLiteral("xv de"));
    EXPECT_EQ(ceps(), QStringList{QStringLiteral("88001000")});

    // Choosing a state does not search; the change of the street text after it does, and that is
    // when PR takes effect.
    cep->UFQuib->setCurrentText(QStringLiteral("PR"));
    cep->EditLogradouro->setText(QStringLiteral("XV"));
    EXPECT_EQ(ceps(), QStringList{QStringLiteral("80001000")}) << "the new state is read at the next search";

    // Transfers the current row and closes the panel. Street type and name are joined with a space
    // into the single address field.
    cep->SpeedButton19->click();
    EXPECT_FALSE(cep->isVisible());
    EXPECT_EQ(endereco->text(), QStringLiteral("RUA XV DE NOVEMBRO"));
    EXPECT_EQ(field("Bairro")->text(), QStringLiteral("CENTRO"));
    EXPECT_EQ(field("Cidade")->text(), QStringLiteral("CIDADE PR"));
    EXPECT_EQ(field("Uf")->text(), QStringLiteral("PR"));
    EXPECT_EQ(window.texto(QStringLiteral("Cep")), QStringLiteral("80001-000"));
    EXPECT_FALSE(f.dm().QCEP.isActive()) << "the next search reads the state again";

    // Searched again after a transfer: rows again; a row without street type gives no street.
    window.abreTelaCep();
    cep->EditLogradouro->setText(QString());
    cep->EditLogradouro->setText(QStringLiteral("SEM"));
    EXPECT_EQ(ceps(), QStringList{QStringLiteral("89010000")});
    // Opening the panel again brings back the company's state, although PR was chosen last time.
    EXPECT_EQ(cep->UFQuib->currentText(), QStringLiteral("SC"));
    // Enter in the list transfers like the button. Without a type the address is left empty, not
    // filled with "SEM TIPO", while the other fields still come from the row.
    QTest::keyClick(cep->DBGridCep, Qt::Key_Return);
    EXPECT_EQ(endereco->text(), QString());
    EXPECT_EQ(window.texto(QStringLiteral("Cep")), QStringLiteral("89010-000"));
    EXPECT_TRUE(field("Numero")->hasFocus()) << "Enter in the list moves on from the street";

    // Nothing to transfer: the address stays.
    window.abreTelaCep();
    cep->EditLogradouro->setText(QStringLiteral("NADA DISSO"));
    EXPECT_TRUE(ceps().isEmpty());
    // With no row found the transfer changes nothing and leaves the panel open; the other button
    // closes it and returns the focus to the address.
    cep->SpeedButton19->click();
    EXPECT_TRUE(cep->isVisible());
    EXPECT_EQ(window.texto(QStringLiteral("Cep")), QStringLiteral("89010-000"));
    cep->SpeedButton23->click();
    EXPECT_FALSE(cep->isVisible());
    EXPECT_TRUE(endereco->hasFocus());
}

// Calls the search without the panel, whose list offers only valid states, to show what it does
// with other text.
TEST(PostalCodeSearch, OnlyTheTwentySevenStatesAreRead)
{
    RegistrationFixture f;
    insertCep(f, "88001000", QStringLiteral("RUA"), "A", "SC");
    PostalCodeSearch search(f.dm());
    // The quotes would make the condition true for every row if they reached the SQL as they are.
    // Text that is not one of the states finds nothing, although a row of SC exists.
    search.PesquisaCep(QStringLiteral("SC') or ('1'='1"), QStringLiteral("CEP"), QString());
    EXPECT_EQ(f.dm().QCEP.recordCount(), 0);
    // Lower case is accepted, and an empty search text does not narrow the result.
    search.PesquisaCep(QStringLiteral("sc"), QStringLiteral("CEP"), QString());
    EXPECT_EQ(f.dm().QCEP.recordCount(), 1);
    // Blanks and punctuation of the mask are dropped, so a half-typed code becomes a usable
    // prefix.
    EXPECT_EQ(PostalCodeSearch::cepDigits(QStringLiteral("880  -   ")), QStringLiteral("880"));
    EXPECT_EQ(PostalCodeSearch::cepDigits(QStringLiteral("88.001-000")), QStringLiteral("88001000"));
}
