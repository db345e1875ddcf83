// The package reader under mutated input: archives and packets damaged at random must be
// read or refused with a PackageError, never crash, hang or throw anything else.
// CI runs a short fixed-seed round; a longer run by hand:
//   REPQUIB_FUZZ_ROUNDS=20000 REPQUIB_FUZZ_SEED=7 repquib_exchange_fuzz_tests
#include "exchange/package_reader.h"
#include "platform/archive.h"
#include "tests/exchange/file_helpers.h"
#include "tests/exchange/rar_fixtures.h"

#include <QDate>
#include <QDir>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace repquib::testing {

namespace {

using Packet = OrderExchangePackage::Packet;

const QString kName = QStringLiteral("ArqEnv_1.rar");

// A variable that is unset, not a number, zero or negative gives the fallback, so a seed of 0
// cannot be chosen.
int setting(const char *name, int fallback)
{
    bool ok = false;
    const int value = qEnvironmentVariableIntValue(name, &ok);
    return ok && value > 0 ? value : fallback;
}

// Two records of every field type each packet carries.
QByteArray validPacket(Packet packet)
{
    DataPacket data;
    data.fields = OrderExchangePackage::fields(packet);
    for (int row = 0; row < 2; ++row) {
        QVariantList values;
        for (const FieldDef &field : data.fields) {
            switch (field.type) {
            // Each integer field of a record gets the same number, 1000 or 1001, so records of
            // different packets belong together by their order number. Mutator searches for these
            // two numbers and for "Ação", so they have to change together with it.
            case FieldType::Integer: values << 1000 + row; break;
            case FieldType::Single:
            case FieldType::Float:
            case FieldType::Currency: values << 123456.78 + row; break;
            case FieldType::Text: values << QStringLiteral("Ação %1").arg(row).left(field.size); break;
            case FieldType::Date: values << QDate(2026, 12, 13); break;
            case FieldType::Blob:
            case FieldType::Memo: values << QStringLiteral("Observação\r\nlinha"); break;
            }
        }
        data.rows.push_back(values);
    }
    return writeDataPacket(data);
}

// One generator serves each draw, the test's own calls of below included. What a round does
// depends on the draws before it, so a failing round is repeated by running the same seed from
// round 0.
class Mutator {
public:
    explicit Mutator(quint32 seed) : m_random(seed) {}

    // Gives 0 to n - 1, and 0 for an n of zero or less, which lets callers pass the size of an
    // empty array.
    int below(int n) { return n <= 0 ? 0 : static_cast<int>(m_random.bounded(static_cast<quint32>(n))); }

    QByteArray mutate(QByteArray bytes)
    {
        switch (below(6)) {
        case 0: // a few bytes changed
            for (int i = 0, n = 1 + below(8); i < n && !bytes.isEmpty(); ++i)
                bytes[below(static_cast<int>(bytes.size()))] = static_cast<char>(below(256));
            break;
        case 1: // cut short
            // The new length is at most size - 1, so at least one byte goes unless the array was
            // already empty.
            bytes.truncate(below(static_cast<int>(bytes.size())));
            break;
        case 2: // a stretch repeated
            if (!bytes.isEmpty()) {
                const int at = below(static_cast<int>(bytes.size()));
                // Up to 64 bytes repeated up to 50 times, so the input grows by 3200 bytes at
                // most; mid stops at the end of the array.
                bytes.insert(at, bytes.mid(at, 1 + below(64)).repeated(1 + below(50)));
            }
            break;
        case 3: // a stretch removed
            if (!bytes.isEmpty())
                bytes.remove(below(static_cast<int>(bytes.size())), 1 + below(40));
            break;
        case 4: // a value of another kind where a number or a date stood
            // Replaces each occurrence of the number drawn. Where it does not occur, the bytes
            // stay unchanged and the round reads an undamaged input.
            bytes.replace(QByteArray::number(1000 + below(2)), QByteArray("1x0").repeated(1 + below(3)));
            break;
        default: // an oversized value
            bytes.replace("Ação", QByteArray(1 + below(100000), 'A'));
            break;
        }
        return bytes;
    }

private:
    QRandomGenerator m_random;
};

// A successful read passes as well as a refusal, since a mutation may leave the input readable.
// PackageError is caught first because the general handler counts as a failure.
void readOrRefuse(const QByteArray &archive, const QString &what)
{
    try {
        readOrderPackage(archive, kName);
    } catch (const PackageError &error) {
        EXPECT_FALSE(error.message().isEmpty()) << what.toStdString();
    } catch (const std::exception &error) {
        ADD_FAILURE() << what.toStdString() << ": " << error.what();
    }
}

} // namespace

TEST(PackageFuzz, MutatedArchivesAndPacketsAreReadOrRefusedCleanly)
{
    const int rounds = setting("REPQUIB_FUZZ_ROUNDS", 150);
    Mutator mutator(static_cast<quint32>(setting("REPQUIB_FUZZ_SEED", 4242)));
    QTemporaryDir dir;

    QList<StoredFile> packets;
    for (Packet packet : OrderExchangePackage::kPackets)
        packets << StoredFile{OrderExchangePackage::prefix(packet) + QStringLiteral("_1.xml"), validPacket(packet)};
    const auto zipOf = [&dir](const QList<StoredFile> &files) {
        QList<ArchiveSource> sources;
        for (const StoredFile &file : files)
            sources << ArchiveSource{file.first, writeFile(dir.filePath(file.first), file.second)};
        const QString path = dir.filePath(kName);
        // The same path serves each call, so the earlier archive is removed before the new one is
        // written.
        QFile::remove(path);
        writeZipArchive(path, sources);
        return readAll(path);
    };
    const QByteArray zip = zipOf(packets);
    // Without this check, a reader that refused every package would pass all the rounds.
    ASSERT_EQ(readOrderPackage(zip, kName).orders.rows.size(), 2u) << "the unmutated package reads";
    const QByteArray rar5 = storedRar5(packets);
    ASSERT_EQ(readOrderPackage(rar5, kName).items.rows.size(), 2u);
    const QByteArray rar4 = storedRar4(packets);

    for (int round = 0; round < rounds; ++round) {
        const QString what = QStringLiteral("round %1").arg(round);
        switch (round % 4) {
        case 0:
            readOrRefuse(mutator.mutate(zip), what + QStringLiteral(" zip"));
            break;
        case 1:
            // Rounds 1, 9, 17 take the RAR 5 archive and rounds 5, 13, 21 the RAR 4 one.
            readOrRefuse(mutator.mutate(round % 8 == 1 ? rar5 : rar4), what + QStringLiteral(" rar"));
            break;
        default: { // one packet damaged inside a sound archive
            // Damages a copy, so mutations do not pile up over the rounds. The archive is built
            // anew around the damaged packet, which lets the damage reach the packet parser
            // instead of stopping at the archive.
            QList<StoredFile> damaged = packets;
            const int which = mutator.below(static_cast<int>(damaged.size()));
            damaged[which].second = mutator.mutate(damaged[which].second);
            readOrRefuse(round % 4 == 2 ? zipOf(damaged) : storedRar5(damaged), what + QStringLiteral(" packet"));
            break;
        }
        }
    }
}

} // namespace repquib::testing
