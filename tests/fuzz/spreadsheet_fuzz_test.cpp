// Mutations of valid workbooks through the real reader: each is read whole or refused with a
// message, and the program (this test process) lives on, whatever the parsers in the reader
// program do with it.
#include "platform/spreadsheet_reader.h"
#include "platform/spreadsheet_wire.h"
#include "tests/fuzz/mutation.h"
#include "tests/fuzz/zip_members.h"
#include "tests/platform/spreadsheet_fixtures.h"
#include "tests/test_files.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>

namespace repquib::testing {
namespace {

const SheetRows kOrderSheet{
    {QStringLiteral("CODIGO"), QStringLiteral("COR"), QStringLiteral("QTD"), QStringLiteral("PREÇO")},
    {QStringLiteral("A-10"), QStringLiteral("AZUL"), 12, 10.5},
    {QStringLiteral("B-20"), QVariant(), -3, 0.25},
    {QStringLiteral("Ação ç é"), QStringLiteral("VERDE"), 1e9, QStringLiteral("fim")},
};

// What a series came to.
struct Tally {
    int read = 0;
    int refused = 0;

    void print(const char *what, const FuzzPlan &plan) const
    {
        std::printf("%s: %d runs from seed %u, %d read, %d refused\n", what, plan.runs, plan.seed, read, refused);
    }
};

// The reader's verdict on one input: a grid of whole rows, or a refusal with a message.
void expectReadOrRefused(const QString &file, Tally &tally, unsigned seed, int run)
{
    try {
        const SpreadsheetGrid grid = readSpreadsheet(file);
        for (const QStringList &row : grid.rows)
            ASSERT_EQ(row.size(), grid.columnCount) << "seed " << seed << " run " << run;
        ++tally.read;
    } catch (const SpreadsheetError &error) {
        EXPECT_FALSE(error.message().isEmpty()) << "seed " << seed << " run " << run;
        ++tally.refused;
    } catch (const std::exception &error) {
        ADD_FAILURE() << "seed " << seed << " run " << run << ": " << error.what();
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
    if (writeXls(path(QStringLiteral("bom.xls")), kOrderSheet))
        goods.emplace_back(QStringLiteral("ruim.xls"), contentOf(path(QStringLiteral("bom.xls"))));
    // The workbooks other programs saved: formulas with their results, dates, inline texts.
    for (const QString &saved : savedWorkbooks())
        goods.emplace_back(QStringLiteral("ruim.") + QFileInfo(saved).suffix(), contentOf(saved));
    const FuzzPlan plan = fuzzPlan(120);
    Mutator mutate(plan.seed);
    Tally tally;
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
    Tally tally;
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
        expectReadOrRefused(path(QStringLiteral("ruim.xlsx")), tally, plan.seed + 1, run);
    }
    tally.print("zipped xml", plan);
    EXPECT_GT(tally.refused, 0);
    EXPECT_GT(tally.read, 0);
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
         QStringLiteral("A planilha hostil.xlsx é grande demais para ser lida.")},
        {"a cell at the far corner of the sheet",
         withMember(QStringLiteral("xl/worksheets/sheet1.xml"),
                    [](QByteArray xml) {
                        return xml.replace("</sheetData>",
                                           "<row r=\"1048576\"><c r=\"XFD1048576\"><v>1</v></c></row></sheetData>");
                    }),
         QStringLiteral("A planilha hostil.xlsx é grande demais para ser lida.")},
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
                ASSERT_EQ(row.size(), read->columnCount) << "seed " << plan.seed + 2 << " run " << run;
        }
    }
    EXPECT_LT(taken, plan.runs);
}

} // namespace
} // namespace repquib::testing
