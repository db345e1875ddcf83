/*
 * Drives the period panel as a user would, by keys, clicks and focus moves, and checks its fields,
 * its calendar and the dates it hands on. Entering a field stores its date in a state shared by
 * the whole panel and makes it the field the calendar serves; leaving it checks the text. The
 * calendar opens on the stored date and writes back to the served field. Most tests run in a small
 * host window, while the last two also use the screen template and a database query. The window
 * must be active before focus is checked, so the tests assert that first.
 */
#include "ui/template/period_panel.h"

#include "tests/template/date_print.h"
#include "tests/test_databases.h"
#include "ui/template/period_calendar.h"
#include "ui/template/screen_template.h"
#include "ui/template/window_fader.h"

#include <QAbstractItemView>
#include <QCalendarWidget>
#include <QDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <memory>
#include <ostream>

namespace repquib {
namespace {

// A fixed today, so the expected texts hold on whatever day the tests run. It lies in a leap year,
// and twenty days before it is 24/02/2024.
const QDate kPanelToday(2024, 3, 15);

// A report window's stand-in: a dialog whose default button must never take an
// Enter meant for the fields, and which records the Esc keys it sees.
class ReportWindow : public QDialog {
public:
    int escapes = 0;

protected:
    void keyPressEvent(QKeyEvent *event) override
    {
        // Esc is counted and goes no further: QDialog would reject the dialog and hide it, and the
        // rest of the test would run on a hidden window.
        if (event->key() == Qt::Key_Escape) {
            ++escapes;
            return;
        }
        // Other keys keep the dialog's own handling, in which Enter clicks the default button. An
        // Enter the panel lets through therefore shows up as a run.
        QDialog::keyPressEvent(event);
    }
};

// A window with a work area that holds the panel and, below it, a default button. The constructor
// shows it and waits for its activation, so a test starts with the focus already in the first
// field. The lambdas hold the host's address, so it has to stay where it was built.
struct Host {
    explicit Host(PeriodPanelParameters parameters = {}, QDate today = kPanelToday)
    {
        // Both hooks are set here, over whatever the caller put in them. The day is fixed, and a
        // notice is only added to a list, so a refused date does not stop the test to wait for a
        // user.
        parameters.today = [today] { return today; };
        parameters.notice = [this](const QString &text) { notices << text; };
        window.resize(900, 600);
        auto *layout = new QVBoxLayout(&window);
        tela = new QWidget(&window);
        layout->addWidget(tela);
        auto *work = new QVBoxLayout(tela);
        work->addSpacing(200); // room for the calendar above the fields
        panel = new PainelPeriodo(tela, std::move(parameters));
        work->addWidget(panel);
        Executa = new QPushButton(QStringLiteral("Imprimir"), tela);
        // As the default button it is what a stray Enter would press, which is why the tests
        // compare runs with 0.
        Executa->setDefault(true);
        work->addWidget(Executa);
        work->addStretch();
        QObject::connect(Executa, &QPushButton::clicked, [this] { ++runs; });
        window.show();
        // Without an active window there is no focus widget to compare. A fatal assertion cannot
        // be used in a constructor, so the result is kept for the test to assert.
        activated = QTest::qWaitForWindowActive(&window);
    }

    // Fields are numbered from 1, whereas the list of fields in the parameters is indexed from 0.
    QLineEdit *field(int number) const { return panel->campo(number); }
    PeriodCalendar *cal() const { return panel->Cal(); }
    QAbstractItemView *days() const
    {
        // QCalendarWidget passes its focus to an inner table view. That view is what receives the
        // keys and clicks and what shows up as the focus widget.
        return qobject_cast<QAbstractItemView *>(cal()->Calendar1()->focusProxy());
    }
    QWidget *focus() const { return QApplication::focusWidget(); }

    // Gives a field a text and enters it, so the panel stores its date.
    void enter(int number, const QString &text)
    {
        // The focus goes to the button first, because setting it on a field that already has it
        // would cause no entry and store nothing. The text is in place before the entry, since
        // that is when it is read.
        Executa->setFocus(Qt::MouseFocusReason);
        field(number)->setText(text);
        field(number)->setFocus(Qt::MouseFocusReason);
    }

    // Focuses a field and types into it from an empty text.
    void type(int number, const QString &keys)
    {
        // The text is cleared after the entry, not before it, because entering an empty field
        // fills in a date. The cursor then goes to the start so that the keys fill the mask from
        // its first place.
        field(number)->setFocus(Qt::MouseFocusReason);
        field(number)->selectAll();
        QTest::keyClick(field(number), Qt::Key_Delete);
        field(number)->setCursorPosition(0);
        QTest::keyClicks(field(number), keys);
    }

    // Handles the events still waiting, so that whatever was posted during a focus move has taken
    // effect before the checks.
    void settle() { QCoreApplication::processEvents(); }

    ReportWindow window;
    QWidget *tela = nullptr;
    PainelPeriodo *panel = nullptr;
    QPushButton *Executa = nullptr;
    // Texts of the notices in the order they came; a test clears the list when only the later ones
    // matter.
    QStringList notices;
    int runs = 0;
    bool activated = false;
};

// The widget's top left corner in the coordinates of the area. Going through global coordinates
// makes the depth of nesting irrelevant.
QPoint placeIn(const QWidget *area, const QWidget *widget)
{
    return area->mapFromGlobal(widget->mapToGlobal(QPoint(0, 0)));
}

// Clicks the cell of a day of the month the calendar shows.
void clickDay(QAbstractItemView *days, int day)
{
    const QAbstractItemModel *model = days->model();
    // Row 0 holds the names of the weekdays. The first cell with the number wins, and the grid
    // also shows days of the neighbouring months, so the day asked for should come from the middle
    // of the month.
    for (int row = 1; row < model->rowCount(); ++row) {
        for (int column = 0; column < model->columnCount(); ++column) {
            const QModelIndex index = model->index(row, column);
            if (model->data(index).toString() == QString::number(day)) {
                QTest::mouseClick(days->viewport(), Qt::LeftButton, {}, days->visualRect(index).center());
                return;
            }
        }
    }
    ADD_FAILURE() << "no cell for day " << day;
}

// Entering an empty field fills in today, but the focus move that periodoValido makes to a bad
// field must not: field 2 still reads // afterwards. Otherwise the refused text would be replaced
// before the user saw it.
TEST(PeriodPanel, DefaultPeriodIsReadBackAsDates)
{
    Host host;
    ASSERT_TRUE(host.activated);
    EXPECT_EQ(host.panel->DatPedIni()->objectName(), QStringLiteral("DatPedIni"));
    EXPECT_EQ(host.panel->rotulo(1)->text(), QStringLiteral("Data inicial (data do pedido)"));
    // The mask makes each digit optional and shows blanks as underscores. The text leaves blanks
    // out, so an empty field reads // and not an empty string.
    EXPECT_EQ(host.panel->DatPedIni()->inputMask(), QStringLiteral("00/00/0000;_"));
    EXPECT_EQ(host.focus(), host.field(1)) << "the window opens in the start field";
    EXPECT_EQ(host.field(1)->text(), QStringLiteral("15/03/2024")) << "entered empty: today";
    EXPECT_FALSE(host.panel->periodoValido()) << "an empty end field is no period";
    EXPECT_EQ(host.notices, QStringList{QStringLiteral("Data Inválida")});
    EXPECT_EQ(host.focus(), host.field(2)) << "the focus goes to the bad field";
    EXPECT_EQ(host.field(2)->text(), QStringLiteral("//")) << "which stays as it was";

    // Drops the notice about the empty end field, so the check below covers only the default
    // period.
    host.notices.clear();
    host.panel->periodoPadrao();
    EXPECT_EQ(host.field(1)->displayText(), QStringLiteral("24/02/2024"));
    EXPECT_EQ(host.field(2)->displayText(), QStringLiteral("15/03/2024"));
    EXPECT_TRUE(host.panel->periodoValido());
    EXPECT_EQ(host.panel->dataInicial(), QDate(2024, 2, 24));
    EXPECT_EQ(host.panel->dataFinal(), QDate(2024, 3, 15));
    EXPECT_TRUE(host.notices.isEmpty());
}

TEST(PeriodPanel, TypedDatesAreCheckedWhenTheFieldIsLeft)
{
    struct Case {
        QString keys;
        QDate date; // invalid: refused
    };
    // A typed slash moves on to the next part of the mask, so 1/3/2024 works without leading
    // zeros. The keys 150324 fill day, month and only two digits of the year, which is refused.
    const Case cases[] = {
        {QStringLiteral("29022024"), {2024, 2, 29}},
        {QStringLiteral("1/3/2024"), {2024, 3, 1}},
        {QStringLiteral("29022023"), {}},
        {QStringLiteral("31022024"), {}},
        {QStringLiteral("00012024"), {}},
        {QStringLiteral("150324"), {}},   // two-digit year
        {QString(), {}},                  // emptied
        {QStringLiteral("ab"), {}},       // the mask takes no letters
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.keys.toStdString());
        Host host;
        ASSERT_TRUE(host.activated);
        // Both fields start out valid, so a notice can only come from what is typed into field 1.
        host.panel->periodoPadrao();
        host.type(1, c.keys);
        // Kept before Enter, to show afterwards that the refusal did not touch the text.
        const QString typed = host.field(1)->text();
        QTest::keyClick(host.field(1), Qt::Key_Return);
        host.settle();
        EXPECT_EQ(host.panel->dataInicial(), c.date);
        if (c.date.isValid()) {
            EXPECT_TRUE(host.notices.isEmpty());
            EXPECT_EQ(host.focus(), host.field(2));
            EXPECT_TRUE(host.panel->periodoValido());
        } else {
            EXPECT_EQ(host.notices, QStringList{QStringLiteral("Data Inválida")});
            EXPECT_EQ(host.focus(), host.field(1)) << "the focus comes back";
            EXPECT_EQ(host.field(1)->text(), typed) << "the text stays for the user to mend";
            EXPECT_FALSE(host.panel->periodoValido()) << "no report on it";
            // One notice came from leaving the field and the second from periodoValido, which
            // checks the fields again and does not rely on the earlier refusal.
            EXPECT_EQ(host.notices.size(), 2);
        }
        EXPECT_EQ(host.runs, 0) << "Enter never reaches the default button";
    }
}

TEST(PeriodPanel, EnterAndEscWalkTheFieldsAndTheColoursFollow)
{
    Host host;
    ASSERT_TRUE(host.activated);
    // Valid dates in both fields keep the walk free of notices, as each step leaves a field and so
    // has it checked.
    host.panel->periodoPadrao();
    QSignalSpy firstEsc(host.panel, &PainelPeriodo::escNoPrimeiroCampo);
    const QColor focused(255, 255, 140);
    const QColor rest(243, 243, 243);
    EXPECT_EQ(host.field(2)->palette().color(QPalette::Base), rest);
    EXPECT_EQ(host.focus(), host.field(1));
    EXPECT_EQ(host.field(1)->palette().color(QPalette::Base), focused);
    QTest::keyClick(host.field(1), Qt::Key_Enter);
    EXPECT_EQ(host.focus(), host.field(2));
    EXPECT_EQ(host.field(1)->palette().color(QPalette::Base), rest);
    EXPECT_EQ(host.field(2)->palette().color(QPalette::Base), focused);
    QTest::keyClick(host.field(2), Qt::Key_Return);
    EXPECT_EQ(host.focus(), host.Executa) << "on to the next control of the window";

    host.field(2)->setFocus(Qt::MouseFocusReason);
    QTest::keyClick(host.field(2), Qt::Key_Escape);
    EXPECT_EQ(host.focus(), host.field(1));
    // Esc in field 2 only moves back; the signal is kept for an Esc that finds no earlier field.
    EXPECT_EQ(firstEsc.count(), 0);
    QTest::keyClick(host.field(1), Qt::Key_Escape);
    EXPECT_EQ(host.focus(), host.field(1)) << "nothing before the start field";
    EXPECT_EQ(firstEsc.count(), 1);
    EXPECT_EQ(host.window.escapes, 2) << "the window sees every Esc, to close where it binds it";
    EXPECT_EQ(host.runs, 0);
    host.settle();
    EXPECT_TRUE(host.notices.isEmpty());
}

TEST(PeriodPanel, EnteringReplacesEmptyAndInvalidTextsSilently)
{
    Host host;
    ASSERT_TRUE(host.activated);
    // The text is set while the focus is elsewhere, so it is first looked at on entry. There a day
    // that does not exist is replaced without a notice, while leaving the field with it would be
    // refused.
    host.field(2)->setText(QStringLiteral("31/02/2024"));
    host.field(1)->setFocus(Qt::MouseFocusReason);
    EXPECT_EQ(host.field(1)->text(), QStringLiteral("15/03/2024"));
    host.field(2)->setFocus(Qt::MouseFocusReason);
    EXPECT_EQ(host.field(2)->text(), QStringLiteral("15/03/2024"));
    host.settle();
    EXPECT_TRUE(host.notices.isEmpty());
}

// Three start and end pairs, numbered 1 to 6: column c has its start in field 2c - 1 and its end
// in field 2c. The caption belongs to the start's row, so the end's row has none.
TEST(PeriodPanel, ThreePairsStartFromTheirOwnMonths)
{
    PeriodPanelParameters p;
    p.fields = PeriodPanelParameters::threePairs();
    Host host(p, QDate(2024, 5, 31));
    ASSERT_TRUE(host.activated);
    ASSERT_EQ(host.panel->fieldCount(), 6);
    // Each pair under the caption of its column.
    for (int column = 1; column <= 3; ++column) {
        const QLabel *caption = host.panel->legendaDaLinha(2 * column - 1);
        ASSERT_NE(caption, nullptr);
        EXPECT_EQ(caption->text(),
                  QStringLiteral("______________________________ %1ª Coluna __________________________________").arg(column));
        EXPECT_LT(caption->y(), host.panel->rotulo(2 * column - 1)->y());
        if (column > 1) {
            EXPECT_GT(caption->y(), host.field(2 * column - 2)->y()) << "below the pair before";
        }
        EXPECT_EQ(host.panel->legendaDaLinha(2 * column), nullptr);
        EXPECT_EQ(host.panel->rotulo(2 * column - 1)->text(), QStringLiteral("Data inicial (data do pedido)"));
        EXPECT_EQ(host.panel->rotulo(2 * column)->text(), QStringLiteral("Data final (data do pedido)"));
    }
    // The starts lie three, two and one month before 31/05/2024, lowered to the month's end where
    // needed: 29/02, 31/03 and 30/04. The ends are today.
    const QString expected[] = {
        QStringLiteral("29/02/2024"), QStringLiteral("31/05/2024"), QStringLiteral("31/03/2024"),
        QStringLiteral("31/05/2024"), QStringLiteral("30/04/2024"), QStringLiteral("31/05/2024"),
    };
    host.field(1)->setFocus(Qt::TabFocusReason);
    // Each field is empty until the Enter in the one before it moves the focus there, and the
    // entry fills in that field's own default.
    for (int number = 1; number <= 6; ++number) {
        EXPECT_EQ(host.focus(), host.field(number));
        EXPECT_EQ(host.field(number)->text(), expected[number - 1]) << host.field(number)->objectName().toStdString();
        QTest::keyClick(host.field(number), Qt::Key_Return);
    }
    // Stops at field 2, since Esc in field 1 has no earlier field to go to.
    for (int number = 6; number > 1; --number) {
        host.field(number)->setFocus(Qt::MouseFocusReason);
        QTest::keyClick(host.field(number), Qt::Key_Escape);
        EXPECT_EQ(host.focus(), host.field(number - 1));
    }
    // F2 in the last end field opens the calendar 200 left and 50 up of it.
    host.field(6)->setFocus(Qt::MouseFocusReason);
    QTest::keyClick(host.field(6), Qt::Key_F2);
    EXPECT_EQ(host.cal()->pos(), placeIn(host.tela, host.field(6)) + QPoint(-200, -50));
    EXPECT_EQ(host.panel->state().CpoDat(), 6);
}

// Covers the whole round by keyboard: entering a field stores its date, F2 shows it in the
// calendar, and Enter closes the calendar again. The place depends on the field: 80 above the end
// field, and right on the start field.
TEST(PeriodPanel, F2OpensTheCalendarOverTheFocusedField)
{
    Host host;
    ASSERT_TRUE(host.activated);
    host.field(1)->setText(QStringLiteral("01/03/2024"));
    host.field(2)->setText(QStringLiteral("10/03/2024"));
    EXPECT_FALSE(host.cal()->isVisible());

    host.field(2)->setFocus(Qt::MouseFocusReason);
    QTest::keyClick(host.field(2), Qt::Key_F2);
    ASSERT_TRUE(host.cal()->isVisible());
    EXPECT_EQ(host.cal()->pos(), placeIn(host.tela, host.field(2)) + QPoint(0, -80));
    EXPECT_EQ(host.focus(), host.days());
    EXPECT_EQ(host.cal()->date(), QDate(2024, 3, 10));
    EXPECT_EQ(host.cal()->DatLabel()->text(), QStringLiteral("10/03/2024"));
    EXPECT_EQ(host.panel->state().CpoDat(), 2);
    QTest::keyClick(host.days(), Qt::Key_Return);
    EXPECT_FALSE(host.cal()->isVisible());

    host.field(1)->setFocus(Qt::MouseFocusReason);
    QTest::keyClick(host.field(1), Qt::Key_F2);
    EXPECT_EQ(host.cal()->pos(), placeIn(host.tela, host.field(1)));
    EXPECT_EQ(host.cal()->date(), QDate(2024, 3, 1));
    host.settle();
    EXPECT_TRUE(host.notices.isEmpty());
}

TEST(PeriodPanel, ButtonOfOneFieldShowsTheDateStoredFromAnother)
{
    Host host;
    ASSERT_TRUE(host.activated);
    host.panel->botaoCalendario(1)->click();
    EXPECT_EQ(host.cal()->date(), kPanelToday) << "nothing stored yet: today";
    EXPECT_EQ(host.cal()->DatLabel()->text(), QStringLiteral("15/03/2024"));
    QTest::keyClick(host.days(), Qt::Key_Return);

    host.field(1)->setText(QStringLiteral("01/03/2024"));
    host.field(2)->setText(QStringLiteral("10/03/2024"));
    // Entering field 2 stores 10/03/2024. The click on the button of field 1 changes the served
    // field but not the stored date, so the calendar opens on the 10th and Enter writes it over
    // 01/03/2024.
    host.field(2)->setFocus(Qt::MouseFocusReason);
    EXPECT_EQ(host.panel->botaoCalendario(1)->objectName(), QStringLiteral("SpeedButton23"));
    host.panel->botaoCalendario(1)->click();
    EXPECT_EQ(host.cal()->date(), QDate(2024, 3, 10));
    QTest::keyClick(host.days(), Qt::Key_Return);
    EXPECT_EQ(host.field(1)->text(), QStringLiteral("10/03/2024")) << "the button's field takes it";
    EXPECT_EQ(host.field(2)->text(), QStringLiteral("10/03/2024"));
    EXPECT_EQ(host.focus(), host.field(1));
}

TEST(PeriodPanel, YearAndMonthButtonsStepTheCalendarWithoutTakingItsFocus)
{
    Host host;
    ASSERT_TRUE(host.activated);
    PeriodCalendar *cal = host.cal();
    // F2 and F3 are buttons of the calendar here, stepping the month forward and back; the F2 key
    // is a separate thing.
    const QPushButton *row[] = {cal->SpeedButton11(), cal->SpeedButton10(), cal->F2(), cal->F3()};
    const char *captions[] = {"+ ANOS", "- ANOS", "+ Meses", "- MES"};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(row[i]->text(), QString::fromUtf8(captions[i]));
        EXPECT_EQ(row[i]->size(), QSize(90, 22));
        if (i > 0) {
            EXPECT_GT(row[i]->x(), row[i - 1]->x()) << "one row, in this order from the left";
        }
    }

    host.enter(1, QStringLiteral("31/01/2024"));
    QTest::keyClick(host.field(1), Qt::Key_F2);
    struct Step {
        QPushButton *button;
        QString shown;
    };
    // Each step starts from the result of the one before. The month step lowers 31/01 to 29/02,
    // the two year steps leave the leap day alone, and going back a month gives 29/01, because the
    // 31 is not remembered.
    const Step steps[] = {
        {cal->F2(), QStringLiteral("29/02/2024")},
        {cal->SpeedButton11(), QStringLiteral("29/02/2024")},
        {cal->SpeedButton10(), QStringLiteral("29/02/2024")},
        {cal->F3(), QStringLiteral("29/01/2024")},
        {cal->F3(), QStringLiteral("29/12/2023")},
        {cal->SpeedButton11(), QStringLiteral("29/12/2024")},
        {cal->F2(), QStringLiteral("29/01/2025")},
    };
    for (const Step &s : steps) {
        QTest::mouseClick(s.button, Qt::LeftButton);
        EXPECT_EQ(cal->DatLabel()->text(), s.shown) << s.button->text().toStdString();
        EXPECT_EQ(host.panel->state().fieldText(), s.shown);
        EXPECT_TRUE(cal->isVisible());
        // The buttons must not take the focus: leaving the calendar after a step writes its date
        // and hides it, so the first click would end the choice.
        EXPECT_EQ(host.focus(), host.days());
    }
    EXPECT_EQ(host.field(1)->text(), QStringLiteral("31/01/2024")) << "nothing written yet";
    QTest::keyClick(host.days(), Qt::Key_Return);
    EXPECT_EQ(host.field(1)->text(), QStringLiteral("29/01/2025"));
}

// A click on a day does in one go what an arrow key and Enter do in two: it writes the date, hides
// the calendar and gives the focus back to the served field.
TEST(PeriodPanel, ClickOnADayPutsItIntoTheServedField)
{
    Host host;
    ASSERT_TRUE(host.activated);
    host.panel->periodoPadrao();
    host.field(2)->setFocus(Qt::MouseFocusReason);
    QTest::keyClick(host.field(2), Qt::Key_F2);
    clickDay(host.days(), 20);
    EXPECT_EQ(host.field(2)->text(), QStringLiteral("20/03/2024"));
    EXPECT_EQ(host.cal()->DatLabel()->text(), QStringLiteral("20/03/2024"));
    EXPECT_FALSE(host.cal()->isVisible());
    EXPECT_EQ(host.focus(), host.field(2));
    EXPECT_EQ(host.field(1)->text(), QStringLiteral("24/02/2024"));
    EXPECT_EQ(host.panel->dataFinal(), QDate(2024, 3, 20));
}

TEST(PeriodPanel, ArrowKeysMoveTheDayAndOnlyEnterWritesIt)
{
    Host host;
    ASSERT_TRUE(host.activated);
    host.panel->periodoPadrao();
    host.field(2)->setFocus(Qt::MouseFocusReason);
    QTest::keyClick(host.field(2), Qt::Key_F2);
    QTest::keyClick(host.days(), Qt::Key_Right);
    QTest::keyClick(host.days(), Qt::Key_Right);
    QTest::keyClick(host.days(), Qt::Key_Down);
    // Two days to the right and one week down: 15 + 1 + 1 + 7 = 24. The field keeps the 15th until
    // Enter.
    EXPECT_EQ(host.cal()->DatLabel()->text(), QStringLiteral("24/03/2024"));
    EXPECT_EQ(host.field(2)->text(), QStringLiteral("15/03/2024"));
    QTest::keyClick(host.days(), Qt::Key_Return);
    EXPECT_EQ(host.field(2)->text(), QStringLiteral("24/03/2024"));
    EXPECT_FALSE(host.cal()->isVisible());
    EXPECT_EQ(host.focus(), host.field(2));

    // After an arrow key, going elsewhere leaves the field and the calendar as they are.
    QTest::keyClick(host.field(2), Qt::Key_F2);
    // The calendar moves to 23/03/2024, yet the field must still read the 24th after the focus has
    // gone elsewhere.
    QTest::keyClick(host.days(), Qt::Key_Left);
    host.field(1)->setFocus(Qt::MouseFocusReason);
    host.settle();
    EXPECT_EQ(host.field(2)->text(), QStringLiteral("24/03/2024"));
    EXPECT_TRUE(host.cal()->isVisible());
    EXPECT_EQ(host.focus(), host.field(1));
    EXPECT_EQ(host.panel->state().CpoDat(), 1) << "the calendar now serves the field entered last";
}

TEST(PeriodPanel, LeavingTheCalendarWritesItsDateAndHidesIt)
{
    Host host;
    ASSERT_TRUE(host.activated);
    host.panel->periodoPadrao();
    host.enter(1, QStringLiteral("24/02/2024"));
    QTest::keyClick(host.field(1), Qt::Key_F2);
    // The last input here is a month button, not an arrow key, so leaving does write the date:
    // 24/02 plus one month is 24/03/2024.
    QTest::mouseClick(host.cal()->F2(), Qt::LeftButton);
    host.Executa->setFocus(Qt::MouseFocusReason);
    // The focus was sent to the button, but the panel takes it back for the served field; the
    // check has to wait until that has happened.
    host.settle();
    EXPECT_EQ(host.field(1)->text(), QStringLiteral("24/03/2024"));
    EXPECT_FALSE(host.cal()->isVisible());
    EXPECT_EQ(host.focus(), host.field(1)) << "the served field takes the focus";
    EXPECT_TRUE(host.notices.isEmpty());
}

TEST(PeriodPanel, EscInTheCalendarHidesItOnlyWhereTheWindowSaysSo)
{
    for (const bool hides : {true, false}) {
        SCOPED_TRACE(hides ? "hides" : "stays");
        PeriodPanelParameters p;
        p.escHidesCalendar = hides;
        Host host(p);
        ASSERT_TRUE(host.activated);
        host.enter(1, QStringLiteral("24/02/2024"));
        QTest::keyClick(host.field(1), Qt::Key_F2);
        QTest::keyClick(host.days(), Qt::Key_Right);
        QTest::keyClick(host.days(), Qt::Key_Escape);
        host.settle();
        EXPECT_EQ(host.cal()->isVisible(), !hides);
        // Where Esc hides the calendar it also writes the date reached with the arrow key, 24/02
        // plus one day. Where it does not, the field keeps its text and the days keep the focus.
        EXPECT_EQ(host.field(1)->text(), hides ? QStringLiteral("25/02/2024") : QStringLiteral("24/02/2024"));
        EXPECT_EQ(host.focus(), hides ? static_cast<QWidget *>(host.field(1)) : host.days());
        EXPECT_EQ(host.window.escapes, 1) << "the window sees it too";
    }
}

TEST(PeriodPanel, EndFieldMayLeaveWithoutTakingTheFocusBack)
{
    PeriodPanelParameters p;
    // Index 1 is field 2, the end field. With this off, a bad date still gives a notice when the
    // field is left, but the focus stays where the user went.
    p.fields[1].refocusWhenInvalid = false;
    Host host(p);
    ASSERT_TRUE(host.activated);
    host.panel->periodoPadrao();
    host.type(2, QStringLiteral("31022024"));
    host.field(1)->setFocus(Qt::MouseFocusReason);
    host.settle();
    EXPECT_EQ(host.notices, QStringList{QStringLiteral("Data Inválida")});
    EXPECT_EQ(host.focus(), host.field(1));
    EXPECT_FALSE(host.panel->periodoValido()) << "the report still refuses it";
    // The setting covers only leaving the field; periodoValido still moves the focus to the bad
    // date.
    EXPECT_EQ(host.focus(), host.field(2));
}

// The panel only signals the double click. What opens is up to the window, as in the next test,
// where the signal is connected to MostraTeclado.
TEST(PeriodPanel, DoubleClickAsksForTheKeyboard)
{
    Host host;
    ASSERT_TRUE(host.activated);
    QSignalSpy keyboard(host.panel, &PainelPeriodo::tecladoPedido);
    QTest::mouseDClick(host.field(2), Qt::LeftButton);
    EXPECT_EQ(keyboard.count(), 1);
}

TEST(PeriodPanel, InTheScreenTemplateEscReachesTheWindowAndDoubleClickTheKeyboard)
{
    testing::TestDatabases dbs;
    std::unique_ptr<TDMTab> dm = dbs.dataModule();
    TemplateParameters t;
    t.title = QStringLiteral("Relatório de pedidos efetivados no período - 053");
    // The window is built on the data module, which is built on the test databases; declared in
    // this order, they are destroyed in the reverse one.
    TelaPadrao window(*dm, t);
    PeriodPanelParameters p;
    p.today = [] { return kPanelToday; };
    QStringList notices;
    p.notice = [&notices](const QString &text) { notices << text; };
    auto *painel = new PainelPeriodo(window.Tela1, p);
    (new QVBoxLayout(window.Tela1))->addWidget(painel);
    QObject::connect(painel, &PainelPeriodo::tecladoPedido, &window, &TelaPadrao::MostraTeclado);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    painel->periodoPadrao();

    QTest::mouseDClick(painel->DatPedFin(), Qt::LeftButton);
    EXPECT_EQ(window.TecOri, 1) << "the on-screen keyboard opened";
    QTest::keyClick(painel->DatPedFin(), Qt::Key_F2);
    // The calendar is a child of the work area and not of the panel, so it can reach beyond the
    // panel's edges, and its position is measured in the work area.
    EXPECT_EQ(painel->Cal()->parentWidget(), window.Tela1);
    EXPECT_EQ(painel->Cal()->pos(), placeIn(window.Tela1, painel->DatPedFin()) + QPoint(0, -80));
    QTest::keyClick(painel->Cal()->Calendar1()->focusProxy(), Qt::Key_Return);
    EXPECT_EQ(painel->dataFinal(), kPanelToday);

    QCoreApplication::processEvents();
    EXPECT_TRUE(notices.isEmpty());

    // 31/02/2024 would normally bring a notice as the focus leaves the field. Here the same Esc
    // starts closing the window, and that must keep the check quiet.
    painel->DatPedFin()->setText(QStringLiteral("31/02/2024"));
    QTest::keyClick(painel->DatPedFin(), Qt::Key_Escape);
    EXPECT_TRUE(window.fader().fadeOutRunning()) << "the window sees Esc through its work area";
    // Runs the waiting events first, so that a check put off until later would show up in the
    // list.
    QCoreApplication::processEvents();
    EXPECT_TRUE(notices.isEmpty()) << "a closing window does not complain about the field it leaves";
}

TEST(PeriodPanel, PeriodReachesTheStatementAsDateParameters)
{
    testing::TestDatabases dbs;
    std::unique_ptr<TDMTab> dm = dbs.dataModule();
    SharedQuery &q = dm->QCapPed;
    q.setSql(QStringLiteral("insert into CONCOP values (:Codigo, :Data)"));
    // The default period runs from 24/02 to 15/03/2024. The copies get the codes 101 to 105, and
    // the first and last lie one day outside it, so a limit off by a single day would change the
    // result.
    const QDate copies[] = {{2024, 2, 23}, {2024, 2, 24}, {2024, 3, 1}, {2024, 3, 15}, {2024, 3, 16}};
    int code = 100;
    for (const QDate &day : copies) {
        q.setParam(QStringLiteral("Codigo"), ++code);
        q.setParam(QStringLiteral("Data"), day);
        q.execSql();
    }

    Host host;
    ASSERT_TRUE(host.activated);
    host.panel->periodoPadrao();
    ASSERT_TRUE(host.panel->periodoValido());
    // Codes above 100 pick out the rows inserted here. The limits are bound as dates, not as field
    // texts, so the dd/mm/yyyy form does not reach the statement.
    q.setSql(QStringLiteral("select CODIGO from CONCOP where CODIGO > 100 and DataCopia between :Ini and :Fin order by CODIGO"));
    q.setParam(QStringLiteral("Ini"), host.panel->dataInicial());
    q.setParam(QStringLiteral("Fin"), host.panel->dataFinal());
    q.open();
    QList<int> found;
    for (bool row = q.first(); row; row = q.next())
        found << q.asInteger(QStringLiteral("CODIGO"));
    EXPECT_EQ(found, (QList<int>{102, 103, 104})) << "both ends included";
}

} // namespace
} // namespace repquib
