#include "app/login_check.h"
#include "app/login_window_015.h"
#include "data/table_rows.h"
#include "registrations/password_hash.h"
#include "tests/patience.h"
#include "tests/test_databases.h"
#include "ui/template/window_fader.h"

#include <QLineEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QSemaphore>
#include <QSignalSpy>
#include <QTableView>
#include <QTest>

#include <gtest/gtest.h>

#include <atomic>

using namespace repquib;
using repquib::testing::kPatienceMs;
using repquib::testing::TestDatabases;

namespace {

// Counts the answers of a password check delivered to the window thread (queued calls).
class DeliveredAnswers : public QObject {
public:
    explicit DeliveredAnswers(QObject *check) { check->installEventFilter(this); }
    int count = 0;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::MetaCall)
            ++count;
        return false;
    }
};

class LoginWindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        addUser(1, QStringLiteral("ANA"), hashLoginPassword(QStringLiteral("abc123")));
        addUser(2, QStringLiteral("BETO"), QStringLiteral("abc"));   // clear text from an older database
        addUser(3, QStringLiteral("CAIO"), QVariant());                // no password at all
        dm->TUsuSen.open();
    }

    void addUser(int code, const QString &name, const QVariant &password)
    {
        insertRow(dm->QTransf, schemaTable(QStringLiteral("USUSEN")),
                  {{QStringLiteral("CODUSU"), code}, {QStringLiteral("NOME"), name},
                   {QStringLiteral("SENHA"), password}, {QStringLiteral("PASTA"), QStringLiteral(".")}});
    }

    TestDatabases dbs;
    std::unique_ptr<TDMTab> dm = dbs.dataModule();
};

} // namespace

TEST_F(LoginWindowTest, TheRightPasswordIsTakenAtItsLastCharacter)
{
    TRepForDet015 window(*dm);
    window.show();
    auto *password = window.findChild<QLineEdit *>(QStringLiteral("PassTxt"));
    ASSERT_NE(password, nullptr);
    QTest::keyClicks(password, QStringLiteral("abc12"));
    EXPECT_EQ(password->text(), QStringLiteral("ABC12")) << "letters are kept in capitals";
    EXPECT_EQ(window.ConUsu, 1);
    EXPECT_FALSE(window.fader().fadeOutRunning());
    QTest::keyClicks(password, QStringLiteral("3"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return window.ConUsu == 0; },
        kPatienceMs)); // a password registered in small letters is typed in capitals
    // The fade-out starts with the choice of the user: from then on the window takes no input.
    // Its 1 ms steps may all have run by the time the choice is seen here.
    EXPECT_FALSE(window.isEnabled());
    EXPECT_TRUE(window.fader().fadeOutRunning() || window.fader().windowClosed());
    ASSERT_EQ(dm->QUsuSen.recordCount(), 1);
    EXPECT_EQ(dm->QUsuSen.asInteger(QStringLiteral("CODUSU")), 1);
    ASSERT_TRUE(QTest::qWaitFor([&] { return window.isHidden(); }, kPatienceMs));
}

TEST_F(LoginWindowTest, OnlyTheChosenUsersPasswordCounts)
{
    TRepForDet015 window(*dm);
    window.show();
    auto *grid = window.findChild<QTableView *>(QStringLiteral("DBGrid2"));
    auto *password = window.findChild<QLineEdit *>(QStringLiteral("PassTxt"));

    QTest::keyClicks(password, QStringLiteral("ABC"));
    EXPECT_EQ(window.ConUsu, 1) << "ABC is BETO's password, and ANA is chosen";

    grid->setCurrentIndex(grid->model()->index(1, 0));
    EXPECT_EQ(window.ConUsu, 1) << "choosing another row does not check the text again";
    password->clear();
    QTest::keyClicks(password, QStringLiteral("abc"));
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return window.ConUsu == 0; }, kPatienceMs)); // a clear password left by an older database still lets in
    EXPECT_EQ(dm->QUsuSen.asInteger(QStringLiteral("CODUSU")), 2);
}

// ANA's password typed while ANA is chosen, and BETO picked while its check still runs: the
// check's match comes after the pick and is ANA's, not the chosen user's, so nobody gets in;
// BETO's own password then lets BETO in.
TEST_F(LoginWindowTest, ACheckOvertakenByThePickOfAnotherUserLetsNobodyIn)
{
    QSemaphore userChanged;
    std::atomic<bool> held{false};
    std::atomic<bool> heldAnswered{false};
    std::atomic<int> answered{0};
    TRepForDet015 window(*dm, nullptr, [&](const QVariant &stored, const QString &typed) {
        const bool match = matchLoginPassword(stored, typed) != PasswordMatch::No;
        const bool hold = typed == QLatin1String("ABC123");
        if (hold) {
            held = true;
            userChanged.acquire(); // until the user picks another row
        }
        ++answered;
        if (hold)
            heldAnswered = true;
        return match;
    });
    const auto unblock = qScopeGuard([&userChanged] { userChanged.release(1000); });
    window.show();
    auto *grid = window.findChild<QTableView *>(QStringLiteral("DBGrid2"));
    auto *password = window.findChild<QLineEdit *>(QStringLiteral("PassTxt"));
    auto *check = window.findChild<LoginPasswordCheck *>();
    ASSERT_NE(check, nullptr);
    DeliveredAnswers delivered(check);
    QObject::connect(grid->selectionModel(), &QItemSelectionModel::currentRowChanged, &window,
                     [&userChanged] { userChanged.release(); });

    QTest::keyClicks(password, QStringLiteral("abc123"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return held.load(); }, kPatienceMs));
    const QModelIndex beto = grid->model()->index(1, 0);
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(beto).center());
    ASSERT_EQ(dm->TUsuSen.asString(QStringLiteral("NOME")), QStringLiteral("BETO"));
    // Every answer given so far, the held one included, has reached the window.
    ASSERT_TRUE(QTest::qWaitFor([&] { return heldAnswered.load() && delivered.count == answered.load(); }, kPatienceMs));
    EXPECT_EQ(window.ConUsu, 1) << "ANA's password let ANA in after BETO was chosen";
    EXPECT_TRUE(window.isEnabled());

    password->clear();
    QTest::keyClicks(password, QStringLiteral("abc"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return window.ConUsu == 0; }, kPatienceMs));
    EXPECT_EQ(dm->QUsuSen.asInteger(QStringLiteral("CODUSU")), 2);
}

TEST_F(LoginWindowTest, CancelAndUsersWithoutPassword)
{
    TRepForDet015 window(*dm);
    window.show();
    auto *grid = window.findChild<QTableView *>(QStringLiteral("DBGrid2"));
    auto *password = window.findChild<QLineEdit *>(QStringLiteral("PassTxt"));
    grid->setCurrentIndex(grid->model()->index(2, 0));
    QTest::keyClicks(password, QStringLiteral("X"));
    QTest::keyClick(password, Qt::Key_Backspace);
    EXPECT_EQ(window.ConUsu, 1) << "a missing password never matches, not even an empty field";
    QTest::keyClick(&window, Qt::Key_Escape);
    EXPECT_FALSE(window.fader().fadeOutRunning()) << "Esc does not close the login";

    QTest::mouseClick(window.findChild<QPushButton *>(QStringLiteral("SpeedButtonCancela")), Qt::LeftButton);
    EXPECT_EQ(window.ConUsu, 1);
    ASSERT_TRUE(QTest::qWaitFor([&] { return window.isHidden(); }, kPatienceMs));
}

// The check runs away from the window thread, one at a time; a keystroke typed while
// a check runs overtakes it, and a check overtaken before it starts is skipped.
TEST(LoginPasswordCheck, TypingNeverWaitsAndTheLatestKeystrokeWins)
{
    QSemaphore gate;
    std::atomic<int> started{0};
    std::atomic<int> finished{0};
    LoginPasswordCheck check(nullptr, [&](const QVariant &stored, const QString &typed) {
        ++started;
        gate.acquire();
        ++finished;
        return typed == stored.toString();
    });
    QSignalSpy matched(&check, &LoginPasswordCheck::matched);

    check.check(7, QStringLiteral("AB"), QStringLiteral("AB"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return started.load() == 1; }, kPatienceMs));
    // The first check is still running: these calls come back at once.
    check.check(7, QStringLiteral("AB"), QStringLiteral("ABC"));
    check.check(7, QStringLiteral("AB"), QStringLiteral("ABCD"));
    EXPECT_EQ(finished.load(), 0);
    gate.release(3);
    ASSERT_TRUE(QTest::qWaitFor([&] { return finished.load() == 2; }, kPatienceMs));
    EXPECT_EQ(started.load(), 2) << "ABC was overtaken before it started";

    check.check(9, QStringLiteral("AB"), QStringLiteral("AB"));
    gate.release();
    ASSERT_TRUE(QTest::qWaitFor([&] { return matched.count() == 1; }, kPatienceMs));
    EXPECT_EQ(matched.at(0).at(0).toInt(), 9) << "AB of user 7 matched, but ABCD was typed after it";
}
