// The manufacturer window: new codes from 2, a change that keeps the columns the
// window does not show, the reserved own company, the flags row and the contacts.
#include "registrations/manufacturer_contacts.h"
#include "registrations/manufacturer_registration_022.h"
#include "data/option_flags.h"
#include "platform/question_dialog.h"
#include "tests/registrations/registration_fixture.h"
#include "ui/template/include_hint.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>

#include <gtest/gtest.h>

using namespace repquib;
using repquib::testing::RegistrationFixture;
using repquib::testing::scalar;

namespace {

// Each test starts with its own databases and an active window; rows a test needs are inserted by
// the test itself, often after the window is already open.
class ManufacturerWindowTest : public ::testing::Test {
protected:
    void SetUp() override { RegistrationFixture::showActive(&window); }

    QLineEdit *field(const char *name) { return window.edit(QString::fromLatin1(name)); }
    // Types a code as a user would and confirms it with Enter. An empty code types nothing, and
    // Enter alone then starts an inclusion.
    void enterCode(const QString &code)
    {
        if (!window.isActiveWindow())
            RegistrationFixture::showActive(&window);
        // Setting the focus on a field that already has it sends no focus event, so the work done
        // on entering the field is called directly here.
        if (window.Codigo->hasFocus())
            window.CodigoEnter(); // rows written by the test since the field was entered
        window.Codigo->setFocus();
        window.Codigo->clear();
        QTest::keyClicks(window.Codigo, code);
        QTest::keyClick(window.Codigo, Qt::Key_Return);
    }
    // Reads one column of a manufacturer straight from the table, so the checks do not depend on
    // what the window shows.
    QVariant repres(const char *column, int code) { return f.read(QStringLiteral("REPRES"), QLatin1String(column), code); }

    RegistrationFixture f;
    TRepForDet022 window{f.dm()};
};

// The table is empty at the start and the first code is still 2, since 1 is kept for the own
// company. The next one follows as 3.
TEST_F(ManufacturerWindowTest, NewManufacturersStartAtTwoWithTheirFlagsRow)
{
    for (const int expected : {2, 3}) {
        enterCode(QString());
        EXPECT_EQ(window.Codigo->text(), QStringLiteral("INC"));
        field("Nome")->setText(QStringLiteral("FABRICA %1").arg(expected));
        // Only the second manufacturer is marked, so both states of the check box are written and
        // compared.
        window.Estado->setChecked(expected == 3);
        window.BitBtn2->click();
        EXPECT_EQ(repres("NOME", expected).toString(), QStringLiteral("FABRICA %1").arg(expected));
    }
    EXPECT_EQ(repres("NOMEFANTASIA", 2).toString(), QStringLiteral("..")) << "an empty field is stored as \"..\"";
    EXPECT_EQ(repres("ITEM", 2).toString(), QStringLiteral("N"));
    EXPECT_EQ(repres("REFERENCIABANCARIA", 2).toString(), QStringLiteral(" "));
    EXPECT_EQ(repres("ESTADO", 3).toInt(), 1);
    EXPECT_EQ(repres("ESTADO", 2).toInt(), 0);
    // Saving a new manufacturer also writes a row in PAREMP under the same code, with the flags
    // all in their blank state.
    EXPECT_EQ(f.read(QStringLiteral("PAREMP"), QStringLiteral("PARAMETRO"), 3).toString(), ManufacturerFlags::blank());
}

TEST_F(ManufacturerWindowTest, AChangeKeepsTheColumnsTheWindowDoesNotShow)
{
    QString flags = ManufacturerFlags::blank();
    // One flag differs from the blank string. If the save wrote a fresh flags row, this S would be
    // lost and the comparison at the end would fail.
    flags[10] = QLatin1Char('S');
    // PEDSEQ, TIPORELATORIO, OBSERVACAO and CONPRO get values that differ from an unset column, so
    // a save that rebuilt the row from the window alone would be noticed.
    f.insert(QStringLiteral("REPRES"), {{"CODIGO", 7}, {"NOME", "VELHO"}, {"PEDSEQ", 345}, {"TIPORELATORIO", 4},
                                        {"OBSERVACAO", "OBS"}, {"CONPRO", 2}, {"ESTADO", 0}});
    f.insert(QStringLiteral("PAREMP"), {{"CODIGO", 7}, {"PARAMETRO", flags}});
    enterCode(QStringLiteral("7"));
    // Stops the test if the record was not loaded; a save after that would not be a change of
    // manufacturer 7.
    ASSERT_EQ(field("Nome")->text(), QStringLiteral("VELHO"));
    field("Nome")->setText(QStringLiteral("NOVO"));
    window.Estado->setChecked(true);
    window.BitBtn2->click();
    EXPECT_EQ(repres("NOME", 7).toString(), QStringLiteral("NOVO"));
    EXPECT_EQ(repres("ESTADO", 7).toInt(), 1);
    EXPECT_EQ(repres("PEDSEQ", 7).toInt(), 345);
    EXPECT_EQ(repres("TIPORELATORIO", 7).toInt(), 4);
    EXPECT_EQ(repres("CONPRO", 7).toInt(), 2);
    EXPECT_EQ(repres("OBSERVACAO", 7).toString(), QStringLiteral("OBS"));
    EXPECT_EQ(f.read(QStringLiteral("PAREMP"), QStringLiteral("PARAMETRO"), 7).toString(), flags);
    // Still one row: the save changed the record and did not add a second one.
    EXPECT_EQ(f.count(QStringLiteral("REPRES")), 1);
}

// Tries the three ways to reach row 1 in turn: loading by code, saving with a name typed in, and
// deleting.
TEST_F(ManufacturerWindowTest, RowOneIsNeverLoadedWrittenOrDeleted)
{
    f.insert(QStringLiteral("REPRES"), {{"CODIGO", 1}, {"NOME", "DISTRIBUIDORA"}});
    enterCode(QStringLiteral("1"));
    EXPECT_EQ(f.notices.notices.value(0), QStringLiteral("SÓMENTE OS CÓDIGO ACIMA DE 1 (RESERVADO)"));
    EXPECT_TRUE(field("Nome")->text().isEmpty());
    field("Nome")->setText(QStringLiteral("OUTRO"));
    window.BitBtn2->click();
    // Answers yes to any question, so a row that stays was not spared merely because the question
    // was declined.
    setQuestionHandler([](const QString &, bool) { return Answer::Yes; });
    window.SpeedDel->click();
    // The handler is set through a free function and would stay in force for later tests, so it is
    // put back.
    setQuestionHandler({});
    EXPECT_EQ(repres("NOME", 1).toString(), QStringLiteral("DISTRIBUIDORA"));
    EXPECT_EQ(f.count(QStringLiteral("REPRES")), 1);

    // An unknown code gets a different notice from the reserved one, so the two refusals can be
    // told apart.
    enterCode(QStringLiteral("9"));
    EXPECT_EQ(f.notices.notices.last(), codeMissingNotice(QStringLiteral("Registro Inexiste")));
}

TEST_F(ManufacturerWindowTest, DeleteAsksFirstAndSaysWhenDone)
{
    f.insert(QStringLiteral("REPRES"), {{"CODIGO", 5}, {"NOME", "SAI"}});
    enterCode(QStringLiteral("5"));
    // With No the row has to stay and the record has to remain loaded, because the second click
    // below deletes it without entering the code again.
    setQuestionHandler([](const QString &, bool) { return Answer::No; });
    window.SpeedDel->click();
    EXPECT_EQ(f.count(QStringLiteral("REPRES")), 1);
    setQuestionHandler([](const QString &, bool) { return Answer::Yes; });
    window.SpeedDel->click();
    setQuestionHandler({});
    EXPECT_EQ(f.count(QStringLiteral("REPRES")), 0);
    EXPECT_EQ(f.notices.notices.last(), QStringLiteral("REPRESENTADA E ASSOCIADOS EXLUIDOS!!!"));
    EXPECT_TRUE(window.SpeedDel->isEnabled());
}

// Both objects work on the same table and the same data module; only the manufacturer's code given
// to each keeps their contacts apart.
TEST_F(ManufacturerWindowTest, ContactsGetTableWideCodesAndChangesStayWithTheirManufacturer)
{
    ManufacturerContacts two(f.dm(), 2);
    ManufacturerContacts three(f.dm(), 3);
    // Filled by position in the order of the struct's fields, so changing that order would shift
    // these values without an error, all of them being texts.
    const ContatoFornecedor ana{"ANA", "VENDAS", "1", "2", "3", "ana@x", "00/00", "LIGAR"};
    EXPECT_EQ(two.add(ana), 1);
    // The numbering runs over the whole table: manufacturer 3's first contact gets 2, because 1 is
    // taken by manufacturer 2.
    EXPECT_EQ(three.add(ana), 2);
    ContatoFornecedor changed = ana;
    changed.Email = QStringLiteral("outra@x");
    // The code alone does not choose the row. Contact 1 exists but belongs to manufacturer 2, so
    // the call reports false.
    EXPECT_FALSE(three.change(1, changed)) << "another manufacturer's contact is not changed";
    EXPECT_TRUE(two.change(1, changed));
    // Fills the shared QContatos query, which the next checks read. It holds one record, although
    // the table has two.
    two.list();
    EXPECT_EQ(f.dm().QContatos.recordCount(), 1);
    EXPECT_EQ(f.dm().QContatos.asString(QStringLiteral("EMAIL")), QStringLiteral("outra@x"));
    EXPECT_EQ(f.dm().QContatos.asString(QStringLiteral("OBSERVACAO")), QStringLiteral("LIGAR"));
    EXPECT_TRUE(two.remove(1));
    // Contact 2 is manufacturer 3's, so it is not removed and remains as the one row counted
    // below.
    EXPECT_FALSE(two.remove(2));
    EXPECT_EQ(f.count(QStringLiteral("CONTATOS")), 1);
}

TEST_F(ManufacturerWindowTest, AnEmptyPostalCodeIsStoredAsZerosAndEscInTheContactNameClosesThePanel)
{
    // Only an entry with no digit at all is replaced by the zeros; one digit is enough to keep the
    // text as it is, blanks included.
    EXPECT_EQ(storedPostalCode(QStringLiteral("     -   ")), QStringLiteral("000000.00"));
    EXPECT_EQ(storedPostalCode(QStringLiteral("88000-100")), QStringLiteral("88000-100"));
    EXPECT_EQ(storedPostalCode(QStringLiteral("88   -   ")), QStringLiteral("88   -   ")) << "a part typed is kept";

    enterCode(QString());
    field("Nome")->setText(QStringLiteral("FABRICA"));
    window.BitBtn2->click();
    EXPECT_EQ(repres("CEP", 2).toString(), QStringLiteral("000000.00"));
    enterCode(QStringLiteral("2"));
    // Given without the hyphen, the code is stored with it.
    field("Cep")->setText(QStringLiteral("88000100"));
    window.BitBtn2->click();
    EXPECT_EQ(repres("CEP", 2).toString(), QStringLiteral("88000-100"));

    enterCode(QStringLiteral("2"));
    window.SPContatosClick();
    ASSERT_TRUE(window.TelaContatos->isVisible());
    window.NomFor->setText(QStringLiteral("ANA"));
    QTest::keyClick(window.NomFor, Qt::Key_Return);
    EXPECT_TRUE(window.Cargo->hasFocus()) << "Enter moves on";
    // Esc goes back one field at a time. Only from the first field of the panel does it close the
    // panel, and the focus returns to the manufacturer's name.
    QTest::keyClick(window.Cargo, Qt::Key_Escape);
    EXPECT_TRUE(window.NomFor->hasFocus()) << "Esc walks back";
    QTest::keyClick(window.NomFor, Qt::Key_Escape);
    EXPECT_FALSE(window.TelaContatos->isVisible());
    EXPECT_TRUE(field("Nome")->hasFocus());
}

// A manufacturer and his contact as another computer wrote them (marks of empty texts, columns
// that hold none, the postal code stored for an empty one), opened, passed field by field and
// saved as shown: neither row changes. Then a field of each typed into, one showing a mark and
// one holding none: each stores what was typed, and the rest stays.
TEST_F(ManufacturerWindowTest, AManufacturerAndHisContactSavedAsOpenedKeepTheirRows)
{
    // SITE, ESTADO and several other columns are left out, so they are null. Together with "." and
    // ".." the row has three ways to hold an empty text, and a save must not turn one into
    // another.
    f.insert(QStringLiteral("REPRES"), {{"CODIGO", 7}, {"NOME", "FABRICA SETE"}, {"NOMEFANTASIA", "."}, {"EMAIL", ".."},
                                        {"CNPJ", "11.222.333/0001-81"}, {"CEP", "000000.00"}, {"PEDSEQ", 12}});
    f.insert(QStringLiteral("PAREMP"), {{"CODIGO", 7}, {"PARAMETRO", ManufacturerFlags::blank()}});
    f.insert(QStringLiteral("CONTATOS"), {{"CODIGO", 1}, {"ASSOCIA", 0}, {"CODASS", 7}, {"NOME", "ANA"}, {"CARGO", "."},
                                          {"TELEFONE", ".."}, {"RAMAL", "."}, {"CELULAR", ".."}, {"EMAIL", "."},
                                          {"DIAMESANI", "00/00"}, {"OBSERVACAO", "."}});
    const QVariantMap key{{QStringLiteral("CODIGO"), 7}};
    const QVariantMap contactKey{{QStringLiteral("CODIGO"), 1}};
    // A row comes back as a list of texts, such as "SITE null" for a null column and "CARGO=." for
    // a value, so null and empty stay distinct in the comparison.
    const QStringList manufacturer = f.storedRow(QStringLiteral("REPRES"), key);
    const QStringList contact = f.storedRow(QStringLiteral("CONTATOS"), contactKey);
    // Makes sure the row really has nulls before the test relies on them; a default in the table
    // would make the comparison prove less.
    ASSERT_TRUE(manufacturer.contains(QStringLiteral("SITE null")));
    ASSERT_TRUE(manufacturer.contains(QStringLiteral("ESTADO null")));

    enterCode(QStringLiteral("7"));
    ASSERT_EQ(field("Nome")->text(), QStringLiteral("FABRICA SETE"));
    EXPECT_EQ(field("NomeFantasia")->text(), QString()) << "a mark shows as nothing";
    // Nome comes again at the end so that Cep, the last field of the list, is also left and runs
    // its handling on losing the focus.
    for (const char *name : {"Nome", "NomeFantasia", "Email", "Site", "Ie", "CNPJ", "Endereco", "Bairro", "Cidade", "Uf",
                             "Cep", "Nome"}) {
        window.campo(QLatin1String(name))->setFocus(Qt::TabFocusReason);
        QCoreApplication::processEvents();
    }
    window.BitBtn2->click();
    EXPECT_EQ(f.storedRow(QStringLiteral("REPRES"), key), manufacturer);

    // Enters the manufacturer again and picks the only contact. The asserts inside return from the
    // lambda alone, but they still mark the test as failed.
    const auto pickContact = [this] {
        enterCode(QStringLiteral("7"));
        window.SPContatosClick();
        ASSERT_EQ(window.DBGridItem->model()->rowCount(), 1);
        // Emits the grid's own signal with the row's index, which is what a mouse click on that
        // row would lead to.
        Q_EMIT window.DBGridItem->clicked(window.DBGridItem->model()->index(0, 0));
        ASSERT_EQ(window.NomFor->text(), QStringLiteral("ANA"));
    };
    pickContact();
    // The walk ends in NomFor for the same reason as above: the birthday has to lose the focus as
    // well.
    for (QLineEdit *e : {window.Cargo, window.Celular, window.EmailFor, window.TelFor, window.Ramal, window.Observacao,
                         window.DiaMesAni, window.NomFor}) {
        e->setFocus(Qt::TabFocusReason);
        QCoreApplication::processEvents();
    }
    window.BitBtn2Contato->click();
    EXPECT_EQ(f.storedRow(QStringLiteral("CONTATOS"), contactKey), contact);
    // Passing through unchanged fields and saving must not raise a complaint about any of the
    // marks.
    EXPECT_TRUE(f.notices.notices.isEmpty()) << f.notices.notices.join(u'|').toStdString();

    pickContact();
    window.Cargo->setFocus(Qt::TabFocusReason);
    QTest::keyClicks(window.Cargo, QStringLiteral("vendas"));
    window.BitBtn2Contato->click();
    // The expected row is the original with one entry replaced, so this checks both the typed
    // column and that the others are untouched. The typed vendas is stored in capitals.
    QStringList typedContact = contact;
    typedContact.replaceInStrings(QStringLiteral("CARGO=."), QStringLiteral("CARGO=VENDAS"));
    EXPECT_EQ(f.storedRow(QStringLiteral("CONTATOS"), contactKey), typedContact);

    window.RetForClick();
    enterCode(QStringLiteral("7"));
    field("Site")->setFocus(Qt::TabFocusReason);
    // Unlike the contact's post, the site is stored in the small letters it was typed in.
    QTest::keyClicks(field("Site"), QStringLiteral("www.sete.com"));
    window.BitBtn2->click();
    QStringList typed = manufacturer;
    typed.replaceInStrings(QStringLiteral("SITE null"), QStringLiteral("SITE=www.sete.com"));
    EXPECT_EQ(f.storedRow(QStringLiteral("REPRES"), key), typed);
}

// 00/00 is accepted as a birthday not given, but 00/05 is not: a zero day goes only with a zero
// month. Beyond the ranges, blanks, an empty text and letters are refused.
TEST(ManufacturerBirthdayTest, DayAndMonthAreChecked)
{
    for (const char *good : {"31/12", "00/00", "01/01"})
        EXPECT_TRUE(validBirthday(QLatin1String(good))) << good;
    for (const char *bad : {"32/01", "15/13", "00/05", "  /  ", "", "1a/01"})
        EXPECT_FALSE(validBirthday(QLatin1String(bad))) << bad;
}

} // namespace
