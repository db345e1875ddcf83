// The payment-condition window: numbering per manufacturer, a condition opened by
// typing its name, the defaults of an empty entry, and the delete of one condition.
#include "catalogue/payment_condition_window_038.h"
#include "data/shared_query.h"
#include "tests/registrations/registration_fixture.h"
#include "tests/reports/stand_in_lookup.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>

#include <gtest/gtest.h>

using namespace repquib;
using namespace repquib::testing;

namespace {

// Drives the window with keys and clicks, then checks both the widgets and the stored CONPGT rows.
// SetUp leaves manufacturer 2 without conditions and gives manufacturer 3 one condition, number 7.
// Members are built in the order declared, so the data module of f exists before the lookup and
// the window that take it, and the window is destroyed before either of them. Keep that order.
class PaymentConditionWindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        f.insertCodes(QStringLiteral("REPRES"), QStringLiteral("NOME"),
                      {{2, QStringLiteral("FABRICA DOIS")}, {3, QStringLiteral("FABRICA TRES")}});
        // These values differ from the defaults of an empty entry ("0" against "..", 5.0 against
        // 0, "(-)" against "(+)"), so a condition that was really opened cannot be confused with
        // blank fields.
        insertCondition(3, 7, "A VISTA", "0", 5.0, "(-)");
        RegistrationFixture::showActive(&window);
    }

    // Writes the row straight to the table, past the window's numbering and defaults. The same
    // code may be used under two manufacturers, as number 7 is in the delete test.
    void insertCondition(int rep, int code, const char *name, const char *term, double perApl, const char *tipo)
    {
        f.insert(QStringLiteral("CONPGT"), {{QStringLiteral("REP"), rep}, {QStringLiteral("CODIGO"), code},
                                            {QStringLiteral("DESCRICAO"), name}, {QStringLiteral("PRAZOMEDIO"), term},
                                            {QStringLiteral("PERAPL"), perApl}, {QStringLiteral("TIPO"), tipo}});
    }
    // A widget reports hasFocus() only while its window is active, so the focus checks fail if
    // another window has taken the activation.
    void reactivate()
    {
        if (!window.isActiveWindow())
            RegistrationFixture::showActive(&window);
    }
    // Unlike type(), this does not clear the box first. A second choice in one test, "3" after
    // "2", therefore relies on the window not to read the entry as "23".
    void chooseManufacturer(const QString &code)
    {
        reactivate();
        window.Rep->setFocus();
        QTest::keyClicks(window.Rep, code);
        QTest::keyClick(window.Rep, Qt::Key_Return);
    }
    // Return ends the entry as a user would, and the tests expect formatting to have happened by
    // then, such as "7,5" becoming "7,50".
    void type(QLineEdit *edit, const QString &text)
    {
        edit->setFocus();
        edit->clear();
        QTest::keyClicks(edit, text);
        QTest::keyClick(edit, Qt::Key_Return);
    }
    // A column name cannot be bound as a parameter, so it is put into the SQL text. The callers
    // pass literals.
    QVariant column(const char *name, int rep, int code)
    {
        QVariant v = scalar(f.dm().DalmorQuibTransFB, QStringLiteral("select %1 from CONPGT where REP = %2 and CODIGO = %3")
                                                          .arg(QString::fromLatin1(name))
                                                          .arg(rep)
                                                          .arg(code));
        // Text may arrive as raw bytes, which are decoded here as UTF-8. Values of other types
        // pass through unchanged.
        return v.typeId() == QMetaType::QByteArray ? QVariant(QString::fromUtf8(v.toByteArray())) : v;
    }

    RegistrationFixture f;
    StandInLookup lookup{23, f.dm().QRep, QStringLiteral("select * from REPRES")};
    TRepForDet038 window{f.dm()};
};

} // namespace

TEST_F(PaymentConditionWindowTest, ConditionsAreNumberedPerManufacturerAndEmptyFieldsGetDefaults)
{
    chooseManufacturer(QStringLiteral("2"));
    EXPECT_EQ(window.LR->text(), QStringLiteral("FABRICA DOIS"));
    EXPECT_TRUE(window.Descricao->hasFocus());
    // CONPGT already holds condition 7 of manufacturer 3, so a count of 0 shows that the list is
    // filtered and not merely empty.
    EXPECT_EQ(f.dm().QConPgt.recordCount(), 0) << "the list holds manufacturer 2's conditions";

    type(window.Descricao, QStringLiteral("30 dias"));
    type(window.PrazoMedio, QStringLiteral("30"));
    type(window.PerApl, QStringLiteral("7,5"));
    EXPECT_EQ(window.PerApl->text(), QStringLiteral("7,50"));
    window.BitBtn2->click();
    // The name was typed as "30 dias" and is stored in capitals.
    EXPECT_EQ(column("DESCRICAO", 2, 1).toString(), QStringLiteral("30 DIAS"));
    EXPECT_NEAR(column("PERAPL", 2, 1).toDouble(), 7.5, 1e-6);
    EXPECT_EQ(column("TIPO", 2, 1).toString(), QStringLiteral("(+)"));
    EXPECT_TRUE(window.Descricao->text().isEmpty());
    EXPECT_TRUE(window.Descricao->hasFocus());

    // A second condition with every field empty.
    window.Cod = 0;
    // With Cod at 0 the save adds a row. Empty texts are stored as the mark "..", an empty
    // percentage as 0.
    window.BitBtn2->click();
    EXPECT_EQ(column("DESCRICAO", 2, 2).toString(), QStringLiteral(".."));
    EXPECT_EQ(column("PRAZOMEDIO", 2, 2).toString(), QStringLiteral(".."));
    EXPECT_NEAR(column("PERAPL", 2, 2).toDouble(), 0.0, 1e-6);
    EXPECT_EQ(column("TIPO", 2, 2).toString(), QStringLiteral("(+)"));

    // Manufacturer 3 already has number 7: its next is 8.
    chooseManufacturer(QStringLiteral("3"));
    type(window.Descricao, QStringLiteral("60 DIAS"));
    window.BitBtn2->click();
    EXPECT_EQ(column("DESCRICAO", 3, 8).toString(), QStringLiteral("60 DIAS"));
}

// Leaving the name field looks the name up, and Cod carries the result to the save: 7 changes that
// row, 0 adds one.
TEST_F(PaymentConditionWindowTest, TypingAnExistingNameOpensItForChange)
{
    chooseManufacturer(QStringLiteral("3"));
    type(window.Descricao, QStringLiteral("A VISTA"));
    EXPECT_EQ(window.Cod, 7);
    EXPECT_TRUE(window.PrazoMedio->hasFocus());
    EXPECT_EQ(window.PerApl->text(), QStringLiteral("5,00"));
    EXPECT_EQ(window.Tipo->currentText(), QStringLiteral("(-)"));
    type(window.PrazoMedio, QStringLiteral("1"));
    window.BitBtn2->click();
    EXPECT_EQ(f.count(QStringLiteral("CONPGT")), 1) << "changed, not added";
    EXPECT_EQ(column("PRAZOMEDIO", 3, 7).toString(), QStringLiteral("1"));

    // A new name makes the next save add a condition.
    type(window.Descricao, QStringLiteral("A PRAZO"));
    EXPECT_EQ(window.Cod, 0);
    // "A PRAZO" matches no stored name, so the count goes from 1 to 2.
    window.BitBtn2->click();
    EXPECT_EQ(f.count(QStringLiteral("CONPGT")), 2);
}

// Conditions as users and other computers left them: "." typed for name and term, the marks
// "..", columns holding nothing, a percentage of three places. Each opened from the list, its
// fields passed with Tab and saved as shown keeps its whole row (a condition named "." still
// matches an order's "."); a field typed into stores what was typed.
TEST_F(PaymentConditionWindowTest, AConditionSavedAsOpenedKeepsItsWholeRow)
{
    chooseManufacturer(QStringLiteral("2"));
    type(window.Descricao, QStringLiteral("."));
    type(window.PrazoMedio, QStringLiteral("."));
    type(window.PerApl, QStringLiteral("2,5"));
    window.BitBtn2->click();
    // A typed "." must stay ".", apart from the ".." that an empty entry stores.
    ASSERT_EQ(column("DESCRICAO", 2, 1).toString(), QStringLiteral("."));
    // The window shows two decimal places, so a save that read 2.125 back from the field would
    // lose the third.
    insertCondition(2, 2, "..", "..", 2.125, "(-)");
    // Only the key is given, which leaves the other columns without a value.
    f.insert(QStringLiteral("CONPGT"), {{QStringLiteral("REP"), 2}, {QStringLiteral("CODIGO"), 3}});
    // Two rows were inserted behind the window's back. Choosing the manufacturer again reads the
    // list anew.
    chooseManufacturer(QStringLiteral("2"));
    ASSERT_EQ(f.dm().QConPgt.recordCount(), 3);

    // The button loads the row on which the shared query stands, hence the locate first. An ASSERT
    // that fails in here leaves only the lambda, not the test.
    auto open = [this](int code) {
        ASSERT_TRUE(f.dm().QConPgt.locate(QStringLiteral("CODIGO"), code));
        window.SpeedButton1->click(); // "SELECIONA"
        ASSERT_EQ(window.Cod, code);
        ASSERT_TRUE(window.Descricao->hasFocus());
    };
    for (const int code : {1, 2, 3}) {
        SCOPED_TRACE(code);
        const QVariantMap key{{QStringLiteral("REP"), 2}, {QStringLiteral("CODIGO"), code}};
        const QStringList before = f.storedRow(QStringLiteral("CONPGT"), key);
        open(code);
        EXPECT_EQ(window.Descricao->text(), QString());
        EXPECT_EQ(window.PrazoMedio->text(), QString());
        // The limit of 6 keeps the loop from running forever if the focus never reaches the
        // button. The assertion after it then reports the failure.
        for (int field = 0; field < 6 && !window.BitBtn2->hasFocus(); ++field)
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        ASSERT_TRUE(window.BitBtn2->hasFocus());
        EXPECT_EQ(window.Cod, code) << "leaving the name found the condition again";
        // The name looks empty on screen, yet Cod must still hold the number, or this save would
        // add a row.
        window.BitBtn2->click();
        EXPECT_EQ(f.storedRow(QStringLiteral("CONPGT"), key), before);
    }
    // Three conditions of manufacturer 2 and the one from SetUp: none of the saves added a row.
    EXPECT_EQ(f.count(QStringLiteral("CONPGT")), 4);

    const QVariantMap key{{QStringLiteral("REP"), 2}, {QStringLiteral("CODIGO"), 3}};
    QStringList expected = f.storedRow(QStringLiteral("CONPGT"), key);
    open(3);
    QTest::keyClick(window.Descricao, Qt::Key_Tab);
    QTest::keyClicks(window.PrazoMedio, QStringLiteral("30"));
    window.BitBtn2->click();
    // The snapshot has entries such as "PRAZOMEDIO null". Replacing that one entry demands that
    // every other column stays as it was, including the missing name.
    expected.replaceInStrings(QStringLiteral("PRAZOMEDIO null"), QStringLiteral("PRAZOMEDIO=30"));
    EXPECT_EQ(f.storedRow(QStringLiteral("CONPGT"), key), expected);
    EXPECT_TRUE(f.notices.notices.isEmpty()) << f.notices.notices.join(QLatin1Char('|')).toStdString();
}

// Both manufacturers own a number 7, so a delete that looked at CODIGO alone would take two rows.
TEST_F(PaymentConditionWindowTest, DeleteRemovesOnlyTheSelectedCondition)
{
    insertCondition(2, 7, "A VISTA", "0", 0.0, "(+)");
    chooseManufacturer(QStringLiteral("3"));
    ASSERT_EQ(f.dm().QConPgt.recordCount(), 1);
    window.SpeedButton12->click();
    EXPECT_EQ(f.notices.notices, QStringList{QStringLiteral("Registro Excluído")});
    EXPECT_EQ(f.count(QStringLiteral("CONPGT")), 1);
    EXPECT_EQ(column("REP", 2, 7).toInt(), 2) << "the other manufacturer's number 7 stays";

    // "0" lists every manufacturer's conditions; picking one fills the box with its manufacturer.
    chooseManufacturer(QStringLiteral("0"));
    EXPECT_EQ(f.dm().QConPgt.recordCount(), 1);
    EXPECT_TRUE(window.DBGrid1->hasFocus());
    window.SpeedButton1->click();
    // Codes repeat between manufacturers, so the box must change from "0" to the picked row's
    // manufacturer for Cod to identify one condition.
    EXPECT_EQ(window.Rep->text(), QStringLiteral("2"));
    EXPECT_EQ(window.Cod, 7);
}
