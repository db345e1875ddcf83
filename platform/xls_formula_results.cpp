/*
 * Reads from an .xls workbook the results its first listed sheet keeps for its formulas, each as
 * the text a reader would see, with the row and column of its cell. CompoundFile rebuilds the
 * workbook stream from the container's sectors, readGlobals takes from its start what later
 * decoding depends on (version, code page, date base, formats, offset of the first sheet), and a
 * second BiffRecords walk from that offset collects the FORMULA records. Nothing is calculated
 * here. Input that breaks a structural rule is refused with a SpreadsheetRefusal rather than read
 * in part.
 */
#include "platform/xls_formula_results.h"

#include "platform/spreadsheet_parse_support.h"

#include <QHash>

#include <cstring>
#include <optional>

namespace repquib {

namespace {

constexpr quint32 kEndOfChain = 0xFFFFFFFE;
constexpr quint32 kFreeSector = 0xFFFFFFFF;

// Little-endian read: bytes 34 12 give 0x1234. The casts to quint8 keep a byte of 0x80 or more
// from being sign-extended where char is signed. An offset that leaves fewer than two bytes is
// refused, so callers can pass offsets taken from the file.
quint16 u16At(const QByteArray &bytes, qsizetype at)
{
    refuseUnless(at >= 0 && at + 2 <= bytes.size(), SpreadsheetRefusal::Damaged);
    return quint16(quint8(bytes[at]) | quint8(bytes[at + 1]) << 8);
}

quint32 u32At(const QByteArray &bytes, qsizetype at)
{
    refuseUnless(at >= 0 && at + 4 <= bytes.size(), SpreadsheetRefusal::Damaged);
    return quint32(u16At(bytes, at)) | quint32(u16At(bytes, at + 2)) << 16;
}

// The streams of a compound file (the container of .xls workbooks).
class CompoundFile {
public:
    // The order matters: the sector size comes first, then the list of allocation table sectors,
    // then the table itself, and only then the directory and the mini table, which are both chains
    // followed through m_fat. The file is held by reference and must outlive this object.
    explicit CompoundFile(const QByteArray &file) : m_file(file)
    {
        const quint16 shift = u16At(file, 0x1E);
        const quint16 miniShift = u16At(file, 0x20);
        // Sectors are 512 or 4096 bytes (shift 9 or 12). A mini sector must be 64 bytes, because
        // miniStream uses 64 as a literal.
        refuseUnless((shift == 9 || shift == 12) && miniShift == 6, SpreadsheetRefusal::Damaged);
        m_sectorSize = 1 << shift;
        // An upper bound on sector numbers. A file of 1512 bytes with 512-byte sectors gives (1000
        // + 511) / 512 + 1 = 3, though only sectors 0 and 1 have bytes; sectorData also checks the
        // offset for that reason.
        m_sectorCount = (file.size() - 512 + m_sectorSize - 1) / m_sectorSize + 1;
        m_miniCutoff = u32At(file, 0x38);

        // The sectors of the allocation table: 109 in the header, the rest in a chain.
        std::vector<quint32> fatSectors;
        const quint32 fatCount = u32At(file, 0x2C);
        refuseUnless(fatCount <= quint32(m_sectorCount), SpreadsheetRefusal::Damaged);
        for (quint32 i = 0; i < std::min<quint32>(fatCount, 109); ++i)
            fatSectors.push_back(u32At(file, 0x4C + 4 * qsizetype(i)));
        quint32 difat = u32At(file, 0x44);
        for (qsizetype guard = 0; fatSectors.size() < fatCount; ++guard) {
            refuseUnless(guard < m_sectorCount && difat != kEndOfChain && difat != kFreeSector,
                         SpreadsheetRefusal::Damaged);
            const QByteArray sector = sectorData(difat);
            // The strict comparison leaves out the last four bytes of the sector, which hold the
            // number of the next sector of this list: a 512-byte sector gives 127 entries, not
            // 128.
            for (qsizetype at = 0; at + 4 < m_sectorSize && fatSectors.size() < fatCount; at += 4)
                fatSectors.push_back(u32At(sector, at));
            difat = u32At(sector, m_sectorSize - 4);
        }
        // Joined in list order, these sectors make one array in which entry n names the sector
        // that follows sector n, so their order must be kept.
        for (const quint32 sector : fatSectors) {
            const QByteArray data = sectorData(sector);
            for (qsizetype at = 0; at < m_sectorSize; at += 4)
                m_fat.push_back(u32At(data, at));
        }
        m_directory = chain(m_fat, u32At(file, 0x30), [this](quint32 s) { return sectorData(s); });
        m_miniFat.clear();
        const QByteArray miniFat = chain(m_fat, u32At(file, 0x3C), [this](quint32 s) { return sectorData(s); });
        for (qsizetype at = 0; at + 4 <= miniFat.size(); at += 4)
            m_miniFat.push_back(u32At(miniFat, at));
    }

    // A stream of the file by name (case does not matter); nothing when there is none.
    std::optional<QByteArray> stream(const QString &name) const
    {
        // Directory entries are 128 bytes each and are scanned in stored order without following
        // the tree of storages; the first stream whose name matches is returned. Type 2 marks a
        // stream, so storages and the root entry are passed over.
        for (qsizetype entry = 0; entry + 128 <= m_directory.size(); entry += 128) {
            const quint8 type = quint8(m_directory[entry + 0x42]);
            if (type != 2)
                continue;
            // The stored length counts bytes, including the closing null: "Book" has 10. It is
            // capped at the 64 bytes of the name field so that a larger count cannot run into the
            // fields after it.
            const quint16 nameBytes = std::min<quint16>(u16At(m_directory, entry + 0x40), 64);
            QString entryName;
            for (qsizetype at = 0; at + 2 <= nameBytes; at += 2) {
                const quint16 c = u16At(m_directory, entry + at);
                if (c == 0)
                    break;
                entryName += QChar(c);
            }
            if (entryName.compare(name, Qt::CaseInsensitive) != 0)
                continue;
            const quint32 start = u32At(m_directory, entry + 0x74);
            const quint32 size = u32At(m_directory, entry + 0x78);
            // Streams shorter than the cutoff live in 64-byte mini sectors, the others in ordinary
            // sectors. The start number means a different place in each case, so the choice must
            // follow the size.
            QByteArray data = size < m_miniCutoff ? miniStream(start) : chain(m_fat, start, [this](quint32 s) {
                return sectorData(s);
            });
            // Chains yield whole sectors: a stream of 5000 bytes in 512-byte sectors arrives as
            // 5120 and is cut back. A chain that ends before the declared size is refused.
            refuseUnless(data.size() >= qsizetype(size), SpreadsheetRefusal::Damaged);
            data.truncate(qsizetype(size));
            return data;
        }
        return std::nullopt;
    }

private:
    QByteArray sectorData(quint32 sector) const
    {
        // The header takes the place of one sector, hence the + 1: sector 0 of a file with
        // 512-byte sectors starts at byte 512. The sum is done in 64 bits so that a large sector
        // number cannot wrap round.
        const qint64 at = (qint64(sector) + 1) * m_sectorSize;
        refuseUnless(sector < quint32(m_sectorCount) && at < m_file.size(), SpreadsheetRefusal::Damaged);
        QByteArray data = m_file.mid(at, m_sectorSize);
        data.resize(m_sectorSize, '\0'); // a last sector cut short
        return data;
    }

    // Follows a chain from start, joining what read gives for each sector. A start of kEndOfChain
    // gives empty data.
    template <typename Read>
    QByteArray chain(const std::vector<quint32> &table, quint32 start, Read read) const
    {
        QByteArray data;
        for (quint32 sector = start; sector != kEndOfChain;) {
            // A valid chain visits each table entry at most once, so its data cannot exceed one
            // sector per entry. With 128 entries of 512 bytes, a chain that loops is refused once
            // it has 65536 bytes.
            refuseUnless(sector < table.size() && data.size() < qsizetype(table.size()) * m_sectorSize,
                         SpreadsheetRefusal::Damaged);
            data += read(sector);
            sector = table[sector];
        }
        return data;
    }

    QByteArray miniStream(quint32 start) const
    {
        // The container of all mini sectors is the stream of the root entry, the first in the
        // directory (type 5). It is read on first need and cached, which is why the member is
        // mutable while stream() is const.
        if (m_miniContainer.isEmpty() && !m_directory.isEmpty()) {
            refuseUnless(quint8(m_directory[0x42]) == 5, SpreadsheetRefusal::Damaged);
            m_miniContainer = chain(m_fat, u32At(m_directory, 0x74), [this](quint32 s) { return sectorData(s); });
        }
        QByteArray data;
        for (quint32 sector = start; sector != kEndOfChain;) {
            refuseUnless(sector < m_miniFat.size() && data.size() < qsizetype(m_miniFat.size()) * 64,
                         SpreadsheetRefusal::Damaged);
            refuseUnless((qint64(sector) + 1) * 64 <= m_miniContainer.size(), SpreadsheetRefusal::Damaged);
            data += m_miniContainer.mid(qsizetype(sector) * 64, 64);
            sector = m_miniFat[sector];
        }
        return data;
    }

    const QByteArray &m_file;
    qsizetype m_sectorSize = 512;
    qsizetype m_sectorCount = 0;
    quint32 m_miniCutoff = 4096;
    std::vector<quint32> m_fat;
    std::vector<quint32> m_miniFat;
    QByteArray m_directory;
    mutable QByteArray m_miniContainer;
};

struct BiffRecord {
    quint16 type = 0;
    QByteArray data;
    std::vector<QByteArray> continued; // the CONTINUE records that follow it
};

// The records of a workbook stream from an offset, one at a time.
class BiffRecords {
public:
    BiffRecords(const QByteArray &stream, qsizetype at) : m_stream(stream), m_at(at) {}

    // Gives the next record with the CONTINUE records (0x003C) after it already attached, so a
    // caller never has to skip them after a record. Fewer than four bytes left, too few for a type
    // and a size, end the walk.
    std::optional<BiffRecord> next()
    {
        if (m_at + 4 > m_stream.size())
            return std::nullopt;
        BiffRecord record;
        record.type = u16At(m_stream, m_at);
        record.data = body();
        while (m_at + 4 <= m_stream.size() && u16At(m_stream, m_at) == 0x003C)
            record.continued.push_back(body());
        return record;
    }

private:
    // Reads the data of the record at m_at and moves past it; next() must therefore read the type
    // before calling this.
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

// Bytes of a BIFF5 text in the workbook's code page: Windows-1252 (the Western code page);
// the others read as Latin-1.
QString codePageText(const QByteArray &bytes, quint16 codePage)
{
    static const char16_t kWindows1252[32] = {
        0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
        0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
        0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};
    QString text;
    text.reserve(bytes.size());
    for (const char byte : bytes) {
        const auto c = quint8(byte);
        // Only bytes 0x80 to 0x9F differ between Windows-1252 and Latin-1: 0x93 becomes 0x201C,
        // while 0xE9 keeps its value. Table entries equal to their byte, such as 0x81, have no
        // character in the code page.
        text += codePage == 1252 && c >= 0x80 && c < 0xA0 ? QChar(kWindows1252[c - 0x80]) : QChar(c);
    }
    return text;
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
    // Only the counts are skipped here. The runs and phonetic data themselves come after the
    // characters, and the loop stops before reaching them.
    if (flags & 0x08)
        at += 2; // formatting runs
    if (flags & 0x04)
        at += 4; // phonetic data
    while (text.size() < characters) {
        // The width can change at each piece, so the flags are read again: a text may begin with
        // one byte a character and go on in UTF-16. A UTF-16 character split between two pieces is
        // refused by u16At.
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

// A text of a FORMAT or STRING record.
QString recordText(const BiffRecord &record, qsizetype at, bool biff8, bool wideLength, quint16 codePage)
{
    // The length is a count of characters, in two bytes or one as wideLength says. A BIFF5 text
    // has to lie wholly in the record itself, since its CONTINUE records are not consulted.
    refuseUnless(at < record.data.size(), SpreadsheetRefusal::Damaged);
    const quint16 length = wideLength ? u16At(record.data, at) : quint8(record.data.at(at));
    at += wideLength ? 2 : 1;
    if (biff8)
        return biff8Text(record, at, length);
    refuseUnless(at + length <= record.data.size(), SpreadsheetRefusal::Damaged);
    return codePageText(record.data.mid(at, length), codePage);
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
    // Any code not listed, as well as 0x2A, the code of #N/A itself, ends here.
    default: return QStringLiteral("#N/A");
    }
}

struct Globals {
    bool biff8 = true;
    bool dates1904 = false;
    quint16 codePage = 1252;
    QHash<int, NumberShape> formats;
    std::vector<int> cellFormats; // by XF index: the number format
    std::optional<quint32> firstSheet;
};

// Reads the workbook's global records up to their EOF record; a stream that runs out before it is
// refused. In BIFF5 a FORMAT text is decoded when met, so it uses the code page known at that
// moment, 1252 if no CODEPAGE record came earlier.
Globals readGlobals(const QByteArray &stream)
{
    BiffRecords records(stream, 0);
    std::optional<BiffRecord> bof = records.next();
    refuseUnless(bof && (bof->type == 0x0809) && bof->data.size() >= 2, SpreadsheetRefusal::Damaged);
    const quint16 version = u16At(bof->data, 0);
    refuseUnless(version == 0x0600 || version == 0x0500, SpreadsheetRefusal::Damaged);
    Globals globals;
    globals.biff8 = version == 0x0600;
    while (std::optional<BiffRecord> record = records.next()) {
        switch (record->type) {
        case 0x000A: // EOF
            return globals;
        case 0x002F: // FILEPASS
            throw SpreadsheetRefused{SpreadsheetRefusal::Encrypted};
        case 0x0042: // CODEPAGE
            globals.codePage = u16At(record->data, 0);
            break;
        case 0x0022: // DATEMODE
            globals.dates1904 = u16At(record->data, 0) == 1;
            break;
        case 0x041E: // FORMAT
            refuseUnless(globals.formats.size() < kMaxSpreadsheetStyles, SpreadsheetRefusal::TooLarge);
            globals.formats.insert(u16At(record->data, 0),
                                   numberFormatShape(recordText(*record, 2, globals.biff8, globals.biff8,
                                                                globals.codePage)));
            break;
        case 0x00E0: // XF
            refuseUnless(globals.cellFormats.size() < std::size_t(kMaxSpreadsheetStyles), SpreadsheetRefusal::TooLarge);
            // Cells name their format by the position of its XF record, so every XF must be
            // appended, in order, even if its number format repeats.
            globals.cellFormats.push_back(u16At(record->data, 2));
            break;
        case 0x0085: // BOUNDSHEET
            // The offset counts from the start of the workbook stream. Only the first BOUNDSHEET
            // counts; later ones leave it unchanged.
            if (!globals.firstSheet)
                globals.firstSheet = u32At(record->data, 0);
            break;
        default:
            break;
        }
    }
    throw SpreadsheetRefused{SpreadsheetRefusal::Damaged};
}

// Goes from a cell's XF index to its number format id and then to a shape. A FORMAT record of the
// workbook wins over the built-in meaning of the same id; an XF index out of range is treated as a
// plain number.
NumberShape shapeOf(const Globals &globals, quint16 xf)
{
    if (xf >= globals.cellFormats.size())
        return NumberShape::Number;
    const int id = globals.cellFormats[xf];
    return globals.formats.value(id, builtinNumberFormatShape(id));
}

double doubleAt(const QByteArray &bytes, qsizetype at)
{
    refuseUnless(at + 8 <= bytes.size(), SpreadsheetRefusal::Damaged);
    // The bits are put together by value and then copied, so the result does not depend on the
    // alignment of the bytes: 00 00 00 00 00 00 F0 3F gives 1.0.
    const quint64 bits = quint64(u32At(bytes, at)) | quint64(u32At(bytes, at + 4)) << 32;
    double value = 0;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

} // namespace

// Results come in record order. A workbook that lists no sheet gives an empty list, not a refusal.
std::vector<XlsFormulaResult> parseXlsFormulaResults(const QByteArray &file)
{
    const CompoundFile compound(file);
    // An encrypted .xlsx comes in a compound file too, with its own streams.
    refuseUnless(!compound.stream(QStringLiteral("EncryptionInfo")), SpreadsheetRefusal::Encrypted);
    // BIFF8 workbooks name their stream Workbook and BIFF5 ones Book, so the newer form is taken
    // when both are there.
    std::optional<QByteArray> stream = compound.stream(QStringLiteral("Workbook"));
    if (!stream)
        stream = compound.stream(QStringLiteral("Book"));
    refuseUnless(stream.has_value(), SpreadsheetRefusal::Damaged);

    const Globals globals = readGlobals(*stream);
    std::vector<XlsFormulaResult> results;
    if (!globals.firstSheet)
        return results;
    refuseUnless(*globals.firstSheet < quint32(stream->size()), SpreadsheetRefusal::Damaged);
    BiffRecords records(*stream, qsizetype(*globals.firstSheet));
    std::optional<BiffRecord> bof = records.next();
    refuseUnless(bof && bof->type == 0x0809, SpreadsheetRefusal::Damaged);
    std::optional<std::size_t> waitingText; // a formula whose text result follows in a STRING record
    while (std::optional<BiffRecord> record = records.next()) {
        if (record->type == 0x000A) // EOF
            break;
        // Other records may stand between a formula and its STRING record, such as SHRFMLA; they
        // are skipped below without ending the wait. A STRING that no formula waits for is
        // ignored.
        if (record->type == 0x0207 && waitingText) { // STRING
            results[*waitingText].text = recordText(*record, 0, globals.biff8, true, globals.codePage);
            waitingText.reset();
            continue;
        }
        if (record->type != 0x0006) // FORMULA
            continue;
        // This also covers the direct reads of bytes 6 and 8 below, which have no check of their
        // own.
        refuseUnless(record->data.size() >= 20, SpreadsheetRefusal::Damaged);
        refuseUnless(results.size() < std::size_t(kMaxSpreadsheetCells), SpreadsheetRefusal::TooLarge);
        XlsFormulaResult result{u16At(record->data, 0), u16At(record->data, 2), {}};
        const quint16 xf = u16At(record->data, 4);
        // A new formula ends the wait of the one before it, whose text then stays empty.
        waitingText.reset();
        // The result fills bytes 6 to 13. When its last two are FF FF it is no number: byte 6
        // tells the kind and byte 8 holds the truth value or error code. So 01 00 01 00 00 00 FF
        // FF is true.
        if (u16At(record->data, 12) == 0xFFFF) {
            switch (quint8(record->data[6])) {
            case 0: // a text, in the STRING record that follows
                // This is the index the result gets when it is appended below. An index stays
                // valid when the vector grows, where a pointer would not.
                waitingText = results.size();
                break;
            case 1:
                // Truth values are given in Portuguese whatever the language of the workbook.
                result.text = record->data[8] ? QStringLiteral("VERDADEIRO") : QStringLiteral("FALSO");
                break;
            case 2:
                result.text = errorText(quint8(record->data[8]));
                break;
            default: // the empty text
                break;
            }
        } else {
            // The number format decides how the value reads, and the date base matters because the
            // same serial number falls on different days in the 1900 and 1904 systems.
            result.text = shapedNumberText(doubleAt(record->data, 6), shapeOf(globals, xf), globals.dates1904);
        }
        results.push_back(std::move(result));
    }
    return results;
}

} // namespace repquib
