#include "tests/walk/walk_run.h"

#include "data/db_error.h"
#include "platform/portuguese_interface.h"
#include "tests/consistency/consistency_check.h"
#include "tests/walk/installation.h"
#include "tests/walk/invariants/invariants.h"
#include "tests/walk/step_runner.h"
#include "tests/walk/steps/program_steps.h"
#include "tests/walk/walk_model.h"
#include "tests/walk/world.h"
#include "tests/walk/world_template.h"

#include <QElapsedTimer>
#include <QRegularExpression>

#include <algorithm>
#include <cmath>
#include <set>

namespace repquib::testing::walk {

std::vector<StepLine> drawWalk(quint64 seed, int steps)
{
    WalkRandom random(seed);
    int total = 0;
    for (const StepKind &kind : stepKinds())
        total += kind.weight;
    std::vector<StepLine> walk;
    for (int i = 0; i < steps; ++i) {
        int draw = random.uniform(1, total);
        const StepKind *chosen = &stepKinds().front();
        for (const StepKind &kind : stepKinds()) {
            if (draw <= kind.weight) {
                chosen = &kind;
                break;
            }
            draw -= kind.weight;
        }
        const Site site = chosen->sites[static_cast<std::size_t>(random.pick(chosen->sites))];
        walk.push_back({QLatin1String(chosen->name), site, random.next()});
    }
    return walk;
}

namespace {

// The texts each computer holds as typed when a step ends, each on its own: a file that cannot
// carry them may not replace them there in the next. One no longer held (its client or order deleted) may come back
// as such a file carries it.
void observeHeldTexts(World &world, Model &model)
{
    for (const Site site : kSites) {
        Stored &stored = world.site(site).stored();
        std::set<QString> texts;
        for (const StoredClient &client : stored.clients()) {
            const Person *person = stored.personOf(model, client);
            if (!person)
                continue;
            if (person->names.contains(client.name))
                texts.insert(Model::heldTextKey(person->id, client.name));
            if (person->tradeNames.contains(client.tradeName))
                texts.insert(Model::heldTextKey(person->id, client.tradeName));
        }
        model.setHeldTexts(site, std::move(texts));
        for (ModelOrder &order : model.orders())
            order.heldTexts.erase(site);
        for (const StoredOrder &order : stored.orders()) {
            ModelOrder *typed = model.orderTagged(order.tag);
            if (!typed || typed->heldTexts.count(site))
                continue;
            QString remark = order.remark;
            remark.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
            if (remark.trimmed() == typed->remark && matchingVersion(*typed, stored.typed(order.pedido), false))
                typed->heldTexts.insert(site);
        }
    }
}

// A client a user deleted on a computer, keeping its orders under its code, that an update or a
// pull brought back there from the central office: the client at the code is the person every
// order under it was typed for, and the databases' check takes the kept orders for its own again.
void observeClientsBack(World &world, const Model &model)
{
    for (const Site site : kSites) {
        if (model.deletedClients(site).empty())
            continue;
        Installation &here = world.site(site);
        Stored &stored = here.stored();
        const std::vector<StoredClient> clients = stored.clients();
        const std::vector<StoredOrder> orders = stored.orders();
        for (const int code : model.deletedClients(site)) {
            const auto client =
                std::find_if(clients.begin(), clients.end(), [code](const StoredClient &held) { return held.code == code; });
            if (client == clients.end())
                continue;
            const Person *holder = stored.personOf(model, *client);
            const bool allItsOwn = holder && std::all_of(orders.begin(), orders.end(), [&](const StoredOrder &order) {
                if (order.client != code)
                    return true;
                const ModelOrder *typed = model.orderTagged(order.tag);
                return typed && typed->person == holder->id;
            });
            if (allItsOwn)
                keptOrdersBackWithTheirClient(here.databases(), code);
        }
    }
}

// What a finding is about, whichever rule tells it: "person 4" (a client's texts, on every
// computer: a text a pending fault spoilt travels on), "order W0003" (an order, on every computer,
// by its tag) with "C order 2" (by its number there, as the databases' check names it),
// "C client 4", "B code BOTA-1", "product 3 BOTA-1" (a manufacturer's product, on every computer:
// the central office's master data carry it on).
QStringList subjectsOf(const Finding &finding)
{
    if (finding.person != 0)
        return {QStringLiteral("person %1").arg(finding.person)};
    static const QRegularExpression site(QStringLiteral("^([ABC]): "));
    static const QRegularExpression subject(QStringLiteral(
        "(?:order (\\d+) \\((W\\d+)|order (W\\d+)|PEDIDO=(\\d+)|client (\\d+)|CODIGO=(\\d+)|code (\\S+?):?(?: |$)"
        "|manufacturer (\\d+)'s product (\\S+?):?(?: |$))"));
    const QRegularExpressionMatch at = site.match(finding.detail);
    const QRegularExpressionMatch what = subject.match(finding.detail);
    if (!at.hasMatch() || !what.hasMatch())
        return {finding.detail};
    const QString prefix = at.captured(1);
    if (!what.captured(2).isEmpty())
        return {QStringLiteral("order ") + what.captured(2), prefix + QStringLiteral(" order ") + what.captured(1)};
    if (!what.captured(3).isEmpty())
        return {QStringLiteral("order ") + what.captured(3)};
    if (!what.captured(4).isEmpty())
        return {prefix + QStringLiteral(" order ") + what.captured(4)};
    if (!what.captured(5).isEmpty() || !what.captured(6).isEmpty())
        return {prefix + QStringLiteral(" client ") + what.captured(5) + what.captured(6)};
    if (!what.captured(8).isEmpty())
        return {QStringLiteral("product %1 %2").arg(what.captured(8), what.captured(9))};
    return {prefix + QStringLiteral(" code ") + what.captured(7)};
}

// What the invariants check after a step, and the pending faults met so far.
struct Checking {
    const std::vector<PendingFault> &pending;
    std::set<QString> tainted; // subjects left to a pending mend
    std::map<QString, double> &seconds;
    QStringList &pendingSeen;
};

std::optional<WalkFailure> checkInvariants(World &world, Model &model, int step, const QString &stepKind, quint64 sample,
                                          Checking &checking)
{
    InvariantContext context(world, model);
    context.sample = sample;
    for (const Invariant &invariant : invariants()) {
        QElapsedTimer clock;
        clock.start();
        const std::size_t before = context.findings.size();
        try {
            invariant.check(context);
        } catch (const DbError &error) {
            context.findings.push_back({QLatin1String(invariant.name), QStringLiteral("the rule could not read: ") + error.message()});
        } catch (const std::exception &error) {
            context.findings.push_back({QLatin1String(invariant.name),
                                        QStringLiteral("the rule could not look: ") + QString::fromLocal8Bit(error.what())});
        }
        checking.seconds[QLatin1String(invariant.name)] += static_cast<double>(clock.nsecsElapsed()) / 1e9;
        QStringList details;
        for (std::size_t at = before; at < context.findings.size(); ++at) {
            const Finding &finding = context.findings[at];
            const QStringList subjects = subjectsOf(finding);
            if (std::any_of(subjects.begin(), subjects.end(), [&](const QString &subject) { return checking.tainted.count(subject); }))
                continue;
            if (const PendingFault *fault = pendingFault(checking.pending, finding.invariant, stepKind, finding.detail)) {
                checking.tainted.insert(subjects.begin(), subjects.end());
                checking.pendingSeen << QStringLiteral("after step %1: %2: %3 (%4)")
                                            .arg(step + 1)
                                            .arg(finding.invariant, finding.detail, fault->why);
                continue;
            }
            details << finding.detail;
        }
        if (!details.isEmpty())
            return WalkFailure{step, QLatin1String(invariant.name), details.join(QLatin1Char('\n'))};
    }
    return std::nullopt;
}

// Runs one step; a failure of the product to do what the user may do is the step's finding.
std::optional<WalkFailure> runStep(World &world, Model &model, const StepLine &line, int index, QStringList &log)
{
    const StepResult result = performStep(world, model, line);
    log << QStringLiteral("%1. %2: %3").arg(index + 1).arg(line.text(), result.failure ? QStringLiteral("failed") : result.outcome);
    for (const QString &what : result.seen)
        log << QStringLiteral("     ") + QString(what).replace(QLatin1Char('\n'), QStringLiteral(" | ")).left(300);
    if (result.failure)
        return WalkFailure{index, QStringLiteral("step failed"), *result.failure};
    return std::nullopt;
}

void startEveryComputer(World &world, Model &model, QStringList &log)
{
    // The catalogue the central office's users registered before the walk, which the computers
    // of its sales people took.
    for (int manufacturer = kFirstManufacturer; manufacturer <= kLastManufacturer; ++manufacturer) {
        for (const Stored::Product &product : world.site(Site::C).stored().products(manufacturer))
            model.catalogue(Site::C)[{manufacturer, product.code}] = {product.description, product.price,
                                                                      std::llround(product.ipi * 10000), product.sized};
    }
    for (const Site site : kSites)
        model.catalogue(site) = model.catalogue(Site::C);
    for (const Site site : kSites) {
        for (const auto &[manufacturer, flags] : worldTemplate(sharedFtpServer().port()).switches)
            model.setSwitches(site, manufacturer, flags);
        world.site(site).enter();
        const Installation::Started started = world.site(site).start();
        if (started.result != StartupResult::Ready)
            log << QStringLiteral("the program did not start on %1").arg(siteName(site));
    }
}

} // namespace

WalkRun runWalk(const std::vector<StepLine> &steps, const std::vector<PendingFault> &pending)
{
    QElapsedTimer clock;
    clock.start();
    WalkRun run;
    // As the program itself starts: its texts and numbers as on a Brazilian computer.
    usePortugueseInterface();
    answerQuestionsOutsideSteps();
    World world;
    Model model;
    startEveryComputer(world, model, run.log);
    Checking checking{pending, {}, run.invariantSeconds, run.pendingSeen};
    run.failure = checkInvariants(world, model, -1, QStringLiteral("start"), 0, checking);
    for (std::size_t i = 0; i < steps.size() && !run.failure; ++i) {
        world.tick();
        const int index = static_cast<int>(i);
        QElapsedTimer stepClock;
        stepClock.start();
        run.failure = runStep(world, model, steps[i], index, run.log);
        run.stepSeconds += static_cast<double>(stepClock.nsecsElapsed()) / 1e9;
        if (!run.failure)
            observeClientsBack(world, model);
        if (!run.failure)
            run.failure = checkInvariants(world, model, index, steps[i].kind, steps[i].seed ^ (quint64(i) << 32), checking);
        if (!run.failure)
            observeHeldTexts(world, model);
        run.stepsRun = index + 1;
    }
    if (!run.failure) {
        // The users leave their order windows as the program lets them: calculated.
        for (const Site site : kSites) {
            if (model.open(site))
                runStep(world, model, {QStringLiteral("order.calculate"), site, 0}, static_cast<int>(steps.size()), run.log);
        }
    }
    for (const Site site : kSites)
        world.site(site).end();
    run.seconds = static_cast<double>(clock.elapsed()) / 1000;
    return run;
}

namespace {

// Whether the steps break the invariant given; when they do, the steps up to the failure.
std::optional<std::vector<StepLine>> stillFails(const std::vector<StepLine> &steps, const QString &invariant,
                                                const std::vector<PendingFault> &pending)
{
    const WalkRun run = runWalk(steps, pending);
    if (!run.failure || run.failure->invariant != invariant)
        return std::nullopt;
    return std::vector<StepLine>(steps.begin(), steps.begin() + run.failure->step + 1);
}

} // namespace

std::vector<StepLine> shrinkWalk(const std::vector<StepLine> &steps, const WalkFailure &failure, double seconds,
                                 const std::vector<PendingFault> &pending)
{
    QElapsedTimer clock;
    clock.start();
    std::vector<StepLine> current(steps.begin(), steps.begin() + std::min<std::size_t>(steps.size(), failure.step + 1));
    // Chunks of steps taken out, halves first, then smaller, as long as the invariant still breaks.
    std::size_t chunks = 2;
    while (current.size() > 1 && static_cast<double>(clock.elapsed()) / 1000 < seconds) {
        const std::size_t size = (current.size() + chunks - 1) / chunks;
        bool removed = false;
        for (std::size_t start = 0; start < current.size() && static_cast<double>(clock.elapsed()) / 1000 < seconds;
             start += size) {
            std::vector<StepLine> candidate;
            for (std::size_t i = 0; i < current.size(); ++i) {
                if (i < start || i >= start + size)
                    candidate.push_back(current[i]);
            }
            if (candidate.empty())
                continue;
            if (const std::optional<std::vector<StepLine>> shorter = stillFails(candidate, failure.invariant, pending)) {
                current = *shorter;
                removed = true;
                break;
            }
        }
        if (removed) {
            chunks = std::max<std::size_t>(chunks - 1, 2);
            continue;
        }
        if (chunks >= current.size())
            break;
        chunks = std::min(chunks * 2, current.size());
    }
    return current;
}

QString failureReport(quint64 seed, const std::vector<StepLine> &steps, const WalkRun &run)
{
    QStringList out;
    out << QStringLiteral("seed %1, %2 steps run of %3, %4 s").arg(seed).arg(run.stepsRun).arg(steps.size()).arg(run.seconds, 0, 'f', 1);
    if (run.failure) {
        out << QStringLiteral("broken after step %1: %2").arg(run.failure->step + 1).arg(run.failure->invariant);
        out << run.failure->detail;
    }
    if (!run.pendingSeen.isEmpty()) {
        out << QStringLiteral("pending faults met:");
        out << run.pendingSeen;
    }
    out << QStringLiteral("steps:");
    out << run.log;
    return out.join(QLatin1Char('\n'));
}

} // namespace repquib::testing::walk
