// The order exchange package of 1,000 orders of 20 items, each item with two discounts and
// each order with two order discounts: reading every record and writing the five packets
// and the archive. Beside its raw twin (suffix _Raw): the engine's client interface selecting
// the same rows and a plain write of the same bytes.
#include "bench/benchmark_registration.h"
#include "bench/data_size.h"
#include "bench/database_copies.h"
#include "bench/raw_firebird.h"
#include "bench/realistic_clients.h"
#include "data/database_file.h"
#include "data/dmtab.h"
#include "data/schema.h"
#include "data/table_rows.h"
#include "exchange/package_writer.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <memory>
#include <random>

namespace {

using namespace repquib;

// These sizes are fixed during static initialisation, so the environment variable must be set
// before the program starts. A full run seeds 1,000 × 20 = 20,000 items; a smoke run seeds 10 × 3
// = 30.
const int kPackageOrders = bench::dataSize(1000, 10);
const int kPackageItems = bench::dataSize(20, 3);
const int kPackageClients = bench::dataSize(100, 5);

// One seeded set serves both benchmarks, which only read from its databases once it is built.
// `dir` is declared first and so destroyed last: the data module and the raw attachments are gone
// before the folder under them is removed.
struct ExchangePackageFixture {
    QTemporaryDir dir;
    std::unique_ptr<TDMTab> dm;
    std::unique_ptr<bench::RawDatabase> raw;
    std::unique_ptr<bench::RawDatabase> rawMasterData;
    QList<PackageOrder> orders;
    QString work;

    ExchangePackageFixture()
    {
        const QString folder = dir.path() + QStringLiteral("/DadosFB");
        work = dir.path() + QStringLiteral("/Ftp");
        bench::makeFreshDatabases(folder);
        dm = std::make_unique<TDMTab>();
        dm->useDatabasesIn(folder);
        // The fixed seed makes the generator yield the same sequence in each run of the program.
        std::mt19937 random(20261213);
        {
            // The manufacturer lives in the other database, so it needs a transaction of its own.
            // Its code 7 must agree with the supplier code in the orders below and with the CNPJ
            // select of the raw twin.
            FbTransaction transaction(dm->DalmorQuibTransFB);
            insertRow(dm->QTransf, schemaTable(QStringLiteral("REPRES")),
                      {{QStringLiteral("CODIGO"), 7}, {QStringLiteral("NOME"), QStringLiteral("Calçados Aurora Ltda")},
                       {QStringLiteral("CNPJ"), QStringLiteral("98.765.432/0001-10")}});
            transaction.commit();
        }
        // One transaction spans clients, orders, items and discounts, which spares a commit for
        // each row.
        FbTransaction transaction(dm->DalmorQuib);
        for (int code = 1; code <= kPackageClients; ++code) {
            QVariantMap client = bench::realisticClient(code, random);
            // The insert replaces whatever the generated client holds under this key, so all
            // clients share one CGC.
            client.insert(QStringLiteral("CGC"), QStringLiteral("11.222.333/0001-81"));
            insertRow(dm->QServ, schemaTable(QStringLiteral("CLIENTE")), client);
        }
        for (int pedido = 1; pedido <= kPackageOrders; ++pedido) {
            // The client code wraps round and stays within the seeded ones: with 100 clients,
            // order 1 goes to client 2, order 99 to client 100 and order 100 to client 1.
            insertRow(dm->QServ, schemaTable(QStringLiteral("CAPPED")),
                      {{QStringLiteral("PEDIDO"), pedido}, {QStringLiteral("CODIGOCLIENTE"), 1 + pedido % kPackageClients},
                       {QStringLiteral("CODIGOFORNECEDOR"), 7}, {QStringLiteral("CODIGOVENDEDOR"), 4},
                       {QStringLiteral("DATAPEDIDO"), QDate(2026, 12, 1)}, {QStringLiteral("CONDICAOPAGAMENTO"), QStringLiteral("30/60/90")},
                       {QStringLiteral("OBSERVACAO"), QStringLiteral("Entregar pela manhã, portão 2")},
                       {QStringLiteral("VALORPEDIDO"), 12345.67}, {QStringLiteral("DESMUL"), QStringLiteral("10+5")},
                       {QStringLiteral("QTDTOTAL"), 240}, {QStringLiteral("BORDERO"), 0}, {QStringLiteral("PEDIDOVENDEDOR"), 0}});
            for (int seq = 1; seq <= 2; ++seq)
                insertRow(dm->QServ, schemaTable(QStringLiteral("PERMULFIN")),
                          {{QStringLiteral("PEDIDO"), pedido}, {QStringLiteral("SEQ"), seq}, {QStringLiteral("PERCENTUAL"), 5.0}});
            for (int item = 1; item <= kPackageItems; ++item) {
                const QString produto = QStringLiteral("REF%1").arg(item);
                // The figures of an item agree with each other: T1 to T4 add up to 2 + 4 + 4 + 2 =
                // 12, the total quantity, and 12 × 49.9 gives the total price of 598.8.
                insertRow(dm->QServ, schemaTable(QStringLiteral("IMPPED")),
                          {{QStringLiteral("PEDIDO"), pedido}, {QStringLiteral("FORNECEDOR"), 7}, {QStringLiteral("CLASSE"), 1},
                           {QStringLiteral("SEQUSUARIO"), item}, {QStringLiteral("COR"), QStringLiteral("AZUL")},
                           {QStringLiteral("SEQ"), item}, {QStringLiteral("ITEM"), item}, {QStringLiteral("PRODUTO"), produto},
                           {QStringLiteral("QTDTOTAL"), 12}, {QStringLiteral("PRECOUNITARIO"), 49.9},
                           {QStringLiteral("PRECOTOTAL"), 598.8}, {QStringLiteral("DESCRICAO"), QStringLiteral("CAMISA MALHA PIQUÊ")},
                           {QStringLiteral("TIPO"), QStringLiteral("A")}, {QStringLiteral("T1"), 2}, {QStringLiteral("T2"), 4},
                           {QStringLiteral("T3"), 4}, {QStringLiteral("T4"), 2}, {QStringLiteral("PERCDES"), 3},
                           {QStringLiteral("IPIPER"), 10}, {QStringLiteral("VALORDIGITADO"), 52.5}, {QStringLiteral("DES"), QStringLiteral("10+5")},
                           {QStringLiteral("UNIDADE"), QStringLiteral("PC")}});
                // The two percentages come out as 10.0 / 1 = 10 and 10.0 / 2 = 5, in step with the
                // "10+5" text stored on the item.
                for (int seq = 1; seq <= 2; ++seq)
                    insertRow(dm->QServ, schemaTable(QStringLiteral("PERMUL")),
                              {{QStringLiteral("PEDIDO"), pedido}, {QStringLiteral("ITEM"), item},
                               {QStringLiteral("PRODUTO"), produto}, {QStringLiteral("COR"), QStringLiteral("AZUL")},
                               {QStringLiteral("SEQ"), seq}, {QStringLiteral("PERCENTUAL"), 10.0 / seq}});
            }
            orders << PackageOrder{pedido, QStringLiteral("Cliente %1").arg(pedido)};
        }
        // The commit has to come before any reading through the raw attachments: another
        // attachment does not see uncommitted rows.
        transaction.commit();
        raw = std::make_unique<bench::RawDatabase>(QDir(folder).filePath(databaseFileName(Database::Main)));
        rawMasterData = std::make_unique<bench::RawDatabase>(QDir(folder).filePath(databaseFileName(Database::MasterData)));
    }
};

// The fixture is built on the first call, whichever benchmark makes it. Both call it ahead of
// their timed loop, so the seeding is not measured.
ExchangePackageFixture &exchangePackageFixture()
{
    static ExchangePackageFixture instance;
    return instance;
}

// A fixed moment keeps the clock out of the measurement, and both benchmarks hand the same package
// to the writer.
const OrderExchangePackage kBenchPackage = OrderExchangePackage::ofMoment(QDateTime(QDate(2026, 12, 13), QTime(10, 0)));

void BM_ExchangePackage(benchmark::State &state)
{
    ExchangePackageFixture &f = exchangePackageFixture();
    PackageWriter writer(*f.dm);
    qint64 bytes = 0;
    for (auto _ : state) {
        // Each iteration reads the orders again through the data module and writes the result into
        // the same work folder, so both halves of the job are timed.
        const PackageBuild build = writer.build(f.orders);
        const QString archive = PackageWriter::write(build.contents, kBenchPackage, f.work);
        bytes = QFileInfo(archive).size();
    }
    // The size is that of the last iteration's archive, in units of 1,024 bytes.
    state.counters["archive_kB"] = static_cast<double>(bytes) / 1024;
}
REPQUIB_BENCHMARK(BM_ExchangePackage)->Unit(benchmark::kMillisecond);

void BM_ExchangePackage_Raw(benchmark::State &state)
{
    ExchangePackageFixture &f = exchangePackageFixture();
    // The bytes the package holds, made once: the twin only writes them.
    PackageWriter::write(PackageWriter(*f.dm).build(f.orders).contents, kBenchPackage, f.work);
    // Whatever files the untimed write above left in the work folder are loaded into memory, so
    // that the timed loop does no reading of files.
    QList<QByteArray> files;
    for (const QString &name : QDir(f.work).entryList(QDir::Files)) {
        QFile file(QDir(f.work).filePath(name));
        file.open(QIODevice::ReadOnly);
        files << file.readAll();
    }
    const QString rawFolder = f.dir.path() + QStringLiteral("/Raw");
    QDir().mkpath(rawFolder);
    // The fixture numbers its orders from 1 without gaps, so this range selects exactly the orders
    // the other benchmark passes as a list.
    const QByteArray orders = "between 1 and " + QByteArray::number(kPackageOrders);
    // The join yields one row for each order, not for each client: a full run fetches 1,000 client
    // rows although only 100 clients exist.
    const QByteArray clients = "select c.* from CAPPED p join CLIENTE c on c.CODIGO = p.CODIGOCLIENTE where p.PEDIDO "
        + orders + " order by p.PEDIDO";
    const QByteArray headers = "select * from CAPPED where PEDIDO " + orders + " order by PEDIDO";
    const QByteArray orderDiscounts = "select * from PERMULFIN where PEDIDO " + orders + " order by PEDIDO, SEQ";
    const QByteArray items = "select * from IMPPED where PEDIDO " + orders + " order by PEDIDO, ITEM";
    const QByteArray itemDiscounts = "select * from PERMUL where PEDIDO " + orders + " order by PEDIDO, ITEM, SEQ";
    int rows = 0;
    for (auto _ : state) {
        // The plain assignment restarts the count in each iteration. In a full run the six selects
        // match 1,000 + 1,000 + 1 + 2,000 + 20,000 + 40,000 = 64,001 rows.
        rows = f.raw->fetchAll(clients.constData());
        rows += f.raw->fetchAll(headers.constData());
        rows += f.rawMasterData->fetchAll("select CNPJ from REPRES where CODIGO = 7");
        rows += f.raw->fetchAll(orderDiscounts.constData());
        rows += f.raw->fetchAll(items.constData());
        rows += f.raw->fetchAll(itemDiscounts.constData());
        for (qsizetype i = 0; i < files.size(); ++i) {
            // Files are named by their index, and opening for writing truncates them, so repeated
            // iterations overwrite the same files and the folder does not grow.
            QFile file(rawFolder + QStringLiteral("/%1").arg(i));
            file.open(QIODevice::WriteOnly);
            file.write(files.at(i));
        }
    }
    // Marks the count as used, so that the optimiser cannot drop the sum.
    benchmark::DoNotOptimize(rows);
}
REPQUIB_BENCHMARK(BM_ExchangePackage_Raw)->Unit(benchmark::kMillisecond);

} // namespace
