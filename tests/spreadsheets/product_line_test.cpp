// Product lines of the product import read as plain values: what each line gives and why
// a line is left out.
#include "spreadsheets/product_line.h"

#include "spreadsheets/column_map.h"

#include "tests/test_databases.h"

#include <gtest/gtest.h>

#include <functional>

namespace repquib::testing {
namespace {

using PF = ProductField;

// A line with every field unmapped (" "), a code, and the ranges of the cases below.
ProductLineCells productCells(const QString &code)
{
    ProductLineCells cells;
    cells.sheetLine = 7;
    cells.fields.fill(QStringLiteral(" "));
    // Each field is given its own number as its sheet column, stored at index n - 1. A reason that
    // names column 8 therefore points at the sale price, field 8, which is how the expected
    // reasons below get their column numbers.
    for (int n = 1; n <= kProductFields; ++n)
        cells.columns[static_cast<std::size_t>(n) - 1] = n;
    cells[PF::Codigo] = code;
    return cells;
}

TEST(ProductLine, ReadsTheLinesValues)
{
    // No sheet or database is involved: the cells are filled by hand, with the formats a worksheet
    // may hold, and readProductLine turns them into typed values.
    ProductLineCells cells = productCells(QStringLiteral("AB-1"));
    cells[PF::Descricao] = QStringLiteral("camisa ção");
    cells[PF::Adicional1] = QStringLiteral("azul");
    cells[PF::PrecoVenda] = QStringLiteral("1.234,56");
    cells[PF::PrecoCompra] = QStringLiteral("R$ 1.000,50");
    cells[PF::PrecoMinimo] = QStringLiteral("1.234.567");
    cells[PF::PercentualIpi] = QStringLiteral("10");
    cells[PF::SequenciaTamanho] = QStringLiteral("2");
    cells[PF::SaldoEstoque] = QString();
    // The ranges and the lists below have to agree, with one entry for each column in order: 4 to
    // 6 gives three titles and three prices, 8 to 12 five sizes, 13 to 14 two colours.
    cells.ranges.titleLine = 1;
    cells.ranges.prices = {4, 6};
    cells.ranges.sizes = {8, 12};
    cells.ranges.colours = {13, 14};
    cells.priceTitles = {QStringLiteral("A VISTA"), QStringLiteral("30 DD"), QStringLiteral("60 DD")};
    cells.prices = {QStringLiteral("10,5"), QString(), QStringLiteral("R$ 12,00")};
    // Empty cells and "." are dropped from sizes and colours and the rest keep their order, so
    // five cells give P, M and G. Prices behave differently, as an empty price keeps its place and
    // becomes 0.
    cells.sizes = {QStringLiteral("P"), QStringLiteral("M"), QString(), QStringLiteral("."), QStringLiteral("G")};
    cells.colours = {QStringLiteral("."), QStringLiteral("AZUL")};

    const ProductLine line = readProductLine(cells);
    // The optional is dereferenced next, so a missing product has to stop the test here; the
    // reasons are printed to say why it is missing.
    ASSERT_TRUE(line.product) << line.reasons.join(QLatin1Char('\n')).toStdString();
    const ImportedProduct &p = *line.product;
    EXPECT_EQ(p.codigo, QStringLiteral("AB-1"));
    // Only the description itself is raised to upper case; the addition stays "azul". The four
    // blanks at the end are two further unmapped additions, each a separating blank followed by
    // its own " ".
    EXPECT_EQ(p.descricao, QStringLiteral("CAMISA ÇÃO azul    ")); // accented letters go up too; unmapped parts are blanks
    EXPECT_EQ(p.codBarra, QStringLiteral(" "));
    EXPECT_DOUBLE_EQ(p.precoVenda, 1234.56);
    EXPECT_DOUBLE_EQ(p.precoCompra, 1000.5);
    EXPECT_DOUBLE_EQ(p.precoMinimo, 1234567); // "." between groups of three digits
    EXPECT_DOUBLE_EQ(p.percIpi, 10);
    EXPECT_EQ(p.seqTam, 2);
    EXPECT_FALSE(p.estoque) << "an empty balance gives none";
    ASSERT_EQ(p.precos.size(), 3u);
    EXPECT_EQ(p.precos[0].referencia, QStringLiteral("A VISTA"));
    EXPECT_DOUBLE_EQ(p.precos[0].preco, 10.5);
    EXPECT_DOUBLE_EQ(p.precos[1].preco, 0); // an empty price cell still gives its row
    EXPECT_DOUBLE_EQ(p.precos[2].preco, 12);
    EXPECT_EQ(p.tamanhos, (QStringList{QStringLiteral("P"), QStringLiteral("M"), QStringLiteral("G")}));
    EXPECT_EQ(p.cores, QStringList{QStringLiteral("AZUL")});
}

TEST(ProductLine, LeavesOutWhatItCannotTake)
{
    // A case is one change to an otherwise valid line, with the reasons it must give. Empty
    // reasons have two meanings: the line is accepted, or it ends the block, and endOfBlock tells
    // them apart.
    struct Case {
        const char *name;
        std::function<void(ProductLineCells &)> change;
        QStringList reasons;
        bool endOfBlock = false;
    };
    // One character more than the 20 that the code column takes, so the limit itself is tested.
    const QString longCode(21, QLatin1Char('X'));
    const std::vector<Case> cases{
        {"block end", [](ProductLineCells &c) { c[PF::Codigo] = QStringLiteral("FIM"); }, {}, true},
        {"lower-case fim is a code", [](ProductLineCells &c) { c[PF::Codigo] = QStringLiteral("fim"); }, {}},
        {"blank code", [](ProductLineCells &c) { c[PF::Codigo] = QStringLiteral("  "); }, {productBlankCodeLine(7)}},
        {"empty code", [](ProductLineCells &c) { c[PF::Codigo] = QString(); }, {productBlankCodeLine(7)}},
        {"sale price not a number",
         [](ProductLineCells &c) { c[PF::PrecoVenda] = QStringLiteral("dez"); },
         {productNotANumberLine(7, 8, QStringLiteral("dez"))}},
        {"two commas", [](ProductLineCells &c) { c[PF::Peso] = QStringLiteral("1,2,3"); },
         {productNotANumberLine(7, 25, QStringLiteral("1,2,3"))}},
        // A full stop that groups no three digits is no thousands separator: not 1050, not 15.
        {"price with a decimal point", [](ProductLineCells &c) { c[PF::PrecoVenda] = QStringLiteral("10.50"); },
         {productNotANumberLine(7, 8, QStringLiteral("10.50"))}},
        {"percentage with a decimal point", [](ProductLineCells &c) { c[PF::PercentualIpi] = QStringLiteral("1.5"); },
         {productNotANumberLine(7, 10, QStringLiteral("1.5"))}},
        {"size grid not whole", [](ProductLineCells &c) { c[PF::SequenciaTamanho] = QStringLiteral("1,5"); },
         {productNotANumberLine(7, 18, QStringLiteral("1,5"))}},
        {"code longer than its column", [&](ProductLineCells &c) { c[PF::Codigo] = longCode; },
         {productTooLongLine(7, 1, longCode, 20)}},
        {"price cell not a number",
         [](ProductLineCells &c) {
             // The members are the title line, then the price, size and colour ranges. The prices
             // sit in columns 30 and 31, and the bad text is in the second, so the reason must
             // name 31, a column of the range and not of a field.
             c.ranges = {1, {30, 31}, {}, {}};
             c.priceTitles = {QStringLiteral("A"), QStringLiteral("B")};
             c.prices = {QStringLiteral("1,00"), QStringLiteral("x")};
         },
         {productNotANumberLine(7, 31, QStringLiteral("x"))}},
        {"two price columns with one title",
         [](ProductLineCells &c) {
             // Both prices are good numbers, so the repeated title alone refuses the line. The
             // reason names column 31, where the title occurs the second time.
             c.ranges = {1, {30, 31}, {}, {}};
             c.priceTitles = {QStringLiteral("A"), QStringLiteral("A")};
             c.prices = {QStringLiteral("1"), QStringLiteral("2")};
         },
         {productRepeatedTitleLine(7, 31, QStringLiteral("A"))}},
        {"size longer than its column",
         [](ProductLineCells &c) {
             c.ranges = {0, {}, {40, 40}, {}};
             c.sizes = {QStringLiteral("GGGGG")};
         },
         {productTooLongLine(7, 40, QStringLiteral("GGGGG"), 4)}},
    };
    for (const Case &c : cases) {
        // The cells are built afresh for each case, so a change made by one cannot reach the next.
        ProductLineCells cells = productCells(QStringLiteral("AB-1"));
        c.change(cells);
        const ProductLine line = readProductLine(cells);
        EXPECT_EQ(line.reasons, c.reasons) << c.name;
        EXPECT_EQ(line.endOfBlock, c.endOfBlock) << c.name;
        // A product is present exactly when the line has no reasons and does not end the block;
        // "fim" in lower case is the accepted case in the table.
        EXPECT_EQ(line.product.has_value(), c.reasons.isEmpty() && !c.endOfBlock) << c.name;
    }
}

// The description is cut to its column and the product stored; when more than blanks is cut,
// the list names the line, the column and the whole text.
TEST(ProductLine, DescriptionIsCutToItsColumn)
{
    const QString fullWidth = QStringLiteral("SANDÁLIA FEMININA COURO LEGÍTIMO SOLADO ANTIDERRAPANTE ÇÃO 3"); // 60
    // The cases depend on this text filling the column exactly: one character less and the blank
    // after it would still fit.
    ASSERT_EQ(fullWidth.size(), 60);
    const QString cutNote = QStringLiteral(", DESCRIÇÃO GRAVADA COM OS 60 PRIMEIROS");
    struct Case {
        const char *name;
        QString descricao;
        QString adicional;
        QString stored;
        QStringList notes;
    };
    // With the additions unmapped, only blanks lie past position 60 and no note is given. Adding
    // AZUL makes 60 + 1 + 4 = 65 characters, so text is lost and noted. For 130 letters the note
    // carries 120 of them and the column 60. The 7 and 3 are the line and column set by
    // productCells.
    const std::vector<Case> cases{
        {"full width, additions unmapped: only blanks cut", fullWidth, QStringLiteral(" "), fullWidth, {}},
        {"full width and an addition", fullWidth, QStringLiteral("AZUL"), fullWidth,
         {sheetTooLongText(7, 3, fullWidth + QStringLiteral(" AZUL"), 60) + cutNote}},
        {"longer than the column", QString(130, QLatin1Char('d')), QStringLiteral(" "), QString(60, QLatin1Char('D')),
         {sheetTooLongText(7, 3, QString(120, QLatin1Char('D')), 60) + cutNote}},
    };
    for (const Case &c : cases) {
        ProductLineCells cells = productCells(QStringLiteral("A"));
        cells[PF::Descricao] = c.descricao;
        cells[PF::Adicional1] = c.adicional;
        const ProductLine line = readProductLine(cells);
        ASSERT_TRUE(line.product) << c.name;
        EXPECT_EQ(line.product->descricao, c.stored) << c.name;
        // Notes are kept apart from reasons: a reason leaves the line out, while a note comes with
        // a product that is still there.
        EXPECT_EQ(line.notes, c.notes) << c.name;
    }
}

TEST(ProductLine, APriceRangeNeedsItsTitleLine)
{
    // The array is indexed by the field's own number, hence the extra element, and starts with 0
    // everywhere, which stands for a field without a column or line.
    std::array<int, kProductFields + 1> numbers{};
    numbers[static_cast<std::size_t>(PF::PrecoInicial)] = 4;
    numbers[static_cast<std::size_t>(PF::PrecoFinal)] = 6;
    // The same price range, 4 to 6, is refused without a title line and accepted once the line is
    // 1, so the title line alone decides.
    EXPECT_EQ(productMapRefusal(productRanges(numbers)), kNoTitleLine);
    numbers[static_cast<std::size_t>(PF::LinhaTitulos)] = 1;
    EXPECT_FALSE(productMapRefusal(productRanges(numbers)));
    // A range that ends before it starts is not used and needs no title line.
    numbers[static_cast<std::size_t>(PF::LinhaTitulos)] = 0;
    // The range now runs from 4 to 3 and the title line is back at 0, so acceptance can only come
    // from the range being ignored.
    numbers[static_cast<std::size_t>(PF::PrecoFinal)] = 3;
    EXPECT_FALSE(productMapRefusal(productRanges(numbers)));
}

} // namespace
} // namespace repquib::testing
