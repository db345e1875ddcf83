// Workbooks written cell by cell and read back.
#include "platform/spreadsheet_reader.h"
#include "platform/spreadsheet_writer.h"
#include "tests/platform/zip_entry.h"

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace repquib::testing {
namespace {

// The writer counts rows and columns from 1, the grid read back from 0: what setText(2, 1) wrote
// is found at cell(1, 0). The grid gives texts only, so the kept formats and column widths are
// looked up in the XML inside the .xlsx.
TEST(SpreadsheetWriter, TextsStayTextsAndNumbersAndDatesKeepTheirValueAndFormat)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("vendas.xlsx"));
    {
        // The inner block ends the writer's life before the file is opened for reading.
        SpreadsheetWriter writer(path);
        writer.setText(2, 1, QStringLiteral("PEDIDOS EFETIVADOS NO PERÍODO"));
        writer.setText(4, 2, QStringLiteral("0012")); // a text of digits stays a text
        writer.setNumber(4, 3, 1234.5, QStringLiteral("\"R$ \"#,##0.00"));
        writer.setNumber(4, 4, 12);
        writer.setDate(4, 5, QDate(2024, 3, 5), QStringLiteral("dd/mm/yyyy"));
        writer.setNumber(5, 3, -0.25, QStringLiteral("\"R$ \"#,##0.00"));
        writer.save();
    }
    const SpreadsheetGrid grid = readSpreadsheet(path);
    // Rows 1 and 3 were never written but still count: the last row used is 5.
    ASSERT_EQ(grid.rowCount(), 5);
    EXPECT_EQ(grid.cell(1, 0), QStringLiteral("PEDIDOS EFETIVADOS NO PERÍODO"));
    EXPECT_EQ(grid.cell(3, 1), QStringLiteral("0012"));
    EXPECT_EQ(grid.cell(3, 2), QStringLiteral("1234,5"));
    EXPECT_EQ(grid.cell(3, 3), QStringLiteral("12"));
    EXPECT_EQ(grid.cell(3, 4), QStringLiteral("05/03/2024")) << "a date reads as the sheet shows it";
    EXPECT_EQ(grid.cell(4, 2), QStringLiteral("-0,25"));

    const QString styles = QString::fromUtf8(zipEntry(path, QStringLiteral("xl/styles.xml")));
    // The quotes around R$ are part of the number format, so inside the XML attribute they stand
    // as &quot;.
    EXPECT_TRUE(styles.contains(QStringLiteral("formatCode=\"&quot;R$ &quot;#,##0.00\""))) << styles.toStdString();
    EXPECT_TRUE(styles.contains(QStringLiteral("formatCode=\"dd/mm/yyyy\"")));
    const QString sheet = QString::fromUtf8(zipEntry(path, QStringLiteral("xl/worksheets/sheet1.xml")));
    // Only the whole part of the width is compared, the decimals being left open: the title has 29
    // characters and its column is 31 and a fraction wide.
    EXPECT_TRUE(sheet.contains(QStringLiteral("<col min=\"1\" max=\"1\" width=\"31."))) << "as wide as the title: "
                                                                                          << sheet.toStdString();
}

TEST(SpreadsheetWriter, TextsOfAnyScriptReadBackAndNumberColumnsAreAsWideAsTheirWidestNumber)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("larguras.xlsx"));
    // Accents, a currency sign, a character that takes two UTF-16 units (the box) and an empty
    // text, one to a row in column 1.
    const QStringList texts{QStringLiteral("AÇÃO"), QStringLiteral("R$ € 10"), QStringLiteral("caixa 📦 fechada"), QString()};
    {
        SpreadsheetWriter writer(path);
        for (int i = 0; i < texts.size(); ++i)
            writer.setText(i + 1, 1, texts.at(i));
        // Column 2: the most negative number is the widest ("-1234567").
        writer.setNumber(1, 2, 5);
        writer.setNumber(2, 2, -1234567.4);
        writer.setNumber(3, 2, 99);
        // Column 3: a negative zero shows as "0"; column 4: a small negative as "-0".
        writer.setNumber(1, 3, -0.0);
        // With no decimals shown, 0.4 reads "0", no wider than the negative zero above it.
        writer.setNumber(2, 3, 0.4);
        writer.setNumber(1, 4, -0.3);
        writer.save();
    }
    const SpreadsheetGrid grid = readSpreadsheet(path);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(grid.cell(i, 0), texts.at(i));
    // An empty text reads the same as a cell that was never written, so row 4 is checked apart
    // from the loop.
    EXPECT_EQ(grid.cell(3, 0), QString());
    const QString sheet = QString::fromUtf8(zipEntry(path, QStringLiteral("xl/worksheets/sheet1.xml")));
    EXPECT_TRUE(sheet.contains(QStringLiteral("<col min=\"2\" max=\"2\" width=\"18."))) << sheet.toStdString();
    EXPECT_TRUE(sheet.contains(QStringLiteral("<col min=\"3\" max=\"3\" width=\"9."))) << sheet.toStdString();
    // The minus sign counts: "-0" makes its column one wider than the "0" of column 3, 10 against
    // 9.
    EXPECT_TRUE(sheet.contains(QStringLiteral("<col min=\"4\" max=\"4\" width=\"10."))) << sheet.toStdString();
}

TEST(SpreadsheetWriter, AWorkbookThatCannotBeWrittenSaysWhereAndADroppedOneWritesNothing)
{
    QTemporaryDir dir;
    // The folder "nada" is never created, so the file has nowhere to go.
    const QString unwritable = dir.filePath(QStringLiteral("nada/planilha.xlsx"));
    SpreadsheetWriter writer(unwritable);
    writer.setText(1, 1, QStringLiteral("x"));
    try {
        writer.save();
        FAIL() << "saved";
    } catch (const SpreadsheetWriteError &error) {
        EXPECT_TRUE(error.message().contains(unwritable)) << error.message().toStdString();
    }
    // A save that failed counts too: the writer does not try a second time.
    EXPECT_THROW(writer.save(), SpreadsheetWriteError) << "saved once at most";
    // Rows start at 1, so 0 names no row; this writer has also been through save() by now.
    EXPECT_THROW(writer.setText(0, 1, QStringLiteral("x")), SpreadsheetWriteError);

    {
        // Destroyed at the end of the block without save(), which must not write the file by
        // itself.
        SpreadsheetWriter dropped(dir.filePath(QStringLiteral("solta.xlsx")));
        dropped.setNumber(1, 1, 3);
    }
    // Covers both writers: neither the failed save nor the dropped book left a file directly in
    // the folder.
    EXPECT_TRUE(QDir(dir.path()).entryList(QDir::Files).isEmpty());
}

} // namespace
} // namespace repquib::testing
