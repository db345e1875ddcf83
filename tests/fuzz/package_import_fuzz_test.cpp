// Mutations of a valid exchange package (its archive bytes and each of its XML packets) through
// the import on a scratch database: every run imports or skips orders whole, or stores nothing of
// the package (a damaged order, or a refusal naming the file), and never stores part of an
// order or an order twice.
#include "data/dmtab.h"
#include "data/schema.h"
#include "data/statement.h"
#include "data/table_rows.h"
#include "exchange/package_import.h"
#include "exchange/package_reader.h"
#include "exchange/package_writer.h"
#include "tests/fuzz/mutation.h"
#include "tests/test_databases.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstdio>

namespace repquib::testing {
namespace {

using Packet = OrderExchangePackage::Packet;

const OrderExchangePackage kFuzzPackage = *OrderExchangePackage::fromSuffix(QStringLiteral("_13122026102030"));

class AlternatingAnswers : public PackageImportDialog {
public:
    void MostraMensagem(const QString &text) override { EXPECT_FALSE(text.isEmpty()); }
    // The first question is answered no, the second yes, and so on. One object serves the series,
    // so the turn carries over from run to run.
    bool confirma(const QString &) override { return (++m_asked % 2) == 0; }

private:
    int m_asked = 0;
};

// A record of every field of a packet, each filled by its type, then the values given.
QVariantList fuzzRecord(Packet packet, const QVariantMap &values)
{
    // Columns follow the order of fields(packet). Names are looked up in upper case, so a key of
    // values in lower case would be passed over and the field filled by its type.
    QVariantList record;
    int place = 1;
    for (const FieldDef &field : OrderExchangePackage::fields(packet)) {
        const QVariant given = values.value(field.name.toUpper());
        if (given.isValid()) {
            record << given;
        } else {
            // Numbers come from the field's place, counted from 1: an integer in third place is 3,
            // a currency in fourth place 41.
            switch (field.type) {
            case FieldType::Integer: record << place; break;
            case FieldType::Single:
            case FieldType::Float:
            case FieldType::Currency: record << 10.25 * place; break;
            // The text is cut to the field's declared size: COR in a field of 4 becomes its name
            // and a space, without the ç.
            case FieldType::Text: record << QStringLiteral("%1 ç").arg(field.name).left(field.size); break;
            case FieldType::Date: record << QDate(2026, 12, 1); break;
            case FieldType::Blob:
            case FieldType::Memo: record << QStringLiteral("Observação\r\nlinha"); break;
            }
        }
        ++place;
    }
    return record;
}

// Two orders of two items, each with item and order discounts, from two clients.
PackageContents validFuzzPackage()
{
    PackageContents contents;
    for (Packet packet : OrderExchangePackage::kPackets)
        contents.packet(packet).fields = OrderExchangePackage::fields(packet);
    const QString cnpjs[] = {QStringLiteral("12.345.678/0001-95"), QStringLiteral("11.222.333/0001-81")};
    for (int order = 0; order < 2; ++order) {
        // Orders 700 and 701 belong to clients 20 and 21. The item and discount rows refer to
        // their order by PEDIDO, and CNPJCLI repeats the client's CGC.
        const int pedido = 700 + order;
        contents.clients.rows.push_back(fuzzRecord(Packet::Clients, {{"CODIGO", 20 + order}, {"CGC", cnpjs[order]}}));
        contents.orders.rows.push_back(fuzzRecord(Packet::Orders, {{"PEDIDO", pedido},
                                                                   {"CODIGOCLIENTE", 20 + order},
                                                                   {"CODIGOFORNECEDOR", 7},
                                                                   {"CNPJCLI", cnpjs[order]},
                                                                   {"SEL", " "}}));
        for (int item = 1; item <= 2; ++item) {
            const QString produto = QStringLiteral("REF%1").arg(item);
            contents.items.rows.push_back(fuzzRecord(Packet::Items, {{"PEDIDO", pedido}, {"SEQUSUARIO", item},
                                                                     {"SEQ", 1}, {"ITEM", item},
                                                                     {"PRODUTO", produto}, {"COR", "Azul"},
                                                                     {"QTDTOTAL", 12}}));
            contents.itemDiscounts.rows.push_back(fuzzRecord(Packet::ItemDiscounts, {{"PEDIDO", pedido}, {"ITEM", item},
                                                                                     {"PRODUTO", produto}, {"COR", "Azul"},
                                                                                     {"SEQ", 1}, {"PERCENTUAL", 5.5}}));
        }
        contents.orderDiscounts.rows.push_back(fuzzRecord(Packet::OrderDiscounts, {{"PEDIDO", pedido}, {"SEQ", 1},
                                                                                   {"PERCENTUAL", 3.0}}));
    }
    return contents;
}

// The rows a packet holds for a sender's order.
int fuzzRowsOf(const DataPacket &packet, int pedido)
{
    // Counts on the order number being the first column of the packet. Empty rows and null numbers
    // are left out: toInt() of a null is 0, which would count them for an order 0.
    int rows = 0;
    for (const QVariantList &row : packet.rows)
        rows += !row.isEmpty() && !row[0].isNull() && row[0].toInt() == pedido ? 1 : 0;
    return rows;
}

TEST(PackageImportFuzz, MutatedPackagesImportWholeOrdersOrAreRefusedNamingTheFile)
{
    // Database and importer are made once and nothing is cleared between runs, so a run meets the
    // orders stored by the runs before it.
    TestDatabases databases;
    std::unique_ptr<TDMTab> dm = databases.dataModule();
    {
        FbTransaction transaction(dm->DalmorQuibTransFB);
        // Manufacturer 7 is the CODIGOFORNECEDOR of the orders in validFuzzPackage(), so both
        // numbers have to change together. The row is committed before the first import.
        insertRow(dm->QTransf, schemaTable(QStringLiteral("REPRES")), {{"CODIGO", 7}, {"NOME", "Aurora"}, {"PEDSEQ", 1}});
        transaction.commit();
    }
    QTemporaryDir work;
    const QString archivePath = PackageWriter::write(validFuzzPackage(), kFuzzPackage, work.path());
    // The undamaged bytes are kept in memory because the runs overwrite the packet files in the
    // work folder. Each mutation starts from these, so damage does not pile up.
    QByteArray archive;
    QByteArray packets[5];
    {
        QFile file(archivePath);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        archive = file.readAll();
        for (Packet packet : OrderExchangePackage::kPackets) {
            QFile packetFile(QDir(work.path()).filePath(kFuzzPackage.packetName(packet)));
            ASSERT_TRUE(packetFile.open(QIODevice::ReadOnly));
            packets[static_cast<int>(packet)] = packetFile.readAll();
        }
    }

    const FuzzPlan plan = fuzzPlan(120);
    // The generator's seed is the plan's plus 42, and the messages print that sum: to repeat a
    // failure reported with seed 49, set REPQUIB_FUZZ_SEED to 7.
    Mutator mutate(plan.seed + 42);
    AlternatingAnswers answers;
    PackageImport importer(*dm, answers);
    int refused = 0;
    int ordersImported = 0;
    int ordersFailed = 0;
    for (int run = 0; run < plan.runs; ++run) {
        const std::string where = "seed " + std::to_string(plan.seed + 42) + " run " + std::to_string(run);
        PackageContents contents;
        PackageImportResult result;
        try {
            // Runs 0, 3, 6 and so on damage the archive, keeping its first 4 bytes: 40 runs of
            // 120. The other runs damage one packet file.
            if (run % 3 == 0) {
                contents = readOrderPackage(mutate.bytes(archive, 4), kFuzzPackage.archiveName());
                result = importer.importContents(contents);
            } else {
                const int damaged = mutate.below(5);
                // All five files are rewritten, which undoes the damage of an earlier run. The
                // name comes from kPackets[i] and the bytes from packets[i], so the Packet values
                // have to run from 0 to 4 in the order of kPackets.
                for (int i = 0; i < 5; ++i) {
                    QFile file(QDir(work.path()).filePath(kFuzzPackage.packetName(OrderExchangePackage::kPackets[i])));
                    ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << where;
                    file.write(i == damaged ? (run % 2 ? mutate.xml(packets[i]) : mutate.bytes(packets[i])) : packets[i]);
                }
                result = importer.ImportaPacotePedidos(kFuzzPackage.suffix(), work.path());
                contents = readOrderPackets(work.path(), kFuzzPackage);
            }
        } catch (const PackageError &error) {
            // A refusal is an accepted outcome as long as it names the archive or a packet. Any
            // other exception counts as a failure, yet the series goes on.
            EXPECT_TRUE(error.message().contains(QStringLiteral("ArqEnv")) || error.message().contains(QStringLiteral(".xml")))
                << where << ": " << error.what();
            ++refused;
            continue;
        } catch (const std::exception &error) {
            ADD_FAILURE() << where << ": " << error.what();
            continue;
        }
        // No order may go missing: with both order rows intact the three counts add up to 2.
        ASSERT_EQ(result.imported + result.skipped + result.failed, static_cast<int>(contents.orders.rows.size())) << where;
        if (result.failure) {
            EXPECT_FALSE(result.failure->reason.isEmpty()) << where;
            EXPECT_EQ(result.imported, 0) << where;
        }
        // Each order stored is whole.
        for (int local : result.orders) {
            // result.orders holds local numbers while the packets carry the sender's. For an
            // undamaged order 700 the packets give 2 items and 1 order discount to find stored.
            const int sender = firstValue(dm->DalmorQuib, QStringLiteral("select PEDIDOVENDEDOR from CAPPED where PEDIDO = ?"), {local}).toInt();
            EXPECT_EQ(firstValue(dm->DalmorQuib, QStringLiteral("select count(*) from IMPPED where PEDIDO = ?"), {local}).toInt(),
                      fuzzRowsOf(contents.items, sender))
                << where;
            EXPECT_EQ(firstValue(dm->DalmorQuib, QStringLiteral("select count(*) from PERMULFIN where PEDIDO = ?"), {local}).toInt(),
                      fuzzRowsOf(contents.orderDiscounts, sender))
                << where;
        }
        ordersImported += result.imported;
        ordersFailed += result.failed;
    }
    // Every order stored holds its reservation, each sender's order once (an order of the same
    // sender's number and sales person for another client or manufacturer, or from another computer,
    // is another order); no reservation or item without its order.
    const int stored = scalar(dm->DalmorQuib, QStringLiteral("select count(*) from CAPPED")).toInt();
    EXPECT_GT(stored, 0);
    // Each stored order has to come from a counted import; the counts of all runs may add up to
    // more.
    EXPECT_LE(stored, ordersImported);
    EXPECT_EQ(scalar(dm->DalmorQuibTransFB, QStringLiteral("select count(*) from CONTPED")).toInt(), stored);
    // With at most one PEDREMCOM row to an order, equal counts mean that no two orders share all
    // five values. The left join keeps orders that have no row there.
    EXPECT_EQ(scalar(dm->DalmorQuib, QStringLiteral("select count(*) from (select distinct c.PEDIDOVENDEDOR, "
                                                    "c.CODIGOVENDEDOR, c.CODIGOCLIENTE, c.CODIGOFORNECEDOR, "
                                                    "coalesce(r.COMPUTADOR, '') as COMPUTADOR from CAPPED c "
                                                    "left join PEDREMCOM r on r.PEDIDO = c.PEDIDO)")).toInt(),
              stored);
    EXPECT_EQ(scalar(dm->DalmorQuib, QStringLiteral("select count(*) from IMPPED i where not exists "
                                                    "(select 1 from CAPPED c where c.PEDIDO = i.PEDIDO)")).toInt(),
              0);
    std::printf("package import: %d runs from seed %u, %d packages refused, %d orders imported, %d failed\n", plan.runs,
                plan.seed + 42, refused, ordersImported, ordersFailed);
    // The series has to reach both outcomes, or the checks above would have tested nothing of one
    // of them.
    EXPECT_GT(refused, 0);
    EXPECT_GT(ordersImported, 0);
}

} // namespace
} // namespace repquib::testing
