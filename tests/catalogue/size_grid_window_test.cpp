// The size grid registration: numbering per manufacturer up to the limit of seven,
// the "." of empty titles, and a change that leaves T16 to T20 as stored.
#include "catalogue/size_grid_registration_030.h"
#include "catalogue/size_grids.h"
#include "data/shared_query.h"
#include "tests/registrations/registration_fixture.h"
#include "tests/reports/stand_in_lookup.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>

#include <gtest/gtest.h>

using namespace repquib;
using namespace repquib::testing;

namespace {

// Drives the window through its widgets and checks both sides of the result: title() reads the
// stored REPTAM row, listedGrid() reads the window's list. A test can so tell a wrong write from a
// list that was not refreshed.
class SizeGridWindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Manufacturer 4 is the only one given a name here; the grid of manufacturer 9 in the
        // first test is a bare REPTAM row.
        f.insertCodes(QStringLiteral("REPRES"), QStringLiteral("NOME"), {{4, QStringLiteral("FABRICA")}});
        RegistrationFixture::showActive(&window);
    }
    // Writes a grid straight to REPTAM, past the window's own numbering, so the caller has to pick
    // the SEQ. T16 is a parameter because the tests need a value there that they can recognise
    // after a change.
    void insertGrid(int rep, int seq, const QString &t16)
    {
        QVariantMap row{{QStringLiteral("CODIGOREP"), rep}, {QStringLiteral("SEQ"), seq}};
        for (int i = 1; i <= 20; ++i)
            row.insert(QStringLiteral("T%1").arg(i), i == 16 ? t16 : QStringLiteral("X"));
        f.insert(QStringLiteral("REPTAM"), row);
    }
    void chooseManufacturer(const QString &code)
    {
        // setFocus() gives the keyboard focus only in an active window, so a window that has lost
        // activation is shown again before the code is entered.
        if (!window.isActiveWindow())
            RegistrationFixture::showActive(&window);
        window.CodigoRep->setFocus();
        window.CodigoRep->setText(code);
        QTest::keyClick(window.CodigoRep, Qt::Key_Return);
    }
    QString title(int rep, int seq, int column)
    {
        // Reads the table by a statement of its own, so an empty title comes back as the stored
        // "." and not as the blank cell of the list.
        return scalar(f.dm().DalmorQuibTransFB,
                      QStringLiteral("select T%1 from REPTAM where CODIGOREP = %2 and SEQ = %3").arg(column).arg(rep).arg(seq))
            .toString();
    }

    // The list's current row: SEQ and the titles, up to the first the grid leaves empty (stored ".").
    QStringList listedGrid()
    {
        const QModelIndex current = window.DBGrid1->currentIndex();
        QStringList cells;
        // Column 0 is SEQ and columns 1 to 15 are titles, so a full grid gives 16 cells. Without a
        // current row the loop never runs and the result is empty.
        for (int column = 0; current.isValid() && column < 16; ++column) {
            const QString cell = window.DBGrid1->model()->index(current.row(), column).data().toString();
            if (column > 0 && cell.isEmpty())
                break;
            cells << cell;
        }
        return cells;
    }

    // Must stay the first member: lookup and window are both initialised from f.dm(), and members
    // are destroyed in reverse order, so the data module outlives them.
    RegistrationFixture f;
    StandInLookup lookup{23, f.dm().QRep, QStringLiteral("select * from REPRES")};
    TRepForDet030 window{f.dm()};
};

} // namespace

TEST_F(SizeGridWindowTest, GridsAreNumberedPerManufacturerUpToSeven)
{
    // Manufacturer 9 already has a SEQ 1. That manufacturer 4 is still offered 1 shows that the
    // numbers of one do not count for another.
    insertGrid(9, 1, QStringLiteral("."));
    chooseManufacturer(QStringLiteral("4"));
    EXPECT_EQ(window.LR->text(), QStringLiteral("FABRICA"));
    EXPECT_EQ(window.Lp->text(), QStringLiteral("Próxim Sequencia: 1"));
    for (const char *t : {"p", "m", "g"}) {
        // The keys go to whichever widget has the focus, so p, m and g reach T1, T2 and T3 only if
        // Return moves on to the next title each time. They are typed in lower case and expected
        // in upper case.
        QTest::keyClicks(window.focusWidget(), QString::fromLatin1(t));
        QTest::keyClick(window.focusWidget(), Qt::Key_Return);
    }
    window.BitBtn2->click();
    EXPECT_EQ(title(4, 1, 1), QStringLiteral("P"));
    EXPECT_EQ(title(4, 1, 3), QStringLiteral("G"));
    EXPECT_EQ(title(4, 1, 4), QStringLiteral("."));
    EXPECT_EQ(title(4, 1, 20), QStringLiteral("."));
    // The list shows the grid just saved; the form is ready for the manufacturer's next one.
    EXPECT_EQ(listedGrid(), (QStringList{QStringLiteral("1"), QStringLiteral("P"), QStringLiteral("M"), QStringLiteral("G")}));
    EXPECT_EQ(window.T[0]->text(), QString());
    EXPECT_EQ(window.LR->text(), QStringLiteral("FABRICA"));
    EXPECT_EQ(window.Lp->text(), QStringLiteral("Próxim Sequencia: 2"));
    EXPECT_EQ(window.focusWidget(), window.CodigoRep);
    window.T[0]->setText(QStringLiteral("XG"));
    window.BitBtn2->click();
    EXPECT_EQ(title(4, 2, 1), QStringLiteral("XG"));
    EXPECT_EQ(window.DBGrid1->model()->rowCount(), 2);
    EXPECT_EQ(listedGrid().value(0), QStringLiteral("2"));

    // The window saved 1 and 2 itself; these five rows bring the manufacturer to the limit of
    // seven.
    for (int seq = 3; seq <= 7; ++seq)
        insertGrid(4, seq, QStringLiteral("."));
    chooseManufacturer(QStringLiteral("4"));
    // Comparing the whole list also proves that the two saves above raised no notice.
    EXPECT_EQ(f.notices.notices, QStringList{limiteGradesMessage()});
    EXPECT_EQ(window.Seq, 0);
    window.T[0]->setText(QStringLiteral("XG"));
    window.BitBtn2->click();
    EXPECT_EQ(f.notices.notices.size(), 2) << "no eighth grid is stored";
    // Seven grids of manufacturer 4 and the one of manufacturer 9.
    EXPECT_EQ(f.count(QStringLiteral("REPTAM")), 8);

    // An empty manufacturer is refused with its own message.
    chooseManufacturer(QString());
    EXPECT_EQ(f.notices.notices.last(), QStringLiteral("Código inválido"));
}

TEST_F(SizeGridWindowTest, AChangeRewritesTheFifteenTitlesAndKeepsTheRest)
{
    insertGrid(4, 1, QStringLiteral("XXG"));
    insertGrid(4, 2, QStringLiteral("."));
    chooseManufacturer(QStringLiteral("4"));
    EXPECT_EQ(window.Seq, 3);
    // SpeedButton1 takes the list's current row, so the cursor is put on SEQ 1 first. The window
    // then drops the offered number 3 and works on 1.
    f.dm().QRepTam.first();
    window.SpeedButton1->click();
    EXPECT_EQ(window.Cond, 1);
    EXPECT_EQ(window.Lp->text(), QStringLiteral("Alterando"));
    EXPECT_EQ(window.Seq, 1);
    window.T[1]->setText(QStringLiteral("GG"));
    // A title emptied during a change must be stored as ".", just as one never filled in.
    window.T[2]->clear();
    window.BitBtn2->click();
    EXPECT_EQ(title(4, 1, 2), QStringLiteral("GG"));
    EXPECT_EQ(listedGrid().mid(0, 3), (QStringList{QStringLiteral("1"), QStringLiteral("X"), QStringLiteral("GG")}))
        << "the list shows the grid just changed";
    EXPECT_EQ(window.Cond, 0);
    // Saving ends the change and offers a new number again: 1 and 2 are stored, so 3 is next.
    EXPECT_EQ(window.Seq, 3);
    EXPECT_EQ(title(4, 1, 3), QStringLiteral("."));
    EXPECT_EQ(title(4, 1, 16), QStringLiteral("XXG")) << "T16 is not the window's to write";
    EXPECT_EQ(f.count(QStringLiteral("REPTAM")), 2);

    // Deleting the highest grid makes its number the next one again.
    chooseManufacturer(QStringLiteral("4"));
    f.dm().QRepTam.last();
    window.SpeedButton12->click();
    // value(0) gives an empty string when no notice was raised, so the check fails instead of
    // reading past the end of the list.
    EXPECT_EQ(f.notices.notices.value(0), QStringLiteral("Registro Excluído"));
    chooseManufacturer(QStringLiteral("4"));
    EXPECT_EQ(window.Seq, 2);
}
