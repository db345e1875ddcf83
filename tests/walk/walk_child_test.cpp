// The process that runs one step of a walk, started by the walk's kill steps with what
// walk_child.h names; skipped when run otherwise.
#include "platform/portuguese_interface.h"
#include "tests/page_write_kill.h"
#include "tests/walk/installation.h"
#include "tests/walk/step_runner.h"
#include "tests/walk/walk_child.h"
#include "tests/walk/walk_model.h"
#include "tests/walk/world.h"

#include <QFile>
#include <QJsonDocument>

#include <gtest/gtest.h>

namespace repquib::testing::walk {

// Rebuilds the world and the model from the environment, performs the one step and writes the
// changed model for the parent to read. A failed assertion returns at once, so the output file is
// written only after a step without failure.
TEST(WalkChild, RunsOneStep)
{
    if (!qEnvironmentVariableIsSet(kChildStep))
        GTEST_SKIP() << "a process the walk's kill steps start";
    usePortugueseInterface();
    answerQuestionsOutsideSteps();
    World world(qEnvironmentVariable(kChildRoot),
                QDateTime::fromString(qEnvironmentVariable(kChildNow), Qt::ISODate));
    QFile in(qEnvironmentVariable(kChildModel));
    ASSERT_TRUE(in.open(QIODevice::ReadOnly));
    Model model = Model::fromJson(QJsonDocument::fromJson(in.readAll()).object());
    const std::optional<StepLine> line = StepLine::parse(qEnvironmentVariable(kChildStep));
    ASSERT_TRUE(line);
    const int killAt = qEnvironmentVariableIntValue(kChildKillAt);
    // The kill is passed as a callback, which leaves it to performStep when the counting of page
    // writes starts.
    const StepResult result = performStep(world, model, *line, [killAt] { killAtPageWrite(killAt); });
    // Disarmed before the sites end, so that page writes made while they shut down cannot kill the
    // process.
    killAtPageWrite(0);
    for (const Site site : kSites)
        world.site(site).end();
    ASSERT_FALSE(result.failure) << result.failure->toStdString();
    QFile out(qEnvironmentVariable(kChildOut));
    ASSERT_TRUE(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
    out.write(QJsonDocument(model.toJson()).toJson(QJsonDocument::Compact));
}

} // namespace repquib::testing::walk
