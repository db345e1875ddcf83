// Valid books within the cap are read, their formulas judged at a cost that grows with the cells:
// many lines of text formulas, many long distinct texts, a formula of many joins. The sizes here
// keep each test within a few seconds in the unoptimised test build; the benchmarks read the
// largest (BM_WorkbookReader_Judge_120k, BM_WorkbookReader_Texts_2M).
#include "platform/spreadsheet_reader.h"
#include "tests/platform/generated_books.h"
#include "tests/platform/children_processor_time.h"
#include "tests/test_files.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>


namespace repquib::testing {
namespace {

// The sanitizers' reader takes several times the processor time of the test build's, and on a
// busy machine of two cores it came near the cap at the sizes below: it reads a quarter of them.
#if defined(__SANITIZE_ADDRESS__)
constexpr int kSizeShare = 4;
#else
constexpr int kSizeShare = 1;
#endif

class LargeBooksTest : public ::testing::Test {
protected:
    QString written(const QString &name, const QByteArray &content)
    {
        const QString path = m_dir.filePath(name);
        writeFile(path, content);
        return path;
    }
    // Reads the book and says what the reader's processor time came to.
    SpreadsheetGrid read(const QString &book, qint64 &processorMs)
    {
        const qint64 before = childrenProcessorMs();
        SpreadsheetGrid grid = readSpreadsheet(book);
        processorMs = childrenProcessorMs() - before;
        return grid;
    }

    QTemporaryDir m_dir;
};

// Lines of =A, =A&"-x", =UPPER(A) and =B&C, each worked out and found as kept, read whole; four
// times the lines cost the reader no more than about four times the processor time (the judge's
// cost grows with the cells, never with their square).
TEST_F(LargeBooksTest, LinesOfTextFormulasAreReadAtACostThatGrowsWithTheLines)
{
    constexpr int kLines = 24'000 / kSizeShare;
    qint64 small = 0;
    qint64 large = 0;
    const SpreadsheetGrid quarter = read(written(QStringLiteral("quarto.xlsx"), textFormulasBook(kLines / 4)), small);
    const SpreadsheetGrid whole = read(written(QStringLiteral("inteiro.xlsx"), textFormulasBook(kLines)), large);
    ASSERT_EQ(quarter.rowCount(), kLines / 4);
    ASSERT_EQ(whole.rowCount(), kLines);
    ASSERT_EQ(whole.columnCount, 5);
    for (int row = 0; row < kLines; ++row)
        ASSERT_EQ(whole.rows[std::size_t(row)], textFormulasLine(row + 1)) << "line " << row + 1;
    EXPECT_LT(large, 8 * std::max<qint64>(small, 50)) << small << " ms for a quarter, " << large << " ms for all";
}

// Distinct texts of 60 characters, ten to a line, read whole.
TEST_F(LargeBooksTest, ManyLongDistinctTextsAreRead)
{
    constexpr int kCells = 200'000 / kSizeShare;
    qint64 cost = 0;
    const SpreadsheetGrid grid = read(written(QStringLiteral("textos.xlsx"), longTextsBook(kCells, 10)), cost);
    ASSERT_EQ(grid.rowCount(), kCells / 10);
    ASSERT_EQ(grid.columnCount, 10);
    for (long long cell = 0; cell < kCells; cell += 997)
        EXPECT_EQ(grid.cell(int(cell / 10), int(cell % 10)), longText(cell));
    EXPECT_EQ(grid.cell(kCells / 10 - 1, 9), longText(kCells - 1));
}

// A formula of 3.000 joins, some in parentheses, is worked out in a blink: the parts are gathered
// once, never copied again at each &. Given a second, the reader reads it.
TEST_F(LargeBooksTest, AFormulaOfManyJoinsIsWorkedOutInLinearTime)
{
    const QString book = written(QStringLiteral("juncoes.xlsx"), joinsBook(3000));
    const QString program = spreadsheetReaderProgram();
    setSpreadsheetReader(program, 1000);
    SpreadsheetGrid grid;
    EXPECT_NO_THROW(grid = readSpreadsheet(book));
    setSpreadsheetReader(program);
    EXPECT_EQ(grid.cell(0, 1), QStringLiteral("nome").repeated(3001));
}

} // namespace
} // namespace repquib::testing
