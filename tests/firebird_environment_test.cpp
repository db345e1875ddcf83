/*
 * Runs one table of starting states through preparePrivateFolder, which must either leave the path
 * as a folder with mode 0700 and return an empty string, or return a message holding the reason
 * and the path. Each case builds its state at a path of its own inside a temporary folder, and the
 * shared link target is checked once more after the loop.
 */
#include "platform/firebird_environment.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

using namespace repquib;

namespace {

mode_t modeOf(const QString &path)
{
    // Zeroed, so a path that cannot be read gives mode 0 and fails the comparison with 0700. lstat
    // reports on a link itself, not on its target.
    struct stat info {};
    ::lstat(QFile::encodeName(path).constData(), &info);
    return info.st_mode & 0777;
}

// The engine's lock files tell its processes apart; in a folder another user can reach they
// could be read or replaced, so the folder is this user's alone.
TEST(FirebirdLockFolder, IsCreatedPrivateAndRefusedWhenItIsNotThisUsersOwn)
{
    QTemporaryDir dir;
    const QString base = dir.path();
    const QString linked = base + QStringLiteral("/alvo");
    ASSERT_TRUE(QDir().mkpath(linked));
    // Set explicitly because the mode mkpath gives depends on the umask, and the last check needs
    // exactly 0755.
    ASSERT_EQ(::chmod(QFile::encodeName(linked).constData(), 0755), 0);
    struct Case {
        const char *what;
        std::function<void(const QString &)> prepare;
        const char *refusedFor; // nullptr: accepted
    };
    const Case cases[] = {
        {"missing", [](const QString &) {}, nullptr},
        {"left open to others by an older version",
         [](const QString &path) {
             QDir().mkdir(path);
             ::chmod(QFile::encodeName(path).constData(), 0755);
         },
         nullptr},
        {"a link to another folder",
         [&](const QString &path) { QFile::link(base + QStringLiteral("/alvo"), path); }, "não é uma pasta"},
        {"a file",
         [](const QString &path) {
             QFile file(path);
             file.open(QIODevice::WriteOnly);
         },
         "não é uma pasta"},
        {"another user's",
         [](const QString &path) {
             QDir().mkdir(path);
             ::chmod(QFile::encodeName(path).constData(), 0700);
             // The mode is already 0700, so the owner is the only thing left to refuse. The id
             // only has to differ from ours; no account needs to have it.
             ASSERT_EQ(::chown(QFile::encodeName(path).constData(), ::geteuid() + 4321, ::getegid()), 0);
         },
         "pertence a outro usuário"},
    };
    int n = 0;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // The number goes up before the skip below, so a case keeps its path whether or not the
        // tests run as root.
        const QString path = QDir(base).filePath(QStringLiteral("travas%1").arg(++n));
        if (::geteuid() != 0 && QByteArray(c.what) == "another user's")
            continue; // only root can give a folder away
        c.prepare(path);

        const QString problem = preparePrivateFolder(path);

        if (c.refusedFor) {
            EXPECT_TRUE(problem.contains(QString::fromUtf8(c.refusedFor))) << problem.toStdString();
            EXPECT_TRUE(problem.contains(path));
        } else {
            EXPECT_TRUE(problem.isEmpty()) << problem.toStdString();
            EXPECT_EQ(modeOf(path), mode_t(0700));
        }
    }
    // chmod follows links, so tightening the link's path would have turned this 0755 into 0700.
    EXPECT_EQ(modeOf(linked), mode_t(0755)) << "the folder a link points at is left alone";
}

} // namespace
