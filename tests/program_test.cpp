#include "main_window/main_window_001.h"
#include "data/dmtab.h"
#include "platform/secret_box.h"
#include "tests/patience.h"
#include "tests/program_run.h"

#include <QApplication>
#include <QFile>
#include <QProcess>
#include <QSettings>
#include <QTemporaryDir>
#include <QTemporaryFile>
#include <QTest>

#include <gtest/gtest.h>

#include <csignal>

#include <sys/types.h>

using namespace repquib;
using repquib::testing::catchesSignal;
using repquib::testing::kEndingMs;
using repquib::testing::kPatienceMs;
using repquib::testing::kStartingMs;
using repquib::testing::ProgramRun;
using repquib::testing::ReactionClock;

TEST(Program, RunsOncePerComputer)
{
    QTemporaryDir runtime;
    ProgramRun first(runtime);
    ASSERT_TRUE(first.waitUntilSoleCopy()) << first.process.readAllStandardError().toStdString();

    ProgramRun second(runtime, {}, true, false);
    ReactionClock refusal(second.process);
    second.start();
    ASSERT_TRUE(refusal.waitForEnd());
    EXPECT_LE(refusal.ownMs(), kStartingMs) << "the second copy was refused after " << refusal.text();
    EXPECT_EQ(second.process.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(second.process.exitCode(), 0);
    EXPECT_TRUE(QString::fromLocal8Bit(second.process.readAllStandardError())
                    .contains(QStringLiteral("Este programa já está sendo executado.")));
    EXPECT_EQ(first.process.state(), QProcess::Running) << "the first copy is not disturbed";

    // A copy that crashed leaves nothing behind that blocks the next start.
    first.process.kill();
    ASSERT_TRUE(first.process.waitForFinished(kPatienceMs));
    ProgramRun third(runtime);
    EXPECT_TRUE(third.waitUntilSoleCopy()) << third.process.readAllStandardError().toStdString();
}

// At shut-down, logout or Ctrl+C the program closes as after its own closing, within seconds:
// the process ends normally, and a new start finds the instance lock free.
TEST(Program, EndsCleanlyWhenTheSystemAsks)
{
    QTemporaryDir runtime;
    for (const int signalNumber : {SIGTERM, SIGINT, SIGHUP}) {
        SCOPED_TRACE(signalNumber);
        ProgramRun run(runtime);
        ASSERT_TRUE(run.waitUntilSoleCopy()) << run.process.readAllStandardError().toStdString();
        ASSERT_TRUE(catchesSignal(run.process, signalNumber)) << "the program never set up its handler";
        ReactionClock ending(run.process);
        ASSERT_EQ(::kill(static_cast<pid_t>(run.process.processId()), signalNumber), 0);
        ASSERT_TRUE(ending.waitForEnd()) << "still running after the request to end, " << ending.text();
        EXPECT_LE(ending.ownMs(), kEndingMs) << "ended after " << ending.text();
        EXPECT_EQ(run.process.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(run.process.exitCode(), 0);
        EXPECT_FALSE(QString::fromLocal8Bit(run.process.readAllStandardError())
                         .contains(QStringLiteral("Este programa já está sendo executado.")))
            << "the copy before let go of the lock";
    }
}

// Passwords typed into the settings file are sealed as the program starts, before any window
// has used them (and before the databases are looked for).
TEST(Program, SealsThePasswordsOfTheSettingsAsItStarts)
{
    QTemporaryDir runtime;
    QTemporaryDir config;
    const QString file = config.filePath(QStringLiteral("RepQuib/RepQuib.conf"));
    {
        QSettings settings(file, QSettings::IniFormat);
        settings.setValue(QStringLiteral("Central/Senha"), QStringLiteral("central-em-claro"));
        settings.setValue(QStringLiteral("Replica/Senha"), QStringLiteral("replica-em-claro"));
    }
    QProcessEnvironment environment;
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), config.path());
    ProgramRun run(runtime, environment, false, false);
    // Read afresh each time: QSettings keeps what it read of a file by the file's size and time, and
    // may keep a reading made while the program was writing it (one password sealed, the other not)
    // under the size and time of the file it wrote at last, and never read the file again.
    const auto sealed = [&file] {
        QFile stored(file);
        const QByteArray text = stored.open(QIODevice::ReadOnly) ? stored.readAll() : QByteArray();
        QTemporaryFile copy;
        if (text.contains("em-claro") || !copy.open() || copy.write(text) != text.size() || !copy.flush())
            return false;
        const QSettings settings(copy.fileName(), QSettings::IniFormat);
        return SecretBox::isSealed(settings.value(QStringLiteral("Central/Senha")).toString())
            && SecretBox::isSealed(settings.value(QStringLiteral("Replica/Senha")).toString());
    };
    ReactionClock sealing(run.process);
    run.start();
    EXPECT_TRUE(sealing.waitFor(sealed)) << "still readable in " << file.toStdString() << "; the program "
                                         << (run.process.state() == QProcess::NotRunning ? "ended: " : "runs: ")
                                         << run.process.readAllStandardError().toStdString();
    EXPECT_LE(sealing.ownMs(), kStartingMs) << "sealed after " << sealing.text();
}

TEST(Program, MainWindowCreatesTheSharedDataModule)
{
    ASSERT_EQ(DMTab, nullptr);
    auto *window = new TRepFor001;
    ASSERT_NE(DMTab, nullptr);
    EXPECT_EQ(DMTab->parent(), qApp) << "owned by the application, alive for the whole run";
    delete window;
    delete DMTab;
    EXPECT_EQ(DMTab, nullptr);
}
