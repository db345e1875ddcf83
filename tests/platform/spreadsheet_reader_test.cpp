#include "platform/spreadsheet_reader.h"
#include "tests/platform/spreadsheet_fixtures.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <random>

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

// Truncated and garbled copies of a good workbook: each is read or refused with
// SpreadsheetError, never anything else.
void mutate(const QByteArray &good, const QString &target, int seed)
{
    std::mt19937 random(static_cast<unsigned>(seed));
    QByteArray bytes = good;
    if (seed % 3 == 0) {
        bytes.truncate(static_cast<qsizetype>(random() % static_cast<unsigned>(good.size())));
    } else {
        const int changes = 1 + static_cast<int>(random() % 16);
        for (int i = 0; i < changes; ++i) {
            // Keep the signature most of the time, so the parsers themselves are reached.
            const auto at = 8 + static_cast<qsizetype>(random() % static_cast<unsigned>(good.size() - 8));
            bytes[at] = static_cast<char>(random() & 0xFF);
        }
    }
    QFile file(target);
    file.open(QIODevice::WriteOnly | QIODevice::Truncate);
    file.write(bytes);
}

void expectReadOrRefused(const QByteArray &good, const QString &target, int count)
{
    int refused = 0;
    for (int seed = 0; seed < count; ++seed) {
        mutate(good, target, seed);
        try {
            const SpreadsheetGrid grid = readSpreadsheet(target);
            for (const QStringList &row : grid.rows)
                ASSERT_EQ(row.size(), grid.columnCount);
        } catch (const SpreadsheetError &) {
            ++refused;
        } catch (const std::exception &error) {
            ADD_FAILURE() << "seed " << seed << ": " << error.what();
        }
    }
    EXPECT_GT(refused, 0);
}

QByteArray contentOf(const QString &file)
{
    QFile f(file);
    f.open(QIODevice::ReadOnly);
    return f.readAll();
}

TEST_F(SpreadsheetReaderTest, DamagedXlsxIsReadOrRefused)
{
    writeXlsx(path(QStringLiteral("bom.xlsx")), kSheet);
    expectReadOrRefused(contentOf(path(QStringLiteral("bom.xlsx"))), path(QStringLiteral("ruim.xlsx")), 300);
}

TEST_F(SpreadsheetReaderTest, DamagedXlsIsReadOrRefused)
{
    if (!writeXls(path(QStringLiteral("bom.xls")), kSheet))
        GTEST_SKIP() << "python3-xlwt is not installed";
    expectReadOrRefused(contentOf(path(QStringLiteral("bom.xls"))), path(QStringLiteral("ruim.xls")), 300);
}

} // namespace
} // namespace repquib::testing
