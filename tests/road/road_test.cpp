// The road of an order as a newcomer walks it, on two fresh installations: a sales person's
// laptop (A) and the central office (B), a real FTP server and a shared cloud folder.
#include "platform/spreadsheet_writer.h"
#include "tests/exchange/local_ftp_server.h"
#include "tests/patience.h"
#include "tests/road/installation.h"
#include "tests/road/road_data.h"
#include "tests/road/road_stage.h"
#include "tests/road/transit.h"
#include "tests/road/stored_as_typed.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QHash>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <string>

namespace repquib::testing::road {
namespace {

// What the central office does on purpose to a client and an order it takes from a package:
// its own numbers and codes, the sender's number kept, the balance opened, and the figures of
// the invoice it posts for the laptop's first order.
const std::vector<SetOnPurpose> kSetOnReception = {
    {"CLIENTE.CODIGO", "a new client takes the central office's next code"},
    {"CAPPED.PEDIDO", "a received order takes the central office's next number"},
    {"CAPPED.PEDIDOREP", "and the manufacturer's next number there"},
    {"CAPPED.PEDIDOVENDEDOR", "the sender's number is kept beside them"},
    {"CAPPED.CODIGOCLIENTE", "the client's code at the central office"},
    {"CAPPED.BORDERO", "the package carries the order as it was before the laptop marked it sent"},
    {"CAPPED.TABIND", "the package leaves it empty"},
    {"CAPPED.SALDOPEDIDO", "a received order's whole value is left to deliver"},
    {"CAPPED.VALORENTREGUE", "posted with the invoice", "1"},
    {"CAPPED.VALORCOMISSAO", "the same", "1"},
    {"CAPPED.LANCADO", "the same", "1"},
    {"CAPPED.COMISSAOVENDEDOR", "the same", "1"},
    {"CAPPED.COMISSAOPAGAVENDEDOR", "the same", "1"},
    {"CAPPED.PERCOMREP", "the same", "1"},
    {"CAPPED.PERCOMVEN", "the same", "1"},
    {"IMPPED.PEDIDO", "the order's number at the central office"},
    {"PERMUL.PEDIDO", "the same"},
};

// What the laptop's update leaves as the update file's format says, rather than as the central
// office has it.
const std::vector<SetOnPurpose> kSetByTheUpdate = {
    {"CLIENTE.OBSERVACAO", "a remark travels as lines, each read back ending in a line break"},
    {"CLIENTE.REFERENCIACOMERCIAL", "the same"},
    {"CLIENTE.REFERENCIAREPRESENTANTE", "the same"},
    {"CAPPED.OBSERVACAONOTA", "not carried: the laptop leaves it empty"},
    {"CAPPED.SEL", "the in-use mark is not carried: the laptop leaves it empty"},
    {"CAPPED.TABIND", "travels as 0 where the package import left it empty"},
    {"IMPPED.TIPO", "an empty grid letter travels as \".\""},
    {"IMPPED.VALLIQCOMIMP", "not carried: the laptop leaves it empty"},
    {"IMPPED.CODESC", "not carried: the laptop leaves it empty"},
    {"IMPPED.COMDES", "not carried: the laptop leaves it empty"},
    {"IMPPED.VALDES", "not carried: the laptop leaves it empty"},
};

// The tables the road compares, each with the columns that name a row on one computer.
struct ComparedTable {
    const char *table;
    const char *order;
    QStringList key;
};
const ComparedTable kCompared[] = {
    {"CLIENTE", "CODIGO", {QStringLiteral("CGC")}},
    {"CAPPED", "PEDIDO", {QStringLiteral("PEDIDO")}},
    {"IMPPED", "PEDIDO, ITEM, SEQ", {QStringLiteral("PEDIDO"), QStringLiteral("ITEM"), QStringLiteral("SEQ")}},
    {"PERMUL", "PEDIDO, ITEM, PRODUTO, COR, SEQ",
     {QStringLiteral("PEDIDO"), QStringLiteral("ITEM"), QStringLiteral("PRODUTO"), QStringLiteral("COR"), QStringLiteral("SEQ")}},
};

// The compared tables as a computer holds them, by name.
QHash<QString, HeldTable> heldTables(const Installation &computer)
{
    QHash<QString, HeldTable> held;
    for (const ComparedTable &compared : kCompared)
        held.insert(QLatin1String(compared.table),
                    HeldTable::of(computer, QLatin1String(compared.table), QLatin1String(compared.order)));
    return held;
}

// The key of a row that arrived at the central office: its order named by the sender's number.
RowKey receivedKey(const ComparedTable &compared, const HeldTable &orders)
{
    if (QLatin1String(compared.table) == QLatin1String("CAPPED"))
        return keyOfColumns({QStringLiteral("PEDIDOVENDEDOR")});
    if (!compared.key.contains(QStringLiteral("PEDIDO")))
        return keyOfColumns(compared.key);
    QHash<QString, QString> senderNumber;
    for (const QStringList &order : orders.rows)
        senderNumber.insert(orders.cell(order, QStringLiteral("PEDIDO")), orders.cell(order, QStringLiteral("PEDIDOVENDEDOR")));
    return [senderNumber, key = compared.key](const HeldTable &table, const QStringList &row) {
        QStringList cells;
        for (const QString &column : key) {
            const QString cell = table.cell(row, column);
            cells << (column == QLatin1String("PEDIDO") ? senderNumber.value(cell) : cell);
        }
        return cells.join(QLatin1Char('|'));
    };
}

// Runs one stage of the road in a process of its own on an installation; its output is shown
// when it fails.
void runStage(const char *stage, const Installation &computer, const QProcessEnvironment &road)
{
    QProcessEnvironment env = computer.environment();
    env.insert(road);
    env.insert(QString::fromLatin1(kStageVariable), QString::fromLatin1(stage));
    QProcess process;
    process.setProcessEnvironment(env);
    process.setWorkingDirectory(computer.folder());
    process.setProcessChannelMode(QProcess::MergedChannels);
    QElapsedTimer clock;
    clock.start();
    process.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--gtest_filter=") + QLatin1String(stage)});
    const bool ended = process.waitForFinished(3 * kPatienceMs);
    if (!ended)
        process.kill();
    process.waitForFinished();
    const QByteArray output = process.readAll();
    EXPECT_TRUE(ended && process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0)
        << "stage " << stage << " on " << computer.name().toStdString() << " failed ("
        << (!ended ? "still running, killed"
                   : process.exitStatus() == QProcess::CrashExit ? "crashed" : "exit code " + std::to_string(process.exitCode()))
        << "):\n" << output.toStdString();
    EXPECT_TRUE(output.contains("[  PASSED  ] 1 test")) << "stage " << stage << " did not run:\n" << output.toStdString();
    std::printf("stage %s: %lld ms\n", stage, static_cast<long long>(clock.elapsed()));
    if (qEnvironmentVariableIsSet("REPQUIB_ROAD_VERBOSE"))
        std::printf("%s\n", output.constData());
}

// The workbook of products the laptop imports, written as a spreadsheet program writes one:
// titles, the shoes ended by "FIM", then the shirts; prices in money format, IPI as numbers.
void writeProductWorkbook(const QString &path)
{
    SpreadsheetWriter book(path);
    const QStringList titles{QStringLiteral("CODIGO"), QStringLiteral("DESCRICAO"), QStringLiteral("UNIDADE"),
                             QStringLiteral("PRECO"), QStringLiteral("IPI")};
    for (int column = 0; column < titles.size(); ++column)
        book.setText(1, column + 1, titles[column]);
    const auto line = [&book](int row, const typed::Product &product) {
        book.setText(row, 1, product.code);
        book.setText(row, 2, product.description);
        book.setText(row, 3, product.unit);
        book.setNumber(row, 4, product.price, QStringLiteral("#,##0.00"));
        book.setNumber(row, 5, product.ipi);
    };
    line(typed::kShoesFirstLine, typed::kTenis);
    line(typed::kShoesFirstLine + 1, typed::kSapato);
    book.setText(typed::kShirtsFirstLine - 1, 1, QStringLiteral("FIM"));
    line(typed::kShirtsFirstLine, typed::kCamisa);
    line(typed::kShirtsFirstLine + 1, typed::kBermuda);
    book.save();
}

TEST(Road, AnOrderFromAFirstClientIsPostedAtTheCentralOfficeAndComesBack)
{
    QTemporaryDir root;
    ASSERT_TRUE(root.isValid());
    // REPQUIB_ROAD_KEEP keeps the two installations to look at after the run.
    root.setAutoRemove(!qEnvironmentVariableIsSet("REPQUIB_ROAD_KEEP"));
    const Installation laptop(root.filePath(QStringLiteral("A")), QStringLiteral("A"));
    const Installation central(root.filePath(QStringLiteral("B")), QStringLiteral("B"));
    makeInstallations({&laptop, &central});
    ASSERT_FALSE(::testing::Test::HasFatalFailure());

    LocalFtpServer ftp;
    ASSERT_TRUE(ftp.started()) << ftp.startError().toStdString();
    // The folder the cloud client keeps in step on both computers, with the orders' folder it makes.
    const QString cloud = root.filePath(QStringLiteral("nuvem"));
    ASSERT_TRUE(QDir().mkpath(cloud + QStringLiteral("/PEDIDOS")));
    for (const Installation *computer : {&laptop, &central})
        computer->setSetting(QStringLiteral("Dropbox/Pasta"), cloud);
    const QString papers = root.filePath(QStringLiteral("papeis"));
    ASSERT_TRUE(QDir().mkpath(papers));

    const QString workbook = root.filePath(QStringLiteral("produtos.xlsx"));
    writeProductWorkbook(workbook);

    QProcessEnvironment road;
    road.insert(QString::fromLatin1(kWorkbookVariable), workbook);
    road.insert(QString::fromLatin1(kFtpPortVariable), QString::number(ftp.port()));
    road.insert(QString::fromLatin1(kPapersVariable), papers);

    runStage("Laptop.*", laptop, road);
    ASSERT_FALSE(::testing::Test::HasFailure());
    const QHash<QString, HeldTable> sent = heldTables(laptop);
    runStage("CentralOffice.*", central, road);
    ASSERT_FALSE(::testing::Test::HasFailure());
    const QHash<QString, HeldTable> received = heldTables(central);
    runStage("LaptopAgain.*", laptop, road);
    ASSERT_FALSE(::testing::Test::HasFailure());
    const QHash<QString, HeldTable> updated = heldTables(laptop);

    // The laptop's clients and orders, with their items and discounts, arrive at the central
    // office as they left; what the central office holds arrives at the laptop by its update as
    // the central office has it.
    for (const ComparedTable &compared : kCompared) {
        const QString table = QLatin1String(compared.table);
        SCOPED_TRACE("laptop to central office");
        expectArrivedAsLeft(table, sent[table], keyOfColumns(compared.key), received[table],
                            receivedKey(compared, received[QStringLiteral("CAPPED")]), kSetOnReception);
    }
    for (const ComparedTable &compared : kCompared) {
        const QString table = QLatin1String(compared.table);
        SCOPED_TRACE("central office to laptop");
        EXPECT_EQ(received[table].rows.size(), updated[table].rows.size());
        expectArrivedAsLeft(table, received[table], keyOfColumns(compared.key), updated[table], keyOfColumns(compared.key),
                            kSetByTheUpdate);
    }

    // What the user typed is what both computers store.
    expectStoredAsTyped(laptop);
    expectStoredAsTyped(central);
    expectTypedAfterTheUpdate(laptop);
}

} // namespace
} // namespace repquib::testing::road
