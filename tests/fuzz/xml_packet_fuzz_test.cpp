// Mutations of a valid XML data packet through the packet reader: each is read whole or refused
// with a message naming the file, never anything else.
#include "data/xml_packet.h"
#include "tests/fuzz/mutation.h"

#include <QDate>

#include <gtest/gtest.h>

#include <cstdio>

namespace repquib::testing {
namespace {

// Only the trailing arguments differ from field to field, so the defaults describe a field that
// has no size and is neither required nor fixed. The last member of FieldDef is false for every
// field here.
FieldDef packetField(const char *name, FieldType type, int size = 0, bool required = false, bool fixed = false)
{
    return {QString::fromLatin1(name), type, size, required, fixed, false};
}

// A packet with a field of every type and rows of every kind of value.
DataPacket samplePacket()
{
    DataPacket packet;
    packet.fields = {packetField("PEDIDO", FieldType::Integer, 0, true), packetField("QTD", FieldType::Single),
                     packetField("PESO", FieldType::Float),            packetField("VALOR", FieldType::Currency),
                     packetField("NOME", FieldType::Text, 40),         packetField("REF", FieldType::Text, 10, true, true),
                     packetField("FOTO", FieldType::Blob),             packetField("OBS", FieldType::Memo),
                     packetField("DATA", FieldType::Date)};
    // Values stand by position, nine to a row in the order of the fields above, so a new field
    // needs a value in each row. The byte array gives its length of 3 because its first byte is
    // zero and would otherwise end it at once. The third row goes to limits: 2147483647 is the
    // largest 32-bit integer, and 1234567890 fills the ten characters of REF.
    packet.rows = {
        {1, 2.5, 1234.5678, 99.99, QStringLiteral("Ação & <cia> \"ltda\""), QStringLiteral("R1"),
         QByteArray("\x00\x01\xFF", 3), QStringLiteral("obs\r\nlinha"), QDate(2024, 2, 29)},
        {2, QVariant(), -0.5, 0.0, QString(), QStringLiteral("R2"), QVariant(), QVariant(), QVariant()},
        {2147483647, 1e10, 3.25, -7.0, QStringLiteral("ç"), QStringLiteral("1234567890"), QByteArray("abc"),
         QString(), QDate(1999, 12, 31)},
    };
    return packet;
}

TEST(XmlPacketFuzz, MutatedPacketsAreReadWholeOrRefusedNamingTheFile)
{
    const DataPacket packet = samplePacket();
    // Each run mutates this same valid packet, so damage does not pile up from one run to the
    // next.
    const QByteArray good = writeDataPacket(packet, QStringLiteral("Capa_1.xml"));
    const FuzzPlan plan = fuzzPlan(3000);
    Mutator mutate(plan.seed + 3);
    int read = 0;
    int refused = 0;
    for (int run = 0; run < plan.runs; ++run) {
        // Even runs damage the raw bytes, odd runs go through the mutator's XML method.
        const QByteArray bytes = run % 2 == 0 ? mutate.bytes(good) : mutate.xml(good);
        try {
            const DataPacket back = readDataPacket(bytes, packet.fields, QStringLiteral("Capa_1.xml"));
            // A packet that was accepted must still give rows as wide as the fields asked for. A
            // failed ASSERT leaves the test at once, while the failures noted in the handlers
            // below let the remaining runs go on.
            for (const QVariantList &row : back.rows)
                ASSERT_EQ(row.size(), static_cast<qsizetype>(packet.fields.size()))
                    << "seed " << plan.seed + 3 << " run " << run;
            // Row states are either absent or one for each row: three rows with two states would
            // fail.
            ASSERT_TRUE(back.rowStates.empty() || back.rowStates.size() == back.rows.size())
                << "seed " << plan.seed + 3 << " run " << run;
            ++read;
        } catch (const DataPacketError &error) {
            EXPECT_TRUE(error.message().contains(QStringLiteral("Capa_1.xml")))
                << "seed " << plan.seed + 3 << " run " << run << ": " << error.what();
            ++refused;
        } catch (const std::exception &error) {
            ADD_FAILURE() << "seed " << plan.seed + 3 << " run " << run << ": " << error.what();
        }
    }
    std::printf("packets: %d runs from seed %u, %d read, %d refused\n", plan.runs, plan.seed + 3, read, refused);
    // Both outcomes must occur, or the runs would have tried only one side of the reader.
    EXPECT_GT(refused, 0);
    EXPECT_GT(read, 0);
}

} // namespace
} // namespace repquib::testing
