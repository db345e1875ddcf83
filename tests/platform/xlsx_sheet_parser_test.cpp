// The .xlsx sheet parser on hand-made books: what a formula cell gives as each kind of writer
// keeps it (the books of real writers: spreadsheet_reader_test.cpp).
#include "platform/spreadsheet_parse_support.h"
#include "platform/xlsx_sheet_parser.h"
#include "tests/fuzz/zip_members.h"

#include <gtest/gtest.h>

#include <optional>

namespace repquib::testing {
namespace {

// A book of one sheet holding the cells given, with the calculation settings given, the sheet
// declaring the range it uses when one is given.
QByteArray bookWith(const QString &cells, const QString &calculation = {}, const QString &range = {})
{
    const QString main = QStringLiteral("http://schemas.openxmlformats.org/spreadsheetml/2006/main");
    const QString relations = QStringLiteral("http://schemas.openxmlformats.org/officeDocument/2006/relationships");
    return zipMembers({
        {QStringLiteral("xl/workbook.xml"),
         QStringLiteral("<workbook xmlns=\"%1\" xmlns:r=\"%2\"><sheets><sheet name=\"P\" sheetId=\"1\" r:id=\"rId1\"/>"
                        "</sheets>%3</workbook>")
             .arg(main, relations, calculation)
             .toUtf8()},
        {QStringLiteral("xl/_rels/workbook.xml.rels"),
         QStringLiteral("<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
                        "<Relationship Id=\"rId1\" Type=\"%1/worksheet\" Target=\"worksheets/sheet1.xml\"/>"
                        "</Relationships>")
             .arg(relations)
             .toUtf8()},
        {QStringLiteral("xl/worksheets/sheet1.xml"),
         QStringLiteral("<worksheet xmlns=\"%1\">%3<sheetData><row r=\"1\">%2</row></sheetData></worksheet>")
             .arg(main, cells, range.isEmpty() ? QString() : QStringLiteral("<dimension ref=\"%1\"/>").arg(range))
             .toUtf8()},
    });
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
