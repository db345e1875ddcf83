// The check of the databases' consistency that runs after the tests: what it names, and what it
// leaves alone, on an installation made through the program's stores.
#include "data/dmtab.h"
#include "data/option_flags.h"
#include "data/statement.h"
#include "orders/sender_figures.h"
#include "registrations/client_record.h"
#include "tests/consistency/consistency_check.h"
#include "tests/consistency/consistency_rules.h"
#include "tests/realistic/realistic_installation.h"
#include "tests/test_databases.h"

#include <gtest/gtest.h>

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

private:
    TestDatabases m_dbs;
    std::unique_ptr<TDMTab> m_dm;
    std::unique_ptr<RealisticInstallation> m_installation;
};

// Orders stored as the order window stores them hold the figures their items come to; a stored
// figure changed behind the calculation, or the manufacturer's switches changed since it, are
// named with the order, the column and both values. An order with a posting keeps what it was
// posted with, and one received without what was typed what its sender stored.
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

    // Received with rows that lack what was typed, it keeps the figures its sender stored.
    keepSenderFigures(dm().DalmorQuib, halfCents);
    EXPECT_TRUE(faultsAre(faults(), {}));
    forgetSenderFigures(dm().DalmorQuib, halfCents);

    // Posted, it keeps the figures it was posted with.
    run(dm().DalmorQuib, QStringLiteral("update CAPPED set VALORENTREGUE = 1 where PEDIDO = ?"), {halfCents});
    EXPECT_TRUE(faultsAre(faults(), {}));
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

} // namespace
} // namespace repquib::testing
