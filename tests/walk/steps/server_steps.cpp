// The central office's application server: a laptop pulls its sales person's clients, the master
// data and the orders of a period from it ("ATUALIZAR" of 105); a phone leaves an order (and a new
// client) waiting there; the central office receives them ("Recebe pedidos" of the server group).
#include "data/db_error.h"
#include "data/dmservidor.h"
#include "data/dmtab.h"
#include "data/firebird_settings.h"
#include "data/option_flags.h"
#include "data/statement.h"
#include "exchange/server_link/external_update.h"
#include "exchange/server_link/replica_link.h"
#include "exchange/server_link/server_methods.h"
#include "exchange/server_link/server_reception.h"
#include "exchange/server_link/server_settings.h"
#include "platform/rest_client.h"
#include "registrations/own_company.h"
#include "tests/exchange/local_firebird_server.h"
#include "tests/figures/figures_by_hand.h"
#include "tests/patience.h"
#include "tests/walk/installation.h"
#include "tests/walk/steps/app_server.h"
#include "tests/walk/steps/step_helpers.h"
#include "tests/walk/world.h"
#include "tests/walk/world_template.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QSettings>

namespace repquib::testing::walk {

namespace {

// The server as the settings name it, with the patience of a test for a server it started.
RestConnection serverConnection(int port)
{
    // The address goes into the store before serverSettings() is called below, so settings read
    // from there name the local machine. The port is not stored here: it comes from the caller,
    // which knows it once the server has started.
    QSettings(QStringLiteral("RepQuib"), QStringLiteral("RepQuib")).setValue(QStringLiteral("Servidor/Endereco"), QStringLiteral("127.0.0.1"));
    RestConnection connection;
    connection.settings = serverSettings(port);
    connection.settings.connectTimeoutMs = kPatienceMs;
    connection.settings.replyTimeoutMs = kPatienceMs;
    return connection;
}

// The replica of the central office's master data, as its replicator keeps it on the server.
void replicateMasterData(StepContext &context)
{
    // This is a plain file copy, so the caller must have closed the central office's connections
    // first; pull() does so just before the call. The settings written afterwards are what
    // connectReplica() needs in place when pull() calls it.
    const QString folder = context.world.replicaFolder();
    QDir().mkpath(folder);
    const QString replica = QDir(folder).filePath(QStringLiteral("DALMORQUIBTRANS_FB.FDB"));
    // QFile::copy() does not overwrite, so the replica of an earlier pull has to go first. The
    // result is not looked at because a file that stays makes the copy below fail and throw.
    QFile::remove(replica);
    if (!QFile::copy(context.world.site(Site::C).databaseFile(QStringLiteral("DALMORQUIBTRANS_FB.FDB")), replica))
        throw StepFailure(QStringLiteral("the replica could not be made"));
    LocalFirebirdServer &server = context.world.firebird();
    QSettings settings(QStringLiteral("RepQuib"), QStringLiteral("RepQuib"));
    settings.setValue(QStringLiteral("Replica/Servidor"), QStringLiteral("127.0.0.1"));
    settings.setValue(QStringLiteral("Replica/Porta"), server.port());
    settings.setValue(QStringLiteral("Replica/Usuario"), LocalFirebirdServer::kUser);
    settings.setValue(QStringLiteral("Replica/Senha"), LocalFirebirdServer::kPassword);
}

// The laptop's own company names the replica's folder and the server's port, as its user set them.
void pointAtTheServer(StepContext &context, int port)
{
    // The whole company is loaded and saved again with two fields changed, so the rest keeps its
    // loaded values. This has to run after the server has started, as its port is not known
    // before.
    OwnCompanyStore store(context.here.dm());
    OwnCompany company = store.load();
    company.PastaReplica = context.world.replicaFolder();
    company.NumPor = port;
    store.save(company, QString(), QString());
}

// The step has three stages whose order matters. What the pull should bring and what stands here
// is read first, then the real pull runs against a server that lives just for that block, and last
// the model is brought to what the answers and the central office's rows imply.
StepOutcome pull(StepContext &context)
{
    const int salesPerson = salesPersonOf(context.site());
    Installation &central = context.world.site(Site::C);
    // The orders of the period the server holds for the sales person.
    const QDate start = drawPeriodStart(context);
    // Read with the same start date the pull is given, and before the central office's connections
    // are closed for the server.
    const std::vector<QString> theirs = ordersForSalesPerson(central.stored(), salesPerson, start);
    // The pull may remove or replace these rows, so the numbers and tags are taken now.
    // releasedOrders() later needs them to turn an order number in a question back into a tag.
    const std::map<int, QString> unsent = unsentOrders(context.here.stored());
    const std::vector<StoredOrder> held = context.here.stored().orders();
    const std::vector<StoredOrder> centralOrders = central.stored().orders();
    // The observers of all sites and the central office's own connections let go here, before its
    // database file is copied and the server is given the same files.
    for (const Site site : kSites)
        context.world.site(site).releaseObservers();
    central.closeConnections();
    replicateMasterData(context);
    QString message;
    ExternalUpdateCounts counts;
    {
        // The server, the connection and the proxy live until the end of this block, so they are
        // gone before awaitDatabasesFree() waits for the central office's files. The port is read
        // only after started() has been checked.
        AppServer server(central.databaseFile(QStringLiteral("DALMORQUIB_FB.FDB")),
                         central.databaseFile(QStringLiteral("DALMORQUIBTRANS_FB.FDB")), context.world.phoneDatabase(),
                         QDir(context.world.root()).filePath(QStringLiteral("servidor")));
        if (!server.started())
            throw StepFailure(QStringLiteral("the application server did not start: ") + server.startError());
        pointAtTheServer(context, server.port());
        RestConnection connection = serverConnection(server.port());
        TServerMethods1Client proxy(connection);
        ExternalUpdate update(context.here.dm(), proxy, [](const QString &) {}, [&context](const QString &text) { see(context, text); });
        // Each question is kept with its answer, because context.asked is what the code after the
        // pull works from: the test for a declined pull, releasedOrders() and
        // ordersLeftOutBesideKept(). Any answer other than Yes reaches the update as false.
        update.setQuestion([&context](const QString &question) {
            const Answer answer = context.answer(question);
            context.asked.emplace_back(question, answer);
            return answer == Answer::Yes;
        });
        try {
            // The replica is connected before the update runs. A database error becomes a
            // StepFailure that names the replica, so it is not mistaken for a failure of the pull
            // itself.
            connectReplica(context.here.dm());
        } catch (const DbError &error) {
            throw StepFailure(QStringLiteral("the replica of the central office's master data does not open: ") + error.message());
        }
        const QString code = QStringLiteral("%1").arg(salesPerson);
        // An empty text means access was granted. The password given is the one that belongs to
        // this sales person, so a refusal here fails the step and run() is not reached.
        if (const QString refusal = update.accessRefusal(code, salesPersonPassword(salesPerson)); !refusal.isEmpty())
            throw StepFailure(QStringLiteral("the pull refused the sales person's own password: ") + refusal);
        message = update.run(code, start.toString(QStringLiteral("dd/MM/yyyy")), context.world.now().date());
        counts = update.counts();
        context.here.dm().FDConnectionReplicadoAmazon.close();
    }
    context.world.awaitDatabasesFree(Site::C);
    see(context, message);
    // A user who does not agree to have the clients replaced ends the pull early. That is a proper
    // outcome, so it is looked for before the closing message is judged, and the model stays
    // untouched.
    const bool declined = std::any_of(context.asked.begin(), context.asked.end(), [](const auto &asked) {
        return asked.second != Answer::Yes && asked.first.contains(QStringLiteral("SUBSTITUI CLIENTES"));
    });
    if (declined)
        return StepOutcome::Done;
    // With a declined pull ruled out, a message that begins in any other way means the pull broke
    // off.
    if (!message.startsWith(QStringLiteral("PROCESSO EFETIVADO")))
        throw StepFailure(QStringLiteral("the pull did not end: ") + message);
    // The central office's products, with their stock, replace this computer's.
    context.model.forgetStockBase(context.site());
    // The pull takes the products (PRODUTO), not their sizes: a product keeps the sizes it had here.
    Catalogue pulled = context.model.catalogue(Site::C);
    const Catalogue &catalogue = context.model.catalogue(context.site());
    for (auto &[key, entry] : pulled) {
        // `pulled` is a copy, so the central office's catalogue keeps its own flags. A product
        // that has sizes there but is unknown here comes out without sizes, and one that already
        // had sizes here keeps them whatever the central office says.
        const auto own = catalogue.find(key);
        entry.sized = own != catalogue.end() && own->second.sized;
    }
    // Moved in only after the loop, since `catalogue` refers to the very object that is replaced
    // here and the loop still looks up the old entries.
    context.model.catalogue(context.site()) = std::move(pulled);
    // The insertions come before the removals below. A left-out order is by definition among the
    // carried ones, so inserting last would put it back. Tags the model does not know are skipped.
    for (const QString &tag : theirs) {
        if (ModelOrder *order = context.model.orderTagged(tag))
            order->mustBeAt.insert(context.site());
    }
    for (const QString &tag : releasedOrders(context, unsent)) {
        if (ModelOrder *order = context.model.orderTagged(tag))
            order->mustBeAt.erase(context.site());
    }
    // `held` and `centralOrders` are the rows as they were before the pull, which is when the
    // clash of numbers existed. The origin test keeps an order typed on this computer from being
    // dropped here.
    for (const QString &tag : ordersLeftOutBesideKept(context, held, centralOrders, theirs)) {
        if (ModelOrder *order = context.model.orderTagged(tag); order && order->origin != context.site()) {
            order->mustBeAt.erase(context.site());
            see(context, QStringLiteral("order %1 left out beside this computer's kept order of its number, as answered").arg(tag));
        }
    }
    // Last, because withdrawnOrders() reads the mustBeAt sets that the loops above have just
    // changed.
    for (const QString &tag : withdrawnOrders(context, theirs)) {
        if (ModelOrder *order = context.model.orderTagged(tag))
            order->mustBeAt.erase(context.site());
    }
    return StepOutcome::Done;
}

// The caller owns the connection through the pointer it passes in, and the returned reference is
// valid only while that pointer holds it. A connection already held there is replaced.
FbConnection &phones(StepContext &context, std::unique_ptr<FbConnection> &connection)
{
    connection = std::make_unique<FbConnection>(QStringLiteral("WalkPhones"));
    const FirebirdCredentials credentials = firebirdCredentials();
    connection->setCredentials(credentials.user, credentials.password);
    connection->setDatabase(context.world.phoneDatabase());
    return *connection;
}

// A phone leaves an order of the own company's products on the server, for a client the central
// office has or for a new client it registers with the order.
StepOutcome phoneOrder(StepContext &context)
{
    WalkRandom &random = context.random;
    Stored &stored = context.here.stored();
    const std::vector<HeldClient> clients = pickableClients(context, stored);
    std::vector<Stored::Product> products = stored.products(1);
    // The order lines written below carry no size, so products with sizes are dropped before the
    // check for an empty list.
    std::erase_if(products, [](const Stored::Product &product) { return product.sized; });
    if (products.empty())
        return StepOutcome::NothingToDo;
    // Declared before the transaction so that, if a statement throws, the transaction is destroyed
    // first and the connection after it.
    std::unique_ptr<FbConnection> connection;
    FbConnection &server = phones(context, connection);
    FbTransaction writes(server);
    // One serial ties the order together: 12 gives the remark "W0012 PEDIDO DO CELULAR" and the
    // order number 1012. receivePhoneOrders() works the number out again from the tag, so both
    // places must keep the same rule.
    const int serial = context.model.nextSerial();
    int person = 0;
    QString cnpj;
    int codCli = 0;
    // With no client to pick, a new one is registered without a draw. Its code stays 0 in the
    // order, which then names the client by tax number alone.
    if (clients.empty() || random.chance(30)) {
        Person phoneClient;
        phoneClient.names << fullWidthText(wordsOf(drawScript(random), random, 1) + QStringLiteral(" %1").arg(serial, 4, 10, QLatin1Char('0')),
                                           Script::Portuguese, 80, random);
        // Trimmed after the cut, as the fiftieth character may be a blank.
        phoneClient.tradeNames << phoneClient.names.last().left(50).trimmed();
        phoneClient.taxNumber = cnpjOf(20000000 + serial * 7919);
        // The person's origin is the central office, like the order's below, although a phone
        // typed both: phones are not a site of their own in the model.
        phoneClient.origin = Site::C;
        Statement(server, QStringLiteral("insert into CLICELULAR values (?, ?, '', ?, 'JOANA', 'RUA DAS FLORES', 'CENTRO', "
                                         "'SÃO PAULO', 'SP', '01000-000', '11 5555-0000', '11 99999-0000', "
                                         "'loja@exemplo.com.br', '12', null)"))
            .exec({phoneClient.names.last(), phoneClient.tradeNames.last(), phoneClient.taxNumber});
        person = context.model.addPerson(phoneClient).id;
        cnpj = phoneClient.taxNumber;
    } else {
        const HeldClient &held = clients[static_cast<std::size_t>(random.pick(clients))];
        person = held.person->id;
        cnpj = held.client.taxNumber;
        codCli = held.client.code;
    }
    ModelOrder order;
    order.remark = QStringLiteral("W%1 PEDIDO DO CELULAR").arg(serial, 4, 10, QLatin1Char('0'));
    order.tag = tagOf(order.remark);
    order.person = person;
    order.manufacturer = 1;
    order.salesPerson = random.uniform(1, 2);
    order.origin = Site::C;
    order.date = context.world.now().date();
    OrderVersion version;
    const int pedido = 1000 + serial;
    // Both sums are kept in ten-thousandths as integers, like the typed figures, and are divided
    // by 10000 only when they are written to the database.
    qint64 lines = 0;
    qint64 pieces = 0;
    for (int seq = 1; seq <= random.uniform(1, 3) && seq <= static_cast<int>(products.size()); ++seq) {
        // Products are taken from the front of the list in turn, so each line uses a different
        // entry and a short list simply gives a shorter order.
        const Stored::Product &product = products[static_cast<std::size_t>(seq - 1)];
        ItemVersion item;
        item.productCode = product.code;
        item.description = product.description;
        // Prices are whole cents in ten-thousandths: a draw of 12345 gives 1234500, which is
        // 123.45. The quantity is a whole number of pieces, so 3 pieces are 30000.
        item.typed.price = random.uniform(100, 200000) * qint64(100);
        item.typed.quantity = random.uniform(1, 500) * qint64(10000);
        item.typed.ipi = std::llround(product.ipi * 10000);
        // The discount is per piece, in whole cents and at most a tenth of the price: 123.45
        // allows up to 12.34. The lowest price, 1.00, still allows 0.10, so the range is never
        // empty.
        if (random.chance(40))
            item.typed.valueDiscount = random.uniform(1, static_cast<int>(item.typed.price / 1000)) * qint64(100);
        // Multiplying two figures in ten-thousandths scales the result twice, so one division by
        // 10000 brings it back: 1234500 * 30000 / 10000 = 3703500, or 370.35. Nothing is lost
        // because the quantity is a multiple of 10000.
        const qint64 gross = item.typed.price * item.typed.quantity / 10000;
        const qint64 discount = item.typed.valueDiscount * item.typed.quantity / 10000;
        // The discount is also stored as a percentage of the gross, rounded to four decimals:
        // 10.00 on 300.00 gives 3.3333. A gross of zero gives 0 instead of a division by zero.
        Statement(server, QStringLiteral("insert into CORPEDREC values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"))
            .exec({pedido, product.linha, product.classe, product.seq, seq, product.code,
                   static_cast<double>(item.typed.quantity) / 10000, static_cast<double>(item.typed.price) / 10000,
                   static_cast<double>(gross - discount) / 10000, product.description,
                   gross ? std::round(static_cast<double>(discount) / static_cast<double>(gross) * 1000000) / 10000 : 0.0,
                   product.ipi, static_cast<double>(gross) / 10000, static_cast<double>(discount) / 10000});
        lines += gross - discount;
        pieces += item.typed.quantity;
        version.items.push_back(item);
    }
    // The order's own discount is in whole cents and at most a twentieth of the lines: 370.35
    // allows up to 18.51. The lower bound of 1 keeps the range valid for a very small sum.
    version.valueDiscount = random.chance(30) ? random.uniform(1, static_cast<int>(std::max<qint64>(1, lines / 2000))) * qint64(100) : 0;
    order.remark.truncate(90);
    // The header follows the lines because it needs their sums. Both are written in one
    // transaction, so no reader finds lines without their header.
    Statement(server, QStringLiteral("insert into CAPPEDREC values (?, ?, ?, ?, ?, ?, '', 'BOLETO', '30/60', ?, ?, ?, 'TABELA 1')"))
        .exec({pedido, cnpj, codCli, order.salesPerson, order.date, order.remark,
               static_cast<double>(lines - version.valueDiscount) / 10000, static_cast<double>(version.valueDiscount) / 10000,
               static_cast<double>(pieces) / 10000});
    writes.commit();
    connection->close();
    // What the client agreed to is fixed here, from the phone's figures. keepAgreedValue() holds
    // the order to it once the central office values the lines its own way.
    order.agreedValue = lines - version.valueDiscount;
    order.versions.push_back(version);
    const ModelOrder &added = context.model.addOrder(order);
    // The order is only waiting: this step names no site that must hold it. receivePhoneOrders()
    // does that when the order has left the server.
    context.model.phoneOrders().push_back(added.id);
    see(context, QStringLiteral("a phone left order %1 (%2) waiting").arg(pedido).arg(added.tag));
    return StepOutcome::Done;
}

// A phone's order is worth what its client agreed: what its lines come to here, to the cent, less
// its own discount in value, which takes what the lines' rounding leaves.
void keepAgreedValue(ModelOrder &order, const ManufacturerFlags &flags)
{
    // The order must have a version and an agreed value, as phoneOrder() gives it. The new version
    // is added behind the phone's, which stays in the history.
    OrderVersion version = order.versions.back();
    TypedOrder typed;
    typed.fourDecimalLines = flags.fourDecimalValues();
    // The switch that applies discounts to the items wins over the one for typed prices; with
    // neither set the position is "0".
    typed.position15 = flags.cascadeOnItems() ? QLatin1Char('S') : flags.valuedAtTypedPrices() ? QLatin1Char('1') : QLatin1Char('0');
    for (const ItemVersion &item : version.items)
        typed.items.push_back(item.typed);
    // No order discount is handed to figuresByHand(), so the difference is the whole discount. If
    // the lines come to 370.36 here and 351.84 was agreed, it is 18.52, even where the phone had
    // 18.51 against lines of 370.35.
    version.valueDiscount = figuresByHand(typed).net - *order.agreedValue;
    order.versions.push_back(version);
}

StepOutcome receivePhoneOrders(StepContext &context)
{
    if (context.model.phoneOrders().empty())
        return StepOutcome::NothingToDo;
    ReceptionCounts counts;
    {
        // Only the phones' database goes to the server: the central office's program keeps its own.
        const QString phonesOnly = context.world.phoneDatabase();
        AppServer server(phonesOnly, phonesOnly, phonesOnly, QDir(context.world.root()).filePath(QStringLiteral("servidor")));
        if (!server.started())
            throw StepFailure(QStringLiteral("the application server did not start: ") + server.startError());
        RestConnection connection = serverConnection(server.port());
        TServerMethods1Client proxy(connection);
        TDMServidor servidor;
        ServerReception reception(context.here.dm(), servidor, proxy, [&context](const QString &text) { see(context, text); });
        try {
            reception.RecebePedidosServidor();
        } catch (const DbError &error) {
            throw StepFailure(QStringLiteral("the reception of the phones' orders failed: ") + error.message());
        }
        // Taken out before the block ends, as the reception and the server are destroyed with it
        // while the closing message is still to be shown.
        counts = reception.counts();
    }
    see(context, ServerReception::closingMessage(counts));
    // The orders the server no longer holds were received.
    std::unique_ptr<FbConnection> connection;
    FbConnection &server = phones(context, connection);
    // A reference into the model, so an erased entry is gone for later steps, while an order that
    // still lies on the server stays listed for the next reception.
    std::vector<int> &waiting = context.model.phoneOrders();
    for (auto at = waiting.begin(); at != waiting.end();) {
        ModelOrder *order = context.model.order(*at);
        // The inverse of the numbering in phoneOrder(): the tag "W0012" without its first letter
        // is 12, and the order is 1012.
        const int pedido = 1000 + order->tag.mid(1).toInt();
        if (Statement(server, QStringLiteral("select count(*) from CAPPEDREC where PEDIDO = ?")).scalar({pedido}).toInt() == 0) {
            order->mustBeAt.insert(Site::C);
            // Valued under the switches the central office has now, at reception, which may differ
            // from those in force when the phone left the order.
            keepAgreedValue(*order, ManufacturerFlags(context.model.switches(Site::C, order->manufacturer)));
            // erase() returns the next entry, so the iterator is advanced by hand only in the
            // other branch; doing both would skip an order.
            at = waiting.erase(at);
        } else {
            ++at;
        }
    }
    connection->close();
    return StepOutcome::Done;
}

} // namespace

std::vector<StepKind> serverSteps()
{
    // The pull runs on the laptops because it takes from the central office. The two phone steps
    // run at the central office because they use context.here as its installation and database.
    return {
        {.name = "server.pull", .weight = 3, .sites = {Site::A, Site::B}, .run = pull, .letsDatabasesGo = true, .letsCentralGo = true},
        {.name = "phone.order", .weight = 3, .sites = {Site::C}, .run = phoneOrder},
        {.name = "phone.receive", .weight = 3, .sites = {Site::C}, .run = receivePhoneOrders},
    };
}

} // namespace repquib::testing::walk
