/*
 * Checks the backup reminder shown when the user leaves the program, first its rules as plain
 * functions, then the panel on test databases. LembreteCopia reads the stored parameter string,
 * whose position 43 decides between closing at once and showing the panel with the age of the last
 * copy. From there the buttons copy, cancel or close, and the check boxes write position 43 back.
 * Host counts what the panel asks of the main window, and FakeBackupUi answers the dialogs. The
 * parameter string lives both in the database and in fields.Par, so the tests look at both.
 */
#include "backup/exit_reminder.h"
#include "backup/exit_reminder_panel.h"
#include "data/main_window_fields.h"
#include "data/computer_flags.h"
#include "tests/backup/backup_fake_ui.h"
#include "tests/test_databases.h"

#include <QCheckBox>
#include <QDir>
#include <QLabel>
#include <QPushButton>

#include <gtest/gtest.h>

using namespace repquib;
using repquib::testing::FakeBackupUi;
using repquib::testing::TestDatabases;

namespace {

// Seventy flags, all N but one: position 43 counts from 1, so its index is 42.
QString flagsWith43(QChar c)
{
    QString par(70, QLatin1Char('N'));
    par[42] = c;
    return par;
}

// Both S and 0 turn the reminder on, and case matters. A string of 42 characters ends at index 41
// and has to be handled without reading past it.
TEST(ExitReminder, Position43AsksForTheReminder)
{
    struct Case {
        QString par;
        bool reminds;
    };
    const Case cases[] = {
        {flagsWith43(QLatin1Char('S')), true},
        {flagsWith43(QLatin1Char('0')), true},
        {flagsWith43(QLatin1Char('N')), false},
        {flagsWith43(QLatin1Char('s')), false},
        {QString(42, QLatin1Char('S')), false}, // shorter than the position: not set
    };
    for (const Case &c : cases)
        EXPECT_EQ(remindsAtExit(c.par), c.reminds) << c.par.toStdString();
}

// A copy's date wins over the installation's: copied 40 days ago and installed today gives 40. The
// date of that case crosses a leap February: 10/03/2024 less 10 days is 29/02, less 40 is 30/01.
// With neither date the count is 10, beyond the three days of grace. Only a copy made today leaves
// Aviso alone; without a copy it is cleared even on day 0.
TEST(ExitReminder, DaysSinceTheLastCopyOrWithoutOneSinceTheInstallation)
{
    const QDate today(2024, 3, 10);
    struct Case {
        std::optional<QDate> date;
        std::optional<QDate> installed;
        int days;
        bool clearsAviso;
        QString caption;
    };
    const QString none = QStringLiteral("SEM CÓPIA DE SEGRURANÇA");
    const Case cases[] = {
        {today, std::nullopt, 0, false, QStringLiteral("10/03/2024")},
        {today.addDays(-1), today.addDays(-300), 1, true, QStringLiteral("09/03/2024")},
        {today.addDays(-40), today, 40, true, QStringLiteral("30/01/2024")},
        {std::nullopt, today, 0, true, none}, // the day of the installation
        {std::nullopt, today.addDays(-3), 3, true, none},
        {std::nullopt, today.addDays(-4), 4, true, none},
        {std::nullopt, std::nullopt, 10, true, none},
    };
    for (const Case &c : cases) {
        const LastCopy last = LastCopy::on(c.date, c.installed, today);
        SCOPED_TRACE(c.caption.toStdString() + " " + std::to_string(c.days));
        EXPECT_EQ(last.NrDias, c.days);
        EXPECT_EQ(last.clearsAviso(), c.clearsAviso);
        EXPECT_EQ(last.caption(), c.caption);
    }
}

// The limit lies between 3 and 4: three days still close freely, from four on the risk must be
// accepted.
TEST(ExitReminder, ClosingWithoutACopyAfterMoreThanThreeDaysNeedsTheRisk)
{
    struct Case {
        int days;
        bool risco;
        bool mayClose;
    };
    for (const Case &c : {Case{3, false, true}, Case{4, false, false}, Case{4, true, true}, Case{10, false, false},
                          Case{0, false, true}})
        EXPECT_EQ(mayCloseWithoutCopy(c.days, c.risco), c.mayClose) << c.days << ' ' << c.risco;
}

// The switch means "no reminder", so true writes N and false writes S, also over a 0.
TEST(ExitReminder, TheSwitchIsPosition43)
{
    EXPECT_EQ(withReminderSwitch(flagsWith43(QLatin1Char('S')), true), flagsWith43(QLatin1Char('N')));
    EXPECT_EQ(withReminderSwitch(flagsWith43(QLatin1Char('0')), false), flagsWith43(QLatin1Char('S')));
    // A short string is filled up with N first: 2 characters and 40 fillers make 42, and the
    // switch becomes the 43rd.
    EXPECT_EQ(withReminderSwitch(QStringLiteral("SS"), true), QStringLiteral("SS") + QString(40, QLatin1Char('N')) + QLatin1Char('N'));
}

// Counts the requests instead of acting on them, so a test can tell that the program would have
// closed without ending the test run.
class Host : public ExitReminderHost {
public:
    void FechaTela() override { ++closed; }
    void placeReminderPanel(QWidget &) override { ++placed; }
    void focusClientList() override { ++focused; }
    int closed = 0;
    int placed = 0;
    int focused = 0;
};

class ReminderPanelTest : public ::testing::Test {
protected:
    // Ties the panel to this fixture's own objects before each test; with ui in place no click
    // waits for a dialog on a screen.
    void SetUp() override
    {
        fields.GuardaCaminho = fields.GuardaCaminhoTrans = fields.GuardaCaminhoLocal = dbs.folder() + QLatin1Char('/');
        panel.attach(*dm, fields, host);
        panel.setBackupUi(&ui);
    }

    // Writes to the database without touching fields.Par, which lets a test see whether the panel
    // loaded the string itself.
    void setPar(QChar at43) { GravaParametro(*dm, flagsWith43(at43)); }

    void setLastCopy(const std::optional<QDate> &date)
    {
        dm->QServ.setSql(QStringLiteral("update CONCOP set DataCopia = :DataCopia"));
        // No date is sent as a null of the date type, so the column becomes NULL, which stands for
        // "never copied".
        dm->QServ.setParam(QStringLiteral("DataCopia"), date ? QVariant(*date) : QVariant(QMetaType(QMetaType::QDate)));
        dm->QServ.execSql();
    }

    // Reads the database again rather than fields.Par, to prove that a click was really stored.
    // The string must have at least 43 characters.
    QChar storedAt43() { return LeParametro(*dm).at(42); }

    // The day the main database was made: the installation's first day.
    QDate installed()
    {
        return repquib::testing::scalar(dm->DalmorQuib, QStringLiteral("select MON$CREATION_DATE from MON$DATABASE"))
            .toDateTime()
            .date();
    }

    // The order matters: dm is made from dbs, and panel comes last so that it is destroyed before
    // the objects it was attached to.
    TestDatabases dbs;
    std::unique_ptr<TDMTab> dm = dbs.dataModule();
    MainWindowFields fields;
    Host host;
    FakeBackupUi ui;
    TelaCopiaPanel panel;
};

TEST_F(ReminderPanelTest, ShowsTheComponentsOfThePanel)
{
    EXPECT_EQ(panel.objectName(), QStringLiteral("TelaCopia"));
    EXPECT_EQ(panel.Label24()->text(), QStringLiteral("COPIA DE DADOS"));
    EXPECT_EQ(panel.BitBtn1()->text(), QStringLiteral("Faz cópia de segurança"));
    EXPECT_EQ(panel.BitBtn2()->text(), QStringLiteral("Cancela"));
    EXPECT_EQ(panel.BitBtn3()->text(), QStringLiteral("Fecha o sistema"));
    EXPECT_EQ(panel.Aviso()->text(), QStringLiteral("Não quero aviso sobre cópia de segurança"));
    EXPECT_EQ(panel.Risco()->text(), QStringLiteral("Assumo o risco por não fazer cópia de segurança"));
    EXPECT_EQ(panel.Label25()->text(), QStringLiteral("Recomendamos que a cópia seja feita para um DropBox ou OneDriver"));
    // isHidden() tells the widget's own state, whether or not a window around it is on screen.
    EXPECT_TRUE(panel.isHidden());
}

TEST_F(ReminderPanelTest, WithoutTheReminderTheCloseImageEndsAtOnce)
{
    setPar(QLatin1Char('N'));
    panel.LembreteCopia();
    EXPECT_EQ(host.closed, 1);
    EXPECT_EQ(host.placed, 0);
    EXPECT_TRUE(panel.isHidden());
}

TEST_F(ReminderPanelTest, TheReminderShowsTheLastCopyAndClearsAvisoWhenItIsADayOld)
{
    struct Case {
        QChar at43;
        std::optional<QDate> lastCopy;
        int days;
        bool avisoAfter; // Aviso was checked before
        QString caption;
    };
    const QDate today = QDate::currentDate();
    // The case without a copy works out its days from the creation date, since the database file
    // may have been made before today.
    const Case cases[] = {
        {QLatin1Char('S'), today, 0, true, today.toString(QStringLiteral("dd/MM/yyyy"))},
        {QLatin1Char('0'), today.addDays(-1), 1, false, today.addDays(-1).toString(QStringLiteral("dd/MM/yyyy"))},
        {QLatin1Char('S'), std::nullopt, static_cast<int>(installed().daysTo(today)), false,
         QStringLiteral("SEM CÓPIA DE SEGRURANÇA")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.caption.toStdString());
        setPar(c.at43);
        setLastCopy(c.lastCopy);
        panel.hide();
        panel.Aviso()->setChecked(true);
        // Assigning sets the counters to zero in the same object, so the panel stays attached to
        // it.
        host = Host{};

        panel.LembreteCopia();

        EXPECT_EQ(host.closed, 0);
        EXPECT_EQ(host.placed, 1);
        EXPECT_FALSE(panel.isHidden());
        EXPECT_EQ(panel.NrDias, c.days);
        EXPECT_EQ(panel.Aviso()->isChecked(), c.avisoAfter);
        EXPECT_EQ(panel.LblSobreCopia()->text(), c.caption);
        // The string was loaded by LembreteCopia and left as it was. In the second case Aviso is
        // cleared by the program, not by a click; had that counted as a choice, the 0 would now be
        // an S.
        EXPECT_EQ(fields.Par, flagsWith43(c.at43));
    }
}

// A new installation without any copy is let go at its first exits, and held from its fourth day
// on, as after the last copy.
TEST_F(ReminderPanelTest, WithoutACopyTheDaysCountFromTheInstallation)
{
    const QDate first = installed();
    ASSERT_TRUE(first.isValid());
    setLastCopy(std::nullopt);
    for (const int day : {0, 3, 4, 30}) {
        // The day is passed in, so later exits are tried without changing the clock or the
        // database.
        const LastCopy last = readLastCopy(*dm, first.addDays(day));
        EXPECT_EQ(last.NrDias, day);
        EXPECT_EQ(last.caption(), QStringLiteral("SEM CÓPIA DE SEGRURANÇA"));
        EXPECT_EQ(mayCloseWithoutCopy(last.NrDias, false), day <= 3) << day;
    }
    // Copied on day 20 and read on day 22 gives 2, not 22.
    setLastCopy(first.addDays(20));
    EXPECT_EQ(readLastCopy(*dm, first.addDays(22)).NrDias, 2) << "a copy counts from its own day";
}

TEST_F(ReminderPanelTest, CloseWithoutCopyNeedsTheRiskAfterThreeDays)
{
    struct Case {
        int days;
        bool risco;
        bool closes;
    };
    for (const Case &c : {Case{4, false, false}, Case{4, true, true}, Case{3, false, true}}) {
        host = Host{};
        ui.notices.clear();
        // Set directly, so this test depends on neither the database nor the date.
        panel.NrDias = c.days;
        panel.Risco()->setChecked(c.risco);
        panel.BitBtn3()->click();
        EXPECT_EQ(host.closed, c.closes ? 1 : 0) << c.days << ' ' << c.risco;
        EXPECT_EQ(ui.notices, c.closes ? QStringList{} : QStringList{QStringLiteral("TEM que ser feito a copia de dados!!!!")});
    }
}

// Either box stores the state of Aviso. The third click shows it: Risco is checked by then and
// Aviso is not, and S is written. The last click unchecks Risco and changes nothing.
TEST_F(ReminderPanelTest, BothCheckBoxesWritePosition43FromAviso)
{
    setPar(QLatin1Char('S'));
    // click() acts as the user does and runs the panel's handler, which setChecked() on its own
    // need not do.
    panel.Aviso()->click(); // checked
    EXPECT_EQ(storedAt43(), QLatin1Char('N'));
    EXPECT_EQ(fields.Par.at(42), QLatin1Char('N'));
    panel.Risco()->click(); // Aviso still checked
    EXPECT_EQ(storedAt43(), QLatin1Char('N'));
    panel.Aviso()->click(); // unchecked
    EXPECT_EQ(storedAt43(), QLatin1Char('S'));
    panel.Risco()->click();
    EXPECT_EQ(storedAt43(), QLatin1Char('S'));
    EXPECT_EQ(LeParametro(*dm).size(), 70); // the rest of the string is kept
}

TEST_F(ReminderPanelTest, CancelHidesThePanelAndGivesTheFocusBack)
{
    panel.show();
    panel.BitBtn2()->click();
    EXPECT_TRUE(panel.isHidden());
    EXPECT_EQ(host.focused, 1);
    EXPECT_EQ(host.closed, 0);
}

// "Faz cópia de segurança" ends the program only after a complete copy.
TEST_F(ReminderPanelTest, TheCopyFromThePanelClosesOnlyWhenItCompleted)
{
    struct Case {
        const char *what;
        QString folder;
        int closed;
    };
    const QString copies = dbs.root() + QStringLiteral("/Copias");
    QDir().mkpath(copies);
    // The abandoned attempt comes first, so the second case also proves that the same panel can
    // still make a copy.
    for (const Case &c : {Case{"dialog closed", QString(), 0}, Case{"copied", copies, 1}}) {
        SCOPED_TRACE(c.what);
        host = Host{};
        panel.show();
        ui.folder = c.folder;

        panel.BitBtn1()->click();

        EXPECT_EQ(host.closed, c.closed);
        // Hidden and closed go together: without a complete copy the panel stays in front of the
        // user.
        EXPECT_EQ(panel.isHidden(), c.closed == 1);
        if (c.closed == 0) { // the user can try again
            EXPECT_TRUE(panel.isEnabled());
            EXPECT_TRUE(panel.BitBtn3()->isEnabled());
            // The caption has to be the original one again, or the button would not offer a new
            // attempt.
            EXPECT_EQ(panel.BitBtn1()->text(), QStringLiteral("Faz cópia de segurança"));
        }
    }
}

} // namespace
