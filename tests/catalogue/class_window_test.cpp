// The class registration: one numbering over all manufacturers, manufacturer 0's
// general classes, the placeholders of an empty class and the collection panel.
#include "catalogue/class_registration_024.h"
#include "data/shared_query.h"
#include "tests/registrations/registration_fixture.h"
#include "tests/reports/stand_in_lookup.h"

#include <QComboBox>
#include <QLabel>
#include <QHeaderView>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

using namespace repquib;
using namespace repquib::testing;

namespace {

// Runs the class window against a small catalogue. The window is built with the fixture object, so
// SetUp adds the rows after its construction but before it is shown.
class ClassWindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        f.insertCodes(QStringLiteral("REPRES"), QStringLiteral("NOME"), {{5, QStringLiteral("CINCO")}, {7, QStringLiteral("SETE")}});
        // Code 3 is left out on purpose of the numbering: the next code must come from the highest
        // one, 4, and so be 5. Class 4 belongs to manufacturer 0 and is the single general class.
        for (const auto &[code, rep] : std::vector<std::pair<int, int>>{{1, 5}, {2, 5}, {4, 0}})
            f.insert(QStringLiteral("CLASSE"), {{QStringLiteral("CODIGO"), code}, {QStringLiteral("REPRESENTADA"), rep},
                                                {QStringLiteral("DESCRICAO"), QStringLiteral("CLASSE %1").arg(code)}});
        // The two collections belong to different manufacturers, so a list for one of them shows
        // whether the other's is filtered out.
        f.insert(QStringLiteral("LINHA"), {{QStringLiteral("CODIGO"), 1}, {QStringLiteral("REPRESENTADA"), 7},
                                           {QStringLiteral("DESCRICAO"), QStringLiteral("INVERNO")}});
        f.insert(QStringLiteral("LINHA"), {{QStringLiteral("CODIGO"), 2}, {QStringLiteral("REPRESENTADA"), 5},
                                           {QStringLiteral("DESCRICAO"), QStringLiteral("OUTRA")}});
        RegistrationFixture::showActive(&window);
    }
    QLineEdit *field(const char *name) { return window.edit(QString::fromLatin1(name)); }
    // Enters a text the way a user does, ending with Enter so that the field's own check runs.
    // Focus needs an active window, hence the activation first; the old text is cleared because
    // typed keys would otherwise be added to it.
    void type(QLineEdit *edit, const QString &text)
    {
        if (!window.isActiveWindow())
            RegistrationFixture::showActive(&window);
        edit->setFocus();
        edit->clear();
        QTest::keyClicks(edit, text);
        QTest::keyClick(edit, Qt::Key_Return);
    }
    QString value(const char *column, int code)
    {
        return f.read(QStringLiteral("CLASSE"), QString::fromLatin1(column), code).toString();
    }

    // The order matters: the lookup and the window both use the fixture's data module, so the
    // fixture must be built before them and destroyed after them.
    RegistrationFixture f;
    StandInLookup lookup{23, f.dm().QRep, QStringLiteral("select * from REPRES")};
    TRepForDet024 window{f.dm()};
};

} // namespace

// Walks through one new entry from the empty code to the stored row, and reads that row back under
// code 5, one above the highest seeded code.
TEST_F(ClassWindowTest, ANewClassTakesTheTablesNextCodeAndItsCollectionsName)
{
    type(window.Codigo, QString());
    // An empty code puts the window into its new-entry state, shown by this text in place of a
    // number.
    ASSERT_EQ(window.Codigo->text(), QStringLiteral("INC"));
    EXPECT_EQ(window.choice(QStringLiteral("Condicao"))->currentIndex(), 0) << "a new class starts active";
    type(field("Representada"), QStringLiteral("7"));
    EXPECT_EQ(window.label(QStringLiteral("LR"))->text(), QStringLiteral("SETE"));
    EXPECT_EQ(window.query().recordCount(), 0) << "manufacturer 7 has no class yet";

    window.MostraColecoes();
    // Only INVERNO belongs to manufacturer 7. OUTRA is manufacturer 5's, and no collection is
    // seeded under manufacturer 0, so one entry remains.
    ASSERT_EQ(window.GridCon->count(), 1) << "manufacturer 7's collections and the general ones";
    window.EscolheColecao();
    EXPECT_EQ(field("Colecao")->text(), QStringLiteral("INVERNO"));
    window.BitBtn2->click();
    EXPECT_EQ(value("REPRESENTADA", 5), QStringLiteral("7"));
    EXPECT_EQ(value("COLECAO", 5), QStringLiteral("INVERNO"));
    // Neither the description nor the legend was typed, so both are stored as the placeholder.
    EXPECT_EQ(value("DESCRICAO", 5), QStringLiteral(".."));
    EXPECT_EQ(value("LEGENDA", 5), QStringLiteral(".."));
    EXPECT_EQ(value("DESATIVADA", 5), QStringLiteral("0"));
}

TEST_F(ClassWindowTest, TheListShowsItsHeadingsWhole)
{
    const QHeaderView *header = window.DBGrid1->horizontalHeader();
    // Stops here on another column count, because a loop over an empty header would pass without
    // checking a width.
    ASSERT_EQ(header->count(), 5);
    for (int column = 0; column < header->count(); ++column)
        EXPECT_GE(header->sectionSize(column), header->sectionSizeHint(column))
            << window.DBGrid1->model()->headerData(column, Qt::Horizontal).toString().toStdString();
}

TEST_F(ClassWindowTest, ManufacturerZeroListsTheGeneralClasses)
{
    type(window.Codigo, QString());
    type(field("Representada"), QStringLiteral("0"));
    EXPECT_EQ(window.label(QStringLiteral("LR"))->text(), QStringLiteral("Sem Representada"));
    // Classes 1 and 2 belong to manufacturer 5, which leaves class 4.
    EXPECT_EQ(window.query().recordCount(), 1);
    EXPECT_EQ(window.query().asInteger(QStringLiteral("CODIGO")), 4);

    type(field("Representada"), QStringLiteral("9"));
    // Comparing the whole list also shows that manufacturer 0 raised no notice earlier on. Code 9
    // is unknown because only 5 and 7 are seeded.
    EXPECT_EQ(f.notices.notices, QStringList{QStringLiteral("Código Inexiste")});
}

// Follows the focus with real key presses from the remark to the save button, on to the situation
// and back, then deletes the query's current class.
TEST_F(ClassWindowTest, EnterInTheRemarkMovesOnToGravaThenTheSituationAndTheDeleteSpeaksInCapitals)
{
    QPlainTextEdit *obs = window.memo(QStringLiteral("Obs"));
    QComboBox *condicao = window.choice(QStringLiteral("Condicao"));
    obs->setFocus();
    QTest::keyClicks(obs, QStringLiteral("NOTA"));
    QTest::keyClick(obs, Qt::Key_Return);
    EXPECT_EQ(obs->toPlainText(), QStringLiteral("NOTA")) << "Enter breaks no line";
    EXPECT_TRUE(window.BitBtn2->hasFocus()) << "Enter moves on to GRAVA";
    QTest::keyClick(window.BitBtn2, Qt::Key_Tab);
    EXPECT_TRUE(condicao->hasFocus()) << "the situation comes after GRAVA";
    window.BitBtn2->setFocus();
    QTest::keyClick(window.BitBtn2, Qt::Key_Escape);
    EXPECT_TRUE(obs->hasFocus()) << "Esc on GRAVA goes back to the remark";

    // The delete acts on the row the query stands on, so the query is placed first. Three classes
    // were seeded and two must remain.
    window.query().first();
    window.SpeedButton12->click();
    EXPECT_EQ(f.notices.notices.value(0), QStringLiteral("REGISTRO EXCLUÍDO"));
    EXPECT_EQ(f.count(QStringLiteral("CLASSE")), 2);
}
