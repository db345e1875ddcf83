#include "tests/exchange/rar_fixtures.h"

#include <QtEndian>

#include <array>
#include <cstdint>

namespace repquib::testing {

namespace {

quint32 crc32(const QByteArray &bytes)
{
    static const std::array<quint32, 256> table = [] {
        std::array<quint32, 256> t{};
        for (quint32 n = 0; n < 256; ++n) {
            quint32 c = n;
            for (int k = 0; k < 8; ++k)
                c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            t[n] = c;
        }
        return t;
    }();
    quint32 c = 0xFFFFFFFFu;
    for (const char byte : bytes)
        c = table[(c ^ static_cast<quint8>(byte)) & 0xFF] ^ (c >> 8);
    return c ^ 0xFFFFFFFFu;
}

void le16(QByteArray &out, quint16 value)
{
    char bytes[2];
    qToLittleEndian(value, bytes);
    out.append(bytes, 2);
}

void le32(QByteArray &out, quint32 value)
{
    char bytes[4];
    qToLittleEndian(value, bytes);
    out.append(bytes, 4);
}

// RAR 4: each block is its CRC (the low half of the CRC-32 of the rest), type, flags and size.
QByteArray rar4Block(const QByteArray &fromType)
{
    QByteArray block;
    le16(block, static_cast<quint16>(crc32(fromType) & 0xFFFF));
    return block + fromType;
}

// RAR 5: variable-length numbers, seven bits a byte.
void vint(QByteArray &out, quint64 value)
{
    do {
        quint8 byte = value & 0x7F;
        value >>= 7;
        if (value)
            byte |= 0x80;
        out.append(static_cast<char>(byte));
    } while (value);
}

// A RAR 5 header: CRC-32 of its size and body, the size, the body.
QByteArray rar5Header(const QByteArray &body)
{
    QByteArray sized;
    vint(sized, static_cast<quint64>(body.size()));
    sized += body;
    QByteArray header;
    le32(header, crc32(sized));
    return header + sized;
}

} // namespace

QByteArray storedRar4(const QList<StoredFile> &files)
{
    QByteArray out("Rar!\x1A\x07\x00", 7);
    QByteArray main;
    main.append(char(0x73));
    le16(main, 0);      // flags
    le16(main, 13);     // size
    le16(main, 0);
    le32(main, 0);
    out += rar4Block(main);
    for (const StoredFile &file : files) {
        const QByteArray name = file.first.toLatin1();
        QByteArray head;
        head.append(char(0x74));
        le16(head, 0x8000); // the packed size follows
        le16(head, static_cast<quint16>(32 + name.size()));
        le32(head, static_cast<quint32>(file.second.size())); // packed
        le32(head, static_cast<quint32>(file.second.size())); // unpacked
        head.append(char(2));                                  // packed on Windows
        le32(head, crc32(file.second));
        le32(head, (quint32(2024 - 1980) << 25) | (1u << 21) | (1u << 16)); // 1 Jan 2024, DOS time
        head.append(char(29));                                 // version needed
        head.append(char(0x30));                               // stored
        le16(head, static_cast<quint16>(name.size()));
        le32(head, 0x20);                                      // archive attribute
        head += name;
        out += rar4Block(head) + file.second;
    }
    QByteArray end;
    end.append(char(0x7B));
    le16(end, 0x4000);
    le16(end, 7);
    out += rar4Block(end);
    return out;
}

QByteArray storedRar5(const QList<StoredFile> &files)
{
    QByteArray out("Rar!\x1A\x07\x01\x00", 8);
    QByteArray main;
    vint(main, 1); // main archive header
    vint(main, 0); // no extra area, no data
    vint(main, 0); // archive flags
    out += rar5Header(main);
    for (const StoredFile &file : files) {
        const QByteArray name = file.first.toUtf8();
        QByteArray head;
        vint(head, 2);      // file header
        vint(head, 0x0002); // a data area follows
        vint(head, static_cast<quint64>(file.second.size()));
        vint(head, 0x0004); // the data's CRC-32 is given
        vint(head, static_cast<quint64>(file.second.size()));
        vint(head, 0x20);   // archive attribute
        le32(head, crc32(file.second));
        vint(head, 0);      // format 0, stored
        vint(head, 0);      // packed on Windows
        vint(head, static_cast<quint64>(name.size()));
        head += name;
        out += rar5Header(head) + file.second;
    }
    QByteArray end;
    vint(end, 5); // end of archive
    vint(end, 0);
    vint(end, 0);
    out += rar5Header(end);
    return out;
}

} // namespace repquib::testing
