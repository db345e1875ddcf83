/*
 * Builds the bytes of a compound file in memory from named streams. Small streams are first packed
 * into the mini stream with a table of their own; then the sector counts settle how long the
 * allocation table must be, and sectors are numbered part by part. The parts are appended at the
 * end in that same order, which is what makes the numbers in the header, table and directory point
 * at the right bytes. Damage asked for changes only chains, the mini table's length or one header
 * field.
 */
#include "tests/platform/compound_file_writer.h"

#include <QtEndian>

#include <algorithm>
#include <stdexcept>

namespace repquib::testing {

namespace {

constexpr int kSector = 512;
constexpr int kMiniSector = 64;
constexpr int kMiniCutoff = 4096;
constexpr quint32 kFree = 0xFFFFFFFF;
constexpr quint32 kEndOfChain = 0xFFFFFFFE;
constexpr quint32 kFatSector = 0xFFFFFFFD;
constexpr quint32 kNoEntry = 0xFFFFFFFF;

void put16(QByteArray &bytes, qsizetype at, quint16 value)
{
    qToLittleEndian(value, bytes.data() + at);
}

void put32(QByteArray &bytes, qsizetype at, quint32 value)
{
    qToLittleEndian(value, bytes.data() + at);
}

int sectorsFor(qsizetype bytes, int size)
{
    // Rounds up: 513 bytes take 2 sectors of 512, and 0 bytes take none.
    return static_cast<int>((bytes + size - 1) / size);
}

QByteArray padded(QByteArray bytes, int size)
{
    bytes.resize(qsizetype(sectorsFor(bytes.size(), size)) * size, '\0');
    return bytes;
}

// Chains count sectors from first to first + count - 1 in the table; the last one ends the
// chain, or turns back to the first.
void chain(std::vector<quint32> &table, int first, int count, bool loops = false)
{
    // With first 2 and count 3, entry 2 holds 3, entry 3 holds 4 and entry 4 ends the chain. The
    // table must already reach first + count; a count of 0 writes nothing.
    for (int i = 0; i < count; ++i)
        table[std::size_t(first + i)] = i + 1 < count ? quint32(first + i + 1) : loops ? quint32(first) : kEndOfChain;
}

QByteArray directoryEntry(const QString &name, quint8 type, quint32 start, quint32 size)
{
    QByteArray entry(128, '\0');
    // The name field is 64 bytes: 31 UTF-16 units and a closing zero.
    const QString shown = name.left(31);
    for (qsizetype i = 0; i < shown.size(); ++i)
        put16(entry, 2 * i, shown.at(i).unicode());
    // The length is in bytes and counts the closing zero, so "Workbook" gives 18. Unused entries
    // keep 0.
    if (type != 0)
        put16(entry, 0x40, quint16(2 * (shown.size() + 1)));
    entry[0x42] = char(type);
    entry[0x43] = 1; // black
    put32(entry, 0x44, kNoEntry);
    put32(entry, 0x48, kNoEntry);
    put32(entry, 0x4C, kNoEntry);
    put32(entry, 0x74, start);
    put32(entry, 0x78, size);
    return entry;
}

} // namespace

QByteArray compoundFile(const std::vector<CompoundStream> &given, const CompoundDamage &damage)
{
    // Entries in the order of the directory's tree: shorter names first, then by upper case.
    std::vector<CompoundStream> streams = given;
    std::sort(streams.begin(), streams.end(), [](const CompoundStream &a, const CompoundStream &b) {
        return a.name.size() != b.name.size() ? a.name.size() < b.name.size() : a.name.toUpper() < b.name.toUpper();
    });

    QByteArray mini;
    std::vector<quint32> miniFat;
    std::vector<std::pair<quint32, int>> miniStart; // per stream: first mini sector, or none
    for (const CompoundStream &stream : streams) {
        // Large and empty streams get a placeholder too, so that miniStart keeps the same indexes
        // as streams.
        if (stream.content.size() >= kMiniCutoff || stream.content.isEmpty()) {
            miniStart.push_back({kEndOfChain, 0});
            continue;
        }
        const int first = static_cast<int>(mini.size() / kMiniSector);
        const int count = sectorsFor(stream.content.size(), kMiniSector);
        mini += padded(stream.content, kMiniSector);
        miniFat.resize(std::size_t(first + count), kFree);
        chain(miniFat, first, count, damage.miniChainsLoop);
        miniStart.push_back({quint32(first), count});
    }

    // One entry more than the streams, for the root; a sector holds four.
    const int directorySectors = sectorsFor(qsizetype(streams.size() + 1) * 128, kSector);
    const int miniFatSectors = std::max(damage.miniFatSectors, sectorsFor(qsizetype(miniFat.size()) * 4, kSector));
    const int miniSectors = sectorsFor(mini.size(), kSector);
    int streamSectors = 0;
    for (const CompoundStream &stream : streams) {
        if (stream.content.size() >= kMiniCutoff)
            streamSectors += sectorsFor(stream.content.size(), kSector);
    }
    const int others = directorySectors + miniFatSectors + miniSectors + streamSectors;
    int fatSectors = 1;
    // The table also has an entry for each of its own sectors, so its growth counts against it.
    // One sector of 128 entries serves 127 others; 128 others need a second.
    while (fatSectors * (kSector / 4) < fatSectors + others)
        ++fatSectors;
    // The header has room for 109 table sector numbers, and no continuation of that list is
    // written.
    if (fatSectors > 109)
        throw std::length_error("compound file too large for a test");

    // Sectors in order: the allocation table, the directory, the mini table, the mini stream,
    // then each large stream.
    std::vector<quint32> fat(std::size_t(fatSectors) * (kSector / 4), kFree);
    std::fill_n(fat.begin(), fatSectors, kFatSector);
    int next = fatSectors;
    // Hands out the next sectors and chains them. Calls must come in the order the parts are
    // appended to the file; a part of no sectors gets the end-of-chain mark as its start.
    const auto place = [&](int count, bool loops = false) {
        const int first = next;
        chain(fat, first, count, loops);
        next += count;
        return count > 0 ? quint32(first) : kEndOfChain;
    };
    const quint32 directoryStart = place(directorySectors);
    const quint32 miniFatStart = place(miniFatSectors);
    const quint32 miniStreamStart = place(miniSectors);

    // The root entry carries the mini stream: its first sector and its size in whole mini sectors,
    // before the padding to 512.
    QByteArray directory = directoryEntry(QStringLiteral("Root Entry"), 5, miniStreamStart, quint32(mini.size()));
    QByteArray body;
    for (std::size_t i = 0; i < streams.size(); ++i) {
        const QByteArray &content = streams[i].content;
        quint32 start = miniStart[i].first;
        if (content.size() >= kMiniCutoff) {
            // Numbered and appended to body in the same step, so the two orders cannot drift
            // apart.
            start = place(sectorsFor(content.size(), kSector), damage.chainsLoop);
            body += padded(content, kSector);
        }
        directory += directoryEntry(streams[i].name, 2, start, quint32(content.size()));
    }
    // The root holds the first entry; each entry holds the next as its right sibling.
    if (!streams.empty())
        put32(directory, 0x4C, 1);
    // Entry 0 is the root, so stream i - 1 sits in entry i. With three streams, entry 1 points to
    // 2 and 2 to 3, and entry 3 keeps no sibling.
    for (std::size_t i = 1; i < streams.size(); ++i)
        put32(directory, qsizetype(i) * 128 + 0x48, quint32(i + 1));

    QByteArray header(kSector, '\0');
    header.replace(0, 8, QByteArray("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8));
    put16(header, 0x18, 0x003E);
    put16(header, 0x1A, 3);
    put16(header, 0x1C, 0xFFFE);
    // Sector sizes are given as powers of two: 2^9 = 512 here, 2^6 = 64 for mini sectors below.
    put16(header, 0x1E, 9);
    put16(header, 0x20, 6);
    put32(header, 0x2C, quint32(fatSectors));
    put32(header, 0x30, directoryStart);
    // Only the number written changes; the streams above are still divided at kMiniCutoff.
    put32(header, 0x38, damage.miniCutoff);
    put32(header, 0x3C, miniFatStart);
    put32(header, 0x40, quint32(miniFatSectors));
    put32(header, 0x44, kEndOfChain);
    // The allocation table takes the first sectors of the file, so its i-th sector is simply
    // number i.
    for (int i = 0; i < 109; ++i)
        put32(header, 0x4C + 4 * i, i < fatSectors ? quint32(i) : kFree);

    // The header fills the first 512 bytes, so sector n begins at (n + 1) * 512.
    QByteArray file = header;
    for (const quint32 entry : fat) {
        file.append(4, '\0');
        put32(file, file.size() - 4, entry);
    }
    // The last directory sector is filled with unused entries rather than bare zeros, so that
    // their links read as no entry.
    while (directory.size() % kSector != 0)
        directory += directoryEntry(QString(), 0, 0, 0);
    file += directory;
    // Entries past the last mini chain, those of a table lengthened as damage included, are marked
    // free.
    miniFat.resize(std::size_t(miniFatSectors) * (kSector / 4), kFree);
    QByteArray miniTable;
    for (const quint32 entry : miniFat) {
        miniTable.append(4, '\0');
        put32(miniTable, miniTable.size() - 4, entry);
    }
    file += miniTable;
    file += padded(mini, kSector);
    return file + body;
}

} // namespace repquib::testing
