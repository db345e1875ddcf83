// The clients of the orders a sales person's update file carries: published at the central
// office by the publisher, imported on the sales person's computer.
#include "data/dmtab.h"
#include "data/statement.h"
#include "exchange/remote_update/update_folder.h"
#include "exchange/remote_update/update_import.h"
#include "exchange/remote_update/update_publication.h"
#include "exchange/remote_update/update_records.h"
#include "tests/realistic/realistic_installation.h"

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace repquib;
using namespace repquib::testing;

namespace {

// A client's registration as a computer holds it: name, CNPJ, situation and sales person.
QStringList registration(TDMTab &dm, int code)
{
    Statement select(dm.DalmorQuib, QStringLiteral("select NOME, CGC, SITUACAO, CODVEN from CLIENTE where CODIGO = ?"));
    select.exec({code});
    if (!select.next())
        return {};
    return {select.value(0).toString(), select.value(1).toString(), select.value(2).toString(), select.value(3).toString()};
}

// The name and CNPJ of the client an order is stored under, through its code.
QStringList clientOfOrder(TDMTab &dm, int pedido)
{
    Statement select(dm.DalmorQuib, QStringLiteral("select c.NOME, c.CGC from CAPPED o join CLIENTE c on c.CODIGO = "
                                                   "o.CODIGOCLIENTE where o.PEDIDO = ?"));
    select.exec({pedido});
    if (!select.next())
        return {};
    return {select.value(0).toString(), select.value(1).toString()};
}

// A client of the central office, registered in the client window, with the orders taken for it.
struct CentralClient {
    const char *what;
    QString name;                              // in the full width of its column
    QVariantMap registration;                  // over an active client of the file's sales person
    std::vector<std::pair<int, QDate>> orders; // each by its sales person and date
    bool sentAlone;                            // in the sales person's file
    bool sentWithAll;                          // in it with "Quero enviar todos os clientes"
    int code = 0;                              // given for the installation's own clients
    std::vector<int> pedidos = {};
};

// An order of a sales person, in the period of the file (March 2026) but for another client,
// or for a deactivated or potential one, arrives on the sales person's computer with that client;
// other clients stay out of the file as before.
TEST(UpdateOrderClients, EveryOrderOfTheFileArrivesWithItsClientWhoeverAndWhateverItIs)
{
    TestDatabases centralSet;
    std::unique_ptr<TDMTab> central = centralSet.dataModule();
    RealisticInstallation office(*central);
    for (FbConnection *c : {&central->DalmorQuib, &central->DalmorQuibTransFB, &central->DalmorLocalFB})
        c->open();
    const int own = office.salesPerson();
    const int other = office.releasingSalesPerson();
    const QDate march(2026, 3, 16);
    const QDate april(2026, 4, 10);

    std::vector<CentralClient> clients{
        {"another sales person's client, two orders of this one",
         QStringLiteral("CALÇADOS E CONFECÇÕES SÃO JOÃO DA BOA VISTA COMÉRCIO ATACADISTA DE ARTIGOS COURO"),
         {{"CODVEN", other}}, {{own, march}, {own, QDate(2026, 3, 31)}}, true, true},
        {"a deactivated client of this sales person, an order of his",
         QStringLiteral("SAPATARIA GONÇALVES & FILHO COMÉRCIO VAREJISTA DE CALÇADOS E BOLSAS DE VILA NOVA"),
         {{"SITUACAO", 1}}, {{own, march}}, true, true},
        {"a potential client of another sales person, an order of this one",
         QStringLiteral("MAGAZINE ÁGUA BRANCA COMÉRCIO DE ROUPAS, CALÇADOS E ACESSÓRIOS FEMININOS EIRELI."),
         {{"SITUACAO", 3}, {"CODVEN", other}}, {{own, QDate(2026, 3, 1)}}, true, true},
        {"another sales person's client, only that one's orders",
         QStringLiteral("BOUTIQUE PÉ DE ANJO CALÇADOS INFANTIS, MODA BEBÊ E ARTIGOS P/ PRESENTES LTDA EPP"),
         {{"CODVEN", other}}, {{other, march}}, false, true},
        {"a deactivated client, an order of this sales person in April",
         QStringLiteral("ATACADÃO DOS CALÇADOS ESTRELA DO SUL DISTRIBUIDORA DE SANDÁLIAS E CHINELOS LTDA."),
         {{"SITUACAO", 1}}, {{own, april}}, false, false},
    };
    // The sales person's own clients, one with an order of his and one without.
    clients.push_back({"this sales person's client, an order of his", {}, {}, {{own, march}}, true, true, office.client()});
    clients.push_back({"this sales person's client without an order", {}, {}, {}, true, true, office.otherClient()});
    int root = 22333400;
    for (CentralClient &client : clients) {
        if (client.code == 0)
            client.code = office.addClient(client.name, client.name.left(50).trimmed(),
                                           RealisticInstallation::cnpj(++root), client.registration);
        for (const auto &[salesPerson, date] : client.orders) {
            RealisticOrder order = office.orderOfAThousand(RealisticInstallation::kWithSizeGrids,
                                                           RealisticInstallation::cashCondition());
            order.client = client.code;
            order.salesPerson = salesPerson;
            order.date = date;
            client.pedidos.push_back(office.addOrder(order));
        }
    }

    const QString entry = salesPersonEntry(
        own, firstValue(central->DalmorQuibTransFB, QStringLiteral("select NOME from VENDEDOR where CODIGO = ?"), {own})
                 .toString());
    QTemporaryDir cloud;
    const QString dropbox = cloud.filePath(QStringLiteral("Dropbox/AtualizacaoRemotaQuib/"));
    ASSERT_TRUE(QDir().mkpath(dropbox));
    for (const bool allClients : {false, true}) {
        SCOPED_TRACE(allClients ? "every client" : "the sales person's clients");
        UpdatePublisher publisher(*central, dropbox);
        publisher.setSectionWriters(salesPersonFileWriters());
        const PublicationReport published =
            publisher.publish({entry, false, allClients, QStringLiteral("01/03/2026"), QStringLiteral("31/03/2026")});
        ASSERT_EQ(published.result, PublicationResult::Published) << published.error.toStdString();

        // The sales person's computer, its master data the central office's.
        TestDatabases laptopSet;
        std::unique_ptr<TDMTab> laptop = laptopSet.dataModule();
        RealisticInstallation laptopInstallation(*laptop);
        const UpdateImportResult imported = ImportaAtualizacaoRemota(
            *laptop, updateFilePath(dropbox, published.name), {}, [](const QString &) { return true; });
        ASSERT_TRUE(imported.ok) << imported.error.toStdString();
        EXPECT_TRUE(imported.dropped.isEmpty()) << imported.dropped.join('\n').toStdString();

        int sent = 0;
        for (const CentralClient &client : clients) {
            SCOPED_TRACE(client.what);
            const bool expected = allClients ? client.sentWithAll : client.sentAlone;
            sent += expected ? 1 : 0;
            EXPECT_EQ(registration(*laptop, client.code), expected ? registration(*central, client.code) : QStringList());
            for (std::size_t i = 0; i < client.pedidos.size(); ++i) {
                const auto &[salesPerson, date] = client.orders[i];
                const bool carried = salesPerson == own && date.month() == 3;
                EXPECT_EQ(clientOfOrder(*laptop, client.pedidos[i]),
                          carried ? clientOfOrder(*central, client.pedidos[i]) : QStringList())
                    << "order " << client.pedidos[i];
            }
        }
        EXPECT_EQ(published.records.clients, sent) << "each client once";
    }
}

} // namespace
