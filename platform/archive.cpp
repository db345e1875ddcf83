/*
 * Wraps libarchive and Qt files to pack a ZIP, read an archive into memory, list its file names or
 * unpack it to a folder. The three reading paths share one loop: nextEntry() moves to a header,
 * checkEntry() judges it against the limits, then the data is taken, streamed or passed over. Each
 * loop keeps its own entry count and running byte total and hands both to the checks, so the
 * limits hold for the archive as a whole. A failed step leaves by throwing the ArchiveError that
 * failure() builds, while the unique_ptr handles release libarchive's objects. Packing goes
 * through a QSaveFile, so a throw midway leaves the target path as it was.
 */
#include "platform/archive.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <archive.h>
#include <archive_entry.h>

#include <cerrno>
#include <memory>

namespace repquib {

namespace {

struct ReadDeleter {
    void operator()(archive *a) const { archive_read_free(a); }
};
struct WriteDeleter {
    void operator()(archive *a) const { archive_write_free(a); }
};
struct EntryDeleter {
    void operator()(archive_entry *e) const { archive_entry_free(e); }
};
using ArchiveReader = std::unique_ptr<archive, ReadDeleter>;
using ArchiveWriter = std::unique_ptr<archive, WriteDeleter>;
using Entry = std::unique_ptr<archive_entry, EntryDeleter>;

// Why the library stopped, in the user's words (`otherwise` for a cause it does not tell apart):
// its own texts are English and are never shown.
QString libraryText(archive *a, const QString &otherwise = QStringLiteral("estrutura danificada"))
{
    // The error number is tried first because it does not depend on wording; the message text is
    // searched only when the number is none of these.
    switch (archive_errno(a)) {
    case ENOENT:
        return QStringLiteral("arquivo ou pasta inexistente");
    case EACCES:
    case EPERM:
    case EROFS:
        return QStringLiteral("sem permissão de acesso");
    case ENOSPC:
        return QStringLiteral("disco cheio");
    case EEXIST:
        return QStringLiteral("já existe um arquivo com esse nome");
    default:
        break;
    }
    // A missing message becomes an empty string here, matches none of the parts below and ends in
    // `otherwise`.
    const QString text = QString::fromLocal8Bit(archive_error_string(a));
    const auto has = [&text](const char *part) { return text.contains(QLatin1String(part), Qt::CaseInsensitive); };
    // The first match wins, so the order of these tests matters: a message saying that encryption
    // is unsupported contains both "encrypt" and "unsupported", and is reported as password
    // protected because that test comes earlier.
    if (has("unrecognized archive format"))
        return QStringLiteral("formato desconhecido, nem ZIP nem RAR");
    if (has("truncated") || has("premature end") || has("unexpected end"))
        return QStringLiteral("o arquivo está incompleto, cortado antes do fim");
    if (has("decompression failed") || has("decompression error"))
        return QStringLiteral("os dados comprimidos estão danificados ou incompletos");
    if (has("crc") || has("checksum"))
        return QStringLiteral("os dados não conferem com a soma de verificação");
    if (has("encrypt") || has("password"))
        return QStringLiteral("protegido por senha");
    if (has("not supported") || has("unsupported"))
        return QStringLiteral("usa um recurso do formato que não é aceito");
    return otherwise;
}

// Changes only the fallback: a full disk or a denied access is still named as such, and just an
// unrecognized cause becomes a write failure instead of a damaged structure.
QString writingText(archive *a)
{
    return libraryText(a, QStringLiteral("falha ao gravar"));
}

// Builds the error without throwing it, so each caller writes the throw itself and the compiler
// sees that the path ends there. Both texts go into one arg() call, which fills the places in a
// single pass: a "%2" inside a file name is not taken for a place.
ArchiveError failure(const QString &file, const QString &why)
{
    return ArchiveError(QStringLiteral("Arquivo %1: %2").arg(file, why));
}

// A reader that knows the three containers of the exchange archives and nothing else.
ArchiveReader newReader()
{
    // No decompression filter is enabled, only container formats, so a ZIP wrapped in gzip is not
    // recognized.
    ArchiveReader reader(archive_read_new());
    archive_read_support_format_zip(reader.get());
    archive_read_support_format_rar(reader.get());
    archive_read_support_format_rar5(reader.get());
    return reader;
}

QString entryName(archive_entry *entry)
{
    // The UTF-8 form is preferred; the raw bytes, read in the local encoding, serve when the
    // library cannot supply it. An entry with neither gives an empty string, which staysInside()
    // refuses but readArchive() and archiveFileNames() keep as the name.
    if (const char *utf8 = archive_entry_pathname_utf8(entry))
        return QString::fromUtf8(utf8);
    const char *name = archive_entry_pathname(entry);
    return name ? QString::fromLocal8Bit(name) : QString();
}

// A name that stays inside the folder it is unpacked into.
bool staysInside(const QString &name)
{
    // Refuses names that start at a root, and those with a colon in second place, which covers
    // both "C:\x" and the drive-relative "C:x".
    if (name.isEmpty() || name.startsWith(QLatin1Char('/')) || name.startsWith(QLatin1Char('\\'))
        || (name.size() > 1 && name.at(1) == QLatin1Char(':')))
        return false;
    // Backslashes count as separators on every platform, since extractArchive() turns them into
    // slashes as well: "a\..\b" splits into "a", ".." and "b" and is refused.
    const QStringList parts = QString(name).replace(QLatin1Char('\\'), QLatin1Char('/')).split(QLatin1Char('/'));
    for (const QString &part : parts) {
        // Whole parts are compared, so a name such as "a..b" passes.
        if (part == QLatin1String(".."))
            return false;
    }
    return true;
}

bool isBareName(const QString &name)
{
    return !name.isEmpty() && name != QLatin1String(".") && name != QLatin1String("..")
        && !name.contains(QLatin1Char('/')) && !name.contains(QLatin1Char('\\'));
}

// The checks every entry passes before its data is read: a regular file or a folder,
// not encrypted, within the limits.
enum class Kind { File, Folder };

// `count` already includes this entry, while `total` holds only the bytes of those before it. With
// maxEntries at 1000 the 1000th entry passes and the 1001st throws. Folders count as entries too,
// but return before the encryption and size checks.
Kind checkEntry(archive_entry *entry, const QString &file, const ArchiveLimits &limits, int count, qint64 total)
{
    const QString name = entryName(entry);
    if (count > limits.maxEntries)
        throw failure(file, QStringLiteral("mais de %1 arquivos no arquivo compactado").arg(limits.maxEntries));
    // Links are looked for before the type, because a hard link can carry the type of a regular
    // file.
    if (archive_entry_hardlink(entry) || archive_entry_symlink(entry))
        throw failure(file, QStringLiteral("o item %1 é um atalho, não um arquivo").arg(name));
    const auto type = archive_entry_filetype(entry);
    if (type == AE_IFDIR)
        return Kind::Folder;
    if (type != AE_IFREG)
        throw failure(file, QStringLiteral("o item %1 não é um arquivo comum").arg(name));
    if (archive_entry_is_encrypted(entry))
        throw failure(file, QStringLiteral("o item %1 está protegido por senha").arg(name));
    // A header may leave the size out, in which case only the counting in readPieces() holds the
    // limit. The sum is evaluated only once the size is known to be within maxEntryBytes, so a
    // huge declared size is refused before it is added.
    if (archive_entry_size_is_set(entry)) {
        const qint64 size = archive_entry_size(entry);
        if (size > limits.maxEntryBytes || total + size > limits.maxTotalBytes)
            throw failure(file, QStringLiteral("o item %1 é grande demais").arg(name));
    }
    return Kind::File;
}

// The next entry's header; null at the end of the archive.
archive_entry *nextEntry(archive *a, const QString &file)
{
    archive_entry *entry = nullptr;
    const int status = archive_read_next_header(a, &entry);
    if (status == ARCHIVE_EOF)
        return nullptr;
    // Warnings are let through with their entry; only the statuses worse than ARCHIVE_WARN stop
    // the reading. The entry returned belongs to the reader and is reused for the next header, so
    // callers must copy what they want to keep.
    if (status < ARCHIVE_WARN)
        throw failure(file, QStringLiteral("não é um arquivo compactado válido (%1)").arg(libraryText(a)));
    return entry;
}

// Reads the current entry's data piece by piece into `take`, counting it as it goes: a piece
// that would take the entry or the archive past its limit is refused before it is taken,
// whatever the headers declared. Returns the entry's size.
template <typename Take>
qint64 readPieces(archive *a, const QString &file, const QString &name, const ArchiveLimits &limits, qint64 total,
                  Take take)
{
    qint64 size = 0;
    char buffer[64 * 1024];
    for (;;) {
        const la_ssize_t read = archive_read_data(a, buffer, sizeof buffer);
        if (read < 0)
            throw failure(file, QStringLiteral("o item %1 está danificado (%2)").arg(name, libraryText(a)));
        if (read == 0)
            return size;
        // `total` covers the earlier entries and `size` this one so far. With the default 256 MiB
        // per entry, 4096 full pieces of 64 KiB fit exactly and one more byte throws.
        if (size + read > limits.maxEntryBytes || total + size + read > limits.maxTotalBytes)
            throw failure(file, QStringLiteral("o item %1 é grande demais").arg(name));
        take(buffer, read);
        size += read;
    }
}

// Collects the pieces in memory; since each is checked before it is appended, the array does not
// grow past the limits even when the header gave no size.
QByteArray readData(archive *a, const QString &file, const QString &name, const ArchiveLimits &limits, qint64 total)
{
    QByteArray data;
    readPieces(a, file, name, limits, total,
               [&data](const char *piece, la_ssize_t size) { data.append(piece, static_cast<qsizetype>(size)); });
    return data;
}

// Streams the current entry's data onto the disk; returns the bytes written. Data past the
// size the entry declares is refused as damage (the disk writer would cut it silently).
qint64 copyData(archive *reader, archive *disk, archive_entry *entry, const QString &file, const QString &name,
                const ArchiveLimits &limits, qint64 total)
{
    // -1 stands for no declared size and turns off the comparison below.
    const qint64 declared = archive_entry_size_is_set(entry) ? archive_entry_size(entry) : -1;
    qint64 written = 0;
    return readPieces(reader, file, name, limits, total, [&](const char *piece, la_ssize_t size) {
        // With 100 bytes declared and 60 written, a piece of 50 would reach 110 and is refused
        // whole, before the disk writer sees it.
        if (declared >= 0 && written + size > declared)
            throw failure(file, QStringLiteral("o item %1 está danificado (traz mais do que os %2 bytes que declara)")
                                    .arg(name)
                                    .arg(declared));
        // A short count is a failure just as a negative one is, so a partly written piece does not
        // pass as success.
        if (archive_write_data(disk, piece, static_cast<size_t>(size)) != size)
            throw failure(file, QStringLiteral("o item %1 não pode ser gravado (%2)").arg(name, writingText(disk)));
        written += size;
    });
}

// libarchive writes through these into a file that replaces the target only when complete.
la_ssize_t writeToSaveFile(archive *, void *file, const void *buffer, size_t length)
{
    const qint64 written = static_cast<QSaveFile *>(file)->write(static_cast<const char *>(buffer),
                                                                 static_cast<qint64>(length));
    return written < 0 ? -1 : static_cast<la_ssize_t>(written);
}

// The QSaveFile belongs to writeZipArchive() and has to stay open after libarchive is done,
// because commit() finishes it.
int closeNothing(archive *, void *)
{
    return ARCHIVE_OK;
}

} // namespace

void writeZipArchive(const QString &archivePath, const QList<ArchiveSource> &files)
{
    // Must be declared before the writer: locals are destroyed in reverse order, and freeing an
    // unclosed writer can still call writeToSaveFile() with this object's address.
    QSaveFile target(archivePath);
    if (!target.open(QIODevice::WriteOnly))
        throw failure(archivePath, QStringLiteral("não pode ser criado: %1").arg(target.errorString()));

    ArchiveWriter writer(archive_write_new());
    // No padding after the last block: the file ends where the container does. The packets
    // are text that the fastest deflate level already shrinks to a few per cent.
    if (archive_write_set_format_zip(writer.get()) != ARCHIVE_OK
        || archive_write_set_format_option(writer.get(), "zip", "compression-level", "1") != ARCHIVE_OK
        || archive_write_set_bytes_in_last_block(writer.get(), 1) != ARCHIVE_OK
        || archive_write_open2(writer.get(), &target, nullptr, writeToSaveFile, closeNothing, nullptr) != ARCHIVE_OK)
        throw failure(archivePath, writingText(writer.get()));

    for (const ArchiveSource &source : files) {
        // Checked as each file's turn comes, so earlier entries may already be written; as nothing
        // is committed yet, the throw discards them.
        if (!isBareName(source.name))
            throw failure(archivePath, QStringLiteral("nome inválido para o arquivo compactado: %1").arg(source.name));
        QFile file(source.path);
        if (!file.open(QIODevice::ReadOnly))
            throw failure(archivePath, QStringLiteral("%1 não pode ser lido: %2").arg(source.path, file.errorString()));
        const QByteArray data = file.readAll();
        Entry entry(archive_entry_new());
        const QByteArray name = source.name.toUtf8();
        archive_entry_set_pathname_utf8(entry.get(), name.constData());
        archive_entry_set_filetype(entry.get(), AE_IFREG);
        archive_entry_set_perm(entry.get(), 0644);
        // The size comes from the bytes in hand, not from the file's metadata, so header and data
        // agree even if the file changes meanwhile.
        archive_entry_set_size(entry.get(), data.size());
        archive_entry_set_mtime(entry.get(), QFileInfo(file).lastModified().toSecsSinceEpoch(), 0);
        if (archive_write_header(writer.get(), entry.get()) != ARCHIVE_OK
            || archive_write_data(writer.get(), data.constData(), static_cast<size_t>(data.size())) != data.size())
            throw failure(archivePath, writingText(writer.get()));
    }
    // Closing writes the ZIP's central directory, so it must come before commit(). It is called
    // explicitly because the deleter would drop its result.
    if (archive_write_close(writer.get()) != ARCHIVE_OK)
        throw failure(archivePath, writingText(writer.get()));
    if (!target.commit())
        throw failure(archivePath, QStringLiteral("não pode ser gravado: %1").arg(target.errorString()));
}

std::vector<ArchiveEntry> readArchive(const QByteArray &bytes, const QString &displayName, const ArchiveLimits &limits)
{
    ArchiveReader reader = newReader();
    // The library reads straight from these bytes without copying them, so they must outlive the
    // reader.
    if (archive_read_open_memory(reader.get(), bytes.constData(), static_cast<size_t>(bytes.size())) != ARCHIVE_OK)
        throw failure(displayName, QStringLiteral("não é um arquivo compactado válido (%1)").arg(libraryText(reader.get())));
    std::vector<ArchiveEntry> entries;
    qint64 total = 0;
    int count = 0;
    while (archive_entry *entry = nextEntry(reader.get(), displayName)) {
        if (checkEntry(entry, displayName, limits, ++count, total) == Kind::Folder)
            continue;
        // The name is copied before the data is read. Entries sharing a name are all kept, in
        // archive order.
        ArchiveEntry read{entryName(entry), {}};
        read.data = readData(reader.get(), displayName, read.name, limits, total);
        // Adds the bytes actually read, not the declared size, so a header that understates its
        // size gains nothing against the total.
        total += read.data.size();
        entries.push_back(std::move(read));
    }
    return entries;
}

std::vector<ArchiveEntry> readArchiveFile(const QString &archivePath, const ArchiveLimits &limits)
{
    QFile file(archivePath);
    if (!file.open(QIODevice::ReadOnly))
        throw failure(archivePath, QStringLiteral("não pode ser lido: %1").arg(file.errorString()));
    // Compares the packed size with the limit for unpacked bytes, before readAll(), so an
    // oversized file is not loaded at all.
    if (file.size() > limits.maxTotalBytes)
        throw failure(archivePath, QStringLiteral("grande demais"));
    return readArchive(file.readAll(), QFileInfo(archivePath).fileName(), limits);
}

QStringList archiveFileNames(const QString &archivePath, const ArchiveLimits &limits)
{
    const QString displayName = QFileInfo(archivePath).fileName();
    ArchiveReader reader = newReader();
    const QByteArray path = QFile::encodeName(archivePath);
    if (archive_read_open_filename(reader.get(), path.constData(), 64 * 1024) != ARCHIVE_OK)
        throw failure(displayName, QStringLiteral("não pode ser aberto (%1)").arg(libraryText(reader.get())));
    QStringList names;
    qint64 declared = 0;
    int count = 0;
    // The reader passes over each member's data on its way to the next header.
    while (archive_entry *entry = nextEntry(reader.get(), displayName)) {
        if (checkEntry(entry, displayName, limits, ++count, declared) == Kind::Folder)
            continue;
        // Only declared sizes can be summed here, as no data is read; an entry without one adds
        // nothing to the total.
        if (archive_entry_size_is_set(entry))
            declared += archive_entry_size(entry);
        names << entryName(entry);
    }
    return names;
}

QStringList extractArchive(const QString &archivePath, const QString &targetFolder, const ArchiveLimits &limits)
{
    const QString displayName = QFileInfo(archivePath).fileName();
    const QDir target(targetFolder);
    if (!target.exists())
        throw failure(displayName, QStringLiteral("a pasta %1 não existe").arg(targetFolder));

    ArchiveReader reader = newReader();
    const QByteArray path = QFile::encodeName(archivePath);
    if (archive_read_open_filename(reader.get(), path.constData(), 64 * 1024) != ARCHIVE_OK)
        throw failure(displayName, QStringLiteral("não pode ser aberto (%1)").arg(libraryText(reader.get())));

    // Every entry's name is checked here; the flags refuse the rest (a name that climbs out
    // through "..", a path through a link) once more, and nothing is overwritten. The entries
    // are written below the target, so an absolute path never reaches the disk writer.
    ArchiveWriter disk(archive_write_disk_new());
    archive_write_disk_set_options(disk.get(), ARCHIVE_EXTRACT_SECURE_NODOTDOT | ARCHIVE_EXTRACT_SECURE_SYMLINKS
                                                   | ARCHIVE_EXTRACT_NO_OVERWRITE | ARCHIVE_EXTRACT_TIME);

    QStringList written;
    qint64 total = 0;
    int count = 0;
    while (archive_entry *entry = nextEntry(reader.get(), displayName)) {
        // Copied before the entry's path is replaced below, so messages and the returned list show
        // the name from the archive, not the path on disk.
        const QString name = entryName(entry);
        if (!staysInside(name))
            throw failure(displayName, QStringLiteral("o item %1 sairia da pasta de destino").arg(name));
        // Has to run before the path is replaced, because it takes the name for its messages from
        // the entry.
        const Kind kind = checkEntry(entry, displayName, limits, ++count, total);
        // With the target "/out", the name "a\b.txt" becomes "/out/a/b.txt". QDir::filePath()
        // returns an absolute name unchanged, so this relies on staysInside() having run first.
        const QByteArray destination = QFile::encodeName(target.filePath(QString(name).replace(QLatin1Char('\\'), QLatin1Char('/'))));
        archive_entry_set_pathname(entry, destination.constData());
        // The permissions stored in the archive are replaced, so an entry cannot arrive executable
        // or with a set-user-ID bit.
        archive_entry_set_perm(entry, kind == Kind::Folder ? 0755 : 0644);
        if (archive_write_header(disk.get(), entry) != ARCHIVE_OK)
            throw failure(displayName, QStringLiteral("o item %1 não pode ser gravado (%2)").arg(name, writingText(disk.get())));
        if (kind == Kind::File) {
            // The header must already be written, since that is what opens the file on disk. The
            // count returned feeds the limits of the next entries.
            total += copyData(reader.get(), disk.get(), entry, displayName, name, limits, total);
            written << name;
        }
        if (archive_write_finish_entry(disk.get()) != ARCHIVE_OK)
            throw failure(displayName, QStringLiteral("o item %1 não pode ser gravado (%2)").arg(name, writingText(disk.get())));
    }
    // Times of folders are applied at closing, after the files inside them are written, so the
    // result is checked here rather than left to the deleter.
    if (archive_write_close(disk.get()) != ARCHIVE_OK)
        throw failure(displayName, writingText(disk.get()));
    return written;
}

} // namespace repquib
