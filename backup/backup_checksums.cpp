/*
 * Computes SHA-256 sums of files and writes or reads the list that goes with a backup set. Writing
 * goes through a temporary file that replaces the old list only when complete. Reading is all or
 * nothing: one bad line discards every sum, so a caller never works with part of a list.
 */
#include "backup/backup_checksums.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QRegularExpression>

namespace repquib {

namespace {

constexpr qint64 kChunk = 1 << 20;
constexpr qint64 kMaxListBytes = 64 * 1024;

// Accepts lower-case digits only; the reader lowers the case of a sum before asking.
bool isHexSum(const QByteArray &text)
{
    static const QRegularExpression hex(QStringLiteral("^[0-9a-f]{64}$"));
    return hex.match(QString::fromLatin1(text)).hasMatch();
}

} // namespace

QString checksumListName()
{
    return QStringLiteral("VERIFICACAO.SHA256");
}

std::optional<QByteArray> sha256OfFile(const QString &path, const ChunkCallback &onChunk)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    QCryptographicHash hash(QCryptographicHash::Sha256);
    while (true) {
        const QByteArray chunk = file.read(kChunk);
        // An empty read means either the end of the file or an error, so the error state is
        // checked after the loop; otherwise a half-read file would get a sum.
        if (chunk.isEmpty())
            break;
        hash.addData(chunk);
        if (onChunk)
            onChunk();
    }
    if (file.error() != QFileDevice::NoError)
        return std::nullopt;
    return hash.result().toHex();
}

CopyResult writeChecksumList(const QString &folder, const ChecksumList &sums)
{
    QByteArray text;
    for (auto it = sums.cbegin(); it != sums.cend(); ++it)
        text += it.value() + "  " + it.key().toUtf8() + '\n';
    const QString target = QDir(folder).filePath(checksumListName());
    TemporaryFileGuard temporary(target + QStringLiteral(".gravando"));
    QFile file(temporary.path());
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(text) != text.size() || !file.flush())
        return CopyResult::failure(QStringLiteral("%1: %2").arg(target, file.errorString()));
    file.close();
    // The contents are synced before the rename and the folder after it, so that the new name does
    // not reach the disk ahead of its data.
    if (CopyResult synced = syncFile(temporary.path()); !synced.ok)
        return synced;
    CopyResult moved = moveIntoPlace(temporary.path(), target, ExistingTarget::Replace);
    if (!moved.ok)
        return moved;
    // After the move the temporary name is gone and the guard has nothing left to look after.
    temporary.release();
    return syncFolderOf(target);
}

ChecksumListReading readChecksumList(const QString &folder)
{
    ChecksumListReading reading;
    const QString path = QDir(folder).filePath(checksumListName());
    if (!QFileInfo::exists(path))
        return reading;
    // Set ahead of the checks, so that each early return below reports a damaged list; only the
    // end of the loop turns it into Present.
    reading.state = ChecksumListReading::State::Damaged;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        reading.why = file.errorString();
        return reading;
    }
    // Checked before readAll(), which would load a file of any size into memory.
    if (file.size() > kMaxListBytes) {
        reading.why = QStringLiteral("arquivo grande demais");
        return reading;
    }
    int lineNumber = 0;
    for (const QByteArray &raw : file.readAll().split('\n')) {
        ++lineNumber;
        const QByteArray line = raw.endsWith('\r') ? raw.chopped(1) : raw;
        // The newline that ends the last entry leaves an empty piece after the split, which is
        // skipped here like any blank line.
        if (line.trimmed().isEmpty())
            continue;
        // sha256sum marks a file read in binary mode with '*' instead of the second blank.
        const QByteArray sum = line.left(64).toLower();
        // The sum fills positions 0 to 63, the separator 64 and 65, and the name starts at 66.
        const QByteArray separator = line.mid(64, 2);
        const QString name = QString::fromUtf8(line.mid(66));
        // A slash or backslash would let a name point outside the set's folder, and a repeated
        // name would leave it unclear which sum counts.
        if (!isHexSum(sum) || (separator != "  " && separator != " *") || name.isEmpty()
            || name.contains(QLatin1Char('/')) || name.contains(QLatin1Char('\\')) || reading.sums.contains(name)) {
            reading.sums.clear();
            reading.why = QStringLiteral("linha %1 ilegível").arg(lineNumber);
            return reading;
        }
        reading.sums.insert(name, sum);
    }
    reading.state = ChecksumListReading::State::Present;
    return reading;
}

} // namespace repquib
