#include "platform/spreadsheet_reader.h"
#include "tests/platform/spreadsheet_fixtures.h"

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

// Workbooks other programs saved, with formulas (ROUND, DATE, VLOOKUP on a second sheet),
// typed dates, a date with a time, empty cells between filled ones, inline and shared texts,
// parts named by absolute names, accents: every cell as the sheet shows it, in each file.
TEST_F(SpreadsheetReaderTest, WorkbooksSavedByOtherProgramsReadAsTheSheetShowsThem)
{
    const std::vector<QStringList> &expected = savedWorkbookCells();
    for (const QString &file : savedWorkbooks()) {
        SCOPED_TRACE(file.toStdString());
        const SpreadsheetGrid grid = readSpreadsheet(file);
        ASSERT_EQ(grid.rowCount(), int(expected.size()));
        ASSERT_EQ(grid.columnCount, int(expected[0].size()));
        for (int r = 0; r < grid.rowCount(); ++r) {
            for (int c = 0; c < grid.columnCount; ++c)
                EXPECT_EQ(grid.cell(r, c), expected[std::size_t(r)][c]) << "line " << r + 1 << " column " << c + 1;
        }
    }
}

// A workbook that cannot be read as the sheet shows it is refused whole, saying why.
TEST_F(SpreadsheetReaderTest, WorkbooksThatCannotBeReadAsTheyShowAreRefusedSayingWhy)
{
    const struct Case {
        const char *file;
        QString message;
    } cases[] = {
        {"formula_sem_resultado.xlsx",
         QStringLiteral("A planilha formula_sem_resultado.xlsx tem fórmulas sem o resultado calculado: abra-a no "
                        "Excel ou no LibreOffice, salve-a e tente de novo.")},
        {"planilha_libreoffice.ods",
         QStringLiteral("A planilha planilha_libreoffice.ods está no formato .ods, não suportado: salve-a como "
                        ".xlsx ou .xls.")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.file);
        try {
            readSpreadsheet(savedWorkbook(QString::fromLatin1(c.file)));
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
