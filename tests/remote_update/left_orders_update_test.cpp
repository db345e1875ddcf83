// Orders of the central office left waiting for their calculation (a change in a cascade panel
// after their calculation) when it writes a sales person's update file: the central office
// calculates each first, as "Calculo do pedido" does, by its own switches, unless a user of another
// program running on its databases is on it; that one goes as it is, and the sales person's
// computer calculates it from what was typed. Each side calculates by its own switches: position 15
// "S" at the central office, "0" on the laptop.
#include "data/dmtab.h"
#include "data/option_flags.h"
#include "data/statement.h"
#include "exchange/remote_update/update_import.h"
#include "orders/cascade_discount.h"
#include "orders/order_calculation.h"
#include "orders/order_in_use.h"
#include "orders/order_recalculation.h"
#include "orders/order_switches.h"
#include "tests/figures/figures_by_hand.h"
#include "tests/realistic/realistic_installation.h"
#include "tests/remote_update/update_records_fixture.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cmath>

using namespace repquib;
using namespace repquib::testing;

// The test programs are built as one unit: this file's helpers keep to a namespace of their own.
namespace left_orders_update {

// One piece of 16,00 with 10 % of IPI, two of 20,50 and three of 7,25; 10 % and 5 % off the order.
RealisticOrder smallOrder(RealisticInstallation &office, int manufacturer)
{
    RealisticOrder order;
    order.manufacturer = manufacturer;
    order.client = office.client();
    order.salesPerson = office.salesPerson();
    order.condition = RealisticInstallation::termCondition();
    const struct {
        const char *code;
        const char *description;
        const char *price;
        double quantity;
        const char *ipi;
    } lines[] = {{"QB-ATUALIZA-LINHA-01", "SAPATILHA DE COURO LEGÍTIMO COM SOLADO ANTIDERRAPANTE MACIO", "16,00", 1, "10"},
                 {"QB-ATUALIZA-LINHA-02", "CINTO DE COURO CRU COM FIVELA NIQUELADA E COSTURA DUPLA 4CM", "20,50", 2, ""},
                 {"QB-ATUALIZA-LINHA-03", "MEIA SOQUETE DE ALGODÃO PENTEADO COM PUNHO E CALCANHAR FORTE", "7,25", 3, ""}};
    for (const auto &line : lines) {
        RealisticItem item;
        item.product = office.addProduct(manufacturer, QString::fromUtf8(line.code), QString::fromUtf8(line.description),
                                         QString::fromUtf8(line.price));
        item.price = QString::fromUtf8(line.price);
        item.quantity = line.quantity;
        item.percIpi = QString::fromUtf8(line.ipi);
        order.items.push_back(item);
    }
    order.orderCascade = {10, 5};
    return order;
}

// The small order by hand with the order's cascade given, under position 15.
FiguresByHand smallOrderByHand(const std::vector<qint64> &orderCascade, QChar position15)
{
    repquib::testing::TypedOrder typed;
    typed.position15 = position15;
    typed.items = {{.price = 160000, .quantity = 10000, .discount = 0, .ipi = 100000, .st = 0, .valueDiscount = 0, .cascade = {}},
                   {.price = 205000, .quantity = 20000, .discount = 0, .ipi = 0, .st = 0, .valueDiscount = 0, .cascade = {}},
                   {.price = 72500, .quantity = 30000, .discount = 0, .ipi = 0, .st = 0, .valueDiscount = 0, .cascade = {}}};
    typed.orderCascade = orderCascade;
    return figuresByHand(typed);
}

qint64 tenThousandths(double value)
{
    return std::llround(value * 10000);
}

// The header's value, discount and IPI, and the items' unit prices and discounts in value per unit.
struct Stored {
    QList<qint64> header;
    QList<qint64> unitPrices;
    QList<qint64> valueDiscounts;
    bool operator==(const Stored &) const = default;
};

void PrintTo(const Stored &stored, std::ostream *out)
{
    const auto list = [out](const QList<qint64> &values) {
        for (const qint64 value : values)
            *out << value << ' ';
    };
    *out << "header ";
    list(stored.header);
    *out << "units ";
    list(stored.unitPrices);
    *out << "VALDES ";
    list(stored.valueDiscounts);
}

Stored storedOf(TDMTab &dm, int pedido)
{
    Stored stored;
    Statement header(dm.DalmorQuib, QStringLiteral("select VALORPEDIDO, TOTDES, TOTIPI, QTDTOTAL from CAPPED where PEDIDO = ?"));
    header.exec({pedido});
    if (header.next()) {
        for (int column = 0; column < 4; ++column)
            stored.header << tenThousandths(header.number(column));
    }
    Statement items(dm.DalmorQuib, QStringLiteral("select PRECOUNITARIO, coalesce(VALDES, 0) from IMPPED where PEDIDO = ? "
                                                  "order by ITEM"));
    items.exec({pedido});
    while (items.next()) {
        stored.unitPrices << tenThousandths(items.number(0));
        stored.valueDiscounts << tenThousandths(items.number(1));
    }
    return stored;
}

Stored byHand(const FiguresByHand &hand)
{
    Stored stored{{hand.total, hand.discount, hand.ipi, hand.quantity}, {}, {0, 0, 0}};
    for (const LineByHand &line : hand.lines)
        stored.unitPrices << line.unitPrice;
    return stored;
}

qint64 stockTaken(TDMTab &dm, int pedido)
{
    return tenThousandths(
        Statement(dm.DalmorQuib, QStringLiteral("select coalesce(sum(QTDSAIDA), 0) from MOVESTS where PEDIDO = ?")).scalar({pedido}).toDouble());
}

} // namespace left_orders_update

using namespace left_orders_update;

TEST(LeftOrdersInTheUpdateFile, TheCentralOfficeCalculatesItsLeftOrdersFirstButOneAUserIsOn)
{
    const int own = RealisticInstallation::kOwnCompany;
    TestDatabases centralSet;
    std::unique_ptr<TDMTab> central = centralSet.dataModule();
    RealisticInstallation office(*central);
    storeManufacturerSwitch(*central, own, ManufacturerSwitch::IncItens, true);
    const RealisticOrder order = smallOrder(office, own);
    const int left = office.addTypedOrder(order);
    const int held = office.addTypedOrder(order);
    for (const int pedido : {left, held}) {
        CalculationRequest request;
        request.parEmp = readManufacturerFlags(*central, own).text();
        request.recalculation = RecalculationInput::ofOrder(pedido, calculationSwitches(request.parEmp));
        QTemporaryDir copies;
        ASSERT_TRUE(OrderCalculation(*central, copies.path()).CalPedIDOClick(request).done);
    }
    // The cascade of one typed again in the final screen's panel, the program ended before the
    // calculation; the other's user, in another program, is between a step typed and the
    // calculation.
    CascadeDiscounts panel(*central, left);
    for (const SeqPercent &step : panel.orderRows())
        panel.deleteOrderRow(step.seq);
    panel.addOrderPercent(20);
    panel.addOrderPercent(5);
    std::unique_ptr<TDMTab> other = centralSet.dataModule();
    OrderInUseMark(*other).MarcaPedidoEmUso(held);
    CascadeDiscounts(*other, held).addOrderPercent(3);

    QTemporaryDir folder;
    const QString file = writeSalesPersonUpdateFile(*central, folder.filePath(QStringLiteral("VEN001.Txt")),
                                                    office.salesPerson(), QDate(2026, 3, 1), QDate(2026, 3, 31));
    const Stored leftByHand = byHand(smallOrderByHand({200000, 50000}, QLatin1Char('S')));
    ASSERT_EQ(leftByHand.header.mid(0, 3), (QList<qint64>{614500, 189000, 16000}));
    EXPECT_EQ(storedOf(*central, left), leftByHand);
    EXPECT_EQ(stockTaken(*central, left), 60000);
    const Stored waiting = storedOf(*central, held);
    EXPECT_TRUE(waiting.header.at(0) == 0 && waiting.header.at(3) == 0) << "the order a user is on waits for its calculation";

    TestDatabases salesSet;
    std::unique_ptr<TDMTab> sales = salesSet.dataModule();
    RealisticInstallation laptop(*sales);
    ASSERT_EQ(readManufacturerFlags(*sales, own).at(15), QLatin1Char('0'));
    const UpdateImportResult updated = ImportaAtualizacaoRemota(*sales, file, {}, [](const QString &) { return true; });
    ASSERT_TRUE(updated.ok) << updated.error.toStdString();
    EXPECT_TRUE(updated.retyped.isEmpty());
    EXPECT_EQ(storedOf(*sales, left), byHand(smallOrderByHand({200000, 50000}, QLatin1Char('0'))));
    EXPECT_EQ(storedOf(*sales, held), byHand(smallOrderByHand({100000, 50000, 30000}, QLatin1Char('0'))));

    // The user on the held order calculates it and leaves it.
    CalculationRequest request;
    request.parEmp = readManufacturerFlags(*other, own).text();
    request.recalculation = RecalculationInput::ofOrder(held, calculationSwitches(request.parEmp));
    QTemporaryDir copies;
    ASSERT_TRUE(OrderCalculation(*other, copies.path()).CalPedIDOClick(request).done);
    OrderInUseMark(*other).LiberaPedidoEmUso(held);
    EXPECT_EQ(storedOf(*central, held), byHand(smallOrderByHand({100000, 50000, 30000}, QLatin1Char('S'))));
}
