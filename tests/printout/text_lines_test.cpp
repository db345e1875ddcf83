// Lines of text as the report engine draws them, looked at as pixels: capitals keep their
// accents whole inside their box, and a line's accents stay clear of the line above.
#include "platform/report/report.h"
#include "platform/report/report_data.h"
#include "platform/report/report_loader.h"
#include "tests/patience.h"

#include <QImage>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cmath>

namespace repquib::testing {

using namespace report;

namespace {

constexpr double kDotsPerMm = 600 / 25.4;

// The only page of a small report as a reader sees it: written as a PDF and drawn from the
// PDF at 600 dots per inch.
QImage drawn(const QString &objects)
{
    ReportDataSets sets;
    const QString json = QStringLiteral(R"({"name": "t", "page": {"width": 80, "height": 60, "margins": 5},
        "bands": [{"kind": "title", "height": 50, "objects": [%1]}]})")
                             .arg(objects);
    const PreparedReport prepared = Report(ReportLoader(sets).load(json.toUtf8(), QStringLiteral("linhas"))).prepare();
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("linhas.pdf"));
    savePdf(prepared, pdf);
    QProcess pdftoppm;
    pdftoppm.start(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QStringLiteral("600"), QStringLiteral("-png"),
                                                QStringLiteral("-singlefile"), pdf, dir.filePath(QStringLiteral("linhas"))});
    pdftoppm.waitForFinished(kPatienceMs);
    QImage page(dir.filePath(QStringLiteral("linhas.png")));
    EXPECT_FALSE(page.isNull()) << "pdftoppm drew no page";
    return page.convertToFormat(QImage::Format_RGB32);
}

// The rows of pixels that hold ink within an area of the page (mm from its corner), from
// the top down.
std::vector<int> inkedRows(const QImage &page, const QRectF &areaMm)
{
    std::vector<int> rows;
    const int left = static_cast<int>(areaMm.left() * kDotsPerMm);
    const int right = static_cast<int>(areaMm.right() * kDotsPerMm);
    const int bottom = static_cast<int>(areaMm.bottom() * kDotsPerMm);
    for (int y = static_cast<int>(areaMm.top() * kDotsPerMm); y < bottom; ++y) {
        const auto *line = reinterpret_cast<const QRgb *>(page.constScanLine(y));
        for (int x = left; x < right; ++x) {
            if (qGray(line[x]) < 160) {
                rows.push_back(y);
                break;
            }
        }
    }
    return rows;
}

double mmOfRow(int row)
{
    return row / kDotsPerMm;
}

QString text(double x, double y, double w, double h, const char *words, const char *extra = "")
{
    return QStringLiteral(R"({"x": %1, "y": %2, "w": %3, "h": %4, "text": "%5", "font": {"family": "Tahoma", "size": 20}%6})")
        .arg(x)
        .arg(y)
        .arg(w)
        .arg(h)
        .arg(QString::fromUtf8(words), QString::fromUtf8(extra));
}

TEST(TextLines, AccentedCapitalsPrintWholeInsideTheirBox)
{
    // "TÊNIS" over "TENIS", each in a box one line of 20 points high, again as the first line
    // of a wrapped box too small for its words, and in a box lower than a line: the circumflex
    // and the acute print above the capitals, and below the top of the box, where the line
    // above ends.
    struct Case {
        const char *what;
        const char *accented;
        const char *plain;
        double height;
        const char *extra;
    };
    for (const Case &c : {Case{"one line", "TÊNIS INDÚSTRIA", "TENIS INDUSTRIA", 12, R"(, "wrap": false)"},
                          Case{"the first line of a box its words overrun",
                               "TÊNIS INDÚSTRIA CALÇADOS DA SERRA GAÚCHA", "TENIS INDUSTRIA CALCADOS DA SERRA GAUCHA", 12, ""},
                          Case{"a box lower than its line", "TÊNIS", "TENIS", 7, ""}}) {
        SCOPED_TRACE(c.what);
        const QImage page = drawn(text(0, 5, 70, c.height, c.accented, c.extra) + QLatin1Char(',')
                                  + text(0, 25, 70, c.height, c.plain, c.extra));
        const std::vector<int> accented = inkedRows(page, QRectF(5, 5, 70, 20));
        const std::vector<int> plain = inkedRows(page, QRectF(5, 25, 70, 20));
        ASSERT_FALSE(accented.empty());
        ASSERT_FALSE(plain.empty());
        // The accents rise a good way above the capitals...
        const double accentsFrom = mmOfRow(accented.front()) - 10;
        const double capitalsFrom = mmOfRow(plain.front()) - 30;
        EXPECT_GT(capitalsFrom - accentsFrom, 0.8) << "accents from " << accentsFrom << " mm, capitals from " << capitalsFrom
                                                   << " mm into the box";
        // ...and stay inside the box.
        EXPECT_GE(accentsFrom, -0.05) << "the accents begin above the box";
    }
}

TEST(TextLines, ALinesAccentsStayClearOfTheDescendersOfTheLineAbove)
{
    // "gjpy" over "ÊÊÊÊ" in one box, each line drawn also without the other, in its place:
    // the tails of the first line end above where the circumflexes of the second begin.
    auto inked = [](const char *words) {
        const QImage page = drawn(text(0, 10, 60, 30, words, R"(, "grow": true)"));
        return inkedRows(page, QRectF(5, 5, 60, 50));
    };
    const std::vector<int> both = inked(R"(gjpy gjpy\nÊÊÊÊ ÊÊÊÊ)");
    const std::vector<int> above = inked(R"(gjpy gjpy\n )");
    const std::vector<int> below = inked(R"(\nÊÊÊÊ ÊÊÊÊ)");
    ASSERT_FALSE(above.empty());
    ASSERT_FALSE(below.empty());
    EXPECT_EQ(both.front(), above.front()) << "the lines drawn apart stand where they stand together";
    EXPECT_EQ(both.back(), below.back());
    EXPECT_LT(above.back(), below.front()) << "the tails reach " << mmOfRow(above.back()) << " mm, the accents begin at "
                                           << mmOfRow(below.front()) << " mm";
}

} // namespace

} // namespace repquib::testing
