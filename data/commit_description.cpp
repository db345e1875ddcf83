/*
 * Writes and reads the byte string that names the parts of a commit over several databases. After
 * a version byte come items of one kind byte, one length byte and the value: the host first, then
 * a database path and a transaction number for each part. commitPart asks the engine for one part,
 * describeCommit packs a list of them, and describedParts turns the bytes back into such a list.
 */
#include "data/commit_description.h"

#include "data/fb_native.h"

#include <QFile>
#include <QSysInfo>

#include <array>

namespace repquib {

namespace {

// The items of the engine's description.
constexpr char kVersion = 1;
constexpr char kHost = 1;
constexpr char kDatabase = 2;
constexpr char kTransaction = 3;
// The engine keeps at most 63 characters of the computer's name, and one byte of length for each
// item.
constexpr qsizetype kLongestHost = 63;
constexpr qsizetype kLongestItem = 255;

// The value is cut before its length is taken, so the length byte agrees with the bytes that
// follow and a reader can step to the next item.
void append(QByteArray &description, char item, const QByteArray &value)
{
    const QByteArray kept = value.left(kLongestItem);
    description.append(item);
    description.append(static_cast<char>(kept.size()));
    description.append(kept);
}

// A database's path longer than an item holds keeps its end, which names the file: the recovery
// finds the database by it (a path the engine gives begins at the root; one that does not was
// cut).
void appendPath(QByteArray &description, const QByteArray &path)
{
    append(description, kDatabase, path.right(kLongestItem));
}

QByteArray littleEndian(qint64 number)
{
    // Four bytes read back as a signed number hold up to 0x7FFFFFFF; anything larger would come
    // back negative, so it takes eight. 258 becomes the bytes 2, 1, 0, 0.
    const int bytes = number >= 0 && number <= 0x7FFFFFFF ? 4 : 8;
    QByteArray value;
    for (int at = 0; at < bytes; ++at)
        value.append(static_cast<char>((static_cast<quint64>(number) >> (8 * at)) & 0xFF));
    return value;
}

} // namespace

CommitPart commitPart(isc_tr_handle *transaction)
{
    const char items[] = {fb_info_tra_dbpath, isc_info_tra_id, isc_info_end};
    std::array<char, 1024> buffer{};
    ISC_STATUS_ARRAY status = {};
    isc_transaction_info(status, transaction, sizeof items, items, static_cast<short>(buffer.size()), buffer.data());
    checkStatus(status, QStringLiteral("Não foi possível consultar a transação"));
    CommitPart part;
    const char *const end = buffer.data() + buffer.size();
    // Each answer is an item code, a two-byte length and the value, hence at least 3 bytes before
    // a header is read. An item of another kind is stepped over by its length.
    for (const char *at = buffer.data(); end - at >= 3 && *at != isc_info_end;) {
        const auto length = static_cast<short>(isc_vax_integer(at + 1, 2));
        // A length that is negative or runs past the buffer ends the reading; fields not yet
        // filled keep their defaults, an empty path and transaction 0.
        if (length < 0 || end - at - 3 < length)
            break;
        if (*at == fb_info_tra_dbpath)
            part.database = QFile::decodeName(QByteArray(at + 3, length));
        else if (*at == isc_info_tra_id)
            part.transaction = isc_portable_integer(reinterpret_cast<const ISC_UCHAR *>(at + 3), length);
        at += 3 + length;
    }
    return part;
}

QByteArray describeCommit(const QList<CommitPart> &parts)
{
    QByteArray description(1, kVersion);
    append(description, kHost, QSysInfo::machineHostName().toLocal8Bit().left(kLongestHost));
    for (const CommitPart &part : parts) {
        // The path goes before its number because describedParts closes a part when it meets the
        // transaction item.
        appendPath(description, QFile::encodeName(part.database));
        append(description, kTransaction, littleEndian(part.transaction));
    }
    return description;
}

QList<CommitPart> describedParts(const QByteArray &description)
{
    QList<CommitPart> parts;
    if (description.isEmpty() || description.front() != kVersion)
        return {};
    QString database;
    // A zero byte in the place of an item kind ends the description. Any malformed item returns an
    // empty list, not the parts read so far.
    for (qsizetype at = 1; at < description.size() && description.at(at) != '\0';) {
        if (description.size() - at < 2)
            return {};
        const char item = description.at(at);
        // Read as unsigned: a path of 200 bytes would otherwise give a negative length where char
        // is signed.
        const auto length = static_cast<unsigned char>(description.at(at + 1));
        if (description.size() - at - 2 < length)
            return {};
        const QByteArray value = description.mid(at + 2, length);
        at += 2 + length;
        switch (item) {
        case kHost:
            break;
        case kDatabase:
            database = QFile::decodeName(value);
            break;
        case kTransaction:
            if (length == 0 || length > 8)
                return {};
            parts.append({database, isc_portable_integer(reinterpret_cast<const ISC_UCHAR *>(value.constData()), length)});
            // Cleared so that a transaction item without a path of its own does not take the path
            // of the part before it.
            database.clear();
            break;
        default:
            return {};
        }
    }
    return parts;
}

} // namespace repquib
