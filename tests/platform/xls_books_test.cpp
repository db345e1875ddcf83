// .xls books in shapes only some writers give them, read through the reader program: xlwt's
// formulas, which keep the empty text for every result; gnumeric's BIFF5 in a UTF-16 code page;
// JExcelAPI's FORMULA records, numbered as Excel 4.0 had them.
#include "platform/spreadsheet_reader.h"
#include "platform/xls_cell_records.h"
#include "tests/fuzz/biff_records.h"
#include "tests/platform/compound_file_writer.h"
#include "tests/platform/spreadsheet_fixtures.h"
#include "tests/test_files.h"

#include <QStringDecoder>
#include <QTemporaryDir>
#include <QtEndian>

#include <gtest/gtest.h>

namespace repquib::testing {
namespace {

class XlsBooksTest : public ::testing::Test {
protected:
    QString path(const QString &name) const { return m_dir.filePath(name); }

    QTemporaryDir m_dir;
};

// xlwt keeps the empty text for every formula's result and asks nothing: a formula whose last
// operation cannot make the empty text did not really keep its result, and the book is refused
// naming it; one that can truly give the empty text (an IF with "" for a result, a cell's value,
// a text function) reads as empty, and one with its text does not stop the book either.
TEST_F(XlsBooksTest, XlwtFormulasWhoseResultCannotBeTheEmptyTextAreRefusedNamingTheirCell)
{
    const struct Case {
        const char *formula;
        bool refused;
    } cases[] = {
        {"ROUND(95.456,2)", true},
        {"4+6", true},
        {"-A1", true},
        {"SUM(A1:A3)", true},
        {"SUM(A1,5)", true},
        {"DATE(2026,5,30)", true},
        {"A1>0", true},
        {"\"Calçados \"&\"Ação Ltda\"", true},
        {"A1&\"x\"", true},
        {"CONCATENATE(\"a\",A1)", true},
        {"IF(A1>0,\"sim\",\"nao\")", true},
        {"IF(A1>0,\"sim\",1)", true},
        {"IF(A1>0,\"\",\"x\")", false},
        {"IF(A1>0,\"\",0)", false},
        {"A1", false},
        {"A1&A1", false},
        {"UPPER(A1)", false},
        {"VLOOKUP(1,A1:B3,2,FALSE)", false},
    };
    const QString file = path(QStringLiteral("xlwt.xls"));
    if (!writeXls(file, {}))
        GTEST_SKIP() << "python3-xlwt is not installed";
    for (const Case &c : cases) {
        SCOPED_TRACE(c.formula);
        ASSERT_TRUE(writeXls(file, {{1.5, QStringLiteral("nome")}}, {{QStringLiteral("B2"), QString::fromUtf8(c.formula)}}));
        if (!c.refused) {
            expectCells(file, {{QStringLiteral("1,5"), QStringLiteral("nome")}, {QString(), QString()}});
            continue;
        }
        try {
            readSpreadsheet(file);
            ADD_FAILURE() << "read";
        } catch (const SpreadsheetError &error) {
            EXPECT_EQ(error.message(),
                      QStringLiteral("A planilha xlwt.xls tem fórmulas sem o resultado calculado, a primeira na célula "
                                     "B2 da aba Plan1: abra-a no LibreOffice ou no Excel, recalcule tudo (Ctrl+Shift+F9 "
                                     "no LibreOffice, Ctrl+Alt+F9 no Excel), salve-a e tente de novo."));
        }
    }
}

// Re-encodes the text of a record from `at` (its length in `lengthBytes`, then its characters
// in Windows-1252) as UTF-16, its length counting bytes; what follows the text stays.
void toUtf16(QByteArray &body, qsizetype at, int lengthBytes)
{
    const int length = lengthBytes == 1 ? quint8(body[at]) : qFromLittleEndian<quint16>(body.constData() + at);
    QStringDecoder windows1252("windows-1252");
    const QString text = windows1252.decode(body.mid(at + lengthBytes, length));
    const QByteArray utf16(reinterpret_cast<const char *>(text.utf16()), text.size() * 2);
    QByteArray encoded(lengthBytes, '\0');
    if (lengthBytes == 1)
        encoded[0] = char(utf16.size());
    else
        qToLittleEndian(quint16(utf16.size()), encoded.data());
    body = body.left(at) + encoded + utf16 + body.mid(at + lengthBytes + length);
}

// gnumeric's BIFF5 book as gnumeric writes it where its code page is UTF-16 (1200): every text
// the reader reads (sheet names, number formats, cells, formulas' results) in UTF-16, its length
// counting bytes.
QByteArray inUtf16CodePage(const QByteArray &stream)
{
    std::vector<BiffRecordBytes> records = splitBiffRecords(stream);
    for (BiffRecordBytes &record : records) {
        switch (record.type) {
        case 0x0042: // CODEPAGE
            qToLittleEndian(quint16(1200), record.body.data());
            break;
        case 0x0085: // BOUNDSHEET
            toUtf16(record.body, 6, 1);
            break;
        case 0x041E: // FORMAT
            toUtf16(record.body, 2, 1);
            break;
        case 0x0204: // LABEL
        case 0x00D6: // RSTRING
            toUtf16(record.body, 6, 2);
            break;
        case 0x0207: // STRING
            toUtf16(record.body, 0, 2);
            break;
        default:
            break;
        }
    }
    pointSheetsAtTheirRecords(records);
    return joinBiffRecords(records);
}

// Texts of an Excel 95 book read in the book's code page: in UTF-16 they read whole, never as
// Windows-1252 full of NULs.
TEST_F(XlsBooksTest, AnExcel95BookInUtf16ReadsAsTheSheetShowsIt)
{
    const QByteArray stream = xlsWorkbookStream(contentOf(savedWorkbook(QStringLiteral("planilha_gnumeric_biff5.xls"))));
    writeFile(path(QStringLiteral("utf16.xls")), compoundFile({{QStringLiteral("Book"), inUtf16CodePage(stream)}}));
    expectCells(path(QStringLiteral("utf16.xls")), savedWorkbookCells());
}

// JExcelAPI numbers the FORMULA records of a book it copies as Excel 4.0 did: they are the
// formulas they are, read with their results when the book does not ask to calculate them (the
// copy asks it: formulasRefusal(), spreadsheet_reader_test.cpp).
TEST_F(XlsBooksTest, JExcelApiFormulasNumberedAsExcel4ReadWithTheirResults)
{
    const QByteArray stream = xlsWorkbookStream(contentOf(savedWorkbook(QStringLiteral("formula_jexcelapi.xls"))));
    std::vector<BiffRecordBytes> records = splitBiffRecords(stream);
    int formulas = 0;
    for (BiffRecordBytes &record : records) {
        if (record.type == 0x0406) {
            qToLittleEndian(quint16(0), record.body.data() + 14); // the option flags
            ++formulas;
        }
    }
    ASSERT_GT(formulas, 0);
    writeFile(path(QStringLiteral("jexcelapi.xls")), compoundFile({{QStringLiteral("Workbook"), joinBiffRecords(records)}}));
    expectCells(path(QStringLiteral("jexcelapi.xls")), savedWorkbookCells());
}

} // namespace
} // namespace repquib::testing
