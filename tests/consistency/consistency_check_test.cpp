// The check of the databases' consistency that runs after the tests: what it names, and what it
// leaves alone, on an installation made through the program's stores.
#include "data/dmtab.h"
#include "data/option_flags.h"
#include "data/statement.h"
#include "orders/order_calculation.h"
#include "orders/item_save.h"
#include "orders/order_deletion.h"
#include "orders/order_recalculation.h"
#include "registrations/client_record.h"
#include "stock/load_effectuation.h"
#include "tests/consistency/consistency_check.h"
#include "tests/consistency/consistency_rules.h"
#include "tests/realistic/realistic_installation.h"
#include "tests/test_databases.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace repquib::testing {
namespace {

// Whether each fault holds its part, in order, and no other fault is there.
::testing::AssertionResult faultsAre(const QStringList &faults, const QStringList &parts)
{
    bool same = faults.size() == parts.size();
    for (qsizetype at = 0; same && at < faults.size(); ++at)
        same = faults.at(at).contains(parts.at(at));
    if (same)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "faults:\n  " << faults.join(QStringLiteral("\n  ")).toStdString()
                                         << "\nexpected, in order:\n  " << parts.join(QStringLiteral("\n  ")).toStdString();
}

class DatabasesConsistency : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_dm = m_dbs.dataModule();
        m_installation = std::make_unique<RealisticInstallation>(*m_dm);
    }

    TDMTab &dm() { return *m_dm; }
    RealisticInstallation &installation() { return *m_installation; }
    QStringList faults() { return consistencyFaults(m_dbs.folder()); }
    const QString &folder() const { return m_dbs.folder(); }

    void run(FbConnection &db, const QString &sql, const QVariantList &values = {})
    {
        FbTransaction transaction(db);
        Statement(db, sql).exec(values);
        transaction.commit();
    }

    // An order of the manufacturer with sizes: an item of 10 x 123,45 at 7,5 % of IPI and one
    // of sizes, under a cascade of 10 % and 5 % on the whole order, stored as the order window
    // stores it.
    int orderWithTaxesAndCascade()
    {
        RealisticOrder order = installation().orderOfAThousand(RealisticInstallation::kWithSizeGrids,
                                                               RealisticInstallation::cashCondition());
        order.items.front().price = QStringLiteral("123,45");
        order.items.front().percIpi = QStringLiteral("7,5");
        RealisticItem sized;
        sized.product = installation().sizedProduct();
        sized.price = QStringLiteral("89,9");
        sized.tipo = QStringLiteral("A");
        sized.sizes = {2, 3, 0, 1};
        sized.quantity = 6;
        order.items.push_back(sized);
        order.orderCascade = {10, 5};
        return installation().addOrder(order);
    }

    // An order of two items of 3 x 1,005: each line prints 3,02 with two decimals and 3,0150 with
    // four.
    int orderOfHalfCents()
    {
        const int manufacturer = RealisticInstallation::kSharingCode;
        RealisticOrder order = installation().orderOfAThousand(manufacturer, RealisticInstallation::cashCondition());
        order.items.front().price = QStringLiteral("1,005");
        order.items.front().quantity = 3;
        RealisticItem shared = order.items.front();
        shared.product = installation().sharedCodeProduct(manufacturer);
        order.items.push_back(shared);
        return installation().addOrder(order);
    }

    // The order's items loaded 8 pieces each (of the 10 ordered) by a load by product, as the order
    // loading window stores it, and the load effectuated.
    void loadShort(int pedido)
    {
        const QString load = QStringLiteral("Carga%1").arg(pedido);
        run(dm().DalmorQuib, QStringLiteral("insert into NOMECARGA (ID, EFETIVADO, DESCRICAONOMECARGA, DATACARGA, TIPO) "
                                            "values (?, 'N', ?, current_date, 0)"),
            {pedido, load});
        run(dm().DalmorQuib, QStringLiteral("insert into NOMECARGAPEDIDOS (ID, DESCRICAONOMECARGA, PEDIDO, DATAPEDIDO) "
                                            "values (?, ?, ?, current_date)"),
            {pedido, load, pedido});
        run(dm().DalmorQuib, QStringLiteral("insert into CARGA (ID, DESCRICAONOMECARGA, PRODUTO, DESCRICAOPRODUTO, QTDPED, "
                                            "ITEMPED, PEDIDO) select ?, ?, PRODUTO, DESCRICAO, 8, ITEM, PEDIDO from IMPPED "
                                            "where PEDIDO = ?"),
            {pedido, load, pedido});
        ASSERT_EQ(EfetivacaoCarga(dm()).efetiva(load).resultado, CargaEfetivada::Resultado::Efetivada);
    }

    // Recalculates the order as the order window's calculation does, with the stock it takes.
    void calculateTakingStock(int pedido)
    {
        QTemporaryDir copies;
        CalculationRequest request;
        request.recalculation.pedido = pedido;
        request.parEmp = ManufacturerFlags::blank();
        request.dataEntregaD = QStringLiteral("01/04/2026");
        ASSERT_TRUE(OrderCalculation(dm(), copies.path()).CalPedIDOClick(request).done);
    }

private:
    TestDatabases m_dbs;
    std::unique_ptr<TDMTab> m_dm;
    std::unique_ptr<RealisticInstallation> m_installation;
};

// Orders stored as the order window stores them hold the figures their items come to; a stored
// figure changed behind the calculation, or the manufacturer's switches changed since it, are
// named with the order, the column and both values. An order with a posting keeps what it was
// posted with, but not a value of 0 under its items.
TEST_F(DatabasesConsistency, AnOrderWhoseStoredFiguresAreNotItsItemsIsNamed)
{
    const int sized = orderWithTaxesAndCascade();
    const int halfCents = orderOfHalfCents();
    EXPECT_TRUE(faultsAre(faults(), {}));

    run(dm().DalmorQuib, QStringLiteral("update CAPPED set TOTIPI = TOTIPI + 0.01 where PEDIDO = ?"), {sized});
    EXPECT_TRUE(faultsAre(faults(), {QStringLiteral("CAPPED PEDIDO=%1: TOTIPI = ").arg(sized)}));
    run(dm().DalmorQuib, QStringLiteral("update CAPPED set TOTIPI = TOTIPI - 0.01 where PEDIDO = ?"), {sized});

    // Line totals of four decimals: the lines come to 6,03, not the 6,04 stored.
    ManufacturerFlags flags(ManufacturerFlags::blank());
    flags.set(11, QLatin1Char('1'));
    writeManufacturerFlags(dm(), RealisticInstallation::kSharingCode, flags);
    EXPECT_TRUE(faultsAre(faults(), {QStringLiteral("CAPPED PEDIDO=%1: VALORPEDIDO = 6.0400, its 2 items come to 6.0300")
                                         .arg(halfCents)}));

    // Posted, it keeps the figures it was posted with; but posted at 0 under its items, it went
    // out at a value its items never had.
    run(dm().DalmorQuib, QStringLiteral("update CAPPED set VALORENTREGUE = 1 where PEDIDO = ?"), {halfCents});
    EXPECT_TRUE(faultsAre(faults(), {}));
    run(dm().DalmorQuib, QStringLiteral("update CAPPED set VALORPEDIDO = 0, QTDTOTAL = 0 where PEDIDO = ?"), {halfCents});
    EXPECT_TRUE(faultsAre(faults(), {QStringLiteral("CAPPED PEDIDO=%1: VALORPEDIDO = 0 and QTDTOTAL = 0").arg(halfCents)}));
    run(dm().DalmorQuib, QStringLiteral("update CAPPED set VALORPEDIDO = 6.04, QTDTOTAL = 6 where PEDIDO = ?"), {halfCents});
}

// A client's rows under a code no client holds are named, in both databases; a manufacturer's
// contact under the same number is not a client's. The orders a client's deletion kept stay
// under its code, with their commission movement and invoice; an order added there later does not.
TEST_F(DatabasesConsistency, AClientsRowsWithoutTheirClientAreNamedButNotTheOrdersItsDeletionKept)
{
    const int client = installation().addClient(QStringLiteral("LOJA QUE FECHOU AS PORTAS"), QStringLiteral("LOJA FECHADA"),
                                                 RealisticInstallation::cnpj(22333444));
    RealisticOrder order = installation().orderOfAThousand(RealisticInstallation::kSharingCode,
                                                           RealisticInstallation::cashCondition());
    order.client = client;
    const int kept = installation().addOrder(order);
    run(dm().DalmorQuib,
        QStringLiteral("insert into NFPED (REP, NF, PEDIDO, VALOR, DATAPEDIDO, COMISSAODIGITADA, DATAFATURAMENTO, CODCLI) "
                       "values (?, '000123', ?, 1000, ?, 50, ?, ?)"),
        {RealisticInstallation::kSharingCode, kept, QDate(2026, 3, 2), QDate(2026, 3, 20), client});
    EXPECT_TRUE(faultsAre(faults(), {}));

    ASSERT_TRUE(ClientRecord(dm()).remove(client));
    allowOrdersKeptByClientDeletion(folder(), client);
    EXPECT_TRUE(faultsAre(faults(), {}));

    run(dm().DalmorQuib,
        QStringLiteral("insert into CONTATOS (CODIGO, ASSOCIA, CODASS, NOME, CARGO, TELEFONE, RAMAL, CELULAR, EMAIL, "
                       "DIAMESANI, OBSERVACAO) values (901, 0, ?, 'MARTA', '..', '..', '..', '..', '..', '..', '..')"),
        {client});
    EXPECT_TRUE(faultsAre(faults(), {})) << "a manufacturer's contact";
    run(dm().DalmorQuib, QStringLiteral("update CONTATOS set ASSOCIA = 1 where CODIGO = 901"));
    run(dm().DalmorQuibTransFB, QStringLiteral("insert into SEGCLI (CODCLI, CODSEG, DESCRICAO) values (?, 1, 'ATACADO')"),
        {client});
    order.client = installation().client();
    const int later = installation().addOrder(order);
    run(dm().DalmorQuib, QStringLiteral("update CAPPED set CODIGOCLIENTE = ? where PEDIDO = ?"), {client, later});
    const QString code = QString::number(client);
    EXPECT_TRUE(faultsAre(faults(), {QStringLiteral("CAPPED PEDIDO=%1: CODIGOCLIENTE = %2").arg(later).arg(code),
                                     QStringLiteral("CONTATOS CODIGO=901: CODASS = %1").arg(code),
                                     QStringLiteral("SEGCLI CODCLI=%1 CODSEG=1: CODCLI = %1").arg(code)}));

    // Left so, they would fail this test when it ends.
    run(dm().DalmorQuib, QStringLiteral("update CAPPED set CODIGOCLIENTE = ? where PEDIDO = ?"), {installation().client(), later});
    run(dm().DalmorQuib, QStringLiteral("delete from CONTATOS where CODIGO = 901"));
    run(dm().DalmorQuibTransFB, QStringLiteral("delete from SEGCLI where CODCLI = ?"), {client});
}

// A kept order that goes (deleted by the user, or by a pull with the user's yes) leaves its number
// and its code free: the client registered there next and that client's order given the number
// are a new history, not the kept one (the kept order itself under another client is named: see
// AClientsRowsWithoutTheirClientAreNamedButNotTheOrdersItsDeletionKept and the planted faults).
TEST_F(DatabasesConsistency, AKeptOrdersNumberGivenToTheNextClientOfItsCodeIsThatClientsOwn)
{
    const int manufacturer = RealisticInstallation::kSharingCode;
    const int closed = installation().addClient(QStringLiteral("ＬＯＪＡ ＱＵＥ ＦＥＣＨＯＵ ＡＳ ＰＯＲＴＡＳ ＣＡＬÇＡＤＯＳ"),
                                                 QStringLiteral("ＬＯＪＡ ＦＥＣＨＡＤＡ"), RealisticInstallation::cnpj(22333444));
    RealisticOrder order = installation().orderOfAThousand(manufacturer, RealisticInstallation::cashCondition());
    order.client = closed;
    const int kept = installation().addOrder(order);
    ASSERT_TRUE(ClientRecord(dm()).remove(closed));
    allowOrdersKeptByClientDeletion(folder(), closed);
    OrderDeletion(dm()).EliminaPedido(kept);
    // The master data taken over from the central office hold none of this computer's reserved numbers.
    run(dm().DalmorQuibTransFB, QStringLiteral("delete from CONTPED"));

    const int next = installation().addClient(QStringLiteral("ＯＵＴＲＡ ＰＥＳＳＯＡ ＣＯＭÉＲＣＩＯ ＤＥ ＢＯＴＡＳ ＬＴＤＡ"),
                                               QStringLiteral("ＯＵＴＲＡ ＰＥＳＳＯＡ"), RealisticInstallation::cnpj(33444555));
    ASSERT_EQ(next, closed) << "the code is free again";
    // Another manufacturer's order, as the next one typed or pulled for the new client.
    RealisticOrder own = installation().orderOfAThousand(manufacturer + 1, RealisticInstallation::cashCondition());
    own.client = next;
    ASSERT_EQ(installation().addOrder(own), kept) << "the number is free again";
    EXPECT_TRUE(faultsAre(faults(), {}));
}

// A laptop deletes a client of the central office's, keeping its order; the next update or pull
// brings the client back to its code from the central office: the kept order is its own again.
// Another deleted client's code, where another person came, is still named.
TEST_F(DatabasesConsistency, AClientBroughtBackToItsCodeTakesItsKeptOrdersBack)
{
    const auto deletedKeepingAnOrder = [this](const QString &name, int cnpjRoot) {
        const int client = installation().addClient(name, QStringLiteral("LOJA DO CENTRO"), RealisticInstallation::cnpj(cnpjRoot));
        RealisticOrder order = installation().orderOfAThousand(RealisticInstallation::kSharingCode,
                                                               RealisticInstallation::cashCondition());
        order.client = client;
        installation().addOrder(order);
        EXPECT_TRUE(ClientRecord(dm()).remove(client));
        allowOrdersKeptByClientDeletion(folder(), client);
        return client;
    };
    const int back = deletedKeepingAnOrder(QStringLiteral("ＣＡＬÇＡＤＯＳ ＤＯ ＣＥＮＴＲＯ ＬＴＤＡ"), 22333444);
    const int other = deletedKeepingAnOrder(QStringLiteral("ＢＯＴＡＳ Ｅ ＣＩＮＴＯＳ ＬＴＤＡ"), 44555666);
    const QString registered = QStringLiteral("insert into CLIENTE (CODIGO, NOME, CGC) values (?, ?, ?)");
    run(dm().DalmorQuib, registered,
        {back, QStringLiteral("ＣＡＬÇＡＤＯＳ ＤＯ ＣＥＮＴＲＯ ＬＴＤＡ"), RealisticInstallation::cnpj(22333444)});
    run(dm().DalmorQuib, registered, {other, QStringLiteral("ＯＵＴＲＡ ＰＥＳＳＯＡ"), RealisticInstallation::cnpj(33444555)});
    EXPECT_TRUE(faultsAre(faults(), {QStringLiteral("CLIENTE CODIGO=%1: the kept orders").arg(back),
                                     QStringLiteral("CLIENTE CODIGO=%1: the kept orders").arg(other)}))
        << "the check cannot tell the client brought back from another person";

    keptOrdersBackWithTheirClient(folder(), back);
    EXPECT_TRUE(faultsAre(faults(), {QStringLiteral("CLIENTE CODIGO=%1: the kept orders").arg(other)}));

    run(dm().DalmorQuib, QStringLiteral("delete from CLIENTE where CODIGO = ?"), {other});
    EXPECT_TRUE(faultsAre(faults(), {}));
}

// A client deleted keeping its orders may come back to its code (a pull or an update bringing the
// central office's client of that code): registered again under the CPF or CNPJ it had, the kept
// orders are its own; another number at the code is another client, and is named.
TEST_F(DatabasesConsistency, ADeletedClientRegisteredAgainUnderItsNumberHoldsItsKeptOrders)
{
    const QString number = RealisticInstallation::cnpj(22333444);
    const int client = installation().addClient(QStringLiteral("ＬＯＪＡ ＱＵＥ ＶＯＬＴＯＵ ＣＡＬÇＡＤＯＳ"),
                                                 QStringLiteral("ＬＯＪＡ ＱＵＥ ＶＯＬＴＯＵ"), number);
    RealisticOrder order = installation().orderOfAThousand(RealisticInstallation::kSharingCode,
                                                           RealisticInstallation::cashCondition());
    order.client = client;
    const int kept = installation().addOrder(order);
    ASSERT_TRUE(ClientRecord(dm()).remove(client));
    allowOrdersKeptByClientDeletion(folder(), client, number);

    for (const auto &[cgc, named] : {std::pair{number, false}, std::pair{RealisticInstallation::cnpj(33444555), true}}) {
        SCOPED_TRACE(cgc.toStdString());
        run(dm().DalmorQuib, QStringLiteral("insert into CLIENTE (CODIGO, NOME, CGC) values (?, 'ＬＯＪＡ ＱＵＥ ＶＯＬＴＯＵ', ?)"),
            {client, cgc});
        EXPECT_TRUE(faultsAre(faults(), named ? QStringList{QStringLiteral("CLIENTE CODIGO=%1: the kept orders %2 are not its own")
                                                                 .arg(client)
                                                                 .arg(kept)}
                                              : QStringList{}));
        run(dm().DalmorQuib, QStringLiteral("delete from CLIENTE where CODIGO = ?"), {client});
    }
}

// What a test declared of its orders and clients goes with them when it empties them to fill
// them afresh, as a fixture shared by a suite's tests does: the same numbers filled again are
// looked at as any others.
TEST_F(DatabasesConsistency, WhatWasDeclaredOfOrdersAndClientsGoesWhenTheyAreEmptied)
{
    const int client = installation().addClient(QStringLiteral("LOJA QUE FECHOU AS PORTAS"), QStringLiteral("LOJA FECHADA"),
                                                 RealisticInstallation::cnpj(22333444));
    const QString typedOrder = QStringLiteral("insert into CAPPED (PEDIDO, CODIGOCLIENTE, VALORPEDIDO) values (9001, ?, 250)");
    run(dm().DalmorQuib, typedOrder, {client});
    allowOrderTypedByItsTotal(folder(), 9001);
    ASSERT_TRUE(ClientRecord(dm()).remove(client));
    allowOrdersKeptByClientDeletion(folder(), client);
    EXPECT_TRUE(faultsAre(faults(), {}));

    run(dm().DalmorQuib, QStringLiteral("delete from CAPPED where PEDIDO = 9001"));
    watchedSetEmptied(folder());
    run(dm().DalmorQuib, QStringLiteral("insert into CLIENTE (CODIGO, NOME) values (?, 'LOJA NOVA')"), {client});
    run(dm().DalmorQuib, typedOrder, {client});
    EXPECT_TRUE(faultsAre(faults(), {QStringLiteral("an order without items holds a value: CAPPED PEDIDO=9001")}))
        << "the client at the code holds its own order now";

    run(dm().DalmorQuib, QStringLiteral("delete from CAPPED where PEDIDO = 9001"));
}

// The mark of an empty text joined to what was typed is named; a text ending in a dot as names
// of companies do, an ellipsis, a path and the marks themselves are not.
TEST_F(DatabasesConsistency, AnEmptyTextsMarkJoinedToTypedTextIsNamed)
{
    const struct {
        const char *text;
        bool joined;
    } cases[] = {
        {"FRAGIL..", true},          {"..FRAGIL", true},
        {"ENTREGAR DE MANHÃ ..", true}, {"..\r\nFRAGIL", true},
        {"ÁGUA..", true},            {"..", false},
        {".", false},                {"..\r\n", false},
        {"CIA.", false},             {"COMÉRCIO S.A.", false},
        {"LTDA.", false},            {"AGUARDANDO...", false},
        {"..\\FIGURAS", false},      {"C:\\DADOS\\..", false},
        {"1..5", false},             {"", false},
    };
    for (const auto &c : cases)
        EXPECT_EQ(joinsAnEmptyMark(QString::fromUtf8(c.text)), c.joined) << c.text;

    const QString name = QStringLiteral("COMÉRCIO DE CALÇADOS S.A.");
    run(dm().DalmorQuib, QStringLiteral("update CLIENTE set NOME = ?, OBSERVACAO = ? where CODIGO = ?"),
        {name, QByteArray("FRAGIL.."), installation().client()});
    EXPECT_TRUE(faultsAre(faults(), {QStringLiteral("CLIENTE CODIGO=%1: OBSERVACAO = \"FRAGIL..\"").arg(installation().client())}));
    run(dm().DalmorQuib, QStringLiteral("update CLIENTE set OBSERVACAO = ? where CODIGO = ?"),
        {QByteArray("FRAGIL"), installation().client()});
}

// Each fault planted in a realistic set, in an order or a client of its own made through the
// program's stores and then one change behind them, is named alone; the set holding every order
// and client sound is clean. Each fault is mended before the next is planted.
TEST_F(DatabasesConsistency, EachFaultPlantedInARealisticSetIsNamed)
{
    struct Planted {
        const char *fault;
        std::function<int()> make;             // the order or client the fault is planted in
        QString plant;                         // one change, of the row `make` gave (bound once)
        std::function<QStringList(int)> named; // what the check names
        std::function<void(int)> mend;         // the set sound again
    };
    const auto order = [this] {
        return installation().addOrder(installation().orderOfAThousand(RealisticInstallation::kSharingCode,
                                                                       RealisticInstallation::termCondition()));
    };
    // Posted: an invoice delivered the whole order.
    const auto posted = [this, order] {
        const int pedido = order();
        run(dm().DalmorQuib, QStringLiteral("update CAPPED set VALORENTREGUE = VALORPEDIDO where PEDIDO = ?"), {pedido});
        return pedido;
    };
    const auto loadedShort = [this, order] {
        const int pedido = order();
        calculateTakingStock(pedido);
        loadShort(pedido);
        return pedido;
    };
    const auto recalculate = [this](int pedido) {
        OrderRecalculation(dm()).recalculate(RecalculationInput::ofOrder(pedido, {}));
    };
    const auto remove = [this](int pedido) { OrderDeletion(dm()).EliminaPedido(pedido); };
    const auto unpostAndRemove = [this, remove](int pedido) {
        run(dm().DalmorQuib, QStringLiteral("update CAPPED set VALORENTREGUE = 0 where PEDIDO = ?"), {pedido});
        remove(pedido);
    };
    const auto header = [](const QString &column) {
        return [column](int pedido) { return QStringList{QStringLiteral("CAPPED PEDIDO=%1: %2").arg(pedido).arg(column)}; };
    };
    const Planted planted[] = {
        {"every item of an unposted order deleted", order, QStringLiteral("delete from IMPPED where PEDIDO = ?"),
         [](int pedido) {
             return QStringList{QStringLiteral("an order without items holds a value: CAPPED PEDIDO=%1: VALORPEDIDO = 1000.0000")
                                    .arg(pedido)};
         },
         remove},
        {"every item of a posted order deleted", posted, QStringLiteral("delete from IMPPED where PEDIDO = ?"),
         [](int pedido) {
             return QStringList{QStringLiteral("an order without items holds a value: CAPPED PEDIDO=%1: VALORPEDIDO = 1000.0000")
                                    .arg(pedido)};
         },
         unpostAndRemove},
        {"a header at 0 / 0 under its items", order,
         QStringLiteral("update CAPPED set VALORPEDIDO = 0, QTDTOTAL = 0 where PEDIDO = ?"),
         [](int pedido) {
             return QStringList{QStringLiteral("an order left waiting for its calculation: CAPPED PEDIDO=%1: VALORPEDIDO = 0 "
                                               "and QTDTOTAL = 0, its 1 items come to 1000.0000 in 10.0000 pieces")
                                    .arg(pedido)};
         },
         recalculate},
        {"a posted header at 0 / 0 under its items", posted,
         QStringLiteral("update CAPPED set VALORPEDIDO = 0, QTDTOTAL = 0 where PEDIDO = ?"),
         [](int pedido) {
             return QStringList{QStringLiteral("an order posted at 0 under its items: CAPPED PEDIDO=%1: VALORPEDIDO = 0 "
                                               "and QTDTOTAL = 0, its 1 items come to 1000.0000 in 10.0000 pieces")
                                    .arg(pedido)};
         },
         [this](int pedido) {
             run(dm().DalmorQuib, QStringLiteral("update CAPPED set VALORPEDIDO = 1000, QTDTOTAL = 10 where PEDIDO = ?"), {pedido});
         }},
        {"the header's pieces 5 more than its items'", order,
         QStringLiteral("update CAPPED set QTDTOTAL = QTDTOTAL + 5 where PEDIDO = ?"), header(QStringLiteral("QTDTOTAL = 15.0000, its 1 items come to 10.0000")),
         recalculate},
        {"an item's line total and unit price off, its header right", order,
         QStringLiteral("update IMPPED set PRECOTOTAL = PRECOTOTAL + 10, PRECOUNITARIO = PRECOUNITARIO + 1 where PEDIDO = ?"),
         [](int pedido) {
             return QStringList{QStringLiteral("IMPPED PEDIDO=%1 ITEM=1: PRECOUNITARIO = 101.0000, worked out 100.0000; "
                                               "PRECOTOTAL = 1010.0000, its pieces at its price come to 1000.0000")
                                    .arg(pedido)};
         },
         recalculate},
        {"an item loaded 8 of 10 keeping the line total of the pieces ordered", loadedShort,
         QStringLiteral("update IMPPED set PRECOTOTAL = 1000 where PEDIDO = ?"),
         [](int pedido) {
             return QStringList{QStringLiteral("IMPPED PEDIDO=%1 ITEM=1: PRECOTOTAL = 1000.0000, its pieces at its price come "
                                               "to 800.0000")
                                    .arg(pedido)};
         },
         recalculate},
        {"an item loaded 8 of 10 at a unit price off", loadedShort,
         QStringLiteral("update IMPPED set PRECOUNITARIO = PRECOUNITARIO + 1 where PEDIDO = ?"),
         [](int pedido) {
             return QStringList{QStringLiteral("IMPPED PEDIDO=%1 ITEM=1: PRECOUNITARIO = 101.0000, worked out 100.0000")
                                    .arg(pedido)};
         },
         recalculate},
        {"the header's empty mark joined to its terms", order,
         QStringLiteral("update CAPPED set FRETE = 'CIF.', CONDICAOPAGAMENTO = '.30 DDL' where PEDIDO = ?"),
         [](int pedido) {
             return QStringList{QStringLiteral("CAPPED PEDIDO=%1: CONDICAOPAGAMENTO = \".30 DDL\"").arg(pedido),
                                QStringLiteral("CAPPED PEDIDO=%1: FRETE = \"CIF.\"").arg(pedido)};
         },
         [this](int pedido) {
             run(dm().DalmorQuib, QStringLiteral("update CAPPED set FRETE = '.', CONDICAOPAGAMENTO = '30/60/90' where PEDIDO = ?"),
                 {pedido});
         }},
        {"a client deleted keeping its order, then another client at its code",
         [this] {
             const int client = installation().addClient(QStringLiteral("LOJA DE CALÇADOS QUE FECHOU"), QStringLiteral("LOJA FECHADA"),
                                                         RealisticInstallation::cnpj(22333444));
             RealisticOrder kept = installation().orderOfAThousand(RealisticInstallation::kSharingCode,
                                                                   RealisticInstallation::termCondition());
             kept.client = client;
             installation().addOrder(kept);
             EXPECT_TRUE(ClientRecord(dm()).remove(client));
             allowOrdersKeptByClientDeletion(folder(), client);
             return client;
         },
         QStringLiteral("insert into CLIENTE (CODIGO, NOME, CGC) values (?, 'OUTRA PESSOA', '33.444.555/0001-81')"),
         [](int client) { return QStringList{QStringLiteral("CLIENTE CODIGO=%1: the kept orders").arg(client)}; },
         [this](int client) { run(dm().DalmorQuib, QStringLiteral("delete from CLIENTE where CODIGO = ?"), {client}); }},
        {"an order's header deleted, its items left", order, QStringLiteral("delete from CAPPED where PEDIDO = ?"),
         [](int pedido) {
             return QStringList{QStringLiteral("a row of an order whose header (CAPPED) is gone: IMPPED PEDIDO=%1").arg(pedido)};
         },
         [this](int pedido) {
             for (const char *table : {"IMPPED", "PERMUL", "PERMULFIN", "RATCOM", "MOVESTS", "PEDMUDCLI"})
                 run(dm().DalmorQuib, QStringLiteral("delete from %1 where PEDIDO = ?").arg(QLatin1String(table)), {pedido});
         }},
        {"an order's stock movement not its item",
         [this, order] {
             const int pedido = order();
             calculateTakingStock(pedido);
             return pedido;
         },
         QStringLiteral("update MOVESTS set QTDSAIDA = QTDSAIDA + 1 where PEDIDO = ?"),
         [](int pedido) {
             return QStringList{QStringLiteral("an order's stock movements are not its items: MOVESTS PEDIDO=%1 ").arg(pedido)};
         },
         [this](int pedido) { calculateTakingStock(pedido); }},
    };
    std::vector<int> made;
    for (const Planted &fault : planted)
        made.push_back(fault.make());
    EXPECT_TRUE(faultsAre(faults(), {})) << "the sound set";

    for (std::size_t at = 0; at < std::size(planted); ++at) {
        SCOPED_TRACE(planted[at].fault);
        run(dm().DalmorQuib, planted[at].plant, {made[at]});
        EXPECT_TRUE(faultsAre(faults(), planted[at].named(made[at])));
        planted[at].mend(made[at]);
        EXPECT_TRUE(faultsAre(faults(), {})) << "mended";
    }
}

// An order between an item's save and its calculation holds the stock movements of its last
// calculation: named with its header at 0 and 0 unless its test declares it left so, and its
// movements named again once it is calculated.
TEST_F(DatabasesConsistency, AnOrderAwaitingItsCalculationKeepsItsLastMovementsWhileItWaits)
{
    const int pedido = installation().addOrder(
        installation().orderOfAThousand(RealisticInstallation::kSharingCode, RealisticInstallation::termCondition()));
    calculateTakingStock(pedido);
    ItemEntry entry;
    entry.pedido = pedido;
    entry.manufacturer = RealisticInstallation::kSharingCode;
    entry.noProductCheck = true;
    entry.codDaFabrica = QStringLiteral("BOTA-50");
    entry.descricao = QStringLiteral("BOTA DE COURO");
    entry.unidade = QStringLiteral("PAR");
    entry.valDig = QStringLiteral("50,00");
    entry.desconto = entry.percIpi = entry.subTri = entry.valDes = QStringLiteral("0");
    entry.quantity = 3;
    ASSERT_TRUE(ItemSave(dm()).saveClicked(entry).saved);
    EXPECT_TRUE(faultsAre(faults(),
                          {QStringLiteral("an order left waiting for its calculation: CAPPED PEDIDO=%1").arg(pedido),
                           QStringLiteral("an order's stock movements are not its items: MOVESTS PEDIDO=%1 ").arg(pedido)}));

    allowOrderAwaitingCalculation(folder(), pedido);
    EXPECT_TRUE(faultsAre(faults(), {}));

    calculateTakingStock(pedido);
    EXPECT_TRUE(faultsAre(faults(), {}));
    run(dm().DalmorQuib, QStringLiteral("update MOVESTS set QTDSAIDA = QTDSAIDA + 1 where PEDIDO = ? and PRODUTO = 'BOTA-50'"),
        {pedido});
    EXPECT_TRUE(faultsAre(faults(), {QStringLiteral("an order's stock movements are not its items: MOVESTS PEDIDO=%1 ").arg(pedido)}));
    run(dm().DalmorQuib, QStringLiteral("update MOVESTS set QTDSAIDA = QTDSAIDA - 1 where PEDIDO = ? and PRODUTO = 'BOTA-50'"),
        {pedido});
}

// What an order's header stores for an empty text ("."), joined to what was typed in its terms.
TEST_F(DatabasesConsistency, AnOrderHeadersMarkJoinedToItsTermsIsNamed)
{
    const struct {
        const char *text;
        bool joined;
    } cases[] = {
        {"CIF.", true},     {".30 DDL", true}, {"30/60/90.", true}, {".CIF", true},   {"30 .DDL", true},
        {".", false},       {"", false},       {"CIF", false},      {"S.A.", false}, {"30/60/90", false},
        {"1.500", false},   {"...", false},    {". ", false},
    };
    for (const auto &c : cases)
        EXPECT_EQ(joinsAnOrderHeaderMark(QString::fromUtf8(c.text)), c.joined) << c.text;

    // A remark is prose, where a sentence ends in a dot.
    const int pedido = orderOfHalfCents();
    run(dm().DalmorQuib, QStringLiteral("update CAPPED set OBSERVACAO = ?, COMPRADOR = 'SR. JOSÉ' where PEDIDO = ?"),
        {QByteArray("ENTREGAR PELA MANHÃ."), pedido});
    EXPECT_TRUE(faultsAre(faults(), {}));
}

// The central office's database keeps the orders typed on the phones waiting for a computer
// (CAPPEDREC, under its server's own numbers) with their items (CORPEDREC): a waiting order no
// order of this numbering holds is sound, an item whose waiting order is gone is not.
TEST_F(DatabasesConsistency, TheServersWaitingOrdersAreADocumentOfTheirOwn)
{
    FbConnection &main = dm().DalmorQuib;
    for (const char *ddl : {"create table CAPPEDREC (PEDIDO integer not null primary key, VALTOT numeric(18,4))",
                            "create table CORPEDREC (PEDIDO integer not null, SEQ integer not null, primary key (PEDIDO, SEQ))"})
        run(main, QString::fromLatin1(ddl));
    const int waiting = firstValue(main, QStringLiteral("select coalesce(max(PEDIDO), 0) + 1 from CAPPED")).toInt();
    run(main, QStringLiteral("insert into CAPPEDREC values (?, ?)"), {waiting, 150.0});
    for (int seq : {1, 2})
        run(main, QStringLiteral("insert into CORPEDREC values (?, ?)"), {waiting, seq});
    EXPECT_TRUE(faultsAre(faults(), {}));

    run(main, QStringLiteral("delete from CAPPEDREC where PEDIDO = ?"), {waiting});
    EXPECT_TRUE(faultsAre(faults(), {QStringLiteral("a row of an order whose header (CAPPEDREC) is gone: CORPEDREC PEDIDO=%1 SEQ=1")
                                         .arg(waiting),
                                     QStringLiteral("a row of an order whose header (CAPPEDREC) is gone: CORPEDREC PEDIDO=%1 SEQ=2")
                                         .arg(waiting)}));
    run(main, QStringLiteral("delete from CORPEDREC where PEDIDO = ?"), {waiting});
}

// A set the check cannot read fails the test it ends with, unless the test said it takes its set
// away or serves it elsewhere.
TEST(DatabasesConsistencyOfASet, ASetThatCannotBeReadFailsUnlessDeclared)
{
    QTemporaryDir empty;
    const QString spoiled = empty.filePath(QStringLiteral("spoiled"));
    ASSERT_TRUE(QDir().mkpath(spoiled));
    for (const Database database : {Database::Main, Database::MasterData, Database::Local}) {
        QFile file(QDir(spoiled).filePath(databaseFileName(database)));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("not a database");
    }
    for (const QString &folder : {empty.path(), spoiled}) {
        SCOPED_TRACE(folder.toStdString());
        for (const bool declared : {false, true}) {
            ::testing::TestPartResultArray failures;
            {
                ::testing::ScopedFakeTestPartResultReporter reporter(
                    ::testing::ScopedFakeTestPartResultReporter::INTERCEPT_ONLY_CURRENT_THREAD, &failures);
                CheckedDatabaseSet set(folder);
                if (declared)
                    allowSetUnreadable(folder);
            }
            ASSERT_EQ(failures.size(), declared ? 0 : 1);
            if (!declared) {
                EXPECT_TRUE(QString::fromUtf8(failures.GetTestPartResult(0).message()).contains(QStringLiteral("cannot be read")))
                    << failures.GetTestPartResult(0).message();
            }
        }
        EXPECT_TRUE(consistencyFaults(folder).join(QLatin1Char('\n')).contains(QStringLiteral("cannot be read")));
    }
}

} // namespace
} // namespace repquib::testing
