// The report engine on small layouts over data held in memory.
#include "platform/report/display_format.h"
#include "platform/report/report.h"
#include "platform/report/report_error.h"
#include "platform/report/report_fonts.h"
#include "platform/report/report_loader.h"
#include "tests/printout/memory_data_set.h"
#include "tests/pdf_text.h"
#include "tests/printout/pdf_word_boxes.h"
#include "tests/test_databases.h"

#include <QBuffer>
#include <QFontMetricsF>
#include <QHash>
#include <QImage>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace repquib::testing {

using namespace report;

namespace {

// Exercises the report engine from the format of a single number up to the finished PDF. The first
// tests call formatNumber and displayText directly. The rest use Engine, which patches small JSON
// layouts, loads them over a one-row header and an item data set, and prepares them. Positions and
// texts are then read from the prepared items; where real glyph widths matter, the report is saved
// as a PDF and its words and their boxes are read back. Loading finds mistakes in a layout,
// preparing decides breaks, growth and sizes, and saving sets the text.
struct MaskCase {
    double value;
    const char *mask;
    const char *printed;
};

// GoogleTest finds this function through the namespace of MaskCase and uses it to show a failing
// case as value and mask. It has to stay in the same namespace as the struct.
void PrintTo(const MaskCase &c, std::ostream *out)
{
    *out << c.value << " as " << c.mask;
}

class DisplayMasks : public ::testing::TestWithParam<MaskCase> {};

TEST_P(DisplayMasks, PrintWithBrazilianSeparators)
{
    const MaskCase &c = GetParam();
    EXPECT_EQ(formatNumber(c.value, QString::fromLatin1(c.mask)), QString::fromLatin1(c.printed));
}

// A 0 in the mask forces a digit and a # shows one only when there is something to show: zero
// under #### is empty, and 189.9 under 0.00## keeps two decimals while 129.995 gets three. Halves
// round away from zero by the decimal value, so 1.005, stored slightly below that in binary, still
// prints 1,01. A value that rounds to zero loses its minus sign: -0.004 is 0,00. The digits before
// the comma are never cut to the mask's length.
INSTANTIATE_TEST_SUITE_P(Masks, DisplayMasks,
                         ::testing::Values(MaskCase{1234567.891, "#,###,###,##0.00", "1.234.567,89"},
                                           MaskCase{0, "#,###,###,##0.00", "0,00"},
                                           MaskCase{-1234.5, "##,##0.00", "-1.234,50"},
                                           MaskCase{12345, "####", "12345"},
                                           MaskCase{0, "####", ""},
                                           MaskCase{7, "#0", "7"},
                                           MaskCase{8, "#0.000", "8,000"},
                                           MaskCase{2.345, "##,##0.00", "2,35"},
                                           MaskCase{1.005, "#0.00", "1,01"},
                                           MaskCase{628.425, "##,###,##0.00", "628,43"},
                                           MaskCase{-2.345, "##,##0.00", "-2,35"},
                                           MaskCase{-0.004, "#0.00", "0,00"},
                                           // A price with the decimals it is used with; a
                                           // quantity whole unless it has a fraction.
                                           MaskCase{129.995, "##,###,##0.00##", "129,995"},
                                           MaskCase{189.9, "##,###,##0.00##", "189,90"},
                                           MaskCase{1098.04375, "##,###,##0.00##", "1.098,0438"},
                                           MaskCase{12.5, "##,##0.##", "12,5"},
                                           MaskCase{12500, "##,##0.##", "12.500"},
                                           MaskCase{1234.5, "##,###,##0.0000", "1.234,5000"},
                                           MaskCase{1500, "#,###,##0", "1.500"}));

TEST(DisplayText, UnmaskedValuesPrintAsThePrintoutShowsThem)
{
    EXPECT_EQ(displayText(QVariant()), QString());
    EXPECT_EQ(displayText(12.0), QStringLiteral("12"));
    EXPECT_EQ(displayText(12.5), QStringLiteral("12,5"));
    EXPECT_EQ(displayText(QDate(2026, 12, 11)), QStringLiteral("11/12/2026"));
    // A number mask leaves a text alone, so an account such as A77 can stand in a field formatted
    // for numbers.
    EXPECT_EQ(displayText(QStringLiteral("A77"), QStringLiteral("####")), QStringLiteral("A77"));
    // A null of a numeric type prints nothing. It converts to 0, so without a check for null it
    // would read 0,00.
    EXPECT_EQ(displayText(QVariant(QMetaType(QMetaType::Double)), QStringLiteral("#0.00")), QString());
}

// A header data set with one row and an item data set of n rows.
class Engine : public ::testing::Test {
protected:
    // The one header row gives Header.Total - Header.Ipi = 1000 - 50 = 950,00 in the summary of
    // every layout that keeps it.
    Engine()
        : header(QStringLiteral("Header"), {QStringLiteral("Pedido"), QStringLiteral("Total"), QStringLiteral("Ipi")},
                 {{1234, 1000.0, 50.0}}),
          items(QStringLiteral("Items"), {QStringLiteral("Produto"), QStringLiteral("Qtd"), QStringLiteral("Preco"),
                                          QStringLiteral("Texto")})
    {
        sets.add(header);
        sets.add(items);
    }

    // Item i has quantity i at 2,50, so the sum in the summary is 2,50 times 1 + ... + n. Twelve
    // items give 78 * 2,50 = 195,00.
    void setItems(int n, const QString &text = QStringLiteral("x"))
    {
        std::vector<QVariantList> rows;
        for (int i = 1; i <= n; ++i)
            rows.push_back({QStringLiteral("P%1").arg(i), i, 2.5, text});
        items.setRows(rows);
    }

    Report load(const QString &json) { return Report(ReportLoader(sets).load(json.toUtf8(), QStringLiteral("teste"))); }

    // The report written as a PDF and read back: its pages' words and their boxes.
    static std::vector<PdfWordPage> wordsOf(const PreparedReport &r)
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("relatorio.pdf"));
        savePdf(r, path);
        // The words are read into memory before the temporary folder is removed at the end of this
        // function.
        return pdfWordBoxes(path);
    }

    // Texts of a page in drawing order, page markers replaced.
    static QStringList texts(const PreparedReport &r, int page)
    {
        QStringList out;
        for (const PreparedItem &item : r.pages.at(static_cast<std::size_t>(page)).items) {
            QString t = item.text;
            // The page argument counts from 0 and the printed number from 1. The total is known
            // only once all pages are prepared, which is why the items hold markers in place of
            // numbers.
            t.replace(PageMarker, QString::number(page + 1)).replace(TotalPagesMarker, QString::number(r.pageCount()));
            if (!t.isEmpty())
                out << t;
        }
        return out;
    }

    // The extra text goes between two keys of the JSON object and therefore has to end with a
    // comma of its own. Several tests below replace pieces of this layout by their exact spelling;
    // when a caption, a key or the spacing here changes, such a replacement finds nothing and the
    // test quietly runs on the unchanged layout.
    static QString layout(const QString &itemBand, const QString &extra = QString(), double pageHeight = 100)
    {
        return QStringLiteral(R"({"name": "t", "page": {"width": 100, "height": %1, "margins": 10}, %3
          "pageObjects": [{"name": "OnPage", "x": 50, "y": 0, "w": 30, "h": 5, "text": "Ped [Header.Pedido]"}],
          "bands": [
            {"kind": "title", "height": 10, "objects": [{"name": "Titulo", "x": 0, "y": 0, "w": 40, "h": 5, "text": "TITULO"}]},
            {"kind": "pageHeader", "height": 5, "objects": [{"x": 0, "y": 0, "w": 40, "h": 5, "text": "CABECALHO"}]},
            %2,
            {"kind": "summary", "height": 10, "objects": [
              {"name": "Soma", "x": 0, "y": 0, "w": 40, "h": 5, "sum": "Items.Qtd * Items.Preco", "format": "#,##0.00"},
              {"name": "Liquido", "x": 40, "y": 0, "w": 40, "h": 5, "expr": "Header.Total - Header.Ipi", "format": "#,##0.00"}]},
            {"kind": "pageFooter", "height": 6, "objects": [{"x": 0, "y": 0, "w": 80, "h": 5, "text": "Pagina [Page] de [TotalPages#]"}]}
          ]})")
            .arg(pageHeight)
            .arg(itemBand, extra);
    }

    // The product prints as P1, P2 and so on, which lets a test count the rows by that pattern.
    // The height of the band decides how many rows a page takes.
    static QString simpleBand(double height = 10)
    {
        return QStringLiteral(R"({"kind": "masterData", "dataSet": "Items", "height": %1, "objects": [
              {"x": 0, "y": 0, "w": 30, "h": 5, "text": "[Items.Produto]"},
              {"x": 30, "y": 0, "w": 20, "h": 5, "text": "[Items.Qtd]", "format": "####"}]})")
            .arg(height);
    }

    // As in the other fixtures of this kind, the data sets are declared ahead of the collection
    // that refers to them.
    MemoryDataSet header;
    MemoryDataSet items;
    ReportDataSets sets;
};

TEST_F(Engine, AFieldTheDataSetLacksIsAnErrorWhenTheLayoutLoads)
{
    // The object is called Senha and the missing field SENHA. The message is searched with regard
    // to case, so the two checks below really ask for both names.
    const QString bad = layout(QStringLiteral(R"({"kind": "masterData", "dataSet": "Items", "height": 5, "objects": [
        {"name": "Senha", "x": 0, "y": 0, "w": 30, "h": 5, "text": "[Items.SENHA]"}]})"));
    try {
        load(bad);
        FAIL() << "loaded";
    } catch (const ReportError &error) {
        EXPECT_TRUE(error.message().contains(QStringLiteral("SENHA"))) << error.message().toStdString();
        EXPECT_TRUE(error.message().contains(QStringLiteral("Senha"))) << "names the object";
    }
    // The quoted word occurs only as the band's data set; the expressions write Items without
    // quotation marks and stay as they are. So the unknown data set name is the only change.
    EXPECT_THROW(load(layout(simpleBand()).replace(QStringLiteral("\"Items\""), QStringLiteral("\"Nada\""))), ReportError);
    // A misspelt key of an object is refused as well, rather than ignored, which would leave the
    // object without its text.
    EXPECT_THROW(load(layout(simpleBand()).replace(QStringLiteral("\"h\": 5, \"text\": \"TITULO\""),
                                                   QStringLiteral("\"h\": 5, \"txt\": \"TITULO\""))),
                 ReportError);
}

TEST_F(Engine, ObjectsAreFoundByNameWithoutRegardToCaseFirstMatchFirst)
{
    // The title band already has an object named Titulo with the text TITULO, and it is defined
    // before this band. Without regard to case both names match, and the text shows which one was
    // found.
    const QString twice = layout(QStringLiteral(R"({"kind": "masterData", "dataSet": "Items", "height": 5, "objects": [
        {"name": "TITULO", "x": 0, "y": 0, "w": 30, "h": 5, "text": "second"}]})"));
    Report report = load(twice);
    ASSERT_NE(report.FindObject(QStringLiteral("tItUlO")), nullptr);
    EXPECT_EQ(report.FindObject(QStringLiteral("tItUlO"))->text(), QStringLiteral("TITULO"));
    // An unknown name gives a null pointer and no error, so code that looks up an object must
    // check the result.
    EXPECT_EQ(report.FindObject(QStringLiteral("NaoExiste")), nullptr);
}

TEST_F(Engine, LongDataContinuesOnNewPagesWithHeaderFooterAndSumsOnce)
{
    // A 100 mm sheet less margins, page header and footer leaves 100 - 20 - 5 - 6 = 69 mm, and 59
    // on page 1 because of the title. With 10 mm a row that is five rows, then six, and the
    // twelfth row with the summary on page 3.
    setItems(12);
    const PreparedReport r = load(layout(simpleBand())).prepare(QDate(2026, 12, 11));
    ASSERT_EQ(r.pageCount(), 3);
    const QStringList first = texts(r, 0);
    const QStringList second = texts(r, 1);
    const QStringList last = texts(r, 2);
    EXPECT_TRUE(first.contains(QStringLiteral("Ped 1234")));
    EXPECT_TRUE(first.contains(QStringLiteral("TITULO")));
    EXPECT_FALSE(second.contains(QStringLiteral("Ped 1234"))) << "page objects print on page 1 only";
    EXPECT_FALSE(second.contains(QStringLiteral("TITULO")));
    for (const QStringList &page : {first, second, last})
        EXPECT_TRUE(page.contains(QStringLiteral("CABECALHO")));
    EXPECT_TRUE(second.contains(QStringLiteral("Pagina 2 de 3")));
    EXPECT_EQ(first.filter(QStringLiteral("Pagina")).size(), 1);
    // 1+2+...+12 = 78 pieces at 2,50.
    EXPECT_TRUE(last.contains(QStringLiteral("195,00")));
    // The expression 1000 - 50 reads the header data set, which is still on its row after the
    // items have run through.
    EXPECT_TRUE(last.contains(QStringLiteral("950,00")));
    // The sum runs over the rows of all pages and prints once at the end; there are no subtotals
    // per page.
    EXPECT_EQ((first + second + last).filter(QStringLiteral("195,00")).size(), 1);
    EXPECT_EQ((first + second + last).filter(QRegularExpression(QStringLiteral("^P\\d+$"))).size(), 12);
}

TEST_F(Engine, TotalsNamingOtherObjectsReadThemAsTheyPrint)
{
    // Quantities printed whole and amounts of four decimals printed to the cent: a total over
    // the printed rows and a chain of totals worked out from printed totals add up on the page.
    header.setRows({{1234, 2475.795, 0.004}});
    // The quantities end in a half on purpose: 12,5 and 7,5 add up to 20, but they print as 13 and
    // 8, and a total over the printed rows must read 21.
    items.setRows({{QStringLiteral("P1"), 12.5, 100.0, QString()}, {QStringLiteral("P2"), 7.5, 205.4667, QString()}});
    const QString band = QStringLiteral(R"({"kind": "masterData", "dataSet": "Items", "height": 5, "objects": [
        {"name": "QtdRow", "x": 0, "y": 0, "w": 20, "h": 5, "text": "[Items.Qtd]", "format": "#0"}]})");
    // Objects are named before they are defined: Desconto needs SemImp, which needs Total and Ipi
    // further down. The engine has to work out each value when it is asked for, not in the order
    // of the list.
    const QString summary = QStringLiteral(R"("kind": "summary", "height": 30, "objects": [
        {"name": "Itens", "x": 0, "y": 0, "w": 40, "h": 5, "sum": "QtdRow", "format": "#,##0.##"},
        {"name": "Bruto", "x": 0, "y": 5, "w": 40, "h": 5, "sum": "Items.Qtd * Items.Preco", "format": "#,##0.00"},
        {"name": "Desconto", "x": 0, "y": 10, "w": 40, "h": 5, "expr": "Bruto - SemImp", "format": "#,##0.00"},
        {"name": "SemImp", "x": 0, "y": 15, "w": 40, "h": 5, "expr": "Total - Ipi", "format": "#,##0.00"},
        {"name": "Ipi", "x": 40, "y": 0, "w": 40, "h": 5, "text": "[Header.Ipi]", "format": "#,##0.00"},
        {"name": "Total", "x": 40, "y": 5, "w": 40, "h": 5, "text": "[Header.Total]", "format": "#,##0.00"}])");
    QString json = layout(band, QString(), 297);
    // The pattern runs from the summary's kind over several lines, hence (?s), up to the first
    // closing bracket after Liquido. The braces around the band remain and close the new text.
    json.replace(QRegularExpression(QStringLiteral(R"re((?s)"kind": "summary".*"Liquido"[^\]]*\])re")), summary);
    const QStringList page = texts(load(json).prepare(), 0);
    // Rows 13 and 8 (halves away from zero); 12,5 x 100 + 7,5 x 205,4667 = 2.791,00025.
    EXPECT_TRUE(page.contains(QStringLiteral("21"))) << page.join(QLatin1Char('|')).toStdString();
    // Unlike Itens, this sum names fields and not an object, so it multiplies the stored values
    // and rounds only the result.
    EXPECT_TRUE(page.contains(QStringLiteral("2.791,00")));
    EXPECT_TRUE(page.contains(QStringLiteral("0,00")));
    // 2.475,80 - 0,00 without imposts, though 2.475,795 - 0,004 is 2.475,791, and
    // 2.791,00 - 2.475,80 of discount.
    EXPECT_EQ(page.filter(QStringLiteral("2.475,80")).size(), 2);
    // Worked out from printed totals, 2.791,00 - 2.475,80 is 315,20. With unrounded values it
    // would be 2791,00025 - 2475,791 = 315,20925, printed 315,21, and the page would not add up.
    EXPECT_TRUE(page.contains(QStringLiteral("315,20")));
}

TEST_F(Engine, ANameThatIsNoTextObjectOrThatComesRoundToItselfStopsTheLayout)
{
    // The first name belongs to no object, the second to a line, which has no text to read. In the
    // third case A reads B and B reads a, which is A again because names ignore case; without the
    // check such a pair would never come to an end.
    const struct {
        const char *summary;
        const char *message;
    } cases[] = {
        {R"({"name": "A", "x": 0, "y": 0, "w": 40, "h": 5, "expr": "Nenhum + 1"})", "Nenhum"},
        {R"({"name": "A", "x": 0, "y": 0, "w": 40, "h": 5, "sum": "Linha"}, {"name": "Linha", "type": "line", "x": 0, "y": 5, "w": 40, "h": 0})",
         "Linha"},
        {R"({"name": "A", "x": 0, "y": 0, "w": 40, "h": 5, "expr": "B"}, {"name": "B", "x": 0, "y": 5, "w": 40, "h": 5, "expr": "a * 2"})",
         "si mesmo"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.summary);
        QString json = layout(simpleBand(), QString(), 297);
        // Only the objects of the summary are replaced. The pattern stops before the closing
        // bracket, so the new text supplies the objects without one.
        json.replace(QRegularExpression(QStringLiteral(R"re((?s)\{"name": "Soma".*"Liquido"[^\]]*)re")), QString::fromUtf8(c.summary));
        try {
            load(json);
            ADD_FAILURE() << "loaded";
        } catch (const ReportError &error) {
            EXPECT_TRUE(error.message().contains(QString::fromUtf8(c.message))) << error.message().toStdString();
        }
    }
}

TEST_F(Engine, AnOrderWithoutItemsPrintsTitleHeaderSummaryAndFooter)
{
    // With no rows the item band prints nothing, but the page is still built, and the sum over
    // nothing is 0,00 rather than an empty text.
    setItems(0);
    const PreparedReport r = load(layout(simpleBand())).prepare();
    ASSERT_EQ(r.pageCount(), 1);
    const QStringList page = texts(r, 0);
    EXPECT_TRUE(page.contains(QStringLiteral("TITULO")));
    EXPECT_TRUE(page.contains(QStringLiteral("CABECALHO")));
    EXPECT_TRUE(page.contains(QStringLiteral("0,00")));
    EXPECT_TRUE(page.contains(QStringLiteral("Pagina 1 de 1")));
}

TEST_F(Engine, ColumnBandFillsLeftToRightThenTheNextRowBelowTheTallestCell)
{
    std::vector<QVariantList> rows;
    // Only item 2 gets a long text. Its box is 4 mm wide and grows, which makes the middle cell of
    // the first row the tall one.
    for (int i = 1; i <= 7; ++i)
        rows.push_back({QStringLiteral("P%1").arg(i), i, 1.0, i == 2 ? QStringLiteral("a b c d e f g h i j k l") : QStringLiteral("x")});
    items.setRows(rows);
    // A column is 20 mm wide with a gap of 5, so neighbours stand 25 mm apart. Seven items fill
    // the rows P1 to P3, P4 to P6 and P7.
    const QString band = QStringLiteral(R"({"kind": "masterData", "dataSet": "Items", "height": 5,
        "columns": {"count": 3, "width": 20, "gap": 5}, "objects": [
          {"name": "Cod", "x": 0, "y": 0, "w": 8, "h": 5, "text": "[Items.Produto]"},
          {"x": 8, "y": 0, "w": 4, "h": 5, "text": "[Items.Texto]", "grow": true}]})");
    const PreparedReport r = load(layout(band, QString(), 200)).prepare();
    ASSERT_EQ(r.pageCount(), 1);
    QHash<QString, QPointF> at;
    for (const PreparedItem &item : r.pages[0].items) {
        if (item.object->name == QLatin1String("Cod"))
            at.insert(item.text, item.rect.topLeft());
    }
    // Every item printed exactly one code, which also makes sure that the lookups by name below
    // find an entry and do not insert a point at 0, 0.
    ASSERT_EQ(at.size(), 7);
    EXPECT_DOUBLE_EQ(at[QStringLiteral("P1")].y(), at[QStringLiteral("P3")].y());
    EXPECT_DOUBLE_EQ(at[QStringLiteral("P2")].x() - at[QStringLiteral("P1")].x(), 25.0);
    EXPECT_DOUBLE_EQ(at[QStringLiteral("P4")].x(), at[QStringLiteral("P1")].x());
    EXPECT_DOUBLE_EQ(at[QStringLiteral("P7")].x(), at[QStringLiteral("P1")].x()) << "a last row of one item starts at the left";
    EXPECT_GT(at[QStringLiteral("P4")].y() - at[QStringLiteral("P1")].y(), 10.0) << "the second row starts below the tall cell";
    // No cell of the second row grew, so it takes just the band's 5 mm: the height of a row
    // depends on its own cells, not on the tallest row before.
    EXPECT_DOUBLE_EQ(at[QStringLiteral("P7")].y() - at[QStringLiteral("P4")].y(), 5.0);
}

TEST_F(Engine, GrowingTextPushesObjectsBelowAndKeepsStripsAtTheBottom)
{
    std::vector<QVariantList> rows{{QStringLiteral("P1"), 1, 1.0, QStringLiteral("um dois tres quatro cinco seis sete oito nove dez")},
                                   {QStringLiteral("P2"), 2, 1.0, QStringLiteral("x")}};
    items.setRows(rows);
    // As laid out, the text ends at 6 mm, the object below it runs from 7 to 11, and the strip
    // from 13 to the band's end at 14. The background box ends at 13, so only stretching takes it
    // to the bottom.
    const QString band = QStringLiteral(R"({"kind": "masterData", "dataSet": "Items", "height": 14, "objects": [
          {"name": "Fundo", "type": "box", "x": 30, "y": 0, "w": 10, "h": 13, "fill": "#dddddd", "stretch": true},
          {"name": "Texto", "x": 0, "y": 2, "w": 12, "h": 4, "text": "[Items.Texto]", "grow": true},
          {"name": "Abaixo", "x": 0, "y": 7, "w": 12, "h": 4, "text": "[Items.Produto]"},
          {"name": "Faixa", "type": "box", "x": 0, "y": 13, "w": 80, "h": 1, "fill": "silver", "anchor": "bottom"}]})");
    Report report = load(layout(band, QString(), 297));
    const PreparedReport r = report.prepare();
    // These pointers refer to items inside r, so r has to stay alive and unchanged while they are
    // used.
    std::vector<const PreparedItem *> first;
    std::vector<const PreparedItem *> second;
    for (const PreparedItem &item : r.pages[0].items) {
        const QString name = item.object->name;
        if (name == QLatin1String("Fundo") || name == QLatin1String("Texto") || name == QLatin1String("Abaixo")
            || name == QLatin1String("Faixa"))
            (first.size() < 4 ? first : second).push_back(&item);
    }
    ASSERT_EQ(first.size(), 4u);
    ASSERT_EQ(second.size(), 4u);
    EXPECT_EQ(first[0]->object->name, QStringLiteral("Fundo")) << "drawn in the order of the definition";
    const QRectF text = first[1]->rect;
    const QRectF below = first[2]->rect;
    const QRectF strip = first[3]->rect;
    // The box was laid out 4 mm high; everything beyond that is growth and must show up again as
    // the shift of the objects below.
    const double grown = text.height() - 4;
    ASSERT_GT(grown, 4.0);
    EXPECT_NEAR(below.top() - text.top(), 5 + grown, 0.01) << "the object under the grown text moves down with it";
    EXPECT_NEAR(strip.top() - below.bottom(), 2.0, 0.01) << "the strip stays as far under the moved object as laid out";
    EXPECT_NEAR(first[0]->rect.bottom(), strip.bottom(), 0.01) << "stretched to the band's bottom";
    EXPECT_NEAR(second[0]->rect.top(), strip.bottom(), 0.01) << "the next row starts under the grown band";
    // The second item's text is one letter and its box does not grow, so its strip stands at the
    // 13 mm of the definition.
    EXPECT_NEAR(second[3]->rect.top() - second[0]->rect.top(), 13.0, 0.01) << "a band that did not grow keeps its strip";
}

TEST_F(Engine, AStripNeverCoversAGrowingTextThatReachesIntoIt)
{
    // The description's box reaches past the strip's top, as a layout may have it: even
    // a one-line description keeps the strip below it, a longer one pushes it further.
    std::vector<QVariantList> rows{{QStringLiteral("P1"), 1, 1.0, QStringLiteral("x")},
                                   {QStringLiteral("P2"), 2, 1.0, QStringLiteral("um dois tres quatro cinco seis sete oito")}};
    items.setRows(rows);
    // The text box ends at 11,5 mm and the strip begins at 11, so half a millimetre overlaps
    // before any text grows.
    const QString band = QStringLiteral(R"({"kind": "masterData", "dataSet": "Items", "height": 12, "objects": [
          {"name": "Texto", "x": 0, "y": 8, "w": 12, "h": 3.5, "text": "[Items.Texto]", "grow": true},
          {"name": "Faixa", "type": "box", "x": 0, "y": 11, "w": 80, "h": 1, "fill": "silver", "anchor": "bottom"}]})");
    Report report = load(layout(band, QString(), 297));
    const PreparedReport r = report.prepare();
    std::vector<QRectF> texts;
    std::vector<QRectF> strips;
    for (const PreparedItem &item : r.pages[0].items) {
        if (item.object->name == QLatin1String("Texto"))
            texts.push_back(item.rect);
        else if (item.object->name == QLatin1String("Faixa"))
            strips.push_back(item.rect);
    }
    ASSERT_EQ(texts.size(), 2u);
    ASSERT_EQ(strips.size(), 2u);
    for (std::size_t row = 0; row < 2; ++row) {
        SCOPED_TRACE(row);
        EXPECT_GE(strips[row].top(), texts[row].bottom() - 0.001);
    }
    // More than twice the laid-out height shows that the second row really tested a grown text and
    // not just another short one.
    EXPECT_GT(texts[1].height(), 3.5 * 2) << "the long text grew";
}

TEST_F(Engine, ACaptionMovesDownWithTheValueItNames)
{
    // A card of two columns: the street grows; the district's value under it moves down and
    // its caption, left of the street, with it. A caption whose value nothing pushes (the
    // right column's) and a caption apart from any value keep their places.
    items.setRows({{QStringLiteral("Centro"), 1, 1.0, QStringLiteral("Avenida Presidente Juscelino Kubitschek de Oliveira")}});
    // The street's box spans 10 to 30 mm. Bairro lies under it and is pushed; CapBairro ends where
    // Bairro begins and so belongs to it. Fone starts at 42,5 and has nothing growing above it, so
    // CapFone half a millimetre to its left stays too, and Solta has no value to its right.
    const QString band = QStringLiteral(R"({"kind": "masterData", "dataSet": "Items", "height": 10, "objects": [
          {"name": "CapRua", "x": 0, "y": 0, "w": 10, "h": 4, "text": "Rua:"},
          {"name": "Rua", "x": 10, "y": 0, "w": 20, "h": 4, "text": "[Items.Texto]", "grow": true},
          {"name": "CapBairro", "x": 0, "y": 5, "w": 10, "h": 4, "text": "Bairro:"},
          {"name": "Bairro", "x": 10, "y": 5, "w": 20, "h": 4, "text": "[Items.Produto]"},
          {"name": "CapFone", "x": 32, "y": 5, "w": 10, "h": 4, "text": "Fone:"},
          {"name": "Fone", "x": 42.5, "y": 5, "w": 20, "h": 4, "text": "[Items.Qtd]"},
          {"name": "Solta", "x": 65, "y": 5, "w": 10, "h": 4, "text": "Nota:"}]})");
    const PreparedReport r = load(layout(band, QString(), 297)).prepare();
    QHash<QString, QRectF> at;
    // With a single item every named object occurs once, so the name is enough as a key.
    for (const PreparedItem &item : r.pages[0].items)
        at.insert(item.object->name, item.rect);
    const double grown = at[QStringLiteral("Rua")].height() - 4;
    ASSERT_GT(grown, 4.0);
    const double top = at[QStringLiteral("CapRua")].top();
    EXPECT_DOUBLE_EQ(at[QStringLiteral("Rua")].top(), top);
    // The value was laid out 5 mm below the street's top edge, and the full growth of the street
    // is added to that.
    EXPECT_NEAR(at[QStringLiteral("Bairro")].top(), top + 5 + grown, 0.001);
    // Caption and value must share one top edge exactly; a caption left at its old height would
    // stand beside the street's second line.
    EXPECT_DOUBLE_EQ(at[QStringLiteral("CapBairro")].top(), at[QStringLiteral("Bairro")].top());
    for (const char *name : {"CapFone", "Fone", "Solta"})
        EXPECT_DOUBLE_EQ(at[QString::fromLatin1(name)].top(), top + 5) << name;
}

TEST_F(Engine, TextTooWideForItsBoxShrinksThenGivesWayInItsFirstField)
{
    // A street and its house number in one box, a neighbour right of it: the text never
    // runs into the neighbour; a little too wide, it is set smaller and prints whole; far
    // too wide, the street is cut short and the number still prints.
    std::vector<QVariantList> rows{{QStringLiteral("1500"), 7, 1.0, QStringLiteral("Rua Coronel Bordini")},
                                   {QStringLiteral("1501"), 8, 1.0, QStringLiteral("Avenida Presidente Juscelino Kubitschek de Oliveira")}};
    items.setRows(rows);
    // The box is 36 mm wide and the neighbour starts right at its edge, so anything running over
    // would touch the next word.
    const QString band = QStringLiteral(R"({"kind": "masterData", "dataSet": "Items", "height": 6, "objects": [
          {"x": 0, "y": 0, "w": 36, "h": 5, "text": "[Items.Texto] [Items.Produto]", "font": {"size": 10}, "wrap": false},
          {"x": 36, "y": 0, "w": 20, "h": 5, "text": "Vizinho", "wrap": false},
          {"x": 56, "y": 0, "w": 6, "h": 5, "text": "[Items.Qtd]", "format": "#,##0.00", "align": "right", "wrap": false}]})");
    Report report = load(layout(band, QString(), 297));
    const PreparedReport prepared = report.prepare();
    const std::vector<PdfWordPage> pages = wordsOf(prepared);
    ASSERT_EQ(pages.size(), 1u);
    // An empty list means that no fault was found between the words in the PDF and the boxes they
    // were prepared for.
    EXPECT_EQ(wordBoxFaults(prepared, pages), QStringList());
    const QString text = pages[0].lines();
    EXPECT_TRUE(text.contains(QStringLiteral("Rua Coronel Bordini 1500 Vizinho 7,00"))) << text.toStdString();
    // The three dots stand between the street and the number 1501: the cut is made in the first
    // field's value, and what follows it prints in full.
    EXPECT_TRUE(text.contains(QRegularExpression(QStringLiteral("Avenida Presidente [^\\n]*\\.\\.\\. 1501 Vizinho 8,00"))))
        << text.toStdString();
}

TEST_F(Engine, ATextThatFitsAtThreeQuartersOfItsSizePrintsWhole)
{
    // Codes in boxes from a little under their width down to about four fifths of it: set
    // smaller, each prints whole in every box, though font sizes do not scale widths exactly
    // and the device sets a font in whole pixels.
    struct Codes {
        QString code;
        QString family;
        double widest; // mm
        double step;   // mm
        int boxes;
    };
    // The narrowest boxes are 20,5 - 23 * 0,15 = 17,05 mm for a code of 20,7 mm, about 82 %, and
    // 34 - 7 * 1 = 27 mm for one of 34,4 mm, about 78 %. Both are above three quarters, so cutting
    // short is never needed.
    const Codes cases[] = {
        {QStringLiteral("SAND-104.LN-AZ"), QStringLiteral("Tahoma"), 20.5, 0.15, 24},     // 20.7 mm at 8 points
        {QStringLiteral("CAL-FEM-COURO-000104"), QStringLiteral("Arial"), 34, 1, 8}, // 34.4 mm at 8 points
    };
    setItems(0);
    QStringList boxes;
    for (const Codes &c : cases) {
        // The list runs on over both cases, and the number of boxes so far gives the next height:
        // 32 boxes 5 mm apart, the last one beginning at 155 mm.
        for (int i = 0; i < c.boxes; ++i)
            boxes << QStringLiteral(R"({"x": 0, "y": %1, "w": %2, "h": 4.3, "text": "%3", "font": {"family": "%4", "size": 8}, "wrap": false})")
                         .arg(boxes.size() * 5)
                         .arg(c.widest - i * c.step)
                         .arg(c.code, c.family);
    }
    const QString band = QStringLiteral(R"({"kind": "masterData", "dataSet": "Items", "height": 6, "objects": []})");
    // The title band is raised to 165 mm to hold the 32 boxes, and its one object is replaced by
    // them. With no items, little else prints on the page.
    Report report = load(layout(band, QString(), 297)
                             .replace(QStringLiteral(R"({"kind": "title", "height": 10,)"),
                                      QStringLiteral(R"({"kind": "title", "height": 165,)"))
                             .replace(QStringLiteral(R"({"name": "Titulo", "x": 0, "y": 0, "w": 40, "h": 5, "text": "TITULO"})"),
                                      boxes.join(QLatin1Char(','))));
    const PreparedReport prepared = report.prepare();
    const std::vector<PdfWordPage> pages = wordsOf(prepared);
    ASSERT_EQ(pages.size(), 1u);
    EXPECT_EQ(wordBoxFaults(prepared, pages, WordBoxChecks{true}), QStringList());
    const QString lines = pages[0].lines();
    // Each code has to be found as often as it has boxes, 24 and 8 times. A code that was broken
    // or cut in any one box would lower the count.
    for (const Codes &c : cases)
        EXPECT_EQ(lines.count(c.code), c.boxes) << c.code.toStdString() << "\n" << lines.toStdString();
    EXPECT_FALSE(lines.contains(QStringLiteral("..."))) << lines.toStdString();
}

TEST_F(Engine, AWrappedBoxThatCutsItsOverflowPrintsOnlyTheLinesAndWordsThatFitIt)
{
    // A narrow caption of one line with a whole title line in it, a neighbour right of it:
    // a word that runs over the box's edge after blanks is cut off with the lines below
    // it, and a box of one long word keeps it.
    setItems(0);
    const QString band = QStringLiteral(R"({"kind": "masterData", "dataSet": "Items", "height": 6, "objects": []})");
    // The narrow object takes the place of the page header's text and is loaded without a text, so
    // each case can set its own. It is 8 mm wide and its neighbour starts 1 mm after it.
    Report report = load(layout(band, QString(), 297)
                             .replace(QStringLiteral(R"({"x": 0, "y": 0, "w": 40, "h": 5, "text": "CABECALHO"})"),
                                      QStringLiteral(R"({"name": "Estreito", "x": 0, "y": 0, "w": 8, "h": 5, "overflow": "cut"},
                                          {"x": 9, "y": 0, "w": 20, "h": 5, "text": "Vizinho"})")));
    struct Case {
        const char *text;
        const char *printed; // the words of the page header
    };
    // In the first case the box has room for "It." only. In the second, blanks take up the line
    // before the first word, so nothing of the text remains. In the third there is no blank at
    // which to cut, and the single word prints.
    const Case cases[] = {{"It.  Código         Descrição", "It. Vizinho"},
                          {"      Código         Descrição", "Vizinho"},
                          {"Código", "Código Vizinho"}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        // One loaded report is prepared again for each case; the text set here counts from the
        // next prepare() on.
        report.FindObject(QStringLiteral("Estreito"))->setText(QString::fromUtf8(c.text));
        const std::vector<PdfWordPage> pages = wordsOf(report.prepare());
        ASSERT_EQ(pages.size(), 1u);
        // The title stands on the first line of the page and the page header on the second.
        // value() gives an empty text when there is no second line, so the comparison fails
        // instead of the access.
        const QString header = pages[0].lines().split(QLatin1Char('\n')).value(1).simplified();
        EXPECT_EQ(header, QString::fromUtf8(c.printed)) << pages[0].lines().toStdString();
    }
}

TEST_F(Engine, AWrappedTextIsSetSmallerUntilItsWordsAndLinesFitItsBox)
{
    // Texts that wrap, each in a title of its own with a neighbour right of it: a name set
    // smaller prints whole in its fixed box; a heading set smaller until its widest word
    // fits its growing box; a text that no size fits keeps the lines its box has room for,
    // the last ending in an ellipsis; a word too wide even at the smallest size breaks
    // inside its growing box.
    const QString name = QStringLiteral("Quib Representações Comerciais e Distribuidora de Calçados da Serra Gaúcha S/A");
    struct Case {
        const char *box; // the object, left of the neighbour at 95 mm
        QString text;
        bool whole;      // every word prints
    };
    // The cases follow the steps in order: a fixed box in which a smaller size is enough, a
    // growing box whose longest word decides the size, a fixed box for twice the name, too much at
    // any size, and a growing box narrower than its only word.
    const Case cases[] = {
        {R"("w": 91, "h": 8, "font": {"family": "Tahoma", "size": 11, "bold": true})", name, true},
        {R"("w": 17, "h": 4.5, "font": {"size": 8, "bold": true}, "align": "right", "grow": true)",
         QStringLiteral("DISTRIBUIDOR OFICIAL"), true},
        {R"("w": 40, "h": 8, "font": {"size": 10})", name + QLatin1Char(' ') + name, false},
        {R"("w": 10, "h": 4, "font": {"size": 8}, "grow": true)", QStringLiteral("78912345000010001234"), false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        Report report = load(QStringLiteral(R"({"name": "t", "page": {"width": 210, "height": 297, "margins": 10}, "bands": [
            {"kind": "title", "height": 10, "objects": [{"name": "Texto", "x": 0, "y": 0, %1},
                                                        {"x": 95, "y": 0, "w": 20, "h": 5, "text": "Vizinho"}]}]})")
                                 .arg(QString::fromUtf8(c.box)));
        report.FindObject(QStringLiteral("Texto"))->setText(c.text);
        const PreparedReport prepared = report.prepare();
        const std::vector<PdfWordPage> pages = wordsOf(prepared);
        ASSERT_EQ(pages.size(), 1u);
        EXPECT_EQ(wordBoxFaults(prepared, pages, WordBoxChecks{c.whole, true}), QStringList());
        QString printed;
        for (const PdfWord &word : pages[0].words) {
            // The page margin of 10 mm puts the neighbour at 105 mm, so words ending left of that
            // belong to the text under test.
            if (word.box.right() < 105)
                printed += word.text + QLatin1Char(' ');
        }
        printed = printed.trimmed();
        // A whole text must come back word for word. A cut one ends in three dots, and what stands
        // before them must be the beginning of the text. The code broken inside its box comes back
        // in pieces that have to join to the code without a missing character.
        if (c.whole) {
            EXPECT_EQ(printed, c.text);
        } else if (c.text.contains(QLatin1Char(' '))) {
            EXPECT_TRUE(printed.endsWith(QLatin1String("..."))) << printed.toStdString();
            EXPECT_TRUE(c.text.startsWith(printed.chopped(3).trimmed())) << printed.toStdString();
        } else {
            EXPECT_EQ(printed.remove(QLatin1Char(' ')), c.text);
        }
    }
}

TEST_F(Engine, AGrowingTextThatDoesNotWrapIsSetSmallerThenWrapsOverTheLinesItsBandGrowsFor)
{
    // One line set smaller while the smallest size is enough; past it, the text wraps (a
    // code breaks where its line is full) and the band grows, the value under it moving down.
    // A code of digits is a figure: it stays whole on its line, set smaller.
    struct Case {
        const char *text;
        double width; // mm
        bool grows;
    };
    // The second case is the first with more words in the same width: the longer text cannot be
    // set small enough and wraps. The code with letters may break, while the figure of 20 digits
    // stays on one line in a narrower box.
    const Case cases[] = {{"Distrito Industrial de Campo Bom Norte", 45, false},
                          {"Distrito Industrial de Campo Bom Norte, Loteamento Sul", 45, true},
                          {"CAL-FEM-COURO-000104", 16, true},
                          {"78912345000010001234", 12, false}};
    std::vector<QVariantList> rows;
    for (const Case &c : cases)
        rows.push_back({QStringLiteral("P"), 1, 1.0, QString::fromUtf8(c.text)});
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const Case &c = cases[i];
        SCOPED_TRACE(c.text);
        // Each case is prepared with its one row only, so the names used as keys below stay
        // unique.
        items.setRows({rows[i]});
        Report report = load(QStringLiteral(R"({"name": "t", "page": {"width": 210, "height": 297, "margins": 10}, "bands": [
            {"kind": "masterData", "dataSet": "Items", "height": 9, "objects": [
              {"name": "Texto", "x": 0, "y": 0, "w": %1, "h": 4, "text": "[Items.Texto]", "font": {"size": 8}, "wrap": false, "grow": true},
              {"x": %2, "y": 0, "w": 20, "h": 4, "text": "Vizinho", "font": {"size": 8}},
              {"name": "Abaixo", "x": 0, "y": 5, "w": 20, "h": 4, "text": "[Items.Produto]", "font": {"size": 8}}]}]})")
                                 .arg(c.width)
                                 .arg(c.width + 0.5));
        const PreparedReport prepared = report.prepare();
        QHash<QString, QRectF> at;
        for (const PreparedItem &item : prepared.pages[0].items)
            at.insert(item.object->name, item.rect);
        // Two lines at 8 points are 2 * 8 * 25,4 / 72 = 5,64 mm, more than the 4 mm of the box, so
        // a greater height proves that the text has more than one line.
        const double twoLines = 2 * 8 * 25.4 / 72;
        if (c.grows)
            EXPECT_GT(at[QStringLiteral("Texto")].height(), twoLines);
        else
            EXPECT_DOUBLE_EQ(at[QStringLiteral("Texto")].height(), 4.0);
        // The box ends at 4 mm and the value under it begins at 5. That gap of 1 mm must remain
        // whether the text grew or not.
        EXPECT_NEAR(at[QStringLiteral("Abaixo")].top() - at[QStringLiteral("Texto")].bottom(), 1.0, 0.01);
        const std::vector<PdfWordPage> pages = wordsOf(prepared);
        ASSERT_EQ(pages.size(), 1u);
        EXPECT_EQ(wordBoxFaults(prepared, pages, WordBoxChecks{false, true}), QStringList());
        QString printed;
        for (const PdfWord &word : pages[0].words) {
            // The words are picked by place: left of the neighbour, with a small allowance at the
            // box's edge, and above the value below.
            if (word.box.right() < at[QStringLiteral("Texto")].right() + 0.2 && word.box.center().y() < at[QStringLiteral("Abaixo")].top())
                printed += word.text;
        }
        // Blanks are left out on both sides because a line break may fall at a blank or, in a
        // code, between two characters. Only missing or changed characters make a difference.
        EXPECT_EQ(printed, QString::fromUtf8(c.text).remove(QLatin1Char(' ')));
    }
}

TEST_F(Engine, AFigureTooWideForItsBoxEvenAtSixPointsStaysWholeOnItsLine)
{
    // Figures of 7 points in columns too narrow for them even at 6 points, as the layouts'
    // item lines had them: a quantity of 12.500,5 as stored and with two decimals, a price of
    // 1.249.999,88 and a net price of 1.234,50 less 12 % and 3 %. None breaks into two
    // numbers nor is cut short: each prints whole on its line, set smaller, and the band keeps
    // its height.
    items.setRows({{QStringLiteral("P1"), 12500.5, 1249999.88, 1234.5 * 0.88 * 0.97}});
    // Each of the first three figures has a box that does not wrap; the net price has a box that
    // wraps and grows, yet must behave the same. It is read from the field Texto, which holds a
    // number in this row: 1234,5 * 0,88 * 0,97 = 1053,7692.
    Report report = load(QStringLiteral(R"({"name": "t", "page": {"width": 210, "height": 297, "margins": 10}, "bands": [
        {"kind": "masterData", "dataSet": "Items", "height": 9, "objects": [
          {"name": "Qtd", "x": 0, "y": 0, "w": 7, "h": 4, "text": "[Items.Qtd]",
           "font": {"family": "Tahoma", "size": 7}, "wrap": false},
          {"name": "QtdDecimais", "x": 7.5, "y": 0, "w": 6, "h": 4, "text": "[Items.Qtd]", "format": "##,##0.00",
           "font": {"family": "Tahoma", "size": 7}, "align": "right", "wrap": false},
          {"name": "Preco", "x": 14, "y": 0, "w": 10.1, "h": 4, "text": "[Items.Preco]", "format": "##,##0.00##",
           "font": {"family": "Tahoma", "size": 7}, "align": "right", "wrap": false},
          {"name": "Liquido", "x": 24.6, "y": 0, "w": 10.1, "h": 4, "text": "[Items.Texto]", "format": "##,##0.00##",
           "font": {"family": "Tahoma", "size": 7}, "align": "right", "grow": true},
          {"x": 35.2, "y": 0, "w": 20, "h": 4, "text": "Vizinho", "font": {"size": 8}},
          {"name": "Abaixo", "x": 0, "y": 5, "w": 20, "h": 4, "text": "[Items.Produto]", "font": {"size": 8}}]}]})"));
    const PreparedReport prepared = report.prepare();
    QHash<QString, QRectF> at;
    for (const PreparedItem &item : prepared.pages[0].items)
        at.insert(item.object->name, item.rect);
    // The value below stays at its 5 mm, so the growing box of the net price did not take a second
    // line.
    EXPECT_DOUBLE_EQ(at[QStringLiteral("Abaixo")].top() - at[QStringLiteral("Qtd")].top(), 5.0);

    const std::vector<PdfWordPage> pages = wordsOf(prepared);
    ASSERT_EQ(pages.size(), 1u);
    EXPECT_EQ(wordBoxFaults(prepared, pages, WordBoxChecks{true, true}), QStringList());
    // The same quantity appears twice: without a mask it has no thousands separator and only the
    // decimal it needs, and with the mask it reads 12.500,50.
    const std::pair<const char *, const char *> figures[] = {
        {"Qtd", "12500,5"}, {"QtdDecimais", "12.500,50"}, {"Preco", "1.249.999,88"}, {"Liquido", "1.053,7692"}};
    for (const auto &[name, figure] : figures) {
        const QRectF box = at[QString::fromLatin1(name)];
        QStringList printed;
        for (const PdfWord &word : pages[0].words) {
            // A word belongs to the box that holds its centre, so a figure reaching slightly past
            // an edge is still found under its own name.
            if (box.contains(word.box.center()))
                printed << word.text;
        }
        // The comparison is with a list of one word. A figure broken in two would give two
        // entries, even if their digits were complete.
        EXPECT_EQ(printed, QStringList{QString::fromLatin1(figure)}) << name;
    }
}

TEST_F(Engine, AValueThatFillsItsBoxKeepsClearOfTheCaptionAfterItAtItsOwnSizeToo)
{
    // A house number as wide as its box at its own size, "Compl.:" right after the box: the
    // number is set a little smaller and keeps its air before the caption.
    setItems(0);
    const QString number = QStringLiteral("1500 - FUNDOS BLOCO2");
    ReportFont font;
    font.family = QStringLiteral("Tahoma");
    font.size = 8;
    // The image only lends its resolution to the measuring. At 1200 dots per inch, which is 1200 /
    // 25,4 dots per millimetre, rounding to whole pixels hardly touches the width.
    QImage measure(1, 1, QImage::Format_RGB32);
    measure.setDotsPerMeterX(static_cast<int>(std::lround(1200 / 0.0254)));
    measure.setDotsPerMeterY(static_cast<int>(std::lround(1200 / 0.0254)));
    // Dividing the pixels by the dots per millimetre gives the width in millimetres. The added
    // 0,05 makes the box just wide enough for the number at its own size, so it is not the lack of
    // room that makes it smaller.
    const double width = QFontMetricsF(toQFont(font), &measure).horizontalAdvance(number) / (1200 / 25.4) + 0.05;
    Report report = load(QStringLiteral(R"({"name": "t", "page": {"width": 210, "height": 297, "margins": 10}, "bands": [
        {"kind": "title", "height": 10, "objects": [
          {"name": "Numero", "x": 0, "y": 0, "w": %1, "h": 4.3, "text": "", "font": {"family": "Tahoma", "size": 8}, "wrap": false},
          {"x": %2, "y": 0, "w": 15, "h": 4.3, "text": "Compl.:", "font": {"family": "Tahoma", "size": 8, "bold": true}}]}]})")
                             .arg(width)
                             .arg(width + 0.1));
    report.FindObject(QStringLiteral("Numero"))->setText(number);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("numero.pdf"));
    savePdf(report.prepare(), path);
    const std::vector<PdfWordPage> pages = pdfWordBoxes(path);
    ASSERT_EQ(pages.size(), 1u);
    double numberEnds = 0;
    double captionBegins = 0;
    for (const PdfWord &word : pages[0].words) {
        if (word.text == QLatin1String("BLOCO2"))
            numberEnds = word.box.right();
        if (word.text == QLatin1String("Compl.:"))
            captionBegins = word.box.left();
    }
    // At its own size the number would end about 0,15 mm before the caption, the 0,05 of the box
    // and the 0,1 between the boxes. A gap of 0,6 is reached only when it is set smaller.
    EXPECT_GE(captionBegins - numberEnds, 0.6) << pages[0].lines().toStdString();
    // This check also supports the one above: if the number's last word were missing, its end
    // would stay 0 and the gap would look large.
    EXPECT_TRUE(pages[0].lines().contains(number));
}

TEST_F(Engine, PicturesComeFromTheirField)
{
    QImage logo(40, 20, QImage::Format_RGB32);
    logo.fill(Qt::red);
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    logo.save(&buffer, "PNG");
    // The picture's bytes are an ordinary field value. This data set is local, and it is used only
    // by the report prepared within this test.
    MemoryDataSet company(QStringLiteral("Empresa"), {QStringLiteral("FIGURA")}, {{png}});
    sets.add(company);
    setItems(0);
    // The extra key ends with the comma the layout needs. The picture is added to the page header,
    // which prints even though there are no items.
    Report report = load(layout(simpleBand(), QStringLiteral(R"("fill": [],)"))
                             .replace(QStringLiteral(R"({"x": 0, "y": 0, "w": 40, "h": 5, "text": "CABECALHO"})"),
                                      QStringLiteral(R"({"x": 0, "y": 0, "w": 40, "h": 5, "text": "CABECALHO"},
                                          {"name": "Logo", "type": "picture", "x": 0, "y": 0, "w": 20, "h": 5, "field": "Empresa.FIGURA"})")));
    const PreparedReport r = report.prepare();
    bool found = false;
    for (const PreparedItem &item : r.pages[0].items) {
        if (item.object->name == QLatin1String("Logo")) {
            found = true;
            // The prepared item holds the picture at its own 40 by 20 pixels; the box of 20 by 5
            // mm has not changed it.
            EXPECT_EQ(item.picture.size(), QSize(40, 20));
        }
    }
    EXPECT_TRUE(found);
    // A key at the top of the layout that the engine does not use itself is kept, in contrast to
    // an unknown key inside an object, which stops the loading.
    EXPECT_TRUE(report.definition().properties.contains(QStringLiteral("fill"))) << "other keys are kept for the filler";
}

TEST_F(Engine, TextsSetByCodeAndHiddenObjectsPrintAsSet)
{
    setItems(1);
    Report report = load(layout(simpleBand()));
    // Brackets in a text from the layout are replaced by field values, but a text set by code
    // prints as it stands. Data containing brackets can therefore not be taken for a field. The
    // name is given in lower case and still matches.
    report.FindObject(QStringLiteral("titulo"))->setText(QStringLiteral("[Header.Pedido] literal"));
    report.FindObject(QStringLiteral("OnPage"))->visible = false;
    // The new mask applies to the sum worked out later, in prepare(): one item at 2,50 gives
    // 2,5000.
    report.FindObject(QStringLiteral("Soma"))->setDisplayFormat(QStringLiteral("#0.0000"));
    const QStringList page = texts(report.prepare(), 0);
    EXPECT_TRUE(page.contains(QStringLiteral("[Header.Pedido] literal")));
    EXPECT_FALSE(page.contains(QStringLiteral("Ped 1234")));
    EXPECT_TRUE(page.contains(QStringLiteral("2,5000")));
}

TEST_F(Engine, TextCopiedFromThePdfKeepsItsLetters)
{
    // Shaping would set "fi", "fl" and "ffi" as one ligature glyph each, and a reader
    // copying an e-mail address from the page would get "ﬁ" in it.
    setItems(0);
    // The words contain fi, fl and ffl, letter groups for which many fonts have a single glyph.
    const QString words = QStringLiteral("compras.financeiro@fluxo.com.br eficaz affluent");
    const QString band = QStringLiteral(R"({"kind": "masterData", "dataSet": "Items", "height": 6, "objects": []})");
    // The line is set three times, in Tahoma, in bold Tahoma and in the default font, because each
    // font brings its own ligatures. The words are filled into all three objects before the layout
    // is patched.
    Report report = load(layout(band, QString(), 297)
                             .replace(QStringLiteral(R"({"x": 0, "y": 0, "w": 40, "h": 5, "text": "CABECALHO"})"),
                                      QStringLiteral(R"({"x": 0, "y": 0, "w": 80, "h": 5, "text": "%1", "font": {"family": "Tahoma", "size": 8}},
                                          {"x": 0, "y": 5, "w": 80, "h": 5, "text": "%1", "font": {"family": "Tahoma", "size": 8, "bold": true}},
                                          {"x": 0, "y": 10, "w": 80, "h": 5, "text": "%1"})")
                                          .arg(words)));
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("letras.pdf"));
    savePdf(report.prepare(), path);
    const QString copied = pdfTextAsCopied(path);
    EXPECT_EQ(copied.count(words), 3) << copied.toStdString();
    // The range holds the Latin ligature characters. They are looked for in the text as copied,
    // since an NFKC normalisation would turn them into plain letters and hide them.
    EXPECT_FALSE(copied.contains(QRegularExpression(QStringLiteral("[\\x{FB00}-\\x{FB06}]")))) << copied.toStdString();
}

TEST_F(Engine, PdfIsWrittenWholeOrNotAtAll)
{
    setItems(12);
    const Report report = load(layout(simpleBand()));
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("out.pdf"));
    report.exportPdf(path);
    QFile written(path);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    EXPECT_TRUE(written.readAll().startsWith("%PDF"));
    // The finished file must be the only one in the folder, so whatever is written on the way has
    // to be renamed or removed by the time exportPdf returns.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("out.pdf")}) << "no temporary file left";
    // The target's folder does not exist and is not created: the export reports an error to its
    // caller instead of returning as if a file had been written.
    EXPECT_THROW(report.exportPdf(dir.filePath(QStringLiteral("missing/out.pdf"))), ReportError);
}

} // namespace

} // namespace repquib::testing
