#include "tests/walk/step_runner.h"

#include "data/db_error.h"
#include "platform/question_dialog.h"
#include "tests/notice_catcher.h"
#include "tests/walk/installation.h"
#include "tests/walk/steps/order_window.h"
#include "tests/walk/walk_model.h"
#include "tests/walk/world.h"

namespace repquib::testing::walk {

void answerQuestionsOutsideSteps()
{
    setQuestionHandler([](const QString &, bool) { return Answer::No; });
}

StepResult performStep(World &world, Model &model, const StepLine &line, const std::function<void()> &beforeRun)
{
    const StepKind *kind = stepKind(line.kind);
    Installation &here = world.site(line.site);
    WalkRandom random(line.seed);
    StepResult result;
    StepContext context{world, model, here, random, result.seen, line, {}, {}};
    context.answer = [&random](const QString &) { return random.chance(50) ? Answer::Yes : Answer::No; };
    setQuestionHandler([&context](const QString &text, bool) {
        const Answer answer = context.answer(text);
        context.asked.emplace_back(text, answer);
        return answer;
    });
    NoticeCatcher notices;
    // Only the computers whose databases the step hands on: opening a set again costs the engine
    // more than a step's reading of it.
    if (kind->letsDatabasesGo)
        here.releaseObservers();
    if (kind->letsCentralGo)
        world.site(Site::C).releaseObservers();
    here.enter();
    try {
        if (!kind->inOrderWindow)
            finishOpenOrder(context);
        if (beforeRun)
            beforeRun();
        result.outcome = kind->run(context) == StepOutcome::Done ? QStringLiteral("done") : QStringLiteral("nothing to do");
    } catch (const StepFailure &error) {
        result.failure = error.message();
    } catch (const DbError &error) {
        result.failure = QStringLiteral("database: ") + error.message();
    } catch (const std::exception &error) {
        result.failure = QString::fromLocal8Bit(error.what());
    }
    // A step that let the databases go to other processes ends when none of them holds one any
    // longer: the invariants, and the next step, open them here.
    if (kind->letsDatabasesGo && !result.failure) {
        try {
            for (const Site site : kSites)
                world.awaitDatabasesFree(site, World::Afterwards::Hold);
        } catch (const std::exception &error) {
            result.failure = QString::fromLocal8Bit(error.what());
        }
    }
    answerQuestionsOutsideSteps();
    result.seen << notices.notices;
    for (const auto &[question, answer] : context.asked)
        result.seen << QStringLiteral("? %1 -> %2").arg(question.left(120), answer == Answer::Yes ? QStringLiteral("Sim")
                                                                                                 : QStringLiteral("Não"));
    return result;
}

} // namespace repquib::testing::walk
