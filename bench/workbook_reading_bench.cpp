// Reading workbooks: the reader program on books of 20,000, 100,000 and 1,000,000 cells, .xlsx
// (written by libxlsxwriter) and .xls (by Python's xlwt), on 120,000 lines of text formulas its
// judge works out (600,000 cells) and 2,000,000 distinct texts of 60 characters (both .xlsx
// written as a program that calculates keeps them), and on an Excel 95 book in UTF-16 that
// gives its code page in 16,000 CODEPAGE records (each once read the whole stream again), beside
// gnumeric's ssconvert turning the same files into CSV (its twin, "_Raw"). Each reports the processor time of the process it
// runs as its time and the most memory that process held (peak_MB). Without ssconvert (the
// gnumeric package, not installed with the tests) the twin says so in its label and measures
// nothing.
#include "bench/benchmark_registration.h"
#include "bench/child_cost.h"
#include "bench/data_size.h"
#include "platform/spreadsheet_wire.h"
#include "tests/platform/compound_file_writer.h"
#include "tests/platform/generated_books.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtEndian>

#include <benchmark/benchmark.h>

#include <xlsxwriter.h>

#include <map>
#include <stdexcept>

namespace {

using namespace repquib;

// Twenty columns a line: codes, descriptions, colours, quantities, prices, dates, percentages.
constexpr int kColumns = 20;

// Xlsx and Xls: the twenty columns below; XlsxTextFormulas: lines of a name and four text formulas
// of it (=A, =A&"-x", =UPPER(A), =B&C) whose results the reader's judge works out and compares;
// XlsxLongTexts: distinct texts of 60 characters, ten to a line.
enum class Format { Xlsx, Xls, XlsxTextFormulas, XlsxLongTexts };

// The text or number of a cell, as the writers below write it.
QString cellText(int row, int column)
{
    switch (column % 10) {
    case 0: return QStringLiteral("REF-%1").arg(row);
    case 1: return QStringLiteral("camiseta modelo %1 cor %2").arg(row).arg(column);
    case 2: {
        static const char *const colours[] = {"AZUL", "VERDE", "PRETO", "BRANCO"};
        return QString::fromLatin1(colours[row % 4]);
    }
    default: return {};
    }
}

double cellNumber(int row, int column)
{
    switch (column % 10) {
    case 3: case 4: case 5: return row * 3 + column;   // quantities
    case 6: case 7: return (row % 1000) / 7.0 + column; // prices
    case 8: return 46000 + row % 400;                  // a date
    default: return (row % 100) / 1000.0;              // a percentage
    }
}

void writeXlsx(const QString &path, int rows)
{
    lxw_workbook_options options{};
    options.constant_memory = LXW_TRUE;
    const QByteArray name = QFile::encodeName(path);
    lxw_workbook *book = workbook_new_opt(name.constData(), &options);
    lxw_worksheet *sheet = workbook_add_worksheet(book, "Plan1");
    lxw_format *date = workbook_add_format(book);
    format_set_num_format(date, "dd/mm/yyyy");
    lxw_format *percent = workbook_add_format(book);
    format_set_num_format(percent, "0.0%");
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < kColumns; ++c) {
            const auto row = static_cast<lxw_row_t>(r);
            const auto column = static_cast<lxw_col_t>(c);
            if (c % 10 < 3)
                worksheet_write_string(sheet, row, column, cellText(r, c).toUtf8().constData(), nullptr);
            else
                worksheet_write_number(sheet, row, column, cellNumber(r, c), c % 10 == 8 ? date : c % 10 == 9 ? percent : nullptr);
        }
    }
    if (workbook_close(book) != LXW_NO_ERROR)
        throw std::runtime_error("the .xlsx book was not written");
}

// The same cells through xlwt (Debian's python3-xlwt, which the tests install).
void writeXls(const QString &path, int rows)
{
    const QString script = QStringLiteral(
        "import sys, xlwt\n"
        "rows = int(sys.argv[2])\n"
        "book = xlwt.Workbook(encoding='utf-8')\n"
        "sheet = book.add_sheet('Plan1')\n"
        "date = xlwt.easyxf(num_format_str='dd/mm/yyyy')\n"
        "percent = xlwt.easyxf(num_format_str='0.0%')\n"
        "colours = ['AZUL', 'VERDE', 'PRETO', 'BRANCO']\n"
        "for r in range(rows):\n"
        "    for c in range(%1):\n"
        "        k = c % 10\n"
        "        if k == 0: sheet.write(r, c, 'REF-%d' % r)\n"
        "        elif k == 1: sheet.write(r, c, 'camiseta modelo %d cor %d' % (r, c))\n"
        "        elif k == 2: sheet.write(r, c, colours[r % 4])\n"
        "        elif k in (3, 4, 5): sheet.write(r, c, r * 3 + c)\n"
        "        elif k in (6, 7): sheet.write(r, c, (r % 1000) / 7.0 + c)\n"
        "        elif k == 8: sheet.write(r, c, 46000 + r % 400, date)\n"
        "        else: sheet.write(r, c, (r % 100) / 1000.0, percent)\n"
        "book.save(sys.argv[1])\n")
                                 .arg(kColumns);
    QProcess python;
    python.start(QStringLiteral("/usr/bin/python3"), {QStringLiteral("-c"), script, path, QString::number(rows)});
    if (!python.waitForFinished(-1) || python.exitStatus() != QProcess::NormalExit || python.exitCode() != 0)
        throw std::runtime_error("the .xls book was not written (python3-xlwt): " + python.readAllStandardError().toStdString());
}

// An Excel 95 (BIFF5) book in code page 1200 whose workbook records give the code page again
// and again, then one sheet of so many names in a column (each "cliente N").
QByteArray codePageBook(int codePages, int names)
{
    const auto record = [](quint16 type, const QByteArray &body) {
        QByteArray bytes(4, '\0');
        qToLittleEndian(type, bytes.data());
        qToLittleEndian(quint16(body.size()), bytes.data() + 2);
        return bytes + body;
    };
    const auto u16 = [](quint16 value) {
        QByteArray bytes(2, '\0');
        qToLittleEndian(value, bytes.data());
        return bytes;
    };
    const auto bof = [&](quint16 kind) { return record(0x0809, u16(0x0500) + u16(kind) + u16(0) + u16(1995)); };
    QByteArray globals = bof(0x0005);
    for (int i = 0; i < codePages; ++i)
        globals += record(0x0042, u16(1200));
    const QByteArray sheetName("Plan1");
    const qsizetype boundSheetSize = 4 + 4 + 2 + 1 + sheetName.size();
    QByteArray offset(4, '\0');
    qToLittleEndian(quint32(globals.size() + boundSheetSize + 4), offset.data());
    globals += record(0x0085, offset + u16(0) + char(sheetName.size()) + sheetName);
    globals += record(0x000A, {});
    QByteArray sheet = bof(0x0010);
    for (int row = 0; row < names; ++row) {
        const QByteArray name = QByteArray("cliente ") + QByteArray::number(row);
        sheet += record(0x0204, u16(quint16(row)) + u16(0) + u16(15) + u16(quint16(name.size())) + name);
    }
    sheet += record(0x000A, {});
    return repquib::testing::compoundFile({{QStringLiteral("Book"), globals + sheet}});
}

void writeBook(const QString &path, const QByteArray &content)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(content) != content.size())
        throw std::runtime_error("the book was not written");
}

// The books, each written once when first wanted.
class Books {
public:
    QString path(Format format, int cells)
    {
        const auto key = std::make_pair(format, cells);
        const auto found = m_paths.find(key);
        if (found != m_paths.end())
            return found->second;
        const QString path = m_dir.filePath(QStringLiteral("livro_%1_%2.%3")
                                                .arg(int(format))
                                                .arg(cells)
                                                .arg(format == Format::Xls ? "xls" : "xlsx"));
        const int rows = cells / kColumns;
        if (format == Format::Xlsx)
            writeXlsx(path, rows);
        else if (format == Format::Xls)
            writeXls(path, rows);
        else
            writeBook(path, format == Format::XlsxTextFormulas ? repquib::testing::textFormulasBook(cells / 5)
                                                               : repquib::testing::longTextsBook(cells, 10));
        m_paths.emplace(key, path);
        return path;
    }
    QString scratch(const QString &name) const { return m_dir.filePath(name); }
    QString codePages(int records, int names)
    {
        const QString path = m_dir.filePath(QStringLiteral("paginas_%1.xls").arg(records));
        if (!QFile::exists(path)) {
            QFile file(path);
            if (!file.open(QIODevice::WriteOnly) || file.write(codePageBook(records, names)) < 0)
                throw std::runtime_error("the Excel 95 book was not written");
        }
        return path;
    }

private:
    QTemporaryDir m_dir;
    std::map<std::pair<Format, int>, QString> m_paths;
};

Books &books()
{
    static Books instance;
    return instance;
}

void report(benchmark::State &state, const bench::ChildCost &cost)
{
    state.SetIterationTime(cost.processorSeconds);
    state.counters["peak_MB"] = cost.peakMegabytes;
}

template <Format format, int fullCells, int smallCells>
void readerBench(benchmark::State &state)
{
    const int cells = bench::dataSize(fullCells, smallCells);
    const QString book = books().path(format, cells);
    const QString answer = books().scratch(QStringLiteral("resposta"));
    for (auto _ : state) {
        const bench::ChildCost cost =
            bench::runMeasured(QStringLiteral(REPQUIB_SPREADSHEET_READER), {book}, answer);
        report(state, cost);
        QFile file(answer);
        if (!cost.succeeded || !file.open(QIODevice::ReadOnly))
            throw std::runtime_error("the reader failed");
        const std::optional<SpreadsheetAnswer> read = decodeSpreadsheetAnswer(file.readAll());
        const auto *grid = read ? std::get_if<SpreadsheetGrid>(&*read) : nullptr;
        if (!grid || qint64(grid->rowCount()) * grid->columnCount != cells)
            throw std::runtime_error("the reader did not read the whole sheet");
    }
    state.counters["cells"] = cells;
}

// gnumeric's ssconvert turning the book made by makeBook into a CSV file, each iteration; without
// ssconvert, nothing measured and said so.
template <typename MakeBook>
void measureSsconvert(benchmark::State &state, MakeBook makeBook, const QString &csvName)
{
    const QString ssconvert = QStandardPaths::findExecutable(QStringLiteral("ssconvert"));
    if (ssconvert.isEmpty()) {
        state.SetLabel("ssconvert not installed (Debian package gnumeric): nothing measured");
        for (auto _ : state)
            state.SetIterationTime(0);
        return;
    }
    const QString book = makeBook();
    const QString csv = books().scratch(csvName);
    for (auto _ : state) {
        QFile::remove(csv);
        const bench::ChildCost cost = bench::runMeasured(ssconvert, {book, csv});
        report(state, cost);
        if (!cost.succeeded || !QFile::exists(csv))
            throw std::runtime_error("ssconvert failed");
    }
    state.SetLabel("ssconvert");
}

template <Format format, int fullCells, int smallCells>
void ssconvertBench(benchmark::State &state)
{
    const int cells = bench::dataSize(fullCells, smallCells);
    measureSsconvert(state, [cells] { return books().path(format, cells); }, QStringLiteral("planilha.csv"));
    state.counters["cells"] = cells;
}

// The reader on the book of many CODEPAGE records: the cost of its records, in linear time.
template <int fullRecords, int smallRecords>
void codePagesBench(benchmark::State &state)
{
    constexpr int kNames = 200;
    const QString book = books().codePages(bench::dataSize(fullRecords, smallRecords), kNames);
    const QString answer = books().scratch(QStringLiteral("resposta"));
    for (auto _ : state) {
        const bench::ChildCost cost = bench::runMeasured(QStringLiteral(REPQUIB_SPREADSHEET_READER), {book}, answer);
        report(state, cost);
        QFile file(answer);
        if (!cost.succeeded || !file.open(QIODevice::ReadOnly))
            throw std::runtime_error("the reader failed");
        const std::optional<SpreadsheetAnswer> read = decodeSpreadsheetAnswer(file.readAll());
        const auto *grid = read ? std::get_if<SpreadsheetGrid>(&*read) : nullptr;
        if (!grid || grid->rowCount() != kNames)
            throw std::runtime_error("the reader did not read the whole sheet");
    }
    state.counters["records"] = bench::dataSize(fullRecords, smallRecords);
}

template <int fullRecords, int smallRecords>
void codePagesSsconvertBench(benchmark::State &state)
{
    measureSsconvert(
        state, [] { return books().codePages(bench::dataSize(fullRecords, smallRecords), 200); },
        QStringLiteral("paginas.csv"));
}

template <Format format, int fullCells, int smallCells>
void registerPair(const char *name)
{
    const int repeats = fullCells >= 1000000 ? 1 : 3;
    for (const bool twin : {false, true}) {
        const std::string full = std::string(name) + (twin ? "_Raw" : "");
        bench::registerBenchmark(full.c_str(), twin ? &ssconvertBench<format, fullCells, smallCells>
                                                    : &readerBench<format, fullCells, smallCells>)
            ->UseManualTime()
            ->Unit(benchmark::kMillisecond)
            ->Iterations(bench::iterations(repeats));
    }
}

[[maybe_unused]] const bool kRegistered = [] {
    registerPair<Format::Xlsx, 20000, 200>("BM_WorkbookReader_Xlsx_20k");
    registerPair<Format::Xlsx, 100000, 400>("BM_WorkbookReader_Xlsx_100k");
    registerPair<Format::Xlsx, 1000000, 800>("BM_WorkbookReader_Xlsx_1M");
    registerPair<Format::Xls, 20000, 200>("BM_WorkbookReader_Xls_20k");
    registerPair<Format::Xls, 100000, 400>("BM_WorkbookReader_Xls_100k");
    registerPair<Format::Xls, 1000000, 800>("BM_WorkbookReader_Xls_1M");
    // The judge of formulas' kept results: 120.000 lines of five cells, four of them formulas.
    registerPair<Format::XlsxTextFormulas, 600000, 500>("BM_WorkbookReader_Judge_120k");
    // The largest sheet read: 2.000.000 distinct texts of 60 characters.
    registerPair<Format::XlsxLongTexts, 2000000, 1000>("BM_WorkbookReader_Texts_2M");
    for (const bool twin : {false, true}) {
        bench::registerBenchmark(twin ? "BM_WorkbookReader_Biff5_CodePages_16k_Raw" : "BM_WorkbookReader_Biff5_CodePages_16k",
                                 twin ? &codePagesSsconvertBench<16000, 200> : &codePagesBench<16000, 200>)
            ->UseManualTime()
            ->Unit(benchmark::kMillisecond)
            ->Iterations(bench::iterations(3));
    }
    return true;
}();

} // namespace
