// The program ended between two writes of a step: the step runs in a process of its own (the
// same test program, WalkChild.RunsOneStep) that is killed at a page write of the database engine,
// as a kill or a power cut there would end it, and its user starts the program again. The roads
// killed here each write in one transaction, or in one over both databases: what the next start
// leaves is the state before the step or the state after it, never a part of it. What the step
// makes the walk learns by running it whole first on a copy of the computers.
#include "tests/consistency/consistency_check.h"
#include "tests/patience.h"
#include "tests/walk/folder_snapshot.h"
#include "tests/walk/installation.h"
#include "tests/walk/step_runner.h"
#include "tests/walk/steps/program_steps.h"
#include "tests/walk/steps/step_helpers.h"
#include "tests/walk/walk_child.h"
#include "tests/walk/world.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QProcess>
#include <QSettings>
#include <QTemporaryDir>

#include <map>
#include <set>

namespace repquib::testing::walk {

namespace {

// Nothing of this process holds a file of the computers: the step's process is to open them.
void letEverythingGo(World &world)
{
    for (const Site site : kSites) {
        world.site(site).end();
        world.site(site).releaseObservers();
    }
}

// The step in a process of its own, killed at that page write when it comes.
struct ChildRun {
    bool completed = false;
    Model model;
    QString output;
};

ChildRun runChild(World &world, const Model &model, const StepLine &line, int killAt)
{
    const QString modelFile = QDir(world.root()).filePath(QStringLiteral("modelo-antes.json"));
    const QString outFile = QDir(world.root()).filePath(QStringLiteral("modelo-depois.json"));
    QFile::remove(outFile);
    QFile in(modelFile);
    if (!in.open(QIODevice::WriteOnly | QIODevice::Truncate))
        throw StepFailure(QStringLiteral("walk: the model cannot be written for the step's process"));
    in.write(QJsonDocument(model.toJson()).toJson(QJsonDocument::Compact));
    in.close();
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QString::fromLatin1(kChildRoot), world.root());
    env.insert(QString::fromLatin1(kChildStep), line.text());
    env.insert(QString::fromLatin1(kChildNow), world.now().toString(Qt::ISODate));
    env.insert(QString::fromLatin1(kChildModel), modelFile);
    env.insert(QString::fromLatin1(kChildOut), outFile);
    env.insert(QString::fromLatin1(kChildKillAt), QString::number(killAt));
    QProcess child;
    child.setProcessEnvironment(env);
    child.setProcessChannelMode(QProcess::MergedChannels);
    child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--gtest_filter=WalkChild.RunsOneStep")});
    if (!child.waitForFinished(kPatienceMs)) {
        child.kill();
        child.waitForFinished();
        throw StepFailure(QStringLiteral("walk: the step's process did not end:\n") + QString::fromUtf8(child.readAll()).right(3000));
    }
    ChildRun run;
    run.output = QString::fromUtf8(child.readAll());
    if (child.exitStatus() == QProcess::CrashExit)
        return run; // killed at the page write
    QFile out(outFile);
    if (!out.open(QIODevice::ReadOnly))
        throw StepFailure(QStringLiteral("the step's process failed:\n") + run.output.right(2000));
    run.completed = true;
    run.model = Model::fromJson(QJsonDocument::fromJson(out.readAll()).object());
    return run;
}

// What a step of those killed here changes on a computer: its rows of clients, orders, invoices,
// commissions, instalments and effectuated loads, its orders' figures, and its manufacturers'
// switches.
QStringList fingerprint(Installation &site)
{
    Stored &stored = site.stored();
    QStringList print;
    for (const char *sql : {"select count(*) from CLIENTE", "select count(*) from CAPPED", "select count(*) from NFPED",
                            "select count(*) from COMVEN", "select count(*) from DEBCLI",
                            "select count(*) from NOMECARGA where EFETIVADO = 'S'",
                            "select coalesce(sum(VALORPEDIDO), 0) from CAPPED", "select coalesce(sum(TOTDES), 0) from CAPPED",
                            "select coalesce(sum(QTDTOTAL), 0) from CAPPED", "select coalesce(sum(PRECOTOTAL), 0) from IMPPED"})
        print << stored.value(stored.main(), QString::fromLatin1(sql)).toString();
    for (const auto &[manufacturer, flags] : stored.switches())
        print << QStringLiteral("%1:%2").arg(manufacturer).arg(flags);
    site.releaseObservers();
    return print;
}

// The step run whole on a copy of the computers and their cloud folder: the model it leaves, and
// what it leaves on the computer of the step. The copy's files are nobody else's: what the step
// declares of them to the databases' check stays with them.
struct WholeRun {
    Model model;
    StepResult result;
    QStringList print;
};

WholeRun runWhole(World &world, const Model &model, const StepLine &line)
{
    QTemporaryDir scratch;
    const FolderSnapshot copy({world.root()});
    copy.restoreInto(scratch.path());
    QSettings settings(QStringLiteral("RepQuib"), QStringLiteral("RepQuib"));
    const QVariant cloud = settings.value(QStringLiteral("Dropbox/Pasta"));
    WholeRun run{model, {}, {}};
    {
        World copyWorld(scratch.path(), world.now());
        settings.setValue(QStringLiteral("Dropbox/Pasta"), copyWorld.cloud());
        settings.sync();
        run.result = performStep(copyWorld, run.model, line);
        letEverythingGo(copyWorld);
        run.print = fingerprint(copyWorld.site(line.site));
        letEverythingGo(copyWorld);
    }
    settings.setValue(QStringLiteral("Dropbox/Pasta"), cloud);
    settings.sync();
    return run;
}

StepOutcome killed(StepContext &context)
{
    World &world = context.world;
    const StepLine line{context.line.kind.mid(QStringLiteral("kill.").size()), context.line.site, context.line.seed};
    letEverythingGo(world);
    const Model before = context.model;
    std::map<int, QString> clientsBefore; // code -> tax number
    for (const StoredClient &client : context.here.stored().clients())
        clientsBefore[client.code] = client.taxNumber;
    const QStringList beforePrint = fingerprint(context.here);
    const WholeRun whole = runWhole(world, before, line);
    if (whole.result.failure)
        throw StepFailure(*whole.result.failure);
    // The same step, its process killed at a page write, and the program started again.
    const int killAt = context.random.uniform(1, 30);
    const ChildRun child = runChild(world, before, line, killAt);
    Model after = whole.model;
    if (child.completed) {
        after = child.model;
        see(context, QStringLiteral("the step ran whole before page write %1").arg(killAt));
    } else {
        see(context, QStringLiteral("the program was killed at page write %1 of the step").arg(killAt));
    }
    startProgram(context);
    const QStringList print = fingerprint(context.here);
    const bool landed = child.completed || print == whole.print;
    if (!landed && print != beforePrint)
        see(context, QStringLiteral("the step left neither what was there before nor what it makes: %1 where %2 or %3")
                         .arg(print.join(QLatin1Char(' ')), beforePrint.join(QLatin1Char(' ')), whole.print.join(QLatin1Char(' '))));
    context.model = landed ? after : before;
    // An order window the step did not close died with the program: what it saved stays.
    if (!landed)
        context.model.open(context.site()).reset();
    if (!child.completed)
        see(context, landed ? QStringLiteral("the step had landed") : QStringLiteral("the step had not landed"));
    // A client's deletion that landed keeps the client's orders under its code, also where an
    // earlier deletion left the code free and a client registered since took it.
    if (landed) {
        std::set<int> clientsAfter;
        for (const StoredClient &client : context.here.stored().clients())
            clientsAfter.insert(client.code);
        for (const auto &[code, taxNumber] : clientsBefore) {
            if (!clientsAfter.count(code) && context.model.deletedClient(context.site(), code))
                allowOrdersKeptByClientDeletion(context.here.databases(), code, taxNumber);
        }
        context.here.releaseObservers();
    }
    return whole.result.outcome == QLatin1String("done") ? StepOutcome::Done : StepOutcome::NothingToDo;
}

} // namespace

std::vector<StepKind> killSteps()
{
    const std::vector<Site> everywhere{Site::A, Site::B, Site::C};
    return {
        {.name = "kill.switch.order", .weight = 1, .sites = everywhere, .run = killed, .letsDatabasesGo = true},
        {.name = "kill.switch.company", .weight = 1, .sites = everywhere, .run = killed, .letsDatabasesGo = true},
        {.name = "kill.client.register", .weight = 1, .sites = everywhere, .run = killed, .letsDatabasesGo = true},
        {.name = "kill.client.delete", .weight = 1, .sites = everywhere, .run = killed, .letsDatabasesGo = true},
        {.name = "kill.order.calculate", .weight = 1, .sites = everywhere, .run = killed, .inOrderWindow = true,
         .letsDatabasesGo = true},
        {.name = "kill.posting.post", .weight = 1, .sites = {Site::C}, .run = killed, .letsDatabasesGo = true},
        {.name = "kill.posting.reverse", .weight = 1, .sites = {Site::C}, .run = killed, .letsDatabasesGo = true},
        {.name = "kill.load.effectuate", .weight = 1, .sites = {Site::C}, .run = killed, .letsDatabasesGo = true},
        {.name = "kill.receive.cloud", .weight = 1, .sites = {Site::C}, .run = killed, .letsDatabasesGo = true},
    };
}

} // namespace repquib::testing::walk
