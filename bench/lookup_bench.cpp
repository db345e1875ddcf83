// The lookups over big tables: one keystroke in the product lookup over 20,000
// products and in the client lookup over 50,000 clients (the filter over the loaded
// rows, the grid's reload and, for a product, its sizes, colours and prices), and the
// opening of each.
#include "bench/benchmark_registration.h"
#include "bench/data_size.h"
#include "bench/database_copies.h"
#include "bench/raw_firebird.h"
#include "bench/realistic_clients.h"
#include "data/database_file.h"
#include "data/dmtab.h"
#include "data/schema.h"
#include "data/statement.h"
#include "ui/lookup/client_lookup_search.h"
#include "ui/lookup/grid_titles.h"
#include "ui/lookup/lookup_grid_model.h"
#include "ui/lookup/product_details.h"
#include "ui/lookup/product_lookup_search.h"

#include <QDir>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <array>
#include <memory>
#include <random>

namespace {

using namespace repquib;

// Times opening the product and client lookups and typing in them, each over a database filled
// with generated rows. data() builds one LookupData on first use, and the benchmarks share it: the
// TDMTab with its QPro and QCli queries, and two raw connections for the selects that serve as a
// yardstick. Each benchmark calls data() before its loop, so filling the tables stays out of the
// measured time. The queries keep their state from one benchmark to the next, so each lookup
// benchmark activates its own search before it reads or filters rows.
const int kLookupProducts = bench::dataSize(20000, 200);
const int kLookupClients = bench::dataSize(50000, 200);

// Descriptions join one word from kItem, kKind and kColour: 20 x 16 x 12 = 3,840 different texts,
// so at 20,000 products many share a description. The keystroke benchmark types towards "CAMISA
// P", so CAMISA, CAMISETA and the kinds starting with P must stay for its texts to find rows.
const char *const kItem[] = {"CAMISA", "CAMISETA", "BERMUDA", "CALÇA", "SAIA", "VESTIDO", "BLUSA", "JAQUETA",
                             "MEIA", "CUECA", "PIJAMA", "BONÉ", "CINTO", "SAPATO", "SANDÁLIA", "TÊNIS", "BOLSA",
                             "CARTEIRA", "REGATA", "MACACÃO"};
const char *const kKind[] = {"POLO", "JEANS", "MALHA", "SARJA", "LINHO", "MOLETOM", "TRICÔ", "COURO", "ALGODÃO",
                             "VISCOSE", "SOCIAL", "ESPORTE", "INFANTIL", "FEMININA", "MASCULINA", "PLUS SIZE"};
const char *const kColour[] = {"AZUL", "PRETO", "BRANCO", "VERMELHO", "VERDE", "AMARELO", "ROSA", "CINZA",
                               "MARINHO", "BEGE", "VINHO", "CARAMELO"};
const char *const kCollection[] = {"VERÃO 2025", "INVERNO 2025", "ALTO VERÃO", "PRIMAVERA", "BÁSICOS", "PRAIA",
                                   "FESTA", "ESCOLAR"};
// fillProducts takes entries 1 to 3 only: P, M and G.
const char *const kSize[] = {"PP", "P", "M", "G", "GG", "XG"};

// Takes exactly one number from the generator, so an added or removed call shifts every value
// drawn after it. The words hold accents, hence fromUtf8.
template <std::size_t N>
QString pick(const char *const (&list)[N], std::mt19937 &random)
{
    return QString::fromUtf8(list[random() % N]);
}

// Inserts many rows of one table through one prepared statement.
class BulkInsert {
public:
    // Builds one "?" per schema column, so three columns give "values (?,?,?)". The statement
    // names no columns, so the order of columnNames() has to be the order of the columns in the
    // table itself.
    BulkInsert(FbConnection &connection, const QString &table)
        : m_columns(schemaTable(table).columnNames()),
          m_insert(connection, QStringLiteral("insert into %1 values (%2)")
                                   .arg(table, QStringList(m_columns.size(), QStringLiteral("?")).join(QLatin1Char(','))))
    {
    }

    void row(const QVariantMap &values)
    {
        // Values are bound in schema order, whatever the order of the map. A column the map lacks
        // is bound as an invalid QVariant, and a key that is no column of the table is dropped
        // without notice, so a misspelt name shows only in the data.
        QVariantList bound;
        bound.reserve(m_columns.size());
        for (const QString &column : m_columns)
            bound << values.value(column);
        m_insert.exec(bound);
    }

private:
    // Must stay declared before m_insert, whose initializer counts these columns to build its SQL.
    QStringList m_columns;
    Statement m_insert;
};

// Fresh databases with the catalogue and the clients, made once for the whole run.
struct LookupData {
    // Declared first so that it is destroyed last: the raw connections and dm go before the folder
    // with their database files is removed.
    QTemporaryDir dir;
    std::unique_ptr<TDMTab> dm;
    std::unique_ptr<bench::RawDatabase> rawMain;
    std::unique_ptr<bench::RawDatabase> rawMasterData;

    LookupData()
    {
        // The order matters: the files are made before dm is pointed at them, both connections are
        // open before the filling starts, and the raw connections come last, once the rows are
        // committed.
        const QString folder = dir.path() + QStringLiteral("/DadosFB");
        bench::makeFreshDatabases(folder);
        dm = std::make_unique<TDMTab>();
        dm->useDatabasesIn(folder);
        dm->DalmorQuib.open();
        dm->DalmorQuibTransFB.open();
        // A fixed seed gives the same rows on each run with the same table sizes. The clients
        // continue the sequence the products leave off, so a change to the draws in fillProducts
        // also changes the clients.
        std::mt19937 random(20250611);
        fillProducts(random);
        fillClients(random);
        rawMain = std::make_unique<bench::RawDatabase>(QDir(folder).filePath(databaseFileName(Database::Main)));
        rawMasterData = std::make_unique<bench::RawDatabase>(QDir(folder).filePath(databaseFileName(Database::MasterData)));
    }

    // Writes each product with three sizes, two colours and one price, all in one transaction:
    // 20,000 products make 140,000 rows over the four tables.
    void fillProducts(std::mt19937 &random)
    {
        FbTransaction transaction(dm->DalmorQuibTransFB);
        BulkInsert products(dm->DalmorQuibTransFB, QStringLiteral("PRODUTO"));
        BulkInsert sizes(dm->DalmorQuibTransFB, QStringLiteral("TAMPRO"));
        BulkInsert colours(dm->DalmorQuibTransFB, QStringLiteral("CORPRO"));
        BulkInsert prices(dm->DalmorQuibTransFB, QStringLiteral("PREPRO"));
        for (int seq = 1; seq <= kLookupProducts; ++seq) {
            // Lines run from 1 to 40 and classes from 1 to 60. They repeat freely, since seq alone
            // already makes the three-part product key unique.
            const int linha = 1 + static_cast<int>(random() % 40);
            const int classe = 1 + static_cast<int>(random() % 60);
            // From 9.90 to 509.89.
            const double price = 9.9 + static_cast<double>(random() % 50000) / 100.0;
            products.row({{QStringLiteral("COD_LINHA"), linha},
                          {QStringLiteral("COD_CLASSE"), classe},
                          {QStringLiteral("SEQ_USUARIO"), seq},
                          {QStringLiteral("COD_DA_FABRICA"), QStringLiteral("%1-%2").arg(linha).arg(seq, 5, 10, QLatin1Char('0'))},
                          {QStringLiteral("COD_BARRA"), QStringLiteral("789%1").arg(seq, 10, 10, QLatin1Char('0'))},
                          {QStringLiteral("DESCRICAO"), pick(kItem, random) + QLatin1Char(' ') + pick(kKind, random)
                                                            + QLatin1Char(' ') + pick(kColour, random)},
                          {QStringLiteral("LINHA"), pick(kCollection, random)},
                          {QStringLiteral("PRECO_VENDA"), price},
                          {QStringLiteral("PERCIPI"), 10.0},
                          {QStringLiteral("SUBTRI"), 0.0},
                          {QStringLiteral("ATIVADO"), 0}});
            // The sizes and colours hold the product's key under other column names: COD_LINHA is
            // CODIGOFORNECEDOR, COD_CLASSE is CODIGOCLASSE and SEQ_USUARIO is SEQUENCIA. The price
            // table below calls the same three LINHA, CLASSE and SEQ.
            const QVariantMap key{{QStringLiteral("CODIGOFORNECEDOR"), linha}, {QStringLiteral("CODIGOCLASSE"), classe},
                                  {QStringLiteral("SEQUENCIA"), seq}};
            for (int s = 0; s < 3; ++s) {
                QVariantMap size = key;
                size.insert(QStringLiteral("SEQUENCIATAM"), s + 1);
                size.insert(QStringLiteral("TAMANHO"), QString::fromLatin1(kSize[s + 1]));
                sizes.row(size);
            }
            // The two draws may give the same colour name; SEQUENCIACOR still tells the rows
            // apart.
            for (int c = 0; c < 2; ++c) {
                QVariantMap colour = key;
                colour.insert(QStringLiteral("SEQUENCIACOR"), c + 1);
                colour.insert(QStringLiteral("DESCRICAO"), pick(kColour, random));
                colours.row(colour);
            }
            prices.row({{QStringLiteral("LINHA"), linha}, {QStringLiteral("CLASSE"), classe}, {QStringLiteral("SEQ"), seq},
                        {QStringLiteral("REFERENCIA"), QStringLiteral("TABELA 1")}, {QStringLiteral("PRECO"), price}});
        }
        transaction.commit();
    }

    void fillClients(std::mt19937 &random)
    {
        // The clients go through the other connection, DalmorQuib, and so need a transaction of
        // their own.
        FbTransaction transaction(dm->DalmorQuib);
        BulkInsert clients(dm->DalmorQuib, QStringLiteral("CLIENTE"));
        for (int code = 1; code <= kLookupClients; ++code)
            clients.row(bench::realisticClient(code, random));
        transaction.commit();
    }
};

LookupData &data()
{
    // Built when the first benchmark body asks for it, not when the benchmarks are registered, and
    // destroyed at program exit, which also removes the temporary folder.
    static LookupData instance;
    return instance;
}

// The grid over a query, as a lookup window shows it.
std::unique_ptr<LookupGridModel> gridOver(SharedQuery &query, const QStringList &fields)
{
    // One look per field, in the same order, with nothing but the field name set.
    std::vector<TitleLook> looks;
    for (const QString &field : fields)
        looks.push_back({field, {}, {}});
    return std::make_unique<LookupGridModel>(query, GridTitles(fields, std::move(looks), TitleRules{}),
                                             std::vector<Qt::Alignment>{},
                                             std::vector<ColumnFormat>{ColumnFormat::Text, ColumnFormat::Text,
                                                                       ColumnFormat::Money});
}

// The order counts: DESCRICAO is at index 1, the column number the keystroke benchmark passes to
// search(), and PRECO_VENDA is third, in line with the Money entry in gridOver.
const QStringList kProductFields{QStringLiteral("COD_DA_FABRICA"), QStringLiteral("DESCRICAO"), QStringLiteral("PRECO_VENDA"),
                                 QStringLiteral("PERCIPI"), QStringLiteral("SUBTRI"), QStringLiteral("LINHA"),
                                 QStringLiteral("COD_BARRA")};
// NOME is at index 1, the column number passed to search() for clients.
const QStringList kLookupClientFields{QStringLiteral("CODIGO"), QStringLiteral("NOME"), QStringLiteral("CIDADE"),
                                QStringLiteral("TELEFONE"), QStringLiteral("CGC"), QStringLiteral("EMAIL"),
                                QStringLiteral("NOMEFAN")};

// Opening the product lookup: the whole catalogue, the grid and the first product's details.
void BM_ProductLookupOpen(benchmark::State &state)
{
    LookupData &d = data();
    ProductLookupSearch products(*d.dm);
    ProductDetails details(*d.dm);
    auto grid = gridOver(d.dm->QPro, kProductFields);
    for (auto _ : state) {
        // Activation is inside the loop because it is the opening that is measured. The grid and
        // the details both read QPro, so they come after it.
        products.activate();
        grid->reload();
        // Each pass ends on the same product, so the details are told to forget it before they are
        // asked for it again.
        details.forget();
        details.MostraDetalhesProduto(d.dm->QPro);
    }
    state.counters["rows"] = d.dm->QPro.recordCount();
}
REPQUIB_BENCHMARK(BM_ProductLookupOpen)->Unit(benchmark::kMillisecond);

// The same selects straight through the client interface: the catalogue, then the
// sizes, colours and prices of one product.
void BM_ProductLookupOpen_Raw(benchmark::State &state)
{
    LookupData &d = data();
    const auto first = [&] {
        d.dm->QPro.first();
        return std::array<int, 3>{d.dm->QPro.asInteger(QStringLiteral("COD_LINHA")),
                                  d.dm->QPro.asInteger(QStringLiteral("COD_CLASSE")),
                                  d.dm->QPro.asInteger(QStringLiteral("SEQ_USUARIO"))};
    };
    // The search object lives for this statement only; the rows stay in QPro, which belongs to dm,
    // and the key of the first one is read from there.
    ProductLookupSearch(*d.dm).activate();
    const std::array<int, 3> key = first();
    // The three texts are made before the loop so that formatting them is not timed. A key of 7,
    // 12, 42 ends up as "CODIGOFORNECEDOR = 7 and CODIGOCLASSE = 12 and SEQUENCIA = 42".
    const QByteArray sizes = QStringLiteral("select * from TAMPRO where CODIGOFORNECEDOR = %1 and CODIGOCLASSE = %2 "
                                            "and SEQUENCIA = %3 order by SEQUENCIATAM")
                                 .arg(key[0]).arg(key[1]).arg(key[2]).toUtf8();
    const QByteArray colours = QStringLiteral("select * from CORPRO where CODIGOFORNECEDOR = %1 and CODIGOCLASSE = %2 "
                                              "and SEQUENCIA = %3 order by SEQUENCIACOR")
                                   .arg(key[0]).arg(key[1]).arg(key[2]).toUtf8();
    const QByteArray prices = QStringLiteral("select * from PREPRO where LINHA = %1 and CLASSE = %2 and SEQ = %3 "
                                             "order by REFERENCIA")
                                  .arg(key[0]).arg(key[1]).arg(key[2]).toUtf8();
    int rows = 0;
    for (auto _ : state) {
        // Fetches the seven grid fields and the three key columns. Only this row count is kept;
        // those of the detail selects are ignored.
        rows = d.rawMasterData->fetchAll("select COD_LINHA, COD_DA_FABRICA, Cod_Classe, Seq_Usuario,  DESCRICAO, "
                                         "PRECO_VENDA, PERCIPI, SUBTRI, LINHA, COD_BARRA from PRODUTO");
        d.rawMasterData->fetchAll(sizes.constData());
        d.rawMasterData->fetchAll(colours.constData());
        d.rawMasterData->fetchAll(prices.constData());
    }
    state.counters["rows"] = rows;
}
REPQUIB_BENCHMARK(BM_ProductLookupOpen_Raw)->Unit(benchmark::kMillisecond);

// One key typed in the product grid (description column, a collection filter in force
// every other keystroke): the filter, the grid's reload and the details of the new
// current product.
void BM_ProductLookupKeystroke(benchmark::State &state)
{
    LookupData &d = data();
    ProductLookupSearch products(*d.dm);
    ProductDetails details(*d.dm);
    auto grid = gridOver(d.dm->QPro, kProductFields);
    // Done once, outside the loop, so a pass measures the filter over loaded rows and not the
    // select.
    products.activate();
    const QString texts[] = {QStringLiteral("C"), QStringLiteral("CA"), QStringLiteral("CAM"), QStringLiteral("CAMI"),
                             QStringLiteral("CAMIS"), QStringLiteral("CAMISA"), QStringLiteral("CAMISA P")};
    std::size_t i = 0;
    for (auto _ : state) {
        // Goes through the seven texts and starts again: pass 6 types "CAMISA P", pass 7 is back
        // at "C". The average therefore mixes wide and narrow filters.
        products.search(texts[i++ % std::size(texts)], 1);
        grid->reload();
        details.MostraDetalhesProduto(d.dm->QPro);
        benchmark::DoNotOptimize(grid->rowCount());
    }
    // Read after the loop, so it describes QPro as the last text typed left it and can vary with
    // the number of passes.
    state.counters["rows"] = d.dm->QPro.recordCount();
}
REPQUIB_BENCHMARK(BM_ProductLookupKeystroke)->Unit(benchmark::kMillisecond);

// Opening the client lookup for active clients.
void BM_ClientLookupOpen(benchmark::State &state)
{
    LookupData &d = data();
    ClientLookupSearch clients(*d.dm);
    // Set before activate(), so that the opening already applies to active clients.
    clients.ConAti = 1;
    auto grid = gridOver(d.dm->QCli, kLookupClientFields);
    for (auto _ : state) {
        clients.activate();
        grid->reload();
    }
    state.counters["rows"] = d.dm->QCli.recordCount();
}
REPQUIB_BENCHMARK(BM_ClientLookupOpen)->Unit(benchmark::kMillisecond);

void BM_ClientLookupOpen_Raw(benchmark::State &state)
{
    LookupData &d = data();
    int rows = 0;
    // There is no where clause: this reads the whole client table, with SITUACAO among the
    // columns, while the benchmark above asks for active clients.
    for (auto _ : state)
        rows = d.rawMain->fetchAll("select Codigo,NOME,CIDADE,TELEFONE,CGC,EMAIL,NOMEFAN, SITUACAO, "
                                   "CODIGOTRANSPORTADORA from CLIENTE");
    state.counters["rows"] = rows;
}
REPQUIB_BENCHMARK(BM_ClientLookupOpen_Raw)->Unit(benchmark::kMillisecond);

// One key typed in the client grid (name column).
void BM_ClientLookupKeystroke(benchmark::State &state)
{
    LookupData &d = data();
    ClientLookupSearch clients(*d.dm);
    clients.ConAti = 1;
    auto grid = gridOver(d.dm->QCli, kLookupClientFields);
    clients.activate();
    // Each text narrows the one before it, until the seventh pass returns to "S".
    const QString texts[] = {QStringLiteral("S"), QStringLiteral("SI"), QStringLiteral("SIL"), QStringLiteral("SILV"),
                             QStringLiteral("SILVA"), QStringLiteral("SILVA S")};
    std::size_t i = 0;
    for (auto _ : state) {
        clients.search(texts[i++ % std::size(texts)], 1);
        grid->reload();
        benchmark::DoNotOptimize(grid->rowCount());
    }
    state.counters["rows"] = d.dm->QCli.recordCount();
}
REPQUIB_BENCHMARK(BM_ClientLookupKeystroke)->Unit(benchmark::kMillisecond);

} // namespace
