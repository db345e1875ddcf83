// The road of an order as a newcomer walks it, on two fresh installations: a sales person's
// laptop (A) and the central office (B), a real FTP server and a shared cloud folder.
#include "platform/spreadsheet_writer.h"
#include "tests/exchange/local_ftp_server.h"
#include "tests/patience.h"
#include "tests/road/installation.h"
#include "tests/road/road_data.h"
#include "tests/road/road_stage.h"
#include "tests/road/stored_as_typed.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>

namespace repquib::testing::road {
namespace {

// The columns the laptop's update fills as the update file's format says, rather than as the
// central office has them.
struct SetByTheUpdate {
    const char *column;
    const char *reason;
};
const SetByTheUpdate kSetByTheUpdate[] = {
    {"CLIENTE.OBSERVACAO", "a remark travels as lines, each read back ending in a line break"},
    {"CLIENTE.REFERENCIACOMERCIAL", "the same"},
    {"CLIENTE.REFERENCIAREPRESENTANTE", "the same"},
    {"CAPPED.OBSERVACAO", "a remark without lines arrives as no remark"},
    {"CAPPED.OBSERVACAONOTA", "not carried: the laptop leaves it empty"},
    {"CAPPED.SEL", "the in-use mark is not carried: the laptop leaves it empty"},
    {"CAPPED.TABIND", "travels as 0 where the package import left it empty"},
    {"CAPPED.DATAPROGRAMACAO", "an empty programming date travels as \".\", read back as 01/01/2000"},
    {"IMPPED.TIPO", "an empty grid letter travels as \".\""},
    {"IMPPED.VALLIQCOMIMP", "not carried: the laptop leaves it empty"},
    {"IMPPED.CODESC", "not carried: the laptop leaves it empty"},
    {"IMPPED.COMDES", "not carried: the laptop leaves it empty"},
};

bool setByTheUpdate(const QString &column)
{
    return std::any_of(std::begin(kSetByTheUpdate), std::end(kSetByTheUpdate),
                       [&column](const SetByTheUpdate &set) { return column == QLatin1String(set.column); });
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
        << "stage " << stage << " on " << computer.name().toStdString() << " failed:\n" << output.toStdString();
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
    runStage("CentralOffice.*", central, road);
    ASSERT_FALSE(::testing::Test::HasFailure());
    runStage("LaptopAgain.*", laptop, road);
    ASSERT_FALSE(::testing::Test::HasFailure());

    // What the laptop took is what the central office holds: its clients and the orders with
    // their items and discounts, under the central office's numbers.
    const std::pair<QString, QString> tables[] = {
        {QStringLiteral("CLIENTE"), QStringLiteral("CODIGO")},
        {QStringLiteral("CAPPED"), QStringLiteral("PEDIDO")},
        {QStringLiteral("IMPPED"), QStringLiteral("PEDIDO, ITEM, SEQ")},
        {QStringLiteral("PERMUL"), QStringLiteral("PEDIDO, ITEM, PRODUTO, COR, SEQ")},
    };
    for (const auto &[table, key] : tables) {
        SCOPED_TRACE(table.toStdString());
        QStringList columns;
        const std::vector<QStringList> onLaptop = laptop.rows(table, key, &columns);
        const std::vector<QStringList> atCentral = central.rows(table, key);
        ASSERT_EQ(onLaptop.size(), atCentral.size());
        EXPECT_FALSE(onLaptop.empty());
        for (std::size_t row = 0; row < onLaptop.size(); ++row) {
            for (int c = 0; c < columns.size(); ++c) {
                if (setByTheUpdate(table + QLatin1Char('.') + columns[c]))
                    continue;
                EXPECT_EQ(onLaptop[row][c], atCentral[row][c]) << "row " << row << ", " << columns[c].toStdString();
            }
        }
    }

    // What the user typed is what both computers store.
    expectStoredAsTyped(laptop);
    expectStoredAsTyped(central);
}

} // namespace
} // namespace repquib::testing::road
