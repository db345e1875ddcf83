#pragma once

#include "tests/walk/step.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

namespace repquib::testing::walk {

class Model;
class World;

// What became of a step: done or nothing to do, or the failure of the product it met; and what
// its user saw, questions and answers included.
struct StepResult {
    QString outcome;
    std::optional<QString> failure;
    QStringList seen;
};

// Runs a step of a line on the world, its questions answered from the step's random source and its
// notices closed as they come; `beforeRun` is called right before the step's own work (after the
// order window was closed when the step needs it).
StepResult performStep(World &world, Model &model, const StepLine &line, const std::function<void()> &beforeRun = {});

// The questions asked outside a step (a recovery's start) are answered No.
void answerQuestionsOutsideSteps();

} // namespace repquib::testing::walk
