// Mutations of valid workbooks through the real reader program: each is read whole or refused,
// and the reader itself ends well. A reader that dies, is killed, runs past its time or answers
// what is no answer fails the test: the program would only show "damaged" for it, and live on.
#include "platform/spreadsheet_reader.h"
#include "platform/spreadsheet_wire.h"
#include "platform/xls_cell_records.h"
#include "tests/fuzz/biff_records.h"
#include "tests/fuzz/mutation.h"
#include "tests/fuzz/zip_members.h"
#include "tests/platform/compound_file_writer.h"
#include "tests/platform/spreadsheet_fixtures.h"
#include "tests/test_files.h"

#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>

namespace repquib::testing {
namespace {

const SheetRows kOrderSheet{
    {QStringLiteral("CODIGO"), QStringLiteral("COR"), QStringLiteral("QTD"), QStringLiteral("PREÇO")},
    {QStringLiteral("A-10"), QStringLiteral("AZUL"), 12, 10.5},
    {QStringLiteral("B-20"), QVariant(), -3, 0.25},
    {QStringLiteral("Ação ç é"), QStringLiteral("VERDE"), 1e9, QStringLiteral("fim")},
};

// Longer than the reader takes on any sound file by far, even under the sanitizers on a loaded
// machine (the reader stops itself after 15 s of processor time).
constexpr int kReaderDeadlineMs = 60000;

// The reader program's verdict on one input: a grid of whole rows, or a refusal, answered by a
// reader that ended by itself with success.
void expectReadOrRefused(const QString &file, FuzzTally &tally, unsigned seed, int run)
{
    QProcess reader;
    reader.setStandardInputFile(QProcess::nullDevice());
    reader.start(spreadsheetReaderProgram(), {file});
    ASSERT_TRUE(reader.waitForStarted()) << reader.errorString().toStdString();
    if (!reader.waitForFinished(kReaderDeadlineMs)) {
        reader.kill();
        reader.waitForFinished();
        ADD_FAILURE() << "seed " << seed << " run " << run << ": the reader did not end";
        return;
    }
    const QByteArray errors = reader.readAllStandardError().right(4000);
    if (reader.exitStatus() != QProcess::NormalExit || reader.exitCode() != 0) {
        ADD_FAILURE() << "seed " << seed << " run " << run << ": the reader "
                      << (reader.exitStatus() == QProcess::CrashExit ? "died" : "failed") << " (" << reader.exitCode()
                      << ")\n" << errors.toStdString();
        return;
    }
    const std::optional<SpreadsheetAnswer> answer = decodeSpreadsheetAnswer(reader.readAllStandardOutput());
    if (!answer) {
        ADD_FAILURE() << "seed " << seed << " run " << run << ": the reader answered no answer";
        return;
    }
    if (const auto *grid = std::get_if<SpreadsheetGrid>(&*answer)) {
        for (const QStringList &row : grid->rows)
            ASSERT_EQ(row.size(), grid->columnCount) << "seed " << seed << " run " << run;
        ++tally.read;
    } else {
        ++tally.refused;
    }
}

class SpreadsheetFuzz : public ::testing::Test {
protected:
    QString path(const QString &name) const { return m_dir.filePath(name); }

    QByteArray goodXlsx()
    {
        writeXlsx(path(QStringLiteral("bom.xlsx")), kOrderSheet);
        return contentOf(path(QStringLiteral("bom.xlsx")));
    }

    QTemporaryDir m_dir;
};

TEST_F(SpreadsheetFuzz, ByteMutationsOfAWorkbookAreReadOrRefused)
{
    std::vector<std::pair<QString, QByteArray>> goods{{QStringLiteral("ruim.xlsx"), goodXlsx()}};
    writeXls(path(QStringLiteral("bom.xls")), kOrderSheet);
    goods.emplace_back(QStringLiteral("ruim.xls"), contentOf(path(QStringLiteral("bom.xls"))));
    // The workbooks other programs saved: formulas with their results, dates, inline texts.
    for (const QString &saved : savedWorkbooks())
        goods.emplace_back(QStringLiteral("ruim.") + QFileInfo(saved).suffix(), contentOf(saved));
    const FuzzPlan plan = fuzzPlan(120);
    Mutator mutate(plan.seed);
    FuzzTally tally;
    for (int run = 0; run < plan.runs; ++run) {
        const auto &[name, good] = goods[static_cast<std::size_t>(run) % goods.size()];
        // The signature mostly stays, so that the parsers themselves are reached.
        writeFile(path(name), mutate.bytes(good, run % 4 == 0 ? 0 : 8));
        expectReadOrRefused(path(name), tally, plan.seed, run);
    }
    tally.print("bytes", plan);
    EXPECT_GT(tally.refused, 0);
}

TEST_F(SpreadsheetFuzz, MutationsInsideTheZippedXmlMembersAreReadOrRefused)
{
    // This program's own workbook, LibreOffice's and a streaming generator's.
    std::vector<std::vector<ZipMember>> workbooks{unzipMembers(goodXlsx())};
    for (const QString &saved : savedWorkbooks()) {
        if (saved.endsWith(QLatin1String(".xlsx")))
            workbooks.push_back(unzipMembers(contentOf(saved)));
    }
    const FuzzPlan plan = fuzzPlan(120);
    Mutator mutate(plan.seed + 1);
    FuzzTally tally;
    for (int run = 0; run < plan.runs; ++run) {
        const std::vector<ZipMember> &members = workbooks[static_cast<std::size_t>(run) % workbooks.size()];
        std::vector<std::size_t> xmlMembers;
        for (std::size_t i = 0; i < members.size(); ++i) {
            if (members[i].name.endsWith(QLatin1String(".xml")) || members[i].name.endsWith(QLatin1String(".rels")))
                xmlMembers.push_back(i);
        }
        ASSERT_FALSE(xmlMembers.empty());
        std::vector<ZipMember> mutated = members;
        ZipMember &member = mutated[xmlMembers[static_cast<std::size_t>(mutate.below(static_cast<int>(xmlMembers.size())))]];
        member.content = mutate.xml(member.content);
        writeFile(path(QStringLiteral("ruim.xlsx")), zipMembers(mutated));
        expectReadOrRefused(path(QStringLiteral("ruim.xlsx")), tally, plan.seed, run);
    }
    tally.print("zipped xml", plan);
    EXPECT_GT(tally.refused, 0);
    EXPECT_GT(tally.read, 0);
}

TEST_F(SpreadsheetFuzz, RecordMutationsOfAnXlsAreReadOrRefused)
{
    // The .xls workbooks other programs saved, mutated record by record inside a sound compound
    // file, so that the reader gets past the container to them.
    std::vector<std::pair<QString, std::vector<BiffRecordBytes>>> streams;
    for (const QString &saved : savedWorkbooks() + formatWorkbooks()) {
        if (!saved.endsWith(QLatin1String(".xls")))
            continue;
        const QByteArray stream = xlsWorkbookStream(contentOf(saved));
        const bool biff5 = stream.size() > 6 && stream[5] == 0x05;
        streams.emplace_back(biff5 ? QStringLiteral("Book") : QStringLiteral("Workbook"), splitBiffRecords(stream));
    }
    const FuzzPlan plan = fuzzPlan(40);
    Mutator mutate(plan.seed + 3);
    FuzzTally tally;
    for (int run = 0; run < plan.runs; ++run) {
        const auto &[name, records] = streams[static_cast<std::size_t>(run) % streams.size()];
        writeFile(path(QStringLiteral("ruim.xls")), compoundFile({{name, mutateBiffRecords(records, mutate)}}));
        expectReadOrRefused(path(QStringLiteral("ruim.xls")), tally, plan.seed, run);
    }
    tally.print("xls records", plan);
    EXPECT_GT(tally.refused, 0);
}

// Workbooks known to upset the parsers: each is refused with a message naming it, and the
// program lives on. The first made the workbook parser abort the whole process.
TEST_F(SpreadsheetFuzz, KnownHostileWorkbooksAreRefusedNamingTheFile)
{
    const std::vector<ZipMember> members = unzipMembers(goodXlsx());
    const auto withMember = [&](const QString &name, const std::function<QByteArray(QByteArray)> &change) {
        std::vector<ZipMember> changed = members;
        bool found = false;
        for (ZipMember &member : changed) {
            if (member.name == name) {
                member.content = change(member.content);
                found = true;
            }
        }
        EXPECT_TRUE(found) << name.toStdString();
        return zipMembers(changed);
    };
    const struct Case {
        const char *what;
        QByteArray workbook;
        QString message;
    } cases[] = {
        {"an attribute left open in the shared strings",
         withMember(QStringLiteral("xl/sharedStrings.xml"),
                    [](QByteArray xml) {
                        const qsizetype quote = xml.indexOf('"', xml.indexOf("count=\"") + 7);
                        return xml.remove(quote, 1);
                    }),
         damagedSpreadsheetMessage(QStringLiteral("hostil.xlsx"))},
        {"four billion cell formats announced",
         withMember(QStringLiteral("xl/styles.xml"),
                    [](QByteArray xml) {
                        const qsizetype at = xml.indexOf("<cellXfs count=\"") + 16;
                        return xml.replace(at, xml.indexOf('"', at) - at, "4000000000");
                    }),
         QStringLiteral("A planilha hostil.xlsx passa do limite de 65.536 estilos (fontes, formatos de célula...) que o "
                        "sistema lê.")},
        {"a cell at the far corner of the sheet",
         withMember(QStringLiteral("xl/worksheets/sheet1.xml"),
                    [](QByteArray xml) {
                        return xml.replace("</sheetData>",
                                           "<row r=\"1048576\"><c r=\"XFD1048576\"><v>1</v></c></row></sheetData>");
                    }),
         QStringLiteral("A planilha hostil.xlsx passa do limite de 2.000.000 células, 1.048.576 linhas ou 16.384 colunas "
                        "que o sistema lê.")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        writeFile(path(QStringLiteral("hostil.xlsx")), c.workbook);
        try {
            readSpreadsheet(path(QStringLiteral("hostil.xlsx")));
            ADD_FAILURE() << "read";
        } catch (const SpreadsheetError &error) {
            EXPECT_EQ(error.message(), c.message);
        }
    }
}

// The reader's answer is trusted in nothing: whatever its bytes, an answer is taken whole or
// refused, and counts beyond the caps are refused before anything is made for them.
TEST_F(SpreadsheetFuzz, GarbledAnswersOfTheReaderAreTakenWholeOrRefused)
{
    SpreadsheetGrid grid;
    grid.columnCount = 3;
    grid.rows = {{QStringLiteral("CODIGO"), QStringLiteral("Ação"), QString()}, {QStringLiteral("1"), {}, {}}};
    const QByteArray good = encodeSpreadsheetAnswer(grid);
    const FuzzPlan plan = fuzzPlan(5000);
    Mutator mutate(plan.seed + 2);
    int taken = 0;
    for (int run = 0; run < plan.runs; ++run) {
        const std::optional<SpreadsheetAnswer> answer = decodeSpreadsheetAnswer(mutate.bytes(good));
        if (!answer)
            continue;
        ++taken;
        if (const auto *read = std::get_if<SpreadsheetGrid>(&*answer)) {
            for (const QStringList &row : read->rows)
                ASSERT_EQ(row.size(), read->columnCount) << "seed " << plan.seed << " run " << run;
        }
    }
    EXPECT_LT(taken, plan.runs);
}

} // namespace
} // namespace repquib::testing
