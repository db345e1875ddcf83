// Where a text that wraps breaks and how small it is set, on the device reports are written at.
#include "platform/report/report_definition.h"
#include "platform/report/report_fonts.h"
#include "platform/report/text_fit.h"

#include <QFontMetricsF>
#include <QImage>

#include <gtest/gtest.h>

#include <cmath>

namespace repquib::testing {

using namespace report;

namespace {

QImage &device()
{
    static QImage image = [] {
        QImage i(1, 1, QImage::Format_RGB32);
        const int dotsPerMeter = static_cast<int>(std::lround(ReportResolution / 0.0254));
        i.setDotsPerMeterX(dotsPerMeter);
        i.setDotsPerMeterY(dotsPerMeter);
        return i;
    }();
    return image;
}

QFont tahoma(double size)
{
    ReportFont font;
    font.family = QStringLiteral("Tahoma");
    font.size = size;
    return toQFont(font);
}

double widthOf(const QFont &font, const QString &text)
{
    return QFontMetricsF(font, &device()).horizontalAdvance(text);
}

struct BreakCase {
    const char *what;
    QString text;
    QString widest; // the line the width is made for, a hair wider
    bool breakWords;
    QStringList lines;
};

void PrintTo(const BreakCase &c, std::ostream *out)
{
    *out << c.what;
}

class LineBreaks : public ::testing::TestWithParam<BreakCase> {};

TEST_P(LineBreaks, EndWhereTheyReadBest)
{
    const BreakCase &c = GetParam();
    const QFont font = tahoma(8);
    const double width = widthOf(font, c.widest) + 1;
    EXPECT_EQ(wrappedLines(font, c.text, width, c.breakWords, &device()), c.lines);
}

INSTANTIATE_TEST_SUITE_P(
    Texts, LineBreaks,
    ::testing::Values(
        // Two phone numbers break between them, never inside one, though a blank inside the
        // first would leave more on its line.
        BreakCase{"two phones",
                  QStringLiteral("(51) 3212-3456 / (51) 3212-3457"),
                  QStringLiteral("(51) 3212-3456 / (51)"),
                  false,
                  {QStringLiteral("(51) 3212-3456 /"), QStringLiteral("(51) 3212-3457")}},
        BreakCase{"three phones, two to a line",
                  QStringLiteral("(51) 3714-2200 / (51) 3714-2201 / (051) 99714-2202"),
                  QStringLiteral("(51) 3714-2200 / (51) 3714-2201 /"),
                  false,
                  {QStringLiteral("(51) 3714-2200 / (51) 3714-2201 /"), QStringLiteral("(051) 99714-2202")}},
        // A list item wider than the line breaks at its blanks.
        BreakCase{"an item wider than its line",
                  QStringLiteral("(51) 3212-3456 / (51) 99876-5433 RAMAL 220"),
                  QStringLiteral("(51) 99876-5433 RAMAL"),
                  false,
                  {QStringLiteral("(51) 3212-3456 /"), QStringLiteral("(51) 99876-5433 RAMAL"), QStringLiteral("220")}},
        BreakCase{"words at blanks",
                  QStringLiteral("SANDÁLIA FEMININA COURO LEGÍTIMO"),
                  QStringLiteral("SANDÁLIA FEMININA"),
                  false,
                  {QStringLiteral("SANDÁLIA FEMININA"), QStringLiteral("COURO LEGÍTIMO")}},
        // Words joined by no-break spaces stay on one line.
        BreakCase{"words held together",
                  QStringLiteral("CARREGADO 8\u00A0DE\u00A010"),
                  QStringLiteral("CARREGADO 8 DE"),
                  false,
                  {QStringLiteral("CARREGADO"), QStringLiteral("8\u00A0DE\u00A010")}},
        // A code breaks after its marks before anywhere else.
        BreakCase{"a code of 20 characters",
                  QStringLiteral("QB10-TENI-2026-10370"),
                  QStringLiteral("QB10-TENI-20"),
                  true,
                  {QStringLiteral("QB10-TENI-"), QStringLiteral("2026-10370")}},
        BreakCase{"a code with a slash",
                  QStringLiteral("SAND-106/VERNIZ-PRT1"),
                  QStringLiteral("SAND-106/VE"),
                  true,
                  {QStringLiteral("SAND-106/"), QStringLiteral("VERNIZ-PRT1")}},
        BreakCase{"an e-mail address",
                  QStringLiteral("pedidos.financeiro@quibrepresentacoes.br"),
                  QStringLiteral("pedidos.financeiro@quib"),
                  true,
                  {QStringLiteral("pedidos.financeiro@"), QStringLiteral("quibrepresentacoes.br")}},
        // A word without marks breaks where its line is full; one that may not break runs over.
        BreakCase{"a word without marks",
                  QStringLiteral("SANDALIAFEMININACOURO"),
                  QStringLiteral("SANDALIAFEM"),
                  true,
                  {QStringLiteral("SANDALIAFEM"), QStringLiteral("ININACOURO")}},
        // A figure never breaks inside, marks and all: the text around it breaks at blanks.
        BreakCase{"digits only",
                  QStringLiteral("78912345000010001234"),
                  QStringLiteral("7891234500"),
                  true,
                  {QStringLiteral("78912345000010001234")}},
        BreakCase{"a price among words",
                  QStringLiteral("TOTAL 1.249.999,88 A VISTA"),
                  QStringLiteral("TOTAL 1.249"),
                  true,
                  {QStringLiteral("TOTAL"), QStringLiteral("1.249.999,88"), QStringLiteral("A VISTA")}},
        BreakCase{"a word that may not break",
                  QStringLiteral("A 78912345000010001234 B"),
                  QStringLiteral("789123"),
                  false,
                  {QStringLiteral("A"), QStringLiteral("78912345000010001234"), QStringLiteral("B")}},
        BreakCase{"its own line breaks and leading blanks",
                  QStringLiteral("  It.  Código\nDescrição"),
                  QStringLiteral("  It.  Código"),
                  false,
                  {QStringLiteral("  It.  Código"), QStringLiteral("Descrição")}}));

TEST(TextSizes, NothingIsSetUnderSixPoints)
{
    // Three quarters of 7 points would be 5,25: a text of 7 points goes down to 6 at the
    // least; one of 6 or less keeps its size; one of 10 still goes down to three quarters.
    EXPECT_DOUBLE_EQ(smallestScale(tahoma(7)) * 7, SmallestPointSize);
    EXPECT_DOUBLE_EQ(smallestScale(tahoma(6)), 1.0);
    EXPECT_DOUBLE_EQ(smallestScale(tahoma(10)), SmallestTextScale);

    // A word too wide even at 6 points breaks, at 6 points.
    const QFont small = tahoma(7);
    const QString code = QStringLiteral("CAL-FEM-COURO-000104");
    const TextFit fit = fitWrapped(small, code, widthOf(tahoma(6), code) * 0.9, 0, &device());
    EXPECT_TRUE(fit.breakWords);
    EXPECT_DOUBLE_EQ(small.pointSizeF() * fit.scale, SmallestPointSize);
}

TEST(TextSizes, AListIsSetSmallerRatherThanBrokenInsideAnItem)
{
    // Two numbers in a growing box too narrow for the first at its own size but not at the
    // smallest: set smaller, one number to a line.
    const QFont font = tahoma(10);
    const QString phones = QStringLiteral("(51) 3212-3456 / (51) 3212-3457");
    const double width = widthOf(tahoma(8), QStringLiteral("(51) 3212-3456 /"));
    const TextFit fit = fitWrapped(font, phones, width, 0, &device());
    EXPECT_LT(fit.scale, 1.0);
    EXPECT_FALSE(fit.breakWords);
    EXPECT_EQ(wrappedLines(scaledFont(font, fit.scale), phones, width, fit.breakWords, &device()),
              (QStringList{QStringLiteral("(51) 3212-3456 /"), QStringLiteral("(51) 3212-3457")}));
}

} // namespace

} // namespace repquib::testing
