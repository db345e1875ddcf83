// The product reports on a large catalogue: the ABC curve (101) over 100,000 orders of 10
// items in three overlapping periods, and the price list's workbook (091) of 50,000 products
// with two price tables each. Each beside the engine's own client interface doing the same
// selects (and, for the workbook, feeding libxlsxwriter directly).
#include "bench/benchmark_registration.h"
#include "bench/data_size.h"
#include "bench/database_copies.h"
#include "bench/raw_firebird.h"
#include "data/database_file.h"
#include "data/dmtab.h"
#include "data/schema.h"
#include "data/table_rows.h"
#include "orders/money_text.h"
#include "platform/report/display_format.h"
#include "reports/abc_curve_101.h"
#include "reports/product_list_091.h"
#include "reports/report_request.h"
#include "reports/workbook_export.h"
#include "ui/template/selection_filter_values.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>
#include <xlsxwriter.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <random>
#include <set>
#include <unordered_map>

namespace {

using namespace repquib;
using namespace Firebird;

const int kCatalogueProducts = bench::dataSize(50000, 200);
const int kCatalogueClasses = bench::dataSize(50, 5);
const int kAbcOrders = bench::dataSize(100000, 100);
const int kAbcItems = bench::dataSize(10, 3);
// Order items draw their products from this many codes, counted from the first. It has to stay
// within kCatalogueProducts, or items would name products that were never inserted.
const int kAbcProductsSold = bench::dataSize(2000, 50);
const QDate kAbcFirstDay(2024, 1, 1);

QString catalogueCode(int n)
{
    // Padded to five digits, 42 gives PRD-00042, so codes sort as text in the order of their
    // numbers.
    return QStringLiteral("PRD-%1").arg(n, 5, 10, QLatin1Char('0'));
}

// Holds the catalogue in the master data and the orders in the main database, read by dm and by
// the raw connections alike. Members are destroyed in reverse order, so the connections close
// before dir deletes the folder; keep dir first.
struct CatalogueFixture {
    QTemporaryDir dir;
    std::unique_ptr<TDMTab> dm;
    std::unique_ptr<bench::RawDatabase> rawMain;
    std::unique_ptr<bench::RawDatabase> rawMaster;

    CatalogueFixture()
    {
        qputenv("REPQUIB_HOME", dir.path().toUtf8());
        const QString folder = dir.path() + QStringLiteral("/DadosFB");
        bench::makeFreshDatabases(folder);
        dm = std::make_unique<TDMTab>();
        dm->useDatabasesIn(folder);
        // A fixed seed repeats the same draws on each run with the same standard library. An added
        // or moved draw would shift the values of those that follow.
        std::mt19937 random(20261213);
        std::uniform_int_distribution<int> cents(100, 50000);
        {
            FbTransaction master(dm->DalmorQuibTransFB);
            for (int code = 1; code <= kCatalogueClasses; ++code)
                insertRow(dm->QTransf, schemaTable(QStringLiteral("CLASSE")),
                          {{QStringLiteral("CODIGO"), code}, {QStringLiteral("DESCRICAO"), QStringLiteral("CLASSE %1").arg(code)}});
            const TableDef &produto = schemaTable(QStringLiteral("PRODUTO"));
            const TableDef &prepro = schemaTable(QStringLiteral("PREPRO"));
            for (int n = 1; n <= kCatalogueProducts; ++n) {
                // Runs over 1 to 50 with 50 classes: n = 49 gives 50, n = 50 gives 1. It is never
                // 0 and never beyond the classes just inserted.
                const int classe = 1 + n % kCatalogueClasses;
                const double price = cents(random) / 100.0;
                // Class and SEQ_USUARIO together find the product's price rows, so PREPRO below
                // must repeat both. A price of 100.00 gives a minimum of 90.00, a cost of 50.00
                // and table prices of 80.00 and 110.00.
                insertRow(dm->QTransf, produto,
                          {{QStringLiteral("COD_LINHA"), 1}, {QStringLiteral("COD_CLASSE"), classe}, {QStringLiteral("SEQ_USUARIO"), n},
                           {QStringLiteral("COD_DA_FABRICA"), catalogueCode(n)},
                           {QStringLiteral("DESCRICAO"), QStringLiteral("PRODUTO DE CATALOGO NUMERO %1").arg(n)},
                           {QStringLiteral("COD_BARRA"), QStringLiteral("7890000%1").arg(n, 6, 10, QLatin1Char('0'))},
                           {QStringLiteral("UNIDADE"), QStringLiteral("PC")}, {QStringLiteral("ESTOQUE"), n % 300},
                           {QStringLiteral("PRECO_VENDA"), price}, {QStringLiteral("PRECO_MINIMO"), roundMoney(price * 0.9)},
                           {QStringLiteral("PRECO_COMPRA"), roundMoney(price * 0.5)}, {QStringLiteral("LINHA"), QStringLiteral("VERAO")}});
                for (const char *reference : {"ATACADO", "VAREJO"})
                    insertRow(dm->QTransf, prepro,
                              {{QStringLiteral("LINHA"), 1}, {QStringLiteral("CLASSE"), classe}, {QStringLiteral("SEQ"), n},
                               {QStringLiteral("REFERENCIA"), QLatin1String(reference)},
                               {QStringLiteral("PRECO"), roundMoney(price * (reference[0] == 'A' ? 0.8 : 1.1))}});
            }
            master.commit();
        }
        FbTransaction transaction(dm->DalmorQuib);
        std::uniform_int_distribution<int> product(1, kAbcProductsSold);
        std::uniform_int_distribution<int> pieces(1, 60);
        const TableDef &capped = schemaTable(QStringLiteral("CAPPED"));
        const TableDef &impped = schemaTable(QStringLiteral("IMPPED"));
        for (int pedido = 1; pedido <= kAbcOrders; ++pedido) {
            for (int item = 1; item <= kAbcItems; ++item) {
                // A product may come up more than once in an order. With 2000 products sold, 499,
                // 998, 1497 and 1996 turn into SEM-CAD, which exercises the path for codes without
                // a product.
                const int n = product(random);
                const double qtd = pieces(random);
                insertRow(dm->QServ, impped,
                          {{QStringLiteral("PEDIDO"), pedido}, {QStringLiteral("ITEM"), item}, {QStringLiteral("FORNECEDOR"), 1},
                           {QStringLiteral("SEQ"), item},
                           // Now and then a code that no product has.
                           {QStringLiteral("PRODUTO"), n % 499 == 0 ? QStringLiteral("SEM-CAD") : catalogueCode(n)},
                           {QStringLiteral("QTDTOTAL"), qtd}, {QStringLiteral("PRECOTOTAL"), roundMoney(qtd * cents(random) / 100.0)}});
            }
            // Spreads the orders evenly over the year: with 100000 orders, order 50000 is 182 days
            // in, on 1 July. The last is 365 days in, which in a leap year is still 31 December
            // and inside the third period.
            insertRow(dm->QServ, capped,
                      {{QStringLiteral("PEDIDO"), pedido}, {QStringLiteral("CODIGOCLIENTE"), 1 + pedido % 300},
                       {QStringLiteral("CODIGOFORNECEDOR"), 1},
                       {QStringLiteral("DATAPEDIDO"), kAbcFirstDay.addDays(static_cast<qint64>(pedido) * 365 / kAbcOrders)}});
        }
        transaction.commit();
        rawMain = std::make_unique<bench::RawDatabase>(QDir(folder).filePath(databaseFileName(Database::Main)));
        rawMaster = std::make_unique<bench::RawDatabase>(QDir(folder).filePath(databaseFileName(Database::MasterData)));
    }
};

CatalogueFixture &catalogueFixture()
{
    // Built once on the first call. The four benchmarks call it ahead of their timed loops, so its
    // cost stays out of the times.
    static CatalogueFixture instance;
    return instance;
}

// Three overlapping periods over the year: January to June, April to September, July to December.
ReportRequest abcPeriods()
{
    // Used by both sides of the pair. A sale from April to September falls into two periods, so
    // the periods' totals add up to more than the year's. The raw select repeats these dates as
    // literals and must be changed along with them.
    ReportRequest request;
    request.periodos = {DatePeriod{QDate(2024, 1, 1), QDate(2024, 6, 30)}, DatePeriod{QDate(2024, 4, 1), QDate(2024, 9, 30)},
                        DatePeriod{QDate(2024, 7, 1), QDate(2024, 12, 31)}};
    return request;
}

void BM_Report101_Builder(benchmark::State &state)
{
    CatalogueFixture &f = catalogueFixture();
    // One data set serves every pass, and the count reported is that of the last. The same counter
    // in the raw twin shows whether both sides list the same number of products.
    ReportRows rows = AbcCurveReport::dataSet();
    for (auto _ : state)
        AbcCurveReport::build(*f.dm, abcPeriods(), QString(), rows);
    state.counters["products"] = rows.rowCount();
}
REPQUIB_BENCHMARK(BM_Report101_Builder)->Unit(benchmark::kMillisecond);

// The same curve through the engine's interface: the items of the three periods in one
// select, the classes once, each code's product once through one prepared select.
void BM_Report101_Raw(benchmark::State &state)
{
    CatalogueFixture &f = catalogueFixture();
    const QDate epoch(1858, 11, 17);
    std::array<std::pair<int, int>, 3> periods;
    const ReportRequest request = abcPeriods();
    // Turns the periods into Firebird day numbers, counted from 17 November 1858, so that a row's
    // date is compared as an integer: 1 January 2024 is 60310 and 30 June 2024 is 60491.
    for (std::size_t p = 0; p < periods.size(); ++p)
        periods[p] = {static_cast<int>(epoch.daysTo(request.periodos[static_cast<int>(p)].inicio)),
                      static_cast<int>(epoch.daysTo(request.periodos[static_cast<int>(p)].fim))};
    struct Row {
        std::array<double, 3> qtd{}, val{};
        double estoque = 0;
        std::string descricao, classe;
    };
    std::size_t products = 0;
    for (auto _ : state) {
        std::unordered_map<int, std::string> classes;
        f.rawMaster->select("select CODIGO, DESCRICAO from CLASSE",
                            [&](const bench::RawRow &r) { classes.emplace(r.integer(0), r.text(1)); });
        // Kept open across the whole main select, because the product statement runs inside its
        // row callback.
        ITransaction *masterTransaction = f.rawMaster->begin(true);
        bench::RawStatement product(*f.rawMaster, masterTransaction,
                                    "select COD_DA_FABRICA, DESCRICAO, cast(ESTOQUE as double precision), COD_CLASSE from PRODUTO"
                                    " where COD_DA_FABRICA = ?");
        // An empty optional records that a code was looked up and not found, so SEM-CAD costs one
        // lookup in a pass and not one per item.
        std::unordered_map<std::string, std::optional<Row>> rows;
        // The conditions are joined by or, so an item in two periods comes back once; the callback
        // then adds it to each period it falls into.
        f.rawMain->select(
            "select c.PEDIDO, c.DATAPEDIDO, i.PRODUTO, cast(i.QTDTOTAL as double precision), cast(i.PRECOTOTAL as double precision)"
            " from CAPPED c join IMPPED i on i.PEDIDO = c.PEDIDO"
            " where (c.DataPedido between '2024-01-01' and '2024-06-30' or c.DataPedido between '2024-04-01' and '2024-09-30'"
            " or c.DataPedido between '2024-07-01' and '2024-12-31')",
            [&](const bench::RawRow &r) {
                const std::string code = r.text(2);
                auto found = rows.find(code);
                if (found == rows.end()) {
                    std::optional<Row> row;
                    product.setText(0, QByteArray::fromStdString(code));
                    product.fetchRows(masterTransaction, [&](const bench::RawRow &p) {
                        // Takes the first matching row only. The second test is needed because SQL
                        // equality ignores trailing spaces, so the engine can return a code that
                        // differs from the one asked for.
                        if (row || p.text(0) != code)
                            return;
                        row = Row{};
                        row->descricao = p.text(1);
                        row->estoque = p.number(2);
                        const auto name = classes.find(p.integer(3));
                        row->classe = name == classes.end() ? std::string("...") : name->second;
                    });
                    found = rows.emplace(code, std::move(row)).first;
                }
                if (!found->second)
                    return;
                const int date = r.date(1);
                // Both ends count, and the loop goes on after a match: a sale of 15 May 2024 adds
                // to the first and the second period.
                for (std::size_t p = 0; p < periods.size(); ++p) {
                    if (date < periods[p].first || date > periods[p].second)
                        continue;
                    // Rounded after each addition, so that errors of binary fractions don't build
                    // up over many items.
                    found->second->qtd[p] = roundMoney(found->second->qtd[p] + r.number(3));
                    found->second->val[p] = roundMoney(found->second->val[p] + r.number(4));
                }
            });
        masterTransaction->commit(&f.rawMaster->status());
        // The hash map has no order, so the found products move into a map sorted by code. Codes
        // without a product drop out here.
        std::map<std::string, Row> sorted;
        for (auto &[code, row] : rows) {
            if (row)
                sorted.emplace(code, std::move(*row));
        }
        products = sorted.size();
        benchmark::DoNotOptimize(sorted);
    }
    state.counters["products"] = static_cast<double>(products);
}
REPQUIB_BENCHMARK(BM_Report101_Raw)->Unit(benchmark::kMillisecond);

void BM_Report091_Workbook(benchmark::State &state)
{
    CatalogueFixture &f = catalogueFixture();
    SelectionFilterValues filters;
    // 1 is the COD_LINHA of all the fixture's products and the value the raw list selects by.
    filters.CodRepFil = 1;
    ReportRows rows = ProductListReport::dataSet();
    // writeWorkbook returns the path of the file, which is removed at once, so passes leave no
    // workbooks behind. The removal counts in the time, as it does in the raw twin.
    const auto exportList = [&] {
        ProductListReport::build(*f.dm, filters, rows);
        QFile::remove(writeWorkbook(ProductListReport::sheet(filters), rows));
    };
    // The first workbook after the fixture pays for the heap its million inserts left behind,
    // whichever of the pair runs first: each side writes one untimed.
    exportList();
    for (auto _ : state)
        exportList();
    state.counters["products"] = rows.rowCount();
}
REPQUIB_BENCHMARK(BM_Report091_Workbook)->Unit(benchmark::kMillisecond);

// The same list through the engine's interface into libxlsxwriter: the classes, the
// products and their price rows each read once, the nine cells of each product written,
// and, as the list does, the price references of the listed products (up to eight, in
// order) with each product's price placed under its reference.
void BM_Report091_WorkbookRaw(benchmark::State &state)
{
    CatalogueFixture &f = catalogueFixture();
    const QByteArray path = QFile::encodeName(f.dir.filePath(QStringLiteral("raw091.xlsx")));
    // Packs class and sequence into one key, class in the upper 32 bits: class 2 and sequence 5
    // give 2 x 4294967296 + 5 = 8589934597. The casts to 32 bits unsigned keep a negative sequence
    // from spilling into the class.
    const auto productKey = [](int classe, int seq) {
        return (static_cast<std::uint64_t>(static_cast<std::uint32_t>(classe)) << 32) | static_cast<std::uint32_t>(seq);
    };
    int products = 0;
    const auto exportList = [&] {
        std::unordered_map<int, std::string> classes;
        f.rawMaster->select("select CODIGO, DESCRICAO from CLASSE",
                            [&](const bench::RawRow &r) { classes.emplace(r.integer(0), r.text(1)); });
        std::unordered_map<std::uint64_t, std::vector<std::pair<std::string, double>>> prices;
        f.rawMaster->select("select CLASSE, SEQ, REFERENCIA, cast(PRECO as double precision) from PREPRO where LINHA = 1",
                            [&](const bench::RawRow &r) {
                                prices[productKey(r.integer(0), r.integer(1))].emplace_back(r.text(2), r.number(3));
                            });
        std::vector<std::uint64_t> listed;
        listed.reserve(kCatalogueProducts);

        lxw_workbook *workbook = workbook_new(path.constData());
        lxw_worksheet *sheet = workbook_add_worksheet(workbook, nullptr);
        lxw_format *amount = workbook_add_format(workbook);
        format_set_num_format(amount, "\"R$ \"#,##0.00");
        // Rows and columns count from 0: titles in rows 0 to 2, headings in 4, the first product
        // in 6.
        worksheet_write_string(sheet, 0, 0, "LISTA DE PREÇO", nullptr);
        worksheet_write_string(sheet, 1, 0, "REPRESENTADA: SEM FILTRO", nullptr);
        worksheet_write_string(sheet, 2, 0, "Coleção: SEM FILTRO", nullptr);
        const char *const headings[] = {"PRODUTO", "CODIGO BARRA", "DESCRIÇÃO", "UNIDADE", "SALDO",
                                        "PRECO", "PRECO MÍNIMO", "PRECO COMPRA", "NOME CLASSE"};
        for (lxw_col_t c = 0; c < 9; ++c)
            worksheet_write_string(sheet, 4, c, headings[c], nullptr);
        lxw_row_t at = 6;
        // products lives outside the lambda, so without this reset each pass would add to the
        // count of the last.
        products = 0;
        // The stock shown is the sum over all products with the same code, or the row's own
        // ESTOQUE when that sum is null. The char_length test keeps codes apart that differ only
        // in trailing spaces, which the equality alone would join.
        f.rawMaster->select(
            "select COD_CLASSE, SEQ_USUARIO, COD_DA_FABRICA, COD_BARRA, DESCRICAO, cast(PRECO_VENDA as double precision),"
            " UNIDADE, cast(coalesce((select sum(S.ESTOQUE) from PRODUTO S where S.COD_DA_FABRICA = PRODUTO.COD_DA_FABRICA"
            " and char_length(S.COD_DA_FABRICA) = char_length(PRODUTO.COD_DA_FABRICA)), ESTOQUE) as double precision),"
            " cast(PRECO_MINIMO as double precision), cast(PRECO_COMPRA as double precision) from PRODUTO"
            " where COD_LINHA = 1 ORDER BY COD_DA_FABRICA",
            [&](const bench::RawRow &r) {
                const std::string saldo =
                    ' ' + report::formatNumber(r.number(7), QStringLiteral("###,##0.00")).toStdString();
                const auto name = classes.find(r.integer(0));
                listed.push_back(productKey(r.integer(0), r.integer(1)));
                worksheet_write_string(sheet, at, 0, r.text(2).c_str(), nullptr);
                worksheet_write_string(sheet, at, 1, r.text(3).c_str(), nullptr);
                worksheet_write_string(sheet, at, 2, r.text(4).c_str(), nullptr);
                worksheet_write_string(sheet, at, 3, r.text(6).c_str(), nullptr);
                worksheet_write_string(sheet, at, 4, saldo.c_str(), nullptr);
                // The select's columns aren't in sheet order: 5, 8 and 9 are the prices, 7 the
                // balance. Rounding works on cents: 12.3456 becomes 1234.56, then 1235, then
                // 12.35.
                worksheet_write_number(sheet, at, 5, std::round(r.number(5) * 100) / 100, amount);
                worksheet_write_number(sheet, at, 6, std::round(r.number(8) * 100) / 100, amount);
                worksheet_write_number(sheet, at, 7, std::round(r.number(9) * 100) / 100, amount);
                worksheet_write_string(sheet, at, 8, name == classes.end() ? "..." : name->second.c_str(), nullptr);
                ++at;
                ++products;
            });
        std::set<std::string> references;
        for (const std::uint64_t key : listed) {
            if (const auto own = prices.find(key); own != prices.end()) {
                for (const auto &price : own->second)
                    references.insert(price.first);
            }
        }
        std::vector<std::string> titles(references.begin(), references.end());
        // At most the first eight in sorted order are kept; min makes sure that resize never adds
        // empty titles.
        titles.resize(std::min<std::size_t>(titles.size(), 8));
        // Starts at zero throughout, so a product without price rows, or a title it has no price
        // for, stays 0. A selling price of 100.00 gives 80.00 under ATACADO and 110.00 under
        // VAREJO.
        std::vector<std::array<double, 8>> placed(listed.size());
        for (std::size_t n = 0; n < listed.size(); ++n) {
            const auto own = prices.find(listed[n]);
            for (std::size_t t = 0; t < titles.size() && own != prices.end(); ++t) {
                const auto price = std::find_if(own->second.begin(), own->second.end(),
                                                [&](const auto &p) { return p.first == titles[t]; });
                placed[n][t] = price == own->second.end() ? 0.0 : roundMoney(price->second);
            }
        }
        // The placed prices go into no cell, so this keeps the compiler from dropping the work.
        benchmark::DoNotOptimize(placed);
        // The file is written out and the workbook freed here, sheet and format with it, so the
        // removal has to come after.
        workbook_close(workbook);
        QFile::remove(QFile::decodeName(path));
    };
    exportList();
    for (auto _ : state)
        exportList();
    state.counters["products"] = products;
}
REPQUIB_BENCHMARK(BM_Report091_WorkbookRaw)->Unit(benchmark::kMillisecond);

} // namespace
