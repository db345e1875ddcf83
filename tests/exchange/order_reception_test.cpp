// The reception of exchange archives at the central office: from a local FTP server and from
// a cloud folder, into a fresh central office's databases.
#include "data/dmtab.h"
#include "exchange/order_reception.h"
#include "exchange/package_writer.h"
#include "exchange/reception_sources.h"
#include "platform/archive.h"
#include "platform/ftp_client.h"
#include "tests/exchange/file_helpers.h"
#include "tests/exchange/local_ftp_server.h"
#include "tests/exchange/order_tables_fixture.h"
#include "tests/exchange/zip_bomb.h"
#include "tests/peak_memory.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace repquib::testing {
namespace {

using Fate = ReceivedArchive::Fate;
using Packet = OrderExchangePackage::Packet;

// The stamps differ by one second, so the three names sort in the order they are declared, which
// the comparisons with files() need.
const QString kFirst = QStringLiteral("ArqEnv_13122026102030.rar");
const QString kSecond = QStringLiteral("ArqEnv_13122026102031.rar");
const QString kDamaged = QStringLiteral("ArqEnv_13122026102032.rar");

// A source whose listing the test writes; it remembers what was asked of it.
class ListedReceptionSource : public OrderReceptionSource {
public:
    explicit ListedReceptionSource(QStringList names) : m_names(std::move(names)) {}
    QStringList list() override { return m_names; }
    // Records the name and writes no file, so this source suits listings of which nothing should
    // be fetched.
    void fetch(const QString &name, const QString &) override { fetched << name; }
    void remove(const QString &name) override { removed << name; }

    QStringList fetched;
    QStringList removed;

private:
    QStringList m_names;
};

// Each test works on one set of target databases, one work folder and one scripted dialog.
// receiveFolder() makes a new OrderReception over them at each call, so what a later reception
// knows of an earlier one comes from the databases or the work folder, not from the object.
class OrderReceptionTest : public OrderTablesFixture {
protected:
    // The archive the package writer makes of the orders, stored in the folder under the
    // archive's name (or another one); returns its path.
    static QString writeArchive(const QList<int> &orders, const QString &archiveName, const QString &folder)
    {
        return writeArchiveOf(OrderTablesFixture::package(orders), archiveName, folder);
    }

    static QString writeArchiveOf(const PackageContents &contents, const QString &archiveName, const QString &folder,
                                  const QString &storedAs = QString())
    {
        // The writer leaves the loose packets beside the archive it makes. Working in a scratch
        // folder and copying the archive alone keeps those packets out of the listing of the
        // source. storedAs changes the name of the copy only: the packets inside keep the stamp of
        // archiveName.
        QTemporaryDir scratch;
        const OrderExchangePackage package = *OrderExchangePackage::fromArchiveName(archiveName);
        const QString written = PackageWriter::write(contents, package, scratch.path());
        const QString path = QDir(folder).filePath(storedAs.isEmpty() ? archiveName : storedAs);
        // QFile::copy does not overwrite, so the earlier file has to go before a test can send the
        // same archive name again.
        QFile::remove(path);
        EXPECT_TRUE(QFile::copy(written, path));
        return path;
    }

    // The package of the orders with a header field changed in one of them.
    static PackageContents packageWith(const QList<int> &orders, int pedido, const char *field, const QVariant &value)
    {
        PackageContents contents = OrderTablesFixture::package(orders);
        const auto &fields = contents.orders.fields;
        // The position of the field among the definitions is also its index in a row, as rows hold
        // their values in field order. The field must exist: an unknown name would give an index
        // past the end of the row.
        const int at = static_cast<int>(std::find_if(fields.begin(), fields.end(),
                                                     [&](const FieldDef &f) { return f.name == QLatin1String(field); })
                                        - fields.begin());
        // The first value of a header row is the sender's order number; the other orders of the
        // package keep their values.
        for (QVariantList &row : contents.orders.rows) {
            if (row.at(0).toInt() == pedido)
                row[at] = value;
        }
        return contents;
    }

    // The same package without one of its packets.
    static void writeArchiveWithout(Packet missing, const QList<int> &orders, const QString &archiveName,
                                    const QString &folder)
    {
        QTemporaryDir scratch;
        const OrderExchangePackage package = *OrderExchangePackage::fromArchiveName(archiveName);
        // The archive this makes is not used. The loose packets left in the scratch folder are
        // zipped again below, without the missing one, under the same archive name.
        PackageWriter::write(OrderTablesFixture::package(orders), package, scratch.path());
        QList<ArchiveSource> sources;
        for (Packet packet : OrderExchangePackage::kPackets) {
            if (packet != missing)
                sources << ArchiveSource{package.packetName(packet), QDir(scratch.path()).filePath(package.packetName(packet))};
        }
        writeZipArchive(QDir(folder).filePath(archiveName), sources);
    }

    // The archives of a cloud folder received into the work folder.
    OrderReceptionResult receiveFolder(const QString &folder,
                                       OrderReception::ImportedBefore rule = OrderReception::ImportedBefore::Remove)
    {
        OrderReception reception(target(), dialog, work.path());
        reception.prepare();
        FolderReceptionSource source(folder);
        return reception.receive(source, rule);
    }

    QString copiesFolder() const { return QDir(work.path()).filePath(QStringLiteral("CopiaRecebidos")); }

    int senderOrders(int pedido)
    {
        // Orders are looked up by the number the sender gave them, as they get a number of their
        // own here. 0 means not stored, and 2 would mean that a second reception stored the order
        // twice.
        return firstValue(target().DalmorQuib, QStringLiteral("select count(*) from CAPPED where PEDIDOVENDEDOR = ?"), {pedido})
            .toInt();
    }

    static QStringList files(const QString &folder) { return QDir(folder).entryList(QDir::Files, QDir::Name); }

    static const ReceivedArchive &archive(const OrderReceptionResult &result, const QString &name)
    {
        for (const ReceivedArchive &archive : result.archives) {
            if (archive.name == name)
                return archive;
        }
        ADD_FAILURE() << "no " << name.toStdString();
        // ADD_FAILURE does not leave the function, so something must still be returned. The static
        // object keeps the reference valid while the caller goes on with its checks.
        static const ReceivedArchive none;
        return none;
    }

    QTemporaryDir work;
    ScriptedImportDialog dialog;
};

// Five entries go through one reception: two sound archives, one damaged, a file whose name is not
// an exchange archive's, and a folder. Each must meet its own fate without stopping the others.
TEST_F(OrderReceptionTest, FromTheFtpServerTheImportedArchivesAreRemovedAndTheDamagedOneStaysNamed)
{
    LocalFtpServer server;
    ASSERT_TRUE(server.started()) << server.startError().toStdString();
    const QString pedidos = server.path(QStringLiteral("PEDIDOS"));
    writeArchive({501}, kFirst, pedidos);
    writeArchive({502, 503}, kSecond, pedidos);
    // The name is valid and the content opens with the signature of a ZIP entry, so the archive is
    // fetched and fails only when it is opened. The file after it is refused by its name.
    writeFile(QDir(pedidos).filePath(kDamaged), QByteArray("PK\x03\x04 cortado no meio"));
    writeFile(QDir(pedidos).filePath(QStringLiteral("-x.rar")), QByteArray("x"));
    QDir(pedidos).mkdir(QStringLiteral("antigos"));
    // A file left in the work folder by an earlier reception goes; its folders stay.
    writeFile(QDir(work.path()).filePath(QStringLiteral("Capa_velho.xml")), QByteArray("velho"));

    OrderReception reception(target(), dialog, work.path());
    reception.prepare();
    EXPECT_EQ(files(work.path()), QStringList());
    FtpClient ftp(server.account());
    ASSERT_TRUE(ftp.connect().ok());
    FtpReceptionSource source(ftp);
    const OrderReceptionResult result = reception.receive(source, OrderReception::ImportedBefore::Keep);

    // Two imported, one failed and two skipped: entries that are not fetched are reported as well.
    ASSERT_EQ(result.archives.size(), 5);
    EXPECT_EQ(archive(result, kFirst).fate, Fate::Imported);
    EXPECT_EQ(archive(result, kFirst).import.imported, 1);
    EXPECT_EQ(archive(result, kSecond).fate, Fate::Imported);
    EXPECT_EQ(archive(result, kSecond).import.imported, 2);
    EXPECT_EQ(archive(result, kDamaged).fate, Fate::Failed);
    EXPECT_EQ(archive(result, QStringLiteral("-x.rar")).fate, Fate::Skipped);
    EXPECT_EQ(archive(result, QStringLiteral("antigos")).fate, Fate::Skipped);
    for (int pedido : {501, 502, 503})
        EXPECT_EQ(senderOrders(pedido), 1) << pedido;

    // What was not imported stays at the source. The folder "antigos" is still there too, but
    // files() does not list folders.
    EXPECT_EQ(files(pedidos), (QStringList{QStringLiteral("-x.rar"), kDamaged}));
    // The damaged archive has its copy as well, so a copy does not depend on the import going
    // well.
    EXPECT_EQ(files(reception.copiesFolder()), (QStringList{kFirst, kSecond, kDamaged}));
    EXPECT_EQ(QDir(work.path()).entryList(QDir::Dirs | QDir::NoDotAndDotDot), QStringList{QStringLiteral("CopiaRecebidos")})
        << "each archive's unpacked folder goes with it";

    EXPECT_FALSE(result.allImported());
    const QStringList lines = result.closingMessage(QStringLiteral("TODOS OS ARQUIVOS BAIXADOS!!!!")).split(QStringLiteral("\r\n"));
    // A heading in place of the notice passed in, the failed archive with its reason, the counts,
    // and the skipped names on one line.
    ASSERT_EQ(lines.size(), 4);
    EXPECT_EQ(lines[0], QStringLiteral("ARQUIVOS NÃO IMPORTADOS (FICARAM NA ORIGEM):"));
    EXPECT_TRUE(lines[1].startsWith(kDamaged + QStringLiteral(" - "))) << lines[1].toStdString();
    // The 3 are order 501 of the first archive and 502 and 503 of the second. The damaged archive
    // counts as one refused archive and adds nothing to the orders in error, since its orders
    // could not be read.
    EXPECT_EQ(lines[2], QStringLiteral("PEDIDOS IMPORTADOS: 3 - NÃO IMPORTADOS: 0 - COM ERRO: 0 - "
                                       "ARQUIVOS RECUSADOS (PEDIDOS NÃO LIDOS): 1"));
    EXPECT_EQ(lines[3], OrderReception::skippedReason() + QStringLiteral(": -x.rar, antigos"));

    // The next reception finds only what stayed; the orders are not imported twice.
    const OrderReceptionResult again = reception.receive(source, OrderReception::ImportedBefore::Keep);
    // Both imported archives are gone from the server, so nothing is left to import, and no
    // question is asked about orders already in.
    EXPECT_EQ(again.count(Fate::Imported), 0);
    EXPECT_EQ(senderOrders(501), 1);
    EXPECT_TRUE(dialog.questions.isEmpty());
}

// An empty folder and a missing one must not look alike: the first is an ordinary reception with
// nothing in it, the second an error.
TEST_F(OrderReceptionTest, AnEmptyServerFolderGivesTheClosingNoticeAndAMissingOneSaysWhy)
{
    LocalFtpServer server;
    ASSERT_TRUE(server.started()) << server.startError().toStdString();
    OrderReception reception(target(), dialog, work.path());
    FtpClient ftp(server.account());
    ASSERT_TRUE(ftp.connect().ok());
    FtpReceptionSource source(ftp);
    const OrderReceptionResult empty = reception.receive(source, OrderReception::ImportedBefore::Keep);
    EXPECT_TRUE(empty.archives.isEmpty());
    // With no archive there is none that failed, so this holds and the closing message opens with
    // the notice passed in, followed by zero counts.
    EXPECT_TRUE(empty.allImported());
    EXPECT_EQ(empty.closingMessage(QStringLiteral("TODOS OS ARQUIVOS BAIXADOS!!!!")),
              QStringLiteral("TODOS OS ARQUIVOS BAIXADOS!!!!\r\nPEDIDOS IMPORTADOS: 0 - NÃO IMPORTADOS: 0 - COM ERRO: 0"));

    // Nothing was uploaded, so the folder is empty and rmdir can remove it. The connection and the
    // source stay the same, which leaves the missing folder as the one cause of the exception.
    QDir(server.root()).rmdir(QStringLiteral("PEDIDOS"));
    EXPECT_THROW(reception.receive(source, OrderReception::ImportedBefore::Keep), OrderReceptionError);
}

TEST_F(OrderReceptionTest, OnlyNamesOfExchangeArchivesAreFetched)
{
    OrderReception reception(target(), dialog, work.path());
    reception.prepare();
    // Names that each break the form in some way: path parts before or inside the name, a leading
    // dash, a space, an extension in capitals, a doubled dot, a second extension, an absolute
    // path.
    const QStringList hostile{QStringLiteral("../x.rar"),           QStringLiteral("-x.rar"),
                              QStringLiteral("ArqEnv_1/../../y.rar"), QStringLiteral("ArqEnv_a b.rar"),
                              QStringLiteral("ArqEnv_1.RAR"),        QStringLiteral("ArqEnv_1..rar"),
                              QStringLiteral("ArqEnv_1.rar.exe"),    QStringLiteral("/etc/ArqEnv_1.rar")};
    ListedReceptionSource source(hostile);
    const OrderReceptionResult result = reception.receive(source, OrderReception::ImportedBefore::Keep);
    EXPECT_EQ(result.count(Fate::Skipped), hostile.size());
    // Skipped entries do not count as archives, even though they are in the result.
    EXPECT_FALSE(result.anyArchive());
    EXPECT_TRUE(source.fetched.isEmpty());
    EXPECT_TRUE(source.removed.isEmpty());
}

// One sound archive, one without its clients packet and one unrelated file: the fate of each is
// decided apart, and only the sound one leaves the folder.
TEST_F(OrderReceptionTest, FromTheCloudFolderAMissingPacketKeepsItsArchiveAndOtherFilesStay)
{
    QTemporaryDir cloud;
    writeArchive({501, 502}, kFirst, cloud.path());
    writeArchiveWithout(Packet::Clients, {503}, kSecond, cloud.path());
    writeFile(QDir(cloud.path()).filePath(QStringLiteral("leia-me.txt")), QByteArray("texto"));

    const OrderReceptionResult result = receiveFolder(cloud.path());

    EXPECT_EQ(archive(result, kFirst).fate, Fate::Imported);
    const ReceivedArchive &missing = archive(result, kSecond);
    EXPECT_EQ(missing.fate, Fate::Failed);
    // The reason names the missing packet by its file name, which carries the stamp of kSecond.
    // The other packets were there, yet order 503 is not stored.
    EXPECT_TRUE(missing.reason.contains(QStringLiteral("Cliente_13122026102031.xml"))) << missing.reason.toStdString();
    EXPECT_EQ(archive(result, QStringLiteral("leia-me.txt")).fate, Fate::Skipped);
    EXPECT_EQ(senderOrders(501), 1);
    EXPECT_EQ(senderOrders(503), 0);
    EXPECT_EQ(files(cloud.path()), (QStringList{kSecond, QStringLiteral("leia-me.txt")}));
    EXPECT_EQ(files(copiesFolder()), (QStringList{kFirst, kSecond}));
}

// The same steps under both rules: import an order, send it again changed, and decline to replace
// it. Only what becomes of the archive at its source differs.
TEST_F(OrderReceptionTest, AnArchiveWithAnOrderImportedBeforeStaysOnTheServerButLeavesTheCloudFolder)
{
    const std::pair<OrderReception::ImportedBefore, int> cases[] = {{OrderReception::ImportedBefore::Keep, 501},
                                                                     {OrderReception::ImportedBefore::Remove, 502}};
    // Each round uses an order of its own, as the databases are shared: were 501 used twice, the
    // first reception of the second round would already find it stored.
    for (const auto &[rule, pedido] : cases) {
        SCOPED_TRACE(pedido);
        QTemporaryDir cloud;
        writeArchive({pedido}, kFirst, cloud.path());
        receiveFolder(cloud.path(), rule);
        ASSERT_EQ(senderOrders(pedido), 1);

        // Sent again changed (another percentage of the sales person's): the user declines the
        // import's question.
        writeArchiveOf(packageWith({pedido}, pedido, "PERCOMVEN", 7.5), kFirst, cloud.path());
        // The question comes because the content differs; an order sent again unchanged is passed
        // over without one. The answer is set back after the reception, as the next round uses the
        // same dialog.
        dialog.answer = false;
        const OrderReceptionResult result = receiveFolder(cloud.path(), rule);
        dialog.answer = true;
        EXPECT_EQ(senderOrders(pedido), 1);
        EXPECT_EQ(dialog.questions.size(), 1);
        dialog.questions.clear();
        ASSERT_EQ(result.archives.size(), 1);
        // Under Keep the declined order holds the archive back, and the closing message gives the
        // reason beside its name.
        if (rule == OrderReception::ImportedBefore::Keep) {
            EXPECT_EQ(result.archives[0].fate, Fate::Kept);
            EXPECT_EQ(files(cloud.path()), QStringList{kFirst});
            EXPECT_TRUE(result.closingMessage(QStringLiteral("OK")).contains(kFirst + QStringLiteral(" - ") +
                                                                             OrderReception::importedBeforeReason()));
        } else {
            // Under Remove the fate is Imported although no order was stored: the archive is dealt
            // with and leaves the folder.
            EXPECT_EQ(result.archives[0].fate, Fate::Imported);
            EXPECT_EQ(files(cloud.path()), QStringList());
            // Order 501 was stored in the first round and 502 in the second, hence the local
            // number 2 in the message.
            EXPECT_EQ(result.closingMessage(QStringLiteral("OK")),
                      QStringLiteral("OK\r\nPEDIDOS IMPORTADOS: 0 - NÃO IMPORTADOS: 1 - COM ERRO: 0\r\n") + kFirst
                          + QStringLiteral(": PEDIDO 502 NÃO IMPORTADO: JÁ IMPORTADO COMO PEDIDO 2, NÃO SUBSTITUÍDO"));
        }
    }
}

// Reprocessing takes a file path instead of a source: it empties the work folder of loose files,
// brings the archive there and imports it, leaving the chosen copy where it was.
TEST_F(OrderReceptionTest, AKeptCopyIsImportedAgainWithoutTouchingTheSource)
{
    OrderReception reception(target(), dialog, work.path());
    reception.prepare();
    const QString copy = writeArchive({502}, kFirst, reception.copiesFolder());
    // A leftover that must be gone after the call, or its packets could mix with those of the
    // archive.
    writeFile(QDir(work.path()).filePath(QStringLiteral("sobra.xml")), QByteArray("x"));

    const PackageImportResult result = reception.reprocess(copy);
    EXPECT_EQ(result.imported, 1);
    EXPECT_EQ(senderOrders(502), 1);
    EXPECT_EQ(files(work.path()), QStringList{kFirst}) << "the work folder holds the archive reprocessed only";
    EXPECT_TRUE(QFile::exists(copy));

    // Chosen in the work folder itself, it is taken where it lies; its order is in already.
    const PackageImportResult again = reception.reprocess(QDir(work.path()).filePath(kFirst));
    // The chosen file lies in the folder that reprocessing clears, so the clearing must spare it
    // for the order to be read again. The order is unchanged, so it counts as skipped and no
    // question is asked.
    EXPECT_EQ(again.ImpOk, 0);
    EXPECT_EQ(again.skipped, 1);
    EXPECT_TRUE(dialog.questions.isEmpty());
    EXPECT_EQ(senderOrders(502), 1);

    // Neither the name nor the single byte inside tells of a package, so the file is refused with
    // an exception instead of giving an empty result.
    const QString foreign = writeFile(QDir(reception.copiesFolder()).filePath(QStringLiteral("pedidos.zip")), QByteArray("x"));
    EXPECT_THROW(reception.reprocess(foreign), OrderReceptionError);
}

// An order that only lacks its manufacturer does not hold back the others of its archive, unlike a
// damaged one. The archive stays until nothing in it waits, so it is received more than once and
// must not store an order twice.
TEST_F(OrderReceptionTest, AnArchiveWithAnOrderOfAnUnknownManufacturerStaysUntilItIsRegisteredAndEachOrderGoesInOnce)
{
    // Manufacturer 9 is not registered here: order 502 waits, its client is not registered.
    QTemporaryDir cloud;
    // Only 502 gets the unknown manufacturer; 501 and 503 can be stored in the first reception.
    writeArchiveOf(packageWith({501, 502, 503}, 502, "CODIGOFORNECEDOR", 9), kFirst, cloud.path());
    const OrderReceptionResult first = receiveFolder(cloud.path());

    ASSERT_EQ(first.archives.size(), 1);
    EXPECT_EQ(first.archives[0].fate, Fate::Kept);
    EXPECT_EQ(files(cloud.path()), QStringList{kFirst});
    const QStringList lines = first.closingMessage(QStringLiteral("PROCESSO EFETIVADO!!!!")).split(QStringLiteral("\r\n"));
    // A heading, the waiting order with its reason, and the counts: 2 stored (501 and 503) and 1
    // not (502).
    ASSERT_EQ(lines.size(), 3) << lines.join('|').toStdString();
    EXPECT_EQ(lines[1], kFirst + QStringLiteral(" - pedido 502: REPRESENTADA 9 NÃO CADASTRADA AQUI - CADASTRE-A E RECEBA DE NOVO"));
    EXPECT_EQ(lines[2], QStringLiteral("PEDIDOS IMPORTADOS: 2 - NÃO IMPORTADOS: 1 - COM ERRO: 0"));
    EXPECT_EQ(senderOrders(501), 1);
    EXPECT_EQ(senderOrders(502), 0);
    EXPECT_EQ(senderOrders(503), 1);
    // One client serves both 501 and 503. A second row would mean that a client was registered for
    // an order that is not here.
    EXPECT_EQ(count(target(), QStringLiteral("CLIENTE")), 1) << "502's client waits with it";

    // Registered now: the next reception stores only what was missing, and the archive goes.
    insert(target(), QStringLiteral("REPRES"), {{"CODIGO", 9}, {"NOME", "Calçados Nove"}, {"PEDSEQ", 0}});
    // Drops the notices of the first reception, so that the check below speaks of the second
    // alone.
    dialog.notices.clear();
    const OrderReceptionResult second = receiveFolder(cloud.path());
    ASSERT_EQ(second.archives.size(), 1);
    EXPECT_EQ(second.archives[0].fate, Fate::Imported);
    // Only 502 is new. 501 and 503 come again unchanged and are counted apart in the closing
    // message, in a part that is absent when no order was there before.
    EXPECT_EQ(second.archives[0].import.imported, 1);
    EXPECT_TRUE(dialog.questions.isEmpty());
    EXPECT_TRUE(dialog.notices.isEmpty());
    for (int pedido : {501, 502, 503})
        EXPECT_EQ(senderOrders(pedido), 1) << pedido;
    EXPECT_EQ(files(cloud.path()), QStringList());
    EXPECT_EQ(second.closingMessage(QStringLiteral("PROCESSO EFETIVADO!!!!")),
              QStringLiteral("PROCESSO EFETIVADO!!!!\r\nPEDIDOS IMPORTADOS: 1 - JÁ ESTAVAM NA BASE: 2 - NÃO IMPORTADOS: 0 - "
                             "COM ERRO: 0"));
}

// Damage in one order undoes its whole archive, while another archive of the same reception is
// imported as usual.
TEST_F(OrderReceptionTest, AnArchiveWithADamagedOrderStoresNothingAndStaysAtItsSource)
{
    QTemporaryDir cloud;
    writeArchive({502}, kFirst, cloud.path());
    // Order 503 loses its date, a field the header cannot do without; 501 is left sound, to show
    // that it is held back too.
    writeArchiveOf(packageWith({501, 503}, 503, "DATAPEDIDO", QVariant()), kSecond, cloud.path());
    const OrderReceptionResult result = receiveFolder(cloud.path());

    EXPECT_EQ(archive(result, kFirst).fate, Fate::Imported);
    const ReceivedArchive &damaged = archive(result, kSecond);
    EXPECT_EQ(damaged.fate, Fate::Failed);
    EXPECT_TRUE(damaged.reason.startsWith(QStringLiteral("pedido 503 não gravado: capa: o campo DATAPEDIDO")))
        << damaged.reason.toStdString();
    EXPECT_TRUE(damaged.reason.endsWith(QStringLiteral("nada deste arquivo foi gravado")));
    EXPECT_EQ(senderOrders(501), 0) << "not even the sound order of the damaged archive";
    EXPECT_EQ(senderOrders(502), 1);
    EXPECT_EQ(files(cloud.path()), QStringList{kSecond});
    // The 1 is order 502 of the first archive. The 2 in error are 503 and also 501, which was
    // sound but went unstored with it.
    EXPECT_TRUE(result.closingMessage(QStringLiteral("OK")).contains(
        QStringLiteral("PEDIDOS IMPORTADOS: 1 - NÃO IMPORTADOS: 0 - COM ERRO: 2")));
}

// A renamed archive passes through three states: listed but left alone, taken when the user points
// at it, and removed from the source by the next reception.
TEST_F(OrderReceptionTest, AnArchiveTheCloudClientRenamedIsListedAndReprocessTakesIt)
{
    QTemporaryDir cloud;
    // Only the outer name changes. The packets inside still carry the stamp of kFirst, and by them
    // the package can be recognised.
    const QString renamed = QStringLiteral("ArqEnv_13122026102030 (cópia em conflito de PC-CENTRAL 2026-12-13).rar");
    const QString path = writeArchiveOf(OrderTablesFixture::package({501}), kFirst, cloud.path(), renamed);
    const OrderReceptionResult result = receiveFolder(cloud.path());

    ASSERT_EQ(result.archives.size(), 1);
    // The new name is not an exchange archive's, so the file is skipped, but under a reason of its
    // own instead of among the unrelated files.
    EXPECT_EQ(result.archives[0].fate, Fate::Skipped);
    EXPECT_FALSE(result.anyArchive());
    EXPECT_TRUE(result.closingMessage(QStringLiteral("OK")).endsWith(OrderReception::renamedReason() + QStringLiteral(": ")
                                                                      + renamed));
    EXPECT_EQ(senderOrders(501), 0);
    EXPECT_EQ(files(cloud.path()), QStringList{renamed}) << "left where it is";

    // Pointed at it, the reception finds its package by what it holds.
    EXPECT_EQ(OrderReception(target(), dialog, work.path()).reprocess(path).imported, 1);
    // The reception that reprocessed it never called prepare(): receiveFolder() had already
    // prepared the same work folder.
    EXPECT_EQ(senderOrders(501), 1);

    // Once taken, the next reception removes it at the source instead of listing it again.
    const OrderReceptionResult next = receiveFolder(cloud.path());
    // This is a new OrderReception, so the earlier reprocessing is known from what was left in the
    // work folder or the databases. The entry changes from renamed to reprocessed, and its file is
    // removed without a second import.
    ASSERT_EQ(next.archives.size(), 1);
    EXPECT_TRUE(next.archives[0].reprocessed);
    EXPECT_FALSE(next.archives[0].renamed);
    const QString closing = next.closingMessage(QStringLiteral("OK"));
    EXPECT_TRUE(closing.endsWith(OrderReception::reprocessedReason() + QStringLiteral(": ") + renamed)) << closing.toStdString();
    EXPECT_FALSE(closing.contains(OrderReception::renamedReason()));
    EXPECT_EQ(files(cloud.path()), QStringList());
    EXPECT_EQ(senderOrders(501), 1);
}

// "REPROCESSA" of a ZIP bomb under another name: its package is found from the names it holds,
// nothing unpacked to find it, and the unpacking stops at the first member that brings more than
// it declares. Nothing is stored, the refusal names the file chosen, and the memory never holds
// what the members unpack to.
TEST_F(OrderReceptionTest, AReprocessedBombUnderAnotherNameIsRefusedNamingItWithTheMemoryBounded)
{
    OrderReception reception(target(), dialog, work.path());
    reception.prepare();
    // The packet name is built from kFirst, while the file has a name without a stamp, so the
    // stamp can be learnt only from the entry inside.
    const QString orders = OrderExchangePackage::fromArchiveName(kFirst)->packetName(Packet::Orders);
    const QString bomb =
        zipBomb(QDir(reception.copiesFolder()).filePath(QStringLiteral("pedidos de ontem.rar")), {orders}, 64, true);
    ASSERT_FALSE(bomb.isEmpty());

    // The peak only grows while a process runs. Without this restart, an earlier and higher peak
    // could hide what the reprocessing takes.
    ASSERT_TRUE(restartPeakMemory());
    const long memoryBefore = peakMemoryKb();
    try {
        reception.reprocess(bomb);
        // Records the failure without leaving the test, so the checks of memory and storage below
        // still run.
        ADD_FAILURE() << "imported";
    } catch (const OrderReceptionError &error) {
        // The message names the file the user chose, not the package found inside it, and gives
        // the declared size of 100 bytes at which the unpacking stopped.
        EXPECT_EQ(error.message(), QStringLiteral("Arquivo pedidos de ontem.rar: o item %1 está danificado (traz mais do "
                                                  "que os 100 bytes que declara)")
                                       .arg(orders));
    }
    // The figures are in KB, so the allowance is 16 MB: enough for ordinary work, but a quarter of
    // what holding the unpacked packet would take.
    EXPECT_LT(peakMemoryKb() - memoryBefore, 16 * 1024) << "the packet of 64 MB was not held";
    EXPECT_EQ(senderOrders(501), 0);
    EXPECT_TRUE(QFile::exists(bomb)) << "the copy stays for another try";
}

TEST_F(OrderReceptionTest, AWorkFolderThatCannotBeMadeStopsNamingIt)
{
    // A file stands where the copies folder should be.
    writeFile(QDir(work.path()).filePath(QStringLiteral("CopiaRecebidos")), QByteArray("x"));
    // The constructor does not touch the disk in a way that fails here; the error comes from
    // prepare(). A file in the folder's place stops its creation for root as well, which missing
    // permissions would not.
    OrderReception reception(target(), dialog, work.path());
    try {
        reception.prepare();
        FAIL() << "no error";
    } catch (const OrderReceptionError &error) {
        // The path is compared in the platform's own separators, as the user reads it.
        EXPECT_EQ(error.message(),
                  QStringLiteral("Não Pude Criar o diretório ") + QDir::toNativeSeparators(reception.copiesFolder()));
    }
}

} // namespace
} // namespace repquib::testing
