// Worksheet lines of the product and stock imports: whatever texts the cells hold, a product
// line ends a block, gives a product that fits its columns, or gives its reasons; a stock
// line gives lots with a number and a date, or its reasons.
#include "data/column_widths.h"
#include "spreadsheets/product_line.h"
#include "spreadsheets/stock_line.h"
#include "tests/fuzz/mutation.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>

namespace repquib::testing {
namespace {

// Feeds random worksheet cells to readProductLine and readStockLine and checks what each result
// may hold. The cells come from the seeds below, as they stand or mutated, or from a small
// alphabet. Both tests build their own Mutator from the plan's seed, and the order of its draws
// decides the input, so adding, dropping or moving a draw changes what a reported seed and run
// stand for.
const QStringList kSheetCellSeeds{
    QStringLiteral("1.234,56"), QStringLiteral("R$ 10,00"), QStringLiteral("12"), QStringLiteral("."),
    QStringLiteral(" "),        QString(),                  QStringLiteral("FIM"), QStringLiteral("01/02/2027"),
    QStringLiteral("31/02/2027"), QStringLiteral("camisa ção"), QStringLiteral("1e308"), QStringLiteral("-0,5"),
    QString(70, QLatin1Char('X'))};

// A cell: a seed as it stands or mutated as bytes, or characters drawn from digits,
// separators, letters and others.
QString sheetCell(Mutator &mutate)
{
    // Drawn even when the default branch leaves it unused, so the seed choice takes its draw for
    // whichever kind of cell follows.
    const QString seed = kSheetCellSeeds[mutate.below(static_cast<int>(kSheetCellSeeds.size()))];
    switch (mutate.below(3)) {
    case 0:
        return seed;
    case 1:
        // The mutated bytes may no longer be valid UTF-8; fromUtf8 puts replacement characters for
        // what it cannot decode, so the cell is still a QString.
        return QString::fromUtf8(mutate.bytes(seed.toUtf8()));
    default:
        break;
    }
    static const QString alphabet = QStringLiteral("0123456789.,/-R$ eEaZç\u00e9\u4e2d");
    QString text;
    // From 0 to 11 characters, so an empty cell comes up here too.
    const int length = mutate.below(12);
    for (int i = 0; i < length; ++i)
        text += alphabet.at(mutate.below(static_cast<int>(alphabet.size())));
    return text;
}

QStringList sheetCells(Mutator &mutate, int count)
{
    QStringList cells;
    for (int i = 0; i < count; ++i)
        cells << sheetCell(mutate);
    return cells;
}

// A failed ASSERT returns from this helper only: the calling test goes on with its next check.
void expectFits(const QString &table, const QString &column, const QString &text, unsigned seed, int run)
{
    // size() counts UTF-16 units, not bytes, so "ção" measures 3 against the width.
    const int width = columnWidth(table, column);
    ASSERT_LE(text.size(), width) << table.toStdString() << "." << column.toStdString() << " seed " << seed << " run " << run;
}

TEST(ProductStockLineFuzz, ProductLinesEndABlockGiveAFittingProductOrTheirReasons)
{
    const FuzzPlan plan = fuzzPlan(2000);
    Mutator mutate(plan.seed);
    int products = 0;
    for (int run = 0; run < plan.runs; ++run) {
        ProductLineCells cells;
        cells.sheetLine = 1 + mutate.below(1000);
        // Most fields unmapped, as most maps leave them, so that whole products are reached.
        for (int n = 0; n < kProductFields; ++n) {
            // Field 0 is filled in every run, without the draw of one in five that decides the
            // others.
            cells.fields[static_cast<std::size_t>(n)] = n == 0 || mutate.below(5) == 0 ? sheetCell(mutate) : QStringLiteral(" ");
            cells.columns[static_cast<std::size_t>(n)] = mutate.below(40);
        }
        // First and last are drawn apart, so a range may come out with its last before its first.
        cells.ranges = {mutate.below(3), {mutate.below(3), mutate.below(5)}, {mutate.below(3), mutate.below(6)},
                        {mutate.below(3), mutate.below(6)}};
        // Both ends count: a used range from 1 to 4 is 4 cells wide; an unused one is 0.
        const auto width = [](const SheetColumnRange &r) { return r.used() ? r.last - r.first + 1 : 0; };
        cells.prices = sheetCells(mutate, width(cells.ranges.prices));
        cells.priceTitles = sheetCells(mutate, width(cells.ranges.prices));
        cells.sizes = sheetCells(mutate, width(cells.ranges.sizes));
        cells.colours = sheetCells(mutate, width(cells.ranges.colours));

        const ProductLine line = readProductLine(cells);
        // The sum must be 1: 0 would be a line with no outcome, 2 one that, say, gives a product
        // and reasons against it.
        const int outcomes = int(line.endOfBlock) + int(line.product.has_value()) + int(!line.reasons.isEmpty());
        ASSERT_EQ(outcomes, 1) << "seed " << plan.seed << " run " << run;
        if (!line.product)
            continue;
        ++products;
        const ImportedProduct &p = *line.product;
        ASSERT_FALSE(p.codigo.trimmed().isEmpty()) << "seed " << plan.seed << " run " << run;
        expectFits(QStringLiteral("PRODUTO"), QStringLiteral("COD_DA_FABRICA"), p.codigo, plan.seed, run);
        expectFits(QStringLiteral("PRODUTO"), QStringLiteral("COD_BARRA"), p.codBarra, plan.seed, run);
        expectFits(QStringLiteral("PRODUTO"), QStringLiteral("UNIDADE"), p.unidade, plan.seed, run);
        expectFits(QStringLiteral("PRODUTO"), QStringLiteral("DESCRICAO"), p.descricao, plan.seed, run);
        expectFits(QStringLiteral("PRODUTO"), QStringLiteral("EMBALAGEM1"), p.embalagem, plan.seed, run);
        // A product without a stock figure counts as 0 here, so only a figure that is present can
        // fail.
        for (const double value : {p.precoVenda, p.percIpi, p.subTri, p.perCom, p.altura, p.largura, p.profundidade,
                                   p.peso, p.estoque.value_or(0), p.precoCompra, p.precoMinimo})
            ASSERT_TRUE(std::isfinite(value)) << "seed " << plan.seed << " run " << run;
        // One price for each column of the range, so a blank price cell must still leave its
        // entry.
        ASSERT_EQ(static_cast<int>(p.precos.size()), width(cells.ranges.prices)) << "seed " << plan.seed << " run " << run;
        for (const ProductPrice &price : p.precos)
            expectFits(QStringLiteral("PREPRO"), QStringLiteral("REFERENCIA"), price.referencia, plan.seed, run);
        for (const QString &size : p.tamanhos) {
            // Blank and "." cells are among the inputs, and neither may come through as a size.
            ASSERT_FALSE(size.trimmed().isEmpty() || size.trimmed() == QLatin1String(".")) << "seed " << plan.seed << " run " << run;
            expectFits(QStringLiteral("TAMPRO"), QStringLiteral("TAMANHO"), size, plan.seed, run);
        }
        for (const QString &colour : p.cores)
            expectFits(QStringLiteral("CORPRO"), QStringLiteral("DESCRICAO"), colour, plan.seed, run);
    }
    std::printf("product lines: %d runs from seed %u, %d products\n", plan.runs, plan.seed, products);
}

TEST(ProductStockLineFuzz, StockLinesGiveDatedLotsOrTheirReasons)
{
    const FuzzPlan plan = fuzzPlan(2000);
    Mutator mutate(plan.seed);
    int lots = 0;
    for (int run = 0; run < plan.runs; ++run) {
        const QStringList cells = sheetCells(mutate, mutate.below(14));
        // The third argument runs from -2 to 13 while the line has at most 13 cells, so negative
        // positions and ones past the end are tried too.
        const StockLine line = readStockLine(2, cells, mutate.below(16) - 2, sheetCell(mutate));
        ASSERT_TRUE(std::isfinite(line.estoque)) << "seed " << plan.seed << " run " << run;
        for (const StockLot &lot : line.lots) {
            ASSERT_FALSE(lot.lote.isEmpty()) << "seed " << plan.seed << " run " << run;
            ASSERT_TRUE(lot.vencimento.isValid()) << "seed " << plan.seed << " run " << run;
            ASSERT_TRUE(std::isfinite(lot.quantidade)) << "seed " << plan.seed << " run " << run;
            ASSERT_EQ(lot.codPro, line.code) << "seed " << plan.seed << " run " << run;
            // Lots stand three columns apart: 3, 6 and 9 pass, while 7 leaves 1 and fails.
            ASSERT_EQ((lot.column - 3) % 3, 0) << "seed " << plan.seed << " run " << run;
        }
        lots += static_cast<int>(line.lots.size());
        const StockLots merged = mergeStockLots(line.lots);
        // Merging may set lots aside but not lose them: 5 lots with 2 repeated must come back as 3
        // and 2.
        ASSERT_EQ(merged.lots.size() + merged.repeated.size(), line.lots.size()) << "seed " << plan.seed << " run " << run;
    }
    std::printf("stock lines: %d runs from seed %u, %d lots\n", plan.runs, plan.seed, lots);
}

} // namespace
} // namespace repquib::testing
