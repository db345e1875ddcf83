#include "platform/spreadsheet_reader.h"
#include "platform/xls_cell_records.h"
#include "tests/platform/compound_file_writer.h"
#include "tests/platform/spreadsheet_fixtures.h"
#include "tests/test_files.h"

#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>


namespace repquib::testing {
namespace {

const SheetRows kSheet{
    {QStringLiteral("CODIGO"), QStringLiteral("QTD"), QStringLiteral("PREÇO")},
    {QStringLiteral("A-10"), 12, 10.5},
    {QStringLiteral("B'; drop table X"), QVariant(), -0.25, QStringLiteral("fim")},
};

void expectSheet(const SpreadsheetGrid &grid)
{
    ASSERT_EQ(grid.rowCount(), 3);
    ASSERT_EQ(grid.columnCount, 4);
    EXPECT_EQ(grid.cell(0, 2), QStringLiteral("PREÇO"));
    EXPECT_EQ(grid.cell(1, 0), QStringLiteral("A-10"));
    EXPECT_EQ(grid.cell(1, 1), QStringLiteral("12"));
    EXPECT_EQ(grid.cell(1, 2), QStringLiteral("10,5"));
    EXPECT_EQ(grid.cell(1, 3), QString());
    EXPECT_EQ(grid.cell(2, 0), QStringLiteral("B'; drop table X"));
    EXPECT_EQ(grid.cell(2, 1), QString());
    EXPECT_EQ(grid.cell(2, 2), QStringLiteral("-0,25"));
    EXPECT_EQ(grid.cell(2, 3), QStringLiteral("fim"));
    EXPECT_EQ(grid.cell(9, 9), QString());
}

class SpreadsheetReaderTest : public ::testing::Test {
protected:
    QString path(const QString &name) const { return m_dir.filePath(name); }
    QTemporaryDir m_dir;
};

TEST_F(SpreadsheetReaderTest, ReadsTheFirstSheetOfAnXlsxAndAnXls)
{
    writeXlsx(path(QStringLiteral("pedido.xlsx")), kSheet);
    expectSheet(readSpreadsheet(path(QStringLiteral("pedido.xlsx"))));

    if (!writeXls(path(QStringLiteral("pedido.xls")), kSheet))
        GTEST_SKIP() << "python3-xlwt is not installed";
    expectSheet(readSpreadsheet(path(QStringLiteral("pedido.xls"))));
    // Told apart by content: the name does not matter.
    QFile::copy(path(QStringLiteral("pedido.xls")), path(QStringLiteral("trocado.xlsx")));
    expectSheet(readSpreadsheet(path(QStringLiteral("trocado.xlsx"))));
}

void expectCells(const QString &file, const std::vector<QStringList> &expected)
{
    SCOPED_TRACE(file.toStdString());
    const SpreadsheetGrid grid = readSpreadsheet(file);
    ASSERT_EQ(grid.rowCount(), int(expected.size()));
    ASSERT_EQ(grid.columnCount, int(expected[0].size()));
    for (int r = 0; r < grid.rowCount(); ++r) {
        for (int c = 0; c < grid.columnCount; ++c)
            EXPECT_EQ(grid.cell(r, c), expected[std::size_t(r)][c]) << "line " << r + 1 << " column " << c + 1;
    }
}

// Workbooks other programs saved, with formulas (ROUND, DATE, VLOOKUP on a second sheet),
// typed dates, a date with a time, empty cells between filled ones, inline and shared texts,
// parts named by absolute names, accents: every cell as the sheet shows it, in each file.
TEST_F(SpreadsheetReaderTest, WorkbooksSavedByOtherProgramsReadAsTheSheetShowsThem)
{
    for (const QString &file : savedWorkbooks())
        expectCells(file, savedWorkbookCells());
}

// Texts in formatted runs (gnumeric's .xls keeps them in RSTRING records, and its BIFF5 the
// plain ones in LABEL records), numbers in percentage formats (0,155 shown as 15,5% reads
// "15,5", also from a formula), true and false: as the sheet shows them, from each writer.
TEST_F(SpreadsheetReaderTest, FormattedTextsPercentagesAndTruthValuesReadAsTheSheetShowsThem)
{
    for (const QString &file : formatWorkbooks())
        expectCells(file, formatWorkbookCells());
}

// A book with a password: a compound file holding the encrypted package under an .xlsx name.
QByteArray encryptedXlsx()
{
    QByteArray info("\x04\x00\x04\x00\x40\x00\x00\x00", 8);
    info += "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?><encryption "
            "xmlns=\"http://schemas.microsoft.com/office/2006/encryption\"><keyData saltSize=\"16\" "
            "blockSize=\"16\" keyBits=\"256\" hashSize=\"64\" cipherAlgorithm=\"AES\" cipherChaining=\"ChainingModeCBC\" "
            "hashAlgorithm=\"SHA512\" saltValue=\"AAAAAAAAAAAAAAAAAAAAAA==\"/></encryption>";
    QByteArray package(8, '\0');
    package[0] = 0x40;
    package += QByteArray(8192, '\x5A');
    return compoundFile({{QStringLiteral("EncryptionInfo"), info}, {QStringLiteral("EncryptedPackage"), package}});
}

// LibreOffice's .xls with its first cell in a record of an older BIFF version: one FreeXL
// would leave empty.
QByteArray xlsWithAnOlderCellRecord()
{
    QByteArray stream = xlsWorkbookStream(contentOf(savedWorkbook(QStringLiteral("planilha_libreoffice.xls"))));
    int sheets = 0;
    for (qsizetype at = 0; at + 4 <= stream.size();) {
        const auto type = quint16(quint8(stream[at]) | quint8(stream[at + 1]) << 8);
        const auto size = quint16(quint8(stream[at + 2]) | quint8(stream[at + 3]) << 8);
        if (type == 0x0809)
            ++sheets;
        if (sheets == 2 && type == 0x00FD) { // the first LABELSST of the first sheet
            stream[at] = 0x04;                // LABEL, as BIFF2 kept it
            stream[at + 1] = 0x00;
            break;
        }
        at += 4 + size;
    }
    return compoundFile({{QStringLiteral("Workbook"), stream}});
}

// A workbook that cannot be read as the sheet shows it is refused whole, saying why.
TEST_F(SpreadsheetReaderTest, WorkbooksThatCannotBeReadAsTheyShowAreRefusedSayingWhy)
{
    writeFile(path(QStringLiteral("protegida.xlsx")), encryptedXlsx());
    writeFile(path(QStringLiteral("antiga.xls")), xlsWithAnOlderCellRecord());
    const struct Case {
        const char *what;
        QString file;
        QString message;
    } cases[] = {
        {"a formula without its result", savedWorkbook(QStringLiteral("formula_sem_resultado.xlsx")),
         formulasRefusal(QStringLiteral("formula_sem_resultado.xlsx"))},
        {"openpyxl's formulas, with empty results", savedWorkbook(QStringLiteral("formula_openpyxl.xlsx")),
         formulasRefusal(QStringLiteral("formula_openpyxl.xlsx"))},
        {"XlsxWriter's formulas, with 0 for a result", savedWorkbook(QStringLiteral("formula_xlsxwriter.xlsx")),
         formulasRefusal(QStringLiteral("formula_xlsxwriter.xlsx"))},
        // It asks the program that opens it to calculate: what it keeps may be out of date.
        {"XlsxWriter's formulas, with the results given",
         savedWorkbook(QStringLiteral("formula_resultado_xlsxwriter.xlsx")),
         formulasRefusal(QStringLiteral("formula_resultado_xlsxwriter.xlsx"))},
        {"an OpenDocument spreadsheet", savedWorkbook(QStringLiteral("planilha_libreoffice.ods")),
         QStringLiteral("A planilha planilha_libreoffice.ods está no formato .ods, não suportado: salve-a como "
                        ".xlsx ou .xls.")},
        {"an encrypted .xlsx", path(QStringLiteral("protegida.xlsx")),
         QStringLiteral("A planilha protegida.xlsx está protegida por senha: salve-a sem senha e tente de novo.")},
        {"an .xls with a cell record of an older version", path(QStringLiteral("antiga.xls")),
         QStringLiteral("PLANILHA DANIFICADA OU ILEGÍVEL: antiga.xls")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        try {
            readSpreadsheet(c.file);
            ADD_FAILURE() << "read";
        } catch (const SpreadsheetError &error) {
            EXPECT_EQ(error.message(), c.message);
        }
    }
}

TEST_F(SpreadsheetReaderTest, NumbersReadAsTyped)
{
    EXPECT_EQ(spreadsheetNumberText(3), QStringLiteral("3"));
    EXPECT_EQ(spreadsheetNumberText(1234.5), QStringLiteral("1234,5"));
    EXPECT_EQ(spreadsheetNumberText(0.1 + 0.2), QStringLiteral("0,3"));
    EXPECT_EQ(spreadsheetNumberText(-7), QStringLiteral("-7"));
}

TEST_F(SpreadsheetReaderTest, RefusesWhatIsNoWorkbook)
{
    const QString empty = path(QStringLiteral("vazio.xlsx"));
    QFile(empty).open(QIODevice::WriteOnly);
    const QString text = path(QStringLiteral("texto.xls"));
    {
        QFile file(text);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("CODIGO;QTD\nA;1\n");
    }
    for (const QString &file : {path(QStringLiteral("nao_existe.xlsx")), empty, text}) {
        SCOPED_TRACE(file.toStdString());
        try {
            readSpreadsheet(file);
            ADD_FAILURE() << "read";
        } catch (const SpreadsheetError &error) {
            EXPECT_FALSE(error.message().isEmpty());
        }
    }
}

// The reader program is the one part that may fail on a damaged file: when it dies, hangs
// past the time-out or answers garbage, the user reads that the file is damaged or unreadable,
// with its name, and nothing is read. (Damaged workbooks themselves: tests/fuzz.)
TEST_F(SpreadsheetReaderTest, AReaderThatDiesHangsOrAnswersGarbageGivesNothing)
{
    writeXlsx(path(QStringLiteral("pedido.xlsx")), kSheet);
    const QString program = spreadsheetReaderProgram();
    const struct Case {
        const char *what;
        const char *script;
    } cases[] = {
        {"killed by a crash", "kill -SEGV $$"},
        {"aborted", "kill -ABRT $$"},
        {"ends with an error", "exit 3"},
        {"hangs", "exec sleep 30"},
        {"answers garbage", "printf 'lixo'"},
        {"answers garbage without end", "exec cat /dev/zero"},
        {"announces more rows than a sheet holds", "printf 'RQPL\\001\\000\\377\\377\\377\\377\\001\\000\\000\\000'"},
        {"cuts its answer short", "printf 'RQPL\\001\\000\\001\\000\\000\\000\\001\\000\\000\\000'"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        const QString fake = path(QStringLiteral("leitor.sh"));
        {
            QFile script(fake);
            ASSERT_TRUE(script.open(QIODevice::WriteOnly | QIODevice::Truncate));
            script.write(QByteArray("#!/bin/sh\n") + c.script + '\n');
            script.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        }
        setSpreadsheetReader(fake, 1500);
        QElapsedTimer timer;
        timer.start();
        try {
            readSpreadsheet(path(QStringLiteral("pedido.xlsx")));
            ADD_FAILURE() << "read";
        } catch (const SpreadsheetError &error) {
            EXPECT_EQ(error.message(), QStringLiteral("PLANILHA DANIFICADA OU ILEGÍVEL: pedido.xlsx"));
        }
        EXPECT_LT(timer.elapsed(), 10000) << "the reader was not stopped at its time-out";
    }
    setSpreadsheetReader(program);
    EXPECT_EQ(readSpreadsheet(path(QStringLiteral("pedido.xlsx"))).rowCount(), 3);
}

} // namespace
} // namespace repquib::testing
