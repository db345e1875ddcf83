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
#include <QTest>

#include <gtest/gtest.h>

#include <csignal>

#include <sys/types.h>

using namespace repquib;
using repquib::testing::catchesSignal;
using repquib::testing::kPatienceMs;
using repquib::testing::ProgramRun;

namespace {

bool keepsRunning(QProcess &process)
{
    return process.waitForStarted(kPatienceMs) && !process.waitForFinished(1500);
}

} // namespace

TEST(Program, RunsOncePerComputer)
{
    QTemporaryDir runtime;
    ProgramRun first(runtime);
    ASSERT_TRUE(keepsRunning(first.process));

    ProgramRun second(runtime);
    ASSERT_TRUE(second.process.waitForFinished(kPatienceMs));
    EXPECT_EQ(second.process.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(second.process.exitCode(), 0);
    EXPECT_TRUE(QString::fromLocal8Bit(second.process.readAllStandardError())
                    .contains(QStringLiteral("Este programa já está sendo executado.")));
    EXPECT_EQ(first.process.state(), QProcess::Running) << "the first copy is not disturbed";

    // A copy that crashed leaves nothing behind that blocks the next start.
    first.process.kill();
    ASSERT_TRUE(first.process.waitForFinished(kPatienceMs));
    ProgramRun third(runtime);
    EXPECT_TRUE(keepsRunning(third.process));
}

// At shut-down, logout or Ctrl+C the program closes as after its own closing: the
// process ends normally, and a new start finds the instance lock free.
TEST(Program, EndsCleanlyWhenTheSystemAsks)
{
    QTemporaryDir runtime;
    for (const int signalNumber : {SIGTERM, SIGINT, SIGHUP}) {
        SCOPED_TRACE(signalNumber);
        ProgramRun run(runtime);
        ASSERT_TRUE(keepsRunning(run.process));
        ASSERT_TRUE(catchesSignal(run.process, signalNumber)) << "the program never set up its handler";
        ASSERT_EQ(::kill(static_cast<pid_t>(run.process.processId()), signalNumber), 0);
        ASSERT_TRUE(run.process.waitForFinished(kPatienceMs)) << "still running after the request to end";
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
    ProgramRun run(runtime, environment, false);
    ASSERT_TRUE(run.process.waitForStarted(kPatienceMs));
    const auto sealed = [&file] {
        QFile stored(file);
        const QByteArray text = stored.open(QIODevice::ReadOnly) ? stored.readAll() : QByteArray();
        const QSettings settings(file, QSettings::IniFormat);
        return !text.contains("em-claro") && SecretBox::isSealed(settings.value(QStringLiteral("Central/Senha")).toString())
            && SecretBox::isSealed(settings.value(QStringLiteral("Replica/Senha")).toString());
    };
    EXPECT_TRUE(QTest::qWaitFor(sealed, kPatienceMs)) << "still readable in " << file.toStdString();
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
