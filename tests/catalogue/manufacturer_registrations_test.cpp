// The collection and colour registrations: one numbering over all manufacturers, the
// duplicate warning, the defaults of an empty entry and a change of a deleted row.
#include "catalogue/collection_registration_028.h"
#include "catalogue/colour_registration_026.h"
#include "data/shared_query.h"
#include "registrations/registration_template.h"
#include "tests/registrations/registration_fixture.h"
#include "tests/reports/stand_in_lookup.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>

using namespace repquib;
using namespace repquib::testing;

namespace {

// What differs between the two windows under test: their table, the column that holds the
// manufacturer, the warning for a repeated name and how to build the window.
struct Registration {
    const char *table;
    const char *repColumn;
    // Held as UTF-8 because of its accented letters, so it is converted with fromUtf8 and not as
    // Latin-1 like the names above.
    const char *duplicate;
    // A factory and not a window, because the parameters exist before a test's fixture and its
    // data module do.
    std::function<std::unique_ptr<CadastroDaRepresentada>(TDMTab &)> make;
};

// GoogleTest finds this by the argument's type and prints the table name for a parameter instead
// of its raw bytes.
void PrintTo(const Registration &registration, std::ostream *out)
{
    *out << registration.table;
}

class ManufacturerRegistrationsTest : public ::testing::TestWithParam<Registration> {
protected:
    void SetUp() override
    {
        f.insertCodes(QStringLiteral("REPRES"), QStringLiteral("NOME"), {{3, QStringLiteral("FABRICA TRES")}});
        // The remainder spreads the rows over manufacturers 0, 1 and 2: code 3 gets 0, code 4 gets
        // 1. None falls to manufacturer 3, so rows under it come from the tests themselves.
        for (int code = 1; code <= 7; ++code)
            f.insert(table(), {{QStringLiteral("CODIGO"), code}, {repColumn(), code % 3},
                               {QStringLiteral("DESCRICAO"), QStringLiteral("NOME %1").arg(code)}});
        window = GetParam().make(f.dm());
        RegistrationFixture::showActive(window.get());
    }
    QString table() const { return QString::fromLatin1(GetParam().table); }
    QString repColumn() const { return QString::fromLatin1(GetParam().repColumn); }
    void type(QLineEdit *edit, const QString &text)
    {
        if (!window->isActiveWindow())
            RegistrationFixture::showActive(window.get());
        edit->setFocus();
        edit->clear();
        QTest::keyClicks(edit, text);
        QTest::keyClick(edit, Qt::Key_Return);
    }
    QString value(const char *column, int code)
    {
        return f.read(table(), QString::fromLatin1(column), code).toString();
    }

    // The window comes last so that it is destroyed before the lookup and the data module it was
    // built on.
    RegistrationFixture f;
    StandInLookup lookup{23, f.dm().QRep, QStringLiteral("select * from REPRES")};
    std::unique_ptr<CadastroDaRepresentada> window;
};

} // namespace

// Saves a name, repeats it, then saves an empty entry. With seven rows seeded, the first save
// takes code 8 whichever manufacturer it belongs to.
TEST_P(ManufacturerRegistrationsTest, CodesRunOverAllManufacturersAndNamesAreWarnedAbout)
{
    EXPECT_EQ(window->query().recordCount(), 7) << "entering the manufacturer lists every row";
    type(window->Representada, QStringLiteral("3"));
    EXPECT_EQ(window->LR->text(), QStringLiteral("FABRICA TRES"));

    type(window->Descricao, QStringLiteral("verao"));
    window->BitBtn2->click();
    EXPECT_EQ(value(GetParam().repColumn, 8), QStringLiteral("3"));
    // The name was typed in small letters and is stored in capitals.
    EXPECT_EQ(value("DESCRICAO", 8), QStringLiteral("VERAO"));
    EXPECT_TRUE(window->Descricao->text().isEmpty());

    // The same name again under the same manufacturer is warned about.
    type(window->Representada, QStringLiteral("3"));
    type(window->Descricao, QStringLiteral("VERAO"));
    EXPECT_EQ(f.notices.notices, QStringList{QString::fromUtf8(GetParam().duplicate)});

    // Both fields empty: a row "..", manufacturer 0.
    type(window->Representada, QString());
    window->Descricao->clear();
    window->BitBtn2->click();
    // Code 9 follows directly on 8, which also shows that the repeated name was warned about but
    // not stored.
    EXPECT_EQ(value("DESCRICAO", 9), QStringLiteral(".."));
    EXPECT_EQ(value(GetParam().repColumn, 9), QStringLiteral("0"));
}

// Starts with an ordinary change of row 3 as a control, then repeats the save on a row that has
// gone, and ends with a failing and a working delete.
TEST_P(ManufacturerRegistrationsTest, AChangeOrDeleteOfARowDeletedElsewhereSaysSo)
{
    window->query().locate(QStringLiteral("CODIGO"), 3);
    ASSERT_TRUE(window->Carrega());
    EXPECT_EQ(window->Cod, 3);
    EXPECT_EQ(window->Descricao->text(), QStringLiteral("NOME 3"));
    window->Descricao->setText(QStringLiteral("NOVO"));
    window->BitBtn2->click();
    EXPECT_EQ(value("DESCRICAO", 3), QStringLiteral("NOVO"));

    // Carrega loads the query's current row into the entry, so the query has to be placed first.
    // Row 6 is removed only after loading, which leaves the window holding a record that no longer
    // exists.
    window->query().locate(QStringLiteral("CODIGO"), 6);
    ASSERT_TRUE(window->Carrega());
    f.dm().QTransf.setSql(QStringLiteral("delete from %1 where CODIGO = 6").arg(table()));
    f.dm().QTransf.execSql();
    window->BitBtn2->click();
    EXPECT_EQ(f.notices.notices.value(0), noRowChangedMessage(6));
    // Seven rows less the deleted one; a 7 would mean the save had inserted it again.
    EXPECT_EQ(f.count(table()), 6);

    // A delete of a row another computer deleted says so too.
    window->query().setSql(QStringLiteral("select * from %1").arg(table()));
    // Opened again to list the rows as they now are, and before row 5 is deleted, so the query can
    // still stand on that row.
    window->query().open();
    window->query().locate(QStringLiteral("CODIGO"), 5);
    f.deleteRows(table(), QStringLiteral("CODIGO"), 5);
    window->SpeedButton12->click();
    EXPECT_EQ(f.notices.notices.value(1), noRowRemovedMessage(5));
    window->query().locate(QStringLiteral("CODIGO"), 4);
    window->SpeedButton12->click();
    EXPECT_EQ(f.notices.notices.value(2), QStringLiteral("Registro Excluído"));
    // Rows 6, 5 and 4 are gone, so 1, 2, 3 and 7 remain.
    EXPECT_EQ(f.count(table()), 4);
}

// Rows as users and other computers left them: a name typed ".", the mark "..", no name and no
// manufacturer at all. Each opened, its fields passed and saved as shown keeps its whole row;
// a name typed then stores what was typed, and the next new row takes nothing of them.
TEST_P(ManufacturerRegistrationsTest, ARowSavedAsOpenedKeepsItsWholeRow)
{
    type(window->Representada, QStringLiteral("3"));
    type(window->Descricao, QStringLiteral("."));
    window->BitBtn2->click();
    ASSERT_EQ(value("DESCRICAO", 8), QStringLiteral("."));
    f.insert(table(), {{QStringLiteral("CODIGO"), 9}, {repColumn(), 3}, {QStringLiteral("DESCRICAO"), QStringLiteral("..")}});
    // Only the code is given, so the name and the manufacturer are null, which differs from the
    // stored defaults ".." and 0.
    f.insert(table(), {{QStringLiteral("CODIGO"), 10}});
    // Rows 9 and 10 were inserted behind the window, so the query is opened again to find them.
    window->query().setSql(QStringLiteral("select * from %1").arg(table()));
    window->query().open();

    for (const int code : {8, 9, 10}) {
        SCOPED_TRACE(code);
        const QVariantMap key{{QStringLiteral("CODIGO"), code}};
        // Taken before the window opens the row, so a default such as ".." or 0 written over a
        // null would show up as a difference.
        const QStringList before = f.storedRow(table(), key);
        ASSERT_TRUE(window->query().locate(QStringLiteral("CODIGO"), code));
        window->SpeedButton1->click(); // "SELECIONA"
        ASSERT_TRUE(window->Descricao->hasFocus());
        EXPECT_EQ(window->Descricao->text(), QString()) << "a mark or no name shows empty";
        QTest::keyClick(window->Descricao, Qt::Key_Tab);
        ASSERT_TRUE(window->BitBtn2->hasFocus());
        window->BitBtn2->click();
        EXPECT_EQ(f.storedRow(table(), key), before);
        window->query().setSql(QStringLiteral("select * from %1").arg(table()));
        window->query().open();
    }

    const QVariantMap key{{QStringLiteral("CODIGO"), 10}};
    QStringList expected = f.storedRow(table(), key);
    ASSERT_TRUE(window->query().locate(QStringLiteral("CODIGO"), 10));
    window->SpeedButton1->click();
    QTest::keyClicks(window->Descricao, QStringLiteral("inverno"));
    window->BitBtn2->click();
    // The stored row is compared as text, with a null column written as its name and the word
    // null. Only the name is replaced in the expected row, so row 10's missing manufacturer must
    // still be null after the save.
    expected.replaceInStrings(QStringLiteral("DESCRICAO null"), QStringLiteral("DESCRICAO=INVERNO"));
    EXPECT_EQ(f.storedRow(table(), key), expected);

    window->BitBtn2->click(); // a new row, nothing typed
    // The new row takes code 11 and the defaults; INVERNO from the row just saved must not carry
    // over.
    EXPECT_EQ(f.storedRow(table(), {{QStringLiteral("CODIGO"), 11}}),
              (QStringList{QStringLiteral("CODIGO=11"), repColumn() + QStringLiteral("=0"), QStringLiteral("DESCRICAO=..")}));
    // Rows 8 and 9 were saved again under manufacturer 3, and none of those saves may raise a
    // duplicate warning or any other notice.
    EXPECT_TRUE(f.notices.notices.isEmpty()) << f.notices.notices.join(QLatin1Char('|')).toStdString();
}

// Runs each test above once per window. The table name becomes the test's suffix, so it must be
// unique and hold only letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Windows, ManufacturerRegistrationsTest,
    ::testing::Values(Registration{"LINHA", "REPRESENTADA", "Coleção ja cadastrada",
                                   [](TDMTab &dm) { return std::make_unique<TRepForDet028>(dm); }},
                      Registration{"COR", "REP", "Cor ja cadastrada",
                                   [](TDMTab &dm) { return std::make_unique<TRepForDet026>(dm); }}),
    [](const ::testing::TestParamInfo<Registration> &info) { return std::string(info.param.table); });
