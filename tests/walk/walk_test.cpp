// A seeded random walk over three computers (two sales people's laptops and the central office)
// and the roads between them, its invariants checked after every step. Each seed of the series
// is a walk; a walk that breaks an invariant is reported with its seed, its steps and the first
// broken invariant, shrunk, and kept in tests/walk/kept, which every later run walks again.
//
// By hand: REPQUIB_WALK_SEED (a seed, or several separated by commas), REPQUIB_WALK_STEPS (the
// steps of each walk) and REPQUIB_WALK_SECONDS (walks from the seed on, one seed after another,
// for that long) run WalkByHand.Walks; REPQUIB_WALK_SHRINK_SECONDS bounds the shrinking of a
// failure (120 by default); REPQUIB_WALK_VERBOSE prints every walk's steps; REPQUIB_WALK_KEEP=0
// keeps no file of a failure; REPQUIB_WALK_FILE walks the steps of a file written as a kept walk
// (and shrinks them when they break an invariant); REPQUIB_WALK_PENDING=0 takes the pending
// faults (tests/walk/pending.txt) for failures too, and REPQUIB_WALK_PENDING_EXCEPT those whose
// reason holds its text; REPQUIB_WALK_UNTIL stops the walks of REPQUIB_WALK_SECONDS at the first
// failure that matches it.
#include "tests/walk/kept_walks.h"
#include "tests/walk/pending_faults.h"
#include "tests/walk/walk_run.h"

#include <QElapsedTimer>
#include <QFileInfo>
#include <QRegularExpression>

#include <gtest/gtest.h>

#include <cstdio>

namespace repquib::testing::walk {

namespace {

const QString kKeptFolder = QStringLiteral(REPQUIB_WALK_KEPT);

const std::vector<PendingFault> &pendingFaults()
{
    static const std::vector<PendingFault> faults = [] {
        if (qEnvironmentVariable("REPQUIB_WALK_PENDING") == QLatin1String("0"))
            return std::vector<PendingFault>();
        std::vector<PendingFault> read = readPendingFaults(QStringLiteral(REPQUIB_WALK_PENDING));
        // REPQUIB_WALK_PENDING_EXCEPT: the pending faults whose reason holds this text count as failures.
        const QString except = qEnvironmentVariable("REPQUIB_WALK_PENDING_EXCEPT");
        if (!except.isEmpty())
            std::erase_if(read, [&except](const PendingFault &fault) { return fault.why.contains(except); });
        return read;
    }();
    return faults;
}

int stepsPerWalk()
{
    const int steps = qEnvironmentVariableIntValue("REPQUIB_WALK_STEPS");
    return steps > 0 ? steps : 40;
}

double shrinkSeconds()
{
    const int seconds = qEnvironmentVariableIntValue("REPQUIB_WALK_SHRINK_SECONDS");
    return qEnvironmentVariableIsSet("REPQUIB_WALK_SHRINK_SECONDS") ? seconds : 120;
}

// Fails the test with the walk's seed (0 for a walk read from a file), its steps and the broken
// invariant, and keeps the walk shrunk.
void reportFailure(quint64 seed, const std::vector<StepLine> &lines, const WalkRun &run)
{
    const QString report = failureReport(seed, lines, run);
    const std::vector<StepLine> shrunk = shrinkWalk(lines, *run.failure, shrinkSeconds(), pendingFaults());
    const QString kept = qEnvironmentVariable("REPQUIB_WALK_KEEP") == QLatin1String("0")
                             ? QStringLiteral("(not kept: REPQUIB_WALK_KEEP=0)")
                             : keepWalk(kKeptFolder, seed, shrunk, run.failure->invariant, run.failure->detail);
    QStringList shrunkLines;
    for (const StepLine &step : shrunk)
        shrunkLines << step.text();
    ADD_FAILURE() << report.toStdString() << "\n\nshrunk to " << shrunk.size() << " steps, kept in "
                  << kept.toStdString() << ":\n"
                  << shrunkLines.join(QLatin1Char('\n')).toStdString();
}

// Walks the seed's steps; a broken invariant fails the test and is kept shrunk. Returns the run.
WalkRun walkSeed(quint64 seed, int steps)
{
    const std::vector<StepLine> lines = drawWalk(seed, steps);
    const WalkRun run = runWalk(lines, pendingFaults());
    std::printf("walk seed %llu: %d steps, %.1f s, %lld pending faults met%s\n", static_cast<unsigned long long>(seed),
                run.stepsRun, run.seconds, static_cast<long long>(run.pendingSeen.size()),
                run.failure ? ", broke an invariant" : "");
    // Each pending fault met names the fault and the branch its mend is awaited on.
    for (const QString &pending : run.pendingSeen)
        std::printf("  pending: %s\n", pending.toUtf8().constData());
    if (qEnvironmentVariableIsSet("REPQUIB_WALK_VERBOSE")) {
        std::printf("%s\n", failureReport(seed, lines, run).toUtf8().constData());
        std::printf("steps %.1f s\n", run.stepSeconds);
        for (const auto &[invariant, seconds] : run.invariantSeconds)
            std::printf("%s %.1f s\n", invariant.toUtf8().constData(), seconds);
    }
    if (run.failure)
        reportFailure(seed, lines, run);
    return run;
}

} // namespace

void PrintTo(const KeptWalk &walk, std::ostream *out)
{
    *out << walk.file.toStdString();
}

// The CI series: a fixed set of seeds, each a walk of its own (a test of its own, so that ctest
// spreads them over the cores), walked with every kept walk within a few minutes on two cores.
class WalkSeries : public ::testing::TestWithParam<quint64> {};

TEST_P(WalkSeries, KeepsEveryInvariant)
{
    walkSeed(GetParam(), stepsPerWalk());
}

INSTANTIATE_TEST_SUITE_P(Seeds, WalkSeries, ::testing::Range<quint64>(1, 13));

// Every kept walk, walked again: each once broke an invariant.
class KeptWalks : public ::testing::TestWithParam<KeptWalk> {};

TEST_P(KeptWalks, KeepsEveryInvariant)
{
    const KeptWalk &kept = GetParam();
    if (!kept.pending.isEmpty())
        GTEST_SKIP() << kept.file.toStdString() << " waits for its mend: " << kept.pending.toStdString();
    ASSERT_FALSE(kept.steps.empty()) << kept.file.toStdString() << ": " << kept.comments.join(QLatin1Char('\n')).toStdString();
    const WalkRun run = runWalk(kept.steps, pendingFaults());
    if (qEnvironmentVariableIsSet("REPQUIB_WALK_VERBOSE")) {
        std::printf("%s: %d steps, %.1f s, steps %.1f s\n", kept.file.toUtf8().constData(), run.stepsRun, run.seconds,
                    run.stepSeconds);
        for (const auto &[invariant, seconds] : run.invariantSeconds)
            std::printf("%s %.1f s\n", invariant.toUtf8().constData(), seconds);
    }
    EXPECT_FALSE(run.failure) << kept.file.toStdString() << " (" << kept.comments.join(QStringLiteral("; ")).toStdString()
                              << ")\n"
                              << failureReport(0, kept.steps, run).toStdString();
}

INSTANTIATE_TEST_SUITE_P(Kept, KeptWalks, ::testing::ValuesIn(readKeptWalks(kKeptFolder)),
                         [](const ::testing::TestParamInfo<KeptWalk> &info) {
                             return QString(info.param.file).remove(QStringLiteral(".walk"))
                                 .replace(QRegularExpression(QStringLiteral("[^A-Za-z0-9]")), QStringLiteral("_"))
                                 .toStdString();
                         });
GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(KeptWalks);

// Walks chosen by hand through the environment; skipped without it.
TEST(WalkByHand, Walks)
{
    const QString seeds = qEnvironmentVariable("REPQUIB_WALK_SEED");
    const int seconds = qEnvironmentVariableIntValue("REPQUIB_WALK_SECONDS");
    if (const QString file = qEnvironmentVariable("REPQUIB_WALK_FILE"); !file.isEmpty()) {
        const QFileInfo info(file);
        for (const KeptWalk &walk : readKeptWalks(info.absolutePath())) {
            if (walk.file != info.fileName())
                continue;
            const WalkRun run = runWalk(walk.steps, pendingFaults());
            std::printf("%s\n", failureReport(0, walk.steps, run).toUtf8().constData());
            if (run.failure)
                reportFailure(0, walk.steps, run);
        }
        return;
    }
    if (seeds.isEmpty() && seconds <= 0)
        GTEST_SKIP() << "REPQUIB_WALK_SEED, REPQUIB_WALK_STEPS and REPQUIB_WALK_SECONDS choose a walk by hand";
    std::vector<quint64> chosen;
    for (const QString &seed : seeds.split(QLatin1Char(','), Qt::SkipEmptyParts))
        chosen.push_back(seed.trimmed().toULongLong());
    if (seconds <= 0) {
        for (const quint64 seed : chosen)
            walkSeed(seed, stepsPerWalk());
        return;
    }
    // REPQUIB_WALK_UNTIL, a pattern of a broken invariant ("orders on their clients: .* gone"):
    // the walks stop at the first that breaks so, and say how many steps and seconds it took to
    // find (what a planted fault takes).
    const QRegularExpression until(qEnvironmentVariable("REPQUIB_WALK_UNTIL"));
    QElapsedTimer clock;
    clock.start();
    quint64 seed = chosen.empty() ? 1000 : chosen.front();
    int walks = 0;
    int steps = 0;
    int broken = 0;
    while (clock.elapsed() < qint64(seconds) * 1000) {
        const WalkRun run = walkSeed(seed++, stepsPerWalk());
        ++walks;
        steps += run.stepsRun;
        broken += run.failure ? 1 : 0;
        if (!until.pattern().isEmpty() && run.failure
            && until.match(run.failure->invariant + QStringLiteral(": ") + run.failure->detail).hasMatch()) {
            std::printf("found \"%s\" after %d steps over %d walks, in %.0f s\n", until.pattern().toUtf8().constData(), steps, walks,
                        static_cast<double>(clock.elapsed()) / 1000);
            return;
        }
    }
    std::printf("walked %d seeds, %d steps, %d broke an invariant, in %.0f s\n", walks, steps, broken,
                static_cast<double>(clock.elapsed()) / 1000);
}

} // namespace repquib::testing::walk
