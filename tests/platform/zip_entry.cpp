/*
 * Reads one member of a zip file into memory with libarchive, walking the headers in stored order
 * and stopping at the first path that matches exactly.
 */
#include "tests/platform/zip_entry.h"

#include <QFile>

#include <archive.h>
#include <archive_entry.h>

namespace repquib::testing {

QByteArray zipEntry(const QString &archive, const QString &member)
{
    struct archive *reader = archive_read_new();
    archive_read_support_format_zip(reader);
    QByteArray content;
    if (archive_read_open_filename(reader, QFile::encodeName(archive).constData(), 64 * 1024) == ARCHIVE_OK) {
        archive_entry *entry = nullptr;
        while (archive_read_next_header(reader, &entry) == ARCHIVE_OK) {
            if (QString::fromUtf8(archive_entry_pathname(entry)) != member)
                continue;
            char buffer[16384];
            // archive_read_data returns 0 at the end of the member, so one larger than the
            // 16384-byte buffer arrives in several appends.
            for (la_ssize_t n; (n = archive_read_data(reader, buffer, sizeof buffer)) > 0;)
                content.append(buffer, static_cast<qsizetype>(n));
            break;
        }
    }
    archive_read_free(reader);
    return content;
}

} // namespace repquib::testing
