#pragma once

#include "platform/question_dialog.h"
#include "tests/walk/site.h"
#include "tests/walk/walk_random.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <optional>
#include <stdexcept>
#include <vector>

namespace repquib::testing::walk {

class Installation;
class Model;
class World;

// One step of a walk as it is written down: what the user does ("order.type"), on which
// computer, and the seed of every choice it makes. "order.type A 1234567".
struct StepLine {
    QString kind;
    Site site = Site::A;
    quint32 seed = 0;

    QString text() const;
    static std::optional<StepLine> parse(const QString &line);
    bool operator==(const StepLine &) const = default;
};

// What a step works with: the computers, the model of what was typed, the computer the user
// sits at, the step's random source, and what the user saw.
struct StepContext {
    World &world;
    Model &model;
    Installation &here;
    WalkRandom &random;
    QStringList &seen; // notices, questions and answers, closing messages
    StepLine line;     // the step as written down

    // How the user answers the product's questions during the step (by default at random).
    std::function<Answer(const QString &question)> answer;
    // The questions asked during the step, with the answers given.
    std::vector<std::pair<QString, Answer>> asked;

    Site site() const;
};

// A step that could not go on because the product refused or failed what a user may do: its
// message is the finding.
class StepFailure : public std::runtime_error {
public:
    explicit StepFailure(const QString &message) : std::runtime_error(message.toStdString()), m_message(message) {}
    const QString &message() const { return m_message; }

private:
    QString m_message;
};

enum class StepOutcome {
    Done,
    NothingToDo, // the state offered nothing for this step (no order to send, say)
};

// A kind of step: its name, how often a walk draws it, where it can run, and what it does. A
// step of the order window goes on with the order open there; any other first has the user
// calculate it, as the window cannot be left before.
struct StepKind {
    const char *name;
    int weight;
    std::vector<Site> sites;
    StepOutcome (*run)(StepContext &context);
    bool inOrderWindow = false;
    // The step swaps its computer's database files or has another process open them: nothing
    // else may hold them (a step killed in a process of its own lets every computer's go itself).
    bool letsDatabasesGo = false;
    // A step of a laptop that does so with the central office's databases too.
    bool letsCentralGo = false;
};

// Every kind of step, as the step families give them.
const std::vector<StepKind> &stepKinds();
const StepKind *stepKind(const QString &name);

// The step families (steps/*.cpp).
std::vector<StepKind> clientSteps();
std::vector<StepKind> orderSteps();
std::vector<StepKind> programSteps();
std::vector<StepKind> switchSteps();
std::vector<StepKind> packageSteps();
std::vector<StepKind> updateSteps();
std::vector<StepKind> centralCopySteps();
std::vector<StepKind> postingSteps();
std::vector<StepKind> loadSteps();
std::vector<StepKind> serverSteps();
std::vector<StepKind> workbookSteps();
std::vector<StepKind> killSteps();

} // namespace repquib::testing::walk
