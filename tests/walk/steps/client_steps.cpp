// The client window (008): a client registered, changed or deleted.
#include "registrations/client_entry.h"
#include "registrations/client_record.h"
#include "tests/consistency/consistency_check.h"
#include "tests/walk/installation.h"
#include "tests/walk/steps/step_helpers.h"
#include "tests/walk/walk_model.h"

#include <QDate>

namespace repquib::testing::walk {

namespace {

// A name of a client as the user types it, as long as the column: the script's words around a
// serial that no other client has.
QString clientName(WalkRandom &random, Script script, int serial, int width)
{
    // The serial is padded to four digits, so 42 becomes "0042"; a longer one is not cut.
    return fullWidthText(wordsOf(script, random, 1) + QStringLiteral(" %1").arg(serial, 4, 10, QLatin1Char('0')), script,
                         width, random);
}

// Registers a new client through the product's own save and tells the model of it only once that
// save succeeded. A failed save therefore leaves no person in the model, though its serial is used
// up.
StepOutcome registerClient(StepContext &context)
{
    // Every choice below is drawn from the step's seed. Adding, dropping or reordering draws
    // changes what a walk already written down does when it is run again.
    WalkRandom &random = context.random;
    Person person;
    // One serial goes into both names and the tax number.
    const int serial = context.model.nextSerial();
    const Script script = drawScript(random);
    person.names << clientName(random, script, serial, 80);
    person.tradeNames << clientName(random, drawScript(random), serial, 50);
    // The factors keep the numbers of different serials apart: serial 1 gives cnpjOf 10007919 or
    // cpfOf 100104729, serial 2 gives 10015838 or 100209458.
    person.taxNumber = random.chance(55) ? cnpjOf(10000000 + serial * 7919) : cpfOf(100000000 + serial * 104729);
    // Laptop A registers for sales person 1 and B for 2. The central office has none of its own
    // (salesPersonOf gives 0), so one of the two is drawn.
    person.salesPerson = isLaptop(context.site()) ? salesPersonOf(context.site()) : random.uniform(1, 2);
    person.origin = context.site();
    const QVariantMap values{
        {QStringLiteral("NOME"), person.names.last()},
        {QStringLiteral("NOMEFAN"), person.tradeNames.last()},
        {QStringLiteral("DATACADASTRO"), context.world.now().date()},
        {QStringLiteral("CGC"), person.taxNumber},
        {QStringLiteral("CONTATO"), QStringLiteral("JOANA PEREIRA DA SILVA")},
        {QStringLiteral("RUA"), QStringLiteral("RUA CORONEL BORDINI, GALERIA CENTRAL")},
        {QStringLiteral("NUMERO"), QString::number(random.uniform(1, 9999))},
        {QStringLiteral("BAIRRO"), QStringLiteral("VILA NOVA ESPERANÇA")},
        {QStringLiteral("CIDADE"), QStringLiteral("SÃO LEOPOLDO")},
        {QStringLiteral("UF"), QStringLiteral("RS")},
        {QStringLiteral("CEP"), QStringLiteral("93010-000")},
        {QStringLiteral("SITUACAO"), 0},
        {QStringLiteral("CODVEN"), person.salesPerson},
    };
    ClientRecord record(context.here.dm());
    // A new client goes in with code 0 and no earlier tax number, where changeClient passes those
    // of the client it loaded. The code it was saved under comes back in the result.
    const ClientSave saved = GravaCliente(record, values, false, 0, QString());
    if (saved.status != ClientSave::Status::Saved)
        throw StepFailure(QStringLiteral("the client window did not save a valid client: ") + saved.message);
    see(context, QStringLiteral("client %1 registered at %2").arg(person.names.last().left(20)).arg(saved.code));
    context.model.addPerson(person);
    return StepOutcome::Done;
}

// Renames a client the step may pick: loads its record, replaces the name and perhaps the trade
// name, and saves the other values as they were read.
StepOutcome changeClient(StepContext &context)
{
    Stored &stored = context.here.stored();
    const std::vector<HeldClient> clients = pickableClients(context, stored);
    if (clients.empty())
        return StepOutcome::NothingToDo;
    const HeldClient &held = clients[static_cast<std::size_t>(context.random.pick(clients))];
    // The person is fetched from the model by its id, as the new names are added to it below.
    Person *person = context.model.person(held.person->id);
    ClientRecord record(context.here.dm());
    std::optional<QVariantMap> values = record.load(held.client.code);
    if (!values)
        return StepOutcome::NothingToDo;
    const int serial = context.model.nextSerial();
    const QString name = clientName(context.random, drawScript(context.random), serial, 80);
    // A client without a number keeps the name it is known by among the others.
    if (person->taxNumber.isEmpty())
        return StepOutcome::NothingToDo;
    values->insert(QStringLiteral("NOME"), name);
    // Names are appended, not replaced, so the model still knows the client by its earlier ones.
    person->names << name;
    // Half the changes give a new trade name too, under the same serial as the name.
    if (context.random.chance(50)) {
        const QString tradeName = clientName(context.random, drawScript(context.random), serial, 50);
        values->insert(QStringLiteral("NOMEFAN"), tradeName);
        person->tradeNames << tradeName;
    }
    // The code and tax number are those held before the change; the step itself leaves the tax
    // number in the values alone.
    const ClientSave saved = GravaCliente(record, *values, false, held.client.code, held.client.taxNumber);
    if (saved.status != ClientSave::Status::Saved)
        throw StepFailure(QStringLiteral("the client window did not save a change of client %1: %2")
                              .arg(held.client.code)
                              .arg(saved.message));
    see(context, QStringLiteral("client %1 renamed").arg(held.client.code));
    return StepOutcome::Done;
}

// Deletes a client on this computer. The database comes first: if it refuses, the step fails
// before the consistency check's allowance or the model is touched.
StepOutcome deleteClient(StepContext &context)
{
    Stored &stored = context.here.stored();
    const std::vector<HeldClient> clients = pickableClients(context, stored);
    if (clients.empty())
        return StepOutcome::NothingToDo;
    const HeldClient &held = clients[static_cast<std::size_t>(context.random.pick(clients))];
    ClientRecord record(context.here.dm());
    if (!record.remove(held.client.code))
        throw StepFailure(QStringLiteral("client %1 was not deleted").arg(held.client.code));
    // "Cliente com pedidos - Confirma exclusão?": its orders stay under its code.
    allowOrdersKeptByClientDeletion(context.here.databases(), held.client.code, held.client.taxNumber);
    // The model is told the computer and the code as well as the person, since the deletion was
    // made at one site.
    context.model.deleteClient(context.site(), held.client.code, held.person->id);
    see(context, QStringLiteral("client %1 deleted").arg(held.client.code));
    return StepOutcome::Done;
}

} // namespace

std::vector<StepKind> clientSteps()
{
    // The weights make registering twice as frequent as changing and deleting together (12 against
    // 4 + 2). As no entry sets inOrderWindow, performStep finishes an open order before each of
    // these steps.
    return {
        {.name = "client.register", .weight = 12, .sites = {Site::A, Site::B, Site::C}, .run = registerClient},
        {.name = "client.change", .weight = 4, .sites = {Site::A, Site::B, Site::C}, .run = changeClient},
        {.name = "client.delete", .weight = 2, .sites = {Site::A, Site::B, Site::C}, .run = deleteClient},
    };
}

} // namespace repquib::testing::walk
