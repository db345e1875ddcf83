// The .xlsx sheet parser on hand-made books: what a formula cell gives as each kind of writer
// keeps it (the books of real writers: spreadsheet_reader_test.cpp).
#include "platform/spreadsheet_parse_support.h"
#include "platform/xlsx_sheet_parser.h"
#include "tests/fuzz/zip_members.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

namespace repquib::testing {
namespace {

// A book of one sheet P holding the cells given, with the calculation settings given, the sheet
// declaring the range it uses when one is given, the shared strings given, and the application
// its properties name when one is.
QByteArray bookWith(const QString &cells, const QString &calculation = {}, const QString &range = {},
                    const QStringList &strings = {}, const QString &application = {})
{
    const QString main = QStringLiteral("http://schemas.openxmlformats.org/spreadsheetml/2006/main");
    const QString relations = QStringLiteral("http://schemas.openxmlformats.org/officeDocument/2006/relationships");
    const QString packageRelations = QStringLiteral("http://schemas.openxmlformats.org/package/2006/relationships");
    QString sst;
    for (const QString &string : strings)
        sst += QStringLiteral("<si><t>%1</t></si>").arg(string.toHtmlEscaped());
    std::vector<ZipMember> members{
        {QStringLiteral("_rels/.rels"),
         QStringLiteral("<Relationships xmlns=\"%1\"><Relationship Id=\"rId1\" Type=\"%2/officeDocument\" "
                        "Target=\"xl/workbook.xml\"/><Relationship Id=\"rId2\" Type=\"%2/extended-properties\" "
                        "Target=\"docProps/app.xml\"/></Relationships>")
             .arg(packageRelations, relations)
             .toUtf8()},
        {QStringLiteral("xl/workbook.xml"),
         QStringLiteral("<workbook xmlns=\"%1\" xmlns:r=\"%2\"><sheets><sheet name=\"P\" sheetId=\"1\" r:id=\"rId1\"/>"
                        "</sheets>%3</workbook>")
             .arg(main, relations, calculation)
             .toUtf8()},
        {QStringLiteral("xl/_rels/workbook.xml.rels"),
         QStringLiteral("<Relationships xmlns=\"%2\">"
                        "<Relationship Id=\"rId1\" Type=\"%1/worksheet\" Target=\"worksheets/sheet1.xml\"/>"
                        "<Relationship Id=\"rId2\" Type=\"%1/sharedStrings\" Target=\"sharedStrings.xml\"/>"
                        "</Relationships>")
             .arg(relations, packageRelations)
             .toUtf8()},
        {QStringLiteral("xl/sharedStrings.xml"), QStringLiteral("<sst xmlns=\"%1\">%2</sst>").arg(main, sst).toUtf8()},
        {QStringLiteral("xl/worksheets/sheet1.xml"),
         QStringLiteral("<worksheet xmlns=\"%1\">%3<sheetData><row r=\"1\">%2</row></sheetData></worksheet>")
             .arg(main, cells, range.isEmpty() ? QString() : QStringLiteral("<dimension ref=\"%1\"/>").arg(range))
             .toUtf8()},
    };
    if (!application.isEmpty())
        members.push_back({QStringLiteral("docProps/app.xml"),
                           QStringLiteral("<Properties xmlns=\"http://schemas.openxmlformats.org/officeDocument/2006/"
                                          "extended-properties\"><Application>%1</Application></Properties>")
                               .arg(application)
                               .toUtf8()});
    return zipMembers(members);
}

// The text of cell A1, or nothing when the book is refused for its formulas (naming the cell).
std::optional<QString> firstCell(const QByteArray &book)
{
    try {
        return wholeSheet([&book](SheetRowSink &rows) { return readXlsxSheet(book, rows); }).cell(0, 0);
    } catch (const SpreadsheetRefused &refused) {
        EXPECT_EQ(refused.why, SpreadsheetRefusal::Formulas);
        EXPECT_EQ(refused.sheet, QStringLiteral("P"));
        EXPECT_EQ(refused.cell, QStringLiteral("A1"));
        return std::nullopt;
    }
}

TEST(XlsxSheetParser, AFormulaGivesTheResultTheBookKeepsOrTheBookIsRefused)
{
    const QString calculateOnLoad = QStringLiteral("<calcPr calcId=\"124519\" fullCalcOnLoad=\"1\"/>");
    const struct Case {
        const char *what;
        QString cells;
        QString calculation;
        std::optional<QString> read;
    } cases[] = {
        {"a number kept", QStringLiteral("<c r=\"A1\"><f>1+2</f><v>3</v></c>"), {}, QStringLiteral("3")},
        {"an empty text kept", QStringLiteral("<c r=\"A1\" t=\"str\"><f>IF(1,\"\",\"x\")</f><v></v></c>"), {},
         QString()},
        {"no result", QStringLiteral("<c r=\"A1\"><f>1+2</f></c>"), {}, std::nullopt},
        {"an empty result where a number belongs", QStringLiteral("<c r=\"A1\"><f>1+2</f><v></v></c>"), {},
         std::nullopt},
        {"an empty result of a shared formula", QStringLiteral("<c r=\"A1\"><f t=\"shared\" si=\"0\"/><v/></c>"), {},
         std::nullopt},
        {"a result kept in a book that asks to be calculated", QStringLiteral("<c r=\"A1\"><f>1+2</f><v>0</v></c>"),
         calculateOnLoad, std::nullopt},
        {"no formula in a book that asks to be calculated", QStringLiteral("<c r=\"A1\"><v>3</v></c>"), calculateOnLoad,
         QStringLiteral("3")},
        {"a book that does not ask", QStringLiteral("<c r=\"A1\"><f>1+2</f><v>3</v></c>"),
         QStringLiteral("<calcPr fullCalcOnLoad=\"0\"/>"), QStringLiteral("3")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(firstCell(bookWith(c.cells, c.calculation)), c.read);
    }
}

// The one rule of kept results, whatever type the cell keeps its result as (a number, a text of
// its own, of the shared strings or inline, a truth value, an error): what the reader works out
// must be what is kept (a number kept as the text "12.125" is that number); what it cannot, a book
// of a program that calculates vouches for, unless the kind kept contradicts the formula.
TEST(XlsxSheetParser, EveryTypeOfKeptResultIsJudgedByTheOneRule)
{
    const QStringList strings{QStringLiteral("N"), QStringLiteral("一")};
    const struct Case {
        const char *what;
        QString cells;
        QString application;
        std::optional<QString> read;
    } cases[] = {
        {"0 kept for ROUND(86.7812*1.1,2), no type", QStringLiteral("<c r=\"A1\"><f>ROUND(86.7812*1.1,2)</f><v>0</v></c>"),
         {}, std::nullopt},
        {"95,46 kept for it", QStringLiteral("<c r=\"A1\"><f>ROUND(86.7812*1.1,2)</f><v>95.46</v></c>"), {},
         QStringLiteral("95,46")},
        {"\"12.125\" kept for ROUND(11.0227*1.1,3)",
         QStringLiteral("<c r=\"A1\" t=\"str\"><f>ROUND(11.0227*1.1,3)</f><v>12.125</v></c>"), {}, QStringLiteral("12,125")},
        {"\"12.13\" kept for it", QStringLiteral("<c r=\"A1\" t=\"str\"><f>ROUND(11.0227*1.1,3)</f><v>12.13</v></c>"), {},
         std::nullopt},
        {"0 kept for a text constant", QStringLiteral("<c r=\"A1\"><f>\"a\"</f><v>0</v></c>"), {}, std::nullopt},
        {"a shared string swapped for =\"一\"", QStringLiteral("<c r=\"A1\" t=\"s\"><f>\"一\"</f><v>0</v></c>"), {},
         std::nullopt},
        {"a shared string as made", QStringLiteral("<c r=\"A1\" t=\"s\"><f>\"一\"</f><v>1</v></c>"), {},
         QStringLiteral("一")},
        {"a truth value as made", QStringLiteral("<c r=\"A1\" t=\"b\"><f>2&gt;1</f><v>1</v></c>"), {},
         QStringLiteral("VERDADEIRO")},
        {"a truth value otherwise", QStringLiteral("<c r=\"A1\" t=\"b\"><f>2&gt;1</f><v>0</v></c>"), {}, std::nullopt},
        {"an error as made", QStringLiteral("<c r=\"A1\" t=\"e\"><f>1/0</f><v>#DIV/0!</v></c>"), {},
         QStringLiteral("#DIV/0!")},
        {"an inline text as made", QStringLiteral("<c r=\"A1\" t=\"inlineStr\"><f>\"a\"&amp;\"b\"</f><is><t>ab</t></is></c>"),
         {}, QStringLiteral("ab")},
        {"an inline text otherwise",
         QStringLiteral("<c r=\"A1\" t=\"inlineStr\"><f>\"a\"&amp;\"b\"</f><is><t>ba</t></is></c>"), {}, std::nullopt},
        {"a lookup in a book of no program that calculates",
         QStringLiteral("<c r=\"A1\"><f>VLOOKUP(1,P!B1:C9,2,0)</f><v>12.5</v></c>"), QStringLiteral("Go Excelize"),
         std::nullopt},
        {"a lookup in LibreOffice's book", QStringLiteral("<c r=\"A1\"><f>VLOOKUP(1,P!B1:C9,2,0)</f><v>12.5</v></c>"),
         QStringLiteral("LibreOffice/7.4.7.2$Linux_X86_64"), QStringLiteral("12,5")},
        {"a text kept for a sum in LibreOffice's book",
         QStringLiteral("<c r=\"A1\" t=\"str\"><f>SUM(P!B1:B9)</f><v>12.5x</v></c>"), QStringLiteral("LibreOffice"),
         std::nullopt},
        {"a number kept for a join in gnumeric's book",
         QStringLiteral("<c r=\"A1\"><f>VLOOKUP(1,P!B1:C9,2,0)&amp;\"x\"</f><v>0</v></c>"), QStringLiteral("gnumeric"),
         std::nullopt},
        {"the empty text kept for a lookup in Excel's book",
         QStringLiteral("<c r=\"A1\" t=\"str\"><f>VLOOKUP(1,P!B1:C9,2,0)</f><v></v></c>"), QStringLiteral("Microsoft Excel"),
         std::nullopt},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(firstCell(bookWith(c.cells, {}, {}, strings, c.application)), c.read);
    }
}

// A formula shared by a range keeps its text in the range's first cell, its relative references
// moving with each cell it is worked out for: ROUND(A1*1.5,0) filled down makes 2, 3 and 5 of 1,
// 2 and 3 (halves away from zero), and a line that keeps another result is refused, named.
TEST(XlsxSheetParser, AFormulaSharedByARangeIsWorkedOutForEachOfItsCells)
{
    const auto lines = [](const char *third) {
        QString cells;
        for (int row = 1; row <= 3; ++row) {
            const QString kept = row == 3 ? QString::fromLatin1(third) : QString::number(row + 1);
            cells += QStringLiteral("%1<c r=\"A%2\"><v>%2</v></c><c r=\"B%2\"><f t=\"shared\" si=\"0\"%3>%4</f>"
                                    "<v>%5</v></c>")
                         .arg(row == 1 ? QString() : QStringLiteral("</row><row r=\"%1\">").arg(row))
                         .arg(row)
                         .arg(row == 1 ? QStringLiteral(" ref=\"B1:B3\"") : QString(),
                              row == 1 ? QStringLiteral("ROUND(A1*1.5,0)") : QString(), kept);
        }
        return bookWith(cells);
    };
    const SpreadsheetGrid grid = wholeSheet([&](SheetRowSink &rows) { return readXlsxSheet(lines("5"), rows); });
    EXPECT_EQ(grid.rows, (std::vector<QStringList>{{QStringLiteral("1"), QStringLiteral("2")},
                                                   {QStringLiteral("2"), QStringLiteral("3")},
                                                   {QStringLiteral("3"), QStringLiteral("5")}}));
    try {
        wholeSheet([&](SheetRowSink &rows) { return readXlsxSheet(lines("4"), rows); });
        ADD_FAILURE() << "read";
    } catch (const SpreadsheetRefused &refused) {
        EXPECT_EQ(refused.why, SpreadsheetRefusal::Formulas);
        EXPECT_EQ(refused.cell, QStringLiteral("B3"));
    }
}

// A number cell that holds no number ("nan", "inf") is damage, where it read as an empty cell.
TEST(XlsxSheetParser, ANumberCellThatHoldsNoNumberIsRefusedAsDamaged)
{
    for (const char *value : {"nan", "NaN", "inf", "-inf", "1e999", "x"}) {
        SCOPED_TRACE(value);
        try {
            wholeSheet([&](SheetRowSink &rows) {
                return readXlsxSheet(bookWith(QStringLiteral("<c r=\"A1\"><v>%1</v></c>").arg(QLatin1String(value))), rows);
            });
            ADD_FAILURE() << "read";
        } catch (const SpreadsheetRefused &refused) {
            EXPECT_EQ(refused.why, SpreadsheetRefusal::Damaged);
        }
    }
}

// A sheet that declares a range beyond the caps (52 columns of 50.000 lines) is refused as too
// large before its cells are read, as a sheet whose cells reach that far would be after them;
// a range within them, or one that names no cell, reads.
TEST(XlsxSheetParser, ASheetDeclaredBeyondTheCapsIsRefusedBeforeItsCells)
{
    const QString cells = QStringLiteral("<c r=\"A1\"><v>3</v></c>");
    const auto read = [&cells](const QString &range) -> std::optional<SpreadsheetRefusal> {
        try {
            wholeSheet([&](SheetRowSink &rows) { return readXlsxSheet(bookWith(cells, {}, range), rows); });
            return std::nullopt;
        } catch (const SpreadsheetRefused &refused) {
            return refused.why;
        }
    };
    EXPECT_EQ(read(QStringLiteral("A1:AZ50000")), SpreadsheetRefusal::TooLarge);
    EXPECT_EQ(read(QStringLiteral("A1:M4")), std::nullopt);
    EXPECT_EQ(read(QStringLiteral("A1")), std::nullopt);
    EXPECT_EQ(read(QStringLiteral("tudo")), std::nullopt);
}

} // namespace
} // namespace repquib::testing
