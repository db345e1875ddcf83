// Client list on a main database of 50,000 clients: the start-up load, opening the
// list, one search keystroke, and the write patterns of the order road (positional
// inserts, single-row updates). Each measure beside its raw twin (suffix _Raw): the
// engine's client interface doing the same work in the same run.
#include "bench/benchmark_registration.h"
#include "bench/data_size.h"
#include "bench/database_copies.h"
#include "bench/raw_firebird.h"
#include "bench/realistic_clients.h"
#include "data/database_file.h"
#include "data/dmtab.h"
#include "data/query_model.h"
#include "data/schema.h"
#include "data/table_rows.h"
#include "main_window/client_list.h"

#include <QApplication>
#include <QDir>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <sys/resource.h>

#include <memory>
#include <random>

namespace {

using namespace repquib;

const int kListedClients = bench::dataSize(50000, 200);
const int kInserts = bench::dataSize(10000, 50);
const int kUpdates = bench::dataSize(200, 2); // codes 97, 194, ...

// The statement of the client list (AbreListaClientes).
const char *const kClientListSql =
    "select Codigo,NOME,CIDADE,TELEFONE,CGC,EMAIL,NOMEFAN, SITUACAO, CODVEN, CONTATO, CODIGOTRANSPORTADORA,  CODGRU  "
    "from CLIENTE\nwhere Situacao <> 1 and Situacao <> 3\nORDER BY NOME";

double peakMegabytes()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_maxrss) / 1024.0;
}

// Fresh databases with the clients, made once for the whole run.
struct ClientListFixture {
    QTemporaryDir dir;
    std::unique_ptr<TDMTab> dm;
    std::unique_ptr<bench::RawDatabase> raw;
    std::vector<QVariantMap> newClients; // for the inserts, codes past the stored ones

    ClientListFixture()
    {
        const QString folder = dir.path() + QStringLiteral("/DadosFB");
        bench::makeFreshDatabases(folder);
        dm = std::make_unique<TDMTab>();
        dm->useDatabasesIn(folder);

        std::mt19937 random(20261212);
        const TableDef &cliente = schemaTable(QStringLiteral("CLIENTE"));
        FbTransaction transaction(dm->DalmorQuib);
        for (int code = 1; code <= kListedClients; ++code)
            insertRow(dm->QServ, cliente, bench::realisticClient(code, random));
        transaction.commit();
        raw = std::make_unique<bench::RawDatabase>(QDir(folder).filePath(databaseFileName(Database::Main)));
        for (int i = 1; i <= kInserts; ++i)
            newClients.push_back(bench::realisticClient(1000000 + i, random));
    }
};

ClientListFixture &clientListFixture()
{
    static ClientListFixture instance;
    return instance;
}

std::vector<QueryModel::Column> gridColumns()
{
    std::vector<QueryModel::Column> columns;
    for (const char *field : {"CODIGO", "NOME", "NOMEFAN", "TELEFONE", "CIDADE", "CGC", "EMAIL"})
        columns.push_back({QString::fromLatin1(field), QString::fromLatin1(field), {}, {}, {}});
    return columns;
}

// The list as the start-up loads it: one sorted select for the grid, the names of
// the touch list taken from its rows.
void BM_OpenClientList(benchmark::State &state)
{
    ClientListFixture &f = clientListFixture();
    ClientList list(*f.dm);
    QueryModel model(f.dm->QCli, gridColumns());
    for (auto _ : state) {
        list.AbreListaClientes(0);
        const ClientListNames names = list.namesOfOpenList();
        model.reload();
        benchmark::DoNotOptimize(names.names.size());
    }
    state.counters["rows"] = f.dm->QCli.recordCount();
    state.counters["peak_MB"] = peakMegabytes();
}
REPQUIB_BENCHMARK(BM_OpenClientList)->Unit(benchmark::kMillisecond);

// One raw sorted select of the same rows.
void BM_OpenClientList_Raw(benchmark::State &state)
{
    ClientListFixture &f = clientListFixture();
    int rows = 0;
    for (auto _ : state)
        rows = f.raw->fetchAll(kClientListSql);
    state.counters["rows"] = rows;
}
REPQUIB_BENCHMARK(BM_OpenClientList_Raw)->Unit(benchmark::kMillisecond);

// The grid's list alone, as the main window reloads it after each function.
void BM_AbreListaClientes(benchmark::State &state)
{
    ClientListFixture &f = clientListFixture();
    ClientList list(*f.dm);
    QueryModel model(f.dm->QCli, gridColumns());
    for (auto _ : state) {
        list.AbreListaClientes(0);
        model.reload();
    }
    state.counters["rows"] = f.dm->QCli.recordCount();
    state.counters["peak_MB"] = peakMegabytes();
}
REPQUIB_BENCHMARK(BM_AbreListaClientes)->Unit(benchmark::kMillisecond);

void BM_AbreListaClientes_Raw(benchmark::State &state)
{
    ClientListFixture &f = clientListFixture();
    int rows = 0;
    for (auto _ : state)
        rows = f.raw->fetchAll(kClientListSql);
    state.counters["rows"] = rows;
}
REPQUIB_BENCHMARK(BM_AbreListaClientes_Raw)->Unit(benchmark::kMillisecond);

// 10,000 clients inserted naming no columns, in one transaction (rolled back, so
// every round starts from the same table).
void BM_PositionalInserts(benchmark::State &state)
{
    ClientListFixture &f = clientListFixture();
    const TableDef &cliente = schemaTable(QStringLiteral("CLIENTE"));
    for (auto _ : state) {
        FbTransaction transaction(f.dm->DalmorQuib);
        for (const QVariantMap &client : f.newClients)
            insertRow(f.dm->QServ, cliente, client);
    }
    state.counters["rows"] = kInserts;
}
REPQUIB_BENCHMARK(BM_PositionalInserts)->Unit(benchmark::kMillisecond);

void BM_PositionalInserts_Raw(benchmark::State &state)
{
    ClientListFixture &f = clientListFixture();
    const TableDef &cliente = schemaTable(QStringLiteral("CLIENTE"));
    // The same statement with "?" markers.
    const QByteArray markers = QStringLiteral("insert into CLIENTE values (%1)")
                  .arg(QStringList(static_cast<qsizetype>(cliente.columns.size()), QStringLiteral("?")).join(QLatin1Char(',')))
                  .toUtf8();
    const QStringList columns = cliente.columnNames();
    for (auto _ : state) {
        Firebird::ITransaction *transaction = f.raw->begin();
        {
            bench::RawStatement insert(*f.raw, transaction, markers.constData());
            for (const QVariantMap &client : f.newClients) {
                for (int i = 0; i < insert.parameterCount(); ++i) {
                    const QVariant value = client.value(columns.at(i));
                    if (value.isNull())
                        insert.setNull(i);
                    else if (value.typeId() == QMetaType::Int)
                        insert.setInt(i, value.toInt());
                    else
                        insert.setText(i, value.toString().toUtf8());
                }
                insert.execute(transaction);
            }
        }
        transaction->rollback(&f.raw->status());
    }
    state.counters["rows"] = kInserts;
}
REPQUIB_BENCHMARK(BM_PositionalInserts_Raw)->Unit(benchmark::kMillisecond);

// 200 single-row updates in one transaction, as an order's recalculation writes its items.
void BM_SingleRowUpdates(benchmark::State &state)
{
    ClientListFixture &f = clientListFixture();
    SharedQuery &q = f.dm->QServ;
    for (auto _ : state) {
        FbTransaction transaction(f.dm->DalmorQuib);
        for (int code = 1; code <= kUpdates; ++code) {
            q.setSql(QStringLiteral("update CLIENTE set NOMEFAN = :NomeFan, SITUACAO = :Situacao where CODIGO = :Codigo"));
            q.setParam(QStringLiteral("NomeFan"), QStringLiteral("LOJA %1").arg(code));
            q.setParam(QStringLiteral("Situacao"), 0);
            q.setParam(QStringLiteral("Codigo"), code * 97);
            q.execSql();
        }
    }
    state.counters["rows"] = kUpdates;
}
REPQUIB_BENCHMARK(BM_SingleRowUpdates)->Unit(benchmark::kMillisecond);

void BM_SingleRowUpdates_Raw(benchmark::State &state)
{
    ClientListFixture &f = clientListFixture();
    for (auto _ : state) {
        Firebird::ITransaction *transaction = f.raw->begin();
        {
            bench::RawStatement update(*f.raw, transaction,
                                       "update CLIENTE set NOMEFAN = ?, SITUACAO = ? where CODIGO = ?");
            for (int code = 1; code <= kUpdates; ++code) {
                update.setText(0, QStringLiteral("LOJA %1").arg(code).toUtf8());
                update.setInt(1, 0);
                update.setInt(2, code * 97);
                update.execute(transaction);
            }
        }
        transaction->rollback(&f.raw->status());
    }
    state.counters["rows"] = kUpdates;
}
REPQUIB_BENCHMARK(BM_SingleRowUpdates_Raw)->Unit(benchmark::kMillisecond);

// One key typed in the grid: the filter over the fetched rows and the grid's reload.
void BM_SearchKeystroke(benchmark::State &state)
{
    ClientListFixture &f = clientListFixture();
    ClientList list(*f.dm);
    QueryModel model(f.dm->QCli, gridColumns());
    list.AbreListaClientes(0);
    list.PesquisaCliente(QStringLiteral("S"), 1); // the first search of the run loads the list once
    const QString texts[] = {QStringLiteral("SI"), QStringLiteral("SIL"), QStringLiteral("SILV"), QStringLiteral("SILVA")};
    std::size_t i = 0;
    for (auto _ : state) {
        list.PesquisaCliente(texts[i++ % std::size(texts)], 1);
        model.reload();
        benchmark::DoNotOptimize(model.rowCount());
    }
    state.counters["rows"] = f.dm->QCli.recordCount();
}
REPQUIB_BENCHMARK(BM_SearchKeystroke)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char *argv[])
{
    // The printout benchmark draws fonts: a GUI application, headless unless told otherwise.
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
