// The order's figures as printed and shown: worked out from the lines as a reader works them
// out on paper, to the cent.
#include "orders/order_figures.h"

#include <gtest/gtest.h>

namespace repquib {
namespace {

struct FiguresCase {
    const char *what;
    std::vector<FigureLine> lines;
    FigureTerms terms;
    OrderFigures expected;
};

void PrintTo(const FiguresCase &c, std::ostream *out)
{
    *out << c.what;
}

class Figures : public ::testing::TestWithParam<FiguresCase> {};

TEST_P(Figures, AddUpAsTheLinesPrint)
{
    const FiguresCase &c = GetParam();
    const OrderFigures figures = orderFigures(c.lines, c.terms);
    EXPECT_DOUBLE_EQ(figures.quantity, c.expected.quantity);
    EXPECT_DOUBLE_EQ(figures.gross, c.expected.gross);
    EXPECT_DOUBLE_EQ(figures.net, c.expected.net);
    EXPECT_DOUBLE_EQ(figures.discount, c.expected.discount);
    EXPECT_DOUBLE_EQ(figures.ipi, c.expected.ipi);
    EXPECT_DOUBLE_EQ(figures.st, c.expected.st);
    EXPECT_DOUBLE_EQ(figures.total, c.expected.total);
    EXPECT_DOUBLE_EQ(figures.cascade, c.expected.cascade);
}

FigureTerms taxed(double ipi, double st)
{
    FigureTerms terms;
    terms.ipi = ipi;
    terms.st = st;
    return terms;
}

FigureTerms withCascade(std::vector<double> cascade, FigureTerms terms = {})
{
    terms.orderCascade = std::move(cascade);
    return terms;
}

FigureTerms storedTotal(double total, FigureTerms terms = {})
{
    terms.storedTotal = total;
    return terms;
}

INSTANTIATE_TEST_SUITE_P(
    Orders, Figures,
    ::testing::Values(
        // Prices of four decimals: 4 x 129,995 prints 519,98; 3 x 10,0015 prints 30,00 twice,
        // where their sum rounded once would be 60,01; the gross adds up line by line too.
        FiguresCase{"four-place prices, no cascade, no taxes",
                    {{4, 129.995, 129.995}, {3, 10.0015, 10.0015}, {3, 10.0015, 10.0015}},
                    {},
                    {10, 579.98, 0, 579.98, 0, 0, 579.98}},
        // The line carries its taxes (18,70 of IPI, 6,00 of ST); the cascade of 10 and 5 is
        // taken from what it comes to without them, to the cent at each step: 1.000,00 less
        // 100,00 less 45,00.
        FiguresCase{"taxes in the lines and a cascade on the order",
                    {{10, 100, 102.47}},
                    withCascade({10, 0, 5}, taxed(18.7, 6)),
                    {10, 1000, 145, 855, 18.7, 6, 879.7, 145}},
        // A step that comes to a half cent: 33,33 less 1,5 % is 32,83 (0,49995 rounds to 0,50).
        FiguresCase{"a cascade step of a half cent",
                    {{1, 33.33, 33.33}},
                    withCascade({1.5}),
                    {1, 33.33, 0.5, 32.83, 0, 0, 32.83, 0.5}},
        FiguresCase{"the cascade already in the prices",
                    {{2, 50, 45}},
                    [] {
                        FigureTerms terms = withCascade({10});
                        terms.cascadeInPrices = true;
                        return terms;
                    }(),
                    {2, 100, 10, 90, 0, 0, 90}},
        FiguresCase{"a discount in value on the whole order",
                    {{2, 50, 50}},
                    [] {
                        FigureTerms terms;
                        terms.valueDiscount = 12.345;
                        return terms;
                    }(),
                    {2, 100, 12.35, 87.65, 0, 0, 87.65}},
        // Line totals printed with four decimals add up to the cent once.
        FiguresCase{"line totals of four decimals",
                    {{3, 10.0015, 10.0015}, {3, 10.0015, 10.0015}},
                    [] {
                        FigureTerms terms;
                        terms.lineDecimals = 4;
                        return terms;
                    }(),
                    {6, 60.01, 0, 60.01, 0, 0, 60.01}},
        // An order typed with its total only keeps the total stored.
        FiguresCase{"an order without lines",
                    {},
                    [] {
                        FigureTerms terms = storedTotal(250, taxed(10, 0));
                        terms.storedDiscount = 5;
                        return terms;
                    }(),
                    {0, 0, 5, 240, 10, 0, 250}},
        // The order's cascade is taken from the lines before their discount in value: 12,50
        // less 0,35 a piece is 12.150,00 for 1.000 pieces; 10 % of 12.500,00 is 1.250,00, so
        // the order comes to 10.900,00 and its discount to 350,00 and 1.250,00; the paper prints
        // the cascade's 1.250,00.
        FiguresCase{"a discount in value per piece and a cascade on the order",
                    {{1000, 12.5, 12.15, 0.35}},
                    withCascade({10}),
                    {1000, 12500, 1600, 10900, 0, 0, 10900, 1250}},
        // Valued at its typed prices: the lines (45,00 a piece after a discount of 10 %, less
        // 1,00 in value) carry no taxes; the order counts 100,00 with its 10,00 of IPI, less the
        // 2,00 in value and the cascade's 5 % of 90,00 taken before them, 4,50; its discount
        // counts every discount: 10,00, 2,00 and 4,50.
        FiguresCase{"an order valued at its typed prices",
                    {{2, 50, 44, 1}},
                    [] {
                        FigureTerms terms = withCascade({5}, taxed(10, 0));
                        terms.valuedAtTypedPrices = true;
                        return terms;
                    }(),
                    {2, 100, 16.5, 93.5, 10, 0, 103.5, 4.5}},
        // Fractions of pieces and five-digit quantities, exactly.
        FiguresCase{"12.500 m of fabric and half pieces",
                    {{12500, 18.9375, 18.9375}, {12.5, 7.99, 7.99}},
                    {},
                    {12512.5, 236818.63, 0, 236818.63, 0, 0, 236818.63}}));

TEST(PrintedLineTotal, IsTheQuantityTimesThePriceRoundedOnce)
{
    EXPECT_DOUBLE_EQ(printedLineTotal(4, 129.995, 2), 519.98);
    EXPECT_DOUBLE_EQ(printedLineTotal(3, 10.0015, 2), 30.0);
    EXPECT_DOUBLE_EQ(printedLineTotal(3, 10.0015, 4), 30.0045);
    EXPECT_DOUBLE_EQ(printedLineTotal(1, 0.005, 2), 0.01) << "a half cent rounds away from zero";
    EXPECT_DOUBLE_EQ(printedLineTotal(-1, 0.005, 2), -0.01);
    EXPECT_DOUBLE_EQ(printedLineTotal(0.5, 0.0001, 8), 0.00005);
    // Stored amounts keep their four decimals whatever their binary form.
    EXPECT_DOUBLE_EQ(printedLineTotal(12500, static_cast<float>(18.9375), 2), 236718.75);
}

} // namespace
} // namespace repquib
