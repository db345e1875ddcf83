// .xls files whose container or records do not hold together: each is refused as damaged, at
// no more cost than the file's own size, and never read as a shorter sheet.
#include "platform/spreadsheet_reader.h"
#include "platform/spreadsheet_wire.h"
#include "platform/spreadsheet_parse_support.h"
#include "platform/xls_cell_records.h"
#include "tests/fuzz/biff_records.h"
#include "tests/peak_memory.h"
#include "tests/platform/compound_file_writer.h"
#include "tests/platform/document_properties.h"
#include "tests/platform/spreadsheet_fixtures.h"
#include "tests/test_files.h"

#include <QTemporaryDir>
#include <QtEndian>

#include <gtest/gtest.h>

#include <algorithm>
#include <ctime>
#include <limits>

namespace repquib::testing {
namespace {

double processorSeconds()
{
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return double(now.tv_sec) + double(now.tv_nsec) / 1e9;
}

// The workbook stream of LibreOffice's book, small enough for the mini stream.
QByteArray savedStream()
{
    return xlsWorkbookStream(contentOf(savedWorkbook(QStringLiteral("planilha_libreoffice.xls"))));
}

// How many times the file the reading may hold at its peak. Under AddressSanitizer freed blocks
// wait in its quarantine and every block carries its red zones, so the peak holds more than the
// reader does; a chain bounded only by its allocation table still takes twice that.
#if defined(__SANITIZE_ADDRESS__)
constexpr long kFileCopiesHeld = 8;
#else
constexpr long kFileCopiesHeld = 3;
#endif

// A sector chain that runs in a circle is refused when it comes back to a sector: reading it
// costs no more memory than the file, where a chain bounded only by the size of its allocation
// table took sixteen times the file for a looping mini stream.
TEST(DamagedXls, ChainsThatRunInACircleAreRefusedInBoundedMemoryAndTime)
{
    const QByteArray stream = savedStream();
    ASSERT_LT(stream.size(), 4096);
    QByteArray large = stream;
    large.append(8192 - stream.size(), '\0'); // in sectors of its own
    const struct Case {
        const char *what;
        QByteArray file;
    } cases[] = {
        // Four megabytes of mini allocation table, the workbook's chain in it turning back.
        {"a looping mini stream chain",
         compoundFile({{QStringLiteral("Workbook"), stream}}, {8000, true, false, 4096})},
        {"a looping sector chain", compoundFile({{QStringLiteral("Workbook"), large}, {QStringLiteral("Dados"), QByteArray(4 << 20, 'x')}},
                                                {0, false, true, 4096})},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(restartPeakMemory());
        const long before = peakMemoryKb();
        const double started = processorSeconds();
        try {
            xlsWorkbookStream(c.file);
            ADD_FAILURE() << "read";
        } catch (const SpreadsheetRefused &refused) {
            EXPECT_EQ(refused.why, SpreadsheetRefusal::Damaged);
        }
        EXPECT_LT(processorSeconds() - started, 1.0);
        EXPECT_LT(peakMemoryKb() - before, kFileCopiesHeld * c.file.size() / 1024) << "KB for a file of " << c.file.size() / 1024 << " KB";
    }
}

// Sound containers otherwise, each with one thing that does not hold: a mini stream for
// streams under another size than the one the format allows; a worksheet whose records stop
// before its end.
TEST(DamagedXls, ContainersAndSheetsThatDoNotHoldTogetherAreRefusedAsDamaged)
{
    const QByteArray stream = savedStream();
    std::vector<BiffRecordBytes> records = splitBiffRecords(stream);
    // The worksheet's records cut after its first few cells, or without the EOF that ends them.
    int bofs = 0;
    std::size_t cut = 0;
    while (cut < records.size() && !(bofs == 2 && records[cut].type == 0x00FD))
        bofs += records[cut++].type == 0x0809;
    ASSERT_LT(cut + 3, records.size());
    const std::vector<BiffRecordBytes> shortened(records.begin(), records.begin() + std::ptrdiff_t(cut + 3));
    std::vector<BiffRecordBytes> withoutEnd = records;
    auto end = withoutEnd.begin() + std::ptrdiff_t(cut);
    while (end != withoutEnd.end() && end->type != 0x000A)
        ++end;
    ASSERT_NE(end, withoutEnd.end());
    withoutEnd.erase(end); // the next sheet's records follow as if inside it
    const CompoundStream properties = documentPropertiesOf(savedWorkbook(QStringLiteral("planilha_libreoffice.xls")));

    QTemporaryDir dir;
    const struct Case {
        const char *what;
        QByteArray file;
    } cases[] = {
        {"a mini stream for streams under 2048 bytes",
         compoundFile({{QStringLiteral("Workbook"), stream}}, {0, false, false, 2048})},
        {"a worksheet cut short", compoundFile({{QStringLiteral("Workbook"), joinBiffRecords(shortened)}, properties})},
        {"a worksheet without its EOF",
         compoundFile({{QStringLiteral("Workbook"), joinBiffRecords(withoutEnd)}, properties})},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        const QString file = dir.filePath(QStringLiteral("danificada.xls"));
        writeFile(file, c.file);
        try {
            readSpreadsheet(file);
            ADD_FAILURE() << "read";
        } catch (const SpreadsheetError &error) {
            EXPECT_EQ(error.message(), damagedSpreadsheetMessage(file));
        }
    }
}

// A sheet of 3.000 lines written by xlwt, in a compound file whose allocation table takes more
// than one sector.
QByteArray largeBook(const QString &path)
{
    SheetRows rows;
    for (int line = 0; line < 3000; ++line)
        rows.push_back({QStringLiteral("REF-%1").arg(line), line * 1.5, QStringLiteral("camiseta modelo %1").arg(line)});
    writeXls(path, rows);
    return contentOf(path);
}

// A compound file whose header lists its second and third allocation table sectors the other
// way round: the workbook's chain runs through the sectors they tell of in another order, each
// once, read as lines out of their place where the table did not mark its own sectors as such.
TEST(DamagedXls, AnAllocationTableListedOutOfOrderIsRefused)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("trocada.xls"));
    QByteArray book = largeBook(file);
    ASSERT_GE(qFromLittleEndian<quint32>(book.constData() + 0x2C), 3u) << "sectors of allocation table";
    const QByteArray second = book.mid(0x50, 4);
    book.replace(0x50, 4, book.mid(0x54, 4));
    book.replace(0x54, 4, second);
    writeFile(file, book);
    try {
        const SpreadsheetGrid grid = readSpreadsheet(file);
        ADD_FAILURE() << "read: " << grid.rowCount() << " lines";
    } catch (const SpreadsheetError &error) {
        EXPECT_EQ(error.message(), damagedSpreadsheetMessage(file));
    }
}

// LibreOffice's (or gnumeric's) workbook stream changed record by record, in a book with the
// document properties they keep.
SpreadsheetGrid readStream(const std::vector<BiffRecordBytes> &records)
{
    const QByteArray stream = joinBiffRecords(records);
    return wholeSheet([&stream](SheetRowSink &rows) { return readXlsSheet(stream, rows, true); });
}

// The first sheet's first cell of a shared string (LABELSST): its position in the records.
std::size_t firstTextCell(const std::vector<BiffRecordBytes> &records)
{
    int bofs = 0;
    for (std::size_t at = 0; at < records.size(); ++at) {
        bofs += records[at].type == 0x0809;
        if (bofs == 2 && records[at].type == 0x00FD)
            return at;
    }
    ADD_FAILURE() << "no text cell";
    return 0;
}

// A workbook stream that names no sheet has lost its records: refused, where it read as an
// empty sheet. A cell whose records give it two texts (records that cross) is refused, where the
// later was read; a cell written again with the same text, as Spreadsheet::WriteExcel writes a
// cell a program writes twice, is read.
TEST(DamagedXls, AWorkbookWithoutASheetOrACellWithTwoTextsIsRefused)
{
    const std::vector<BiffRecordBytes> records = splitBiffRecords(savedStream());
    std::vector<BiffRecordBytes> unnamed;
    std::copy_if(records.begin(), records.end(), std::back_inserter(unnamed),
                 [](const BiffRecordBytes &record) { return record.type != 0x0085; });
    ASSERT_LT(unnamed.size(), records.size());

    const std::size_t cell = firstTextCell(records);
    std::vector<BiffRecordBytes> twice = records;
    twice.insert(twice.begin() + std::ptrdiff_t(cell) + 1, records[cell]);
    std::vector<BiffRecordBytes> crossed = twice;
    BiffRecordBytes &other = crossed[cell + 1];
    qToLittleEndian(qFromLittleEndian<quint32>(other.body.constData() + 6) + 1, other.body.data() + 6); // the next string
    pointSheetsAtTheirRecords(twice);
    pointSheetsAtTheirRecords(crossed);

    for (const auto &[what, changed] : {std::pair{"no BOUNDSHEET", unnamed}, std::pair{"a cell with two texts", crossed}}) {
        SCOPED_TRACE(what);
        try {
            readStream(changed);
            ADD_FAILURE() << "read";
        } catch (const SpreadsheetRefused &refused) {
            EXPECT_EQ(refused.why, SpreadsheetRefusal::Damaged);
        }
    }
    EXPECT_EQ(readStream(twice).rows, readStream(records).rows);
}

// A BIFF5 book (gnumeric's) whose first text cell is a formula's text result "ABC", its STRING
// record counting two bytes of the three it holds: refused naming the cell as a BIFF8 one is,
// where "AB" was read.
TEST(DamagedXls, ABiff5TextResultOfMoreBytesThanItCountsIsRefused)
{
    std::vector<BiffRecordBytes> records = splitBiffRecords(
        xlsWorkbookStream(contentOf(savedWorkbook(QStringLiteral("planilha_gnumeric_biff5.xls")))));
    int bofs = 0;
    std::size_t label = 0;
    for (std::size_t at = 0; at < records.size() && !label; ++at) {
        bofs += records[at].type == 0x0809;
        if (bofs == 2 && records[at].type == 0x0204)
            label = at;
    }
    ASSERT_NE(label, 0u);
    const QByteArray place = records[label].body.left(6); // line, column, format
    // The result marked as a text (0xFFFF at its end), no options, the tokens ="ABC".
    QByteArray formula = place + QByteArray("\x00\x00\x00\x00\x00\x00\xFF\xFF", 8) + QByteArray(6, '\0');
    const QByteArray tokens("\x17\x03" "ABC", 5);
    formula += char(tokens.size());
    formula += '\0';
    formula += tokens;
    const auto text = [](quint16 counted) {
        QByteArray body(2, '\0');
        qToLittleEndian(counted, body.data());
        return body + "ABC";
    };
    const QString cell = cellReference(qFromLittleEndian<quint16>(place.constData()), qFromLittleEndian<quint16>(place.constData() + 2));
    for (const quint16 counted : {3, 2}) {
        SCOPED_TRACE(counted);
        std::vector<BiffRecordBytes> changed = records;
        changed[label] = {0x0006, formula};
        changed.insert(changed.begin() + std::ptrdiff_t(label) + 1, {0x0207, text(counted)});
        pointSheetsAtTheirRecords(changed);
        try {
            const SpreadsheetGrid grid = readStream(changed);
            EXPECT_EQ(counted, 3);
            EXPECT_TRUE(std::any_of(grid.rows.begin(), grid.rows.end(),
                                    [](const QStringList &row) { return row.contains(QStringLiteral("ABC")); }));
        } catch (const SpreadsheetRefused &refused) {
            EXPECT_EQ(counted, 2);
            EXPECT_EQ(refused.why, SpreadsheetRefusal::Formulas);
            EXPECT_EQ(refused.cell, cell);
        }
    }
}

// Records of a book that contradict one another, or a cell that holds what no cell can: each
// refused as damaged, where it read as data: CODEPAGE records that disagree (the texts were
// decoded by the last: "CalÁados AÁ„o" for "Calçados Ação"), a cell given the empty text and then
// another (the other was kept), a number cell of NaN or an infinity (read as an empty cell), a
// BOUNDSHEET that points at the workbook's globals (read as an empty sheet). The same code page
// given again reads, as does the book itself.
TEST(DamagedXls, RecordsThatContradictOneAnotherOrCellsThatHoldNoValueAreRefused)
{
    const std::vector<BiffRecordBytes> records = splitBiffRecords(savedStream());
    const std::size_t codePage = std::size_t(std::find_if(records.begin(), records.end(), [](const BiffRecordBytes &r) {
                                                 return r.type == 0x0042;
                                             }) - records.begin());
    ASSERT_LT(codePage, records.size());
    const std::size_t cell = firstTextCell(records);
    const auto inserted = [&records](std::size_t before, BiffRecordBytes added) {
        std::vector<BiffRecordBytes> changed = records;
        changed.insert(changed.begin() + std::ptrdiff_t(before), std::move(added));
        pointSheetsAtTheirRecords(changed);
        return changed;
    };
    QByteArray otherPage(2, '\0');
    qToLittleEndian(quint16(1252), otherPage.data());
    // The first text cell's place with no characters (their count, then the flags byte).
    const QByteArray emptyLabel = records[cell].body.left(6) + QByteArray(3, '\0');
    // A number in the first text cell's line, column U.
    const auto numberCell = [&records, cell](double value) {
        QByteArray body = records[cell].body.left(6);
        qToLittleEndian(quint16(20), body.data() + 2);
        QByteArray bits(8, '\0');
        qToLittleEndian(value, bits.data());
        return BiffRecordBytes{0x0203, body + bits};
    };
    std::vector<BiffRecordBytes> atGlobals = records;
    pointSheetsAtTheirRecords(atGlobals);
    for (BiffRecordBytes &record : atGlobals) {
        if (record.type == 0x0085) {
            qToLittleEndian(quint32(0), record.body.data());
            break;
        }
    }
    const struct Case {
        const char *what;
        std::vector<BiffRecordBytes> records;
    } cases[] = {
        {"CODEPAGE records that disagree", inserted(codePage + 1, {0x0042, otherPage})},
        {"a cell given the empty text and then another", inserted(cell, {0x0204, emptyLabel})},
        {"a number cell of NaN", inserted(cell + 1, numberCell(std::numeric_limits<double>::quiet_NaN()))},
        {"a number cell of an infinity", inserted(cell + 1, numberCell(-std::numeric_limits<double>::infinity()))},
        {"a BOUNDSHEET that points at the globals", atGlobals},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        try {
            const SpreadsheetGrid grid = readStream(c.records);
            ADD_FAILURE() << "read: " << grid.rowCount() << " lines";
        } catch (const SpreadsheetRefused &refused) {
            EXPECT_EQ(refused.why, SpreadsheetRefusal::Damaged);
        }
    }
    EXPECT_EQ(readStream(inserted(codePage + 1, records[codePage])).rows, readStream(records).rows);
    const int line = qFromLittleEndian<quint16>(records[cell].body.constData());
    EXPECT_EQ(readStream(inserted(cell + 1, numberCell(2.5))).cell(line, 20), QStringLiteral("2,5"));
}

// LibreOffice's workbook stream laid out so that its sheet's BOUNDSHEET record and the
// workbook's records after it fill a sector of 512 bytes of their own, the sheet's records
// beginning with the next one (the records of its second sheet, which no BOUNDSHEET names now,
// are passed over), in a compound file whose mini stream's chain skips that sector: the
// workbook's records run on from the sector before into the sheet's, with no sheet named, and
// the stream's last bytes come from the summary after it.
QByteArray miniStreamSkippingTheSheetsName()
{
    constexpr qsizetype kSector = 512;
    std::vector<BiffRecordBytes> records = splitBiffRecords(savedStream());
    const auto bytesOf = [](auto first, auto last) {
        qsizetype bytes = 0;
        for (auto record = first; record != last; ++record)
            bytes += 4 + record->body.size();
        return bytes;
    };
    const auto isType = [](quint16 type) { return [type](const BiffRecordBytes &record) { return record.type == type; }; };
    auto named = std::find_if(records.begin(), records.end(), isType(0x0085));
    records.erase(std::find_if(named + 1, records.end(), isType(0x0085)));
    // Records of no meaning to a reader (INTERFACEEND) fill up to the sectors' ends.
    const qsizetype before = bytesOf(records.begin(), named);
    const qsizetype namedAt = (before + 4 + kSector - 1) / kSector * kSector;
    named = records.insert(named, {0x00E2, QByteArray(namedAt - before - 4, '\0')}) + 1;
    const auto end = std::find_if(named, records.end(), isType(0x000A));
    const qsizetype rest = kSector - bytesOf(named, end + 1) - 4;
    EXPECT_GE(rest, 0);
    records.insert(end, {0x00E2, QByteArray(std::max<qsizetype>(rest, 0), '\0')});
    pointSheetsAtTheirRecords(records);
    const QByteArray stream = joinBiffRecords(records);
    EXPECT_LT(stream.size(), 4096); // in the mini stream, from its start

    // The book's summary after it in the mini stream, as LibreOffice keeps it there too.
    QByteArray file = compoundFile({{QStringLiteral("Workbook"), stream},
                                    {QStringLiteral("\x05SummaryInformation"), QByteArray(kSector, '\0')}});
    const auto u32 = [&file](qsizetype at) { return qFromLittleEndian<quint32>(file.constData() + at); };
    const auto fatEntry = [&](quint32 sector) { // where the allocation table says what follows the sector
        return (qsizetype(u32(0x4C + 4 * qsizetype(sector / 128))) + 1) * kSector + qsizetype(sector % 128) * 4;
    };
    quint32 previous = u32((qsizetype(u32(0x30)) + 1) * kSector + 0x74); // the root entry's first sector
    for (qsizetype at = 2 * kSector; at <= namedAt; at += kSector)
        previous = u32(fatEntry(previous));
    const quint32 skipped = u32(fatEntry(previous));
    qToLittleEndian(u32(fatEntry(skipped)), file.data() + fatEntry(previous));
    return file;
}

// A compound file whose mini stream's chain skips a sector, and so does not hold the size its
// root entry gives, is refused as damaged, where its sheet of four lines read as an empty one.
TEST(DamagedXls, AMiniStreamWhoseChainSkipsASectorIsRefused)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("pulada.xls"));
    writeFile(file, miniStreamSkippingTheSheetsName());
    try {
        const SpreadsheetGrid grid = readSpreadsheet(file);
        ADD_FAILURE() << "read: " << grid.rowCount() << " x " << grid.columnCount;
    } catch (const SpreadsheetError &error) {
        EXPECT_EQ(error.message(), damagedSpreadsheetMessage(file));
    }
}

// A sheet whose DIMENSIONS record says it reaches line 62.500 and column Z gives the grid its
// cells reach: four lines to column M, as a run over it lists four lines.
TEST(DamagedXls, ASheetDeclaredLargerThanItsCellsEndsAtItsLastCell)
{
    std::vector<BiffRecordBytes> records = splitBiffRecords(savedStream());
    int bofs = 0;
    int declared = 0;
    for (BiffRecordBytes &record : records) {
        bofs += record.type == 0x0809;
        if (bofs == 2 && record.type == 0x0200) { // the first sheet's: first and last line + 1, columns
            qToLittleEndian(quint32(62500), record.body.data() + 4);
            qToLittleEndian(quint16(26), record.body.data() + 10);
            ++declared;
        }
    }
    ASSERT_EQ(declared, 1);
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("declarada.xls"));
    writeFile(file, compoundFile({{QStringLiteral("Workbook"), joinBiffRecords(records)},
                                  documentPropertiesOf(savedWorkbook(QStringLiteral("planilha_libreoffice.xls")))}));
    expectCells(file, savedWorkbookCells());
}

} // namespace
} // namespace repquib::testing
