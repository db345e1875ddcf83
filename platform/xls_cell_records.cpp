#include "platform/xls_cell_records.h"

#include "platform/biff_stream.h"
#include "platform/compound_file.h"
#include "platform/spreadsheet_parse_support.h"
#include "platform/xls_formula_cells.h"
#include "platform/xls_shared_strings.h"

#include <QHash>
#include <QSet>

#include <cstring>
#include <optional>
#include <utility>
#include <vector>

namespace repquib {

namespace {

// The kind of sheet a BOUNDSHEET record names that holds cells (the others are charts, macro
// sheets and modules).
constexpr quint8 kWorksheet = 0x00;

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
    while (records.next(record)) {
        switch (record.type) {
        case kBiffEof:
            return globals;
        case kBiffFilePass:
            throw SpreadsheetRefused{SpreadsheetRefusal::Encrypted};
        case kBiffCodePage:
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
            refuseUnless(globals.formats.size() < kMaxSpreadsheetStyles, SpreadsheetRefusal::TooLarge);
            globals.formats.insert(u16At(record.data, 0),
                                   numberFormatShape(globals.texts.text(record, 2, globals.texts.biff8())));
            break;
        case kBiffXf:
            refuseUnless(globals.cellFormats.size() < std::size_t(kMaxSpreadsheetStyles), SpreadsheetRefusal::TooLarge);
            globals.cellFormats.push_back(u16At(record.data, 2));
            break;
        case kBiffSst:
            if (globals.texts.biff8())
                globals.sharedStrings = xlsSharedStrings(record);
            break;
        case kBiffBoundSheet: // where the sheet begins, whether it is hidden, its kind, its name
            globals.sheetNamed = true;
            if (!globals.firstSheet && u16At(record.data, 4) >> 8 == kWorksheet) {
                globals.firstSheet = u32At(record.data, 0);
                globals.firstSheetName = globals.texts.text(record, 6, false);
            }
            break;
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
    explicit CitedCells(const std::vector<FormulaCell> &cells)
    {
        m_cited.reserve(qsizetype(cells.size()));
        for (const FormulaCell cell : cells)
            m_cited.insert(cellKey(cell));
    }

    void note(quint16 row, quint16 column, const HeldText &held)
    {
        const quint32 key = cellKey({row, column});
        if (m_cited.contains(key))
            m_held.insert(key, held);
    }

    std::optional<HeldText> of(FormulaCell cell) const
    {
        const auto held = m_held.constFind(cellKey(cell));
        if (held == m_held.cend())
            return std::nullopt;
        return *held;
    }

private:
    static quint32 cellKey(FormulaCell cell) { return quint32(cell.row) << 16 | cell.column; }

    QSet<quint32> m_cited;
    QHash<quint32, HeldText> m_held;
};

// The cells of the first worksheet's records, handed on as they are met; or, read again for what
// the cells its formulas cite hold, noted there.
class SheetCells {
public:
    SheetCells(const Globals &globals, SheetRowSink &rows)
        : m_globals(globals), m_cells(std::in_place, rows),
          m_formulas(globals.texts.biff8(), globals.firstSheetName, globals.writerNamed)
    {
    }
    SheetCells(const Globals &globals, CitedCells &cited)
        : m_globals(globals), m_cited(&cited), m_formulas(globals.texts.biff8(), globals.firstSheetName, false)
    {
    }

    void read(const BiffRecord &record)
    {
        if (const std::optional<QString> older = olderBiffCellRecordVersion(record.type))
            throw SpreadsheetRefused{SpreadsheetRefusal::OlderVersion, {}, {}, *older};
        const QByteArrayView data = record.data;
        switch (record.type) {
        case kBiffDimensions:
            dimensions(data);
            break;
        case kBiffString:
            if (m_textFollows) {
                const FormulaCell cell = *m_textFollows;
                m_textFollows.reset();
                KeptText kept = keptText(record);
                if (!m_cited)
                    m_formulas.textResult(kept);
                put(cell.row, cell.column, std::move(kept.text), true);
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
            put(u16At(data, 0), u16At(data, 2), m_globals.sharedStrings[index]);
            break;
        }
        case kBiffLabel:
        case kBiffRString:
            put(u16At(data, 0), u16At(data, 2), m_globals.texts.text(record, 6, true));
            break;
        case kBiffBoolErr: // the value, then whether it is an error code
            refuseUnless(data.size() >= 8, SpreadsheetRefusal::Damaged);
            put(u16At(data, 0), u16At(data, 2), data[7] ? errorText(quint8(data[6])) : booleanText(data[6] != 0), false,
                HeldText::Other);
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

    std::vector<FormulaCell> citedCells() const { return m_formulas.citedCells(); }

    // The sheet's size, once its formulas are judged with the workbook stream they are in and
    // what the cells they cite hold.
    SheetSize finish(QByteArrayView workbookStream, const CitedCells &cited)
    {
        m_formulas.finish([workbookStream] { return anyFormulaKeepsAResult(workbookStream); },
                          [&cited](FormulaCell cell) { return cited.of(cell); });
        return m_cells->finish();
    }

private:
    void put(quint16 row, quint16 column, QString text, bool formulaResult = false,
             HeldText::Kind kind = HeldText::Text, double value = 0)
    {
        if (m_cited)
            m_cited->note(row, column, HeldText{text, formulaResult, kind, value});
        else
            m_cells->put(row, column, std::move(text));
    }

    void number(quint16 row, quint16 column, quint16 xf, double value, bool formulaResult = false)
    {
        put(row, column, shapedNumberText(value, m_globals.shapeOf(xf), m_globals.dates1904), formulaResult,
            HeldText::Number, value);
    }

    // The size the file declares for the sheet: a sheet beyond the caps is refused at once. The
    // grid itself ends at the last cell that holds something, however far the file says the
    // sheet reaches.
    void dimensions(QByteArrayView data) const
    {
        const bool biff8 = m_globals.texts.biff8();
        const long long rows = biff8 ? u32At(data, 4) : u16At(data, 2);
        const long long columns = u16At(data, biff8 ? 10 : 6);
        refuseUnless(withinSpreadsheetCaps(rows, columns), SpreadsheetRefusal::TooLarge);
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
        const quint16 row = u16At(data, 0);
        const quint16 column = u16At(data, 2);
        const KeptResult kept = keptResult(data);
        const qsizetype length = std::min<qsizetype>(u16At(data, 20), data.size() - 22);
        if (!m_cited)
            m_formulas.formula(row, column, u16At(data, 14), kept, data.sliced(22, length));
        m_textFollows.reset();
        if (kept == KeptResult::Text)
            m_textFollows = FormulaCell{row, column};
        else if (kept == KeptResult::Number)
            number(row, column, u16At(data, 4), doubleAt(data, 6), true);
        else if (kept == KeptResult::Other)
            put(row, column, data[6] == 1 ? booleanText(data[8] != 0) : errorText(quint8(data[8])), true, HeldText::Other);
        else
            put(row, column, QString(), true);
    }

    // A formula shared by a range of cells, or an array formula, anchored at the range's first
    // cell, with its tokens from that offset (their length first).
    void sharedFormula(QByteArrayView data, qsizetype tokensAt)
    {
        if (!m_globals.texts.biff8() || m_cited)
            return;
        refuseUnless(data.size() >= tokensAt + 2, SpreadsheetRefusal::Damaged);
        const qsizetype length = std::min<qsizetype>(u16At(data, tokensAt), data.size() - tokensAt - 2);
        m_formulas.sharedFormula(u16At(data, 0), quint8(data[4]), data.sliced(tokensAt + 2, length));
    }

    const Globals &m_globals;
    std::optional<SheetRowBuffer> m_cells; // reading the sheet
    CitedCells *m_cited = nullptr;          // reading it again for the cited cells
    XlsFormulaCells m_formulas;
    std::optional<FormulaCell> m_textFollows; // the formula whose text a STRING record brings
};

// The records of the first worksheet, each handed to the cells.
void readSheetRecords(QByteArrayView workbookStream, const Globals &globals, SheetCells &cells)
{
    refuseUnless(*globals.firstSheet < quint32(workbookStream.size()), SpreadsheetRefusal::Damaged);
    BiffRecords records(workbookStream, qsizetype(*globals.firstSheet));
    BiffRecord record;
    refuseUnless(records.next(record) && record.type == kBiffBof, SpreadsheetRefusal::Damaged);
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

SheetSize readXlsSheet(const QByteArray &workbookStream, SheetRowSink &rows)
{
    const Globals globals = readGlobals(workbookStream);
    // A book holds a sheet at least: one that names none has lost its records.
    refuseUnless(globals.sheetNamed, SpreadsheetRefusal::Damaged);
    SheetCells cells(globals, rows);
    if (globals.firstSheet)
        readSheetRecords(workbookStream, globals, cells);
    // What the cells the formulas cite hold: read again only when a formula's result hangs on it.
    const std::vector<FormulaCell> cited = cells.citedCells();
    CitedCells held(cited);
    if (!cited.empty()) {
        SheetCells again(globals, held);
        readSheetRecords(workbookStream, globals, again);
    }
    return cells.finish(workbookStream, held);
}

} // namespace repquib
