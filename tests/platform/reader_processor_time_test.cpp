// The reader program is bounded by its own processor time: on a machine too busy to give it the
// processor it reads a book within the cap all the same, later on the wall clock; and a book
// that takes more processor time than it may is refused as too large however slowly it goes.
#include "platform/spreadsheet_reader.h"
#include "tests/patience.h"
#include "tests/platform/spreadsheet_fixtures.h"
#include "tests/platform/children_processor_time.h"

#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include <sched.h>

namespace repquib::testing {
namespace {

// This thread and the programs it starts kept on the processor it runs on, shared with
// programs that keep that processor busy all the time.
class BusyProcessor {
public:
    explicit BusyProcessor(int busyPrograms)
    {
        sched_getaffinity(0, sizeof m_allowed, &m_allowed);
        cpu_set_t one;
        CPU_ZERO(&one);
        CPU_SET(sched_getcpu(), &one);
        m_pinned = sched_setaffinity(0, sizeof one, &one) == 0;
        for (int i = 0; m_pinned && i < busyPrograms; ++i) {
            m_busy.push_back(std::make_unique<QProcess>());
            m_busy.back()->start(QStringLiteral("/bin/sh"), {QStringLiteral("-c"), QStringLiteral("while :; do :; done")});
            m_pinned = m_busy.back()->waitForStarted(kPatienceMs);
        }
    }
    ~BusyProcessor()
    {
        for (const std::unique_ptr<QProcess> &busy : m_busy) {
            busy->kill();
            busy->waitForFinished(kPatienceMs);
        }
        sched_setaffinity(0, sizeof m_allowed, &m_allowed);
    }
    BusyProcessor(const BusyProcessor &) = delete;
    BusyProcessor &operator=(const BusyProcessor &) = delete;

    bool pinned() const { return m_pinned; }

private:
    cpu_set_t m_allowed{};
    bool m_pinned = false;
    std::vector<std::unique_ptr<QProcess>> m_busy;
};

// The reader's processor time set for a test (its wall clock as far as a test waits), and the
// usual limits back after it.
struct ReaderLimits {
    const QString program = spreadsheetReaderProgram();
    void set(int processorMs) const { setSpreadsheetReader(program, processorMs, kPatienceMs); }
    ~ReaderLimits() { setSpreadsheetReader(program); }
};

TEST(ReaderProcessorTime, AReaderSlowedByABusyMachineReadsABookWithinTheCap)
{
    QTemporaryDir dir;
    const QString book = dir.filePath(QStringLiteral("grande.xlsx"));
    SheetRows rows;
    for (int r = 0; r < 3000; ++r) {
        QVariantList row;
        for (int c = 0; c < 10; ++c)
            row << (c % 2 == 0 ? QVariant(QStringLiteral("item %1").arg(r)) : QVariant(r * 10 + c + 0.5));
        rows.push_back(row);
    }
    writeXlsx(book, rows);

    // What reading it costs the reader when it has a processor to itself.
    const qint64 before = childrenProcessorMs();
    ASSERT_EQ(readSpreadsheet(book).rowCount(), 3000);
    const qint64 cost = std::max<qint64>(childrenProcessorMs() - before, 1);

    const BusyProcessor busy(5); // the reader gets a sixth of the processor
    ASSERT_TRUE(busy.pinned());
    const ReaderLimits limits;
    // Three times its cost in processor time: six times that on the wall clock.
    limits.set(int(3 * cost));
    EXPECT_EQ(readSpreadsheet(book).rowCount(), 3000);

    // Given less processor time than the book takes, the reader is stopped for it, long before
    // the clock on the wall would.
    limits.set(1);
    try {
        readSpreadsheet(book);
        ADD_FAILURE() << "read";
    } catch (const SpreadsheetError &error) {
        EXPECT_EQ(error.message(), QStringLiteral("A planilha grande.xlsx passou do tempo de leitura: o leitor de "
                                                  "planilhas tem 0,001 s de processamento para ler uma planilha."));
    }
}

} // namespace
} // namespace repquib::testing
