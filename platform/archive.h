#pragma once

#include "platform/message_error.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <vector>

namespace repquib {

// An archive that cannot be written or read; the message names the file and says why.
class ArchiveError : public MessageError {
public:
    using MessageError::MessageError;
};

// One file to put into an archive: its name inside (no folders) and where its bytes are.
struct ArchiveSource {
    QString name;
    QString path;
};

// One regular file read out of an archive.
struct ArchiveEntry {
    QString name; // as stored, folders included
    QByteArray data;
};

// What a reader takes at most, so that a hostile archive cannot exhaust the memory.
struct ArchiveLimits {
    qint64 maxEntryBytes = 256LL * 1024 * 1024;
    qint64 maxTotalBytes = 512LL * 1024 * 1024;
    int maxEntries = 1000;
};

// Writes a ZIP container holding the files under their bare names, whatever the archive's
// own name ends with: readers find the format from the content. The archive is first written
// beside its final name and moved into place only when complete. Throws ArchiveError.
void writeZipArchive(const QString &archivePath, const QList<ArchiveSource> &files);

// Reads the regular files of a ZIP, RAR (version 4) or RAR5 archive into memory; folders are
// passed over, links and devices refused. Encrypted entries, other formats, damaged data and
// archives over the limits are refused. Throws ArchiveError naming `displayName`.
std::vector<ArchiveEntry> readArchive(const QByteArray &bytes, const QString &displayName,
                                      const ArchiveLimits &limits = {});
std::vector<ArchiveEntry> readArchiveFile(const QString &archivePath, const ArchiveLimits &limits = {});

// The names of the regular files of a ZIP, RAR or RAR5 archive (folders included in them), from
// its headers alone: no member is unpacked, so the memory taken does not grow with what the members
// hold. Refuses what the readers refuse before any data (links, encrypted members, more members or
// declared bytes than the limits, damaged headers). Throws ArchiveError naming the file.
QStringList archiveFileNames(const QString &archivePath, const ArchiveLimits &limits = {});

// Unpacks the regular files and folders of a ZIP, RAR or RAR5 archive below `targetFolder`
// (which must exist), refusing entries whose names climb out of it ("..") or are absolute,
// and any link, so that nothing lands outside the folder. Each entry streams onto the disk,
// counted as it is written: the unpacking stops at the limits, never after them, whatever
// the archive's headers declare. Returns the names of the files written. Throws ArchiveError;
// the files written until then stay.
QStringList extractArchive(const QString &archivePath, const QString &targetFolder, const ArchiveLimits &limits = {});

} // namespace repquib
