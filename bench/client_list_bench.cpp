// Client list on a main database of 50,000 clients: opening the list and one
// search keystroke.
#include "app/client_list.h"
#include "data/dmtab.h"
#include "data/fresh_databases.h"
#include "data/query_model.h"
#include "data/schema.h"
#include "data/table_rows.h"

#include <QCoreApplication>
#include <QDir>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <memory>
#include <random>

namespace {

using namespace repquib;

constexpr int kClients = 50000;

// Portuguese given names, surnames and trade words, combined at random.
const char *const kGiven[] = {"ANA", "MARIA", "JOSÉ", "JOÃO", "ANTÔNIO", "FRANCISCO", "CARLOS", "PAULO", "PEDRO",
                              "LUCAS", "LUIZ", "MARCOS", "LUÍS", "GABRIEL", "RAFAEL", "DANIEL", "MARCELO", "BRUNO",
                              "EDUARDO", "FELIPE", "RAIMUNDO", "RODRIGO", "MANOEL", "MATEUS", "ANDRÉ", "FERNANDA",
                              "PATRÍCIA", "ALINE", "SANDRA", "CAMILA", "AMANDA", "BRUNA", "JÉSSICA", "LETÍCIA",
                              "JÚLIA", "LUCIANA", "VANESSA", "MÁRCIA", "CONCEIÇÃO", "SEBASTIÃO"};
const char *const kSurname[] = {"SILVA", "SANTOS", "OLIVEIRA", "SOUZA", "RODRIGUES", "FERREIRA", "ALVES", "PEREIRA",
                                "LIMA", "GOMES", "COSTA", "RIBEIRO", "MARTINS", "CARVALHO", "ALMEIDA", "LOPES",
                                "SOARES", "FERNANDES", "VIEIRA", "BARBOSA", "ROCHA", "DIAS", "NASCIMENTO", "ANDRADE",
                                "MOREIRA", "NUNES", "MARQUES", "MACHADO", "MENDES", "FREITAS", "CARDOSO", "RAMOS",
                                "GONÇALVES", "SANTANA", "TEIXEIRA", "ARAÚJO", "CAVALCANTI", "BRANDÃO", "ASSUNÇÃO"};
const char *const kTrade[] = {"MODAS", "CALÇADOS", "CONFECÇÕES", "MAGAZINE", "BOUTIQUE", "COMÉRCIO", "LTDA", "ME",
                              "ARMARINHOS", "TECIDOS", "BAZAR", "PAPELARIA", "DISTRIBUIDORA", "E FILHOS"};
const char *const kCity[] = {"SÃO PAULO", "CAMPINAS", "RIBEIRÃO PRETO", "SOROCABA", "BAURU", "MARÍLIA", "FRANCA",
                             "PIRACICABA", "JUNDIAÍ", "ARARAQUARA", "SÃO CARLOS", "LIMEIRA", "BELO HORIZONTE",
                             "UBERLÂNDIA", "CURITIBA", "LONDRINA", "MARINGÁ", "GOIÂNIA", "CUIABÁ", "RECIFE"};

template <std::size_t N>
QString pick(const char *const (&list)[N], std::mt19937 &random)
{
    return QString::fromUtf8(list[random() % N]);
}

// Fresh databases with the clients, made once for the whole run.
struct Fixture {
    QTemporaryDir dir;
    std::unique_ptr<TDMTab> dm;

    Fixture()
    {
        const QString folder = dir.path() + QStringLiteral("/DadosFB");
        createFreshDatabases(folder);
        dm = std::make_unique<TDMTab>();
        dm->DalmorQuib.setDatabase(QDir(folder).filePath(databaseFileName(Database::Main)));
        dm->DalmorQuibTransFB.setDatabase(QDir(folder).filePath(databaseFileName(Database::MasterData)));
        dm->DalmorLocalFB.setDatabase(QDir(folder).filePath(databaseFileName(Database::Local)));

        std::mt19937 random(20261212);
        const TableDef &cliente = schemaTable(QStringLiteral("CLIENTE"));
        FbTransaction transaction(dm->DalmorQuib);
        for (int code = 1; code <= kClients; ++code) {
            const QString name = pick(kGiven, random) + QLatin1Char(' ') + pick(kSurname, random) + QLatin1Char(' ')
                + pick(kSurname, random);
            insertRow(dm->QServ, cliente,
                      {{QStringLiteral("CODIGO"), code},
                       {QStringLiteral("NOME"), name},
                       {QStringLiteral("NOMEFAN"), pick(kSurname, random) + QLatin1Char(' ') + pick(kTrade, random)},
                       {QStringLiteral("CIDADE"), pick(kCity, random)},
                       {QStringLiteral("TELEFONE"), QStringLiteral("(19) 3%1").arg(random() % 10000000, 7, 10, QLatin1Char('0'))},
                       {QStringLiteral("CGC"), QStringLiteral("%1.%2.%3/0001-%4")
                                                   .arg(random() % 100, 2, 10, QLatin1Char('0'))
                                                   .arg(random() % 1000, 3, 10, QLatin1Char('0'))
                                                   .arg(random() % 1000, 3, 10, QLatin1Char('0'))
                                                   .arg(random() % 100, 2, 10, QLatin1Char('0'))},
                       {QStringLiteral("EMAIL"), QStringLiteral("cliente%1@exemplo.com.br").arg(code)},
                       {QStringLiteral("SITUACAO"), static_cast<int>(random() % 10 == 0 ? 1 + random() % 3 : 0)}});
        }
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
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
