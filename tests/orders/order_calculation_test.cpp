/*
 * Calculates orders on the fixture's databases and checks what stays behind in product stock,
 * MOVESTS, the order header and the items. The cases build an order with the fixture's helpers,
 * pass it to calculate() and read the tables back. The last one calls the stock exit itself,
 * inside its own write, so that another connection can get in between. Within a test the steps
 * build on each other: a calculation starts from the stock and movements the one before it left,
 * so they cannot be reordered.
 */
#include "orders/order_calculation.h"
#include "orders/order_recalculation.h"
#include "orders/order_stock.h"
#include "orders/order_write.h"
#include "tests/orders/order_operations_fixture.h"

#include "data/db_error.h"

#include <QDate>
#include <QTemporaryDir>

namespace repquib::testing {
namespace {

class OrderCalculationTest : public OrderOperationsTest {
protected:
    // The defaults make the plainest request: 70 flags at '0', no carrier and a delivery date that
    // is only the empty mask. A test passes just the argument it is about, and an empty parEmp
    // means all flags off.
    CalculationResult calculate(int pedido, const QString &parEmp = {}, const QString &codTra = {},
                                const QString &delivery = QStringLiteral("  /  /    "))
    {
        CalculationRequest request;
        request.recalculation.pedido = pedido;
        request.parEmp = parEmp.isEmpty() ? QString(70, QLatin1Char('0')) : parEmp;
        request.codTra = codTra;
        request.dataEntregaD = delivery;
        request.remark = QStringLiteral("obs");
        return OrderCalculation(dm(), m_copies.path()).CalPedIDOClick(request);
    }

    // Positions count from 1, so flags(4) sets text[3] and leaves the other 69 at '0'. The
    // position has to stay within 1 to 70.
    static QString flags(int position)
    {
        QString text(70, QLatin1Char('0'));
        text[position - 1] = QLatin1Char('1');
        return text;
    }

    // Movements of the order as (product, quantity, value, control), in ID order.
    static std::vector<QVariantList> movements(int pedido)
    {
        // The expected rows in the tests are matched by position, so a column added or moved here
        // has to move there too. ID order is the order the movements were numbered in.
        return rows(QStringLiteral("PRODUTO, QTDSAIDA, VALORSAIDA, CONTROLENF, CODLINHA, CODCLASSE, SEQUSUARIO"),
                    QStringLiteral("MOVESTS"), pedido, QStringLiteral("ID"));
    }
    static std::vector<int> movementIds(int pedido)
    {
        std::vector<int> ids;
        for (const QVariantList &row : rows(QStringLiteral("ID"), QStringLiteral("MOVESTS"), pedido, QStringLiteral("ID")))
            ids.push_back(row.at(0).toInt());
        return ids;
    }

    // A directory of its own for each test, removed with the fixture, so copies of one test are
    // not found by another.
    QTemporaryDir m_copies;
};

TEST_F(OrderCalculationTest, TakesTheStockOutOncePerCalculationAndFollowsChangedItems)
{
    addProduct(101, QStringLiteral("C101"), 10);
    addProduct(102, QStringLiteral("C102"), 2);
    const int pedido = newOrder();
    addItem(pedido, 1, 101, QStringLiteral("C101"), 4);
    addItem(pedido, 2, 102, QStringLiteral("C102"), 5);
    addItem(pedido, 3, 199, QStringLiteral("GONE"), 1); // its product no longer exists

    const CalculationResult first = calculate(pedido);
    ASSERT_TRUE(first.done);
    EXPECT_TRUE(first.copyError.isEmpty()) << first.copyError.toStdString();
    // 10 in stock less the 4 of item 1.
    EXPECT_DOUBLE_EQ(stock(101), 6);
    EXPECT_DOUBLE_EQ(stock(102), -3); // stock may go below zero
    // One row per item at 10 a piece, 4 giving 40. The item whose product is gone has no stock to
    // change but still gets its movement.
    const std::vector<QVariantList> expected{
        {QStringLiteral("C101"), 4.0, 40.0, 0, kManufacturer, 1, 101},
        {QStringLiteral("C102"), 5.0, 50.0, 0, kManufacturer, 1, 102},
        {QStringLiteral("GONE"), 1.0, 10.0, 0, kManufacturer, 1, 199},
    };
    std::vector<QVariantList> got = movements(pedido);
    // The loop below indexes got by the expected rows, so a shorter result has to stop the test
    // here.
    ASSERT_EQ(got.size(), expected.size());
    // Compared as trimmed text because the columns come back in different types and may be padded;
    // 4.0 and 4 both read as "4".
    for (std::size_t i = 0; i < expected.size(); ++i)
        for (int c = 0; c < expected[i].size(); ++c)
            EXPECT_EQ(got[i].at(c).toString().trimmed(), expected[i].at(c).toString()) << "row " << i << " column " << c;
    EXPECT_EQ(mainValue(QStringLiteral("select min(DATAMOVIMENTO) from MOVESTS where PEDIDO = ?"), {pedido}).toDate(),
              QDate::currentDate());
    const std::vector<int> firstIds = movementIds(pedido);

    // Calculated again unchanged: the same stock, one movement per item.
    ASSERT_TRUE(calculate(pedido).done);
    // A second exit without the reversal of the first would leave 2 here (10 - 4 - 4).
    EXPECT_DOUBLE_EQ(stock(101), 6);
    EXPECT_DOUBLE_EQ(stock(102), -3);
    // Only the number of movements is compared: the IDs themselves may change when the order is
    // calculated again.
    EXPECT_EQ(movementIds(pedido).size(), firstIds.size());

    // A changed item: the stock follows the new quantity, never the sum of both.
    runMain(QStringLiteral("update IMPPED set T1 = 1, QTDTOTAL = 1 where PEDIDO = ? and ITEM = 1"), {pedido});
    ASSERT_TRUE(calculate(pedido).done);
    // 10 - 1 = 9, where the sum of the old and new quantities would have left 5.
    EXPECT_DOUBLE_EQ(stock(101), 9);
    EXPECT_EQ(movementCount(pedido), 3);

    // No items left: the reversal gives everything back and writes nothing.
    runMain(QStringLiteral("delete from IMPPED where PEDIDO = ?"), {pedido});
    ASSERT_TRUE(calculate(pedido).done);
    EXPECT_DOUBLE_EQ(stock(101), 10);
    EXPECT_DOUBLE_EQ(stock(102), 2);
    EXPECT_EQ(movementCount(pedido), 0);
}

TEST_F(OrderCalculationTest, MissingCarrierRefusesAndWritesNothing)
{
    addProduct(111, QStringLiteral("C111"), 10);
    const int pedido = newOrder();
    addItem(pedido, 1, 111, QStringLiteral("C111"), 3);

    // Flag 4 makes the carrier compulsory, and a code of blanks counts as none.
    const CalculationResult refused = calculate(pedido, flags(4), QStringLiteral("  "));
    EXPECT_FALSE(refused.done);
    EXPECT_EQ(refused.refusal, QStringLiteral("CÓDIGO TRANSPORTADORA NÃO FOI PREENCHIDA  "));
    EXPECT_DOUBLE_EQ(stock(111), 10);
    EXPECT_EQ(movementCount(pedido), 0);
    EXPECT_DOUBLE_EQ(header(pedido).value(QStringLiteral("VALORPEDIDO")).toDouble(), 0.0) << "as the item's save left it";

    // The same flags with a carrier go through, so it was the blank code that refused; 10 - 3
    // leaves 7.
    EXPECT_TRUE(calculate(pedido, flags(4), QStringLiteral("3")).done);
    EXPECT_DOUBLE_EQ(stock(111), 7);
}

TEST_F(OrderCalculationTest, DeliveryDateBecomesTheProgrammingDateWhenTheManufacturerAsks)
{
    struct Case {
        QString flags;
        QString delivery;
        bool programmed;
    };
    // Only the flag together with a real date programs the order. The empty mask and 31 February
    // do not, and neither of them refuses the calculation.
    const Case cases[] = {
        {flags(19), QStringLiteral("10/05/2019"), true},
        {flags(19), QStringLiteral("  /  /    "), false},
        {flags(19), QStringLiteral("31/02/2019"), false},
        {QString(70, QLatin1Char('0')), QStringLiteral("10/05/2019"), false},
    };
    for (const Case &c : cases) {
        const int pedido = newOrder();
        const CalculationResult result = calculate(pedido, c.flags, {}, c.delivery);
        EXPECT_TRUE(result.done) << c.delivery.toStdString();
        EXPECT_EQ(result.programmed, c.programmed) << c.delivery.toStdString();
        const QVariantMap h = header(pedido);
        if (c.programmed) {
            // The order is programmed from itself, so PROGRAMADO holds its own number. The date
            // text is read day first: 10/05 is 10 May.
            EXPECT_EQ(h.value(QStringLiteral("PROGRAMADO")).toInt(), pedido);
            EXPECT_EQ(h.value(QStringLiteral("DATAPROGRAMACAO")).toDate(), QDate(2019, 5, 10));
        } else {
            EXPECT_EQ(h.value(QStringLiteral("PROGRAMADO")).toInt(), 0) << c.delivery.toStdString();
            EXPECT_TRUE(h.value(QStringLiteral("DATAPROGRAMACAO")).isNull());
        }
    }
}

// A failure in either database after the other was written leaves both as they were.
TEST_F(OrderCalculationTest, FailureInEitherDatabaseLeavesBothAsTheyWere)
{
    addProduct(121, QStringLiteral("C121"), 20);
    addProduct(122, QStringLiteral("FALHA"), 20);   // its stock update fails (master data)
    addProduct(123, QStringLiteral("FALHAM"), 20);  // its movement insert fails (main)
    // Both failures run on product 121, whose stock carries over: 16 after the first order's
    // calculation and 12 after the second's. That is why the stock is read again in each round.
    for (const int failing : {122, 123}) {
        const int pedido = newOrder();
        addItem(pedido, 1, 121, QStringLiteral("C121"), 4);
        ASSERT_TRUE(calculate(pedido).done);
        const double before = stock(121);
        const std::vector<int> ids = movementIds(pedido);

        addItem(pedido, 2, failing, failing == 122 ? QStringLiteral("FALHA") : QStringLiteral("FALHAM"), 2);
        // T1 goes to 9 while QTDTOTAL stays at 4. A calculation that got through would bring the
        // total to 9, so the 4 found at the end shows the item's own row was rolled back as well.
        runMain(QStringLiteral("update IMPPED set T1 = 9 where PEDIDO = ? and ITEM = 1"), {pedido});
        const double total = header(pedido).value(QStringLiteral("VALORPEDIDO")).toDouble();
        EXPECT_THROW(calculate(pedido), DbError) << failing;
        leftForItsCalculation(pedido); // the failed calculation leaves it waiting for another

        EXPECT_DOUBLE_EQ(stock(121), before) << failing;
        EXPECT_DOUBLE_EQ(stock(failing), 20) << failing;
        // The IDs are compared, not just their number, since the earlier movements themselves have
        // to survive the failed attempt.
        EXPECT_EQ(movementIds(pedido), ids) << failing;
        EXPECT_DOUBLE_EQ(header(pedido).value(QStringLiteral("VALORPEDIDO")).toDouble(), total) << failing;
        EXPECT_DOUBLE_EQ(mainValue(QStringLiteral("select QTDTOTAL from IMPPED where PEDIDO = ? and ITEM = 1"),
                                   {pedido}).toDouble(), 4.0)
            << failing;
    }
}

// Loading and the reception of remote orders number their movements too: a number
// another writer committed meanwhile is skipped, not reused and not an error.
TEST_F(OrderCalculationTest, MovementNumberTakenMeanwhileIsSkipped)
{
    addProduct(131, QStringLiteral("C131"), 10);
    const int pedido = newOrder();
    addItem(pedido, 1, 131, QStringLiteral("C131"), 1);
    addItem(pedido, 2, 131, QStringLiteral("C131"), 2, QStringLiteral("AZUL"));
    // The other computer's order, whose stock exit takes the next number.
    const int rival = newOrder();
    addItem(rival, 1, 131, QStringLiteral("C131"), 1);
    // Their figures worked out, as the reception works them out before it takes their stock.
    for (const int order : {pedido, rival})
        OrderRecalculation(dm()).recalculate(RecalculationInput::ofOrder(order, {}));
    // Read before either side writes, so last + 1 is the number both would take next.
    const int last = mainValue(QStringLiteral("select coalesce(max(ID), 0) from MOVESTS")).toInt();

    auto other = databases().dataModule();
    {
        // The write has to begin before the other connection inserts; otherwise the number would
        // already be taken when this transaction starts and nothing would collide.
        OrderWrite write(dm());
        // Taken by another writer after this transaction began.
        other->DalmorQuib.open();
        QSqlQuery insert(other->DalmorQuib.sqlDatabase());
        // Without a column list the ten values follow the column order of MOVESTS, so a change to
        // that table has to be made here too. The row is only a movement: it takes nothing from
        // the stock.
        insert.prepare(QStringLiteral("insert into MOVESTS values (?, 5, 1, 131, 'C131', current_date, 1, 10, ?, 0)"));
        insert.addBindValue(last + 1);
        insert.addBindValue(rival);
        ASSERT_TRUE(insert.exec());
        OrderStock(dm()).BaixaEstoquePedido(pedido);
        write.commit();
    }
    const std::vector<int> ids = movementIds(pedido);
    ASSERT_EQ(ids.size(), 2u);
    // The IDs come sorted, so the first being past last + 1 means both are.
    EXPECT_GT(ids.front(), last + 1);
    EXPECT_EQ(mainValue(QStringLiteral("select count(*) from MOVESTS where ID = ?"), {last + 1}).toInt(), 1);
    // 10 less the order's own 1 and 2. The other order's piece is not in it, as its movement was
    // inserted by hand.
    EXPECT_DOUBLE_EQ(stock(131), 7);
}

} // namespace
} // namespace repquib::testing
