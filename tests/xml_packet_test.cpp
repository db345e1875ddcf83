/*
 * Tests writeDataPacket and readDataPacket, which turn rows with a field list into an XML data
 * packet and back. Some tests send rows through both and compare, some check the exact bytes or
 * the metadata against golden files, and others feed hand-written packets to the reader. Refusals
 * have to arrive as DataPacketError, and where the message is checked it must name the file and
 * the field. The field lists built by the helpers at the top serve as the schema on both sides.
 */
#include "data/dmtab.h"
#include "data/dmtab_datasets.h"
#include "data/xml_packet.h"
#include "tests/test_databases.h"

#include <QDate>
#include <QFile>
#include <QRandomGenerator>

#include <gtest/gtest.h>

namespace {

using namespace repquib;

// The flags are positional, so a fixed-width text has to spell out required as well, as REF does
// below with true, true.
FieldDef field(const char *name, FieldType type, int size = 0, bool required = false, bool fixed = false)
{
    return {QString::fromLatin1(name), type, size, required, fixed, false};
}

// One field of every type the packets carry.
std::vector<FieldDef> everyPacketType()
{
    // Test rows list their values in this order, nine per row, so a field added or moved here
    // means changing the rows of both tests that use it.
    return {field("CODIGO", FieldType::Integer, 0, true), field("QTD", FieldType::Single),
            field("PESO", FieldType::Float),               field("VALOR", FieldType::Currency),
            field("NOME", FieldType::Text, 40),            field("REF", FieldType::Text, 10, true, true),
            field("FOTO", FieldType::Blob),                field("OBS", FieldType::Memo),
            field("DATA", FieldType::Date)};
}

QString metadataOf(const QByteArray &packet)
{
    // The 11 is the length of the closing tag, which keeps it in the cut. The added line feed
    // matches the one ending the golden files, since the comparison is exact.
    const qsizetype start = packet.indexOf("<METADATA>");
    const qsizetype end = packet.indexOf("</METADATA>");
    return QString::fromLatin1(packet.mid(start, end - start + 11)) + QLatin1Char('\n');
}

QString golden(const char *name)
{
    QFile file(QStringLiteral(REPQUIB_GOLDEN_DIR "/") + QString::fromLatin1(name));
    // A file that cannot be opened is reported here and then read as empty text, so the comparison
    // in the caller fails as well.
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << name;
    return QString::fromLatin1(file.readAll());
}

TEST(XmlPacket, EveryFieldTypeRoundTripsThroughTheReader)
{
    DataPacket packet;
    packet.fields = everyPacketType();
    // The length is given because the first byte is zero, and a plain C string would end there.
    const QByteArray binary("\x00\x01\xFF\x89PNG\r\n", 9);
    // The first row's NOME fills its width of 40 exactly, the emoji counting as two UTF-16 units,
    // and mixes XML specials, a tab, a line feed and characters outside Windows-1252. The second
    // row has negative numbers and nulls; the third has the largest 32-bit integer, empty texts, a
    // full ten-character REF and a date in year 1.
    packet.rows = {
        {1, 2.5, 1234567.891011, 98765432.1234, QStringLiteral("Ação & <cia> \"ltda\" 'x' € ł 😀\ttab\nlinha"),
         QStringLiteral("REF10"), binary, QStringLiteral("memo\r\ncom ç"), QDate(2026, 12, 31)},
        {-7, -0.0001, 0.0, -5.5, QString(), QStringLiteral("A"), QVariant(), QVariant(), QVariant()},
        {2147483647, QVariant(), QVariant(), QVariant(), QStringLiteral(""), QStringLiteral("1234567890"),
         QByteArray(), QStringLiteral(""), QDate(1, 1, 1)},
    };
    const QByteArray bytes = writeDataPacket(packet, QStringLiteral("T.xml"));
    const DataPacket back = readDataPacket(bytes, packet.fields, QStringLiteral("T.xml"));

    ASSERT_EQ(back.rows.size(), packet.rows.size());
    // A packet written without row states must come back without them, not with a list of None.
    EXPECT_TRUE(back.rowStates.empty());
    for (std::size_t r = 0; r < packet.rows.size(); ++r) {
        for (std::size_t f = 0; f < packet.fields.size(); ++f) {
            const QVariant &want = packet.rows[r][static_cast<qsizetype>(f)];
            const QVariant &got = back.rows[r][static_cast<qsizetype>(f)];
            SCOPED_TRACE(packet.fields[f].name.toStdString() + " row " + std::to_string(r));
            // In Qt 6 a QVariant holding an empty QString or QByteArray is not null, so those
            // values go to the branches below, where a missing value and an empty one compare
            // equal.
            if (want.isNull()) {
                EXPECT_TRUE(got.isNull());
            } else if (packet.fields[f].type == FieldType::Blob) {
                EXPECT_EQ(got.toByteArray(), want.toByteArray());
            } else if (want.typeId() == QMetaType::Double) {
                EXPECT_EQ(got.toDouble(), want.toDouble()); // full precision, not cut to the field's type
            } else {
                // Also covers REF: "REF10" has to return without the blanks that pad it to ten in
                // the packet.
                EXPECT_EQ(got.toString(), want.toString());
            }
        }
    }
}

TEST(XmlPacket, WritesThePlainFormWithPaddedFixedTextsAndNoAttributeForNulls)
{
    DataPacket packet;
    packet.fields = {field("PRODUTO", FieldType::Text, 8, true, true), field("COR", FieldType::Text, 5),
                     field("VALOR", FieldType::Single)};
    // COR is five wide, so "Açaí-longo" is cut to "Açaí-". In the expected bytes below, the
    // literal is split after \xE7 because the following a would otherwise be taken as another hex
    // digit.
    packet.rows = {{QStringLiteral("REF"), QStringLiteral("Açaí-longo"), QVariant()}};
    const QByteArray bytes = writeDataPacket(packet);

    EXPECT_TRUE(bytes.startsWith("<?xml version=\"1.0\" standalone=\"yes\"?>\n<DATAPACKET Version=\"2.0\">\n"));
    // Windows-1252 bytes, the fixed text padded to its width, a text cut to its width.
    EXPECT_TRUE(bytes.contains("<ROW PRODUTO=\"REF     \" COR=\"A\xE7" "a\xED-\"/>")) << bytes.constData();
    // The equals sign matters: the metadata still names the field as attrname="VALOR", and only a
    // row attribute would read VALOR=".
    EXPECT_FALSE(bytes.contains("VALOR=\""));
    EXPECT_TRUE(bytes.endsWith("</ROWDATA>\n</DATAPACKET>\n"));
}

TEST(XmlPacket, RowStatesAndTheChangeLogRoundTrip)
{
    DataPacket packet;
    packet.fields = {field("CODIGO", FieldType::Integer, 0, true)};
    packet.rows = {{1}, {2}, {3}};
    packet.rowStates = {RowState::Inserted, RowState::None, RowState::Deleted};
    const QByteArray bytes = writeDataPacket(packet);
    // The log holds three numbers per changed row: its position from 1, a 0, and its state. Row 1
    // is inserted, giving 1 0 4, row 3 is deleted, giving 3 0 2, and the unchanged row 2 has no
    // entry.
    EXPECT_TRUE(bytes.contains("<PARAMS CHANGE_LOG=\"1 0 4 3 0 2\"/>"));
    EXPECT_TRUE(bytes.contains("<ROW RowState=\"4\" CODIGO=\"1\"/>"));

    const DataPacket back = readDataPacket(bytes, packet.fields, QStringLiteral("S.xml"));
    // The states come back complete, with None restored for the row that the log leaves out.
    EXPECT_EQ(back.rowStates, packet.rowStates);
}

TEST(XmlPacket, WriterRefusesARequiredFieldWithoutValue)
{
    DataPacket packet;
    packet.fields = cdsPerMulFinFields();
    // The second value is the missing one, and the message has to name its field, SEQ.
    packet.rows = {{1, QVariant(), 10.0}};
    try {
        writeDataPacket(packet, QStringLiteral("CPMF1_0,00.xml"));
        FAIL() << "written";
    } catch (const DataPacketError &error) {
        EXPECT_TRUE(error.message().contains(QStringLiteral("CPMF1_0,00.xml")));
        EXPECT_TRUE(error.message().contains(QStringLiteral("SEQ")));
    }
}

// The packets of the order copy and of the exchange package carry exactly the field lists
// of their data sets; the client data set's two calculated fields do not travel.
TEST(XmlPacket, MetadataOfTheOrderDataSetsMatchesTheGoldenFiles)
{
    const struct {
        std::vector<FieldDef> fields;
        const char *golden;
    } cases[] = {
        {cdsPedidoFields(), "order_copy_header.metadata"},
        {cdsItemFields(), "order_copy_items.metadata"},
        {cdsPerMulFinFields(), "order_copy_order_discounts.metadata"},
        {cdsPerMulFields(), "order_copy_item_discounts.metadata"},
        {MemDataSet(QStringLiteral("CDSCLI"), cdsCliFields()).packetFields(), "exchange_clients.metadata"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.golden);
        // The packet needs no rows, because only the metadata block is compared.
        DataPacket packet;
        packet.fields = c.fields;
        EXPECT_EQ(metadataOf(writeDataPacket(packet)), golden(c.golden));
    }
}

// Departs from the written form in many ways at once: lower-case elements, attribute names in
// mixed case, CRLF line ends, an unknown attribute in a field, a field NOVO that the test does not
// expect and a row value that no field declares.
const QByteArray kTolerant =
    "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\r\n"
    "<datapacket version=\"2.0\"><metadata><fields>\r\n"
    "<field ATTRNAME=\"pedido\" FIELDTYPE=\"i4\" REQUIRED=\"true\" readonly=\"false\" extra=\"1\"/>\r\n"
    "<field attrname=\"VALOR\" fieldtype=\"r8\"/>\r\n"
    "<field attrname=\"NOVO\" fieldtype=\"string.uni\" WIDTH=\"40\"/>\r\n"
    "</fields><params/></metadata><rowdata>\r\n"
    "<row PEDIDO=\"5\" valor=\"1.25\" NOVO=\"x\" futuro=\"y\"/>\r\n"
    "</rowdata></datapacket>\r\n";

TEST(XmlPacket, ReaderIsTolerantOfCaseEncodingLineEndsAndExtras)
{
    const std::vector<FieldDef> expected{field("PEDIDO", FieldType::Integer, 0, true), field("VALOR", FieldType::Single),
                                         field("NOME", FieldType::Text, 20)};
    const DataPacket packet = readDataPacket(kTolerant, expected, QStringLiteral("X.xml"));
    ASSERT_EQ(packet.rows.size(), 1u);
    EXPECT_EQ(packet.rows[0][0].toInt(), 5);
    EXPECT_EQ(packet.rows[0][1].toDouble(), 1.25);
    EXPECT_TRUE(packet.rows[0][2].isNull()); // an optional field the packet lacks
    // One flag per expected field, in the expected order: NOME is not in the packet and gives
    // false, while the packet's extra NOVO gets no flag.
    EXPECT_EQ(packet.declared, std::vector<bool>({true, true, false}));
}

TEST(XmlPacket, ReaderDecodesThePlainFormAsWindows1252AndTheUtf8Form)
{
    const std::vector<FieldDef> expected{field("NOME", FieldType::Text, 20)};
    const QByteArray plain = "<?xml version=\"1.0\" standalone=\"yes\"?><DATAPACKET Version=\"2.0\"><METADATA><FIELDS>"
                             "<FIELD attrname=\"NOME\" fieldtype=\"string\" WIDTH=\"20\"/></FIELDS><PARAMS/></METADATA>"
                             "<ROWDATA><ROW NOME=\"Jo\xE3o \x80\"/></ROWDATA></DATAPACKET>";
    // The same packet with an encoding declared and the text recoded: ã goes from E3 to C3 A3 and
    // the euro sign from 80 to E2 82 AC. Without a declaration the reader has to take the bytes as
    // Windows-1252.
    QByteArray utf8 = plain;
    utf8.replace("standalone", "encoding=\"UTF-8\" standalone");
    utf8.replace("Jo\xE3o \x80", "Jo\xC3\xA3o \xE2\x82\xAC");
    for (const QByteArray &bytes : {plain, utf8})
        EXPECT_EQ(readDataPacket(bytes, expected, QStringLiteral("N.xml")).rows.at(0).at(0).toString(),
                  QStringLiteral("João €"));
}

TEST(XmlPacket, ReaderRefusesAPacketThatDoesNotMatchNamingTheFileAndTheField)
{
    const std::vector<FieldDef> expected{field("PEDIDO", FieldType::Integer, 0, true), field("NOME", FieldType::Text, 20),
                                         field("DATA", FieldType::Date)};
    const QByteArray head = "<?xml version=\"1.0\" standalone=\"yes\"?><DATAPACKET Version=\"2.0\"><METADATA><FIELDS>";
    const QByteArray goodFields = "<FIELD attrname=\"PEDIDO\" fieldtype=\"i4\" required=\"true\"/>"
                                  "<FIELD attrname=\"NOME\" fieldtype=\"string\" WIDTH=\"20\"/>"
                                  "<FIELD attrname=\"DATA\" fieldtype=\"date\"/>";
    const QByteArray tail = "</FIELDS><PARAMS/></METADATA><ROWDATA>";
    // Puts the varying field declarations and rows into an otherwise sound packet, so a refusal
    // comes from the case's own change.
    auto packet = [&](const QByteArray &fields, const QByteArray &rows) {
        return head + fields + tail + rows + "</ROWDATA></DATAPACKET>";
    };
    // Each case gives the name that the message must contain. The doubled field is declared as
    // "nome" beside "NOME", so names have to match regardless of case; the date 20261345 has month
    // 13, and 99999999999 is beyond 32 bits.
    const struct {
        const char *what;
        QByteArray bytes;
        const char *field;
    } cases[] = {
        {"missing required field", packet("<FIELD attrname=\"NOME\" fieldtype=\"string\" WIDTH=\"20\"/>", ""), "PEDIDO"},
        {"another type", packet("<FIELD attrname=\"PEDIDO\" fieldtype=\"r8\"/>", ""), "PEDIDO"},
        {"another width", packet("<FIELD attrname=\"PEDIDO\" fieldtype=\"i4\"/><FIELD attrname=\"NOME\" "
                                 "fieldtype=\"string\" WIDTH=\"30\"/>", ""), "NOME"},
        {"text without width", packet("<FIELD attrname=\"PEDIDO\" fieldtype=\"i4\"/><FIELD attrname=\"NOME\" "
                                      "fieldtype=\"string\"/>", ""), "NOME"},
        {"field twice", packet(goodFields + "<FIELD attrname=\"nome\" fieldtype=\"string\" WIDTH=\"20\"/>", ""), "nome"},
        {"bad integer", packet(goodFields, "<ROW PEDIDO=\"12a\"/>"), "PEDIDO"},
        {"integer too large", packet(goodFields, "<ROW PEDIDO=\"99999999999\"/>"), "PEDIDO"},
        {"bad date", packet(goodFields, "<ROW PEDIDO=\"1\" DATA=\"20261345\"/>"), "DATA"},
        {"required value missing", packet(goodFields, "<ROW NOME=\"x\"/>"), "PEDIDO"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        try {
            readDataPacket(c.bytes, expected, QStringLiteral("P7_1,00.xml"));
            // Unlike FAIL, this does not leave the test, so the remaining cases still run.
            ADD_FAILURE() << "accepted";
        } catch (const DataPacketError &error) {
            EXPECT_TRUE(error.message().contains(QStringLiteral("P7_1,00.xml"))) << error.what();
            EXPECT_TRUE(error.message().contains(QString::fromLatin1(c.field))) << error.what();
        }
    }
}

TEST(XmlPacket, ReaderRefusesWhatIsNoPacket)
{
    const std::vector<FieldDef> expected{field("PEDIDO", FieldType::Integer, 0, true)};
    // From nothing at all to nearly a packet: empty input, bare text, another root element, a
    // packet broken off after its fields, and one with no fields and text after its end.
    for (const QByteArray &bytes :
         {QByteArray(), QByteArray("nada"), QByteArray("<?xml version=\"1.0\"?><OUTRO/>"),
          QByteArray("<DATAPACKET><METADATA><FIELDS><FIELD attrname=\"PEDIDO\" fieldtype=\"i4\"/></FIELDS>"),
          QByteArray("<DATAPACKET><METADATA><FIELDS/></METADATA></DATAPACKET>trailing")}) {
        EXPECT_THROW(readDataPacket(bytes, expected, QStringLiteral("Z.xml")), DataPacketError) << bytes.constData();
    }
}

// Truncated, corrupted and oversized input never crashes: it reads or is refused.
TEST(XmlPacket, ReaderSurvivesFuzzedInput)
{
    DataPacket packet;
    packet.fields = everyPacketType();
    packet.rows = {{1, 2.5, 3.25, 4.0, QStringLiteral("nome"), QStringLiteral("R"), QByteArray("abc"),
                    QStringLiteral("m"), QDate(2020, 2, 29)}};
    const QByteArray good = writeDataPacket(packet);
    // Swallows only the reader's own refusal; any other exception escapes and fails the test.
    auto tryRead = [&](const QByteArray &bytes) {
        try {
            readDataPacket(bytes, packet.fields, QStringLiteral("F.xml"));
        } catch (const DataPacketError &) {
        }
    };
    // Tries every seventh length, starting with empty input.
    for (qsizetype cut = 0; cut < good.size(); cut += 7)
        tryRead(good.left(cut));
    // The fixed seed makes the damaged packets the same on each run, so a failure can be repeated.
    QRandomGenerator random(1212);
    for (int round = 0; round < 300; ++round) {
        QByteArray bytes = good;
        // Overwrites three random positions with random bytes; a byte may be hit twice or keep its
        // value.
        for (int flips = 0; flips < 3; ++flips)
            bytes[random.bounded(static_cast<int>(bytes.size()))] = static_cast<char>(random.bounded(256));
        tryRead(bytes);
    }
    QByteArray huge = good;
    huge.replace("nome", QByteArray(2 * 1024 * 1024, 'n'));
    EXPECT_THROW(readDataPacket(huge, packet.fields, QStringLiteral("H.xml")), DataPacketError); // wider than 40
    huge = good;
    // YWJj is the Base64 form of the blob "abc". Two MiB of A is a whole number of four-letter
    // groups, so it decodes to 1,572,864 zero bytes, and a blob has no width to exceed.
    huge.replace("YWJj", QByteArray(2 * 1024 * 1024, 'A'));
    EXPECT_NO_THROW(readDataPacket(huge, packet.fields, QStringLiteral("H.xml")));
}

} // namespace
