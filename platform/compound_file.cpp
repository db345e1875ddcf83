#include "platform/compound_file.h"

#include "platform/spreadsheet_parse_support.h"

#include <algorithm>

namespace repquib {

namespace {

constexpr quint32 kEndOfChain = 0xFFFFFFFE;
constexpr quint32 kFreeSector = 0xFFFFFFFF;
constexpr quint32 kFatSector = 0xFFFFFFFD; // what the allocation table says of its own sectors
constexpr qsizetype kDirectoryEntry = 128;
constexpr qsizetype kMiniSector = 64;
// Streams shorter than this live in the mini stream: the only size the format allows.
constexpr quint32 kMiniCutoff = 4096;

// The bytes of the whole sectors that hold so many bytes.
qsizetype roundedUp(quint32 bytes, qsizetype sector)
{
    return (qsizetype(bytes) + sector - 1) / sector * sector;
}

} // namespace

CompoundFile::CompoundFile(const QByteArray &file) : m_file(file)
{
    const quint16 shift = u16At(file, 0x1E);
    const quint16 miniShift = u16At(file, 0x20);
    refuseUnless((shift == 9 || shift == 12) && miniShift == 6, SpreadsheetRefusal::Damaged);
    m_sectorSize = qsizetype(1) << shift;
    m_sectorCount = (file.size() - 512 + m_sectorSize - 1) / m_sectorSize + 1;
    refuseUnless(u32At(file, 0x38) == kMiniCutoff, SpreadsheetRefusal::Damaged);

    // The sectors of the allocation table: 109 in the header, the rest in a chain.
    std::vector<quint32> fatSectors;
    const quint32 fatCount = u32At(file, 0x2C);
    refuseUnless(fatCount <= quint32(m_sectorCount), SpreadsheetRefusal::Damaged);
    for (quint32 i = 0; i < std::min<quint32>(fatCount, 109); ++i)
        fatSectors.push_back(u32At(file, 0x4C + 4 * qsizetype(i)));
    quint32 difat = u32At(file, 0x44);
    for (qsizetype guard = 0; fatSectors.size() < fatCount; ++guard) {
        refuseUnless(guard < m_sectorCount && difat != kEndOfChain && difat != kFreeSector, SpreadsheetRefusal::Damaged);
        const QByteArray sector = sectorData(difat);
        for (qsizetype at = 0; at + 4 < m_sectorSize && fatSectors.size() < fatCount; at += 4)
            fatSectors.push_back(u32At(sector, at));
        difat = u32At(sector, m_sectorSize - 4);
    }
    for (const quint32 sector : fatSectors) {
        const QByteArray data = sectorData(sector);
        for (qsizetype at = 0; at < m_sectorSize; at += 4)
            m_fat.push_back(u32At(data, at));
    }
    // The table's own sectors sit where its list says, in order: the sectors it marks as its own,
    // from the first, are the list's. A list out of its order (two of its entries swapped, both
    // the table's sectors), or another sector in a place of one, would send chains through the
    // wrong sectors: the table read in another order than it was written.
    std::vector<quint32> marked;
    for (quint32 sector = 0; sector < std::min<std::size_t>(m_fat.size(), std::size_t(m_sectorCount)); ++sector) {
        if (m_fat[sector] == kFatSector)
            marked.push_back(sector);
    }
    refuseUnless(marked == fatSectors, SpreadsheetRefusal::Damaged);
    m_directory = chain(u32At(file, 0x30));
    const QByteArray miniFat = chain(u32At(file, 0x3C));
    for (qsizetype at = 0; at + 4 <= miniFat.size(); at += 4)
        m_miniFat.push_back(u32At(miniFat, at));
}

bool CompoundFile::hasStream(const QString &name) const
{
    return streamEntry(name).has_value();
}

std::optional<QByteArray> CompoundFile::stream(const QString &name) const
{
    const std::optional<qsizetype> entry = streamEntry(name);
    if (!entry)
        return std::nullopt;
    const quint32 start = u32At(m_directory, *entry + 0x74);
    const quint32 size = u32At(m_directory, *entry + 0x78);
    // A chain of more or fewer sectors than the size needs skips some or runs into another's.
    const bool mini = size < kMiniCutoff;
    QByteArray data = mini ? miniStream(start) : chain(start);
    refuseUnless(data.size() == roundedUp(size, mini ? kMiniSector : m_sectorSize), SpreadsheetRefusal::Damaged);
    data.truncate(qsizetype(size));
    return data;
}

std::optional<qsizetype> CompoundFile::streamEntry(const QString &name) const
{
    for (qsizetype entry = 0; entry + kDirectoryEntry <= m_directory.size(); entry += kDirectoryEntry) {
        const quint8 type = quint8(m_directory[entry + 0x42]);
        if (type != 2) // a stream
            continue;
        const quint16 nameBytes = std::min<quint16>(u16At(m_directory, entry + 0x40), 64);
        QString entryName;
        for (qsizetype at = 0; at + 2 <= nameBytes; at += 2) {
            const quint16 c = u16At(m_directory, entry + at);
            if (c == 0)
                break;
            entryName += QChar(c);
        }
        if (entryName.compare(name, Qt::CaseInsensitive) == 0)
            return entry;
    }
    return std::nullopt;
}

QByteArray CompoundFile::sectorData(quint32 sector) const
{
    const qint64 at = (qint64(sector) + 1) * m_sectorSize;
    refuseUnless(sector < quint32(m_sectorCount) && at < m_file.size(), SpreadsheetRefusal::Damaged);
    QByteArray data = m_file.mid(at, m_sectorSize);
    data.resize(m_sectorSize, '\0'); // a last sector cut short
    return data;
}

QByteArray CompoundFile::chain(quint32 start) const
{
    // A chain passes each sector of the file once at most: one that comes back to a sector runs
    // in a circle.
    std::vector<bool> passed(static_cast<std::size_t>(m_sectorCount));
    QByteArray data;
    for (quint32 sector = start; sector != kEndOfChain;) {
        refuseUnless(sector < m_fat.size() && sector < passed.size() && !passed[sector], SpreadsheetRefusal::Damaged);
        passed[sector] = true;
        data += sectorData(sector);
        sector = m_fat[sector];
    }
    return data;
}

QByteArray CompoundFile::miniStream(quint32 start) const
{
    // The small streams live in the root entry's own stream, in sectors of 64 bytes.
    // Its chain holds the sectors its size needs: one that skips a sector would read each small
    // stream after it from the wrong place.
    if (!m_miniContainerRead) {
        refuseUnless(!m_directory.isEmpty() && quint8(m_directory[0x42]) == 5, SpreadsheetRefusal::Damaged);
        m_miniContainer = chain(u32At(m_directory, 0x74));
        refuseUnless(m_miniContainer.size() == roundedUp(u32At(m_directory, 0x78), m_sectorSize),
                     SpreadsheetRefusal::Damaged);
        m_miniContainerRead = true;
    }
    // Each of its sectors lies in the root entry's stream, and is passed once at most.
    const auto sectors = std::size_t(m_miniContainer.size() / kMiniSector);
    std::vector<bool> passed(std::min(sectors, m_miniFat.size()));
    QByteArray data;
    for (quint32 sector = start; sector != kEndOfChain;) {
        refuseUnless(sector < passed.size() && !passed[sector], SpreadsheetRefusal::Damaged);
        passed[sector] = true;
        data += m_miniContainer.mid(qsizetype(sector) * kMiniSector, kMiniSector);
        sector = m_miniFat[sector];
    }
    return data;
}

} // namespace repquib
