// The charts 060, 061 and 103 on the two-month fixture: their builders as tables, the chart
// drawn to an image and to a PDF, and the chart windows' runs and error paths.
#include "platform/report/report_error.h"
#include "reports/chart_view.h"
#include "reports/daily_sales_103.h"
#include "reports/daily_sales_chart_103.h"
#include "reports/report_request.h"
#include "reports/sales_people_chart_060.h"
#include "reports/sales_people_share_060.h"
#include "reports/yearly_chart_061.h"
#include "reports/yearly_comparison_061.h"
#include "tests/notice_catcher.h"
#include "tests/pdf_text.h"
#include "tests/reports/report_fixture.h"
#include "ui/template/period_panel.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSet>
#include <QTableView>
#include <QTest>
#include <QToolButton>

namespace repquib::testing {

namespace {

// One period with both days inclusive: the tests below get the sales of 30/04/2024 with that day
// as the end, and a period from 05/04 to 05/04 finds that day's order. The rest of the request
// keeps its defaults, so a test that needs a filter sets it on the returned request.
ReportRequest periodRequest(QDate start, QDate end)
{
    ReportRequest request;
    request.periodos = {DatePeriod{start, end}};
    return request;
}

// Adds nothing to ReportFixture but the suite's name. An order inserted by one test isn't seen by
// the others: the share test adds sales person 9 and gets four rows, while the window test below
// gets three from the same two months.
class Charts : public ReportFixture {};

TEST_F(Charts, TheSalesPeopleShareHasABarPerSalesPersonAndTheSharesAddUpTo100)
{
    // Its value of 0 leaves the total alone but still brings a fourth row, with an empty name. It
    // also gives the last check of this test a day that has an order and no value.
    insertOrder(109, QDate(2024, 4, 5), 10, 1, 9, 0.0, 1); // a code no sales person has, of no value
    ReportRows rows = SalesPeopleShareChart::dataSet();
    const ReportRequest request = periodRequest(QDate(2024, 3, 1), QDate(2024, 4, 30));
    // The return value is the sum in money, 200 + 2699.90 + 500 + 0 = 3399.90. The rows receive
    // shares, so the sum can't be read back from them and has to be handed to chart() separately.
    const double total = SalesPeopleShareChart::build(dm(), request, rows, {});
    EXPECT_DOUBLE_EQ(total, 3399.9);
    // In ascending order of code, which puts the orders without a sales person first, under code
    // 0. The values are amounts; the loop turns them into shares before it compares.
    const struct {
        int code;
        const char *name;
        double value;
    } expected[] = {{0, "SEM VENDEDOR NO PEDIDO", 200.0}, {3, "JOAO SILVA", 800 + 99.9 + 1800}, {7, "MARIA SOUZA", 300 + 200}, {9, "", 0}};
    ASSERT_EQ(rows.rowCount(), 4);
    double shares = 0;
    for (int row = 0; row < 4; ++row) {
        SCOPED_TRACE(row);
        EXPECT_EQ(rows.value(row, QStringLiteral("CodRep")).toInt(), expected[row].code);
        EXPECT_EQ(rows.value(row, QStringLiteral("Nome")).toString(), QString::fromLatin1(expected[row].name));
        // TotalVenda holds a percentage here, not an amount: 2699.90 * 100 / 3399.90 is about
        // 79.41 for code 3, and 200 gives about 5.88 for code 0.
        EXPECT_NEAR(rows.value(row, QStringLiteral("TotalVenda")).toDouble(), expected[row].value * 100 / 3399.9, 1e-9);
        shares += rows.value(row, QStringLiteral("TotalVenda")).toDouble();
    }
    EXPECT_NEAR(shares, 100.0, 1e-9);

    const ChartData chart = SalesPeopleShareChart::chart(rows, total, request);
    EXPECT_EQ(chart.title, QStringLiteral("Desempenho de vendas por vendedor - 01/03/2024 a 30/04/2024 TOT.: 3.399,90 (SEM FILTRO)"));
    EXPECT_EQ(chart.kind, ChartData::Kind::ColouredBars);
    EXPECT_EQ(chart.categories, (QStringList{QStringLiteral("SEM VENDEDOR NO PEDIDO"), QStringLiteral("JOAO SILVA"),
                                             QStringLiteral("MARIA SOUZA"), QString()}));
    // The axis ends at 100 whatever the largest bar is (79.41 here), so charts of different
    // periods can be compared by eye.
    EXPECT_TRUE(chart.fixedAxis);
    EXPECT_EQ(chart.axisMax, 100.0);

    // A period without orders: no bars, every share 0 and the total 0,00.
    const ReportRequest empty = periodRequest(QDate(2020, 1, 1), QDate(2020, 1, 31));
    // The same rows are passed again on purpose: build() has to drop the four rows of the earlier
    // run, not add to them.
    EXPECT_EQ(SalesPeopleShareChart::build(dm(), empty, rows, {}), 0.0);
    EXPECT_EQ(rows.rowCount(), 0);
    EXPECT_TRUE(SalesPeopleShareChart::chart(rows, 0, empty).title.contains(QStringLiteral("TOT.: 0,00 (SEM FILTRO)")));
    // Orders of value 0 only: their sales person's share is 0, not a division by zero.
    EXPECT_EQ(SalesPeopleShareChart::build(dm(), periodRequest(QDate(2024, 4, 5), QDate(2024, 4, 5)), rows, {}), 0.0);
    // Unlike the period without orders, this one keeps its row: the sales person had an order,
    // though the total to divide by is 0.
    ASSERT_EQ(rows.rowCount(), 1);
    EXPECT_EQ(rows.value(0, QStringLiteral("TotalVenda")).toDouble(), 0.0);
}

TEST_F(Charts, TheYearlyComparisonHasTwelveMonthsForEachOfThreeYears)
{
    // The two orders lie on the days just outside 2024. A year's limit that is off by one day
    // would move 77 or 88 into the 2024 total.
    insertOrder(110, QDate(2023, 12, 31), 10, 1, 3, 77.0, 1);
    insertOrder(111, QDate(2025, 1, 1), 10, 1, 3, 88.0, 1);
    ReportRows first = YearlyComparisonChart::dataSet(QStringLiteral("TCapPed"));
    ReportRows second = YearlyComparisonChart::dataSet(QStringLiteral("TCapPed2"));
    ReportRows third = YearlyComparisonChart::dataSet(QStringLiteral("TCapPed3"));
    // Each year needs rows of its own because chart() reads the three sets together. A braced list
    // is evaluated from left to right, so the totals stand in the order of the years.
    const std::array<double, 3> totals{YearlyComparisonChart::build(dm(), 2023, 1, first, {}),
                                       YearlyComparisonChart::build(dm(), 2024, 1, second, {}),
                                       YearlyComparisonChart::build(dm(), 2025, 1, third, {})};
    // The middle total is 50 + 1000 + 2000 = 3050, from February, March and April of manufacturer
    // 1.
    EXPECT_EQ(totals, (std::array<double, 3>{77.0, 3050.0, 88.0})) << "manufacturer 2's orders never count";
    const std::array<std::array<double, 12>, 3> months{{
        {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 77},
        {0, 50, 1000, 2000, 0, 0, 0, 0, 0, 0, 0, 0},
        {88, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},
    }};
    const ReportRows *years[] = {&first, &second, &third};
    for (int y = 0; y < 3; ++y) {
        // Months without orders have a row too, so row m is month m + 1 and the three series line
        // up under the same twelve categories.
        ASSERT_EQ(years[y]->rowCount(), 12);
        for (int m = 0; m < 12; ++m) {
            EXPECT_EQ(years[y]->value(m, QStringLiteral("Mes")).toInt(), m + 1);
            // Despite its name, PercentualVenda is compared with amounts in money: March 2024 is
            // 1000, not a share of 3050.
            EXPECT_NEAR(years[y]->value(m, QStringLiteral("PercentualVenda")).toDouble(), months[y][m], 1e-9)
                << "year " << y + 1 << " month " << m + 1;
        }
    }
    EXPECT_EQ(first.value(0, QStringLiteral("Nome")).toString(), QStringLiteral("JAN"));
    EXPECT_EQ(first.value(11, QStringLiteral("Nome")).toString(), QStringLiteral("DEZ"));

    const ChartData chart = YearlyComparisonChart::chart({&first, &second, &third}, totals, QStringLiteral("SEM FILTRO"));
    EXPECT_EQ(chart.title, QStringLiteral("Comparativo 3 ANOS  TOT.1 : 77,00 TOT.2 : 3.050,00 TOT.3 : 88,00 (SEM FILTRO)"));
    ASSERT_EQ(chart.series.size(), 3u);
    EXPECT_EQ(chart.categories.size(), 12);
    EXPECT_FALSE(chart.legend);
    // Of the three series, the middle year alone has its values written at the points.
    EXPECT_FALSE(chart.series[0].valueMarks);
    EXPECT_TRUE(chart.series[1].valueMarks);
    EXPECT_FALSE(chart.series[2].valueMarks);

    for (const char *text : {"2024", "0999", "9999"})
        EXPECT_TRUE(YearlyComparisonChart::validYear(QString::fromLatin1(text))) << text;
    // A year is exactly four digits and not 0000. " 202" has the right length but is refused for
    // its blank, so nothing is trimmed; "0999" above shows that a leading zero is accepted.
    for (const char *text : {"", "202", "20245", "0000", "20a4", " 202"})
        EXPECT_FALSE(YearlyComparisonChart::validYear(QString::fromLatin1(text))) << text;
}

TEST_F(Charts, TheDailySalesHaveOnePointPerDayWithSales)
{
    // Together with the 800 the fixture already has on that day it must give one point of 900, not
    // two points on the same date.
    insertOrder(112, QDate(2024, 3, 4), 11, 1, 7, 100.0, 2); // a second order on 04/03
    ReportRows rows = DailySalesChart::dataSet();
    ReportRequest request = periodRequest(QDate(2024, 3, 1), QDate(2024, 4, 30));
    // Limits the sum to manufacturer 1. Over the same two months the unfiltered total is 3399.90;
    // without the 99.90 and 300 of other manufacturers it is 3000, and the order added above makes
    // it 3100.
    request.filtros.CodRepFil = 1;
    const double total = DailySalesChart::build(dm(), request, rows, {});
    EXPECT_DOUBLE_EQ(total, 900 + 200 + 1800 + 200);
    const struct {
        QDate day;
        double value;
    } expected[] = {{QDate(2024, 3, 4), 900}, {QDate(2024, 3, 28), 200}, {QDate(2024, 4, 18), 1800}, {QDate(2024, 4, 30), 200}};
    ASSERT_EQ(rows.rowCount(), 4);
    for (int row = 0; row < 4; ++row) {
        EXPECT_EQ(rows.value(row, QStringLiteral("DatPed")).toDate(), expected[row].day);
        EXPECT_NEAR(rows.value(row, QStringLiteral("TotalVenda")).toDouble(), expected[row].value, 1e-9);
    }
    const ChartData chart = DailySalesChart::chart(rows, total, request);
    EXPECT_EQ(chart.kind, ChartData::Kind::Line);
    // 04/03 is 3 days after 01/03 and 18/04 is 31 + 17 = 48 days after it. The gaps between points
    // therefore follow the calendar and not the row numbers.
    EXPECT_EQ(chart.positions, (std::vector<double>{3, 27, 48, 60})) << "days from the start: no point on days without orders";
    EXPECT_EQ(chart.categories.first(), QStringLiteral("04/03/2024"));
    EXPECT_EQ(chart.series.front().values.size(), 4u);
}

TEST_F(Charts, AChartDrawsToAnImageAndToAPdf)
{
    ChartView view(SalesPeopleShareChart::designTitle());
    ReportRows rows = SalesPeopleShareChart::dataSet();
    const ReportRequest request = periodRequest(QDate(2024, 3, 1), QDate(2024, 4, 30));
    // build() is an argument of chart(), so it has filled rows by the time the body of chart()
    // runs.
    view.mostra(SalesPeopleShareChart::chart(rows, SalesPeopleShareChart::build(dm(), request, rows, {}), request));

    // Counts the distinct colours on every third pixel of every third line, which for 800 by 500
    // is 267 * 167 = 44589 samples. It is a rough measure, good for comparing two images of the
    // same size but not for finding a thin line.
    auto colours = [](const QImage &image) {
        QSet<QRgb> seen;
        for (int y = 0; y < image.height(); y += 3) {
            for (int x = 0; x < image.width(); x += 3)
                seen.insert(image.pixel(x, y));
        }
        return seen.size();
    };
    // Both images come from one view with the same data, so a difference in their colours comes
    // from the 3D setting.
    view.set3D(false);
    const QImage flat = view.toImage(QSize(800, 500));
    view.set3D(true);
    const QImage shaded = view.toImage(QSize(800, 500));
    EXPECT_EQ(flat.size(), QSize(800, 500));
    EXPECT_GT(colours(flat), 8) << "bars in their colours, text and axes on white";
    EXPECT_GT(colours(shaded), colours(flat)) << "shaded bars have more tones";
    QTemporaryDir dir;
    ASSERT_TRUE(shaded.save(dir.filePath(QStringLiteral("grafico.png"))));

    const QString pdf = dir.filePath(QStringLiteral("grafico.pdf"));
    view.exportPdf(pdf);
    EXPECT_EQ(pdfPages(pdf), 1);
    const QString text = testing::pdfText(pdf);
    // The shares are about 5.88, 79.41 and 14.71, so 50,00 and 100,00 have to come from the axis.
    // Finding these texts also shows that the PDF holds them as text and not as a picture.
    for (const char *shown : {"Desempenho de vendas por vendedor", "3.399,90", "100,00", "50,00", "JOAO SILVA", "MARIA SOUZA",
                              "SEM VENDEDOR NO PEDIDO"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(shown))) << shown << "\n" << text.toStdString();
    // The folder "nada" doesn't exist in the new temporary folder. The export has to report that
    // by an exception; it neither creates the folder nor returns quietly.
    EXPECT_THROW(view.exportPdf(dir.filePath(QStringLiteral("nada/grafico.pdf"))), report::ReportError);
}

TEST_F(Charts, TheSalesPeopleWindowShowsItsChartPageAndWritesThePdf)
{
    TRepForDet060 window(dm());
    window.show();
    window.FormActivate();
    EXPECT_TRUE(window.Pag1->isChecked());
    EXPECT_EQ(window.Executa->text(), QStringLiteral("Executar Pesquisa"));
    EXPECT_TRUE(window.Cb3d->isChecked());
    EXPECT_TRUE(window.DBChart1->is3D());
    EXPECT_EQ(window.DBChart1->chart()->title(), QStringLiteral("ESTATÍSTICA DE VENDAS POR REPRESENTADA"));
    EXPECT_TRUE(window.DBGrid1->isHidden());
    window.DatPedIni()->setText(QStringLiteral("01/03/2024"));
    window.DatPedFin()->setText(QStringLiteral("30/04/2024"));
    window.Executa->click();
    EXPECT_TRUE(window.Pag2->isChecked()) << "the run shows the chart page";
    // Codes 0, 3 and 7; the order of code 9 belongs to another test.
    EXPECT_EQ(window.TCapPed.rowCount(), 3);
    EXPECT_TRUE(window.DBChart1->hasData());
    EXPECT_TRUE(window.DBChart1->chart()->title().contains(QStringLiteral("TOT.: 3.399,90")));
    // The caption differs from the one at opening ("Executar"), so it shows that the run went
    // through to its end and set the button again.
    EXPECT_EQ(window.Executa->text(), QStringLiteral("Executa Pesquisa"));
    EXPECT_TRUE(window.Executa->isEnabled());
    window.Cb3d->click();
    EXPECT_FALSE(window.DBChart1->is3D());
    window.TrocaPagina(1);
    EXPECT_TRUE(window.Pag1->isChecked());

    // The button works through its default action, so the test triggers that. The path of the
    // written PDF arrives in the fixture's list "opened", which is asserted first because the next
    // lines index it.
    window.SpeedButton1->defaultAction()->trigger();
    ASSERT_EQ(opened.size(), 1);
    EXPECT_TRUE(QFileInfo(opened[0]).fileName().startsWith(QStringLiteral("Grafico060_")));
    EXPECT_TRUE(testing::pdfText(opened[0]).contains(QStringLiteral("JOAO SILVA")));

    // A database error: the message, no partial chart, the window given back.
    const QString database = dm().DalmorQuib.database();
    // Points the connection at a file that isn't there, so the next run fails after an earlier one
    // has succeeded. That is the case where old rows or the old chart could stay on the window.
    dm().DalmorQuib.setDatabase(QDir(dataFolder()).filePath(QStringLiteral("sumiu.fdb")));
    window.Executa->click();
    EXPECT_EQ(errors.size(), 1);
    EXPECT_FALSE(window.DBChart1->hasData());
    // The title goes back to the one the window opened with, so the total of the earlier run isn't
    // left above an empty chart.
    EXPECT_EQ(window.DBChart1->chart()->title(), QStringLiteral("ESTATÍSTICA DE VENDAS POR REPRESENTADA"));
    EXPECT_EQ(window.TCapPed.rowCount(), 0);
    EXPECT_TRUE(window.Executa->isEnabled());
    EXPECT_TRUE(window.SpeedButton1->isEnabled());
    EXPECT_EQ(window.Executa->text(), QStringLiteral("Executa Pesquisa"));
    // The data module comes from the fixture and outlives this window, so its database is put back
    // before the test ends.
    dm().DalmorQuib.setDatabase(database);
}

TEST_F(Charts, TheYearlyWindowChecksItsYearsAndRunsWhenTheThirdIsLeft)
{
    TRepForDet061 window(dm());
    window.show();
    window.activateWindow();
    // A widget has the keyboard focus only while its window is active, so the hasFocus() check and
    // the steps that depend on leaving a field need this wait.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    window.FormActivate();
    for (int year = 1; year <= 3; ++year) {
        const auto *caption = window.findChild<QLabel *>(QStringLiteral("LabelA%1").arg(year));
        ASSERT_NE(caption, nullptr);
        EXPECT_EQ(caption->text(), QStringLiteral("%1 º ANO").arg(year));
        EXPECT_EQ(caption->buddy(), window.findChild<QLineEdit *>(QStringLiteral("A%1").arg(year)));
    }
    // Has to exist before the click, since the notice is raised during the run.
    NoticeCatcher catcher;
    window.A1->setText(QStringLiteral("2023"));
    window.A3->setText(QStringLiteral("2025"));
    window.Executa->click();
    EXPECT_EQ(catcher.notices, QStringList{QStringLiteral("Data Inválida")}) << "A2 is empty";
    EXPECT_FALSE(window.DBChart1->hasData());
    EXPECT_EQ(window.DBChart1->chart()->title(), QStringLiteral("DESEMPENO POR PERÍODO"));

    window.A2->setText(QStringLiteral("2024"));
    window.activateWindow(); // after the notice's window
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    window.A3->setFocus();
    // Esc and Enter both take the focus out of the third year, but only Enter may start the run.
    // Esc is tried first, while the chart is still empty, so a run started by mistake would show.
    QTest::keyClick(window.A3, Qt::Key_Escape);
    EXPECT_TRUE(window.A2->hasFocus()) << "Esc goes back to the second year";
    EXPECT_FALSE(window.DBChart1->hasData()) << "leaving by Esc runs nothing";
    window.A3->setFocus();
    QTest::keyClick(window.A3, Qt::Key_Return);
    EXPECT_TRUE(window.DBChart1->hasData()) << "Enter in the third year runs the chart";
    EXPECT_TRUE(window.DBChart1->chart()->title().contains(QStringLiteral("TOT.2 : 3.050,00")));
    // Row 2 is March, and the 1000 matches the builder's figure for 2024.
    EXPECT_EQ(window.TCapPed2.value(2, QStringLiteral("PercentualVenda")).toDouble(), 1000.0);
    EXPECT_EQ(window.CodRepFil, 1);
    // Still the one notice from the empty second year: neither Esc nor the successful run added
    // another.
    EXPECT_EQ(catcher.notices.size(), 1);
}

TEST_F(Charts, TheDailySalesWindowListsTheDaysBesideTheChart)
{
    TRepForDet103 window(dm());
    window.show();
    window.FormActivate();
    EXPECT_FALSE(window.DBGrid1->isHidden());
    // The pointer is null in this window, so code shared with the other chart windows has to test
    // it before use.
    EXPECT_EQ(window.Cb3d, nullptr) << "no 3D switch";
    window.DatPedIni()->setText(QStringLiteral("01/03/2024"));
    window.DatPedFin()->setText(QStringLiteral("30/04/2024"));
    window.Executa->click();
    QAbstractItemModel *grid = window.DBGrid1->model();
    ASSERT_EQ(grid->rowCount(), 4);
    EXPECT_EQ(grid->headerData(1, Qt::Horizontal).toString(), QStringLiteral("Total venda"));
    EXPECT_EQ(grid->index(0, 0).data().toString(), QStringLiteral("04/03/2024"));
    // 800 and not 900, as the second order of 04/03 is inserted only in the builder's test.
    EXPECT_EQ(grid->index(0, 1).data().toString(), QStringLiteral("800,00"));
    EXPECT_EQ(grid->index(2, 1).data().toString(), QStringLiteral("1.800,00"));
    // The run leaves the current row on the first day, not on the last row it added.
    EXPECT_EQ(window.DBGrid1->currentIndex().row(), 0) << "the grid starts at the earliest day";
    EXPECT_TRUE(window.DBChart1->hasData());
    EXPECT_TRUE(errors.isEmpty());
}

} // namespace

} // namespace repquib::testing
