// Products from a workbook: the product import over 5,000, 10,000 and 20,000 worksheet lines
// with four prices, ten sizes and five colours each (its look-ups, keyed deletes and inserts,
// each product in its own transaction), each beside the raw client API doing the same rows by
// the best plan: the manufacturer's last number read once, per product the look-up by code,
// the check that the number is free, the deletes and the inserts. Twice the lines should take
// about twice the time.
#include "bench/benchmark_registration.h"
#include "bench/data_size.h"
#include "bench/database_copies.h"
#include "bench/raw_firebird.h"
#include "data/dmtab.h"
#include "platform/spreadsheet_reader.h"
#include "spreadsheets/column_map.h"
#include "spreadsheets/product_import.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

namespace {

using namespace repquib;
using namespace Firebird;

// The most lines a benchmark imports.
const int kMostProductLines = bench::dataSize(20000, 40);
// The column mapping, the import and the raw inserts share this number, so the two sides being
// compared write products under one manufacturer.
constexpr int kProductManufacturer = 7;
constexpr int kProductClass = 2;

// Line 1: the price titles. Then code, description, sale price, four prices, ten sizes and
// five colours per line.
SpreadsheetGrid productSheet()
{
    SpreadsheetGrid grid;
    // 3 leading columns + 4 prices + 10 sizes + 5 colours = 22. mapColumns names the same
    // positions, so the layout and the mapping must change together.
    grid.columnCount = 22;
    QStringList titles(22);
    // The list counts from 0 while mapColumns counts columns from 1: titles[3] stands over column
    // 4, the first price.
    titles[3] = QStringLiteral("A VISTA");
    titles[4] = QStringLiteral("30 DD");
    titles[5] = QStringLiteral("60 DD");
    titles[6] = QStringLiteral("90 DD");
    grid.rows.push_back(titles);
    static const QStringList sizes{"PP", "P", "M", "G", "GG", "XG", "34", "36", "38", "40"};
    static const QStringList colours{"AZUL", "VERDE", "PRETO", "BRANCO", "ROSA"};
    for (int line = 1; line <= kMostProductLines; ++line) {
        QStringList row{QStringLiteral("REF-%1").arg(line), QStringLiteral("camiseta modelo %1").arg(line),
                        QStringLiteral("1.%1,90").arg(line % 1000, 3, 10, QLatin1Char('0'))};
        for (int price = 0; price < 4; ++price)
            row << QStringLiteral("%1,%2").arg(10 + line % 50 + price).arg(line % 100, 2, 10, QLatin1Char('0'));
        row << sizes << colours;
        grid.rows.push_back(row);
    }
    return grid;
}

// Input shared by the benchmarks of both kinds. Members are initialised in the order written, so
// grid and products must stay above noProducts, whose seeding function reads the one and fills the
// other. That function captures this, so the object must stay where it was built.
struct ProductSheetFixture {
    SpreadsheetGrid grid = productSheet();
    std::vector<ImportedProduct> products; // the raw twin's values, read beforehand, line by line
    // No product yet, the sheet's columns mapped: each import goes into a copy of its own.
    bench::SeededDatabases noProducts{[this](TDMTab &dm) { mapColumns(dm); }};

    // Maps the sheet's columns in the given database, then parses the lines through that same
    // mapping, so the raw twin gets the values the mapping yields.
    void mapColumns(TDMTab &dm)
    {
        SpreadsheetColumnMap map = productColumnMap(dm, kProductManufacturer);
        map.ensureRows();
        // Pairs of field and column, columns counted from 1. Fields 1 and 12 both read column 1,
        // the code. The later pairs mark the first and last column of a range: 13 and 14 the
        // prices (4 to 7), 16 and 17 the sizes (8 to 17), 20 and 21 the colours (18 to 22).
        const int columns[][2] = {{1, 1},  {3, 2},  {8, 3},   {12, 1}, {13, 4},
                                  {14, 7}, {16, 8}, {17, 17}, {20, 18}, {21, 22}};
        for (const auto &[field, column] : columns)
            map.setColumn(field, column);
        map.reload();
        const ProductRanges ranges = productRanges(map);
        // Row 0 holds the titles and is left out, so products[0] comes from grid row 1. The raw
        // twin counts its lines from 0 for this reason.
        for (int row = 1; row < grid.rowCount(); ++row)
            products.push_back(*readProductLine(readProductCells(map, ranges, grid, row)).product);
    }

    // The title line and the first product lines.
    SpreadsheetGrid firstLines(int lines) const
    {
        SpreadsheetGrid first;
        first.columnCount = grid.columnCount;
        // The extra 1 is the title line: 10 lines copy 11 rows. lines must not exceed
        // kMostProductLines, or the end iterator would pass the end of the grid.
        first.rows.assign(grid.rows.begin(), grid.rows.begin() + lines + 1);
        return first;
    }
};

// Built on the first call and kept until the program ends. Registration only passes function
// pointers, so the sheet is not built during static initialisation but when one of these
// benchmarks first runs.
ProductSheetFixture &productSheetFixture()
{
    static ProductSheetFixture instance;
    return instance;
}

// Times the import from its construction through prepare and the lines, one after the other. The
// grid is cut to size before the loop, and database copies are made and dropped with the timer
// stopped.
template <int fullLines, int smallLines>
void productImportBench(benchmark::State &state)
{
    ProductSheetFixture &f = productSheetFixture();
    const SpreadsheetGrid grid = f.firstLines(bench::dataSize(fullLines, smallLines));
    int inserted = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto copy = std::make_unique<bench::AttachedCopy>(f.noProducts);
        state.ResumeTiming();
        ProductSheetImport import(copy->dm, grid, {kProductManufacturer, kProductClass, QString(), false});
        import.prepare();
        for (int row = 1; row < import.rowCount(); ++row)
            import.importLine(row, {});
        inserted = import.inserted();
        state.PauseTiming();
        copy.reset();
        // The timer must run again before the loop turns, because the library expects a running
        // timer at the next PauseTiming and at the end of the loop.
        state.ResumeTiming();
    }
    // The grid's title line is not a product: 5,001 rows must give 5,000 inserts. Without this
    // check, a run that rejected lines would pass for a fast one. The count is that of the last
    // iteration.
    if (inserted != grid.rowCount() - 1)
        state.SkipWithError("not every product was imported");
    state.counters["inserted"] = inserted;
}

// The same products, their values read beforehand: the manufacturer's last number once, then
// per product the look-up by code, the check that its number is free, the insert, the three
// keyed deletes and the twenty detail inserts, in a transaction of its own, every statement
// prepared once.
template <int fullLines, int smallLines>
void productImportRawBench(benchmark::State &state)
{
    ProductSheetFixture &f = productSheetFixture();
    const auto lines = static_cast<std::size_t>(bench::dataSize(fullLines, smallLines));
    int inserted = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto databases = std::make_unique<bench::DatabaseCopy>(f.noProducts);
        auto raw = std::make_unique<bench::RawDatabase>(databases->file(Database::MasterData));
        state.ResumeTiming();
        // Set back in each iteration, so the counter shows the products of one run and can be
        // compared with the import's.
        inserted = 0;
        {
            // Serves the preparing alone. The statements outlive this transaction and are executed
            // below in the transaction of each product; preparing them is part of the measured
            // time.
            ITransaction *prepareIn = raw->begin();
            bench::RawStatement find(*raw, prepareIn,
                                     "select COD_LINHA, COD_CLASSE, SEQ_USUARIO from PRODUTO where COD_DA_FABRICA = ? "
                                     "and COD_LINHA = ?");
            // The number comes from the highest class that has products, which need not be
            // kProductClass: with class 3 ending at 4 and class 2 at 9, it yields 4. The check
            // that the number is free makes up for the difference.
            bench::RawStatement last(*raw, prepareIn, "select first 1 SEQ_USUARIO from PRODUTO where COD_LINHA = ? "
                                                      "order by COD_CLASSE desc, SEQ_USUARIO desc");
            bench::RawStatement taken(*raw, prepareIn, "select count(*) from PRODUTO where COD_LINHA = ? and COD_CLASSE = ? "
                                                       "and SEQ_USUARIO = ?");
            // No column list is given, so the 24 marks must match the table's columns in number
            // and order, and the values list below must follow the same order.
            bench::RawStatement insert(*raw, prepareIn, "insert into PRODUTO values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, "
                                                        "?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
            bench::RawStatement deleteSizes(*raw, prepareIn, "delete from TAMPRO where CODIGOFORNECEDOR = ? and "
                                                             "CODIGOCLASSE = ? and SEQUENCIA = ?");
            bench::RawStatement deleteColours(*raw, prepareIn, "delete from CORPRO where CODIGOFORNECEDOR = ? and "
                                                               "CODIGOCLASSE = ? and SEQUENCIA = ?");
            bench::RawStatement deletePrices(*raw, prepareIn, "delete from PREPRO where LINHA = ? and CLASSE = ? and SEQ = ?");
            bench::RawStatement price(*raw, prepareIn, "insert into PREPRO values (?, ?, ?, ?, ?)");
            bench::RawStatement size(*raw, prepareIn, "insert into TAMPRO values (?, ?, ?, ?, ?)");
            bench::RawStatement colour(*raw, prepareIn, "insert into CORPRO values (?, ?, ?, ?, ?)");
            prepareIn->commit(&raw->status());

            // Lives outside the product loop, so the last number is queried for the first line
            // only and later products count on from it.
            int sequence = 0;
            for (std::size_t line = 0; line < lines; ++line) {
                const ImportedProduct &p = f.products[line];
                ITransaction *transaction = raw->begin();
                if (line == 0) {
                    last.setInt(0, kProductManufacturer);
                    sequence = last.fetchInt(transaction);
                }
                find.setText(0, p.codigo.toUtf8());
                find.setInt(1, kProductManufacturer);
                find.fetchInt(transaction); // none yet: a new product
                // Steps on until a number has no product. With an empty table, last gives 0, the
                // first product tries 1, finds it free and takes it; the next starts at 2, so one
                // check per product is enough there.
                for (++sequence;; ++sequence) {
                    taken.setInt(0, kProductManufacturer);
                    taken.setInt(1, kProductClass);
                    taken.setInt(2, sequence);
                    if (taken.fetchInt(transaction) == 0)
                        break;
                }
                // In the order of the table's columns. The code fills both the fourth and the
                // fifth, and a product without a stock figure gets 0.
                const QVariantList values{kProductManufacturer, kProductClass, sequence, p.codigo, p.codigo, p.codBarra,
                                          p.unidade, p.precoVenda, p.descricao, QStringLiteral(".."), p.percIpi, p.embalagem, 0,
                                          p.perCom, p.lanPorRef, p.subTri, p.altura, p.largura, p.profundidade, p.peso,
                                          p.seqTam, p.estoque.value_or(0), p.precoCompra, p.precoMinimo};
                // setValue converts each value to its column's type. It takes the transaction
                // because a blob column needs its blob created in the same transaction that
                // inserts the row.
                for (int i = 0; i < values.size(); ++i)
                    insert.setValue(i, values[i], transaction);
                insert.execute(transaction);
                // The products are new, so these are expected to find nothing; they are run
                // because they belong to the plan being timed.
                for (bench::RawStatement *remove : {&deleteSizes, &deleteColours, &deletePrices}) {
                    remove->setInt(0, kProductManufacturer);
                    remove->setInt(1, kProductClass);
                    remove->setInt(2, sequence);
                    remove->execute(transaction);
                }
                // The three detail tables begin with the same three key columns. sequence is
                // captured by reference and is final by now, since the search for a free number
                // has ended.
                const auto key = [&](bench::RawStatement &s) {
                    s.setInt(0, kProductManufacturer);
                    s.setInt(1, kProductClass);
                    s.setInt(2, sequence);
                };
                for (const ProductPrice &row : p.precos) {
                    key(price);
                    price.setText(3, row.referencia.toUtf8());
                    price.setValue(4, row.preco, transaction);
                    price.execute(transaction);
                }
                // Positions are stored counting from 1, so ten sizes get 1 to 10; the colours
                // below follow the same rule.
                for (int i = 0; i < p.tamanhos.size(); ++i) {
                    key(size);
                    size.setInt(3, i + 1);
                    size.setText(4, p.tamanhos[i].toUtf8());
                    size.execute(transaction);
                }
                for (int i = 0; i < p.cores.size(); ++i) {
                    key(colour);
                    colour.setInt(3, i + 1);
                    colour.setText(4, p.cores[i].toUtf8());
                    colour.execute(transaction);
                }
                transaction->commit(&raw->status());
                ++inserted;
            }
        } // the statements go before their attachment
        state.PauseTiming();
        // Detaches first: the attachment is open on a file belonging to the copy that is dropped
        // next.
        raw.reset();
        databases.reset();
        state.ResumeTiming();
    }
    state.counters["inserted"] = inserted;
}

template <int fullLines, int smallLines>
void registerProductImport(const char *name)
{
    // Registers the import first and its raw twin directly after it, for instance
    // BM_ProductImport_5k and BM_ProductImport_5k_Raw. Both get the same fixed number of
    // iterations.
    for (const bool twin : {false, true}) {
        const std::string full = std::string(name) + (twin ? "_Raw" : "");
        bench::registerBenchmark(full.c_str(), twin ? &productImportRawBench<fullLines, smallLines>
                                                    : &productImportBench<fullLines, smallLines>)
            ->Unit(benchmark::kMillisecond)
            ->Iterations(bench::iterations(2));
    }
}

// The initialiser runs before main, which is what registers the benchmarks; the value itself is
// not read. The largest pair, 20000 and 40, must not exceed the pair in kMostProductLines, because
// both kinds take their lines from that one sheet.
[[maybe_unused]] const bool kProductImportRegistered = [] {
    registerProductImport<5000, 10>("BM_ProductImport_5k");
    registerProductImport<10000, 20>("BM_ProductImport_10k");
    registerProductImport<20000, 40>("BM_ProductImport_20k");
    return true;
}();

} // namespace
