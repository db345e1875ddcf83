// The workbook parsers called in this process on mutated workbooks, where the sanitizers watch
// them (the tests' own reader program runs them apart: spreadsheet_fuzz_test.cpp): the .xlsx
// sheet parser on books whose XML parts were mutated and zipped again, the reader of .xls
// records on workbook streams mutated record by record and on compound files mutated byte by
// byte or made to lie (chains in a circle among them). Each input gives whole cells or a
// refusal within a bound of processor time by the size of its sheet; anything else (a crash, a
// sanitizer's report, another exception, cells out of shape, an input that takes longer or does
// not end) is a finding.
#include "platform/spreadsheet_parse_support.h"
#include "platform/spreadsheet_wire.h"
#include "platform/xls_cell_records.h"
#include "platform/xlsx_sheet_parser.h"
#include "tests/fuzz/biff_records.h"
#include "tests/fuzz/compound_mutation.h"
#include "tests/fuzz/mutation.h"
#include "tests/fuzz/processor_watchdog.h"
#include "tests/fuzz/zip_members.h"
#include "tests/platform/spreadsheet_fixtures.h"
#include "tests/test_files.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

namespace repquib::testing {
namespace {

// The sheet of a book, noting in `cells` how many cells it declares as soon as its parser says.
SpreadsheetGrid xlsxGrid(const QByteArray &book, long long &cells)
{
    return wholeSheet([&](SheetRowSink &rows) {
        const SheetSize size = readXlsxSheet(book, rows);
        cells = size.rows * size.columns;
        return size;
    });
}

// `documentProperties`: whether the file the stream is of keeps them (xlsKeepsDocumentProperties()).
SpreadsheetGrid xlsGrid(const QByteArray &workbookStream, long long &cells, bool documentProperties)
{
    return wholeSheet([&](SheetRowSink &rows) {
        const SheetSize size = readXlsSheet(workbookStream, rows, documentProperties);
        cells = size.rows * size.columns;
        return size;
    });
}

// What reading one input may take of this process's processor time (which a busy machine does
// not stretch): a few seconds for its records, and so much for each cell of the sheet it
// declares, for which the grid is made and encoded as the reader program answers it, under the
// sanitizers too. An input that takes more is a finding; one that does not end is stopped when
// it has taken what an input at the caps may.
constexpr double kInputSeconds = 3;
constexpr double kSecondsPerCell = 5e-6;

double inputBound(long long cells)
{
    return kInputSeconds + kSecondsPerCell * static_cast<double>(std::max(cells, 0LL));
}

// Runs a parser on one input, which notes the cells its sheet declares: whole cells or a
// refusal, within the input's bound. A busy machine stretches processor time too, if less than
// the clock (other runs share the caches and the cores' time): an input over its bound is read
// twice more and judged by the least time a reading took, which a parser that truly costs so
// much takes every time.
void expectParsedOrRefused(const std::function<void(long long &)> &parse, FuzzTally &tally, unsigned seed, int run)
{
    static ProcessorWatchdog watchdog(inputBound(kMaxSpreadsheetCells));
    long long cells = 0;
    const auto timed = [&](bool first) {
        watchdog.arm(seed, run);
        const double start = processProcessorSeconds();
        try {
            parse(cells);
            tally.read += first ? 1 : 0;
        } catch (const SpreadsheetRefused &) {
            tally.refused += first ? 1 : 0;
        } catch (const std::exception &error) {
            if (first)
                ADD_FAILURE() << "seed " << seed << " run " << run << ": " << error.what();
        }
        watchdog.disarm();
        return processProcessorSeconds() - start;
    };
    double taken = timed(true);
    for (int again = 0; again < 2 && taken > inputBound(cells); ++again)
        taken = std::min(taken, timed(false));
    EXPECT_LE(taken, inputBound(cells)) << "seed " << seed << " run " << run << ": " << taken << " s of processor time for "
                                        << cells << " cells declared";
}

// Cells as the reader program hands them on: every row as wide as the grid, within the caps,
// and through the pipe's encoding whole.
void expectWholeGrid(const SpreadsheetGrid &grid, unsigned seed, int run)
{
    ASSERT_LE(static_cast<long long>(grid.rowCount()) * grid.columnCount, kMaxSpreadsheetCells);
    for (const QStringList &row : grid.rows)
        ASSERT_EQ(row.size(), grid.columnCount) << "seed " << seed << " run " << run;
    const std::optional<SpreadsheetAnswer> answer = decodeSpreadsheetAnswer(encodeSpreadsheetAnswer(grid));
    ASSERT_TRUE(answer && std::holds_alternative<SpreadsheetGrid>(*answer)) << "seed " << seed << " run " << run;
    EXPECT_EQ(std::get<SpreadsheetGrid>(*answer).rowCount(), grid.rowCount());
}

TEST(WorkbookParserFuzz, XlsxSheetsWithMutatedXmlPartsGiveWholeCellsOrARefusal)
{
    QTemporaryDir dir;
    const QString own = dir.filePath(QStringLiteral("pedido.xlsx"));
    writeXlsx(own, {{QStringLiteral("CODIGO"), QStringLiteral("QTD")}, {QStringLiteral("A-10"), 12.5}});
    std::vector<std::vector<ZipMember>> books;
    for (const QString &file : QStringList{own} + savedWorkbooks() + formatWorkbooks()) {
        if (file.endsWith(QLatin1String(".xlsx")))
            books.push_back(unzipMembers(contentOf(file)));
    }
    long long declared = 0;
    for (const std::vector<ZipMember> &members : books)
        ASSERT_NO_THROW(xlsxGrid(zipMembers(members), declared)) << "a seed book is refused as it stands";

    const FuzzPlan plan = fuzzPlan(400);
    Mutator mutate(plan.seed + 10);
    FuzzTally tally;
    for (int run = 0; run < plan.runs; ++run) {
        std::vector<ZipMember> members = books[static_cast<std::size_t>(run) % books.size()];
        std::vector<std::size_t> xml;
        for (std::size_t i = 0; i < members.size(); ++i) {
            if (members[i].name.endsWith(QLatin1String(".xml")) || members[i].name.endsWith(QLatin1String(".rels")))
                xml.push_back(i);
        }
        // Mostly one part, now and then several.
        const int parts = mutate.below(4) == 0 ? 2 + mutate.below(3) : 1;
        for (int p = 0; p < parts; ++p) {
            ZipMember &member = members[xml[static_cast<std::size_t>(mutate.below(static_cast<int>(xml.size())))]];
            member.content = mutate.xml(member.content);
        }
        const QByteArray book = zipMembers(members, ZipCompression::Store);
        expectParsedOrRefused([&](long long &cells) { expectWholeGrid(xlsxGrid(book, cells), plan.seed, run); }, tally,
                              plan.seed, run);
        if (::testing::Test::HasFatalFailure())
            return;
    }
    tally.print("xlsx parts", plan);
    EXPECT_GT(tally.read, 0);
    EXPECT_GT(tally.refused, 0);
}

// .xls books whose formulas' results hang on what the tokens make or on other cells: texts of
// two characters in UTF-16, a formula shared by a range giving the empty text, and kana in an
// Excel 95 book in UTF-16.
QStringList formulaTextWorkbooks()
{
    return savedWorkbooks({QStringLiteral("formula_dois_caracteres_libreoffice.xls"),
                           QStringLiteral("formula_dois_caracteres_gnumeric.xls"),
                           QStringLiteral("formula_vazia_compartilhada_libreoffice.xls"),
                           QStringLiteral("nomes_japoneses_gnumeric_biff5_unicode.xls")});
}

TEST(WorkbookParserFuzz, XlsWorkbooksWithMutatedRecordsGiveCellsOrARefusal)
{
    std::vector<QByteArray> files;
    for (const QString &file : savedWorkbooks() + formatWorkbooks() + formulaTextWorkbooks()) {
        if (file.endsWith(QLatin1String(".xls")))
            files.push_back(contentOf(file));
    }
    std::vector<std::vector<BiffRecordBytes>> streams;
    std::vector<bool> properties;
    long long declared = 0;
    for (const QByteArray &file : files) {
        properties.push_back(xlsKeepsDocumentProperties(file));
        ASSERT_NO_THROW(xlsGrid(xlsWorkbookStream(file), declared, properties.back()))
            << "a seed workbook is refused as it stands";
        streams.push_back(splitBiffRecords(xlsWorkbookStream(file)));
    }

    const FuzzPlan plan = fuzzPlan(1500);
    Mutator mutate(plan.seed + 11);
    FuzzTally tally;
    for (int run = 0; run < plan.runs; ++run) {
        const std::size_t seed = static_cast<std::size_t>(run) % streams.size();
        // One input in four is the whole file mutated, so that the compound file is read too.
        if (run % 4 == 3) {
            const QByteArray file = mutate.bytes(files[seed], 8);
            expectParsedOrRefused(
                [&](long long &cells) {
                    expectWholeGrid(xlsGrid(xlsWorkbookStream(file), cells, properties[seed]), plan.seed, run);
                },
                tally,
                plan.seed, run);
        } else {
            const QByteArray stream = mutateBiffRecords(streams[seed], mutate);
            expectParsedOrRefused(
                [&](long long &cells) { expectWholeGrid(xlsGrid(stream, cells, properties[seed]), plan.seed, run); }, tally,
                plan.seed, run);
        }
    }
    tally.print("xls records", plan);
    EXPECT_GT(tally.read, 0);
    EXPECT_GT(tally.refused, 0);
}

TEST(WorkbookParserFuzz, XlsCompoundFilesMadeToLieGiveCellsOrARefusal)
{
    std::vector<QByteArray> files;
    for (const QString &file : savedWorkbooks() + formatWorkbooks()) {
        if (file.endsWith(QLatin1String(".xls")))
            files.push_back(contentOf(file));
    }
    const FuzzPlan plan = fuzzPlan(400);
    Mutator mutate(plan.seed + 12);
    FuzzTally tally;
    for (int run = 0; run < plan.runs; ++run) {
        const QByteArray file = mutateCompoundFile(files[static_cast<std::size_t>(run) % files.size()], mutate);
        expectParsedOrRefused(
            [&](long long &cells) {
                expectWholeGrid(xlsGrid(xlsWorkbookStream(file), cells, xlsKeepsDocumentProperties(file)), plan.seed, run);
            },
            tally, plan.seed, run);
    }
    tally.print("compound files", plan);
    EXPECT_GT(tally.read, 0);
    EXPECT_GT(tally.refused, 0);
}

} // namespace
} // namespace repquib::testing

