#include "platform/xls_cell_records.h"

#include "platform/biff_stream.h"
#include "platform/compound_file.h"
#include "platform/spreadsheet_parse_support.h"
#include "platform/xls_formula_cells.h"
#include "platform/xls_shared_strings.h"

#include <QHash>
#include <QSet>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <optional>
#include <utility>
#include <vector>

namespace repquib {

namespace {

// The kind of sheet a BOUNDSHEET record names that holds cells (the others are charts, macro
// sheets and modules).
constexpr quint8 kWorksheet = 0x00;
// The kind a BOF record gives the records of a worksheet.
constexpr quint16 kWorksheetBof = 0x0010;

QString errorText(quint8 code)
{
    switch (code) {
    case 0x00: return QStringLiteral("#NULL!");
    case 0x07: return QStringLiteral("#DIV/0!");
    case 0x0F: return QStringLiteral("#VALUE!");
    case 0x17: return QStringLiteral("#REF!");
    case 0x1D: return QStringLiteral("#NAME?");
    case 0x24: return QStringLiteral("#NUM!");
    default: return QStringLiteral("#N/A");
    }
}

QString booleanText(bool value)
{
    return value ? QStringLiteral("VERDADEIRO") : QStringLiteral("FALSO");
}

double doubleAt(QByteArrayView bytes, qsizetype at)
{
    const quint64 bits = quint64(u32At(bytes, at)) | quint64(u32At(bytes, at + 4)) << 32;
    double value = 0;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

// A number packed in 30 bits: a whole number or the high bits of a double, either of them
// divided by 100 when the lowest bit says so.
double rkValue(quint32 rk)
{
    double value = 0;
    if (rk & 0x02) {
        value = static_cast<qint32>(rk) >> 2;
    } else {
        const quint64 bits = quint64(rk & 0xFFFFFFFC) << 32;
        std::memcpy(&value, &bits, sizeof value);
    }
    return rk & 0x01 ? value / 100 : value;
}

// What the workbook's global records tell the sheet's reader.
struct Globals {
    explicit Globals(bool biff8) : texts(biff8) {}

    BiffTexts texts;
    bool dates1904 = false;
    QHash<int, NumberShape> formats;
    std::vector<int> cellFormats; // by XF index: the number format
    std::vector<QString> sharedStrings;
    std::optional<quint32> firstSheet; // the first worksheet (not a chart or macro sheet): where its records begin
    QString firstSheetName;
    bool sheetNamed = false;  // a BOUNDSHEET record names a sheet, of any kind
    bool writerNamed = false; // a WRITEACCESS record names who saved the book
    struct Sheet {
        QString name;
        quint32 at = 0;
        bool worksheet = false;
    };
    std::vector<Sheet> sheets;              // as the BOUNDSHEET records list them
    std::vector<QString> referencedSheets;  // by the index a reference gives (EXTERNSHEET): a sheet's name

    NumberShape shapeOf(quint16 xf) const
    {
        if (xf >= cellFormats.size())
            return NumberShape::Number;
        const int id = cellFormats[xf];
        return formats.value(id, builtinNumberFormatShape(id));
    }
};

Globals readGlobals(QByteArrayView stream)
{
    BiffRecords records(stream, 0);
    BiffRecord record;
    refuseUnless(records.next(record) && record.data.size() >= 2, SpreadsheetRefusal::Damaged);
    if (record.type != kBiffBof) {
        // A workbook of Excel 2.1 to 4.0 kept in a compound file all the same.
        if (const std::optional<QString> older = olderBiffFileVersion(stream))
            throw SpreadsheetRefused{SpreadsheetRefusal::OlderVersion, {}, {}, *older};
        throw SpreadsheetRefused{SpreadsheetRefusal::Damaged};
    }
    const quint16 version = u16At(record.data, 0);
    refuseUnless(version == 0x0600 || version == 0x0500, SpreadsheetRefusal::Damaged);
    Globals globals(version == 0x0600);
    // Whether the book keeps Chinese or Japanese in UTF-16, looked for once however many
    // CODEPAGE records there are.
    std::optional<bool> hanOrKana;
    std::optional<quint16> codePage;
    std::vector<bool> internalBooks; // by SUPBOOK: whether it is this book's own
    std::vector<std::pair<quint16, quint16>> externSheets; // the book and the sheet each reference names
    while (records.next(record)) {
        switch (record.type) {
        case kBiffEof:
            for (const auto &[book, sheet] : externSheets) {
                const bool own = book < internalBooks.size() && internalBooks[book] && sheet < globals.sheets.size();
                globals.referencedSheets.push_back(own ? globals.sheets[sheet].name : QString());
            }
            return globals;
        case kBiffFilePass:
            throw SpreadsheetRefused{SpreadsheetRefusal::Encrypted};
        case kBiffSupBook: // this book's own: its count of sheets, then 0x0401
            internalBooks.push_back(record.data.size() == 4 && u16At(record.data, 2) == 0x0401);
            break;
        case kBiffExternSheet:
            if (globals.texts.biff8()) {
                const quint16 count = u16At(record.data, 0);
                for (quint16 i = 0; i < count; ++i)
                    externSheets.emplace_back(u16At(record.data, 2 + 6 * i), u16At(record.data, 4 + 6 * i));
            }
            break;
        case kBiffCodePage:
            // Texts decoded in one code page and another: the book does not hold together.
            refuseUnless(!codePage || *codePage == u16At(record.data, 0), SpreadsheetRefusal::Damaged);
            codePage = u16At(record.data, 0);
            globals.texts.setCodePage(u16At(record.data, 0));
            if (!globals.texts.biff8() && u16At(record.data, 0) == kBiffUtf16CodePage) {
                if (!hanOrKana)
                    hanOrKana = keepsHanOrKanaInUtf16(stream);
                globals.texts.setHanOrKanaInUtf16(*hanOrKana);
            }
            break;
        case kBiffWriteAccess:
            globals.writerNamed = true;
            break;
        case kBiffDateMode:
            globals.dates1904 = u16At(record.data, 0) == 1;
            break;
        case kBiffFormat:
            refuseUnless(globals.formats.size() < kMaxSpreadsheetStyles, SpreadsheetLimit::Styles);
            globals.formats.insert(u16At(record.data, 0),
                                   numberFormatShape(globals.texts.text(record, 2, globals.texts.biff8())));
            break;
        case kBiffXf:
            refuseUnless(globals.cellFormats.size() < std::size_t(kMaxSpreadsheetStyles), SpreadsheetLimit::Styles);
            globals.cellFormats.push_back(u16At(record.data, 2));
            break;
        case kBiffSst:
            if (globals.texts.biff8())
                globals.sharedStrings = xlsSharedStrings(record);
            break;
        case kBiffBoundSheet: { // where the sheet begins, whether it is hidden, its kind, its name
            globals.sheetNamed = true;
            const bool worksheet = u16At(record.data, 4) >> 8 == kWorksheet;
            globals.sheets.push_back({globals.texts.text(record, 6, false), u32At(record.data, 0), worksheet});
            if (!globals.firstSheet && worksheet) {
                globals.firstSheet = globals.sheets.back().at;
                globals.firstSheetName = globals.sheets.back().name;
            }
            break;
        }
        default:
            break;
        }
    }
    throw SpreadsheetRefused{SpreadsheetRefusal::Damaged};
}

// What a FORMULA record keeps as its result: a number, or (marked by its last two bytes) a text,
// a truth value, an error or the empty text.
KeptResult keptResult(QByteArrayView formula)
{
    if (u16At(formula, 12) != 0xFFFF)
        return KeptResult::Number;
    switch (quint8(formula[6])) {
    case 0:
        return KeptResult::Text;
    case 1:
    case 2:
        return KeptResult::Other;
    default:
        return KeptResult::EmptyText;
    }
}

// Whether a formula anywhere in the workbook stream keeps a result: a number, a text with
// something in it, a truth value or an error. Records that do not hold together end the look.
bool anyFormulaKeepsAResult(QByteArrayView stream)
{
    bool textFollows = false;
    for (qsizetype at = 0; at + 4 <= stream.size();) {
        const quint16 type = u16At(stream, at);
        const quint16 size = u16At(stream, at + 2);
        if (at + 4 + size > stream.size())
            return false;
        const QByteArrayView data = stream.sliced(at + 4, size);
        if ((type == kBiffFormula || type == kBiffFormulaAsExcel4) && size >= 22) {
            const KeptResult kept = keptResult(data);
            if (kept == KeptResult::Number || kept == KeptResult::Other)
                return true;
            textFollows = kept == KeptResult::Text;
        } else if (type == kBiffString && textFollows) {
            if (size >= 2 && u16At(data, 0) > 0)
                return true;
            textFollows = false;
        }
        at += 4 + size;
    }
    return false;
}

// What the cells a sheet's formulas cite hold, gathered in a second reading of its records.
class CitedCells {
public:
    void want(FormulaCell cell) { m_cited.insert(cellKey(cell)); }
    bool wanted() const { return !m_cited.isEmpty(); }

    void note(quint16 row, quint16 column, const FormulaValue &held)
    {
        const quint32 key = cellKey({row, column});
        if (m_cited.contains(key))
            m_held.insert(key, held);
    }

    FormulaValue of(FormulaCell cell) const { return m_held.value(cellKey(cell)); }

private:
    static quint32 cellKey(FormulaCell cell) { return quint32(cell.row) << 16 | cell.column; }

    QSet<quint32> m_cited;
    QHash<quint32, FormulaValue> m_held;
};

// The cells of a worksheet's records, handed on as they are met, its formulas judged; or, read
// again for what the cells formulas cite hold, noted there.
class SheetCells {
public:
    SheetCells(const Globals &globals, SheetRowSink &rows, KeptResultBook book)
        : m_globals(globals), m_cells(std::in_place, rows),
          m_formulas(std::in_place, globals.texts.biff8(), globals.firstSheetName, book, globals.referencedSheets,
                     [this](FormulaCell cell, quint16 xf, const FormulaValue &value) { shown(cell, xf, value); })
    {
    }
    SheetCells(const Globals &globals, CitedCells &cited) : m_globals(globals), m_cited(&cited) {}

    void read(const BiffRecord &record)
    {
        if (const std::optional<QString> older = olderBiffCellRecordVersion(record.type))
            throw SpreadsheetRefused{SpreadsheetRefusal::OlderVersion, {}, {}, *older};
        const QByteArrayView data = record.data;
        if (m_formulas && record.type != kBiffString && record.type != kBiffSharedFormula && record.type != kBiffArray
            && record.type != kBiffContinue)
            m_formulas->settle();
        switch (record.type) {
        case kBiffDimensions:
            dimensions(data);
            break;
        case kBiffString:
            if (m_textFollows) {
                const FormulaCell cell = *m_textFollows;
                m_textFollows.reset();
                KeptText kept = keptText(record);
                if (m_formulas)
                    m_formulas->textResult(kept);
                else
                    m_cited->note(cell.row, cell.column, FormulaValue::ofText(kept.text));
            }
            break;
        case kBiffFormula:
        case kBiffFormulaAsExcel4:
            formula(data);
            break;
        case kBiffSharedFormula: // the range it serves, two bytes more, its tokens
            sharedFormula(data, 8);
            break;
        case kBiffArray: // the range it serves, six bytes more, its tokens
            sharedFormula(data, 12);
            break;
        case kBiffLabelSst: {
            const quint32 index = u32At(data, 6);
            refuseUnless(index < m_globals.sharedStrings.size(), SpreadsheetRefusal::Damaged);
            put(u16At(data, 0), u16At(data, 2), FormulaValue::ofText(m_globals.sharedStrings[index]));
            break;
        }
        case kBiffLabel:
        case kBiffRString:
            put(u16At(data, 0), u16At(data, 2), FormulaValue::ofText(m_globals.texts.text(record, 6, true)));
            break;
        case kBiffBoolErr: // the value, then whether it is an error code
            refuseUnless(data.size() >= 8, SpreadsheetRefusal::Damaged);
            put(u16At(data, 0), u16At(data, 2),
                data[7] ? FormulaValue::ofError(errorText(quint8(data[6]))) : FormulaValue::ofBoolean(data[6] != 0));
            break;
        case kBiffNumber:
            number(u16At(data, 0), u16At(data, 2), u16At(data, 4), doubleAt(data, 6));
            break;
        case kBiffRk:
            number(u16At(data, 0), u16At(data, 2), u16At(data, 4), rkValue(u32At(data, 6)));
            break;
        case kBiffMulRk: {
            // The row and the first column, then each cell's format and number, then the last column.
            const qsizetype count = (data.size() - 6) / 6;
            refuseUnless(data.size() >= 12 && (data.size() - 6) % 6 == 0
                             && u16At(data, data.size() - 2) - u16At(data, 2) + 1 == count,
                         SpreadsheetRefusal::Damaged);
            for (qsizetype i = 0; i < count; ++i)
                number(u16At(data, 0), quint16(u16At(data, 2) + i), u16At(data, 4 + 6 * i), rkValue(u32At(data, 6 + 6 * i)));
            break;
        }
        default: // BLANK and MULBLANK (empty cells), other records
            break;
        }
    }

    std::vector<FormulaCellRef> citedCells() const { return m_formulas->citedCells(); }

    // The sheet's size, once its formulas are judged with the workbook stream they are in and
    // what the cells they cite hold.
    SheetSize finish(QByteArrayView workbookStream, const HeldValues &held)
    {
        m_formulas->finish(held, [workbookStream] { return anyFormulaKeepsAResult(workbookStream); });
        return m_cells->finish();
    }

private:
    void put(quint16 row, quint16 column, const FormulaValue &value)
    {
        if (m_cited) {
            m_cited->note(row, column, value);
            return;
        }
        m_formulas->held({row, column}, value);
        m_cells->put(row, column, value.kind == FormulaValue::Boolean ? booleanText(value.number != 0) : value.text);
    }

    void number(quint16 row, quint16 column, quint16 xf, double value)
    {
        // A number cell that holds no number is damage.
        refuseUnless(std::isfinite(value), SpreadsheetRefusal::Damaged);
        if (m_cited) {
            m_cited->note(row, column, FormulaValue::ofNumber(value));
            return;
        }
        m_formulas->held({row, column}, FormulaValue::ofNumber(value));
        m_cells->put(row, column, shapedNumberText(value, m_globals.shapeOf(xf), m_globals.dates1904));
    }

    // What a formula's cell shows, once judged.
    void shown(FormulaCell cell, quint16 xf, const FormulaValue &value)
    {
        switch (value.kind) {
        case FormulaValue::Number:
            m_cells->put(cell.row, cell.column, shapedNumberText(value.number, m_globals.shapeOf(xf), m_globals.dates1904));
            break;
        case FormulaValue::Boolean:
            m_cells->put(cell.row, cell.column, booleanText(value.number != 0));
            break;
        default:
            m_cells->put(cell.row, cell.column, value.text);
            break;
        }
    }

    // The size the file declares for the sheet: a sheet beyond the caps is refused at once. The
    // grid itself ends at the last cell that holds something, however far the file says the
    // sheet reaches.
    void dimensions(QByteArrayView data) const
    {
        const bool biff8 = m_globals.texts.biff8();
        const long long rows = biff8 ? u32At(data, 4) : u16At(data, 2);
        const long long columns = u16At(data, biff8 ? 10 : 6);
        refuseUnless(withinSpreadsheetCaps(rows, columns), SpreadsheetLimit::Cells);
    }

    // A STRING record's text: in BIFF8 its count of characters, a flags byte (UTF-16 or one byte
    // a character) and the characters, which may go on in CONTINUE records.
    KeptText keptText(const BiffRecord &record) const
    {
        KeptText kept{m_globals.texts.text(record, 0, true)};
        if (!m_globals.texts.biff8()) {
            // Its count of bytes, then the bytes.
            kept.whole = record.continued.empty() && record.data.size() == 2 + u16At(record.data, 0);
            return kept;
        }
        const quint8 flags = quint8(record.data[2]);
        kept.wide = flags & 0x01;
        if (record.continued.empty() && !(flags & 0x0C))
            kept.whole = record.data.size() == 3 + kept.text.size() * (kept.wide ? 2 : 1);
        return kept;
    }

    void formula(QByteArrayView data)
    {
        refuseUnless(data.size() >= 22, SpreadsheetRefusal::Damaged);
        const FormulaCell cell{u16At(data, 0), u16At(data, 2)};
        const KeptResult kept = keptResult(data);
        FormulaValue value;
        if (kept == KeptResult::Number) {
            value = FormulaValue::ofNumber(doubleAt(data, 6));
            refuseUnless(std::isfinite(value.number), SpreadsheetRefusal::Damaged);
        } else if (kept == KeptResult::Other) {
            value = data[6] == 1 ? FormulaValue::ofBoolean(data[8] != 0) : FormulaValue::ofError(errorText(quint8(data[8])));
        } else if (kept == KeptResult::EmptyText) {
            value = FormulaValue::ofText({});
        }
        m_textFollows.reset();
        if (kept == KeptResult::Text)
            m_textFollows = cell;
        if (m_cited) {
            if (kept != KeptResult::Text)
                m_cited->note(cell.row, cell.column, value);
            return;
        }
        const qsizetype length = std::min<qsizetype>(u16At(data, 20), data.size() - 22);
        m_formulas->formula(cell, u16At(data, 4), u16At(data, 14), kept, value, data.sliced(22, length));
    }

    // A formula shared by a range of cells, or an array formula, anchored at the range's first
    // cell, with its tokens from that offset (their length first).
    void sharedFormula(QByteArrayView data, qsizetype tokensAt)
    {
        if (!m_globals.texts.biff8() || m_cited)
            return;
        refuseUnless(data.size() >= tokensAt + 2, SpreadsheetRefusal::Damaged);
        const qsizetype length = std::min<qsizetype>(u16At(data, tokensAt), data.size() - tokensAt - 2);
        m_formulas->sharedFormula({u16At(data, 0), quint8(data[4])}, data.sliced(tokensAt + 2, length));
    }

    const Globals &m_globals;
    std::optional<SheetRowBuffer> m_cells;    // reading the sheet
    std::optional<XlsFormulaCells> m_formulas; // its formulas
    CitedCells *m_cited = nullptr;             // reading it again for the cited cells
    std::optional<FormulaCell> m_textFollows;  // the formula whose text a STRING record brings
};

// The records of the first worksheet, each handed to the cells.
void readSheetRecords(QByteArrayView workbookStream, quint32 at, SheetCells &cells)
{
    refuseUnless(at < quint32(workbookStream.size()), SpreadsheetRefusal::Damaged);
    BiffRecords records(workbookStream, qsizetype(at));
    BiffRecord record;
    // A worksheet's records begin with the BOF of a worksheet: one that points at the workbook's
    // globals, or at a chart, does not hold together.
    refuseUnless(records.next(record) && record.type == kBiffBof && record.data.size() >= 4
                     && u16At(record.data, 2) == kWorksheetBof,
                 SpreadsheetRefusal::Damaged);
    // Charts and other objects drawn on the sheet come as substreams of their own, each from
    // its BOF to its EOF.
    int depth = 1;
    while (depth > 0 && records.next(record)) {
        if (record.type == kBiffBof)
            ++depth;
        else if (record.type == kBiffEof)
            --depth;
        else if (depth == 1)
            cells.read(record);
    }
    // Records that stop before the sheet's end leave a sheet cut short.
    refuseUnless(depth == 0, SpreadsheetRefusal::Damaged);
}

} // namespace

QByteArray xlsWorkbookStream(const QByteArray &file)
{
    const CompoundFile compound(file);
    // An encrypted .xlsx comes in a compound file too, with streams of its own: known by their
    // names alone, whatever they hold.
    refuseUnless(!compound.hasStream(QStringLiteral("EncryptionInfo"))
                     && !compound.hasStream(QStringLiteral("EncryptedPackage")),
                 SpreadsheetRefusal::Encrypted);
    std::optional<QByteArray> stream = compound.stream(QStringLiteral("Workbook"));
    if (!stream)
        stream = compound.stream(QStringLiteral("Book"));
    refuseUnless(stream.has_value(), SpreadsheetRefusal::Damaged);
    return *std::move(stream);
}

SheetSize readXlsSheet(const QByteArray &workbookStream, SheetRowSink &rows, bool documentProperties)
{
    const Globals globals = readGlobals(workbookStream);
    // A book holds a sheet at least: one that names none has lost its records.
    refuseUnless(globals.sheetNamed, SpreadsheetRefusal::Damaged);
    // A book the spreadsheet programs saved keeps its document properties and names who saved it.
    SheetCells cells(globals, rows, KeptResultBook{documentProperties && globals.writerNamed, globals.dates1904});
    if (globals.firstSheet)
        readSheetRecords(workbookStream, *globals.firstSheet, cells);
    // What the cells the formulas cite hold, on the sheet or another one: read again only when a
    // formula's result hangs on it.
    QHash<QString, CitedCells> held;
    for (const FormulaCellRef &cell : cells.citedCells())
        held[cell.sheet.isEmpty() ? globals.firstSheetName : cell.sheet].want({quint16(cell.row), quint16(cell.column)});
    for (auto sheet = held.begin(); sheet != held.end(); ++sheet) {
        const auto listed = std::find_if(globals.sheets.begin(), globals.sheets.end(), [&](const Globals::Sheet &s) {
            return s.worksheet && s.name == sheet.key();
        });
        if (listed == globals.sheets.end())
            continue;
        SheetCells again(globals, sheet.value());
        readSheetRecords(workbookStream, listed->at, again);
    }
    return cells.finish(workbookStream, [&held, &globals](const FormulaCellRef &ref) -> std::optional<FormulaValue> {
        const auto sheet = held.constFind(ref.sheet.isEmpty() ? globals.firstSheetName : ref.sheet);
        if (sheet == held.constEnd())
            return std::nullopt;
        return sheet->of({quint16(ref.row), quint16(ref.column)});
    });
}

bool xlsKeepsDocumentProperties(const QByteArray &file)
{
    return CompoundFile(file).hasStream(QStringLiteral("\x05SummaryInformation"));
}

} // namespace repquib
