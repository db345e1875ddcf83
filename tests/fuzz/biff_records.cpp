#include "tests/fuzz/biff_records.h"

#include <QtEndian>

#include <algorithm>
#include <optional>

namespace repquib::testing {

namespace {

constexpr quint16 kBof = 0x0809;
constexpr quint16 kBoundSheet = 0x0085;

// The types a record is turned into: the cell records of this and older versions, the records
// a cell's text or result goes on in, and those of the workbook's globals.
constexpr quint16 kTypes[] = {
    0x0006, 0x0207, 0x0204, 0x00D6, 0x0205, 0x0203, 0x027E, 0x00BD, 0x00BE, 0x0201, 0x00FD, 0x0221, 0x04BC,
    0x0236, 0x003C, 0x0001, 0x0002, 0x0003, 0x0004, 0x0005, 0x0007, 0x0206, 0x0406, 0x041E, 0x00E0, 0x0085,
    0x0042, 0x0022, 0x0809, 0x000A, 0x0200, 0x00FC, 0x002F,
};

quint16 read16(const QByteArray &bytes, qsizetype at)
{
    return qFromLittleEndian<quint16>(bytes.constData() + at);
}

// A number written over the bytes at, when they are there.
void overwrite16(QByteArray &bytes, qsizetype at, quint16 value)
{
    if (at + 2 <= bytes.size())
        qToLittleEndian(value, bytes.data() + at);
}

// Where each record begins once they are joined (a body is cut to the most a record holds).
std::vector<qsizetype> recordOffsets(const std::vector<BiffRecordBytes> &records)
{
    std::vector<qsizetype> offsets;
    qsizetype at = 0;
    for (const BiffRecordBytes &record : records) {
        offsets.push_back(at);
        at += 4 + std::min<qsizetype>(record.body.size(), 0xFFFF);
    }
    return offsets;
}

} // namespace

std::vector<BiffRecordBytes> splitBiffRecords(const QByteArray &stream)
{
    std::vector<BiffRecordBytes> records;
    for (qsizetype at = 0; at + 4 <= stream.size();) {
        const quint16 size = read16(stream, at + 2);
        records.push_back({read16(stream, at), stream.mid(at + 4, size)});
        at += 4 + size;
    }
    return records;
}

QByteArray mutateBiffRecords(std::vector<BiffRecordBytes> records, Mutator &mutate)
{
    if (records.empty())
        return {};
    std::optional<std::size_t> lyingLength;
    const int changes = 1 + mutate.below(4);
    for (int i = 0; i < changes && !records.empty(); ++i) {
        const auto at = static_cast<std::size_t>(mutate.below(static_cast<int>(records.size())));
        BiffRecordBytes &record = records[at];
        switch (mutate.below(9)) {
        case 0: // its body changed anywhere
        case 1:
            record.body = mutate.bytes(record.body);
            break;
        case 2: // retyped
            record.type = kTypes[mutate.below(static_cast<int>(std::size(kTypes)))];
            break;
        case 3: // dropped
            records.erase(records.begin() + static_cast<std::ptrdiff_t>(at));
            break;
        case 4: { // repeated, or moved elsewhere
            const BiffRecordBytes copy = record;
            if (mutate.below(2) == 0)
                records.erase(records.begin() + static_cast<std::ptrdiff_t>(at));
            records.insert(records.begin() + mutate.below(static_cast<int>(records.size()) + 1), copy);
            break;
        }
        case 5: // cut short or grown
            if (mutate.below(2) == 0)
                record.body.truncate(mutate.below(static_cast<int>(record.body.size()) + 1));
            else
                record.body += QByteArray(1 + mutate.below(64), static_cast<char>(mutate.below(256)));
            break;
        case 6: { // a row, a column or a format at its limits
            static const quint16 limits[] = {0xFFFF, 0xFFFE, 0x8000, 0x00FF, 0x0100, 0x4000, 0};
            overwrite16(record.body, 2 * mutate.below(4), limits[mutate.below(static_cast<int>(std::size(limits)))]);
            break;
        }
        case 7: // a length that says more or less than the body holds
            lyingLength = at;
            break;
        default: // a cell record of another kind in its place, its body kept
            record.type = kTypes[mutate.below(14)];
            break;
        }
    }

    // The sheets' offsets pointed at the sheets' records again, as the workbook had them (mostly).
    if (mutate.below(8) != 0)
        pointSheetsAtTheirRecords(records);
    QByteArray stream = joinBiffRecords(records);
    // The record chosen to lie may have been dropped since, and the records fewer.
    if (lyingLength && *lyingLength < records.size()) {
        const qsizetype at = recordOffsets(records)[*lyingLength];
        const quint16 size = read16(stream, at + 2);
        overwrite16(stream, at + 2,
                    static_cast<quint16>(mutate.below(2) == 0 ? size + 1 + mutate.below(16) : mutate.below(size + 1)));
    }
    return stream;
}

void pointSheetsAtTheirRecords(std::vector<BiffRecordBytes> &records)
{
    const std::vector<qsizetype> offsets = recordOffsets(records);
    std::vector<qsizetype> sheets;
    for (std::size_t i = 1; i < records.size(); ++i) {
        if (records[i].type == kBof)
            sheets.push_back(offsets[i]);
    }
    std::size_t sheet = 0;
    for (BiffRecordBytes &record : records) {
        if (record.type == kBoundSheet && record.body.size() >= 4 && sheet < sheets.size())
            qToLittleEndian(quint32(sheets[sheet++]), record.body.data());
    }
}

QByteArray joinBiffRecords(const std::vector<BiffRecordBytes> &records)
{
    QByteArray stream;
    for (const BiffRecordBytes &record : records) {
        const QByteArray body = record.body.left(0xFFFF);
        QByteArray head(4, '\0');
        overwrite16(head, 0, record.type);
        overwrite16(head, 2, static_cast<quint16>(body.size()));
        stream += head + body;
    }
    return stream;
}

} // namespace repquib::testing
