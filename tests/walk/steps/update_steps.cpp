// The central office publishes a sales person's update in the cloud folder (046); the sales
// person's laptop takes it: the master data at its start, then "ATUALIZAR VENDEDOR".
#include "data/dmtab.h"
#include "data/option_flags.h"
#include "app/taken_over_switches.h"
#include "exchange/remote_update/update_folder.h"
#include "exchange/remote_update/update_publication.h"
#include "exchange/remote_update/update_reception.h"
#include "exchange/remote_update/update_records.h"
#include "platform/dropbox_folder.h"
#include "tests/walk/installation.h"
#include "tests/walk/steps/program_steps.h"
#include "tests/walk/steps/step_helpers.h"
#include "tests/walk/world.h"
#include "tests/walk/world_template.h"

#include <QFile>
#include <QRegularExpression>

namespace repquib::testing::walk {

namespace {

// The period every publication takes: all the walk's orders.
const QDate kPeriodEnd(2099, 12, 31);

// Runs the real publisher on the central office's data and then records in the model what went
// out. receive() and takeAsProxy() measure the laptops against that record and not against the
// central office's later state.
StepOutcome publish(StepContext &context)
{
    const int salesPerson = context.random.uniform(1, 2);
    Stored &stored = context.here.stored();
    const QString name = stored.value(stored.masterData(), QStringLiteral("select NOME from VENDEDOR where CODIGO = ?"),
                                      {salesPerson})
                             .toString()
                             .trimmed();
    // The same start goes to the publisher and to ordersForSalesPerson() below; with two different
    // dates the model would expect other orders than the file holds.
    const QDate start = drawPeriodStart(context);
    UpdatePublisher publisher(context.here.dm(), dropboxUpdateFolder());
    publisher.setSectionWriters(salesPersonFileWriters());
    // The publisher gets a clock that stands still at the world's time, so nothing it dates
    // depends on when the test runs.
    const QDateTime now = context.world.now();
    publisher.setClock([now] { return now; });
    const PublicationReport report = publisher.publish({salesPersonEntry(salesPerson, name), false, false,
                                                        start.toString(QStringLiteral("dd/MM/yyyy")),
                                                        kPeriodEnd.toString(QStringLiteral("dd/MM/yyyy"))});
    if (report.result != PublicationResult::Published)
        throw StepFailure(QStringLiteral("the update was not published: ") + report.error);
    see(context, publishedRecordsText(report.records));
    for (const QString &changed : report.changedTexts)
        see(context, changed);
    // These are copies taken at publication. A switch or product changed at the central office
    // afterwards does not count for the laptops until the next publication.
    Published &published = context.model.published();
    published.masterData = true;
    published.switches = context.model.switchesOf(Site::C);
    published.catalogue = context.model.catalogue(Site::C);
    // Replaces the list of this sales person only; what was published earlier for the other one
    // still stands.
    published.ordersOf[salesPerson] = ordersForSalesPerson(stored, salesPerson, start);
    return StepOutcome::Done;
}

// The model is changed only after the reception has ended as Done. The rows needed to interpret
// the answers are read before it, because the reception may remove or renumber them.
StepOutcome receive(StepContext &context)
{
    const int salesPerson = salesPersonOf(context.site());
    // Started before anything is read, since the start may itself take over master data and
    // replaces the data module. References taken earlier could be stale.
    startProgram(context);
    // Without a published file for this sales person there is nothing to take, although the start
    // above has already happened.
    const auto file = context.model.published().ordersOf.find(salesPerson);
    if (file == context.model.published().ordersOf.end())
        return StepOutcome::NothingToDo;
    Stored &stored = context.here.stored();
    const std::map<int, QString> unsent = unsentOrders(stored);
    const std::vector<StoredOrder> held = stored.orders();
    const std::vector<StoredOrder> centralOrders = context.world.site(Site::C).stored().orders();
    // The central office's rows have been read by now, so its observers can let go before the
    // reception runs.
    context.world.site(Site::C).releaseObservers();
    TDMTab &dm = context.here.dm();
    dm.QVen.setSql({QStringLiteral("SELECT  Nome, Codigo FROM VENDEDOR"), QStringLiteral(" ORDER BY NOME")});
    dm.QVen.open();
    // AtualizaVendedor() is given only a password, so the query is left standing on this laptop's
    // sales person, as after a choice in the panel.
    if (!dm.QVen.locate(QStringLiteral("Codigo"), salesPerson))
        throw StepFailure(QStringLiteral("the sales person %1 is not in the update panel").arg(salesPerson));
    UpdateReception reception(dm, context.here.fields(), context.here.receptionHost(), context.here.notifications());
    const ReceptionResult result = reception.AtualizaVendedor(salesPersonPassword(salesPerson));
    for (const QString &notice : context.here.takeNotices())
        see(context, notice);
    // "A ATUALIZAÇÃO SUBSTITUI CLIENTES DESTE COMPUTADOR...": without a Yes nothing changes.
    const bool declined = std::any_of(context.asked.begin(), context.asked.end(), [](const auto &asked) {
        return asked.second != Answer::Yes && asked.first.contains(QStringLiteral("SUBSTITUI CLIENTES"));
    });
    // A result other than Done is accepted only if the user declined to have the clients replaced;
    // otherwise the step fails. The model has not been touched in either case.
    if (result != ReceptionResult::Done) {
        if (declined)
            return StepOutcome::Done;
        throw StepFailure(QStringLiteral("the update was not taken"));
    }
    // Carried orders are inserted first and the exceptions taken out after. An order left out
    // beside a kept one is also in this list, so the reverse order would bring it back.
    for (const QString &tag : file->second) {
        if (ModelOrder *order = context.model.orderTagged(tag))
            order->mustBeAt.insert(context.site());
    }
    for (const QString &tag : releasedOrders(context, unsent)) {
        if (ModelOrder *order = context.model.orderTagged(tag))
            order->mustBeAt.erase(context.site());
    }
    // Uses the rows from before the reception on both sides. An order typed on this laptop is not
    // dropped here, whatever its number.
    for (const QString &tag : ordersLeftOutBesideKept(context, held, centralOrders, file->second)) {
        if (ModelOrder *order = context.model.orderTagged(tag); order && order->origin != context.site()) {
            order->mustBeAt.erase(context.site());
            see(context, QStringLiteral("order %1 left out beside this computer's kept order of its number, as answered").arg(tag));
        }
    }
    // Comes last because it looks for orders the model still expects here after the changes above.
    for (const QString &tag : withdrawnOrders(context, file->second)) {
        if (ModelOrder *order = context.model.orderTagged(tag))
            order->mustBeAt.erase(context.site());
    }
    return StepOutcome::Done;
}

// What a crash leaves of the mark of the switches the orders were stored under: as written, cut
// short, emptied or garbled.
void damageMark(StepContext &context, const QString &mark)
{
    QFile file(mark);
    // A swap that died before writing its mark leaves no file, and then there is nothing to damage
    // or to report.
    if (!file.exists() || !file.open(QIODevice::ReadWrite))
        return;
    const QByteArray held = file.readAll();
    const int damage = context.random.uniform(0, 3);
    // Reading has moved the position to the old end, so the file is emptied and the position set
    // back to 0 before anything is written. With a damage of 0 it stays empty.
    file.resize(0);
    file.seek(0);
    // Half is rounded down, so 5 bytes leave 2. The garbled form keeps the old length and changes
    // the content alone.
    if (damage == 1)
        file.write(held.left(held.size() / 2));
    else if (damage == 2)
        file.write(QByteArray(held.size(), '\xff'));
    else if (damage == 3)
        file.write(held);
    see(context, QStringLiteral("the mark of the switches left %1").arg(damage == 0 ? QStringLiteral("emptied")
                                                                          : damage == 1 ? QStringLiteral("cut short")
                                                                          : damage == 2 ? QStringLiteral("garbled")
                                                                                        : QStringLiteral("whole")));
}

// "DESEJO ATUALIZAR COMO PREPOSTO": the laptop takes the central office's published master data,
// and with them its switches; a crash may cut the swap short before a rename, its mark then left
// whole or damaged, and the next start finishes it.
StepOutcome takeAsProxy(StepContext &context)
{
    if (!context.model.published().masterData)
        return StepOutcome::NothingToDo;
    // The user presses the button in the running program: after a kill it is started first, before
    // its data module is taken (the start makes a new one).
    if (!context.here.started())
        startProgram(context);
    // Taken after the possible start, and not to be used after the simulated crash below, where
    // the program is ended and started again.
    TDMTab &dm = context.here.dm();
    context.here.fields().CaminhoDropBox = dropboxUpdateFolder();
    UpdateReception reception(dm, context.here.fields(), context.here.receptionHost(), context.here.notifications());
    // 0 stands for no crash; 1 to 3 name the rename before which the program dies.
    const int crashBefore = context.random.chance(60) ? context.random.uniform(1, 3) : 0;
    int renames = 0;
    // The hook counts the renames and returns false at the chosen one. With crashBefore 2 the
    // first call gives 1 < 2 and goes on, the second gives 2 < 2 and stops the swap, so one rename
    // has been done.
    if (crashBefore)
        reception.setSwapStepHook([&renames, crashBefore](const QString &, const QString &) { return ++renames < crashBefore; });
    // The path is worked out while the data module still exists, because the mark is damaged after
    // the program has ended.
    const QString mark = takenOverSwitchesMarkOf(dm.DalmorQuibTransFB.database());
    const ReceptionResult result = reception.AtualizaComoPreposto();
    for (const QString &notice : context.here.takeNotices())
        see(context, notice);
    // A crash may have been drawn without the swap getting that far. It counts only if the hook
    // reached the chosen rename; otherwise the result of the reception decides.
    if (crashBefore && renames >= crashBefore) {
        see(context, QStringLiteral("the program died before rename %1 of the swap").arg(crashBefore));
        // The order imitates a real crash: the program is gone, its mark is then damaged, and the
        // next start has to cope with what it finds.
        context.here.end();
        damageMark(context, mark);
        startProgram(context);
    } else if (result != ReceptionResult::Done) {
        return StepOutcome::Done;
    }
    // Taken whole, or not at all: the switches are the central office's or this computer's.
    const std::map<int, QString> held = context.here.stored().switches();
    bool taken = true;
    // Both sides pass through ManufacturerFlags so that they are compared in one form. A
    // manufacturer missing here counts as not taken, and the count() test also keeps at() from
    // throwing.
    for (const auto &[manufacturer, flags] : context.model.published().switches)
        taken = taken && held.count(manufacturer) && ManufacturerFlags(held.at(manufacturer)).text() == ManufacturerFlags(flags).text();
    if (taken) {
        // The model takes the published copy, not the central office's present state. Here the
        // catalogue is replaced whole, sizes included, unlike after a pull from the server.
        for (const auto &[manufacturer, flags] : context.model.published().switches)
            context.model.setSwitches(context.site(), manufacturer, flags);
        context.model.forgetStockBase(context.site());
        context.model.catalogue(context.site()) = context.model.published().catalogue;
        see(context, QStringLiteral("the central office's master data taken over"));
    }
    return StepOutcome::Done;
}

} // namespace

std::vector<StepKind> updateSteps()
{
    // Publishing belongs to the central office and both ways of taking it to the laptops. Since
    // steps are drawn freely, a laptop's step may come before any publication, and it then answers
    // NothingToDo.
    return {
        {.name = "update.publish", .weight = 5, .sites = {Site::C}, .run = publish},
        {.name = "update.receive", .weight = 5, .sites = {Site::A, Site::B}, .run = receive, .letsDatabasesGo = true, .letsCentralGo = true},
        {.name = "update.proxy", .weight = 3, .sites = {Site::A, Site::B}, .run = takeAsProxy, .letsDatabasesGo = true, .letsCentralGo = true},
    };
}

} // namespace repquib::testing::walk
