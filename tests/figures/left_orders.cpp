/*
 * Leaves orders in the databases without their calculated figures, starts the program again over
 * the same databases, and reads back what that start stored. SetUp builds the one Startup object
 * that every later endAndStart runs, so it must succeed first. Between the two, tests build orders
 * with smallOrder and alter them through the program's own switch and cascade code. The last three
 * methods query the tables directly, with amounts scaled to whole ten-thousandths so that they
 * compare exactly.
 */
#include "tests/figures/left_orders.h"

#include "data/dmtab.h"
#include "data/option_flags.h"
#include "data/statement.h"
#include "orders/cascade_discount.h"
#include "orders/order_switches.h"
#include "registrations/own_company.h"

#include <QFile>

#include <cmath>

namespace repquib::testing {

void LeftOrders::SetUp()
{
    KeptFigures::SetUp();
    const QString arqDir = m_folder.filePath(QStringLiteral("ArqDir.txt"));
    QFile file(arqDir);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    // One path per line, the last line ended too, in UTF-8 so that a folder name with accents
    // survives.
    file.write((QStringList{dm().DalmorQuib.database(), dm().DalmorQuibTransFB.database(), dm().DalmorLocalFB.database()}
                    .join(QLatin1Char('\n'))
                + QLatin1Char('\n'))
                   .toUtf8());
    // Closed before the start reads it, as buffered text may not have reached the disk until then.
    file.close();
    m_startup = std::make_unique<Startup>(dm(), fields, m_clients, ui, arqDir);
    ASSERT_TRUE(m_startup->readDatabaseFolders());
}

RealisticOrder LeftOrders::smallOrder(int manufacturer)
{
    RealisticOrder order;
    order.manufacturer = manufacturer;
    order.client = installation().client();
    order.salesPerson = installation().salesPerson();
    order.condition = RealisticInstallation::termCondition();
    const struct {
        const char *description;
        const char *price;
        double quantity;
        const char *ipi;
    } lines[] = {{"SAPATILHA DE COURO LEGÍTIMO COM SOLADO ANTIDERRAPANTE MACIO", "16,00", 1, "10"},
                 {"CINTO DE COURO CRU COM FIVELA NIQUELADA E COSTURA DUPLA 4CM", "20,50", 2, ""},
                 {"MEIA SOQUETE DE ALGODÃO PENTEADO COM PUNHO E CALCANHAR FORTE", "7,25", 3, ""}};
    for (const auto &line : lines) {
        RealisticItem item;
        // Codes of the full 20 characters, one product per line.
        item.product = installation().addProduct(manufacturer,
                                                 QStringLiteral("QB-CALCULO-%1-ITEM%2")
                                                     .arg(manufacturer, 2, 10, QLatin1Char('0'))
                                                     .arg(++m_products, 2, 10, QLatin1Char('0')),
                                                 QString::fromUtf8(line.description), QString::fromUtf8(line.price));
        item.price = QString::fromUtf8(line.price);
        item.quantity = line.quantity;
        item.percIpi = QString::fromUtf8(line.ipi);
        order.items.push_back(item);
    }
    order.orderCascade = {10, 5};
    return order;
}

void LeftOrders::setPosition15(int manufacturer, QChar value)
{
    // The own company takes this branch for every value, "S" and "0" included; "1" for another
    // manufacturer fails before anything is stored.
    if (value == QLatin1Char('1') || manufacturer == RealisticInstallation::kOwnCompany) {
        ASSERT_EQ(manufacturer, RealisticInstallation::kOwnCompany);
        installation().changeOwnCompany([value](OwnCompany &company) { company.ParEmp.set(15, value); });
    } else {
        storeManufacturerSwitch(dm(), manufacturer, ManufacturerSwitch::IncItens, value == QLatin1Char('S'));
    }
    // The other branch stores only "S" or not "S", so reading the position back catches a value
    // that did not arrive as asked.
    ASSERT_EQ(readManufacturerFlags(dm(), manufacturer).at(15), value);
}

void LeftOrders::retypeOrderCascade(int pedido, const std::vector<double> &percents)
{
    CascadeDiscounts panel(dm(), pedido);
    for (const SeqPercent &step : panel.orderRows())
        panel.deleteOrderRow(step.seq);
    // The sequence matters, each step counting on what the last one left: 20 and 5 take 78,75 to
    // 63,00 and then 59,85, which is 18,90 off.
    for (const double percent : percents)
        panel.addOrderPercent(percent);
}

void LeftOrders::endAndStart()
{
    for (FbConnection *connection : {&dm().DalmorQuib, &dm().DalmorQuibTransFB, &dm().DalmorLocalFB})
        connection->close();
    // Leaves only the coming start's notices to compare.
    ui.messages.clear();
    ASSERT_EQ(m_startup->IniciaSistema(), StartupResult::Ready) << ui.errors.join(QLatin1Char('\n')).toStdString();
}

QString LeftOrders::calculatedNotice(const QList<int> &orders)
{
    QStringList numbers;
    for (const int pedido : orders)
        numbers << QString::number(pedido);
    return QStringLiteral("O SISTEMA FOI FECHADO ANTES DO CÁLCULO DO(S) PEDIDO(S) %1 - ELE(S) FOI(RAM) CALCULADO(S) "
                          "AGORA PELOS SEUS ITENS")
        .arg(numbers.join(QStringLiteral(", ")));
}

QList<qint64> LeftOrders::valueDiscounts(int pedido)
{
    QList<qint64> discounts;
    // A null discount reads as 0; 1,50 becomes 15000.
    for (const QVariantList &row :
         rows(QStringLiteral("select coalesce(VALDES, 0) from IMPPED where PEDIDO = :PEDIDO order by ITEM"),
              {{QStringLiteral("PEDIDO"), pedido}}))
        discounts << tenThousandths(row.at(0).toDouble());
    return discounts;
}

std::pair<qint64, int> LeftOrders::stockTaken(int pedido)
{
    // A sum without grouping returns one row even when the order has no movements, so front() then
    // gives 0 and 0.
    const QList<QVariantList> taken =
        rows(QStringLiteral("select coalesce(sum(QTDSAIDA), 0), count(*) from MOVESTS where PEDIDO = :PEDIDO"),
             {{QStringLiteral("PEDIDO"), pedido}});
    return {tenThousandths(taken.front().at(0).toDouble()), taken.front().at(1).toInt()};
}

bool LeftOrders::waitsForCalculation(int pedido)
{
    const QList<QVariantList> header =
        rows(QStringLiteral("select VALORPEDIDO, QTDTOTAL from CAPPED where PEDIDO = :PEDIDO"), {{QStringLiteral("PEDIDO"), pedido}});
    // Both must be 0: an order emptied of items but with 5,00 off has no pieces and a value of
    // -5,00, and is not waiting. An order that does not exist gives false.
    return header.size() == 1 && header.front().at(0).toDouble() == 0 && header.front().at(1).toDouble() == 0;
}

} // namespace repquib::testing
