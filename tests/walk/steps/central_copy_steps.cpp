// A laptop copies its orders straight into the central office's database (092), which the
// central office's Firebird server serves while the central office's own program lets it go.
#include "data/dmtab.h"
#include "data/fb_connection.h"
#include "exchange/central_database.h"
#include "exchange/central_order_copy.h"
#include "exchange/central_order_search.h"
#include "order_query/order_list.h"
#include "order_query/order_search.h"
#include "tests/exchange/local_firebird_server.h"
#include "tests/walk/installation.h"
#include "tests/walk/steps/step_helpers.h"
#include "tests/walk/world.h"

#include <QDir>

namespace repquib::testing::walk {

namespace {

StepOutcome copyToCentral(StepContext &context)
{
    TDMTab &dm = context.here.dm();
    ListaPedidos list(colunasEnvioCentral());
    PesquisaPedidos(dm, list, pesquisaEnvioCentral({QDate(2020, 1, 1), QDate(2099, 12, 31), 0, 0}));
    QList<int> marked;
    for (int row = 0; row < list.quantidade(); ++row) {
        if (list.linha(row).SEL.trimmed() == QLatin1String("X") && context.random.chance(60))
            marked << list.linha(row).PEDIDO;
    }
    if (marked.isEmpty())
        return StepOutcome::NothingToDo;
    Stored &stored = context.here.stored();
    std::map<int, QString> tags;
    for (const int pedido : marked) {
        if (const std::optional<StoredOrder> order = stored.order(pedido))
            tags[pedido] = order->tag;
    }
    // The central office's database goes to its server for the copy.
    Installation &central = context.world.site(Site::C);
    central.closeConnections();
    LocalFirebirdServer &server = context.world.firebird();
    CentralCopyResult result;
    {
        FbConnection connection(QStringLiteral("WalkAmazon"));
        CentralDatabase{QStringLiteral("127.0.0.1"), server.port(), LocalFirebirdServer::kUser, LocalFirebirdServer::kPassword,
                        central.databaseFile(QStringLiteral("DALMORQUIB_FB.FDB"))}
            .configure(connection);
        CentralOrderCopy copy(dm.DalmorQuib, connection);
        // An order of a number the central office holds already is not copied.
        copy.confirmaSegundaCopia = [&context](int, int, const QString &question) {
            context.asked.emplace_back(question, Answer::No);
            return false;
        };
        copy.confirmaSubstituicao = [&context](int pedido) {
            const QString question = CentralOrderCopy::replaceQuestion(pedido);
            const Answer answer = context.answer(question);
            context.asked.emplace_back(question, answer);
            return answer == Answer::Yes;
        };
        result = copy.copy(marked);
        connection.close();
    }
    context.world.awaitDatabasesFree(Site::C);
    QList<int> refused;
    for (const CentralCopyResult::Failed &failed : result.failed) {
        see(context, QStringLiteral("PEDIDO %1 NÃO FOI ENVIADO - %2").arg(failed.pedido).arg(failed.error));
        if (failed.error.contains(QStringLiteral("ENVIE O PEDIDO EM UM PACOTE")))
            refused << failed.pedido;
    }
    for (const CentralCopyResult::Copied &copied : result.copied) {
        see(context, QStringLiteral("order %1 copied to the central office as %2").arg(copied.pedido).arg(copied.pedidoCentral));
        if (ModelOrder *order = context.model.orderTagged(tags[copied.pedido])) {
            order->mustBeAt.insert(Site::C);
            order->sentUnder.push_back(context.model.switches(context.site(), order->manufacturer));
        }
    }
    // The user does as told: sends those orders in a package, which takes their clients along.
    if (!refused.isEmpty())
        sendInPackage(context, sideRandom(context, 2).chance(50) ? PackageChannel::Cloud : PackageChannel::Ftp, refused);
    return StepOutcome::Done;
}

} // namespace

std::vector<StepKind> centralCopySteps()
{
    // The third road of an order to the central office, drawn as often as each package's.
    return {
        {.name = "central.copy", .weight = 6, .sites = {Site::A, Site::B}, .run = copyToCentral, .letsDatabasesGo = true, .letsCentralGo = true},
    };
}

} // namespace repquib::testing::walk
