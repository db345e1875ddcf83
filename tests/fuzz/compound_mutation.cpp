#include "tests/fuzz/compound_mutation.h"

#include <QtEndian>

#include <algorithm>
#include <vector>

namespace repquib::testing {

namespace {

constexpr quint32 kLastInChain = 0xFFFFFFFE;
// The numbers of the header that place or size something: the sector shifts, the counts and
// first sectors of the allocation table, directory, mini table and DIFAT, the mini cutoff.
constexpr qsizetype kHeaderNumbers[] = {0x1E, 0x20, 0x2C, 0x30, 0x38, 0x3C, 0x40, 0x44, 0x48, 0x4C};

quint32 read32(const QByteArray &bytes, qsizetype at)
{
    return at >= 0 && at + 4 <= bytes.size() ? qFromLittleEndian<quint32>(bytes.constData() + at) : kLastInChain;
}

void write32(QByteArray &bytes, qsizetype at, quint32 value)
{
    if (at >= 0 && at + 4 <= bytes.size())
        qToLittleEndian(value, bytes.data() + at);
}

quint32 boundaryNumber(Mutator &mutate)
{
    static const quint32 values[] = {0, 1, 2, 63, 64, 4095, 4096, 4097, 0x7FFFFFFF, 0xFFFFFFFA,
                                     0xFFFFFFFC, 0xFFFFFFFD, kLastInChain, 0xFFFFFFFF};
    return values[mutate.below(int(std::size(values)))];
}

// A table of sector numbers laid in sectors of the file: where each entry lies.
class SectorTable {
public:
    SectorTable(const QByteArray &file, qsizetype sectorSize) : m_file(file), m_sectorSize(sectorSize) {}

    // The entries of the table kept in these sectors.
    void addSectors(const std::vector<quint32> &sectors)
    {
        for (const quint32 sector : sectors) {
            const qsizetype start = (qsizetype(sector) + 1) * m_sectorSize;
            for (qsizetype at = start; at < start + m_sectorSize && at + 4 <= m_file.size(); at += 4)
                m_entries.push_back(at);
        }
    }

    std::size_t size() const { return m_entries.size(); }
    qsizetype at(std::size_t entry) const { return m_entries[entry]; }
    quint32 next(std::size_t entry) const { return read32(m_file, m_entries[entry]); }

    // The sectors of a chain through this table, to its end or to a sector met again.
    std::vector<quint32> chain(quint32 start) const
    {
        std::vector<quint32> sectors;
        for (quint32 s = start; s < m_entries.size() && sectors.size() < m_entries.size(); s = next(s)) {
            if (std::find(sectors.begin(), sectors.end(), s) != sectors.end())
                break;
            sectors.push_back(s);
        }
        return sectors;
    }

    // One of its links (an entry that goes on to another sector) turned back to the chain's
    // first sector or one after it; false when it has none.
    bool loop(QByteArray &file, Mutator &mutate) const
    {
        std::vector<std::size_t> links;
        for (std::size_t e = 0; e < m_entries.size(); ++e) {
            if (next(e) < m_entries.size())
                links.push_back(e);
        }
        if (links.empty())
            return false;
        const std::size_t link = links[std::size_t(mutate.below(int(links.size())))];
        write32(file, m_entries[link], quint32(mutate.below(int(link) + 1)));
        return true;
    }

private:
    const QByteArray &m_file;
    qsizetype m_sectorSize;
    std::vector<qsizetype> m_entries;
};

} // namespace

QByteArray mutateCompoundFile(QByteArray file, Mutator &mutate)
{
    const quint16 shift = file.size() >= 0x20 ? qFromLittleEndian<quint16>(file.constData() + 0x1E) : 0;
    if (shift != 9 && shift != 12)
        return mutate.bytes(file, 8);
    const qsizetype sectorSize = qsizetype(1) << shift;
    const QByteArray read = file; // the tables as the file had them
    SectorTable fat(read, sectorSize);
    std::vector<quint32> fatSectors;
    for (quint32 i = 0; i < std::min<quint32>(read32(read, 0x2C), 109); ++i)
        fatSectors.push_back(read32(read, 0x4C + 4 * qsizetype(i)));
    fat.addSectors(fatSectors);
    SectorTable miniFat(read, sectorSize);
    miniFat.addSectors(fat.chain(read32(read, 0x3C)));
    SectorTable directory(read, sectorSize);
    directory.addSectors(fat.chain(read32(read, 0x30)));

    switch (mutate.below(6)) {
    case 0: // a circle in the mini stream's chains
    case 1:
        if (miniFat.loop(file, mutate))
            break;
        [[fallthrough]];
    case 2: // a circle in the file's chains
        fat.loop(file, mutate);
        break;
    case 3: { // an entry of either table pointed anywhere
        const SectorTable &table = mutate.below(2) == 0 || miniFat.size() == 0 ? fat : miniFat;
        if (table.size() > 0)
            write32(file, table.at(std::size_t(mutate.below(int(table.size())))), boundaryNumber(mutate));
        break;
    }
    case 4: // a directory entry's first sector or size (an entry takes 128 bytes: 32 steps of four)
        if (directory.size() > 0) {
            const qsizetype entry = directory.at(std::size_t(mutate.below(int(directory.size()))) / 32 * 32);
            write32(file, entry + (mutate.below(2) == 0 ? 0x74 : 0x78), boundaryNumber(mutate));
        }
        break;
    default: { // a number of the header
        const qsizetype at = kHeaderNumbers[mutate.below(int(std::size(kHeaderNumbers)))];
        const quint32 value = boundaryNumber(mutate);
        if (at == 0x1E || at == 0x20)
            qToLittleEndian(quint16(value), file.data() + at);
        else
            write32(file, at, value);
        break;
    }
    }
    return file;
}

} // namespace repquib::testing
