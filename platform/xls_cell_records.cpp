#include "platform/xls_cell_records.h"

#include "platform/compound_file.h"
#include "platform/spreadsheet_parse_support.h"

#include <QHash>
#include <QStringDecoder>

#include <cstring>
#include <optional>

namespace repquib {

namespace {

// The record types read here.
enum : quint16 {
    kFormula = 0x0006,
    kEof = 0x000A,
    kDateMode = 0x0022,
    kFilePass = 0x002F,
    kContinue = 0x003C,
    kCodePage = 0x0042,
    kBoundSheet = 0x0085,
    kMulRk = 0x00BD,
    kRString = 0x00D6,
    kXf = 0x00E0,
    kNumber = 0x0203,
    kLabel = 0x0204,
    kBoolErr = 0x0205,
    kString = 0x0207,
    kRk = 0x027E,
    kFormat = 0x041E,
    kBof = 0x0809,
};

// The cell records of the older BIFF versions (2 to 4): a BIFF5 or BIFF8 reader never meets
// them in a sound workbook, and FreeXL would leave their cells empty.
bool isOlderCellRecord(quint16 type)
{
    switch (type) {
    case 0x0001: // BLANK
    case 0x0002: // INTEGER
    case 0x0003: // NUMBER
    case 0x0004: // LABEL
    case 0x0005: // BOOLERR
    case 0x0007: // STRING
    case 0x0021: // ARRAY
    case 0x0036: // TABLE
    case 0x0037: // TABLE2
    case 0x0206: // FORMULA (BIFF3)
    case 0x0406: // FORMULA (BIFF4)
        return true;
    default:
        return false;
    }
}

struct BiffRecord {
    quint16 type = 0;
    QByteArray data;
    std::vector<QByteArray> continued; // the CONTINUE records that follow it
};

// The records of a workbook stream from an offset, one at a time.
class BiffRecords {
public:
    BiffRecords(const QByteArray &stream, qsizetype at) : m_stream(stream), m_at(at) {}

    std::optional<BiffRecord> next()
    {
        if (m_at + 4 > m_stream.size())
            return std::nullopt;
        BiffRecord record;
        record.type = u16At(m_stream, m_at);
        record.data = body();
        while (m_at + 4 <= m_stream.size() && u16At(m_stream, m_at) == kContinue)
            record.continued.push_back(body());
        return record;
    }

private:
    QByteArray body()
    {
        const quint16 size = u16At(m_stream, m_at + 2);
        refuseUnless(m_at + 4 + size <= m_stream.size(), SpreadsheetRefusal::Damaged);
        const QByteArray data = m_stream.mid(m_at + 4, size);
        m_at += 4 + size;
        return data;
    }

    const QByteArray &m_stream;
    qsizetype m_at;
};

// The decoder of the 8-bit texts of a BIFF5 workbook, by its code page; Windows-1252 (the
// Western code page) when the code page is not one the platform knows.
QStringDecoder codePageDecoder(quint16 codePage)
{
    QByteArray name;
    if (codePage == 874 || (codePage >= 1250 && codePage <= 1258))
        name = "windows-" + QByteArray::number(codePage);
    else if (codePage >= 437 && codePage <= 869)
        name = "IBM" + QByteArray::number(codePage);
    else if (codePage == 10000 || codePage == 32768)
        name = "macintosh";
    constexpr auto kStateless = QStringConverter::Flag::Stateless;
    QStringDecoder decoder(name.isEmpty() ? "windows-1252" : name.constData(), kStateless);
    return decoder.isValid() ? std::move(decoder) : QStringDecoder("windows-1252", kStateless);
}

// A BIFF8 text of cch characters from at, going on in the CONTINUE records (each begins
// with its own flags byte).
QString biff8Text(const BiffRecord &record, qsizetype at, quint16 characters)
{
    QString text;
    const QByteArray *piece = &record.data;
    std::size_t next = 0;
    refuseUnless(at < piece->size(), SpreadsheetRefusal::Damaged);
    quint8 flags = quint8(piece->at(at));
    ++at;
    if (flags & 0x08)
        at += 2; // formatting runs
    if (flags & 0x04)
        at += 4; // phonetic data
    while (text.size() < characters) {
        if (at >= piece->size()) {
            refuseUnless(next < record.continued.size(), SpreadsheetRefusal::Damaged);
            piece = &record.continued[next++];
            refuseUnless(!piece->isEmpty(), SpreadsheetRefusal::Damaged);
            flags = quint8(piece->at(0));
            at = 1;
            continue;
        }
        if (flags & 0x01) {
            text += QChar(u16At(*piece, at));
            at += 2;
        } else {
            text += QChar(quint8(piece->at(at)));
            ++at;
        }
    }
    return text;
}

struct Globals {
    bool biff8 = true;
    bool dates1904 = false;
    quint16 codePage = 1252;
    mutable std::optional<QStringDecoder> decoder; // of the 8-bit texts of BIFF5, made when first needed
    QHash<int, NumberShape> formats;
    std::vector<int> cellFormats; // by XF index: the number format
    std::optional<quint32> firstSheet;
};

// A text of a record from at: its length (one byte, or two when wide), then its characters.
QString recordText(const BiffRecord &record, qsizetype at, const Globals &globals, bool wideLength)
{
    refuseUnless(at < record.data.size(), SpreadsheetRefusal::Damaged);
    const quint16 length = wideLength ? u16At(record.data, at) : quint8(record.data.at(at));
    at += wideLength ? 2 : 1;
    if (globals.biff8)
        return biff8Text(record, at, length);
    refuseUnless(at + length <= record.data.size(), SpreadsheetRefusal::Damaged);
    if (!globals.decoder)
        globals.decoder = codePageDecoder(globals.codePage);
    return globals.decoder->decode(record.data.mid(at, length));
}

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

Globals readGlobals(const QByteArray &stream)
{
    BiffRecords records(stream, 0);
    std::optional<BiffRecord> bof = records.next();
    refuseUnless(bof && bof->type == kBof && bof->data.size() >= 2, SpreadsheetRefusal::Damaged);
    const quint16 version = u16At(bof->data, 0);
    refuseUnless(version == 0x0600 || version == 0x0500, SpreadsheetRefusal::Damaged);
    Globals globals;
    globals.biff8 = version == 0x0600;
    while (std::optional<BiffRecord> record = records.next()) {
        switch (record->type) {
        case kEof:
            return globals;
        case kFilePass:
            throw SpreadsheetRefused{SpreadsheetRefusal::Encrypted};
        case kCodePage:
            globals.codePage = u16At(record->data, 0);
            globals.decoder.reset();
            break;
        case kDateMode:
            globals.dates1904 = u16At(record->data, 0) == 1;
            break;
        case kFormat:
            refuseUnless(globals.formats.size() < kMaxSpreadsheetStyles, SpreadsheetRefusal::TooLarge);
            globals.formats.insert(u16At(record->data, 0),
                                   numberFormatShape(recordText(*record, 2, globals, globals.biff8)));
            break;
        case kXf:
            refuseUnless(globals.cellFormats.size() < std::size_t(kMaxSpreadsheetStyles), SpreadsheetRefusal::TooLarge);
            globals.cellFormats.push_back(u16At(record->data, 2));
            break;
        case kBoundSheet:
            if (!globals.firstSheet)
                globals.firstSheet = u32At(record->data, 0);
            break;
        default:
            break;
        }
    }
    throw SpreadsheetRefused{SpreadsheetRefusal::Damaged};
}

NumberShape shapeOf(const Globals &globals, quint16 xf)
{
    if (xf >= globals.cellFormats.size())
        return NumberShape::Number;
    const int id = globals.cellFormats[xf];
    return globals.formats.value(id, builtinNumberFormatShape(id));
}

double doubleAt(const QByteArray &bytes, qsizetype at)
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

// The cells of the first worksheet's records, as they are met.
class SheetCells {
public:
    explicit SheetCells(const Globals &globals) : m_globals(globals) {}

    void read(const BiffRecord &record)
    {
        refuseUnless(!isOlderCellRecord(record.type), SpreadsheetRefusal::Damaged);
        if (record.type == kString && m_waitingText) {
            m_cells[*m_waitingText].text = recordText(record, 0, m_globals, true);
            m_waitingText.reset();
            return;
        }
        const QByteArray &data = record.data;
        switch (record.type) {
        case kFormula:
            formula(data);
            break;
        case kLabel:
        case kRString:
            add(data, recordText(record, 6, m_globals, true));
            break;
        case kBoolErr: // the value, then whether it is an error code
            refuseUnless(data.size() >= 8, SpreadsheetRefusal::Damaged);
            add(data, data[7] ? errorText(quint8(data[6])) : booleanText(data[6] != 0));
            break;
        case kNumber:
            percentage(data, u16At(data, 2), u16At(data, 4), doubleAt(data, 6));
            break;
        case kRk:
            percentage(data, u16At(data, 2), u16At(data, 4), rkValue(u32At(data, 6)));
            break;
        case kMulRk: {
            // The row and the first column, then each cell's format and number, then the last column.
            const qsizetype count = (data.size() - 6) / 6;
            refuseUnless(data.size() >= 12 && (data.size() - 6) % 6 == 0
                             && u16At(data, data.size() - 2) - u16At(data, 2) + 1 == count,
                         SpreadsheetRefusal::Damaged);
            for (qsizetype i = 0; i < count; ++i)
                percentage(data, quint16(u16At(data, 2) + i), u16At(data, 4 + 6 * i), rkValue(u32At(data, 6 + 6 * i)));
            break;
        }
        default: // BLANK, MULBLANK, LABELSST (FreeXL reads them), formula parts, other records
            break;
        }
    }

    std::vector<XlsCellText> take() { return std::move(m_cells); }

private:
    void add(const QByteArray &data, QString text) { add(u16At(data, 0), u16At(data, 2), std::move(text)); }

    void add(quint16 row, quint16 column, QString text)
    {
        refuseUnless(m_cells.size() < std::size_t(kMaxSpreadsheetCells), SpreadsheetRefusal::TooLarge);
        m_cells.push_back({row, column, std::move(text)});
    }

    void formula(const QByteArray &data)
    {
        refuseUnless(data.size() >= 20, SpreadsheetRefusal::Damaged);
        m_waitingText.reset();
        QString text;
        if (u16At(data, 12) == 0xFFFF) {
            switch (quint8(data[6])) {
            case 0: // a text, in the STRING record that follows
                m_waitingText = m_cells.size();
                break;
            case 1:
                text = booleanText(data[8] != 0);
                break;
            case 2:
                text = errorText(quint8(data[8]));
                break;
            default: // the empty text
                break;
            }
        } else {
            text = shapedNumberText(doubleAt(data, 6), shapeOf(m_globals, u16At(data, 4)), m_globals.dates1904);
        }
        add(data, std::move(text));
    }

    // A number FreeXL reads as it is, while its format shows it as a percentage.
    void percentage(const QByteArray &data, quint16 column, quint16 xf, double value)
    {
        if (shapeOf(m_globals, xf) == NumberShape::Percent)
            add(u16At(data, 0), column, shapedNumberText(value, NumberShape::Percent, m_globals.dates1904));
    }

    const Globals &m_globals;
    std::vector<XlsCellText> m_cells;
    std::optional<std::size_t> m_waitingText; // a formula whose text result follows in a STRING record
};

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

std::vector<XlsCellText> xlsCellTexts(const QByteArray &workbookStream)
{
    const Globals globals = readGlobals(workbookStream);
    if (!globals.firstSheet)
        return {};
    refuseUnless(*globals.firstSheet < quint32(workbookStream.size()), SpreadsheetRefusal::Damaged);
    BiffRecords records(workbookStream, qsizetype(*globals.firstSheet));
    const std::optional<BiffRecord> bof = records.next();
    refuseUnless(bof && bof->type == kBof, SpreadsheetRefusal::Damaged);
    SheetCells cells(globals);
    while (std::optional<BiffRecord> record = records.next()) {
        if (record->type == kEof)
            break;
        cells.read(*record);
    }
    return cells.take();
}

} // namespace repquib
