#include "platform/firebird_environment.h"
#include "platform/spreadsheet_reader.h"
#include "registrations/password_hash.h"
#include "tests/consistency/consistency_check.h"
#include "tests/qt_test_checks.h"
#include "tests/test_fonts.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstdio>
#include <optional>

namespace {
// Set for every program a test program starts.
constexpr char kStartedByATest[] = "REPQUIB_STARTED_BY_A_TEST";
} // namespace

// Every test program, and so every program it starts, reads the tests' font configuration.
TEST(TheTestsFonts, ThisProgramReadsTheTestsFontConfiguration)
{
    EXPECT_EQ(qgetenv("FONTCONFIG_FILE"), QByteArray(REPQUIB_TEST_FONTCONFIG));
}

int main(int argc, char *argv[])
{
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    repquib::testing::useTheTestFonts();
    // The settings and the key of the sealed passwords in a folder of this test program's own, and
    // so those of the programs it starts: a setting one test leaves (a server's seconds) reaches no
    // test running beside it or after it, and no run of another working copy. A test program that
    // another test starts (a stage of the road, with its installation's own folders) keeps the
    // folder it was given.
    std::optional<QTemporaryDir> config;
    if (qEnvironmentVariableIsSet(kStartedByATest)) {
        // A test program another test starts runs the tests its command line names, whole: the
        // share of the tests and the results file of the shard it was started from are not its own.
        for (const char *shardVariable : {"GTEST_TOTAL_SHARDS", "GTEST_SHARD_INDEX", "GTEST_OUTPUT", "GTEST_FILTER"})
            qunsetenv(shardVariable);
    } else {
        config.emplace(QDir::tempPath() + QStringLiteral("/repquib-test-config-XXXXXX"));
        if (!config->isValid()) {
            std::fprintf(stderr, "no configuration folder for the tests\n");
            return 1;
        }
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(config->path()));
        qputenv(kStartedByATest, "1");
    }
    QApplication app(argc, argv);
    if (const QString problem = repquib::prepareFirebirdEnvironment(); !problem.isEmpty()) {
        std::fprintf(stderr, "%s\n", problem.toLocal8Bit().constData());
        return 1;
    }
    repquib::setSpreadsheetReader(QStringLiteral(REPQUIB_SPREADSHEET_READER));
    // The tests make and start users by the thousand: their passwords take the least work a hash
    // allows. The program started as a program keeps the full work (its own tests check it).
    repquib::setPasswordHashWork(repquib::leastPasswordHashWork());
    ::testing::InitGoogleTest(&argc, argv);
    repquib::testing::installConsistencyCheck();
    repquib::testing::installQtTestChecksWatch();
    return RUN_ALL_TESTS();
}
