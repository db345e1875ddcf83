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

    writeXls(path(QStringLiteral("pedido.xls")), kSheet);
    expectSheet(readSpreadsheet(path(QStringLiteral("pedido.xls"))));
    // Told apart by content: the name does not matter.
    QFile::copy(path(QStringLiteral("pedido.xls")), path(QStringLiteral("trocado.xlsx")));
    expectSheet(readSpreadsheet(path(QStringLiteral("trocado.xlsx"))));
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

// Excel 4.0's worksheet: a bare record stream, no compound file around it.
QByteArray excel4Worksheet()
{
    const auto record = [](quint16 type, const QByteArray &body) {
        QByteArray bytes;
        for (const quint16 value : {type, quint16(body.size())})
            bytes += char(value & 0xFF), bytes += char(value >> 8);
        return bytes + body;
    };
    return record(0x0409, QByteArray("\x00\x00\x10\x00\x00\x00", 6)) // BOF: a worksheet
           + record(0x0203, QByteArray(14, '\0'))                        // NUMBER
           + record(0x000A, {});                                         // EOF
}

// A workbook that cannot be read as the sheet shows it is refused whole, saying why; one with
// formulas whose results it does not really hold names the first such cell.
TEST_F(SpreadsheetReaderTest, WorkbooksThatCannotBeReadAsTheyShowAreRefusedSayingWhy)
{
    writeFile(path(QStringLiteral("protegida.xlsx")), encryptedXlsx());
    writeFile(path(QStringLiteral("antiga.xls")), xlsWithAnOlderCellRecord());
    writeFile(path(QStringLiteral("excel4.xls")), excel4Worksheet());
    writeXls(path(QStringLiteral("nulo.xls")), {{QStringLiteral("Calçados"), QStringLiteral("Ação") + QChar(0) + "Ltda"}});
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
        {"Excel::Writer::XLSX's formulas, with 0 for a result",
         savedWorkbook(QStringLiteral("formula_excel_writer_xlsx.xlsx")),
         formulasRefusal(QStringLiteral("formula_excel_writer_xlsx.xlsx"))},
        // .xls formulas that ask to be calculated when the book is opened, with 0 for a result.
        {"WriteExcel's formulas", savedWorkbook(QStringLiteral("formula_writeexcel.xls")),
         formulasRefusal(QStringLiteral("formula_writeexcel.xls"))},
        // Numbers (0) kept for formulas that make texts.
        {"LibreOffice's .xls with texts joined by a formula", savedWorkbook(QStringLiteral("formula_texto_libreoffice.xls")),
         QStringLiteral("A planilha formula_texto_libreoffice.xls tem fórmulas sem o resultado calculado, a primeira na "
                        "célula H2 da aba Plan1: abra-a no LibreOffice ou no Excel, recalcule tudo (Ctrl+Shift+F9 no "
                        "LibreOffice, Ctrl+Alt+F9 no Excel), salve-a e tente de novo.")},
        {"LibreOffice's .xls with UPPER() shared down a column",
         savedWorkbook(QStringLiteral("formula_texto_compartilhada_libreoffice.xls")),
         formulasRefusal(QStringLiteral("formula_texto_compartilhada_libreoffice.xls"))},
        // The empty text kept where ROUND() makes a number, asking nothing.
        {"xlwt's formulas", savedWorkbook(QStringLiteral("formula_xlwt.xls")),
         formulasRefusal(QStringLiteral("formula_xlwt.xls"))},
        // A name with accents kept as UTF-16 with its bytes swapped: "䌀愀氀" for "Cal".
        {"WriteExcel's formulas with their results given", savedWorkbook(QStringLiteral("formula_resultado_writeexcel.xls")),
         formulasRefusal(QStringLiteral("formula_resultado_writeexcel.xls"))},
        // Its FORMULA records numbered as Excel 4.0 had them, asking to be calculated.
        {"JExcelAPI's copy of a book with formulas", savedWorkbook(QStringLiteral("formula_jexcelapi.xls")),
         formulasRefusal(QStringLiteral("formula_jexcelapi.xls"))},
        {"a text that holds a NUL", path(QStringLiteral("nulo.xls")), damagedSpreadsheetMessage(path(QStringLiteral("nulo.xls")))},
        {"an OpenDocument spreadsheet", savedWorkbook(QStringLiteral("planilha_libreoffice.ods")),
         QStringLiteral("A planilha planilha_libreoffice.ods está no formato .ods, não suportado: salve-a como "
                        ".xlsx ou .xls.")},
        {"an encrypted .xlsx", path(QStringLiteral("protegida.xlsx")),
         QStringLiteral("A planilha protegida.xlsx está protegida por senha: salve-a sem senha e tente de novo.")},
        {"an .xls with a cell record of an older version", path(QStringLiteral("antiga.xls")),
         QStringLiteral("A planilha antiga.xls está no formato do Excel 2.1, antigo demais para ser lido: abra-a no "
                        "Excel ou no LibreOffice, salve-a como .xlsx ou .xls e tente de novo.")},
        {"Excel 4.0's worksheet", path(QStringLiteral("excel4.xls")),
         QStringLiteral("A planilha excel4.xls está no formato do Excel 4.0, antigo demais para ser lido: abra-a no "
                        "Excel ou no LibreOffice, salve-a como .xlsx ou .xls e tente de novo.")},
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
    EXPECT_EQ(spreadsheetNumberText(0.00001), QStringLiteral("0,00001"));
    EXPECT_EQ(spreadsheetNumberText(1.23e-11), QStringLiteral("1,23E-11"));
    EXPECT_EQ(spreadsheetNumberText(-1.5e-10), QStringLiteral("-1,5E-10"));
    EXPECT_EQ(spreadsheetNumberText(1e20), QStringLiteral("100000000000000000000"));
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

// The reader program is the one part that may fail on a damaged file: when it dies or answers
// garbage, the user reads that the file is damaged, with its name; when it takes more processor
// time than it may, stalls past the backstop or the system stops it for the processor time or
// memory it took, which of those limits the reading passed. Either way nothing is read. (Damaged
// workbooks themselves: tests/fuzz.)
TEST_F(SpreadsheetReaderTest, AReaderThatDiesHangsOrAnswersGarbageGivesNothing)
{
    writeXlsx(path(QStringLiteral("pedido.xlsx")), kSheet);
    const QString program = spreadsheetReaderProgram();
    const QString damaged = QStringLiteral("PLANILHA DANIFICADA OU ILEGÍVEL: pedido.xlsx");
    const QString outOfTime = QStringLiteral("A planilha pedido.xlsx passou do tempo de leitura: o leitor de planilhas "
                                             "tem 1,5 s de processamento para ler uma planilha.");
    const QString stalled =
        QStringLiteral("A planilha pedido.xlsx passou do tempo de leitura: o leitor de planilhas não terminou em 3 s.");
    const QString outOfMemory =
        QStringLiteral("A planilha pedido.xlsx passou do limite de memória do leitor de planilhas (3 GB).");
    // The real reader made slow: it hands on the beginning of its answer, then stalls.
    const QByteArray stalls = "\"" + QFile::encodeName(program) + "\" \"$1\" > \"$1.resposta\"\n"
                              "head -c 40 \"$1.resposta\"\nexec sleep 30";
    // The backstop on the clock is short where the reader stalls, and long where it spins, so that
    // on a busy machine its processor time, which runs slower than the clock there, is what stops it.
    constexpr int kStalls = 3000;
    constexpr int kSpins = 60000;
    const struct Case {
        const char *what;
        QByteArray script;
        QString message;
        int backstop = kStalls;
    } cases[] = {
        {"killed by a crash", "kill -SEGV $$", damaged},
        {"aborted", "kill -ABRT $$", damaged},
        {"ends with an error", "exit 3", damaged},
        {"answers garbage", "printf 'lixo'", damaged},
        {"answers garbage without end", "exec cat /dev/zero", damaged},
        {"announces more rows than a sheet holds", "printf 'RQPL\\002S\\377\\377\\377\\377\\001\\000\\000\\000FIM!'", damaged},
        {"cuts its answer short", "printf 'RQPL\\002L\\000\\000\\000\\000\\000\\000\\000\\000\\001\\000\\000\\000'", damaged},
        {"hangs", "exec sleep 30", stalled},
        {"reads slower than the backstop", stalls, stalled},
        {"spins without end", "while :; do :; done", outOfTime, kSpins},
        {"stopped for its processor time", "kill -XCPU $$", outOfTime},
        {"stopped by the system for the memory it took", "kill -KILL $$", outOfMemory},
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
        setSpreadsheetReader(fake, 1500, c.backstop);
        QElapsedTimer timer;
        timer.start();
        try {
            readSpreadsheet(path(QStringLiteral("pedido.xlsx")));
            ADD_FAILURE() << "read";
        } catch (const SpreadsheetError &error) {
            EXPECT_EQ(error.message(), c.message);
        }
        EXPECT_LT(timer.elapsed(), c.backstop + 7000) << "the reader was not stopped in time";
    }
    setSpreadsheetReader(program);
    EXPECT_EQ(readSpreadsheet(path(QStringLiteral("pedido.xlsx"))).rowCount(), 3);
}

} // namespace
} // namespace repquib::testing
