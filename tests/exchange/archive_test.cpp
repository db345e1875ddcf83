// The archive layer: the ZIP written under a ".rar" name, the RAR formats read, and
// unpacking that keeps every entry inside its folder.
#include "platform/archive.h"
#include "tests/exchange/file_helpers.h"
#include "tests/exchange/rar_fixtures.h"
#include "tests/peak_memory.h"
#include "tests/patience.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <archive.h>
#include <archive_entry.h>

#include <gtest/gtest.h>


namespace repquib::testing {

namespace {

// A ZIP bomb written by Python's zipfile: members of zeros, a few KB each once compressed. With
// `lying` every header declares 100 bytes for each member, so only counting what comes out
// stops it.
constexpr char kBombScript[] = R"(
import struct, sys, zipfile
path, members, megabytes, lying = sys.argv[1], int(sys.argv[2]), int(sys.argv[3]), sys.argv[4] == "1"
with zipfile.ZipFile(path, "w", zipfile.ZIP_DEFLATED) as archive:
    for n in range(members):
        with archive.open("Capa_%d.xml" % n, "w") as member:
            for _ in range(megabytes):
                member.write(b"\0" * (1 << 20))
if lying:
    data = bytearray(open(path, "rb").read())
    for signature, offset in ((b"PK\x03\x04", 22), (b"PK\x01\x02", 24)):
        at = data.find(signature)
        while at >= 0:
            struct.pack_into("<I", data, at + offset, 100)
            at = data.find(signature, at + 4)
    open(path, "wb").write(data)
)";

// Runs kBombScript in a separate Python process, so the memory spent building the bomb is not this
// process's own. The arguments after the script reach it as sys.argv[1] to sys.argv[4], in that
// order. Returns the path when the script exits with 0, and an empty string otherwise, which the
// caller asserts on before using the file.
QString zipBomb(const QString &path, int members, int megabytes, bool lying)
{
    QProcess python;
    python.start(QStringLiteral("/usr/bin/python3"),
                 {QStringLiteral("-c"), QString::fromLatin1(kBombScript), path, QString::number(members),
                  QString::number(megabytes), lying ? QStringLiteral("1") : QStringLiteral("0")});
    // The exit code below means something only once the process has ended, so this blocks for up
    // to kPatienceMs.
    python.waitForFinished(kPatienceMs);
    return python.exitCode() == 0 ? path : QString();
}

// The bytes of every file below a folder.
qint64 bytesBelow(const QString &folder)
{
    qint64 total = 0;
    // Goes into subfolders too, so a file an unpacking leaves deeper down is counted as well.
    QDirIterator files(folder, QDir::Files, QDirIterator::Subdirectories);
    while (files.hasNext())
        total += files.nextFileInfo().size();
    return total;
}


// A ZIP with whatever names and links a hostile sender could put in, made with the library
// directly (the layer's writer refuses such names).
QByteArray hostileZip(const QList<StoredFile> &files, const QString &link = {})
{
    // A fixed 64 KB buffer is enough for these tiny archives; the library does not grow it, and
    // reports in used how much it filled.
    QByteArray out(1 << 16, '\0');
    size_t used = 0;
    archive *a = archive_write_new();
    archive_write_set_format_zip(a);
    archive_write_open_memory(a, out.data(), static_cast<size_t>(out.size()), &used);
    for (const StoredFile &file : files) {
        archive_entry *entry = archive_entry_new();
        archive_entry_set_pathname(entry, file.first.toUtf8().constData());
        archive_entry_set_perm(entry, 0644);
        // The link target applies only to entries without data; an entry with data stays a regular
        // file. One list can thus hold "link" as a symbolic link and then "link/fora.xml" as a
        // file to be written through it.
        if (!link.isEmpty() && file.second.isEmpty()) {
            archive_entry_set_filetype(entry, AE_IFLNK);
            archive_entry_set_symlink(entry, link.toUtf8().constData());
        } else {
            archive_entry_set_filetype(entry, AE_IFREG);
            archive_entry_set_size(entry, file.second.size());
        }
        archive_write_header(a, entry);
        if (!file.second.isEmpty())
            archive_write_data(a, file.second.constData(), static_cast<size_t>(file.second.size()));
        archive_entry_free(entry);
    }
    // Closing writes the ZIP's central directory and end record, so used is final only after this
    // and the buffer must not be cut earlier.
    archive_write_close(a);
    archive_write_free(a);
    out.truncate(static_cast<qsizetype>(used));
    return out;
}

} // namespace

TEST(Archive, ZipUnderTheRarNameHoldsTheBareNamesAndReadsBack)
{
    QTemporaryDir dir;
    // The explicit length keeps the leading zero byte, which would otherwise end the string. The
    // literal is split because "A" is a hexadecimal digit and would be read as part of \xFF.
    const QByteArray binary("\x00\x01\r\n\xFF" "Ação", 10);
    const QString a = writeFile(dir.filePath(QStringLiteral("Capa_1.xml")), QByteArray(5000, 'x') + binary);
    const QString b = writeFile(dir.filePath(QStringLiteral("Cor_1.xml")), QByteArray());
    const QString archive = dir.filePath(QStringLiteral("ArqEnv_1.rar"));
    writeZipArchive(archive, {{QStringLiteral("Capa_1.xml"), a}, {QStringLiteral("Cor_1.xml"), b}});

    const QByteArray bytes = readAll(archive);
    EXPECT_TRUE(bytes.startsWith("PK\x03\x04")) << "a ZIP container";
    // The end record takes 22 bytes when it carries no comment, so its signature at exactly that
    // distance from the end shows that nothing follows it.
    EXPECT_EQ(bytes.mid(bytes.size() - 22, 4), QByteArray("PK\x05\x06")) << "nothing after the end record";
    EXPECT_LT(bytes.size(), 1000) << "compressed";

    const std::vector<ArchiveEntry> entries = readArchiveFile(archive);
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0].name, QStringLiteral("Capa_1.xml"));
    EXPECT_EQ(entries[0].data, readAll(a));
    EXPECT_EQ(entries[1].name, QStringLiteral("Cor_1.xml"));
    EXPECT_TRUE(entries[1].data.isEmpty());
    // The three files are the two sources and the archive itself.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files).size(), 3) << "no temporary file left";

    // Both failing writes aim at the archive already made: the first gives an entry name with a
    // folder in it, the second a source file that does not exist. The read after them shows that
    // the earlier two entries survive.
    EXPECT_THROW(writeZipArchive(archive, {{QStringLiteral("sub/Capa_1.xml"), a}}), ArchiveError);
    EXPECT_THROW(writeZipArchive(archive, {{QStringLiteral("x.xml"), dir.filePath(QStringLiteral("falta"))}}),
                 ArchiveError);
    EXPECT_EQ(readArchiveFile(archive).size(), 2u) << "a failed write leaves the archive as it was";
}

TEST(Archive, PackagesPackedInEitherRarFormatAreRead)
{
    const QList<StoredFile> files{{QStringLiteral("Capa_1.xml"), QByteArray("<DATAPACKET/>\r\n")},
                                  {QStringLiteral("PerMul_1.xml"), QByteArray("\x00\xFF\x10", 3)}};
    // Both formats are read under the same file name, so the name cannot tell the reader which one
    // it has been given.
    for (const auto &[format, bytes] : {std::pair{"RAR4", storedRar4(files)}, std::pair{"RAR5", storedRar5(files)}}) {
        SCOPED_TRACE(format);
        const std::vector<ArchiveEntry> entries = readArchive(bytes, QStringLiteral("ArqEnv_1.rar"));
        ASSERT_EQ(entries.size(), 2u);
        EXPECT_EQ(entries[0].name, files[0].first);
        EXPECT_EQ(entries[0].data, files[0].second);
        EXPECT_EQ(entries[1].data, files[1].second);
    }
}

TEST(Archive, DamagedForeignOrOversizedArchivesAreRefusedNamingTheFile)
{
    QTemporaryDir dir;
    const QString packet = writeFile(dir.filePath(QStringLiteral("Capa_1.xml")), QByteArray(3000, 'a') + "fim");
    const QString path = dir.filePath(QStringLiteral("ArqEnv_1.rar"));
    writeZipArchive(path, {{QStringLiteral("Capa_1.xml"), packet}});
    const QByteArray zip = readAll(path);
    // The compressed data starts after the local header, the name and the extra field.
    const int data = 30 + static_cast<quint8>(zip[26]) + static_cast<quint8>(zip[28]);
    QByteArray damaged = zip;
    // The exclusive or flips four bits, so the byte is sure to change whatever it was. It lies
    // inside the compressed data, leaving the headers whole. With the 10-byte name and no extra
    // field, the data would start at 30 + 10 = 40 and this would be byte 42.
    damaged[data + 2] = static_cast<char>(damaged[data + 2] ^ 0x55);
    QByteArray wrongSum = zip; // the data no longer fits the checksum the archive gives for it
    const qsizetype central = zip.indexOf("PK\x01\x02");
    // The CRC-32 stands 16 bytes into the central directory header; only its lowest byte changes,
    // and the compressed data stays intact.
    wrongSum[central + 16] = static_cast<char>(wrongSum[central + 16] ^ 0x55);

    const QList<StoredFile> files{{QStringLiteral("Capa_1.xml"), QByteArray("conteudo do pacote")}};
    ArchiveLimits small;
    // The content stored in files is 18 bytes long, so a limit of 10 refuses it.
    small.maxEntryBytes = 10;
    const struct {
        const char *what;
        QByteArray bytes;
        ArchiveLimits limits;
    } cases[] = {
        {"damaged data", damaged, {}},
        {"wrong checksum", wrongSum, {}},
        {"cut short", zip.left(data + 10), {}},
        {"not an archive", QByteArray("Capa_1.xml: nada aqui"), {}},
        {"empty file", QByteArray(), {}},
        {"entry over the limit", storedRar5(files), small},
        {"a link", hostileZip({{QStringLiteral("Capa_1.xml"), QByteArray()}}, QStringLiteral("/etc/passwd")), {}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        try {
            // None of the bytes come from a file called ArqEnv_9.rar, so the message can only have
            // the name from this argument.
            readArchive(c.bytes, QStringLiteral("ArqEnv_9.rar"), c.limits);
            ADD_FAILURE() << "accepted";
        } catch (const ArchiveError &error) {
            EXPECT_TRUE(error.message().contains(QStringLiteral("ArqEnv_9.rar"))) << error.what();
        }
    }
}

TEST(Archive, UnpackingKeepsEveryEntryInsideTheFolder)
{
    QTemporaryDir dir;
    // The folder lies two levels below dir, so that every escape lands where the test can look:
    // "../../fora.xml" would reach dir itself, and "sub/../../fora.xml" would reach "destino".
    const QString target = dir.filePath(QStringLiteral("destino/fresca"));
    QDir().mkpath(target);

    // Unpacked first, so that the folder already holds a Capa_1.xml with "a" for the "overwrites"
    // case to collide with.
    const QString good = writeFile(dir.filePath(QStringLiteral("bom.rar")),
                                   storedRar5({{QStringLiteral("Capa_1.xml"), QByteArray("a")},
                                               {QStringLiteral("Cor_1.xml"), QByteArray("b")}}));
    EXPECT_EQ(extractArchive(good, target), QStringList({QStringLiteral("Capa_1.xml"), QStringLiteral("Cor_1.xml")}));
    EXPECT_EQ(readAll(target + QStringLiteral("/Cor_1.xml")), QByteArray("b"));

    const struct {
        const char *what;
        QByteArray bytes;
    } hostile[] = {
        {"climbs out", hostileZip({{QStringLiteral("../../fora.xml"), QByteArray("x")}})},
        {"climbs out midway", hostileZip({{QStringLiteral("sub/../../fora.xml"), QByteArray("x")}})},
        {"absolute", hostileZip({{dir.filePath(QStringLiteral("fora.xml")), QByteArray("x")}})},
        {"a link out", hostileZip({{QStringLiteral("link"), QByteArray()}, {QStringLiteral("link/fora.xml"), QByteArray("x")}},
                                  dir.path())},
        {"overwrites", hostileZip({{QStringLiteral("Capa_1.xml"), QByteArray("novo")}})},
    };
    // All cases unpack into the same folder, which is not emptied between them, so the checks
    // after the loop cover what any of them left behind.
    for (const auto &c : hostile) {
        SCOPED_TRACE(c.what);
        const QString path = writeFile(dir.filePath(QStringLiteral("hostil.rar")), c.bytes);
        EXPECT_THROW(extractArchive(path, target), ArchiveError);
    }
    EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("fora.xml"))));
    EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("destino/fora.xml"))));
    // Asks about the link itself, which must not be made even though its target, dir, exists.
    EXPECT_FALSE(QFileInfo(target + QStringLiteral("/link")).isSymLink());
    EXPECT_EQ(readAll(target + QStringLiteral("/Capa_1.xml")), QByteArray("a"));
}

TEST(Archive, AZipBombIsRefusedWithAtMostTheLimitWritten)
{
    constexpr qint64 mega = 1024 * 1024;
    ArchiveLimits limits;
    // A member of 16 MB stays below this limit, so with the sizes declared it is the total that
    // refuses the archive: two members make 32 MB, and a third would make 48 MB, over 40.
    limits.maxEntryBytes = 32 * mega;
    limits.maxTotalBytes = 40 * mega;
    QTemporaryDir dir;
    const struct {
        const char *what;
        bool lying;
        const char *told;
        // The exact number of bytes expected in the folder after the refusal: two whole members in
        // the first case, the 100 declared bytes of one member in the second.
        qint64 written;
    } cases[] = {
        // Four members of 16 MB: the third would take the archive past 40 MB.
        {"sizes declared", false, "grande demais", 32 * mega},
        // Each header says 100 bytes: nothing past them is written, nor held in memory.
        {"sizes hidden", true, "traz mais do que os 100 bytes que declara", 100},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        // The flag becomes 0 or 1 in the names, giving each case its own archive and folder, so
        // the bytes counted for one never include the other's.
        const QString bomb = zipBomb(dir.filePath(QStringLiteral("ArqEnv_%1.rar").arg(c.lying)), 4, 16, c.lying);
        ASSERT_FALSE(bomb.isEmpty());
        // Confirms that it is a bomb: 64 MB of zeros in less than 200 KB.
        ASSERT_LT(QFileInfo(bomb).size(), 200 * 1024);
        const QString target = dir.filePath(QStringLiteral("destino%1").arg(c.lying));
        QDir().mkpath(target);
        // Taken right before the unpacking, so that the difference below shows only how far the
        // unpacking raised the peak.
        const long memoryBefore = peakMemoryKb();
        try {
            extractArchive(bomb, target, limits);
            ADD_FAILURE() << "unpacked whole";
        } catch (const ArchiveError &error) {
            EXPECT_TRUE(error.message().contains(QString::fromUtf8(c.told))) << error.what();
            EXPECT_TRUE(error.message().contains(QFileInfo(bomb).fileName())) << error.what();
        }
        EXPECT_EQ(bytesBelow(target), c.written);
        EXPECT_LE(bytesBelow(target), limits.maxTotalBytes);
        // The allowance is 8 MB, half of one member, so holding a whole 16 MB member in new memory
        // would go past it.
        EXPECT_LT(peakMemoryKb() - memoryBefore, 8 * 1024) << "each member streams onto the disk";
    }
}

} // namespace repquib::testing
