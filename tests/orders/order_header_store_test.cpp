// Storing headers: a new header's columns, the Nr Bloco counter advancing with the
// insert and only with it, and the update touching the header columns alone.
#include "orders/order_header_store.h"
#include "orders/order_loading.h"
#include "tests/orders/order_fixture.h"

#include <gtest/gtest.h>

using namespace repquib;
using repquib::testing::OrderFixture;

namespace {

// A header typed with its total, without items.
OrderHeaderValues newOrder(const OrderFixture &f, int pedido, int manufacturer)
{
    // Registers the number as an order typed by its total, so a header built here can stay without
    // items. It acts on the databases' folder, not on the values returned.
    repquib::testing::allowOrderTypedByItsTotal(f.databases().folder(), pedido);
    OrderHeaderValues v;
    v.pedido = pedido;
    v.codigoVendedor = 2;
    v.codigoCliente = 1;
    v.codigoFornecedor = manufacturer;
    v.dataPedido = QDate(2024, 5, 10);
    v.dataEntrega = QStringLiteral("20/06/2024");
    v.comprador = QStringLiteral("Ana");
    v.condicaoPagamento = QStringLiteral("30/60");
    v.colecao = QStringLiteral(".");
    v.referencia = QString();
    v.ordCom = QStringLiteral(".");
    v.valorPedido = 1234.5;
    v.observacao = QStringLiteral("Entregar à tarde");
    v.pedSeqRep = 999; // typed: a new header takes the counter's number instead
    return v;
}

} // namespace

// The counter starts at 57, so the first insert must return 58 and leave 58 both in the
// manufacturer's row and in the order. The 999 typed in newOrder must not appear anywhere.
TEST(OrderHeaderStore, ANewHeaderTakesTheNextNrBlocoAndTheNewOrderValues)
{
    OrderFixture f;
    f.addClient(1, QStringLiteral("Loja Azul")); // the new orders' client
    f.addManufacturer(5, QStringLiteral("Calçados Sul"), 57);
    OrderHeaderStore store(f.dm());
    EXPECT_EQ(store.insert(newOrder(f, 43, 5)), 58);
    EXPECT_EQ(f.manufacturerValue(5, QStringLiteral("PEDSEQ")).toInt(), 58);
    EXPECT_EQ(f.orderValue(43, QStringLiteral("PEDSEQREP")).toInt(), 58);
    EXPECT_EQ(f.orderValue(43, QStringLiteral("SEL")).toString(), QStringLiteral("."));
    EXPECT_EQ(f.orderValue(43, QStringLiteral("BORDERO")).toInt(), 0);
    EXPECT_EQ(f.orderValue(43, QStringLiteral("CANCELADO")).toInt(), 0);
    EXPECT_EQ(f.orderValue(43, QStringLiteral("MOTIVO")).toString(), QStringLiteral("."));
    EXPECT_EQ(f.orderValue(43, QStringLiteral("DESMUL")).toString(), QStringLiteral("."));
    EXPECT_EQ(f.orderValue(43, QStringLiteral("PEDIDOREP")).toString(), QStringLiteral("0"));
    EXPECT_TRUE(f.orderValue(43, QStringLiteral("DATAPROGRAMACAO")).isNull());
    EXPECT_DOUBLE_EQ(f.orderValue(43, QStringLiteral("VALORPEDIDO")).toDouble(), 1234.5);
    EXPECT_EQ(f.orderValue(43, QStringLiteral("DATAENTREGA")).toString(), QStringLiteral("20/06/2024"));
    EXPECT_EQ(f.orderValue(43, QStringLiteral("DATAPEDIDO")).toDate(), QDate(2024, 5, 10));
    // The remark is read as bytes and decoded as UTF-8, so the accented letters check the stored
    // encoding as well as the text.
    EXPECT_EQ(QString::fromUtf8(f.orderValue(43, QStringLiteral("OBSERVACAO")).toByteArray()),
              QStringLiteral("Entregar à tarde"));
    // A second order of the same manufacturer takes the following number.
    EXPECT_EQ(store.insert(newOrder(f, 44, 5)), 59);
}

// Order 43 already exists, so inserting it again fails. The counter must still be 57 afterwards,
// and the next good insert takes 58: a number used up by the failure would show as 59.
TEST(OrderHeaderStore, AFailedInsertNeitherSkipsNorRepeatsANrBloco)
{
    OrderFixture f;
    f.addManufacturer(5, QStringLiteral("Calçados Sul"), 57);
    f.addTypedOrder(43, 1, 5);
    OrderHeaderStore store(f.dm());
    EXPECT_ANY_THROW(store.insert(newOrder(f, 43, 5))); // the number is stored already
    EXPECT_EQ(f.manufacturerValue(5, QStringLiteral("PEDSEQ")).toInt(), 57);
    EXPECT_EQ(store.insert(newOrder(f, 44, 5)), 58);
}

// The two stores work through separate data modules on the same databases and take turns. The
// third insert is the telling one: had the first store remembered its own 11, it would give out 12
// again instead of 13.
TEST(OrderHeaderStore, TwoWindowsStoringAtOnceTakeDifferentNrBlocos)
{
    OrderFixture f;
    f.addClient(1, QStringLiteral("Loja Azul")); // the new orders' client
    f.addManufacturer(5, QStringLiteral("Calçados Sul"), 10);
    // Declared before the store that uses it, so it is destroyed after that store.
    auto other = f.otherComputer();
    OrderHeaderStore here(f.dm());
    OrderHeaderStore there(*other);
    EXPECT_EQ(here.insert(newOrder(f, 1, 5)), 11);
    EXPECT_EQ(there.insert(newOrder(f, 2, 5)), 12);
    EXPECT_EQ(here.insert(newOrder(f, 3, 5)), 13);
}

// The order starts with the fixture's values, such as Nr Bloco 7 and sales person 0, and the new
// values bring 12 and 2. The update must store these but leave the typed value and the
// manufacturer's counter alone.
TEST(OrderHeaderStore, TheUpdateChangesOnlyTheHeaderColumns)
{
    OrderFixture f;
    f.addManufacturer(5, QStringLiteral("Calçados Sul"), 57);
    f.addTypedOrder(43, 1, 5);
    OrderHeaderValues v = newOrder(f, 43, 5);
    v.pedSeqRep = 12;
    // Deliberately unlike the stored 1.234,50: it shows that the update does not write the value
    // and that differs does not count it.
    v.valorPedido = 1.0;
    OrderHeaderStore store(f.dm());
    EXPECT_TRUE(store.differs(v));
    store.update(v);
    EXPECT_FALSE(store.differs(v)) << "as stored, the remark and value aside";
    // A single changed header column is enough for differs to report a change.
    v.referencia = QStringLiteral("TAB-B");
    EXPECT_TRUE(store.differs(v));
    v.pedido = 44;
    EXPECT_FALSE(store.differs(v)) << "no such order";
    EXPECT_EQ(f.orderValue(43, QStringLiteral("PEDSEQREP")).toInt(), 12);
    EXPECT_EQ(f.orderValue(43, QStringLiteral("CONDICAOPAGAMENTO")).toString(), QStringLiteral("30/60"));
    EXPECT_EQ(f.orderValue(43, QStringLiteral("CODIGOVENDEDOR")).toInt(), 2);
    EXPECT_DOUBLE_EQ(f.orderValue(43, QStringLiteral("VALORPEDIDO")).toDouble(), 1234.5);
    EXPECT_EQ(f.manufacturerValue(5, QStringLiteral("PEDSEQ")).toInt(), 57);
}

// Both manufacturers have a remark, and their OBSPED differs: 1 for the first, 0 for the second.
// So it is that setting, not an empty text, that keeps the second remark out of new orders.
TEST(OrderHeaderStore, TheManufacturerRemarkStartsItsNewOrders)
{
    OrderFixture f;
    f.addManufacturer(5, QStringLiteral("Calçados Sul"), 0, 1, QStringLiteral("Frete por conta do cliente"));
    f.addManufacturer(6, QStringLiteral("Malhas Norte"), 0, 0, QStringLiteral("não usar"));
    OrderHeaderStore store(f.dm());
    QString remark;
    ASSERT_TRUE(store.manufacturerRemark(5, remark));
    EXPECT_EQ(remark, QStringLiteral("Frete por conta do cliente"));
    EXPECT_FALSE(store.manufacturerRemark(6, remark));
}

// Each order stands for one case: 43 is complete, 44 has a client with SITUACAO 1, 45 has lost its
// client and 46 names a manufacturer that was never added. Order 99 does not exist.
TEST(OrderLoading, ReadsAnOrderAndReportsWhatIsMissing)
{
    OrderFixture f;
    f.addClient(1, QStringLiteral("Loja Azul"));
    f.addClient(2, QStringLiteral("Loja Parada"), 1);
    f.addManufacturer(5, QStringLiteral("Calçados Sul"), 57);
    f.addTypedOrder(43, 1, 5);
    f.addTypedOrder(44, 2, 5);
    f.addTypedOrder(45, 9, 5);
    // Has to follow the adding of order 45, which registers client 9 itself.
    f.removeClientKeepingOrders(9);
    f.addTypedOrder(46, 1, 8);

    const LoadedOrder order = CarregaPedido(f.dm(), 43);
    EXPECT_EQ(order.outcome, LoadedOrder::Outcome::Loaded);
    EXPECT_EQ(order.clientName, QStringLiteral("Loja Azul"));
    EXPECT_EQ(order.LR, QStringLiteral("Calçados Sul"));
    // The 7, the date and the value come from the fixture's addOrder; the load turns them into the
    // text shown in the fields, with day first and a decimal comma.
    EXPECT_EQ(order.fields.PedidoRep, QStringLiteral("7"));
    EXPECT_EQ(order.fields.DataPedido, QStringLiteral("10/05/2024"));
    EXPECT_EQ(order.fields.ValTotPed, QStringLiteral("1.234,50"));
    EXPECT_EQ(order.LTotPed, QStringLiteral("R$ 1.234,50"));
    EXPECT_EQ(order.parEmp, QString(70, QLatin1Char('0'))); // the missing row was added
    // Read back from the database to show that the added flags were stored, not just returned with
    // the loaded order.
    EXPECT_EQ(f.manufacturerFlags(5), QString(70, QLatin1Char('0')));

    // An inactive client is reported through its own flag, apart from the outcome.
    EXPECT_TRUE(CarregaPedido(f.dm(), 44).clientInactive);
    EXPECT_EQ(CarregaPedido(f.dm(), 99).outcome, LoadedOrder::Outcome::NotFound);
    EXPECT_EQ(CarregaPedido(f.dm(), 46).outcome, LoadedOrder::Outcome::ManufacturerMissing);
    // A missing client is reported; the order keeps its client.
    EXPECT_EQ(CarregaPedido(f.dm(), 45).outcome, LoadedOrder::Outcome::ClientMissing);
    // The code 9 must still be there after the load, so that reporting the missing client does not
    // change the order.
    EXPECT_EQ(f.orderValue(45, QStringLiteral("CODIGOCLIENTE")).toInt(), 9);
}
