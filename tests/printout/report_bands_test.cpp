// Group headers and footers, the detail band and the text export of the report engine.
#include "platform/report/report.h"
#include "platform/report/report_error.h"
#include "platform/report/report_loader.h"
#include "platform/report/report_text_export.h"
#include "tests/printout/memory_data_set.h"
#include "tests/test_databases.h"

#include <QBuffer>
#include <QRegularExpression>

#include <gtest/gtest.h>

namespace repquib::testing {

using namespace report;

namespace {

// Runs the report engine on small JSON layouts over two data sets in memory and checks which bands
// print, in what order and on which page. A test fills sales, and lots where a detail band needs
// them, then passes its own bands to load(), which wraps them in a page header, a summary and a
// page footer. The prepared report is read back with texts() for order and content, with pageOf()
// for page breaks, or through the text export. Most page-break tests rest on the same sum: a 100
// mm sheet has room for 14 bands of 5 mm.
class Bands : public ::testing::Test {
protected:
    // The data sets are registered empty. The report reads the same objects later, so setRows() in
    // a test still reaches a layout loaded afterwards.
    Bands()
        : sales(QStringLiteral("Vendas"), {QStringLiteral("Cidade"), QStringLiteral("Bairro"), QStringLiteral("Cliente"),
                                           QStringLiteral("Qtd")}),
          lots(QStringLiteral("Lotes"), {QStringLiteral("Cliente"), QStringLiteral("Lote"), QStringLiteral("Estoque")})
    {
        sets.add(sales);
        sets.add(lots);
    }

    Report load(const QString &bands, double pageHeight = 297)
    {
        // The room for rows follows from these heights: margin 10 and page header 5 put the first
        // row at 15 mm, and footer 5 and margin 10 end the rows 15 mm above the sheet's edge. At
        // height 100 that is 15 to 85, 70 mm or 14 bands; changing any of these heights shifts
        // every page-break test.
        const QString json = QStringLiteral(R"({"name": "t", "page": {"width": 100, "height": %1, "margins": 10},
          "bands": [
            {"kind": "pageHeader", "height": 5, "objects": [{"x": 0, "y": 0, "w": 40, "h": 5, "text": "CABECALHO"}]},
            %2,
            {"kind": "summary", "height": 5, "objects": [
              {"x": 0, "y": 0, "w": 40, "h": 5, "text": "TOTAL"},
              {"x": 40, "y": 0, "w": 20, "h": 5, "sum": "Vendas.Qtd", "format": "#,##0"}]},
            {"kind": "pageFooter", "height": 5, "objects": [{"x": 0, "y": 0, "w": 80, "h": 5, "text": "Pagina [Page] de [TotalPages#]"}]}
          ]})")
                                 .arg(pageHeight)
                                 .arg(bands);
        return Report(ReportLoader(sets).load(json.toUtf8(), QStringLiteral("teste")));
    }

    // Every text of the report, pages one after the other, in the order printed.
    static QStringList texts(const PreparedReport &r)
    {
        QStringList out;
        for (int page = 0; page < r.pageCount(); ++page) {
            std::vector<PreparedItem> items = r.pages[static_cast<std::size_t>(page)].items;
            // Sorting by the top edge gives reading order down the page whatever order the items
            // were prepared in. The sort has to be stable: a caption and its figure share one top
            // edge and must stay left before right, as in TOTAL, then 1.035.
            std::stable_sort(items.begin(), items.end(),
                             [](const PreparedItem &a, const PreparedItem &b) { return a.rect.top() < b.rect.top(); });
            for (const PreparedItem &item : items) {
                QString t = item.text;
                t.replace(PageMarker, QString::number(page + 1)).replace(TotalPagesMarker, QString::number(r.pageCount()));
                // The page header and footer repeat on each page and would clutter the expected
                // lists. A row text beginning with "Pagina" would be dropped with them, so test
                // data must not use one.
                if (!t.isEmpty() && t != QLatin1String("CABECALHO") && !t.startsWith(QLatin1String("Pagina")))
                    out << t;
            }
        }
        return out;
    }

    // The page (from 1) of the first item with that text; 0 when none has it.
    static int pageOf(const PreparedReport &r, const QString &text)
    {
        // The whole text must match, so looking for a1 does not stop at a13.
        for (int p = 0; p < r.pageCount(); ++p) {
            for (const PreparedItem &item : r.pages[static_cast<std::size_t>(p)].items) {
                if (item.text == text)
                    return p + 1;
            }
        }
        return 0;
    }

    // Each row gives two texts, the client and then the quantity under a mask with thousands, so
    // 1000 reads 1.000 in the expected lists.
    static QString rowBand()
    {
        return QStringLiteral(R"({"kind": "masterData", "name": "MasterData1", "dataSet": "Vendas", "height": 5, "objects": [
              {"x": 5, "y": 0, "w": 30, "h": 5, "text": "[Vendas.Cliente]"},
              {"x": 40, "y": 0, "w": 20, "h": 5, "text": "[Vendas.Qtd]", "format": "#,##0"}]})");
    }

    // The data sets are declared before the collection that refers to them, so they are destroyed
    // after it.
    MemoryDataSet sales;
    MemoryDataSet lots;
    ReportDataSets sets;
};

TEST_F(Bands, GroupsPrintTheirHeaderBeforeAndTheirSumsAfterTheirRows)
{
    // The rows are already ordered by city and district. A group begins where its condition's
    // value changes from one row to the next, so unsorted rows would open the same group twice.
    sales.setRows({{QStringLiteral("Caxias"), QStringLiteral("Centro"), QStringLiteral("Ana"), 10},
                   {QStringLiteral("Caxias"), QStringLiteral("Centro"), QStringLiteral("Bia"), 20},
                   {QStringLiteral("Caxias"), QStringLiteral("Exposição"), QStringLiteral("Caio"), 5},
                   {QStringLiteral("Farroupilha"), QStringLiteral("Centro"), QStringLiteral("Davi"), 1000}});
    // The inner condition joins city and district, so Centro of Caxias and Centro of Farroupilha
    // are different values. The inner footer stands before the outer one, the order in which they
    // close.
    const QString bands = QStringLiteral(R"(
        {"kind": "groupHeader", "name": "Cidade", "condition": "[Vendas.Cidade]", "height": 5, "objects": [
          {"x": 0, "y": 0, "w": 40, "h": 5, "text": "Cidade: [Vendas.Cidade]"}]},
        {"kind": "groupHeader", "name": "Bairro", "condition": "[Vendas.Cidade]/[Vendas.Bairro]", "height": 5, "objects": [
          {"x": 0, "y": 0, "w": 40, "h": 5, "text": "Bairro: [Vendas.Bairro]"}]},
        %1,
        {"kind": "groupFooter", "group": "Bairro", "height": 5, "objects": [
          {"x": 0, "y": 0, "w": 40, "h": 5, "text": "fim [Vendas.Bairro]"},
          {"x": 40, "y": 0, "w": 20, "h": 5, "sum": "Vendas.Qtd", "format": "#,##0"}]},
        {"kind": "groupFooter", "group": "Cidade", "height": 5, "objects": [
          {"x": 0, "y": 0, "w": 40, "h": 5, "text": "fim [Vendas.Cidade]"},
          {"x": 40, "y": 0, "w": 20, "h": 5, "sum": "Vendas.Qtd * 2", "format": "#,##0"}]})")
                              .arg(rowBand());
    // Each footer sums only its own group: Centro 10 + 20 = 30, Exposição 5. The city footer's sum
    // doubles the quantity, so Caxias gives (10 + 20 + 5) * 2 = 70 and Farroupilha 2.000. The
    // summary runs over all four rows, 1.035.
    EXPECT_EQ(texts(load(bands).prepare()),
              (QStringList{QStringLiteral("Cidade: Caxias"), QStringLiteral("Bairro: Centro"), QStringLiteral("Ana"),
                           QStringLiteral("10"), QStringLiteral("Bia"), QStringLiteral("20"), QStringLiteral("fim Centro"),
                           QStringLiteral("30"), QStringLiteral("Bairro: Exposição"), QStringLiteral("Caio"), QStringLiteral("5"),
                           QStringLiteral("fim Exposição"), QStringLiteral("5"), QStringLiteral("fim Caxias"), QStringLiteral("70"),
                           QStringLiteral("Cidade: Farroupilha"), QStringLiteral("Bairro: Centro"), QStringLiteral("Davi"),
                           QStringLiteral("1.000"), QStringLiteral("fim Centro"), QStringLiteral("1.000"),
                           QStringLiteral("fim Farroupilha"), QStringLiteral("2.000"), QStringLiteral("TOTAL"),
                           QStringLiteral("1.035")}));

    sales.setRows({});
    EXPECT_EQ(texts(load(bands).prepare()), (QStringList{QStringLiteral("TOTAL"), QStringLiteral("0")}))
        << "no rows, no groups";
}

TEST_F(Bands, AGroupHeaderDoesNotEndAPageWithoutItsFirstRow)
{
    // 100 mm sheet: rows from 15 to 85 mm hold 14 bands of 5 mm.
    std::vector<QVariantList> rows;
    // Header A and these twelve rows take 13 of the 14 places. Header B would fit in the last one,
    // but its row b1 would not.
    for (int i = 1; i <= 12; ++i)
        rows.push_back({QStringLiteral("A"), QString(), QStringLiteral("a%1").arg(i), 1});
    rows.push_back({QStringLiteral("B"), QString(), QStringLiteral("b1"), 1});
    sales.setRows(rows);
    const QString bands = QStringLiteral(R"(
        {"kind": "groupHeader", "name": "G", "condition": "[Vendas.Cidade]", "height": 5, "objects": [
          {"name": "Cab", "x": 0, "y": 0, "w": 40, "h": 5, "text": "Cidade [Vendas.Cidade]"}]}, %1)")
                              .arg(rowBand());
    const PreparedReport r = load(bands, 100).prepare();
    ASSERT_EQ(r.pageCount(), 2);
    // -1 stands for a header that was not printed at all, which fails the check below just as page
    // 1 would.
    int page = -1;
    for (int p = 0; p < r.pageCount(); ++p) {
        for (const PreparedItem &item : r.pages[static_cast<std::size_t>(p)].items) {
            if (item.text == QLatin1String("Cidade B"))
                page = p;
        }
    }
    EXPECT_EQ(page, 1) << "13 bands fit on page 1, so header B moves on with its row";
}

TEST_F(Bands, AGroupFooterGoesToTheNextPageWithTheLastBandOfItsGroup)
{
    // 100 mm sheet: rows from 15 to 85 mm hold 14 bands of 5 mm. The header of A and its
    // thirteen rows fill page 1; its footer would begin page 2 alone.
    std::vector<QVariantList> rows;
    // With header A these thirteen rows make exactly 14 bands, so nothing is left for the footer.
    for (int i = 1; i <= 13; ++i)
        rows.push_back({QStringLiteral("A"), QString(), QStringLiteral("a%1").arg(i), 1});
    rows.push_back({QStringLiteral("B"), QString(), QStringLiteral("b1"), 1});
    const QString footer = QStringLiteral(R"({"kind": "groupFooter", "group": "G", "height": 5, "objects": [
          {"x": 0, "y": 0, "w": 40, "h": 5, "text": "fim [Vendas.Cidade]"},
          {"x": 40, "y": 0, "w": 20, "h": 5, "sum": "Vendas.Qtd", "format": "#,##0"}]})");
    const QString header = QStringLiteral(R"({"kind": "groupHeader", "name": "G", "condition": "[Vendas.Cidade]", "height": 5,
          "objects": [{"x": 0, "y": 0, "w": 40, "h": 5, "text": "Cidade [Vendas.Cidade]"}]})");
    // The detail band prints those lots whose client equals the client of the current sales row; a
    // row without lots prints no detail band.
    const QString detail = QStringLiteral(R"({"kind": "detailData", "dataSet": "Lotes", "link": {"detail": "Lotes.Cliente",
          "master": "Vendas.Cliente"}, "height": 5, "objects": [{"x": 10, "y": 0, "w": 30, "h": 5, "text": "lote [Lotes.Lote]"}]})");
    // Without lots, a13 would fit on page 1 and has to be pulled over by the footer. With a lot
    // under a12, the header, a1 to a12 and that lot already fill the 14 places, so a13 begins page
    // 2. In the third case the last band of the group is a detail band, and that is the one the
    // footer must stand with.
    const struct {
        const char *name;
        std::vector<QVariantList> lots;
        bool withDetail;
        const char *keptWith; // the band that moves on with the footer
    } cases[] = {
        {"rows", {}, false, "a13"},
        {"rows with lots, the last row without", {{QStringLiteral("a12"), QStringLiteral("L1"), 1.0}}, true, "a13"},
        {"rows with lots, the last row with one", {{QStringLiteral("a12"), QStringLiteral("L1"), 1.0}, {QStringLiteral("a13"), QStringLiteral("L2"), 1.0}},
         true, "lote L2"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        sales.setRows(rows);
        lots.setRows(c.lots);
        const QString bands = header + QStringLiteral(",") + rowBand() + (c.withDetail ? QStringLiteral(",") + detail : QString())
                              + QStringLiteral(",") + footer;
        const PreparedReport r = load(bands, 100).prepare();
        EXPECT_EQ(pageOf(r, QStringLiteral("fim A")), 2);
        EXPECT_EQ(pageOf(r, QString::fromUtf8(c.keptWith)), 2);
        // Only the end of the group moves on; its header and the rows before stay where they were.
        EXPECT_EQ(pageOf(r, QStringLiteral("Cidade A")), 1);
        EXPECT_EQ(pageOf(r, QStringLiteral("fim B")), 2);
    }
    // Every row of a group that fits, with its footer, stays on its page.
    rows.erase(rows.begin());
    // Without a1 the group has twelve rows, and header, rows and footer make 14 bands, a page
    // filled to its last millimetre. A footer that fits must not pull a row away.
    sales.setRows(rows);
    lots.setRows({});
    const PreparedReport fits = load(header + QStringLiteral(",") + rowBand() + QStringLiteral(",") + footer, 100).prepare();
    EXPECT_EQ(pageOf(fits, QStringLiteral("fim A")), 1);
    EXPECT_EQ(pageOf(fits, QStringLiteral("a13")), 1);
}

TEST_F(Bands, TheSummaryGoesToTheNextPageWithTheLastBandAboveIt)
{
    // 100 mm sheet: rows from 15 to 85 mm hold 14 bands of 5 mm; the summary after them
    // would begin page 2 alone, so the last row (with its group's footer) goes with it.
    const QString header = QStringLiteral(R"({"kind": "groupHeader", "name": "G", "condition": "[Vendas.Cidade]", "height": 5,
          "objects": [{"x": 0, "y": 0, "w": 40, "h": 5, "text": "Cidade [Vendas.Cidade]"}]})");
    const QString footer = QStringLiteral(R"({"kind": "groupFooter", "group": "G", "height": 5, "objects": [
          {"x": 0, "y": 0, "w": 40, "h": 5, "text": "fim [Vendas.Cidade]"}]})");
    // In the first case 14 rows use all 70 mm and the summary takes a14 along. In the second,
    // header, twelve rows and footer fill the page; the summary takes the footer, and the footer
    // in turn takes a12. In the third, 13 rows leave the last 5 mm for the summary and nothing
    // moves.
    const struct {
        const char *name;
        int rows;
        bool grouped;
        int summaryPage;
        const char *keptWith; // the last band on the summary's page before it
    } cases[] = {
        {"rows that fill the page", 14, false, 2, "a14"},
        {"rows and a group footer that fill it", 12, true, 2, "fim A"},
        {"rows that leave room for it", 13, false, 1, "a13"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<QVariantList> rows;
        for (int i = 1; i <= c.rows; ++i)
            rows.push_back({QStringLiteral("A"), QString(), QStringLiteral("a%1").arg(i), 1});
        sales.setRows(rows);
        const QString bands = c.grouped ? header + QStringLiteral(",") + rowBand() + QStringLiteral(",") + footer : rowBand();
        const PreparedReport r = load(bands, 100).prepare();
        // The summary is the last band, so the page it stands on is also the number of pages.
        ASSERT_EQ(r.pageCount(), c.summaryPage);
        EXPECT_EQ(pageOf(r, QStringLiteral("TOTAL")), c.summaryPage);
        EXPECT_EQ(pageOf(r, QString::fromUtf8(c.keptWith)), c.summaryPage);
        EXPECT_EQ(pageOf(r, QStringLiteral("a%1").arg(c.rows)), c.summaryPage);
        // Exactly one row moves: the row before the last is still on page 1.
        EXPECT_EQ(pageOf(r, QStringLiteral("a%1").arg(c.rows - 1)), 1);
        // Moving a band means taking it off the page it was on. A row left behind and printed
        // again would raise this count.
        EXPECT_EQ(texts(r).filter(QRegularExpression(QStringLiteral("^a\\d+$"))).size(), c.rows) << "every row once";
        // On its new page the last row stands under the page header, the summary under it.
        std::vector<QRectF> onLastPage;
        for (const PreparedItem &item : r.pages.back().items) {
            if (item.text == QStringLiteral("a%1").arg(c.rows) || item.text == QLatin1String("TOTAL"))
                onLastPage.push_back(item.rect);
        }
        // The items are collected as they were prepared, the row before the summary, so index 0 is
        // the last row and index 1 the total.
        ASSERT_EQ(onLastPage.size(), 2u);
        EXPECT_LT(onLastPage[0].bottom(), onLastPage[1].top() + 0.01);
        // 85 mm is where the rows' area ends on this sheet; the small allowance covers
        // floating-point positions.
        EXPECT_LE(onLastPage[1].bottom(), 85.01);
    }
}

TEST_F(Bands, TheDetailBandPrintsTheRowsOfItsMasterRowAndTheirSums)
{
    sales.setRows({{QStringLiteral("Caxias"), QString(), QStringLiteral("Ana"), 1},
                   {QStringLiteral("Caxias"), QString(), QStringLiteral("Bia"), 1},
                   {QStringLiteral("Caxias"), QString(), QStringLiteral("Caio"), 1}});
    // The lots are not in the order of the sales rows, and Bia has none, so the result shows that
    // the link picks the rows, not their position.
    lots.setRows({{QStringLiteral("Caio"), QStringLiteral("L3"), 7.0},
                  {QStringLiteral("Ana"), QStringLiteral("L1"), 2.0},
                  {QStringLiteral("Ana"), QStringLiteral("L2"), 3.0}});
    // The group header has no objects and prints no text, but it must exist for the footer to name
    // its group.
    const QString bands = QStringLiteral(R"(
        {"kind": "groupHeader", "name": "G", "condition": "[Vendas.Cidade]", "height": 5, "objects": []},
        %1,
        {"kind": "detailData", "dataSet": "Lotes", "link": {"detail": "Lotes.Cliente", "master": "Vendas.Cliente"},
         "height": 5, "objects": [{"x": 10, "y": 0, "w": 30, "h": 5, "text": "lote [Lotes.Lote]"},
                                  {"x": 40, "y": 0, "w": 20, "h": 5, "text": "[Lotes.Estoque]"}]},
        {"kind": "groupFooter", "group": "G", "height": 5, "objects": [
          {"x": 0, "y": 0, "w": 40, "h": 5, "text": "estoque"},
          {"x": 40, "y": 0, "w": 20, "h": 5, "sum": "Lotes.Estoque", "format": "#0.0"}]})")
                              .arg(rowBand());
    // Ana's two lots come in the order of the data. The footer adds 2 + 3 + 7 = 12 under a mask
    // with one decimal, 12,0, while the summary adds the three sales quantities of 1. The lots'
    // own figures have no mask and print without decimals.
    EXPECT_EQ(texts(load(bands).prepare()),
              (QStringList{QStringLiteral("Ana"), QStringLiteral("1"), QStringLiteral("lote L1"), QStringLiteral("2"),
                           QStringLiteral("lote L2"), QStringLiteral("3"), QStringLiteral("Bia"), QStringLiteral("1"),
                           QStringLiteral("Caio"), QStringLiteral("1"), QStringLiteral("lote L3"), QStringLiteral("7"),
                           QStringLiteral("estoque"), QStringLiteral("12,0"), QStringLiteral("TOTAL"), QStringLiteral("3")}))
        << "the footer sums the lots, the summary the master rows";
}

TEST_F(Bands, BadGroupsAndLinksStopTheLayoutFromLoading)
{
    // Each layout has one mistake: a footer of an unknown group, a group without a condition, a
    // condition on a field the data set lacks, a link whose detail side belongs to the master's
    // data set, and a detail band without a link. The second text is a part the error message has
    // to contain, so the reader can find the mistake.
    const struct {
        const char *bands;
        const char *names;
    } cases[] = {
        {R"({"kind": "groupFooter", "name": "Rodape", "group": "Nenhum", "height": 5, "objects": []})", "Nenhum"},
        {R"({"kind": "groupHeader", "name": "G", "height": 5, "objects": []})", "condição"},
        {R"({"kind": "groupHeader", "name": "G", "condition": "[Vendas.Estado]", "height": 5, "objects": []})", "Estado"},
        {R"({"kind": "detailData", "name": "Det", "dataSet": "Lotes", "link": {"detail": "Vendas.Cliente", "master": "Vendas.Cliente"},
             "height": 5, "objects": []})", "Det"},
        {R"({"kind": "detailData", "dataSet": "Lotes", "height": 5, "objects": []})", "Expressão"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.bands);
        try {
            // A good row band comes first, so a detail band has its master and the error can only
            // come from the band under test. prepare() is never reached: loading itself must
            // refuse.
            load(rowBand() + QStringLiteral(",") + QString::fromUtf8(c.bands));
            ADD_FAILURE() << "loaded";
        } catch (const ReportError &error) {
            EXPECT_TRUE(error.message().contains(QString::fromUtf8(c.names))) << error.message().toStdString();
        }
    }
}

TEST_F(Bands, TheTextExportWritesALinePerHeightWithCellsSeparatedBySemicolons)
{
    sales.setRows({{QStringLiteral("Caxias"), QString(), QStringLiteral("Ana; Bia"), 10},
                   {QStringLiteral("Caxias"), QString(), QStringLiteral("O \"Caio\""), 2500}});
    const PreparedReport r = load(rowBand(), 100).prepare();
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    writeText(r, buffer);
    ASSERT_TRUE(bytes.startsWith("\xEF\xBB\xBF"));
    // Items of one height become one line. A cell with a semicolon or a quotation mark is put in
    // quotation marks, and the marks inside it are doubled. The file's first three bytes are the
    // UTF-8 byte order mark, skipped here, and the empty last entry comes from the line break that
    // ends the last line.
    EXPECT_EQ(QString::fromUtf8(bytes.mid(3)).split(QStringLiteral("\r\n")),
              (QStringList{QStringLiteral("CABECALHO"), QStringLiteral("\"Ana; Bia\";10"), QStringLiteral("\"O \"\"Caio\"\"\";2.500"),
                           QStringLiteral("TOTAL;2.510"), QStringLiteral("Pagina 1 de 1"), QString()}));

    QTemporaryDir dir;
    // A missing folder is reported as an error and not created; the next call writes the same
    // report into a folder that exists.
    EXPECT_THROW(saveText(r, dir.filePath(QStringLiteral("nada/r.csv"))), ReportError);
    saveText(r, dir.filePath(QStringLiteral("r.csv")));
    EXPECT_TRUE(QFile::exists(dir.filePath(QStringLiteral("r.csv"))));
}

TEST_F(Bands, TheTextExportKeepsTextsThatASpreadsheetWouldRunAsText)
{
    // A text starting with =, +, @ or - gets an apostrophe in front, unless it is a plain negative
    // number such as -1.234,50. A lone minus is no number. The apostrophe comes before the
    // quoting, so =a;b has it inside the quotation marks, and a sign further inside the text
    // changes nothing.
    const struct {
        const char *text;
        const char *cell;
    } cases[] = {
        {"=HYPERLINK(\"http://x\")", "\"'=HYPERLINK(\"\"http://x\"\")\""},
        {"+55 51 3594-2200", "'+55 51 3594-2200"},
        {"@SOMA(A1:A9)", "'@SOMA(A1:A9)"},
        {"-2+3+cmd|' /C calc'!A0", "'-2+3+cmd|' /C calc'!A0"},
        {"- Loja Centro", "'- Loja Centro"},
        {"-", "'-"},
        {"=a;b", "\"'=a;b\""},
        {"-1.234,50", "-1.234,50"},
        {"-12", "-12"},
        {"-0,5", "-0,5"},
        {"Rua A - 12", "Rua A - 12"},
        {"a=b", "a=b"},
    };
    std::vector<QVariantList> rows;
    for (const auto &c : cases)
        rows.push_back({QString(), QString(), QString::fromUtf8(c.text), 1});
    sales.setRows(rows);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    // On a 297 mm sheet all twelve rows stay on one page, so no second page header comes between
    // the lines counted below.
    writeText(load(rowBand(), 297).prepare(), buffer);
    const QStringList lines = QString::fromUtf8(bytes.mid(3)).split(QStringLiteral("\r\n"));
    // Stops here when lines are missing, because the loop below indexes them directly.
    ASSERT_GE(lines.size(), static_cast<qsizetype>(std::size(cases)) + 1);
    for (std::size_t i = 0; i < std::size(cases); ++i)
        EXPECT_EQ(lines[static_cast<qsizetype>(i) + 1], QString::fromUtf8(cases[i].cell) + QStringLiteral(";1")) << cases[i].text;
}

} // namespace

} // namespace repquib::testing
