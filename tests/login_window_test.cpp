#include "app/login_window_015.h"
#include "data/table_rows.h"
#include "registrations/password_hash.h"
#include "tests/test_databases.h"
#include "ui/template/window_fader.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>

#include <gtest/gtest.h>

using namespace repquib;
using repquib::testing::scalar;
using repquib::testing::TestDatabases;

namespace {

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

    QString storedPassword(int code)
    {
        return scalar(dm->DalmorQuibTransFB,
                      QStringLiteral("select SENHA from USUSEN where CODUSU = %1").arg(code)).toString();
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
    EXPECT_EQ(window.ConUsu, 0) << "a password registered in small letters is typed in capitals";
    EXPECT_TRUE(window.fader().fadeOutRunning());
    ASSERT_EQ(dm->QUsuSen.recordCount(), 1);
    EXPECT_EQ(dm->QUsuSen.asInteger(QStringLiteral("CODUSU")), 1);
    QTRY_VERIFY_WITH_TIMEOUT(window.isHidden(), 3000);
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
    EXPECT_EQ(window.ConUsu, 0);
    EXPECT_TRUE(isPasswordHash(storedPassword(2))) << "the clear password was replaced by its hash";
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
    QTRY_VERIFY_WITH_TIMEOUT(window.isHidden(), 3000);
}
