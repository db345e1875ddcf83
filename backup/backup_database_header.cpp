/*
 * Reads the backup state straight from the first bytes of a Firebird database file, without the
 * engine, and can reset it in a copied file. Both functions first check that the bytes look like a
 * header page of a supported structure version, so that other files are neither misread nor
 * written to.
 */
#include "backup/backup_database_header.h"

#include <QFile>

#include <cstring>

namespace repquib {

namespace {

// Header page of the on-disk structure (ODS 12 and 13): page type, then the header fields.
constexpr qint64 kHeaderBytes = 64;
constexpr int kPageTypeOffset = 0;
constexpr char kHeaderPageType = 1;
constexpr int kOdsVersionOffset = 18;
constexpr int kFlagsOffset = 42;
constexpr quint16 kOdsFirebirdFlag = 0x8000;
constexpr quint16 kBackupMask = 0x0C00;
constexpr quint16 kBackupLocked = 0x0400;
constexpr quint16 kBackupMerging = 0x0800;

quint16 wordAt(const QByteArray &header, int offset)
{
    // Copying the bytes avoids an unaligned read; the value is taken in the byte order of the
    // machine.
    quint16 value = 0;
    std::memcpy(&value, header.constData() + offset, sizeof value);
    return value;
}

bool isFirebirdHeader(const QByteArray &header)
{
    // The size test must come first: it keeps the page type and the words at offsets 18 and 42
    // inside the data for wordAt().
    if (header.size() < kHeaderBytes || header.at(kPageTypeOffset) != kHeaderPageType)
        return false;
    const quint16 ods = wordAt(header, kOdsVersionOffset);
    // The top bit marks Firebird and the rest is the version: 0x800D gives 13 and passes, while
    // 0x000D lacks the bit and is refused.
    const int major = ods & ~kOdsFirebirdFlag;
    return (ods & kOdsFirebirdFlag) && (major == 12 || major == 13);
}

} // namespace

BackupLockState backupLockState(const QString &databaseFile)
{
    QFile file(databaseFile);
    if (!file.open(QIODevice::ReadOnly))
        return BackupLockState::NotADatabase;
    const QByteArray header = file.read(kHeaderBytes);
    if (!isFirebirdHeader(header))
        return BackupLockState::NotADatabase;
    // Both bits are looked at together, and any value other than none or locked alone counts as
    // merging.
    switch (wordAt(header, kFlagsOffset) & kBackupMask) {
    case 0:
        return BackupLockState::Normal;
    case kBackupLocked:
        return BackupLockState::Locked;
    default:
        return BackupLockState::Merging;
    }
}

CopyResult clearBackupLock(const QString &databaseFile)
{
    QFile file(databaseFile);
    if (!file.open(QIODevice::ReadWrite))
        return CopyResult::failure(QStringLiteral("%1: %2").arg(databaseFile, file.errorString()));
    QByteArray header = file.read(kHeaderBytes);
    if (!isFirebirdHeader(header))
        return CopyResult::failure(QStringLiteral("%1: não é um banco de dados Firebird").arg(databaseFile));
    const quint16 flags = wordAt(header, kFlagsOffset);
    const quint16 state = flags & kBackupMask;
    // An unlocked file already is what the caller wants, so it succeeds without a write.
    if (state == 0)
        return CopyResult::success();
    // A copy taken during the merge may hold only part of the changes, and clearing the mark would
    // hide that.
    if (state == kBackupMerging)
        return CopyResult::failure(QStringLiteral("%1: cópia feita durante a junção de alterações").arg(databaseFile));
    // Only the two state bits go: flags of 0x0402 become 0x0002.
    const quint16 cleared = flags & ~kBackupMask;
    // Reading the header moved the position to 64, so the seek back is needed; just these two
    // bytes are overwritten.
    if (!file.seek(kFlagsOffset) || file.write(reinterpret_cast<const char *>(&cleared), sizeof cleared) != sizeof cleared
        || !file.flush())
        return CopyResult::failure(QStringLiteral("%1: %2").arg(databaseFile, file.errorString()));
    return CopyResult::success();
}

} // namespace repquib
