/*
 * Turns ZIP bytes into a list of named contents and back, wholly in memory, through libarchive. A
 * caller can unpack a container, change some contents and pack the list again, with the members in
 * the order of the list. Only names and contents make the trip: each member is written as a
 * regular file with the same permissions. Failures to open, read a member's data or write are
 * thrown as std::runtime_error, and the archive handles are freed on those paths too.
 */
#include "tests/fuzz/zip_members.h"

#include <archive.h>
#include <archive_entry.h>

#include <memory>
#include <stdexcept>

namespace repquib::testing {

std::vector<ZipMember> unzipMembers(const QByteArray &zip)
{
    const std::unique_ptr<archive, int (*)(archive *)> reader(archive_read_new(), archive_read_free);
    archive_read_support_format_zip(reader.get());
    // libarchive reads straight from the caller's bytes, which must stay unchanged until the
    // reader is freed.
    if (archive_read_open_memory(reader.get(), zip.constData(), static_cast<std::size_t>(zip.size())) != ARCHIVE_OK)
        throw std::runtime_error("not a zip");
    std::vector<ZipMember> members;
    archive_entry *entry = nullptr;
    while (archive_read_next_header(reader.get(), &entry) == ARCHIVE_OK) {
        ZipMember member{QString::fromUtf8(archive_entry_pathname(entry)), {}};
        char chunk[16384];
        la_ssize_t got = 0;
        // The content grows by what is really read, without relying on a size in the header. A
        // member of 40000 bytes comes as 16384, 16384 and 7232, then 0 ends the loop; a negative
        // count is an error.
        while ((got = archive_read_data(reader.get(), chunk, sizeof chunk)) > 0)
            member.content.append(chunk, static_cast<qsizetype>(got));
        if (got < 0)
            throw std::runtime_error("zip member unreadable");
        members.push_back(std::move(member));
    }
    return members;
}

namespace {

// Output callback for libarchive, whose client data is the QByteArray being filled. It returns the
// full size, since a smaller count would mean that only part was taken.
la_ssize_t appendToBuffer(archive *, void *buffer, const void *data, std::size_t size)
{
    static_cast<QByteArray *>(buffer)->append(static_cast<const char *>(data), static_cast<qsizetype>(size));
    return static_cast<la_ssize_t>(size);
}

} // namespace

QByteArray zipMembers(const std::vector<ZipMember> &members, ZipCompression compression)
{
    // Declared before the writer so that it is destroyed after it: freeing a writer that is still
    // open may yet append to this buffer.
    QByteArray zip;
    const std::unique_ptr<archive, int (*)(archive *)> writer(archive_write_new(), archive_write_free);
    archive_write_set_format_zip(writer.get());
    if (compression == ZipCompression::Store)
        archive_write_set_format_option(writer.get(), "zip", "compression", "store");
    // Without this libarchive would pad the last block with zeros after the end of the ZIP.
    archive_write_set_bytes_in_last_block(writer.get(), 1);
    if (archive_write_open2(writer.get(), &zip, nullptr, appendToBuffer, nullptr, nullptr) != ARCHIVE_OK)
        throw std::runtime_error("zip not opened");
    for (const ZipMember &member : members) {
        const std::unique_ptr<archive_entry, void (*)(archive_entry *)> entry(archive_entry_new(), archive_entry_free);
        const QByteArray name = member.name.toUtf8();
        archive_entry_set_pathname(entry.get(), name.constData());
        // The size must be set before the header is written, as libarchive accepts no more data
        // for the entry than it announces.
        archive_entry_set_size(entry.get(), member.content.size());
        archive_entry_set_filetype(entry.get(), AE_IFREG);
        archive_entry_set_perm(entry.get(), 0644);
        if (archive_write_header(writer.get(), entry.get()) != ARCHIVE_OK
            || archive_write_data(writer.get(), member.content.constData(), static_cast<std::size_t>(member.content.size()))
                   != member.content.size())
            throw std::runtime_error("zip member not written");
    }
    // Closing writes the ZIP's central directory, so the buffer is complete only after this
    // succeeds.
    if (archive_write_close(writer.get()) != ARCHIVE_OK)
        throw std::runtime_error("zip not closed");
    return zip;
}

} // namespace repquib::testing
