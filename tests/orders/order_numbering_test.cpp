// Order numbers: the next free number above the last reservation, skipping stored
// orders; two windows reserving at once never share a number; a release gives the
// number back; and the in-use mark of an order.
#include "data/db_error.h"
#include "orders/order_in_use.h"
#include "orders/order_numbering.h"
#include "tests/orders/order_fixture.h"

#include <QSet>
#include <QSqlError>
#include <QSqlQuery>
#include <QThread>

#include <gtest/gtest.h>

#include <vector>

using namespace repquib;
using repquib::testing::OrderFixture;

TEST(OrderNumbering, TakesTheNextNumberSkippingStoredOrders)
{
    const struct {
        const char *name;
        std::vector<int> contPed;
        std::vector<int> capPed;
        int expected;
    } cases[] = {
        {"both empty", {}, {}, 1},
        {"stored orders, no reservation", {}, {1, 2, 3}, 4},
        {"stored orders above the last reservation", {10}, {11, 12}, 13},
        {"a gap below the last reservation stays unused", {41}, {42, 44}, 43},
    };
    OrderFixture f;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        f.clearOrders();
        for (int n : c.contPed)
            f.reserveInContPed(n);
        for (int n : c.capPed)
            f.addTypedOrder(n, 1, 1);
        EXPECT_EQ(OrderNumbering(f.dm()).reserve(), c.expected);
        EXPECT_EQ(f.contPedCount(c.expected), 1);
    }
}

TEST(OrderNumbering, ReleaseDeletesOnlyThatReservation)
{
    OrderFixture f;
    f.reserveInContPed(41);
    f.addTypedOrder(42, 1, 1);
    OrderNumbering numbering(f.dm());
    const int first = numbering.reserve();
    ASSERT_EQ(first, 43);
    numbering.release(first);
    EXPECT_EQ(f.contPedCount(43), 0);
    EXPECT_EQ(f.contPedCount(41), 1);
    // Released, the number is free for the next window.
    EXPECT_EQ(numbering.reserve(), 43);
}

TEST(OrderNumbering, AReservationMadeByAnotherWindowIsNeverTakenAgain)
{
    OrderFixture f;
    auto other = f.otherComputer();
    OrderNumbering here(f.dm());
    OrderNumbering there(*other);
    const int a = here.reserve();
    const int b = there.reserve();
    const int c = here.reserve();
    EXPECT_EQ(QSet<int>({a, b, c}).size(), 3);
    EXPECT_EQ(f.contPedTotal(), 3);
}

namespace {

void runDdl(FbConnection &connection, const QString &sql)
{
    connection.open();
    QSqlDatabase db = connection.sqlDatabase();
    db.transaction();
    QSqlQuery query(db);
    if (!query.exec(sql) || !db.commit())
        throw std::runtime_error((sql + QStringLiteral(": ") + query.lastError().text()).toStdString());
}

} // namespace

// Under contention every number tried may be gone a moment later: after its attempts the
// reservation says so in plain words. A failure of another kind is not retried and keeps
// the database's own message.
TEST(OrderNumbering, GivesUpWithAClearMessageOnlyWhenOtherWindowsKeepTakingTheNumbers)
{
    OrderFixture f;
    f.reserveInContPed(10);
    // Each insert first lets "another window" commit the same number, as a racing window would.
    runDdl(f.dm().DalmorQuibTransFB,
           QStringLiteral("create trigger CONTPED_CONCORRENTE for CONTPED before insert as begin "
                          "if (rdb$get_context('USER_SESSION', 'CONCORRENTE') is null) then begin "
                          "rdb$set_context('USER_SESSION', 'CONCORRENTE', '1'); "
                          "in autonomous transaction do insert into CONTPED values (new.PEDIDO); "
                          "rdb$set_context('USER_SESSION', 'CONCORRENTE', null); end end"));
    try {
        OrderNumbering(f.dm()).reserve();
        ADD_FAILURE() << "reserved";
    } catch (const DbError &error) {
        EXPECT_EQ(error.message(), orderNumberBusyMessage());
    }
    EXPECT_EQ(f.contPedTotal(), 1 + OrderNumbering::kAttempts) << "one number taken elsewhere per attempt";
    // The same inside the transaction of an order being stored (received or imported): the
    // plain words, never the engine's.
    try {
        FbTransaction transaction(f.dm().DalmorQuibTransFB);
        OrderNumbering(f.dm()).reserveWithin();
        ADD_FAILURE() << "reserved";
    } catch (const DbError &error) {
        EXPECT_EQ(error.message(), orderNumberBusyMessage());
    }
    EXPECT_EQ(f.contPedTotal(), 1 + 2 * OrderNumbering::kAttempts);

    runDdl(f.dm().DalmorQuibTransFB, QStringLiteral("drop trigger CONTPED_CONCORRENTE"));
    runDdl(f.dm().DalmorQuibTransFB, QStringLiteral("create exception E_NUMERO 'numeração bloqueada'"));
    runDdl(f.dm().DalmorQuibTransFB, QStringLiteral("create trigger CONTPED_FALHA for CONTPED before insert as "
                                                    "begin exception E_NUMERO; end"));
    try {
        OrderNumbering(f.dm()).reserve();
        ADD_FAILURE() << "reserved";
    } catch (const DbError &error) {
        EXPECT_TRUE(error.message().contains(QStringLiteral("numeração bloqueada"))) << error.what();
    }
    EXPECT_EQ(f.contPedTotal(), 1 + 2 * OrderNumbering::kAttempts) << "nothing more was tried";
}

namespace {

// Reserves numbers on a connection of its own.
class Reserver : public QThread {
public:
    Reserver(const repquib::testing::TestDatabases &databases, int count) : m_databases(databases), m_count(count) {}
    std::vector<int> numbers;
    QString failure;

protected:
    void run() override
    {
        auto dm = m_databases.dataModule();
        try {
            OrderNumbering numbering(*dm);
            for (int i = 0; i < m_count; ++i)
                numbers.push_back(numbering.reserve());
        } catch (const std::exception &error) {
            failure = QString::fromUtf8(error.what());
        }
    }

private:
    const repquib::testing::TestDatabases &m_databases;
    int m_count;
};

} // namespace

TEST(OrderNumbering, TwoConnectionsReservingAtOnceGetDifferentNumbers)
{
    OrderFixture f;
    f.addTypedOrder(5, 1, 1);
    Reserver first(f.databases(), 15);
    Reserver second(f.databases(), 15);
    first.start();
    second.start();
    first.wait();
    second.wait();
    ASSERT_TRUE(first.failure.isEmpty()) << first.failure.toStdString();
    ASSERT_TRUE(second.failure.isEmpty()) << second.failure.toStdString();
    QSet<int> all;
    for (const auto *reserver : {&first, &second}) {
        for (int n : reserver->numbers)
            all.insert(n);
    }
    EXPECT_EQ(all.size(), 30);
    EXPECT_FALSE(all.contains(5));
    EXPECT_EQ(f.contPedTotal(), 30);
}

TEST(OrderInUseMark, MarksAndFreesAnOrder)
{
    OrderFixture f;
    f.addTypedOrder(7, 1, 1);
    OrderInUseMark mark(f.dm());
    EXPECT_EQ(mark.mark(7), QStringLiteral("."));
    mark.MarcaPedidoEmUso(7);
    EXPECT_TRUE(mark.inUse(7));
    mark.LiberaPedidoEmUso(7);
    EXPECT_EQ(f.orderValue(7, QStringLiteral("SEL")).toString(), QStringLiteral(" "));
    // An order that does not exist changes nothing and raises nothing.
    mark.LiberaPedidoEmUso(99);
    EXPECT_EQ(mark.mark(99), QString());
}
