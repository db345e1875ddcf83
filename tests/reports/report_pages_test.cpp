// Every report and chart on data as a busy agency has it, read back from its PDF as a reader
// would read the pages: no word over another or over a rule, none off its page, no name cut
// short or cut off, and every printed total the sum of the rows printed above it.
#include "data/schema.h"
#include "platform/report/report.h"
#include "platform/report/report_definition.h"
#include "platform/shown_number.h"
#include "reports/abc_curve_101.h"
#include "reports/abc_curve_report_101.h"
#include "reports/carriers_report_058.h"
#include "reports/chart_view.h"
#include "reports/client_debits_report_081.h"
#include "reports/clients_by_region_report_062.h"
#include "reports/clients_last_order_report_065.h"
#include "reports/clients_report_055.h"
#include "reports/commission_forecast_report_063.h"
#include "reports/daily_sales_chart_103.h"
#include "reports/invoiced_commission_report_078.h"
#include "reports/lots_report_102.h"
#include "reports/manufacturers_report_057.h"
#include "reports/orders_in_period_report_053.h"
#include "reports/product_list_report_091.h"
#include "reports/product_share_report_074.h"
#include "reports/products_by_class_report_099.h"
#include "reports/programmed_orders_report_070.h"
#include "reports/purchase_sale_price_report_098.h"
#include "reports/sales_people_chart_060.h"
#include "reports/sales_people_report_056.h"
#include "reports/stock_entries_report_100.h"
#include "reports/yearly_chart_061.h"
#include "reports/client_debits_081.h"
#include "reports/clients_last_order_065.h"
#include "reports/commission_forecast_063.h"
#include "reports/invoiced_commission_078.h"
#include "reports/lots_by_expiry_102.h"
#include "reports/orders_in_period_053.h"
#include "reports/product_list_091.h"
#include "reports/product_share_074.h"
#include "reports/products_by_class_099.h"
#include "reports/purchase_sale_098.h"
#include "reports/sales_people_share_060.h"
#include "reports/stock_entries_100.h"
#include "tests/pdf_text.h"
#include "tests/printout/pdf_word_boxes.h"
#include "tests/reports/printed_totals.h"
#include "tests/reports/realistic_reports_fixture.h"
#include "tests/reports/shown_report.h"
#include "ui/template/period_panel.h"

#include <QAction>
#include <QDir>
#include <QHash>
#include <QLineEdit>
#include <QRegularExpression>
#include <QToolButton>

#include <algorithm>
#include <cmath>
#include <functional>
#include <optional>
#include <vector>

namespace repquib::testing {

namespace {

// Typed into the windows' date fields as day/month/year text. The same two dates serve the reports
// and the charts, which is what lets their totals be compared with one another.
const char *const kPeriodStart = "01/03/2026";
const char *const kPeriodEnd = "30/04/2026";

// The report a window shows once `set` has given it its period and filters.
template <class Window>
report::PreparedReport shownReport(TDMTab &dm, const std::function<void(Shown<Window> &)> &set)
{
    // The window and its list of previews live in this local object, so the preview has to be
    // moved out before the function returns.
    Shown<Window> shown(dm);
    set(shown);
    shown.window.Executa->click();
    // An EXPECT, because gtest's ASSERT macros need a function that returns void. When no preview
    // came, an empty report is returned instead of reading the back of an empty list; the loop
    // over the reports stops on its missing definition.
    EXPECT_EQ(shown.previews.size(), 1u);
    return shown.previews.empty() ? report::PreparedReport() : std::move(shown.previews.back());
}

// Types the period first and then lets `set` add its filters, so `set` may also change the dates.
// `set` may be left out: the default is an empty std::function, which must be tested before the
// call because calling it would throw std::bad_function_call.
template <class Window>
report::PreparedReport inPeriod(TDMTab &dm, const std::function<void(Shown<Window> &)> &set = {})
{
    return shownReport<Window>(dm, [&](Shown<Window> &shown) {
        shown.period(kPeriodStart, kPeriodEnd);
        if (set)
            set(shown);
    });
}

// Runs a chart window once `set` has given it its inputs.
template <class Window>
void runChart(Window &window, const std::function<void(Window &)> &set)
{
    // Showing and activating come before `set`, so that the inputs `set` gives are the ones in
    // place at the click, whatever the activation did to the fields.
    window.show();
    window.FormActivate();
    set(window);
    window.Executa->click();
    // Checked here for the PDF and for the data alike: an empty chart would have no misplaced
    // words and no wrong sums, and so could pass some of the later checks.
    EXPECT_TRUE(window.DBChart1->hasData());
}

// The chart of a window run as `set` leaves it, written as its PDF.
template <class Window>
QString chartPdf(TDMTab &dm, const QStringList &opened, const std::function<void(Window &)> &set)
{
    Window window(dm);
    runChart(window, set);
    // `opened` is a reference to the fixture's list of files handed to the desktop. The action
    // adds to it while this function runs, and the newest entry is the PDF's path; an empty path
    // tells the caller that nothing was opened.
    window.SpeedButton1->defaultAction()->trigger();
    return opened.isEmpty() ? QString() : opened.back();
}

// One run of a report with what is expected of it. `run` is kept as a function so that a report is
// made only when its turn comes in the loop, under that case's trace. One report number may stand
// in several cases, as 078 and 091 do.
struct ReportCase {
    const char *name;
    std::function<report::PreparedReport(TDMTab &)> run;
    int pages;           // the realistic data fills at least these
    bool totals;         // a money report: its totals are checked against its rows
    QStringList names = {}; // printed whole, besides the own company's name
};

// The pages after the first whose rows begin with a group footer, which then stands alone.
QStringList footersBeginningAPage(const report::PreparedReport &prepared)
{
    // A prepared item knows only the object it was printed from, not the band. The map goes from
    // the object's address to its band, so the bands and objects are walked by reference: the
    // address of a copy would match no item.
    QHash<const report::ReportObject *, report::BandKind> kindOf;
    for (const report::ReportBand &band : prepared.definition->bands) {
        for (const report::ReportObject &object : band.objects)
            kindOf.insert(&object, band.kind);
    }
    QStringList faults;
    // Starts at index 1, the second page, as the first page has no page before it from which a
    // footer could have been parted.
    for (std::size_t p = 1; p < prepared.pages.size(); ++p) {
        for (const report::PreparedItem &item : prepared.pages[p].items) {
            // An item whose object is in no band counts as a page header and is passed over, so it
            // can't be taken for the first row of a page.
            const report::BandKind kind = kindOf.value(item.object, report::BandKind::PageHeader);
            if (kind == report::BandKind::PageHeader || kind == report::BandKind::PageFooter)
                continue;
            // The page's index is turned into its number for the message: index 1 is reported as
            // page 2.
            if (kind == report::BandKind::GroupFooter)
                faults << QStringLiteral("page %1 begins with a group footer").arg(p + 1);
            // Only the first item outside the page header and footer decides, whatever its kind;
            // group footers further down the page follow their rows and are no fault. This relies
            // on a page's items being listed in the order they are printed.
            break;
        }
    }
    return faults;
}

// Whether a text of the report holds the name whole.
bool printsWhole(const report::PreparedReport &prepared, const QString &name)
{
    // The name must lie within a single item's text. A name divided over two items is not found,
    // even when the two stand side by side on the page.
    for (const report::PreparedPage &page : prepared.pages) {
        for (const report::PreparedItem &item : page.items) {
            if (item.text.contains(name))
                return true;
        }
    }
    return false;
}

// The total a report prints under the column whose rows print `rowText`: a reader's sum line.
std::optional<qint64> totalUnder(const report::PreparedReport &prepared, const QString &rowText)
{
    // The same address-to-band map as in footersBeginningAPage, here to tell the rows' items from
    // those of the summary.
    QHash<const report::ReportObject *, report::BandKind> kindOf;
    for (const report::ReportBand &band : prepared.definition->bands) {
        for (const report::ReportObject &object : band.objects)
            kindOf.insert(&object, band.kind);
    }
    // Rows and total are matched by their right edges. A row item whose object's text in the
    // definition is `rowText`, the field expression and not the printed value, sets the edge; a
    // summary item within 0.5 of that edge gives the total. With rows ending at 500.0, a summary
    // number ending at 500.3 is taken and one ending at 501.0 is not.
    std::optional<double> column;
    std::optional<qint64> total;
    for (const report::PreparedPage &page : prepared.pages) {
        for (const report::PreparedItem &item : page.items) {
            const report::BandKind kind = kindOf.value(item.object, report::BandKind::PageHeader);
            if (kind == report::BandKind::MasterData && item.object->text() == rowText)
                column = item.rect.right();
            else if (kind == report::BandKind::Summary && column && std::abs(item.rect.right() - *column) < 0.5)
                total = printedNumber(item.text);
        }
    }
    // Empty when no row prints the expression, when no summary item ends under it, or when the
    // text found there can't be read as a number. Two empty results compare equal, so a caller
    // must assert one of them before comparing.
    return total;
}

// The chart a window draws once `set` has given it its inputs.
template <class Window>
ChartData chartOf(TDMTab &dm, const std::function<void(Window &)> &set)
{
    // The window is gone when the function returns; the data is returned by value and outlives it.
    Window window(dm);
    runChart(window, set);
    return window.DBChart1->data();
}

// The amounts a chart's title gives after "TOT.:" (060, 103) or "TOT.1 :"... (061).
std::vector<qint64> titleTotals(const QString &title)
{
    // The amounts come in the order of the title, so they can be compared with a list of series
    // sums. One that can't be read is left out, which makes the list shorter and fails such a
    // comparison.
    std::vector<qint64> totals;
    // At most one digit and one space may stand before the colon, and a space must follow it. The
    // capture takes digits, points and commas, so it ends at the next space or letter.
    static const QRegularExpression total(QStringLiteral("TOT\\.\\d? ?: ([\\d.,]+)"));
    for (auto match = total.globalMatch(title); match.hasNext();) {
        if (const std::optional<qint64> amount = printedNumber(match.next().captured(1)))
            totals.push_back(*amount);
    }
    return totals;
}

// A series' values as the chart prints them ("##,###,##0.00"), added up.
qint64 printedSum(const ChartSeries &series)
{
    // Each value is rounded before it is added, because a reader adds what is printed. Two values
    // of 10.004 print as 10,00 and add up to 20,00, while their unrounded sum would print as
    // 20,01. The result is in ten-thousandths, the scale it shares with printedNumber: 20,00 is
    // 200000.
    qint64 sum = 0;
    for (const double value : series.values)
        sum += std::llround(roundShown(value, 2) * 100) * 100;
    return sum;
}

// The labels a bar chart prints under its bars, read from the page: the words below the value
// axis's 0,00, gathered by the middle of their lines (a label's lines are centred under its
// bar) and read from the top down, a word broken with a hyphen joined again.
QStringList barLabels(const PdfWordPage &page)
{
    // A bar may print 0,00 as its value too, so the leftmost one is taken as the axis's.
    const PdfWord *zero = nullptr;
    for (const PdfWord &word : page.words) {
        if (word.text == QLatin1String("0,00") && (!zero || word.box.left() < zero->box.left()))
            zero = &word;
    }
    // Without the axis's zero there is no telling where the labels begin; the empty list then
    // fails the comparison with the names.
    if (!zero)
        return {};
    struct Line {
        double top;
        double left;
        double right;
        QString text;
    };
    std::vector<Line> lines;
    for (const PdfWord &word : page.words) {
        // Compares a word's top with the middle of the zero, which leaves out the zero itself as
        // well as everything above it.
        if (word.box.top() <= zero->box.center().y())
            continue;
        // A word continues a line when their tops agree within 0.5 and it starts less than 1.2
        // after the line's right end. Labels of neighbouring bars share the same height, and only
        // the wider gap between them keeps them apart. The line must already hold the words to the
        // left, so the words of a line have to come from left to right.
        auto joined = std::find_if(lines.begin(), lines.end(), [&word](const Line &line) {
            return std::abs(line.top - word.box.top()) < 0.5 && word.box.left() - line.right < 1.2 && word.box.left() > line.left;
        });
        if (joined == lines.end()) {
            lines.push_back({word.box.top(), word.box.left(), word.box.right(), word.text});
        } else {
            // The right end moves along with each word, so that the next gap is measured from the
            // last word and not from the first.
            joined->right = word.box.right();
            joined->text += QLatin1Char(' ') + word.text;
        }
    }
    // The lines of one label are appended in the order met below, so they must be sorted from the
    // top down first.
    std::sort(lines.begin(), lines.end(), [](const Line &a, const Line &b) { return a.top < b.top; });
    std::vector<std::pair<double, QString>> labels; // by the middle of their lines
    for (const Line &line : lines) {
        // Lines of different length under one bar share a middle: one from 100 to 140 and one from
        // 110 to 130 both give 120 and go to the same label. The first line's middle stands for
        // the label, and later lines may be off by less than 1.5.
        const double middle = (line.left + line.right) / 2;
        auto label = std::find_if(labels.begin(), labels.end(), [middle](const auto &l) { return std::abs(l.first - middle) < 1.5; });
        // No space is put after a line that ends in a hyphen, so that the broken word closes up:
        // "REPRESEN-" and "TANTE" become "REPRESEN-TANTE", which the last loop turns into
        // "REPRESENTANTE".
        if (label == labels.end())
            labels.emplace_back(middle, line.text);
        else
            label->second += (label->second.endsWith(QLatin1Char('-')) ? QString() : QStringLiteral(" ")) + line.text;
    }
    // Sorted by their middles, the labels come out from left to right, in the order of the bars.
    std::sort(labels.begin(), labels.end());
    QStringList out;
    // Removes each hyphen that has a character other than a space right after it, whether or not a
    // line ended there. A name compared with the result must therefore have no hyphen inside a
    // word; one followed by a space stays.
    for (auto &[middle, text] : labels)
        out << text.remove(QRegularExpression(QStringLiteral("-(?=\\S)")));
    return out;
}

} // namespace

// Each case is prepared through its window, saved as a PDF and checked from two sides: the
// prepared report for names, totals and page breaks, the PDF's word boxes for what stands where.
// Most checks are EXPECTs, so one run lists the faults of many reports.
TEST_F(RealisticReports, EveryReportReadsCleanlyWithItsTotalsAddingUp)
{
    const QString client = clientName(21);
    // Takes `shown` as auto because each report has its own window type; the one lambda then fits
    // inPeriod for all of them. The name is captured by value.
    auto byClient = [client](auto &shown) { shown.filter(Filtro::Cliente, 21, client); };
    // The number is the least count of pages and the flag after it turns the check of the totals
    // on. Only a lower bound is asked, so a report may grow with the fixture's data, but must
    // still break over pages where the case wants it to.
    const std::vector<ReportCase> cases = {
        {"053", [&](TDMTab &dm) { return inPeriod<TRepForDet053>(dm, byClient); }, 2, true, {client}},
        {"063", [&](TDMTab &dm) { return inPeriod<TRepForDet063>(dm, byClient); }, 2, true, {client, manufacturerName(3)}},
        {"070", [&](TDMTab &dm) { return inPeriod<TRepForDet070>(dm, byClient); }, 1, true, {client, manufacturerName(3)}},
        {"074", [&](TDMTab &dm) { return inPeriod<TRepForDet074>(dm, byClient); }, 1, false, {client}},
        {"078",
         [&](TDMTab &dm) {
             return inPeriod<TRepForDet078>(dm, [](Shown<TRepForDet078> &shown) {
                 shown.filter(Filtro::Vendedor, 3, salesPersonName(3));
             });
         },
         1, true, {salesPersonName(3), client, QStringLiteral("1 - ") + manufacturerName(1)}},
        // Up to 29/03 the rows fill two pages to the bottom: "Totais:" goes on with the last of them.
        {"078",
         [&](TDMTab &dm) {
             return shownReport<TRepForDet078>(dm, [](Shown<TRepForDet078> &shown) { shown.period(kPeriodStart, "29/03/2026"); });
         },
         2, true},
        {"081", [&](TDMTab &dm) { return inPeriod<TRepForDet081>(dm); }, 2, true, {QStringLiteral("22 - ") + clientName(22)}},
        {"098", [&](TDMTab &dm) { return inPeriod<TRepForDet098>(dm, byClient); }, 2, true, {client}},
        {"055", [&](TDMTab &dm) { return shownReport<TRepForDet055>(dm, [](auto &) {}); }, 1, false, {client, street(21)}},
        {"056", [&](TDMTab &dm) { return shownReport<TRepForDet056>(dm, [](auto &) {}); }, 1, false, {salesPersonName(7)}},
        {"057", [&](TDMTab &dm) { return shownReport<TRepForDet057>(dm, [](auto &) {}); }, 1, false, {manufacturerName(3)}},
        {"058", [&](TDMTab &dm) { return shownReport<TRepForDet058>(dm, [](auto &) {}); }, 1, false},
        {"062",
         [&](TDMTab &dm) {
             // The client reports 055, 062 and 065 take no period here, hence shownReport and not
             // inPeriod.
             return shownReport<TRepForDet062>(dm, [](auto &shown) { shown.filter(Filtro::Regiao, 1, regionName()); });
         },
         1, false, {client, street(21), regionName()}},
        {"065",
         [&](TDMTab &dm) {
             return shownReport<TRepForDet065>(dm, [](auto &shown) {
                 shown.filter(Filtro::Regiao, 1, regionName());
                 shown.filter(Filtro::Representada, 2, manufacturerName(2));
             });
         },
         1, false, {client, street(21), regionName(), manufacturerName(2)}},
        {"099",
         [&](TDMTab &dm) {
             return shownReport<TRepForDet099>(dm, [](auto &shown) { shown.window.setAtivados(ProdutosAtivados::Todos); });
         },
         2, false},
        {"100", [&](TDMTab &dm) { return inPeriod<TRepForDet100>(dm); }, 1, false},
        {"101",
         [&](TDMTab &dm) {
             return shownReport<TRepForDet101>(dm, [](auto &shown) {
                 // Six dates for three periods, each a start and an end: March, April, and both
                 // months together.
                 const char *dates[] = {"01/03/2026", "31/03/2026", "01/04/2026", "30/04/2026", kPeriodStart, kPeriodEnd};
                 // The fields are numbered from 1 and the array from 0, so field 3 takes dates[2],
                 // "01/04/2026".
                 for (int field = 1; field <= 6; ++field)
                     shown.window.Periodo->campo(field)->setText(QString::fromLatin1(dates[field - 1]));
             });
         },
         1, false},
        {"102", [&](TDMTab &dm) { return inPeriod<TRepForDet102>(dm); }, 1, false},
    };
    // A copy that can grow, since the table itself is const.
    std::vector<ReportCase> all = cases;
    // The price list in each of its layouts: a collection's price tables choose it.
    const QStringList collectionNames = collections();
    // Runs one step past the last name on purpose. value() gives an empty string there, which
    // stands for the price list with no collection chosen: three collections make four cases.
    for (int c = 0; c <= collectionNames.size(); ++c) {
        const QString collection = collectionNames.value(c);
        // Captured by value, because the case runs after this loop has ended and its `collection`
        // is gone.
        all.push_back({"091", [collection](TDMTab &dm) {
                           return shownReport<TRepForDet091>(dm, [&](auto &shown) {
                               if (!collection.isEmpty())
                                   shown.window.Filtros->campos().set(Filtro::Colecao, FilterPick{0, collection, collection});
                           });
                       },
                       1, false});
    }

    QDir folder(dataFolder());
    // Counts over all cases, so that a report run more than once gets a file for each run: 078 is
    // written as relatorio078_5.pdf and relatorio078_6.pdf.
    int number = 0;
    for (const ReportCase &c : all) {
        SCOPED_TRACE(c.name);
        const report::PreparedReport prepared = c.run(dm());
        // Stops the whole test, because the helpers below read the bands through the definition.
        ASSERT_TRUE(prepared.definition);
        const QString path = folder.filePath(QStringLiteral("relatorio%1_%2.pdf").arg(QLatin1String(c.name)).arg(++number));
        report::savePdf(prepared, path);
        keepPdfForLooking(path);
        const std::vector<PdfWordPage> pages = pdfWordBoxes(path);
        // The size is cast to int to match `pages`, which avoids comparing a signed with an
        // unsigned number.
        EXPECT_GE(static_cast<int>(pages.size()), c.pages);
        // The own company's name is put before the case's names, so it is looked for in every
        // report, also in those that list no names.
        for (const QString &name : QStringList{companyName()} + c.names)
            EXPECT_TRUE(printsWhole(prepared, name)) << name.toStdString();
        const QStringList faults = wordBoxFaults(prepared, pages, WordBoxChecks{true, true});
        EXPECT_TRUE(faults.isEmpty()) << faults.join(QLatin1Char('\n')).toStdString();
        const QStringList captions = captionLineFaults(prepared, pages);
        EXPECT_TRUE(captions.isEmpty()) << captions.join(QLatin1Char('\n')).toStdString();
        // Reports without the flag skip this check; their layout, captions and page breaks are
        // still checked.
        if (c.totals) {
            const QStringList sums = printedTotalFaults(prepared);
            EXPECT_TRUE(sums.isEmpty()) << sums.join(QLatin1Char('\n')).toStdString();
        }
        EXPECT_EQ(footersBeginningAPage(prepared), QStringList());
        EXPECT_EQ(summaryAloneFault(prepared), QString());
    }
}

// Runs each chart window to its PDF and checks the single page, first by rules common to the three
// charts and then by what only 060 and 061 print.
TEST_F(RealisticReports, EveryChartReadsCleanlyInItsPdf)
{
    const std::vector<std::pair<const char *, std::function<QString()>>> charts = {
        {"060", [&] {
             return chartPdf<TRepForDet060>(dm(), opened, [](TRepForDet060 &window) {
                 window.DatPedIni()->setText(QString::fromLatin1(kPeriodStart));
                 window.DatPedFin()->setText(QString::fromLatin1(kPeriodEnd));
             });
         }},
        {"061", [&] {
             return chartPdf<TRepForDet061>(dm(), opened, [](TRepForDet061 &window) {
                 window.A1->setText(QStringLiteral("2024"));
                 window.A2->setText(QStringLiteral("2025"));
                 window.A3->setText(QStringLiteral("2026"));
             });
         }},
        {"103", [&] {
             return chartPdf<TRepForDet103>(dm(), opened, [](TRepForDet103 &window) {
                 window.DatPedIni()->setText(QString::fromLatin1(kPeriodStart));
                 window.DatPedFin()->setText(QString::fromLatin1(kPeriodEnd));
             });
         }},
    };
    for (const auto &[name, pdf] : charts) {
        SCOPED_TRACE(name);
        const QString path = pdf();
        // An empty path means that no file was handed to the desktop, and there is no page to
        // read.
        ASSERT_FALSE(path.isEmpty());
        keepPdfForLooking(path);
        const std::vector<PdfWordPage> pages = pdfWordBoxes(path);
        // Asserted before pages[0] is used below.
        ASSERT_EQ(pages.size(), 1u);
        EXPECT_GT(pages[0].words.size(), 10u);
        // The chart takes the sheet's width, within its margins: its words reach near both edges.
        double left = pages[0].size.width();
        // Both edges start at the opposite side of the sheet, so the first word replaces them and
        // the loop ends with the outermost edges of all words.
        double right = 0;
        for (const PdfWord &word : pages[0].words) {
            left = std::min(left, word.box.left());
            right = std::max(right, word.box.right());
        }
        EXPECT_LT(left, 30.0);
        EXPECT_GT(right, pages[0].size.width() - 40);
        const QStringList faults = pageWordFaults(pages);
        EXPECT_TRUE(faults.isEmpty()) << faults.join(QLatin1Char('\n')).toStdString();
        // `name` is a plain character pointer; wrapped in QLatin1String it is compared by its text
        // and not by its address.
        if (QLatin1String(name) == QLatin1String("060")) {
            // Under each bar its sales person's name, whole, however long its words.
            QStringList names;
            // The order of the codes matters: barLabels reads from left to right, and the two
            // lists are compared place by place.
            for (int code : {3, 7, 9, 11, 12, 13})
                names << salesPersonName(code);
            EXPECT_EQ(barLabels(pages[0]), names);
        }
        if (QLatin1String(name) == QLatin1String("061")) {
            // The second year's bars carry their values, the others none.
            const QString text = pages[0].lines();
            EXPECT_TRUE(text.contains(QStringLiteral("1.259,56"))) << text.toStdString();
            EXPECT_FALSE(text.contains(QStringLiteral("1.258,56"))) << text.toStdString();
        }
    }
}

// Ties the windows to one another and not to a fixed amount: the data may change as long as the
// reports and charts still agree. Amounts are compared as whole ten-thousandths, so no rounding
// tolerance is needed.
TEST_F(RealisticReports, TheSameOrdersTotalTheSameInEveryReportAndChart)
{
    // The period's orders: 053, 063 and 098 under their order values and 060 in its title.
    const QString valorPedido = QStringLiteral("[frxDBDatasetCapPed.ValorPedido]");
    const std::optional<qint64> orders = totalUnder(inPeriod<TRepForDet053>(dm()), valorPedido);
    // Needed before the comparisons: if 053 had no total, another report without one would count
    // as equal. After it, a missing total in 063 or 098 fails, since an empty optional never
    // equals a filled one.
    ASSERT_TRUE(orders);
    EXPECT_EQ(totalUnder(inPeriod<TRepForDet063>(dm()), valorPedido), orders);
    EXPECT_EQ(totalUnder(inPeriod<TRepForDet098>(dm()), valorPedido), orders);
    // Generic because it sets the dates in two window types, those of 060 and 103.
    const auto period = [](auto &window) {
        window.DatPedIni()->setText(QString::fromLatin1(kPeriodStart));
        window.DatPedFin()->setText(QString::fromLatin1(kPeriodEnd));
    };
    // Compared with a list of one, so a second total in the title would fail as well as a wrong
    // one.
    EXPECT_EQ(titleTotals(chartOf<TRepForDet060>(dm(), period).title), std::vector<qint64>{*orders});

    // The own company's: 053 filtered to it, and 103's title over the days it draws.
    const std::optional<qint64> own = totalUnder(inPeriod<TRepForDet053>(dm(), [](Shown<TRepForDet053> &shown) {
                                                     shown.filter(Filtro::Representada, 1, manufacturerName(1));
                                                 }),
                                                 valorPedido);
    ASSERT_TRUE(own);
    const ChartData daily = chartOf<TRepForDet103>(dm(), period);
    // Exactly one series, so that its sum is the whole chart and indexing it is valid.
    ASSERT_EQ(daily.series.size(), 1u);
    EXPECT_EQ(titleTotals(daily.title), std::vector<qint64>{*own});
    // The title and the drawn days are each held against the report's total, so a day left out of
    // the drawing shows even when the title is right.
    EXPECT_EQ(printedSum(daily.series[0]), *own);

    // Each year of 061: its total, the sum of its months as they print.
    const ChartData yearly = chartOf<TRepForDet061>(dm(), [](TRepForDet061 &window) {
        window.A1->setText(QStringLiteral("2024"));
        window.A2->setText(QStringLiteral("2025"));
        window.A3->setText(QStringLiteral("2026"));
    });
    ASSERT_EQ(yearly.series.size(), 3u);
    // The title's totals must stand in the order of the series, which is that of the year fields:
    // 2024, 2025, 2026.
    EXPECT_EQ(titleTotals(yearly.title),
              (std::vector<qint64>{printedSum(yearly.series[0]), printedSum(yearly.series[1]), printedSum(yearly.series[2])}));
    // The year 2026 equals a total of March and April only. The fixture's orders that 061 counts
    // for that year must therefore lie within the period; one dated in May would break this line.
    EXPECT_EQ(printedSum(yearly.series[2]), *own);
}

// Needs no fixture: the widths come from the field definitions of each report's row set and from
// the schema, and no order is read.
TEST(ReportDataSets, NoFieldIsNarrowerThanTheColumnItIsFilledFrom)
{
    // A text longer than its field is cut to the field's width without a mark: every text
    // field a report fills from one column holds the whole column.
    struct Source {
        const char *report;
        // A pointer to a static function that makes the report's row set. 099 has two such sets,
        // products and lots, and each is listed with its own fields.
        ReportRows (*rows)();
        const char *field;
        const char *table;
        const char *column;
    };
    // A field's name doesn't tell its source: REPRESENTADA is filled from CLIENTE.NOMEFAN in 053
    // but from REPRES.NOME in 063, and 065 fills Celular from FAX. When a report takes a field
    // from another column, its line here must follow.
    const Source sources[] = {
        {"053", &OrdersInPeriodReport::dataSet, "REPRESENTADA", "CLIENTE", "NOMEFAN"},
        {"053", &OrdersInPeriodReport::dataSet, "CLIENTE", "CLIENTE", "NOME"},
        {"053", &OrdersInPeriodReport::dataSet, "CondicaoPagamento", "CAPPED", "CONDICAOPAGAMENTO"},
        {"053", &OrdersInPeriodReport::dataSet, "DataEntrega", "CAPPED", "DATAENTREGA"},
        {"053", &OrdersInPeriodReport::dataSet, "DesMul", "CAPPED", "DESMUL"},
        {"063", &CommissionForecastReport::dataSet, "REPRESENTADA", "REPRES", "NOME"},
        {"063", &CommissionForecastReport::dataSet, "CLIENTE", "CLIENTE", "NOME"},
        {"065", &ClientsLastOrderReport::dataSet, "Nome", "CLIENTE", "NOME"},
        {"065", &ClientsLastOrderReport::dataSet, "NomeFan", "CLIENTE", "NOMEFAN"},
        {"065", &ClientsLastOrderReport::dataSet, "Contato", "CLIENTE", "CONTATO"},
        {"065", &ClientsLastOrderReport::dataSet, "Rua", "CLIENTE", "RUA"},
        {"065", &ClientsLastOrderReport::dataSet, "NUMERO", "CLIENTE", "NUMERO"},
        {"065", &ClientsLastOrderReport::dataSet, "COMPLEMENTO", "CLIENTE", "COMPLEMENTO"},
        {"065", &ClientsLastOrderReport::dataSet, "Bairro", "CLIENTE", "BAIRRO"},
        {"065", &ClientsLastOrderReport::dataSet, "Cidade", "CLIENTE", "CIDADE"},
        {"065", &ClientsLastOrderReport::dataSet, "Telefone", "CLIENTE", "TELEFONE"},
        {"065", &ClientsLastOrderReport::dataSet, "Celular", "CLIENTE", "FAX"},
        {"065", &ClientsLastOrderReport::dataSet, "Email", "CLIENTE", "EMAIL"},
        {"065", &ClientsLastOrderReport::dataSet, "Grupo", "GRUCLI", "DESCRICAO"},
        {"065", &ClientsLastOrderReport::dataSet, "ContatoCompra", "CLIENTE", "CONTATOCOMPRA"},
        {"074", &ProductShareReport::dataSet, "Produto", "IMPPED", "PRODUTO"},
        {"074", &ProductShareReport::dataSet, "Descricao", "IMPPED", "DESCRICAO"},
        {"074", &ProductShareReport::dataSet, "Complmento", "IMPPED", "COMPLEMENTO"},
        {"078", &InvoicedCommissionReport::dataSet, "NF", "COMVEN", "NF"},
        {"078", &InvoicedCommissionReport::dataSet, "Cliente", "CLIENTE", "NOME"},
        {"081", &ClientDebitsReport::dataSet, "Titulo", "DEBCLI", "TITULO"},
        {"081", &ClientDebitsReport::dataSet, "Nf", "DEBCLI", "NF"},
        {"091", &ProductListReport::dataSet, "Produto", "PRODUTO", "COD_DA_FABRICA"},
        {"091", &ProductListReport::dataSet, "CodigoBarra", "PRODUTO", "COD_BARRA"},
        {"091", &ProductListReport::dataSet, "Descricao", "PRODUTO", "DESCRICAO"},
        {"091", &ProductListReport::dataSet, "Und", "PRODUTO", "UNIDADE"},
        {"091", &ProductListReport::dataSet, "NomCla", "CLASSE", "DESCRICAO"},
        {"098", &PurchaseSaleReport::dataSet, "CLIENTE", "CLIENTE", "NOME"},
        {"099", &ProductsByClassReport::products, "Produto", "PRODUTO", "COD_DA_FABRICA"},
        {"099", &ProductsByClassReport::products, "Descricao", "PRODUTO", "DESCRICAO"},
        {"099", &ProductsByClassReport::products, "DescricaoClasse", "CLASSE", "DESCRICAO"},
        {"099", &ProductsByClassReport::products, "Lote", "LOTE", "LOTE"},
        {"099", &ProductsByClassReport::lots, "Lote", "LOTE", "LOTE"},
        {"099", &ProductsByClassReport::lots, "Produto", "LOTE", "CODPRO"},
        {"100", &StockEntriesReport::dataSet, "PRODUTO", "MOVESTE", "PRODUTO"},
        {"100", &StockEntriesReport::dataSet, "DESPRO", "PRODUTO", "DESCRICAO"},
        {"100", &StockEntriesReport::dataSet, "NOTAFISCAL", "MOVESTE", "NOTAFISCAL"},
        {"100", &StockEntriesReport::dataSet, "LOTE", "MOVESTE", "LOTE"},
        {"101", &AbcCurveReport::dataSet, "PRODUTO", "IMPPED", "PRODUTO"},
        {"101", &AbcCurveReport::dataSet, "DesPro", "PRODUTO", "DESCRICAO"},
        {"101", &AbcCurveReport::dataSet, "NOMCLA", "CLASSE", "DESCRICAO"},
        {"102", &LotsByExpiryReport::dataSet, "Lote", "LOTE", "LOTE"},
        {"102", &LotsByExpiryReport::dataSet, "CodPro", "LOTE", "CODPRO"},
        {"102", &LotsByExpiryReport::dataSet, "DesPro", "PRODUTO", "DESCRICAO"},
        {"102", &LotsByExpiryReport::dataSet, "NomeFor", "REPRES", "NOME"},
        {"102", &LotsByExpiryReport::dataSet, "NotaFiscal", "LOTE", "NOTAFISCAL"},
        {"060", &SalesPeopleShareChart::dataSet, "Nome", "VENDEDOR", "NOME"},
    };
    for (const Source &s : sources) {
        SCOPED_TRACE(std::string(s.report) + " " + s.field);
        const ReportRows rows = s.rows();
        const int index = rows.fieldIndex(QString::fromLatin1(s.field));
        // A name the set doesn't have must stop here: cast to std::size_t below, a negative index
        // would become a huge one and read outside the fields.
        ASSERT_GE(index, 0);
        const ColumnDef *column = schemaTable(QString::fromLatin1(s.table)).column(QString::fromLatin1(s.column));
        ASSERT_NE(column, nullptr) << s.table << "." << s.column;
        // Equal widths pass: for a column of 60, a field of 60 holds it whole and one of 59 would
        // cut its longest text.
        EXPECT_GE(rows.fields()[static_cast<std::size_t>(index)].size, column->size) << s.table << "." << s.column;
    }
}

} // namespace repquib::testing
