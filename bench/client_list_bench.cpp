// Client list on a main database of 50,000 clients: opening the list and one
// search keystroke.
#include "main_window/client_list.h"
#include "data/dmtab.h"
#include "data/fresh_databases.h"
#include "data/query_model.h"
#include "data/schema.h"
#include "data/table_rows.h"
#include "bench/realistic_clients.h"

#include <QApplication>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <memory>
#include <random>

namespace {

using namespace repquib;

constexpr int kClients = 50000;

// Fresh databases with the clients, made once for the whole run.
struct Fixture {
    QTemporaryDir dir;
    std::unique_ptr<TDMTab> dm;

    Fixture()
    {
        const QString folder = dir.path() + QStringLiteral("/DadosFB");
        createFreshDatabases(folder);
        dm = std::make_unique<TDMTab>();
        dm->useDatabasesIn(folder);

        std::mt19937 random(20261212);
        const TableDef &cliente = schemaTable(QStringLiteral("CLIENTE"));
        FbTransaction transaction(dm->DalmorQuib);
        for (int code = 1; code <= kClients; ++code)
            insertRow(dm->QServ, cliente, bench::realisticClient(code, random));
        transaction.commit();
    }
};

Fixture &fixture()
{
    static Fixture instance;
    return instance;
}

std::vector<QueryModel::Column> gridColumns()
{
    std::vector<QueryModel::Column> columns;
    for (const char *field : {"CODIGO", "NOME", "NOMEFAN", "TELEFONE", "CIDADE", "CGC", "EMAIL"})
        columns.push_back({QString::fromLatin1(field), QString::fromLatin1(field), {}, {}, {}});
    return columns;
}

// The list as the start-up opens it: the names for the touch list, then the grid.
void BM_OpenClientList(benchmark::State &state)
{
    Fixture &f = fixture();
    ClientList list(*f.dm);
    QueryModel model(f.dm->QCli, gridColumns());
    for (auto _ : state) {
        const ClientNames names = list.PreencheListaClientes(QString(70, QLatin1Char('N')));
        list.AbreListaClientes(0);
        model.reload();
        benchmark::DoNotOptimize(names.names.size());
    }
    state.counters["rows"] = f.dm->QCli.recordCount();
}
BENCHMARK(BM_OpenClientList)->Unit(benchmark::kMillisecond);

// The grid's list alone, as the main window reloads it after each function.
void BM_AbreListaClientes(benchmark::State &state)
{
    Fixture &f = fixture();
    ClientList list(*f.dm);
    QueryModel model(f.dm->QCli, gridColumns());
    for (auto _ : state) {
        list.AbreListaClientes(0);
        model.reload();
    }
    state.counters["rows"] = f.dm->QCli.recordCount();
}
BENCHMARK(BM_AbreListaClientes)->Unit(benchmark::kMillisecond);

// One key typed in the grid: the filter over the fetched rows and the grid's reload.
void BM_SearchKeystroke(benchmark::State &state)
{
    Fixture &f = fixture();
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
BENCHMARK(BM_SearchKeystroke)->Unit(benchmark::kMillisecond);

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
