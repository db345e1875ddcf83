// Putting an order back from the XML copy that the order window keeps of it.
#include "data/dmtab.h"
#include "data/db_error.h"
#include "data/statement.h"
#include "exchange/central_order_search.h"
#include "exchange/client_moves.h"
#include "orders/central_order_mark.h"
#include "orders/order_deletion.h"
#include "orders/order_recovery.h"
#include "orders/order_recovery_window_041.h"
#include "orders/order_xml_copy.h"
#include "platform/error_dialog.h"
#include "tests/exchange/calculated_order.h"
#include "tests/exchange/order_tables_fixture.h"
#include "tests/notice_catcher.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>

namespace repquib::testing {
namespace {

// The client of the orders the copies are made of.
constexpr int kClient = 3;

class OrderRecoveryTest : public OrderTablesFixture {
protected:
    void SetUp() override
    {
        OrderTablesFixture::SetUp();
        // Its pad number and programming date come back with it.
        addOrder(target(), 1234, kClient, {{"VALORPEDIDO", 1580.0}, {"PEDIDOVENDEDOR", 77}, {"PEDSEQREP", 31},
                                           {"DATAPROGRAMACAO", QDate(2026, 12, 24)}});
        addItem(target(), 1234, 1, QStringLiteral("SAND-101"), QStringLiteral("Preto"), 1);
        addItem(target(), 1234, 2, QStringLiteral("SAND-101"), QStringLiteral("Preto"), 2);
        addItem(target(), 1234, 1, QStringLiteral("SAND-102"), QStringLiteral("."), 3);
        addItemDiscount(target(), 1234, 1, QStringLiteral("SAND-101"), QStringLiteral("Preto"), 1, 10);
        addItemDiscount(target(), 1234, 3, QStringLiteral("SAND-102"), QStringLiteral("*"), 1, 7.5);
        insert(target(), QStringLiteral("PERMULFIN"), {{"PEDIDO", 1234}, {"SEQ", 1}, {"PERCENTUAL", 10}});
        addOrder(target(), 1235, kClient); // another order, never touched
        addItem(target(), 1235, 1, QStringLiteral("X"), QStringLiteral("Azul"), 1);
        before = orderRows(1234);
        other = orderRows(1235);
        paths = OrderXmlCopy(target(), copies.path()).write(1234, QStringLiteral("Observação de observacao\r\nsegunda linha"),
                                                            QLatin1Char(','));
        ASSERT_EQ(QFileInfo(paths.at(0)).fileName(), QStringLiteral("P1234_1580,00.xml"));
    }

    std::vector<std::vector<QVariantMap>> orderRows(int pedido)
    {
        std::vector<std::vector<QVariantMap>> all;
        for (const char *table : {"CAPPED", "IMPPED", "PERMUL", "PERMULFIN"})
            all.push_back(rows(target(), QLatin1String(table), pedido));
        return all;
    }

    // The order as the user left it after the copy: other values, an item more, one less.
    void changeTheOrder()
    {
        Statement(target().DalmorQuib, QStringLiteral("update CAPPED set VALORPEDIDO = 99, COMPRADOR = 'Outro' where PEDIDO = 1234")).exec();
        Statement(target().DalmorQuib, QStringLiteral("delete from IMPPED where PEDIDO = 1234 and ITEM = 2")).exec();
        Statement(target().DalmorQuib, QStringLiteral("delete from PERMULFIN where PEDIDO = 1234")).exec();
        addItem(target(), 1234, 1, QStringLiteral("NOVO"), QStringLiteral("Verde"), 4);
        addItemDiscount(target(), 1234, 4, QStringLiteral("NOVO"), QStringLiteral("Verde"), 1, 2);
    }

    void damage(int file, const QByteArray &bytes)
    {
        QFile f(paths.at(file));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }

    QTemporaryDir copies;
    QStringList paths; // P, ITEM, CPMF, IPM
    std::vector<std::vector<QVariantMap>> before;
    std::vector<std::vector<QVariantMap>> other;
};

TEST(OrderCopyNames, TheHeaderFileNamesTheOrderAndItsThreeCompanions)
{
    const auto files = OrderCopyFiles::fromHeaderPath(QStringLiteral("/copias/P1234_1580,00.xml"));
    ASSERT_TRUE(files);
    EXPECT_EQ(files->pedido, 1234);
    EXPECT_EQ(files->items, QStringLiteral("/copias/ITEM1234_1580,00.xml"));
    EXPECT_EQ(files->itemDiscounts, QStringLiteral("/copias/IPM1234_1580,00.xml"));
    EXPECT_EQ(files->orderDiscounts, QStringLiteral("/copias/CPMF1234_1580,00.xml"));
    EXPECT_EQ(OrderCopyFiles::fromHeaderPath(QStringLiteral("/c/P7_10,00.xml"))->pedido, 7);
    for (const char *bad : {"/c/P_10,00.xml", "/c/Pabc_1.xml", "/c/X7_10,00.xml", "/c/P7.xml", "/c/P7_10,00.txt",
                            "/c/P0_1,00.xml", "/c/P12345678901_1,00.xml", "/c/ITEM7_10,00.xml"})
        EXPECT_FALSE(OrderCopyFiles::fromHeaderPath(QLatin1String(bad))) << bad;
}

TEST_F(OrderRecoveryTest, TheOrderComesBackAsItsCopyHoldsItAndTwiceIsOnce)
{
    changeTheOrder();
    OrderRecovery(target()).recover(paths.at(0));
    EXPECT_EQ(orderRows(1234), before);
    OrderRecovery(target()).recover(paths.at(0));
    EXPECT_EQ(orderRows(1234), before);
    EXPECT_EQ(orderRows(1235), other);
}

TEST_F(OrderRecoveryTest, AnOrderNoLongerStoredIsInsertedAnew)
{
    for (const char *table : {"PERMUL", "PERMULFIN", "IMPPED", "CAPPED"})
        Statement(target().DalmorQuib, QStringLiteral("delete from %1 where PEDIDO = 1234").arg(QLatin1String(table))).exec();
    OrderRecovery(target()).recover(paths.at(0));
    EXPECT_EQ(orderRows(1234), before);
}

// An order not posted yet, 10 pieces typed at 100,00 with 1,50 off a piece and 25,00 off the
// order (960,00), comes back from its copy whole, though the copy does not hold an item's discount
// in value per piece: its unit price of 98,50 tells it.
TEST_F(OrderRecoveryTest, AnItemsDiscountInValuePerPieceComesBackThoughTheCopyDoesNotHoldIt)
{
    const QString remark = QStringLiteral("Observação de observacao\r\nsegunda linha");
    addOrder(target(), 1236, kClient, {{"VALORENTREGUE", 0.0}});
    addItemWithValueDiscount(target(), 1236, 10, 100.0, 1.5);
    calculateAsMade(target(), 1236);
    const std::vector<std::vector<QVariantMap>> calculated = orderRows(1236);
    ASSERT_DOUBLE_EQ(calculated[0].at(0).value(QStringLiteral("VALORPEDIDO")).toDouble(), 960.0);
    QTemporaryDir folder;
    const QString copy = OrderXmlCopy(target(), folder.path()).write(1236, remark, QLatin1Char(',')).at(0);
    Statement(target().DalmorQuib, QStringLiteral("delete from IMPPED where PEDIDO = 1236")).exec();

    OrderRecovery(target()).recover(copy);

    EXPECT_EQ(orderRows(1236), calculated);
}

// An order received from the central office and one of the central office's made local here come
// back from their copies with their marks, as does an order taken here without any: the first is
// still the central office's, kept off the list of orders to send, with the central office's
// number it was stored here without and the moment it came here; the second is still known by the central office's number, so
// that the central office replaces its own order with it.
TEST_F(OrderRecoveryTest, AnOrderOfTheCentralOfficeComesBackWithItsMarks)
{
    FbConnection &main = target().DalmorQuib;
    const QDate day(2026, 11, 20);
    for (int pedido : {1240, 1241, 1242}) {
        addOrder(target(), pedido, kClient, {{"DATAPEDIDO", day}});
        addItem(target(), pedido, 1, QStringLiteral("SAND-101"), QStringLiteral("Preto"), 1);
    }
    markOrdersFromCentral(main, {1240, 1241}, QDateTime(day, QTime(9, 30, 15, 250)));
    recordCentralNumber(main, 1240, 990);
    makeLocalOrder(main, 1241);
    const auto marks = [&main](int pedido) {
        const CentralOrderMarks read = centralOrderMarks(main, pedido);
        return QStringLiteral("%1 %2/%3/%4 %5")
            .arg(pedido)
            .arg(read.fromCentral)
            .arg(read.madeLocal)
            .arg(read.centralNumber)
            .arg(read.arrived.toString(QStringLiteral("dd/MM/yyyy hh:mm:ss.zzz")));
    };
    const auto toSend = [this, day] {
        ListaPedidos lista(colunasEnvioCentral());
        PesquisaPedidos(target(), lista, pesquisaEnvioCentral({day, day, 0, 0}));
        QList<int> listed;
        for (int i = 0; i < lista.quantidade(); ++i)
            listed << lista.linha(i).PEDIDO;
        return listed;
    };
    // When it came from the central office stays with the first; the second is this computer's now.
    const QStringList marked{QStringLiteral("1240 1/0/990 20/11/2026 09:30:15.250"), QStringLiteral("1241 0/1/0 "),
                             QStringLiteral("1242 0/0/0 ")};
    ASSERT_EQ((QStringList{marks(1240), marks(1241), marks(1242)}), marked);
    ASSERT_EQ(toSend(), (QList<int>{1241, 1242}));

    QTemporaryDir folder;
    for (int pedido : {1240, 1241, 1242}) {
        const QString copy = OrderXmlCopy(target(), folder.path()).write(pedido, QString(), QLatin1Char(',')).at(0);
        OrderRecovery(target()).recover(copy);
    }

    EXPECT_EQ((QStringList{marks(1240), marks(1241), marks(1242)}), marked);
    EXPECT_EQ(toSend(), (QList<int>{1241, 1242}));
}

// A copy written before the order's client moved to another code (an update gave its code to
// another person, then found its person under a third code) puts the order back on the code it
// has moved to, not on the old one, now another person's; an order that never moved comes back
// on the code its copy names.
TEST_F(OrderRecoveryTest, ACopyWrittenBeforeItsClientMovedFollowsTheMoves)
{
    FbConnection &main = target().DalmorQuib;
    insert(target(), QStringLiteral("CLIENTE"), {{"CODIGO", 5}, {"NOME", "LOJA CINCO"}});
    Statement(main, QStringLiteral("update CAPPED set CODIGOCLIENTE = 5 where PEDIDO = 1234")).exec();
    QTemporaryDir before, between;
    const QString beforeMoves = OrderXmlCopy(target(), before.path()).write(1234, QString(), QLatin1Char(',')).at(0);
    const auto move = [&main](const ClientMove &clientMove) {
        FbTransaction transaction(main);
        applyClientMoves(main, {clientMove});
        transaction.commit();
    };
    move({5, QStringLiteral("LOJA CINCO"), {1234}, ClientMove::Kind::ToFreeCode, 40});
    Statement(main, QStringLiteral("update CLIENTE set NOME = 'OUTRA PESSOA' where CODIGO = 5")).exec(); // as the update stores it
    Statement(main, QStringLiteral("update CAPPED set CODIGOCLIENTE = 5 where PEDIDO = 1235")).exec();
    const QString betweenMoves = OrderXmlCopy(target(), between.path()).write(1234, QString(), QLatin1Char(',')).at(0);
    const QString neverMoved = OrderXmlCopy(target(), between.path()).write(1235, QString(), QLatin1Char(',')).at(0);
    insert(target(), QStringLiteral("CLIENTE"), {{"CODIGO", 20}, {"NOME", "LOJA CINCO"}});
    move({40, QStringLiteral("LOJA CINCO"), {1234}, ClientMove::Kind::ToSamePerson, 20});

    const auto clientOf = [&main](int pedido) {
        return Statement(main, QStringLiteral("select CODIGOCLIENTE from CAPPED where PEDIDO = ?")).scalar({pedido}).toInt();
    };
    for (const QString &copy : {beforeMoves, betweenMoves}) {
        OrderRecovery(target()).recover(copy);
        EXPECT_EQ(clientOf(1234), 20) << copy.toStdString();
    }
    OrderRecovery(target()).recover(neverMoved);
    EXPECT_EQ(clientOf(1235), 5);
}

// An order deleted takes the record of its moves with it: a later order of the same number, of
// the client who holds the old code now, comes back from its copy on that client, not on the
// code the deleted order once moved to.
TEST_F(OrderRecoveryTest, ALaterOrderOfADeletedOrdersNumberFollowsNoneOfItsMoves)
{
    FbConnection &main = target().DalmorQuib;
    insert(target(), QStringLiteral("CLIENTE"), {{"CODIGO", 5}, {"NOME", "LOJA CINCO"}});
    Statement(main, QStringLiteral("update CAPPED set CODIGOCLIENTE = 5 where PEDIDO = 1234")).exec();
    {
        FbTransaction transaction(main);
        applyClientMoves(main, {{5, QStringLiteral("LOJA CINCO"), {1234}, ClientMove::Kind::ToFreeCode, 40}});
        transaction.commit();
    }
    Statement(main, QStringLiteral("update CLIENTE set NOME = 'OUTRA PESSOA' where CODIGO = 5")).exec(); // as the update stores it
    OrderDeletion(target()).EliminaPedido(1234);
    addOrder(target(), 1234, 5, {{"VALORPEDIDO", 250.0}});
    addItem(target(), 1234, 1, QStringLiteral("SAND-101"), QStringLiteral("Preto"), 1);
    QTemporaryDir later;
    const QString copy = OrderXmlCopy(target(), later.path()).write(1234, QString(), QLatin1Char(',')).at(0);

    OrderRecovery(target()).recover(copy);

    EXPECT_EQ(Statement(main, QStringLiteral("select CODIGOCLIENTE from CAPPED where PEDIDO = 1234")).scalar().toInt(), 5);
}

TEST_F(OrderRecoveryTest, ADamagedOrMissingFileOrAnotherOrdersRowLeavesTheOrderUntouched)
{
    changeTheOrder();
    const std::vector<std::vector<QVariantMap>> changed = orderRows(1234);
    QByteArray items;
    {
        QFile f(paths.at(1));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        items = f.readAll();
    }
    struct Case {
        const char *name;
        int file;
        QByteArray bytes; // empty: removed
        const char *named;
    };
    QByteArray otherOrder = items;
    otherOrder.replace("PEDIDO=\"1234\"", "PEDIDO=\"1235\"");
    QByteArray longColour = items;
    longColour.replace("COR=\"Preto\"", "COR=\"" + QByteArray(31, 'P') + "\"");
    const Case cases[] = {
        {"cut", 1, items.left(items.size() / 2), "ITEM1234_1580,00.xml"},
        {"other order", 1, otherOrder, "ITEM1234_1580,00.xml"},
        {"colour too long", 1, longColour, "ITEM1234_1580,00.xml"},
        {"missing", 3, QByteArray(), "IPM1234_1580,00.xml"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        if (c.bytes.isEmpty())
            QFile::remove(paths.at(c.file));
        else
            damage(c.file, c.bytes);
        try {
            OrderRecovery(target()).recover(paths.at(0));
            ADD_FAILURE() << "recovered";
        } catch (const OrderRecoveryError &error) {
            EXPECT_TRUE(error.message().contains(QLatin1String(c.named))) << error.what();
        }
        EXPECT_EQ(orderRows(1234), changed);
        damage(1, items);
    }
}

TEST_F(OrderRecoveryTest, AnOrderOpenInAnOrderWindowIsRefusedNamingIt)
{
    changeTheOrder();
    Statement(target().DalmorQuib, QStringLiteral("update CAPPED set SEL = 'U' where PEDIDO = 1234")).exec();
    const std::vector<std::vector<QVariantMap>> inUse = orderRows(1234);
    try {
        OrderRecovery(target()).recover(paths.at(0));
        ADD_FAILURE() << "recovered";
    } catch (const OrderRecoveryError &error) {
        EXPECT_EQ(error.message(), OrderRecovery::inUseMessage(1234));
        EXPECT_TRUE(error.message().contains(QStringLiteral("1234")));
    }
    EXPECT_EQ(orderRows(1234), inUse);
}

TEST_F(OrderRecoveryTest, AnItemTheDatabaseRefusesRollsTheWholeRecoveryBack)
{
    changeTheOrder();
    const std::vector<std::vector<QVariantMap>> changed = orderRows(1234);
    QFile f(paths.at(1));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    QByteArray items = f.readAll();
    f.close();
    // The second row takes the key of the first.
    items.replace("SEQUSUARIO=\"12\"", "SEQUSUARIO=\"11\"");
    items.replace("SEQ=\"2\"", "SEQ=\"1\"");
    damage(1, items);
    EXPECT_THROW(OrderRecovery(target()).recover(paths.at(0)), DbError);
    EXPECT_EQ(orderRows(1234), changed);
}

TEST_F(OrderRecoveryTest, TheWindowStartsInTheCopyFolderAndTellsTheOrderCameBack)
{
    changeTheOrder();
    QStringList errors;
    setErrorDialogHandler([&errors](const QString &text) { errors << text; });
    TRepForDet041 window(target());
    EXPECT_EQ(window.TitleLabel->text(), QStringLiteral("RECUPERA PEDIDOS - 041"));
    EXPECT_TRUE(window.Memo1->isReadOnly());
    EXPECT_TRUE(window.Memo1->toPlainText().startsWith(QStringLiteral("TODO O PEDIDO QUE FOI CALCULADO")));
    QString startedIn;
    QString chosen;
    window.AbreArq = [&](const QString &start) {
        startedIn = start;
        return chosen;
    };
    // Closing the dialog without a choice does nothing.
    window.SpeedButton1->click();
    EXPECT_EQ(startedIn, OrderXmlCopy::defaultFolder());
    EXPECT_NE(orderRows(1234), before);

    chosen = QDir(copies.path()).filePath(QStringLiteral("P1234.xml"));
    window.SpeedButton1->click();
    ASSERT_EQ(errors.size(), 1);
    EXPECT_TRUE(errors[0].contains(QStringLiteral("P1234.xml")));

    NoticeCatcher notices;
    chosen = paths.at(0);
    window.SpeedButton1->click();
    EXPECT_EQ(notices.notices, QStringList{OrderRecovery::recoveredMessage()});
    EXPECT_EQ(orderRows(1234), before);
    setErrorDialogHandler({});
}

} // namespace
} // namespace repquib::testing
