// "Calculo do pedido" of an order of 200 items whose products keep stock: the stock
// of the earlier calculation given back and taken out again on both databases, with
// and without the recalculation and the XML copy around it; beside the engine's own
// client interface doing the same stock writes in one transaction per database.
#include "bench/raw_firebird.h"
#include "data/dmtab.h"
#include "data/fresh_databases.h"
#include "data/schema.h"
#include "data/table_rows.h"
#include "orders/order_calculation.h"
#include "orders/order_stock.h"
#include "orders/order_write.h"

#include <QDate>
#include <QDir>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>
#include <firebird/Interface.h>
#include <firebird/Message.h>

#include <memory>
#include <stdexcept>

namespace {

using namespace repquib;
using Firebird::FbDate;
using Firebird::ThrowStatusWrapper;

constexpr int kCalculatedOrder = 1;
constexpr int kCalculatedItems = 200;

struct CalculationFixture {
    QTemporaryDir dir;
    QString copies;
    std::unique_ptr<TDMTab> dm;
    std::unique_ptr<bench::RawDatabase> rawMain;
    std::unique_ptr<bench::RawDatabase> rawMaster;

    CalculationFixture()
    {
        const QString folder = dir.path() + QStringLiteral("/DadosFB");
        copies = dir.path() + QStringLiteral("/CopiaPedidoXml");
        createFreshDatabases(folder);
        dm = std::make_unique<TDMTab>();
        dm->useDatabasesIn(folder);
        insertRow(dm->QServ, schemaTable(QStringLiteral("CAPPED")),
                  {{QStringLiteral("PEDIDO"), kCalculatedOrder}, {QStringLiteral("CODIGOFORNECEDOR"), 5}});
        {
            OrderWrite write(*dm);
            for (int product = 1; product <= kCalculatedItems; ++product) {
                insertRow(dm->QTransf, schemaTable(QStringLiteral("PRODUTO")),
                          {{QStringLiteral("COD_LINHA"), 5}, {QStringLiteral("COD_CLASSE"), 1},
                           {QStringLiteral("SEQ_USUARIO"), product},
                           {QStringLiteral("COD_DA_FABRICA"), QStringLiteral("REF%1").arg(product)},
                           {QStringLiteral("ESTOQUE"), 1000}});
                insertRow(dm->QServ, schemaTable(QStringLiteral("IMPPED")),
                          {{QStringLiteral("PEDIDO"), kCalculatedOrder}, {QStringLiteral("FORNECEDOR"), 5},
                           {QStringLiteral("CLASSE"), 1}, {QStringLiteral("SEQUSUARIO"), product},
                           {QStringLiteral("COR"), QStringLiteral("AZUL")}, {QStringLiteral("SEQ"), product},
                           {QStringLiteral("ITEM"), product},
                           {QStringLiteral("PRODUTO"), QStringLiteral("REF%1").arg(product)},
                           {QStringLiteral("QTDTOTAL"), 12}, {QStringLiteral("VALORDIGITADO"), 129.9},
                           {QStringLiteral("T1"), 12}, {QStringLiteral("TIPO"), QStringLiteral("A")}});
            }
            write.commit();
        }
        calculate(); // the stock of a first calculation is out
        rawMain = std::make_unique<bench::RawDatabase>(QDir(folder).filePath(databaseFileName(Database::Main)));
        rawMaster = std::make_unique<bench::RawDatabase>(QDir(folder).filePath(databaseFileName(Database::MasterData)));
    }

    void calculate()
    {
        CalculationRequest request;
        request.recalculation.pedido = kCalculatedOrder;
        request.parEmp = QString(70, QLatin1Char('0'));
        if (!OrderCalculation(*dm, copies).CalPedIDOClick(request).done)
            throw std::runtime_error("calculation refused");
    }
};

CalculationFixture &calculationFixture()
{
    static CalculationFixture instance;
    return instance;
}

// The whole button: recalculation, stock reversal and exit, XML copy.
void BM_OrderCalculationWithStock(benchmark::State &state)
{
    CalculationFixture &f = calculationFixture();
    for (auto _ : state)
        f.calculate();
    state.counters["items"] = kCalculatedItems;
}
BENCHMARK(BM_OrderCalculationWithStock)->Unit(benchmark::kMillisecond);

// The stock part alone: reversal and exit in one transaction per database.
void BM_OrderStockExit(benchmark::State &state)
{
    CalculationFixture &f = calculationFixture();
    for (auto _ : state) {
        OrderWrite write(*f.dm);
        OrderStock stock(*f.dm);
        stock.EstornaEstoquePedido(kCalculatedOrder);
        stock.BaixaEstoquePedido(kCalculatedOrder);
        write.commit();
    }
    state.counters["items"] = kCalculatedItems;
}
BENCHMARK(BM_OrderStockExit)->Unit(benchmark::kMillisecond);

FB_MESSAGE(StockUpdate, ThrowStatusWrapper,
           (FB_DOUBLE, delta)(FB_INTEGER, linha)(FB_INTEGER, classe)(FB_INTEGER, seq)(FB_VARCHAR(20), produto));
FB_MESSAGE(OrderKey, ThrowStatusWrapper, (FB_INTEGER, pedido));
FB_MESSAGE(MovementRow, ThrowStatusWrapper,
           (FB_INTEGER, id)(FB_INTEGER, linha)(FB_INTEGER, classe)(FB_INTEGER, seq)(FB_VARCHAR(20), produto)
           (FB_DATE, data)(FB_DOUBLE, qtd)(FB_DOUBLE, valor)(FB_INTEGER, pedido)(FB_INTEGER, controle));

// The same writes through the client interface: 200 stock rows given back, the
// order's movements deleted, 200 movements written and 200 stock rows lowered.
void BM_OrderStockExit_Raw(benchmark::State &state)
{
    CalculationFixture &f = calculationFixture();
    bench::RawDatabase &main = *f.rawMain;
    bench::RawDatabase &master = *f.rawMaster;
    ThrowStatusWrapper &status = main.status();
    const QDate today = QDate::currentDate();
    for (auto _ : state) {
        Firebird::ITransaction *mainTransaction = main.begin();
        Firebird::ITransaction *masterTransaction = master.begin();
        Firebird::IStatement *stock = master.prepare(
            masterTransaction, "update PRODUTO set ESTOQUE = coalesce(ESTOQUE, 0) + ? where COD_LINHA = ? and "
                               "COD_CLASSE = ? and SEQ_USUARIO = ? and COD_DA_FABRICA = ?");
        StockUpdate update(&status, main.master());
        const auto moveStock = [&](double sign) {
            for (int product = 1; product <= kCalculatedItems; ++product) {
                update->delta = sign * 12;
                update->linha = 5;
                update->classe = 1;
                update->seq = product;
                update->produto.set(QByteArray("REF").append(QByteArray::number(product)).constData());
                update->deltaNull = update->linhaNull = update->classeNull = update->seqNull = update->produtoNull =
                    FB_FALSE;
                stock->execute(&status, masterTransaction, update.getMetadata(), update.getData(), nullptr, nullptr);
            }
        };
        moveStock(1);

        OrderKey key(&status, main.master());
        key->pedido = kCalculatedOrder;
        key->pedidoNull = FB_FALSE;
        Firebird::IStatement *remove = main.prepare(mainTransaction, "delete from MOVESTS where PEDIDO = ?");
        remove->execute(&status, mainTransaction, key.getMetadata(), key.getData(), nullptr, nullptr);
        remove->free(&status);

        Firebird::IStatement *insert = main.prepare(mainTransaction,
                                                    "insert into MovEstS values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
        MovementRow row(&status, main.master());
        for (int product = 1; product <= kCalculatedItems; ++product) {
            row->id = product;
            row->linha = 5;
            row->classe = 1;
            row->seq = product;
            row->produto.set(QByteArray("REF").append(QByteArray::number(product)).constData());
            row->data.encode(main.master()->getUtilInterface(), static_cast<unsigned>(today.year()),
                             static_cast<unsigned>(today.month()), static_cast<unsigned>(today.day()));
            row->qtd = 12;
            row->valor = 1558.8;
            row->pedido = kCalculatedOrder;
            row->controle = 0;
            row->idNull = row->linhaNull = row->classeNull = row->seqNull = row->produtoNull = row->dataNull =
                row->qtdNull = row->valorNull = row->pedidoNull = row->controleNull = FB_FALSE;
            insert->execute(&status, mainTransaction, row.getMetadata(), row.getData(), nullptr, nullptr);
        }
        insert->free(&status);
        moveStock(-1);
        stock->free(&status);
        mainTransaction->commit(&status);
        masterTransaction->commit(&status);
    }
    state.counters["items"] = kCalculatedItems;
}
BENCHMARK(BM_OrderStockExit_Raw)->Unit(benchmark::kMillisecond);

} // namespace
