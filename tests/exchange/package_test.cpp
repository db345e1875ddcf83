// The order exchange package: its names, the records the writer takes from the database
// and their order, the "*" rules of the item discounts, and what the reader refuses.
#include "platform/windows1252.h"
#include "exchange/package_reader.h"
#include "exchange/package_writer.h"
#include "platform/archive.h"
#include "tests/exchange/exchange_fixture.h"
#include "tests/exchange/file_helpers.h"

#include <QDir>
#include <QTemporaryDir>

namespace repquib::testing {

namespace {

using Packet = OrderExchangePackage::Packet;

// Looks a column up by name, ignoring case, and gives the value of the given row. A name the
// packet does not have counts as a test failure but does not stop the test: the caller goes on
// with a null QVariant, which reads as an empty text.
QVariant field(const DataPacket &packet, std::size_t row, const char *name)
{
    for (std::size_t f = 0; f < packet.fields.size(); ++f) {
        if (packet.fields[f].name.compare(QLatin1String(name), Qt::CaseInsensitive) == 0)
            return packet.rows.at(row).at(static_cast<qsizetype>(f));
    }
    ADD_FAILURE() << "no field " << name;
    return {};
}

// One text per record: the named fields joined by "/".
QStringList records(const DataPacket &packet, std::initializer_list<const char *> names)
{
    QStringList out;
    for (std::size_t row = 0; row < packet.rows.size(); ++row) {
        QStringList values;
        // Null values become empty texts, so they show as two slashes in a row. A CNPJ has a slash
        // of its own, so these texts are meant for whole comparison and not for splitting again.
        for (const char *name : names)
            values << field(packet, row, name).toString();
        out << values.join(QLatin1Char('/'));
    }
    return out;
}

} // namespace

// Adds a folder for the written packages to the exchange fixture; QTemporaryDir removes it with
// its contents after each test.
class Package : public ExchangeFixture {
protected:
    QTemporaryDir work;
};

TEST(PackageNames, StampNamesTheArchiveAndItsPacketsAndOnlyPackageNamesAreTaken)
{
    // The stamp is day, month, year, hour, minute and second, each padded with zeros: 4 March
    // 2026, 9:05:07 gives 04032026090507.
    const OrderExchangePackage package = OrderExchangePackage::ofMoment(QDateTime(QDate(2026, 3, 4), QTime(9, 5, 7)));
    EXPECT_EQ(package.archiveName(), QStringLiteral("ArqEnv_04032026090507.rar"));
    QStringList packets;
    for (Packet packet : OrderExchangePackage::kPackets)
        packets << package.packetName(packet);
    // This also fixes the order of kPackets, which the reading tests below rely on when they pick
    // a packet by its index.
    EXPECT_EQ(packets, QStringList({"Cliente_04032026090507.xml", "Capa_04032026090507.xml", "Cor_04032026090507.xml",
                                    "PerMul_04032026090507.xml", "PerMulFin_04032026090507.xml"}));

    // The stamp need not be a date: what stands between "ArqEnv_" and ".rar" is carried over to
    // the packet names, here "x-2".
    EXPECT_EQ(OrderExchangePackage::fromArchiveName(QStringLiteral("ArqEnv_x-2.rar"))->packetName(Packet::Orders),
              QStringLiteral("Capa_x-2.xml"));
    // Each name breaks the pattern in its own way: a path in front, no prefix, something after the
    // extension, a space, another extension, a prefix in lower case, a semicolon.
    for (const char *name : {"../ArqEnv_1.rar", "-x.rar", "ArqEnv_1.rar.parte", "ArqEnv 1.rar", "ArqEnv_1.zip",
                             "arqenv_1.rar", "ArqEnv_1;rm.rar"})
        EXPECT_FALSE(OrderExchangePackage::fromArchiveName(QLatin1String(name))) << name;
}

TEST_F(Package, RecordsFollowTheListAndTheStoredOrderWithTheStarRules)
{
    PackageWriter writer(dm());
    // The text beside a number is the client's name the caller knows. The build hands it back with
    // a refused order, so the refusal can name the client.
    const PackageBuild build = writer.build({{1234, {}}, {1237, QStringLiteral("Bazar Sem Cadastro")}, {1236, {}}});
    EXPECT_EQ(build.included, QList<int>({1234, 1236}));
    // An ASSERT, because the next lines read refused[0] and must not run on an empty list.
    ASSERT_EQ(build.refused.size(), 1);
    EXPECT_EQ(build.refused[0].pedido, 1237);
    EXPECT_EQ(build.refused[0].cliente, QStringLiteral("Bazar Sem Cadastro"));

    // Left over from an earlier send: gone, and never packed.
    writeFile(work.filePath(QStringLiteral("Capa_01012020000000.xml")), "velho");
    // A subfolder, unlike the old packet, has to survive the clearing of the work folder.
    QDir(work.path()).mkdir(QStringLiteral("guardado"));
    const OrderExchangePackage package = OrderExchangePackage::ofMoment(momento());
    const QString archive = PackageWriter::write(build.contents, package, work.path());
    EXPECT_EQ(archive, work.filePath(kArchive));
    QStringList expected{kArchive, QStringLiteral("guardado")};
    for (Packet packet : OrderExchangePackage::kPackets)
        expected << package.packetName(packet);
    // entryList returns the names sorted, so the expected ones are sorted too. The five packets
    // are expected to stay loose beside the archive they were packed into.
    expected.sort();
    EXPECT_EQ(QDir(work.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot, QDir::Name), expected);
    EXPECT_EQ(readArchiveFile(archive).size(), 5u);

    // From here on the checks use what the reader gives back, so they cover the writing and the
    // reading together.
    const PackageContents read = readOrderPackageFile(archive);
    // One client record for each included order, in the order of the list. The client of the
    // refused 1237 is absent, and the missing Complemento of 152 shows as an empty part.
    EXPECT_EQ(records(read.clients, {"CODIGO", "CGC", "Numero", "Complemento", "SELECIONADO", "TIPPED"}),
              QStringList({"152/12.345.678/0001-95/120//0/0", "160/529.982.247-25/45/Sala 2/0/0"}));
    // Notes travel as Windows-1252 bytes and have to be decoded before comparing. Their CR LF line
    // break must come through the XML unchanged.
    EXPECT_EQ(fromWindows1252(field(read.clients, 0, "OBSERVACAO").toByteArray()),
              QStringLiteral("Cliente antigo\r\nPaga em dia"));

    // An empty BORDERO (1234) stays distinct from a stored 0 (1236), and SEL is a single blank.
    // Read the first text as 1234, 152, empty, blank, empty, then the two CNPJs.
    EXPECT_EQ(records(read.orders, {"PEDIDO", "CODIGOCLIENTE", "BORDERO", "SEL", "TABIND", "CnpjRep", "CNPJCli"}),
              QStringList({"1234/152// //98.765.432/0001-10/12.345.678/0001-95",
                           "1236/160/0/ //98.765.432/0001-10/529.982.247-25"}));
    EXPECT_EQ(fromWindows1252(field(read.orders, 0, "OBSERVACAO").toByteArray()), QStringLiteral("Entregar pela manhã"));
    // Its lines of 453,02, 494,33 and 516,37 (1,50 a piece off each) less the order's 10 % and
    // 3,5 % of the 1.517,72 they come to before those 1,50: 151,77 and 47,81, so 1.264,14.
    EXPECT_EQ(field(read.orders, 0, "VALORPEDIDO").toDouble(), 1264.14);
    EXPECT_EQ(field(read.orders, 0, "DATAPEDIDO").toDate(), hoje);

    EXPECT_EQ(records(read.items, {"PEDIDO", "ITEM", "PRODUTO", "COR", "T2", "COMDES"}),
              QStringList({"1234/1/SAND-101/Preto/10/com desconto", "1234/2/SAND-102/./10/com desconto",
                           "1234/3//Azul/10/com desconto", "1236/1/BOTA-1/Marrom/10/com desconto"}));
    // Each item is followed by the discounts of its product and colour, a missing one being "*".
    EXPECT_EQ(records(read.itemDiscounts, {"PEDIDO", "ITEM", "PRODUTO", "COR", "SEQ", "PERCENTUAL"}),
              QStringList({"1234/1/SAND-101/Preto/1/10", "1234/1/SAND-101/Preto/2/5", "1234/2/SAND-102/*/1/7",
                           "1234/3/*/Azul/1/3", "1236/1/BOTA-1/Marrom/1/4"}));
    // Order 1236 has no discounts of its own and so adds no record here.
    EXPECT_EQ(records(read.orderDiscounts, {"PEDIDO", "SEQ", "PERCENTUAL"}),
              QStringList({"1234/1/10", "1234/2/3.5"}));
}

TEST_F(Package, AnOrderAlreadySentTravelsWithItsMarkAndAClientWithTwoOrdersTwice)
{
    // Order 1235 already carries BORDERO 2. That does not keep it out of the build, and the number
    // goes along unchanged.
    const PackageBuild build = PackageWriter(dm()).build({{1234, {}}, {1235, {}}});
    EXPECT_EQ(records(build.contents.orders, {"PEDIDO", "BORDERO"}), QStringList({"1234/", "1235/2"}));
    EXPECT_EQ(records(build.contents.clients, {"CODIGO"}), QStringList({"152", "152"}));
    // Whole rows are compared, so the repeated client has to be the same in every field and not
    // just in its code.
    EXPECT_EQ(build.contents.clients.rows[0], build.contents.clients.rows[1]);
}

TEST_F(Package, OrdersCloseTogetherOrFarApartGiveTheirOwnRecordsAndNothingOfTheOrdersBetween)
{
    // Order 5000 lies far from the fixture's numbers around 1234. It gets one item, one item
    // discount and one order discount, so that it shows up in each packet.
    insert(QStringLiteral("CAPPED"), {{"PEDIDO", 5000}, {"CODIGOCLIENTE", 160}, {"CODIGOFORNECEDOR", 7},
                                      {"DATAPEDIDO", hoje}, {"BORDERO", 0}});
    insert(QStringLiteral("IMPPED"), {{"PEDIDO", 5000}, {"FORNECEDOR", 7}, {"CLASSE", 1}, {"SEQUSUARIO", 1},
                                      {"COR", "Preto"}, {"SEQ", 1}, {"ITEM", 1}, {"PRODUTO", "BOTA-2"},
                                      {"QTDTOTAL", 1}, {"VALORDIGITADO", 90.0}});
    insert(QStringLiteral("PERMUL"), {{"PEDIDO", 5000}, {"ITEM", 1}, {"PRODUTO", "BOTA-2"}, {"COR", "Preto"},
                                      {"SEQ", 1}, {"PERCENTUAL", 6}});
    insert(QStringLiteral("PERMULFIN"), {{"PEDIDO", 5000}, {"SEQ", 1}, {"PERCENTUAL", 2}});
    calculate(5000);
    // Both builds below use this one writer, so records left from the first would show up in the
    // exact lists expected of the second.
    PackageWriter writer(dm());

    // 1238 and 1236 lie close together: 1237 between them (a wrong CNPJ) is neither written
    // nor refused, nor is its client taken.
    const PackageBuild close = writer.build({{1238, {}}, {1236, {}}});
    // The orders come out as asked for, 1238 before 1236, and not sorted by number.
    EXPECT_EQ(close.included, QList<int>({1238, 1236}));
    EXPECT_TRUE(close.refused.isEmpty());
    EXPECT_EQ(records(close.contents.clients, {"CODIGO"}), QStringList({"152", "160"}));
    // Order 1238 has no items, yet it counts as included and its client is taken.
    EXPECT_EQ(records(close.contents.items, {"PEDIDO", "ITEM"}), QStringList({"1236/1"}));

    // Far apart, with an order asked for twice and one no longer stored.
    const PackageBuild apart = writer.build({{5000, {}}, {1234, {}}, {1237, {}}, {5000, {}}, {9999, {}}});
    // The repeated 5000 is kept both times and its records appear twice in each packet. Order 9999
    // goes to the missing list and not to the refused one.
    EXPECT_EQ(apart.included, QList<int>({5000, 1234, 5000}));
    ASSERT_EQ(apart.refused.size(), 1);
    EXPECT_EQ(apart.refused[0].pedido, 1237);
    ASSERT_EQ(apart.missing.size(), 1);
    EXPECT_EQ(apart.missing[0].pedido, 9999);
    EXPECT_EQ(records(apart.contents.clients, {"CODIGO"}), QStringList({"160", "152", "160"}));
    EXPECT_EQ(records(apart.contents.items, {"PEDIDO", "ITEM"}),
              QStringList({"5000/1", "1234/1", "1234/2", "1234/3", "5000/1"}));
    // SEQ starts again for each item: 1234 gives 10 and 5 for item 1, 7 for item 2 and 3 for item
    // 3.
    EXPECT_EQ(records(apart.contents.itemDiscounts, {"PEDIDO", "SEQ", "PERCENTUAL"}),
              QStringList({"5000/1/6", "1234/1/10", "1234/2/5", "1234/1/7", "1234/1/3", "5000/1/6"}));
    EXPECT_EQ(records(apart.contents.orderDiscounts, {"PEDIDO", "SEQ", "PERCENTUAL"}),
              QStringList({"5000/1/2", "1234/1/10", "1234/2/3.5", "5000/1/2"}));
}

// Needs no database: the packages are put together here by hand, so that single packets can be
// damaged before they are packed.
class PackageReading : public ::testing::Test {
protected:
    // An archive of the given packets under the package's name, in a folder of its own.
    QString archiveOf(QList<QPair<QString, QByteArray>> packets, const QString &name = QStringLiteral("ArqEnv_1.rar"))
    {
        // The counter gives each archive its own folder, so several of them can bear the name
        // ArqEnv_1.rar without overwriting one another.
        const QString folder = dir.filePath(QString::number(++m_archives));
        QDir().mkpath(folder);
        QList<ArchiveSource> sources;
        for (const auto &[packet, bytes] : packets)
            sources << ArchiveSource{packet, writeFile(folder + QLatin1Char('/') + packet, bytes)};
        const QString path = folder + QLatin1Char('/') + name;
        // The content is a ZIP archive although the name ends in .rar; the reader has to take it
        // under that name.
        writeZipArchive(path, sources);
        return path;
    }
    // A valid packet of the given kind, with its fields declared and no records.
    static QByteArray empty(Packet packet)
    {
        DataPacket data;
        data.fields = OrderExchangePackage::fields(packet);
        return writeDataPacket(data);
    }
    QList<QPair<QString, QByteArray>> fiveEmpty() const
    {
        QList<QPair<QString, QByteArray>> packets;
        // The names carry the stamp "1" to match the default archive name. By index: 0 clients, 1
        // orders, 2 items, 3 item discounts, 4 order discounts.
        for (Packet packet : OrderExchangePackage::kPackets)
            packets << qMakePair(OrderExchangePackage::prefix(packet) + QStringLiteral("_1.xml"), empty(packet));
        return packets;
    }
    QTemporaryDir dir;

private:
    int m_archives = 0;
};

TEST_F(PackageReading, BrokenOrForeignPackagesAreRefusedNamingTheFile)
{
    QList<QPair<QString, QByteArray>> missing = fiveEmpty();
    missing.removeAt(3);
    QList<QPair<QString, QByteArray>> wrongKind = fiveEmpty();
    wrongKind[1].second = empty(Packet::Items); // item records under the orders' name
    QList<QPair<QString, QByteArray>> broken = fiveEmpty();
    broken[2].second.chop(40);
    QList<QPair<QString, QByteArray>> otherStamp = fiveEmpty();
    // The reader looks for the packet with the archive's own stamp, so the error names the absent
    // Cliente_1.xml and not the Cliente_2.xml it was given.
    otherStamp[0].first = QStringLiteral("Cliente_2.xml");

    // Each case has one defect, and "named" is the file its message must mention. The last two
    // concern the archive itself: a wrong name around five good packets, and a right name on plain
    // text.
    const struct {
        const char *what;
        QString path;
        const char *named;
    } cases[] = {
        {"a packet missing", archiveOf(missing), "PerMul_1.xml"},
        {"a packet of another kind", archiveOf(wrongKind), "Capa_1.xml"},
        {"a packet cut short", archiveOf(broken), "Cor_1.xml"},
        {"a packet of another stamp", archiveOf(otherStamp), "Cliente_1.xml"},
        {"no package's name", archiveOf(fiveEmpty(), QStringLiteral("Pacote_1.rar")), "Pacote_1.rar"},
        {"no archive", writeFile(dir.filePath(QStringLiteral("ArqEnv_2.rar")), "texto"), "ArqEnv_2.rar"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        try {
            // Only a PackageError counts as a refusal; another kind of exception would leave the
            // loop and fail the test.
            readOrderPackageFile(c.path);
            ADD_FAILURE() << "accepted";
        } catch (const PackageError &error) {
            EXPECT_TRUE(error.message().contains(QLatin1String(c.named))) << error.what();
        }
    }
}

TEST_F(PackageReading, ClientPacketsOfOlderVersionsAreReadWithoutTheAddressNumbers)
{
    QList<QPair<QString, QByteArray>> packets = fiveEmpty();
    QByteArray older = empty(Packet::Clients);
    // Cuts the four field declarations out of a packet of today. The text must match the writer's
    // output to the letter, since replace changes nothing when it finds no match.
    for (const char *name : {"Numero", "NumeroCob", "NumeroEnt", "Complemento"})
        older.replace(QByteArray("<FIELD attrname=\"") + name + "\" fieldtype=\"string\" WIDTH=\"" +
                          (QByteArray(name).startsWith("Numero") ? "20" : "30") + "\"/>\n",
                      QByteArray());
    older.replace("<ROWDATA>\n", "<ROWDATA>\n<ROW CODIGO=\"9\" NOME=\"Antigo\"/>\n");
    packets[0].second = older;
    const PackageContents read = readOrderPackageFile(archiveOf(packets));
    ASSERT_EQ(read.clients.rows.size(), 1u);
    EXPECT_EQ(field(read.clients, 0, "NOME").toString(), QStringLiteral("Antigo"));
    // The column is still there after reading, with a null value; were it left out, field() would
    // report a failure.
    EXPECT_TRUE(field(read.clients, 0, "Numero").isNull());
}

} // namespace repquib::testing
