// Orders and clients of an installation as an agency holds it (full-width names in capitals with
// accents, a cash condition, five-digit quantities, four-place prices) through the update file
// to the sales person's computer and back in an exchange package to the central office.
#include "data/dmtab.h"
#include "data/schema.h"
#include "data/statement.h"
#include "exchange/package_import.h"
#include "exchange/package_writer.h"
#include "exchange/remote_update/update_import.h"
#include "data/option_flags.h"
#include "orders/order_figures_reading.h"
#include "orders/order_recalculation.h"
#include "orders/order_switches.h"
#include "orders/sent_order_typing.h"
#include "registrations/own_company.h"
#include "tests/realistic/realistic_installation.h"
#include "tests/exchange/scripted_import_dialog.h"
#include "tests/remote_update/update_records_fixture.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace repquib;
using namespace repquib::testing;

namespace {

// Every value the sender holds (not null, not empty) as the receiver holds it, row by row, but
// the columns named; "" when all arrived unchanged.
QString changedValues(const std::vector<QVariantMap> &sent, const std::vector<QVariantMap> &received,
                      const QStringList &except = {})
{
    QStringList changed;
    if (sent.size() != received.size())
        changed << QStringLiteral("%1 linha(s) enviadas, %2 recebidas").arg(sent.size()).arg(received.size());
    for (std::size_t i = 0; i < std::min(sent.size(), received.size()); ++i) {
        for (auto it = sent[i].cbegin(); it != sent[i].cend(); ++it) {
            if (except.contains(it.key()) || it.value().isNull() || it.value().toString().isEmpty())
                continue;
            if (it.value() != received[i].value(it.key()))
                changed << QStringLiteral("%1: [%2] -> [%3]").arg(it.key(), it.value().toString(),
                                                                 received[i].value(it.key()).toString());
        }
    }
    return changed.join(QLatin1Char('\n'));
}

RealisticOrder bigCashOrder(const RealisticInstallation &installation)
{
    RealisticOrder order = installation.orderOfAThousand(RealisticInstallation::kWithSizeGrids,
                                                         RealisticInstallation::cashCondition());
    order.items[0].quantity = 12500;
    order.items[0].price = QStringLiteral("1.234,5678");
    order.items[0].colour = QStringLiteral("PRETO VERNIZ COM DETALHES EM DOURADO").left(30);
    RealisticItem sized;
    sized.product = installation.sizedProduct();
    sized.price = QStringLiteral("129,9012");
    sized.tipo = QStringLiteral("A");
    sized.sizes = {12, 24, 36, 48, 60, 72, 84, 96};
    sized.quantity = 432;
    sized.colour = QStringLiteral("CARAMELO");
    order.items.push_back(sized);
    order.orderCascade = {10, 5.5};
    return order;
}

// A one-item order's value and discount and its item's unit price and discount in value per
// piece, in ten-thousandths.
QList<qint64> oneItemFigures(TDMTab &dm, int pedido)
{
    Statement read(dm.DalmorQuib, QStringLiteral("select c.VALORPEDIDO, c.TOTDES, i.PRECOUNITARIO, coalesce(i.VALDES, 0) "
                                                 "from CAPPED c join IMPPED i on i.PEDIDO = c.PEDIDO where c.PEDIDO = ?"));
    read.exec({pedido});
    QList<qint64> out;
    if (read.next()) {
        for (int column = 0; column < 4; ++column)
            out << std::llround(read.number(column) * 10000);
    }
    return out;
}

} // namespace

// An order of the central office goes down to the sales person in the update file, and one the
// sales person takes for a new client goes up in an exchange package: every figure, text and
// the cash condition arrive as they left.
TEST(RealisticExchange, OrdersAndClientsCrossBothWaysWithEveryValueTheyHold)
{
    TestDatabases centralSet;
    std::unique_ptr<TDMTab> central = centralSet.dataModule();
    RealisticInstallation office(*central);
    const int pedido = office.addOrder(bigCashOrder(office));

    QTemporaryDir folder;
    const QString file = writeSalesPersonUpdateFile(*central, folder.filePath(QStringLiteral("VEN001.Txt")),
                                                    office.salesPerson(), QDate(2026, 3, 1), QDate(2026, 3, 31));
    TestDatabases salesSet;
    std::unique_ptr<TDMTab> sales = salesSet.dataModule();
    RealisticInstallation laptop(*sales);
    const UpdateImportResult updated = ImportaAtualizacaoRemota(*sales, file, {}, [](const QString &) { return true; });
    ASSERT_TRUE(updated.ok) << updated.error.toStdString();
    EXPECT_TRUE(updated.dropped.isEmpty()) << updated.dropped.join('\n').toStdString();
    const QString order = QStringLiteral("where PEDIDO = %1").arg(pedido);
    // The header's remark comes back with its line end; the invoice remark, the mark and the net
    // value with taxes are not carried.
    EXPECT_EQ(changedValues(updateTableRows(*central, QStringLiteral("CAPPED"), order),
                            updateTableRows(*sales, QStringLiteral("CAPPED"), order),
                            {QStringLiteral("OBSERVACAO"), QStringLiteral("OBSERVACAONOTA"), QStringLiteral("SEL")}),
              QString());
    EXPECT_EQ(firstValue(sales->DalmorQuib, QStringLiteral("select CONDICAOPAGAMENTO from CAPPED ") + order).toString(),
              RealisticInstallation::cashCondition());
    EXPECT_EQ(changedValues(updateTableRows(*central, QStringLiteral("IMPPED"), order),
                            updateTableRows(*sales, QStringLiteral("IMPPED"), order), {QStringLiteral("VALLIQCOMIMP")}),
              QString());
    for (const char *table : {"PERMUL", "PERMULFIN"}) {
        EXPECT_EQ(changedValues(updateTableRows(*central, QLatin1String(table), order),
                                updateTableRows(*sales, QLatin1String(table), order)),
                  QString())
            << table;
    }
    EXPECT_EQ(changedValues(updateTableRows(*central, QStringLiteral("CLIENTE")), updateTableRows(*sales, QStringLiteral("CLIENTE"))),
              QString());

    const int newClient = laptop.addClient(
        QStringLiteral("SAPATARIA E BOLSARIA IRMÃOS GONÇALVES DE ASSUNÇÃO COMÉRCIO VAREJISTA LTDA EPP ÚNICA").left(80),
        QStringLiteral("IRMÃOS GONÇALVES - CALÇADOS, BOLSAS E ACESSÓRIOS ÚNICA").left(50), RealisticInstallation::cnpj(33444555));
    RealisticOrder ownOrder = bigCashOrder(laptop);
    ownOrder.client = newClient;
    const int own = laptop.addOrder(ownOrder);
    const PackageBuild build = PackageWriter(*sales).build({PackageOrder{own, QString()}});
    ASSERT_EQ(build.included, QList<int>{own});
    ScriptedImportDialog answers;
    const PackageImportResult result = PackageImport(*central, answers).importContents(build.contents);
    ASSERT_EQ(result.imported, 1) << result.closingMessage().toStdString();
    EXPECT_TRUE(answers.notices.isEmpty()) << answers.notices.join('|').toStdString();
    const QString sent = QStringLiteral("where PEDIDO = %1").arg(own);
    const QString received = QStringLiteral("where PEDIDO = %1").arg(result.orders.at(0));
    // The central office numbers the order, its client and the manufacturer's sequence its own way,
    // keeps the sender's number and opens the order's balance.
    EXPECT_EQ(changedValues(updateTableRows(*sales, QStringLiteral("CAPPED"), sent),
                            updateTableRows(*central, QStringLiteral("CAPPED"), received),
                            {QStringLiteral("PEDIDO"), QStringLiteral("CODIGOCLIENTE"), QStringLiteral("SEL"),
                             QStringLiteral("PEDIDOREP"), QStringLiteral("PEDIDOVENDEDOR"), QStringLiteral("SALDOPEDIDO")}),
              QString());
    for (const char *table : {"IMPPED", "PERMUL", "PERMULFIN"}) {
        EXPECT_EQ(changedValues(updateTableRows(*sales, QLatin1String(table), sent),
                                updateTableRows(*central, QLatin1String(table), received), {QStringLiteral("PEDIDO")}),
                  QString())
            << table;
    }
    const int centralClient =
        firstValue(central->DalmorQuib, QStringLiteral("select CODIGOCLIENTE from CAPPED ") + received).toInt();
    EXPECT_EQ(changedValues(updateTableRows(*sales, QStringLiteral("CLIENTE"), QStringLiteral("where CODIGO = %1").arg(newClient)),
                            updateTableRows(*central, QStringLiteral("CLIENTE"), QStringLiteral("where CODIGO = %1").arg(centralClient)),
                            {QStringLiteral("CODIGO"), QStringLiteral("SITUACAO")}),
              QString());
}

// The central office's order of 3 pieces at 50,00 with 10 % off the order, made where position 15
// is "S" (its unit price 45,00: 135,00 with 15,00 of discount), goes down in the update file to
// a laptop where position 15 is "0". With its typed price the laptop works it out from what was
// typed, 3 x 50,00 less 10 %: 135,00 / 15,00, its unit price 50,00, no discount in value per unit
// made up. From a sender whose item holds no typed price, it is typed anew to give back every
// figure the sender stated under the laptop's "0": 135,00 with 15,00 of discount at the sender's
// 45,00 a piece, from 50,00 typed less 5,00 a piece (the cascade the sender's "S" had put in the
// price goes), and the reception names it. The same file taken again and a third time, the laptop
// holding what the first took, changes no row.
TEST(RealisticExchange, AnOrderMadeUnderAnotherPosition15ComesDownAtTheFiguresTyped)
{
    const int own = RealisticInstallation::kOwnCompany;
    const struct {
        const char *name;
        bool typedPrice;
        qint64 unitPrice;
        qint64 valueDiscount;
    } cases[] = {{"typed price in the file", true, 500000, 0}, {"no typed price in the file", false, 450000, 50000}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        TestDatabases centralSet;
        std::unique_ptr<TDMTab> central = centralSet.dataModule();
        RealisticInstallation office(*central);
        storeManufacturerSwitch(*central, own, ManufacturerSwitch::IncItens, true);
        ASSERT_EQ(readManufacturerFlags(*central, own).at(15), QLatin1Char('S'));
        RealisticOrder order;
        order.manufacturer = own;
        order.client = office.client();
        order.salesPerson = office.salesPerson();
        order.condition = RealisticInstallation::termCondition();
        RealisticItem item;
        item.product = office.addProduct(own, QStringLiteral("QB-BOTA-COURO-50"),
                                         QStringLiteral("BOTA DE COURO LEGÍTIMO CANO CURTO"), QStringLiteral("50,00"));
        item.price = QStringLiteral("50,00");
        item.quantity = 3;
        order.items.push_back(item);
        order.orderCascade = {10};
        const int pedido = office.addOrder(order);
        // Calculated as the order window calculates it, by the manufacturer's switches.
        OrderRecalculation(*central).recalculate(
            {.pedido = pedido,
             .switches = calculationSwitches(readManufacturerFlags(*central, own).text()),
             .orderValueDiscount = 0.0,
             .sizesAsStored = false});
        const auto figures = [pedido](TDMTab &dm) { return oneItemFigures(dm, pedido); };
        ASSERT_EQ(figures(*central), (QList<qint64>{1350000, 150000, 450000, 0}));
        if (!c.typedPrice) // a sender whose rows do not hold it
            Statement(central->DalmorQuib, QStringLiteral("update IMPPED set VALORDIGITADO = null where PEDIDO = ?"))
                .exec({pedido});

        QTemporaryDir folder;
        const QString file = writeSalesPersonUpdateFile(*central, folder.filePath(QStringLiteral("VEN001.Txt")),
                                                        office.salesPerson(), QDate(2026, 3, 1), QDate(2026, 3, 31));
        if (!c.typedPrice)
            Statement(central->DalmorQuib, QStringLiteral("update IMPPED set VALORDIGITADO = 50 where PEDIDO = ?"))
                .exec({pedido});
        TestDatabases salesSet;
        std::unique_ptr<TDMTab> sales = salesSet.dataModule();
        RealisticInstallation laptop(*sales);
        const UpdateImportResult updated = ImportaAtualizacaoRemota(*sales, file, {}, [](const QString &) { return true; });
        ASSERT_TRUE(updated.ok) << updated.error.toStdString();
        ASSERT_EQ(readManufacturerFlags(*sales, own).at(15), QLatin1Char('0'));
        EXPECT_EQ(updated.retyped, c.typedPrice ? QList<int>() : QList<int>{pedido});
        EXPECT_EQ(figures(*sales), (QList<qint64>{1350000, 150000, c.unitPrice, c.valueDiscount}));
        const OrderFigures shown = readOrderFigures(sales->DalmorQuib, pedido, readManufacturerFlags(*sales, own));
        EXPECT_EQ(std::llround(shown.total * 100), 13500);
        EXPECT_EQ(std::llround(shown.discount * 100), 1500);

        const QString first = updateTablesSnapshot(*sales);
        for (const char *again : {"taken again", "taken a third time"}) {
            SCOPED_TRACE(again);
            const UpdateImportResult repeated = ImportaAtualizacaoRemota(*sales, file, {}, [](const QString &) { return true; });
            ASSERT_TRUE(repeated.ok) << repeated.error.toStdString();
            EXPECT_EQ(updateTablesSnapshot(*sales), first);
        }
    }
}

// The central office's order of 10 pieces at 100,00 less 10 %, valued at its typed prices
// (position 15 "1": 1.000,00 with 100,00 of discount, 90,00 a piece), goes down in the update file
// from a sender whose item holds no typed price, to a laptop where position 15 is "0": there an
// order comes to its lines at most, and no typed data give 1.000,00. It keeps the figures it came
// with, and the reception names it with both totals, the sender's and the 900,00 of its lines.
TEST(RealisticExchange, AnOrderNoTypedDataGiveComesDownAtItsSendersFiguresAndIsNamed)
{
    const int own = RealisticInstallation::kOwnCompany;
    TestDatabases centralSet;
    std::unique_ptr<TDMTab> central = centralSet.dataModule();
    RealisticInstallation office(*central);
    storeManufacturerSwitch(*central, own, ManufacturerSwitch::IncItens, false);
    office.changeOwnCompany([](OwnCompany &c) { c.ParEmp.setBox(ManufacturerFlags::SemIpiST, true); });
    ASSERT_EQ(readManufacturerFlags(*central, own).at(15), QLatin1Char('1'));
    RealisticOrder order;
    order.manufacturer = own;
    order.client = office.client();
    order.salesPerson = office.salesPerson();
    order.condition = RealisticInstallation::termCondition();
    RealisticItem item;
    item.product = office.addProduct(own, QStringLiteral("QB-BOTA-COURO-100"), QStringLiteral("BOTA DE COURO CANO LONGO"),
                                     QStringLiteral("100,00"));
    item.price = QStringLiteral("100,00");
    item.quantity = 10;
    item.discountPercent = QStringLiteral("10");
    order.items.push_back(item);
    const int pedido = office.addOrder(order);
    OrderRecalculation(*central).recalculate({.pedido = pedido,
                                              .switches = calculationSwitches(readManufacturerFlags(*central, own).text()),
                                              .orderValueDiscount = 0.0,
                                              .sizesAsStored = false});
    const auto figures = [pedido](TDMTab &dm) { return oneItemFigures(dm, pedido); };
    ASSERT_EQ(figures(*central), (QList<qint64>{10000000, 1000000, 900000, 0}));
    Statement(central->DalmorQuib, QStringLiteral("update IMPPED set VALORDIGITADO = null where PEDIDO = ?")).exec({pedido});

    QTemporaryDir folder;
    const QString file = writeSalesPersonUpdateFile(*central, folder.filePath(QStringLiteral("VEN001.Txt")),
                                                    office.salesPerson(), QDate(2026, 3, 1), QDate(2026, 3, 31));
    Statement(central->DalmorQuib, QStringLiteral("update IMPPED set VALORDIGITADO = 100 where PEDIDO = ?")).exec({pedido});
    TestDatabases salesSet;
    std::unique_ptr<TDMTab> sales = salesSet.dataModule();
    RealisticInstallation laptop(*sales);
    const UpdateImportResult updated = ImportaAtualizacaoRemota(*sales, file, {}, [](const QString &) { return true; });
    ASSERT_TRUE(updated.ok) << updated.error.toStdString();
    ASSERT_EQ(readManufacturerFlags(*sales, own).at(15), QLatin1Char('0'));
    EXPECT_EQ(figures(*sales), (QList<qint64>{10000000, 1000000, 900000, 0}));
    ASSERT_EQ(updated.keptAsSent.size(), 1);
    EXPECT_EQ(keptAsSentNotice(updated.keptAsSent),
              QStringLiteral("PEDIDOS QUE NÃO TRAZEM O QUE FOI DIGITADO E FICARAM COM OS VALORES DO REMETENTE, QUE O "
                             "CÁLCULO DAQUI NÃO REFAZ - CONFIRA: %1 (REMETENTE 1.000,00, CALCULADO AQUI 900,00)")
                  .arg(pedido));
    const OrderFigures shown = readOrderFigures(sales->DalmorQuib, pedido, readManufacturerFlags(*sales, own));
    EXPECT_EQ(std::llround(shown.total * 100), 100000);
}
