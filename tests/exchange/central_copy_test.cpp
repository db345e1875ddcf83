// The copy of orders into the central database, against a Firebird server run by the test on
// 127.0.0.1: each order under the next central number in one transaction of its own.
#include "data/db_error.h"
#include "data/dmtab.h"
#include "data/fb_connection.h"
#include "data/statement.h"
#include "exchange/central_database.h"
#include "exchange/central_master_data.h"
#include "exchange/central_copy_window_092.h"
#include "exchange/central_order_copy.h"
#include "orders/central_order_mark.h"
#include "platform/question_dialog.h"
#include "platform/shown_number.h"
#include "platform/windows1252.h"
#include "registrations/client_record.h"
#include "tests/consistency/consistency_check.h"
#include "tests/exchange/exchange_fixture.h"
#include "tests/exchange/local_firebird_server.h"
#include "tests/notice_catcher.h"
#include "tests/registered_client.h"
#include "ui/template/period_panel.h"

#include <QDeadlineTimer>
#include <QLabel>
#include <QPushButton>
#include <QSettings>
#include <QTest>

#include <chrono>
#include <future>
#include <thread>
#include <tuple>

#include <signal.h>

namespace repquib::testing {

class CentralCopy : public ExchangeFixture {
protected:
    void SetUp() override
    {
        ExchangeFixture::SetUp();
        ASSERT_TRUE(server.started()) << server.startError().toStdString();
        configureCentral(central);
        // The central office registered the clients whose orders its sales people take.
        const std::unique_ptr<TDMTab> centralDm = centralSet.dataModule();
        registerClient(*centralDm, 152, QStringLiteral("LOJA BELA VISTA LTDA"), QStringLiteral("12.345.678/0001-95"));
        registerClient(*centralDm, 160, QStringLiteral("ANA SOUZA"), QStringLiteral("529.982.247-25"));
    }
    void TearDown() override
    {
        central.close();
        ExchangeFixture::TearDown();
    }

    // Rows put into the central database before it is first reached over TCP.
    void prepareCentral(const QStringList &statements)
    {
        const std::unique_ptr<TDMTab> centralDm = centralSet.dataModule();
        FbTransaction transaction(centralDm->DalmorQuib);
        for (const QString &sql : statements)
            Statement(centralDm->DalmorQuib, sql).exec();
        transaction.commit();
    }

    // The central office's copy of an order typed here by its total holds no items either.
    void copiesTypedByTotal(const CentralCopyResult &result)
    {
        for (const CentralCopyResult::Copied &c : result.copied) {
            if (typedByItsTotal(c.pedido))
                allowOrderTypedByItsTotal(centralSet.folder(), c.pedidoCentral);
        }
    }

    double localOrderValue(int pedido)
    {
        return Statement(dm().DalmorQuib, QStringLiteral("select VALORPEDIDO from CAPPED where PEDIDO = ?")).scalar({pedido}).toDouble();
    }

    QVariant centralValue(const QString &sql, const QVariantList &values = {})
    {
        return Statement(central, sql).scalar(values);
    }

    // A connection to the central database through the test's server.
    void configureCentral(FbConnection &connection) const
    {
        CentralDatabase settings;
        settings.server = QStringLiteral("127.0.0.1");
        settings.port = server.port();
        settings.user = LocalFirebirdServer::kUser;
        settings.password = LocalFirebirdServer::kPassword;
        settings.database = centralSet.path(Database::Main);
        settings.configure(connection);
    }

    // The central orders read from the database file once the server has stopped, each as
    // "central>local:items/item discounts/order discounts"; a row of an order that is not
    // there fails the test.
    QStringList centralOrdersAfterStop()
    {
        central.close();
        const std::unique_ptr<TDMTab> centralDm = centralSet.dataModule();
        FbConnection &db = centralDm->DalmorQuib;
        for (const char *table : {"IMPPED", "PERMUL", "PERMULFIN"}) {
            EXPECT_EQ(Statement(db, QStringLiteral("select count(*) from %1 r where not exists "
                                                   "(select 1 from CAPPED c where c.PEDIDO = r.PEDIDO)")
                                        .arg(QLatin1String(table)))
                          .scalar()
                          .toInt(),
                      0)
                << table << " holds rows of an order that is not there";
        }
        Statement orders(db, QStringLiteral("select c.PEDIDO, c.PEDIDOVENDEDOR, "
                                            "(select count(*) from IMPPED r where r.PEDIDO = c.PEDIDO), "
                                            "(select count(*) from PERMUL r where r.PEDIDO = c.PEDIDO), "
                                            "(select count(*) from PERMULFIN r where r.PEDIDO = c.PEDIDO) "
                                            "from CAPPED c order by c.PEDIDO"));
        orders.exec();
        QStringList found;
        while (orders.next()) {
            found << QStringLiteral("%1>%2:%3/%4/%5")
                         .arg(orders.value(0).toInt())
                         .arg(orders.value(1).toInt())
                         .arg(orders.value(2).toInt())
                         .arg(orders.value(3).toInt())
                         .arg(orders.value(4).toInt());
        }
        return found;
    }

    TestDatabases centralSet;
    LocalFirebirdServer server;
    FbConnection central{QStringLiteral("CentralTeste")};
};

TEST_F(CentralCopy, OrdersTakeTheNumbersAfterTheHighestCentralOneWithEverythingTheyHold)
{
    prepareCentral({QStringLiteral("insert into CAPPED (PEDIDO, PEDIDOVENDEDOR) values (500, 9)"),
                    QStringLiteral("insert into CAPPED (PEDIDO, PEDIDOVENDEDOR) values (3, 9)")});
    CentralOrderCopy copy(dm().DalmorQuib, central);
    const CentralCopyResult result = copy.copy({1234, 1236, 1239});
    copiesTypedByTotal(result);

    ASSERT_TRUE(result.failed.isEmpty()) << result.failed.first().error.toStdString();
    ASSERT_EQ(result.copied.size(), 3);
    QStringList numbers;
    for (const CentralCopyResult::Copied &c : result.copied)
        numbers << QStringLiteral("%1>%2").arg(c.pedido).arg(c.pedidoCentral);
    EXPECT_EQ(numbers, QStringList({"1234>501", "1236>502", "1239>503"}));
    for (int central = 501; central <= 503; ++central) {
        EXPECT_EQ(centralValue(QStringLiteral("select PEDIDOVENDEDOR from CAPPED where PEDIDO = ?"), {central}).toInt(),
                  result.copied[central - 501].pedido);
    }

    // Items, their discounts (an item without colour finds those stored under "*") and the
    // order's own discounts, every value as at home, accents included.
    EXPECT_EQ(centralValue(QStringLiteral("select count(*) from IMPPED where PEDIDO = 501")).toInt(), 3);
    EXPECT_EQ(centralValue(QStringLiteral("select count(*) from PERMUL where PEDIDO = 501")).toInt(), 4);
    EXPECT_EQ(centralValue(QStringLiteral("select sum(PERCENTUAL) from PERMUL where PEDIDO = 501")).toDouble(), 25.0);
    EXPECT_EQ(centralValue(QStringLiteral("select count(*) from PERMULFIN where PEDIDO = 501")).toInt(), 2);
    EXPECT_EQ(centralValue(QStringLiteral("select count(*) from PERMUL where PEDIDO = 502")).toInt(), 1);
    EXPECT_EQ(centralValue(QStringLiteral("select DESCRICAO from IMPPED where PEDIDO = 501 and ITEM = 1")).toString(),
              QStringLiteral("Sandália couro"));
    EXPECT_EQ(QString::fromUtf8(centralValue(QStringLiteral("select OBSERVACAO from CAPPED where PEDIDO = 501"))
                                    .toByteArray()),
              QStringLiteral("Entregar pela manhã"));
    EXPECT_EQ(centralValue(QStringLiteral("select VALORPEDIDO from CAPPED where PEDIDO = 501")).toDouble(), 1264.14);
    EXPECT_EQ(bordero(1234), 0) << "nothing local is written";
}

TEST_F(CentralCopy, AnEmptyCentralTableStartsAtOneAndASecondCopyIsCaught)
{
    CentralOrderCopy copy(dm().DalmorQuib, central);
    CentralCopyResult result = copy.copy({1236});
    ASSERT_EQ(result.copied.size(), 1);
    EXPECT_EQ(result.copied[0].pedidoCentral, 1);

    QList<int> asked;
    QString question;
    copy.confirmaSegundaCopia = [&asked, &question](int pedido, int pedidoCentral, const QString &text) {
        asked << pedido << pedidoCentral;
        question = text;
        return false;
    };
    result = copy.copy({1236, 1239});
    copiesTypedByTotal(result);
    EXPECT_EQ(asked, QList<int>({1236, 1}));
    const QString value = centralValue(QStringLiteral("select VALORPEDIDO from CAPPED where PEDIDO = 1")).toString();
    EXPECT_EQ(question, CentralOrderCopy::secondCopyQuestion(
                            1236, QStringLiteral("PEDIDO 1, DO CLIENTE 160 - ANA SOUZA, DE %1").arg(shownNumber(value.toDouble(), 2)),
                            QStringLiteral("DO CLIENTE 160 - ANA SOUZA, DE %1").arg(shownNumber(localOrderValue(1236), 2))));
    EXPECT_EQ(result.skipped, QList<int>{1236});
    ASSERT_EQ(result.copied.size(), 1);
    EXPECT_EQ(result.copied[0].pedidoCentral, 2);

    copy.confirmaSegundaCopia = [](int, int, const QString &) { return true; };
    result = copy.copy({1236});
    ASSERT_EQ(result.copied.size(), 1);
    EXPECT_EQ(result.copied[0].pedidoCentral, 3);
    EXPECT_EQ(centralValue(QStringLiteral("select count(*) from CAPPED where PEDIDOVENDEDOR = 1236")).toInt(), 2);
}

// Another computer of the sales person numbers its orders from 1 too: an order of the number for
// another client or manufacturer there is another order, named beside this one, and stays
// whatever the answer; only the one of the same client and manufacturer is this order's copy.
TEST_F(CentralCopy, AnotherComputersOrderOfTheNumberIsNamedAndStaysWhateverTheAnswer)
{
    prepareCentral({QStringLiteral("insert into CAPPED (PEDIDO, PEDIDOVENDEDOR, CODIGOVENDEDOR, CODIGOCLIENTE, "
                                   "CODIGOFORNECEDOR, VALORPEDIDO) values (30, 1236, 4, 152, 7, 500)"),
                    QStringLiteral("insert into CAPPED (PEDIDO, PEDIDOVENDEDOR, CODIGOVENDEDOR, CODIGOCLIENTE, "
                                   "CODIGOFORNECEDOR, VALORPEDIDO) values (31, 1236, 4, 160, 8, 700)")});
    for (const int held : {30, 31})
        allowOrderTypedByItsTotal(centralSet.folder(), held);
    const QString here = QStringLiteral("DO CLIENTE 160 - ANA SOUZA, DE %1").arg(shownNumber(localOrderValue(1236), 2));
    const QString expected = CentralOrderCopy::anotherOrderQuestion(
        1236, {QStringLiteral("PEDIDO 30, DO CLIENTE 152 - LOJA BELA VISTA LTDA, DE 500,00"),
               QStringLiteral("PEDIDO 31, DO CLIENTE 160 - ANA SOUZA, DE 700,00")},
        here);
    EXPECT_TRUE(expected.contains(QStringLiteral("os outros ficam")));

    for (const bool answer : {false, true}) {
        SCOPED_TRACE(answer ? "Sim" : "Não");
        CentralOrderCopy copy(dm().DalmorQuib, central);
        QStringList questions;
        QList<int> named;
        copy.confirmaSegundaCopia = [&](int pedido, int pedidoCentral, const QString &question) {
            named << pedido << pedidoCentral;
            questions << question;
            return answer;
        };
        const CentralCopyResult result = copy.copy({1236});
        EXPECT_EQ(named, QList<int>({1236, 30}));
        EXPECT_EQ(questions, QStringList{expected});
        EXPECT_EQ(result.skipped, answer ? QList<int>() : QList<int>{1236});
        EXPECT_EQ(result.copied.size(), answer ? 1 : 0);
        // The other computer's orders stay as they were.
        for (const auto &[held, client, manufacturer, value] :
             {std::tuple{30, 152, 7, 500.0}, std::tuple{31, 160, 8, 700.0}}) {
            EXPECT_EQ(centralValue(QStringLiteral("select CODIGOCLIENTE from CAPPED where PEDIDO = ?"), {held}).toInt(), client);
            EXPECT_EQ(centralValue(QStringLiteral("select CODIGOFORNECEDOR from CAPPED where PEDIDO = ?"), {held}).toInt(),
                      manufacturer);
            EXPECT_EQ(centralValue(QStringLiteral("select VALORPEDIDO from CAPPED where PEDIDO = ?"), {held}).toDouble(), value);
        }
    }
    // Copied beside them: a later copy of it is this order's second copy, asked about as such.
    CentralOrderCopy copy(dm().DalmorQuib, central);
    QString asked;
    copy.confirmaSegundaCopia = [&asked](int, int, const QString &question) {
        asked = question;
        return false;
    };
    EXPECT_EQ(copy.copy({1236}).skipped, QList<int>{1236});
    EXPECT_TRUE(asked.startsWith(QStringLiteral("O PEDIDO 1236 JÁ ESTÁ NA CENTRAL: PEDIDO 32, DO CLIENTE 160 - ANA SOUZA")))
        << asked.toStdString();
    EXPECT_EQ(copy.centralCopyOf(1236), 32);
}

TEST_F(CentralCopy, AnOrderWhoseSecondItemIsRefusedLeavesNoTraceAndTheNextOrdersGoOn)
{
    prepareCentral({QStringLiteral("alter table IMPPED add constraint SEM_ITEM_2 check (ITEM <> 2)")});
    CentralOrderCopy copy(dm().DalmorQuib, central);
    const CentralCopyResult result = copy.copy({1234, 1236});
    ASSERT_EQ(result.failed.size(), 1);
    EXPECT_EQ(result.failed[0].pedido, 1234);
    EXPECT_TRUE(result.failed[0].error.contains(QStringLiteral("SEM_ITEM_2"))) << result.failed[0].error.toStdString();
    ASSERT_EQ(result.copied.size(), 1);
    EXPECT_EQ(result.copied[0].pedido, 1236);
    EXPECT_EQ(centralValue(QStringLiteral("select count(*) from CAPPED where PEDIDOVENDEDOR = 1234")).toInt(), 0);
    EXPECT_EQ(centralValue(QStringLiteral("select count(*) from IMPPED")).toInt(), 1);
    EXPECT_EQ(centralValue(QStringLiteral("select count(*) from PERMULFIN")).toInt(), 0);
}

TEST_F(CentralCopy, TwoSendersAtOnceGetDistinctNumbers)
{
    prepareCentral({QStringLiteral("insert into CAPPED (PEDIDO, PEDIDOVENDEDOR) values (500, 9)")});
    // Another computer stores central order 501 and commits only while this one is storing
    // its own under the same number.
    std::promise<void> holding;
    std::future<void> held = holding.get_future();
    std::thread other([this, &holding] {
        FbConnection otherSender(QStringLiteral("OutroVendedor"));
        configureCentral(otherSender);
        {
            FbTransaction transaction(otherSender);
            Statement(otherSender, QStringLiteral("insert into CAPPED (PEDIDO, PEDIDOVENDEDOR) values (501, 77)")).exec();
            holding.set_value();
            // Long enough for this sender to stand waiting on the same key.
            std::this_thread::sleep_for(std::chrono::milliseconds(500));
            transaction.commit();
        }
        otherSender.close();
    });
    held.wait();
    CentralOrderCopy copy(dm().DalmorQuib, central);
    const CentralCopyResult result = copy.copy({1236});
    other.join();
    ASSERT_TRUE(result.failed.isEmpty()) << result.failed.first().error.toStdString();
    ASSERT_EQ(result.copied.size(), 1);
    EXPECT_EQ(result.copied[0].pedidoCentral, 502);
    EXPECT_EQ(centralValue(QStringLiteral("select PEDIDOVENDEDOR from CAPPED where PEDIDO = 501")).toInt(), 77);
}

TEST_F(CentralCopy, TheServerStoppedBetweenOrdersLeavesWholeOrdersOnlyAndEveryLaterOrderIsReported)
{
    prepareCentral({QStringLiteral("insert into CAPPED (PEDIDO, PEDIDOVENDEDOR, CODIGOVENDEDOR) values (7, 1236, 4)")});
    CentralOrderCopy copy(dm().DalmorQuib, central);
    // Asked about a second copy of 1236, the user answers after the server went away.
    copy.confirmaSegundaCopia = [this](int, int, const QString &) {
        server.stop();
        return true;
    };
    const CentralCopyResult result = copy.copy({1234, 1236, 1239});
    ASSERT_EQ(result.copied.size(), 1);
    EXPECT_EQ(result.copied[0].pedidoCentral, 8);
    QList<int> failed;
    for (const CentralCopyResult::Failed &f : result.failed)
        failed << f.pedido;
    EXPECT_EQ(failed, QList<int>({1236, 1239}));
    EXPECT_EQ(centralOrdersAfterStop(), QStringList({"7>1236:0/0/0", "8>1234:3/4/2"}));
}

TEST_F(CentralCopy, TheServerStoppedWithinAnOrderLeavesWholeOrdersOnly)
{
    // Another sender holds, uncommitted, the discount row order 1236 will store as central
    // order 2: the copy stores 1236's header and item, then stands waiting on that row while
    // the server goes down.
    const qint64 serverProcess = server.processId();
    std::promise<void> holding;
    std::future<void> held = holding.get_future();
    bool sawTheCopyWaiting = false;
    std::thread other([this, serverProcess, &holding, &sawTheCopyWaiting] {
        FbConnection otherSender(QStringLiteral("OutroVendedor"));
        FbConnection watcher(QStringLiteral("Monitor"));
        configureCentral(otherSender);
        configureCentral(watcher);
        try {
            FbTransaction transaction(otherSender);
            Statement(otherSender, QStringLiteral("insert into PERMUL (PEDIDO, ITEM, PRODUTO, COR, SEQ, PERCENTUAL) "
                                                  "values (2, 1, 'BOTA-1', 'Marrom', 1, 1)"))
                .exec();
            holding.set_value();
            // Once order 1 is in, a discount insert still running is 1236's, waiting on the row.
            Statement waiting(watcher, QStringLiteral("select count(*) from MON$STATEMENTS where MON$STATE = 1 "
                                                      "and MON$ATTACHMENT_ID <> CURRENT_CONNECTION "
                                                      "and MON$SQL_TEXT starting with 'insert into PERMUL' "
                                                      "and exists (select 1 from CAPPED where PEDIDO = 1)"));
            const QDeadlineTimer deadline(30000);
            while (!sawTheCopyWaiting && !deadline.hasExpired()) {
                sawTheCopyWaiting = waiting.scalar().toInt() > 0;
                if (!sawTheCopyWaiting)
                    std::this_thread::sleep_for(std::chrono::milliseconds(10));
            }
            // At once, as when the server's computer goes down: a shutdown on request would
            // first end this sender's transaction and let the copy finish the order.
            ::kill(static_cast<pid_t>(serverProcess), SIGKILL);
        } catch (const DbError &) {
            // The server went away under this sender too.
        }
        otherSender.close();
        watcher.close();
    });
    held.wait();
    CentralOrderCopy copy(dm().DalmorQuib, central);
    const CentralCopyResult result = copy.copy({1234, 1236, 1239});
    other.join();
    server.stop();
    EXPECT_TRUE(sawTheCopyWaiting);
    ASSERT_EQ(result.copied.size(), 1);
    EXPECT_EQ(result.copied[0].pedido, 1234);
    QList<int> failed;
    for (const CentralCopyResult::Failed &f : result.failed)
        failed << f.pedido;
    EXPECT_EQ(failed, QList<int>({1236, 1239}));
    EXPECT_EQ(centralOrdersAfterStop(), QStringList{"1>1234:3/4/2"});
}

// Order 1236 came from the central office, where it is order 1236 of the same sales person, and
// was made an order of this computer: sent, it takes the place of the central office's own (its
// manufacturer's and sender's numbers and what its invoices moved kept) after a Yes, as many
// times as it changes; invoiced, loaded, open in an order window there or not let go, that order
// stays and 1236 is refused, named. Once the central office no longer has it, it is a new order.
TEST_F(CentralCopy, ACentralOrderMadeLocalTakesThePlaceOfTheCentralOfficesOwnOrIsRefusedNamingIt)
{
    prepareCentral({QStringLiteral("insert into CAPPED (PEDIDO, PEDIDOVENDEDOR) values (500, 9)"),
                    QStringLiteral("insert into CAPPED (PEDIDO, PEDIDOREP, PEDIDOVENDEDOR, CODIGOVENDEDOR, CODIGOCLIENTE, "
                                   "VALORPEDIDO, VALORENTREGUE, SALDOPEDIDO, LANCADO, SEL) "
                                   "values (1236, 'R-9', 55, 4, 160, 99, 10, 89, 0, ' ')"),
                    QStringLiteral("insert into IMPPED (PEDIDO, FORNECEDOR, CLASSE, SEQUSUARIO, COR, SEQ, ITEM, PRODUTO) "
                                   "values (1236, 7, 1, 1, 'Velha', 1, 1, 'VELHO')")});
    FbConnection &local = dm().DalmorQuib;
    makeLocalOrder(local, 1236);
    const auto localValue = [&local] {
        return Statement(local, QStringLiteral("select VALORPEDIDO from CAPPED where PEDIDO = 1236")).scalar().toDouble();
    };
    // The central office's 1236 as "PEDIDOREP|PEDIDOVENDEDOR|VALORPEDIDO|VALORENTREGUE|SALDOPEDIDO|its products".
    const auto centralOrder = [this] {
        return centralValue(QStringLiteral("select PEDIDOREP || '|' || PEDIDOVENDEDOR || '|' || cast(VALORPEDIDO as numeric(18,2)) "
                                           "|| '|' || cast(VALORENTREGUE as numeric(18,2)) || '|' || "
                                           "cast(SALDOPEDIDO as numeric(18,2)) || '|' || (select list(PRODUTO) from IMPPED i "
                                           "where i.PEDIDO = c.PEDIDO) from CAPPED c where PEDIDO = 1236"))
            .toString();
    };
    const auto money = [](double value) { return QString::number(value, 'f', 2); };
    const QString untouched = QStringLiteral("R-9|55|99.00|10.00|89.00|VELHO");
    CentralOrderCopy copy(local, central);
    QList<int> asked;
    bool yes = false;
    copy.confirmaSubstituicao = [&asked, &yes](int pedido) {
        asked << pedido;
        return yes;
    };
    const auto failure = [](const CentralCopyResult &result) {
        return result.failed.size() == 1 && result.failed[0].pedido == 1236 ? result.failed[0].error : QStringLiteral("?");
    };

    const struct {
        const char *what;
        const char *before;
        const char *after;
        QString refusal;
    } refused[] = {
        {"invoiced",
         "insert into NFPED (REP, NF, PEDIDO, VALOR, DATAPEDIDO, COMISSAODIGITADA, DATAFATURAMENTO, CODCLI) "
         "values (7, '123', 1236, 99, current_date, 0, current_date, 160)",
         "delete from NFPED",
         CentralOrderCopy::settledRefusal(1236, QStringLiteral("Pedido com faturamento - Estorne o ciclo - depois elimine"))},
        {"loaded", "insert into LOTEEFETIVADO (ID, PEDIDO, PRODUTO, LOTE, CARGA, ITEMPED) values (1, 1236, 'BOTA-1', 'L1', 1, 1)",
         "delete from LOTEEFETIVADO",
         CentralOrderCopy::settledRefusal(1236, QStringLiteral("Pedido com BAIXA DO LOTE NA OREDEM DE CARGA. LOTE(S): L1 (PRODUTO BOTA-1)"))},
        {"open there", "update CAPPED set SEL = 'U' where PEDIDO = 1236", "update CAPPED set SEL = ' ' where PEDIDO = 1236",
         CentralOrderCopy::inUseRefusal(1236)},
    };
    for (const auto &r : refused) {
        SCOPED_TRACE(r.what);
        Statement(central, QLatin1String(r.before)).exec();
        const CentralCopyResult result = copy.copy({1236});
        EXPECT_TRUE(asked.isEmpty()) << "nothing to ask about";
        EXPECT_EQ(failure(result), r.refusal);
        EXPECT_TRUE(result.copied.isEmpty());
        EXPECT_EQ(centralOrder(), untouched);
        Statement(central, QLatin1String(r.after)).exec();
    }

    CentralCopyResult result = copy.copy({1236});
    EXPECT_EQ(asked, QList<int>{1236});
    EXPECT_EQ(failure(result), CentralOrderCopy::declinedRefusal(1236));
    EXPECT_EQ(centralOrder(), untouched);

    // Replaced, then replaced again once changed (its item's price, and the order calculated
    // again); sent unchanged, nothing happens.
    yes = true;
    for (const bool changed : {false, true}) {
        SCOPED_TRACE(changed);
        if (changed) {
            Statement(local, QStringLiteral("update IMPPED set VALORDIGITADO = 52.4 where PEDIDO = 1236")).exec();
            calculate(1236);
        }
        asked.clear();
        result = copy.copy({1236});
        EXPECT_EQ(asked, QList<int>{1236});
        ASSERT_TRUE(result.failed.isEmpty()) << result.failed.first().error.toStdString();
        ASSERT_EQ(result.copied.size(), 1);
        EXPECT_EQ(result.copied[0].pedidoCentral, 1236);
        EXPECT_EQ(centralOrder(), QStringLiteral("R-9|55|%1|10.00|%2|BOTA-1").arg(money(localValue()), money(localValue() - 10)));
        EXPECT_EQ(centralValue(QStringLiteral("select count(*) from CAPPED")).toInt(), 2) << "one order, not a second one";
        EXPECT_EQ(centralValue(QStringLiteral("select count(*) from PERMUL where PEDIDO = 1236")).toInt(),
                  Statement(local, QStringLiteral("select count(*) from PERMUL where PEDIDO = 1236")).scalar().toInt());
    }
    asked.clear();
    result = copy.copy({1236});
    EXPECT_TRUE(asked.isEmpty());
    EXPECT_EQ(result.skipped, QList<int>{1236});
    EXPECT_EQ(centralValue(QStringLiteral("select count(*) from CAPPED")).toInt(), 2);

    for (const char *table : {"PERMUL", "IMPPED", "CAPPED"})
        Statement(central, QStringLiteral("delete from %1 where PEDIDO = 1236").arg(QLatin1String(table))).exec();
    result = copy.copy({1236});
    ASSERT_EQ(result.copied.size(), 1);
    EXPECT_EQ(result.copied[0].pedidoCentral, 501);
    EXPECT_EQ(centralValue(QStringLiteral("select PEDIDOVENDEDOR from CAPPED where PEDIDO = 501")).toInt(), 1236);
}

// The central office's order 990 was stored here as 1236, this computer's own order holding 990 at
// the time, and made an order of this computer: it takes the place of the central office's 990,
// found by the central office's number it keeps, not by the number it has here.
TEST_F(CentralCopy, ACentralOrderStoredHereUnderAnotherNumberGoesBackInThePlaceOfItsCentralNumber)
{
    prepareCentral({QStringLiteral("insert into CAPPED (PEDIDO, PEDIDOREP, PEDIDOVENDEDOR, CODIGOVENDEDOR, CODIGOCLIENTE, "
                                   "VALORPEDIDO, VALORENTREGUE, SALDOPEDIDO, LANCADO, SEL) "
                                   "values (990, 'R-9', 55, 4, 160, 99, 0, 99, 0, ' ')"),
                    QStringLiteral("insert into CAPPED (PEDIDO, PEDIDOVENDEDOR, CODIGOVENDEDOR) values (1236, 8, 4)")});
    FbConnection &local = dm().DalmorQuib;
    markOrdersFromCentral(local, {1236});
    recordCentralNumber(local, 1236, 990);
    makeLocalOrder(local, 1236);
    CentralOrderCopy copy(local, central);
    QList<int> asked;
    copy.confirmaSubstituicao = [&asked](int pedido) {
        asked << pedido;
        return true;
    };

    const CentralCopyResult result = copy.copy({1236});
    EXPECT_EQ(asked, QList<int>{1236});
    ASSERT_TRUE(result.failed.isEmpty()) << result.failed.first().error.toStdString();
    ASSERT_EQ(result.copied.size(), 1);
    EXPECT_EQ(result.copied[0].pedidoCentral, 990);
    EXPECT_EQ(centralValue(QStringLiteral("select count(*) from CAPPED")).toInt(), 2) << "no third order";
    EXPECT_EQ(centralValue(QStringLiteral("select PEDIDOVENDEDOR from CAPPED where PEDIDO = 1236")).toInt(), 8)
        << "the central office's own 1236 untouched";
}

// An order goes under the central office's client who is its client's person. Registered here:
// MEU CLIENTE NOVO, at a code the central office gave another person, and SEM NÚMERO, without a
// CPF/CNPJ, at a code the central office has no client of: neither order is copied, each named
// with how to send it. LOJA CONHECIDA, registered here too, is the central office's client 300
// by its CNPJ: its order goes under 300. The central office's own client 160: copied as before.
TEST_F(CentralCopy, AnOrderGoesOnlyUnderTheCentralOfficesClientOfTheSamePerson)
{
    const int novo = ClientRecord(dm()).insert({{QStringLiteral("NOME"), QStringLiteral("MEU CLIENTE NOVO")},
                                                {QStringLiteral("CGC"), QStringLiteral("11.444.777/0001-61")}});
    const int conhecida = ClientRecord(dm()).insert({{QStringLiteral("NOME"), QStringLiteral("LOJA CONHECIDA")},
                                                     {QStringLiteral("CGC"), QStringLiteral("22.333.444/0001-81")}});
    const int semNumero = ClientRecord(dm()).insert({{QStringLiteral("NOME"), QStringLiteral("SEM NÚMERO")},
                                                     {QStringLiteral("CGC"), QStringLiteral("  .   .   /    -  ")}});
    {
        const std::unique_ptr<TDMTab> centralDm = centralSet.dataModule();
        registerClient(*centralDm, novo, QStringLiteral("OUTRA PESSOA CENTRAL"), QStringLiteral("33.444.555/0001-81"));
        registerClient(*centralDm, 300, QStringLiteral("LOJA CONHECIDA LTDA"), QStringLiteral("22.333.444/0001-81"));
    }
    addOrder(1240, novo);
    addOrder(1241, conhecida);
    addOrder(1242, semNumero);

    CentralOrderCopy copy(dm().DalmorQuib, central);
    const CentralCopyResult result = copy.copy({1240, 1241, 1242, 1236});
    copiesTypedByTotal(result);

    QStringList failed;
    for (const CentralCopyResult::Failed &f : result.failed)
        failed << QStringLiteral("%1: %2").arg(f.pedido).arg(f.error);
    EXPECT_EQ(failed,
              (QStringList{QStringLiteral("1240: O CLIENTE %1 - MEU CLIENTE NOVO NÃO ESTÁ NA CENTRAL (NA CENTRAL O CÓDIGO %1 É DE "
                                          "OUTRO CLIENTE, OUTRA PESSOA CENTRAL) - ENVIE O PEDIDO EM UM PACOTE, QUE LEVA O "
                                          "CADASTRO DO CLIENTE, OU ATUALIZE ESTE COMPUTADOR PELO SERVIDOR ANTES DE ENVIÁ-LO")
                               .arg(novo),
                           QStringLiteral("1242: O CLIENTE %1 - SEM NÚMERO NÃO ESTÁ NA CENTRAL (A CENTRAL NÃO TEM CLIENTE DE "
                                          "CÓDIGO %1) - ENVIE O PEDIDO EM UM PACOTE, QUE LEVA O CADASTRO DO CLIENTE, OU "
                                          "ATUALIZE ESTE COMPUTADOR PELO SERVIDOR ANTES DE ENVIÁ-LO")
                               .arg(semNumero)}));
    QStringList copied;
    for (const CentralCopyResult::Copied &c : result.copied)
        copied << QStringLiteral("%1>%2").arg(c.pedido).arg(c.pedidoCentral);
    EXPECT_EQ(copied, (QStringList{QStringLiteral("1241>1"), QStringLiteral("1236>2")}));
    EXPECT_EQ(centralValue(QStringLiteral("select list(PEDIDOVENDEDOR || '>' || CODIGOCLIENTE, ' ') from "
                                          "(select PEDIDOVENDEDOR, CODIGOCLIENTE from CAPPED order by PEDIDO)"))
                  .toString(),
              QStringLiteral("1241>300 1236>160"))
        << "no order is filed under another person";
    EXPECT_EQ(Statement(dm().DalmorQuib, QStringLiteral("select CODIGOCLIENTE from CAPPED where PEDIDO = 1241")).scalar().toInt(),
              conhecida)
        << "nothing local is written";
    EXPECT_THROW(copy.copyOrder(1240), DbError);
    EXPECT_EQ(centralValue(QStringLiteral("select count(*) from CAPPED")).toInt(), 2);
}

// Clients without a number here, as the update file brought them: their names with "?" for the
// Greek letters its code page lacks. The central office has since registered each one's CNPJ.
// ΔΕΛΤΑ's order goes under the central office's ΔΕΛΤΑ, whose name the "?" one stands for; at the
// code of the other, the central office holds ΓΑΜΜΑ, whose name it does not stand for: that order
// is not copied, named.
TEST_F(CentralCopy, AClientWhoseNameCameWithQuestionMarksIsTheCentralOfficesClientOfThatNameOnly)
{
    const QString noNumber = QStringLiteral("00.000.000/0000-00");
    const QString delta = QStringLiteral("ΔΕΛΤΑ ΥΠΟΔΗΜΑΤΑ LTDA");
    const QString beta = QStringLiteral("ΒΗΤΑ ΕΝΔΥΜΑΤΑ LTDA");
    insert(QStringLiteral("CLIENTE"), {{"CODIGO", 181}, {"NOME", throughWindows1252(delta)}, {"CGC", noNumber}, {"SITUACAO", 0}});
    insert(QStringLiteral("CLIENTE"), {{"CODIGO", 182}, {"NOME", throughWindows1252(beta)}, {"CGC", noNumber}, {"SITUACAO", 0}});
    {
        const std::unique_ptr<TDMTab> centralDm = centralSet.dataModule();
        registerClient(*centralDm, 181, delta, QStringLiteral("33.444.555/0001-81"));
        registerClient(*centralDm, 182, QStringLiteral("ΓΑΜΜΑ ΠΑΠΟΥΤΣΙΑ LTDA"), QStringLiteral("11.444.777/0001-61"));
    }
    addOrder(1243, 181);
    addOrder(1244, 182);

    CentralOrderCopy copy(dm().DalmorQuib, central);
    const CentralCopyResult result = copy.copy({1243, 1244});
    copiesTypedByTotal(result);
    ASSERT_EQ(result.failed.size(), 1);
    EXPECT_EQ(result.failed[0].pedido, 1244);
    EXPECT_TRUE(result.failed[0].error.contains(QStringLiteral("NA CENTRAL O CÓDIGO 182 É DE OUTRO CLIENTE, ΓΑΜΜΑ ΠΑΠΟΥΤΣΙΑ LTDA")))
        << result.failed[0].error.toStdString();
    EXPECT_EQ(centralValue(QStringLiteral("select list(PEDIDOVENDEDOR || '>' || CODIGOCLIENTE, ' ') from "
                                          "(select PEDIDOVENDEDOR, CODIGOCLIENTE from CAPPED order by PEDIDO)"))
                  .toString(),
              QStringLiteral("1243>181"));
}

TEST_F(CentralCopy, TheWindowCopiesTheMarkedOrdersAndAsksBeforeASecondCopy)
{
    QSettings settings(QStringLiteral("RepQuib"), QStringLiteral("RepQuib"));
    settings.setValue(QStringLiteral("Central/Porta"), server.port());
    settings.setValue(QStringLiteral("Central/Senha"), LocalFirebirdServer::kPassword);
    QStringList questions;
    setQuestionHandler([&questions](const QString &text, bool) {
        questions << text;
        return Answer::No;
    });
    NoticeCatcher catcher;
    {
        TRepForDet092 window(dm());
        window.linhaSeisArqDir = centralSet.path(Database::Main);
        window.show();
        ASSERT_TRUE(QTest::qWaitFor([&window] { return window.JaFez == 1; }));
        EXPECT_EQ(window.windowTitle(), QStringLiteral("Envia ped. para a central por AMAZON-092"));
        EXPECT_EQ(window.CadGruCli->text(), QStringLiteral("Enviar para AMAZON"));
        EXPECT_EQ(window.Periodo->rotulo(1)->text(), QStringLiteral("Data inicial (data do pedido)"));
        EXPECT_EQ(window.Periodo->rotulo(2)->text(), QStringLiteral("Data final (data do pedido)"));
        window.Executa->click();
        window.SpeedButton9->click(); // "Tira Seleção"
        for (int i = 0; i < window.TCapPed().quantidade(); ++i) {
            window.TCapPed().irPara(i);
            if (window.pedidoAtual() == 1236 || window.pedidoAtual() == 1239)
                window.DBGrid1DblClick();
        }
        window.CadGruCli->click();
        EXPECT_EQ(catcher.notices, QStringList{QStringLiteral("PEDIDO(S) ENVIADO(S) PARA O AMAZON ")});
        EXPECT_EQ(window.TCapPed().quantidade(), 2) << "the list shows the orders sent, still marked";

        catcher.notices.clear();
        window.CadGruCli->click();
        EXPECT_EQ(questions.size(), 2);
        EXPECT_EQ(catcher.notices, QStringList{avisoNenhumEnviado()});
    }
    setQuestionHandler({});
    settings.remove(QStringLiteral("Central"));
    EXPECT_EQ(centralValue(QStringLiteral("select count(*) from CAPPED")).toInt(), 2);
    EXPECT_EQ(centralValue(QStringLiteral("select PEDIDOVENDEDOR from CAPPED where PEDIDO = 2")).toInt(), 1239);
    allowOrderTypedByItsTotal(centralSet.folder(), 2); // 1239's copy
    EXPECT_EQ(bordero(1236), 0) << "nothing local is written";
}

// The central office's master data lies beside its order database, written as the server writes
// its paths; an alias of the server's names no folder, and so no master data.
TEST(CentralDatabaseSettings, TheMasterDataLiesInTheFolderOfTheCentralDatabase)
{
    const struct {
        const char *central;
        std::optional<QString> master;
    } cases[] = {
        {"/dados/central/DALMORQUIB_FB.FDB", QStringLiteral("/dados/central/DALMORQUIBTRANS_FB.FDB")},
        {"C:\\DistribuidoraQuib\\DadosFB\\DALMORQUIB_FB.FDB", QStringLiteral("C:\\DistribuidoraQuib\\DadosFB\\DALMORQUIBTRANS_FB.FDB")},
        {"  D:/Nuvem\\Central\\pedidos.fdb ", QStringLiteral("D:/Nuvem\\Central\\DALMORQUIBTRANS_FB.FDB")},
        {"central", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto &c : cases)
        EXPECT_EQ(CentralMasterData::pathBeside(QString::fromLatin1(c.central)), c.master) << c.central;
}

TEST(CentralDatabaseSettings, LineSixOfArqDirWinsWhenNotEmptyAndTheTypedPasswordIsSealed)
{
    QSettings settings(QStringLiteral("RepQuib"), QStringLiteral("RepQuib"));
    settings.setValue(QStringLiteral("Central/Servidor"), QStringLiteral("central.example"));
    settings.setValue(QStringLiteral("Central/Senha"), QStringLiteral("senha-digitada"));
    CentralDatabase central = CentralDatabase::fromSettings(QStringLiteral("/dados/central.fdb"), QStringLiteral(" "));
    EXPECT_EQ(central.database, QStringLiteral("/dados/central.fdb"));
    EXPECT_EQ(central.server, QStringLiteral("central.example"));
    EXPECT_EQ(central.port, 3050);
    EXPECT_EQ(central.password, QStringLiteral("senha-digitada"));
    EXPECT_NE(settings.value(QStringLiteral("Central/Senha")).toString(), QStringLiteral("senha-digitada"));
    central = CentralDatabase::fromSettings(QStringLiteral("/dados/central.fdb"), QStringLiteral("/outro/c.fdb"));
    EXPECT_EQ(central.database, QStringLiteral("/outro/c.fdb"));
    EXPECT_EQ(central.password, QStringLiteral("senha-digitada")) << "read back from its sealed form";
    settings.remove(QStringLiteral("Central"));
}

} // namespace repquib::testing
