// The users of the program: password rules, the hash the login checks, "Restringir
// acesso" on the guarded windows, the user's own folder with its database copy, and the
// name search.
#include "data/dmtab.h"
#include "registrations/password_hash.h"
#include "registrations/system_users.h"
#include "registrations/user_registration_049.h"
#include "tests/registrations/registration_fixture.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

using namespace repquib;
using repquib::testing::RegistrationFixture;
using repquib::testing::scalar;

namespace {

// Code 0 stands for a user not stored yet and 3 for a stored one. Only the new user needs a
// password; for the stored one an empty password passes whatever the confirmation holds, as in the
// case with x. Otherwise both texts must agree, and two dots count as a password like any other.
TEST(SystemUsersTest, PasswordRules)
{
    using R = SystemUsers::Refusal;
    const struct {
        int code;
        const char *password;
        const char *confirmation;
        R refusal;
    } cases[] = {
        {0, "", "", R::EmptyPassword},  {0, "abc", "abc", R::None}, {0, "abc", "", R::Mismatch},
        {0, "abc", "abd", R::Mismatch}, {3, "", "", R::None},       {3, "", "x", R::None},
        {3, "novo", "novo", R::None},   {3, "novo", "NOVA", R::Mismatch}, {0, "..", "..", R::None},
    };
    for (const auto &c : cases)
        EXPECT_EQ(SystemUsers::checkPassword(c.code, QString::fromLatin1(c.password), QString::fromLatin1(c.confirmation)),
                  c.refusal)
            << c.code << " " << c.password << "/" << c.confirmation;
}

TEST(SystemUsersTest, SaveKeepsAHashTheLoginAcceptsAndAnEmptyPasswordKeepsIt)
{
    RegistrationFixture f;
    SystemUsers users(f.dm());
    SystemUser user{QStringLiteral("MARIA"), QStringLiteral("/tmp/"), 0, false};
    // Code 0 makes save insert a new user and return the code given to it, which the queries below
    // use.
    const int code = users.save(0, user, QStringLiteral("abc123"));
    const QString stored = scalar(f.dm().DalmorQuibTransFB, QStringLiteral("select SENHA from USUSEN where CODUSU = %1").arg(code)).toString();
    EXPECT_TRUE(isPasswordHash(stored));
    // Saved in small letters and matched in capitals: the login does not depend on the case typed
    // here.
    EXPECT_EQ(matchLoginPassword(stored, QStringLiteral("ABC123")), PasswordMatch::Yes);
    user.Nome = QStringLiteral("MARIA JOSE");
    user.ResAce = true;
    // An empty password with an existing code means no change of password. The name and the
    // restriction are saved, the code stays the same, and SENHA must come back identical to the
    // text read before.
    EXPECT_EQ(users.save(code, user, QString()), code);
    EXPECT_EQ(scalar(f.dm().DalmorQuibTransFB, QStringLiteral("select SENHA from USUSEN where CODUSU = %1").arg(code)).toString(),
              stored);
    // Adds the six columns so that one query covers them: one of them at 1 with the others at 0
    // would give 1. None of them is a field this test sets.
    EXPECT_EQ(scalar(f.dm().DalmorQuibTransFB, QStringLiteral("select NIVEL + RECEBEAVISOPEDIDOS + NAOALTERAPEDIDO + "
                                                              "NAOVISIVELPRECOCUSTO + NAOALTERAPERCOM + NAOALTERAVALORPEDIDO "
                                                              "from USUSEN where CODUSU = %1").arg(code)).toInt(), 0);
    EXPECT_TRUE(users.restricted(code));
}

TEST(SystemUsersTest, RestrictedUsersCannotOpenTheGuardedWindows)
{
    RegistrationFixture f;
    SystemUsers users(f.dm());
    const int restricted = users.save(0, {QStringLiteral("R"), QStringLiteral("/tmp/"), 0, true}, QStringLiteral("r"));
    const int free = users.save(0, {QStringLiteral("L"), QStringLiteral("/tmp/"), 0, false}, QStringLiteral("l"));
    // The list mixes guarded windows with others, and the expected answer for the restricted user
    // comes from guardedByRestriction itself. The last line of the test pins four of the codes as
    // guarded, so the loop cannot pass merely because nothing is guarded.
    for (const int window : {12, 21, 22, 49, 13, 64, 8}) {
        SCOPED_TRACE(window);
        setLoggedUser(0);
        EXPECT_TRUE(accessAllowed(f.dm(), window)) << "no login asked: nothing to restrict";
        setLoggedUser(free);
        EXPECT_TRUE(accessAllowed(f.dm(), window));
        setLoggedUser(restricted);
        EXPECT_EQ(accessAllowed(f.dm(), window), !guardedByRestriction(window));
    }
    // The logged user is kept outside the fixture, so it is set back to none rather than left as
    // the restricted user for whatever runs next.
    setLoggedUser(0);
    EXPECT_TRUE(guardedByRestriction(12) && guardedByRestriction(21) && guardedByRestriction(22) && guardedByRestriction(49));
}

TEST(SystemUsersTest, TheUsersFolderGetsOneCopyOfTheLocalDatabase)
{
    QTemporaryDir root;
    const QString local = root.filePath(QStringLiteral("local")) + QLatin1Char('/');
    QDir().mkpath(local);
    // A plain text file is enough in place of a real database, because only the copying of its
    // bytes is checked.
    QFile db(local + QStringLiteral("DALMORQUIBLOCAL_FB.FDB"));
    ASSERT_TRUE(db.open(QIODevice::WriteOnly));
    db.write("BANCO LOCAL");
    db.close();

    // A user without a folder of his own gets the local folder, unchanged.
    EXPECT_EQ(completedFolder(QString(), local), local);
    EXPECT_TRUE(prepareUserFolder(local, local).ok) << "the installation's own folder copies nothing";

    // The missing final slash is added here. The file name is later appended straight to this
    // path, so without the slash the copy would be sought beside the folder instead of in it.
    const QString own = completedFolder(root.filePath(QStringLiteral("ana")), local);
    EXPECT_TRUE(own.endsWith(QLatin1Char('/')));
    ASSERT_TRUE(prepareUserFolder(own, local).ok);
    QFile copy(own + QStringLiteral("DALMORQUIBLOCAL_FB.FDB"));
    ASSERT_TRUE(copy.open(QIODevice::ReadWrite));
    EXPECT_EQ(copy.readAll(), QByteArray("BANCO LOCAL"));
    // Reading left the position at the end of the file. The new text has 12 bytes and the old one
    // 11, so writing from the start covers all of it.
    copy.seek(0);
    copy.write("DADOS DA ANA");
    copy.close();
    ASSERT_TRUE(prepareUserFolder(own, local).ok);
    ASSERT_TRUE(copy.open(QIODevice::ReadOnly));
    EXPECT_EQ(copy.readAll(), QByteArray("DADOS DA ANA")) << "an existing database is never overwritten";

    // Only the last level of a path is created: ana, directly under the existing root, worked,
    // while here the parent nao is missing too.
    const UserFolderStep deep = prepareUserFolder(root.filePath(QStringLiteral("nao/existe/")), local);
    EXPECT_FALSE(deep.ok);
    EXPECT_TRUE(deep.message.startsWith(QStringLiteral("Não Pude Criar a pasta:  ")));
    // Relative paths and paths that begin with two slashes are refused as well.
    EXPECT_FALSE(prepareUserFolder(QStringLiteral("relativa/"), local).ok);
    EXPECT_FALSE(prepareUserFolder(QStringLiteral("//servidor/pasta/"), local).ok);

    // With the source gone, the new folder for bia has nothing to receive, and that must be
    // reported as a failure.
    QFile::remove(local + QStringLiteral("DALMORQUIBLOCAL_FB.FDB"));
    EXPECT_FALSE(prepareUserFolder(completedFolder(root.filePath(QStringLiteral("bia")), local), local).ok)
        << "a failed copy refuses the save";
}

TEST(UserWindowTest, SaveRefusesAnEmptyPasswordAndTheNameSearchIsBound)
{
    RegistrationFixture f;
    QTemporaryDir root;
    TRepForDet049 window(f.dm());
    // Must be set before saving: it becomes the folder of a user who names none, as the PASTA
    // check shows, and it keeps the test inside the temporary directory.
    window.GuardaCaminhoLocal = root.path() + QLatin1Char('/');
    RegistrationFixture::showActive(&window);
    // Puts the window by hand in the state of a new user: INC as the code shown and 0 as the code
    // held.
    window.Codigo->setText(QStringLiteral("INC"));
    window.Cod = 0;
    window.edit(QStringLiteral("Nome"))->setText(QStringLiteral("D'AVILA"));
    // The password is still empty and the user is new, so the save is refused and no row is
    // written.
    EXPECT_FALSE(window.GravaClick());
    EXPECT_EQ(f.count(QStringLiteral("USUSEN")), 0);
    window.Senha->setText(QStringLiteral("x1"));
    window.Confirma->setText(QStringLiteral("x1"));
    window.ResAce->setChecked(true);
    ASSERT_TRUE(window.GravaClick());
    EXPECT_EQ(f.count(QStringLiteral("USUSEN")), 1);
    EXPECT_EQ(scalar(f.dm().DalmorQuibTransFB, QStringLiteral("select PASTA from USUSEN")).toString(),
              window.GuardaCaminhoLocal);

    // The search finds text inside a name, and its quote is an ordinary character: 'AVI is part of
    // D'AVILA. The second text, made mostly of quotes, occurs in no name and so finds nobody.
    window.NomeChange(QStringLiteral("'AVI"));
    EXPECT_EQ(f.dm().QUsuSen.recordCount(), 1);
    window.NomeChange(QStringLiteral("' or ''='"));
    EXPECT_EQ(f.dm().QUsuSen.recordCount(), 0);
}

// A user named "." as typed: opened, shown without a name, and saved with nothing typed keeps
// his whole row, the name with it.
TEST(UserWindowTest, AUserSavedAsOpenedKeepsHisWholeRow)
{
    RegistrationFixture f;
    QTemporaryDir root;
    TRepForDet049 window(f.dm());
    window.GuardaCaminhoLocal = root.path() + QLatin1Char('/');
    RegistrationFixture::showActive(&window);
    // Entering an empty code starts a new user, which the window shows as INC.
    RegistrationFixture::enterCode(window, QString());
    ASSERT_EQ(window.Codigo->text(), QStringLiteral("INC"));
    QTest::keyClicks(window.edit(QStringLiteral("Nome")), QStringLiteral("."));
    window.Senha->setText(QStringLiteral("x1"));
    window.Confirma->setText(QStringLiteral("x1"));
    ASSERT_TRUE(window.GravaClick());
    const QVariantMap key{{QStringLiteral("CODUSU"), 1}};
    const QStringList before = f.storedRow(QStringLiteral("USUSEN"), key);
    // Confirms the point was stored as typed; otherwise the comparison at the end would not cover
    // this name.
    ASSERT_TRUE(before.contains(QStringLiteral("NOME=.")));

    RegistrationFixture::enterCode(window, QStringLiteral("1"));
    ASSERT_EQ(window.Cod, 1);
    // The field is empty although NOME holds a point, so the save below must not take the empty
    // field for a new name. The password fields are not filled again either, and the stored hash
    // has to survive in the compared row.
    EXPECT_EQ(window.edit(QStringLiteral("Nome"))->text(), QString());
    ASSERT_TRUE(window.GravaClick());
    EXPECT_EQ(f.storedRow(QStringLiteral("USUSEN"), key), before);
}

} // namespace
