// The import of a received exchange package into the central office's databases.
#include "data/db_error.h"
#include "data/dmtab.h"
#include "data/statement.h"
#include "exchange/package_import.h"
#include "exchange/package_reader.h"
#include "exchange/package_writer.h"
#include "platform/question_dialog.h"
#include "tests/exchange/order_tables_fixture.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

#include <thread>

namespace repquib::testing {
namespace {

using Packet = OrderExchangePackage::Packet;

const OrderExchangePackage kPackage = *OrderExchangePackage::fromSuffix(QStringLiteral("_13122026102030"));

class PackageImportTest : public OrderTablesFixture {
protected:
    PackageImportResult import(const PackageContents &contents)
    {
        PackageImport importer(target(), dialog);
        return importer.importContents(contents);
    }

    // The local number under which a sender's order was stored; 0 when none.
    int localNumber(int senderNumber)
    {
        return firstValue(target().DalmorQuib, QStringLiteral("select first 1 PEDIDO from CAPPED where PEDIDOVENDEDOR = ? order by PEDIDO"),
                          {senderNumber})
            .toInt();
    }

    ScriptedImportDialog dialog;
};

TEST_F(PackageImportTest, OrdersWrittenByThePackageWriterArriveWithIdenticalRows)
{
    // Written to the work folder and read back from it, as the reception windows do.
    QTemporaryDir work;
    PackageWriter::write(package(), kPackage, work.path());
    PackageImport importer(target(), dialog);
    const PackageImportResult result = importer.ImportaPacotePedidos(kPackage.suffix(), work.path());

    EXPECT_EQ(result.imported, 3);
    EXPECT_EQ(result.skipped, 0);
    EXPECT_EQ(result.failed(), 0);
    EXPECT_EQ(result.ImpOk, 0);
    EXPECT_FALSE(result.keepPackage());
    EXPECT_TRUE(dialog.questions.isEmpty());
    EXPECT_TRUE(dialog.notices.isEmpty());
    ASSERT_EQ(result.orders, (QList<int>{1, 2, 3}));

    // The two clients are new here: registered under codes 1 and 2 with their own columns.
    const std::vector<QVariantMap> client152 = rows(source(), QStringLiteral("CLIENTE"), 152, QStringLiteral("CODIGO"));
    const std::vector<QVariantMap> client1 = rows(target(), QStringLiteral("CLIENTE"), 1, QStringLiteral("CODIGO"));
    EXPECT_EQ(without(client1, {QStringLiteral("CODIGO")}), without(client152, {QStringLiteral("CODIGO")}));
    EXPECT_EQ(count(target(), QStringLiteral("CLIENTE")), 2);

    const QList<std::pair<int, int>> numbers{{501, 1}, {502, 2}, {503, 3}};
    for (const auto &[sent, local] : numbers) {
        SCOPED_TRACE(sent);
        const std::vector<QVariantMap> header = rows(target(), QStringLiteral("CAPPED"), local);
        ASSERT_EQ(header.size(), 1u);
        EXPECT_EQ(header[0].value(QStringLiteral("PEDIDOVENDEDOR")).toInt(), sent);
        EXPECT_EQ(header[0].value(QStringLiteral("CODIGOCLIENTE")).toInt(), sent == 502 ? 2 : 1);
        // Each order takes the manufacturer's next sequence.
        EXPECT_EQ(header[0].value(QStringLiteral("PEDIDOREP")).toString(), QString::number(40 + local));
        const QStringList renumbered{QStringLiteral("PEDIDO"), QStringLiteral("PEDIDOREP"),
                                     QStringLiteral("PEDIDOVENDEDOR"), QStringLiteral("CODIGOCLIENTE")};
        EXPECT_EQ(without(header, renumbered), without(rows(source(), QStringLiteral("CAPPED"), sent), renumbered));
        for (const char *table : {"IMPPED", "PERMUL", "PERMULFIN"}) {
            SCOPED_TRACE(table);
            EXPECT_EQ(without(rows(target(), QLatin1String(table), local), {QStringLiteral("PEDIDO")}),
                      without(rows(source(), QLatin1String(table), sent), {QStringLiteral("PEDIDO")}));
        }
        EXPECT_EQ(firstValue(target().DalmorQuibTransFB, QStringLiteral("select count(*) from CONTPED where PEDIDO = ?"), {local})
                      .toInt(),
                  1);
    }
    EXPECT_EQ(firstValue(target().DalmorQuibTransFB, QStringLiteral("select PEDSEQ from REPRES where CODIGO = 7")).toInt(), 43);
    // Order 503's two items of one product and colour share their discount: stored once.
    EXPECT_EQ(rows(target(), QStringLiteral("PERMUL"), 3).size(), 1u);
}

struct QuestionCase {
    const char *name;
    double earlierValue;   // VALORPEDIDO of the order stored before under the sender's number
    bool clientKnown;      // the client is registered here before the import
    bool answer;
    bool asksDuplicate;    // "Se importar..." rather than "Pedido na sua base..."
};

class ImportQuestions : public PackageImportTest, public ::testing::WithParamInterface<QuestionCase> {};

TEST_P(ImportQuestions, AnEarlierImportIsAskedAboutAndOnlyYesImports)
{
    const QuestionCase &c = GetParam();
    if (c.clientKnown)
        addClient(target(), 9, QStringLiteral("11.222.333/0001-81"));
    addOrder(target(), 80, c.clientKnown ? 9 : 0, {{"PEDIDOVENDEDOR", 502}, {"VALORPEDIDO", c.earlierValue}});
    insert(target(), QStringLiteral("CONTPED"), {{"PEDIDO", 80}});
    dialog.answer = c.answer;

    const PackageImportResult result = import(package({502}));

    EXPECT_EQ(result.ImpOk, 1);
    EXPECT_TRUE(result.keepPackage());
    EXPECT_EQ(dialog.notices, QStringList{PackageImport::importedBeforeMessage(502, 80)});
    EXPECT_EQ(dialog.questions, QStringList{c.asksDuplicate ? PackageImport::likelyDuplicateQuestion()
                                                            : PackageImport::changedResendQuestion(80)});
    EXPECT_EQ(result.imported, c.answer ? 1 : 0);
    EXPECT_EQ(result.skipped, c.answer ? 0 : 1);
    EXPECT_EQ(count(target(), QStringLiteral("CAPPED")), c.answer ? 2 : 1);
    // A client registered from the package stays, whatever the answer.
    EXPECT_EQ(firstValue(target().DalmorQuib, QStringLiteral("select count(*) from CLIENTE where CGC = ?"),
                         {QStringLiteral("11.222.333/0001-81")}).toInt(),
              1);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ImportQuestions,
    ::testing::Values(QuestionCase{"SameValueNewClientYes", 777.7, false, true, true},
                      QuestionCase{"SameValueNewClientNo", 777.7, false, false, true},
                      QuestionCase{"OtherValueKnownClientYes", 10.0, true, true, true},
                      QuestionCase{"OtherValueKnownClientNo", 10.0, true, false, true},
                      QuestionCase{"OtherValueNewClientYes", 10.0, false, true, false},
                      QuestionCase{"OtherValueNewClientNo", 10.0, false, false, false}),
    [](const ::testing::TestParamInfo<QuestionCase> &info) { return std::string(info.param.name); });

TEST_F(PackageImportTest, NoEarlierImportAsksNothingAndAClientSharedByTwoOrdersIsRegisteredOnce)
{
    // Another local order with PEDIDOVENDEDOR 0 is no earlier import of anything.
    addOrder(target(), 80, 0, {{"PEDIDOVENDEDOR", 0}});
    const PackageImportResult result = import(package({501, 503}));
    EXPECT_EQ(result.imported, 2);
    EXPECT_EQ(result.ImpOk, 0);
    EXPECT_TRUE(dialog.questions.isEmpty());
    EXPECT_EQ(count(target(), QStringLiteral("CLIENTE")), 1);
    // A number CAPPED already holds is passed over.
    EXPECT_EQ(result.orders, (QList<int>{1, 2}));
}

TEST_F(PackageImportTest, InvalidCnpjAndUnknownManufacturerSkipTheOrderWithTheirNotices)
{
    PackageContents contents = package({501, 502});
    const int cnpjCli = static_cast<int>(std::find_if(contents.orders.fields.begin(), contents.orders.fields.end(),
                                                      [](const FieldDef &f) { return f.name == QLatin1String("CNPJCli"); })
                                         - contents.orders.fields.begin());
    const int fornecedor = 5; // CODIGOFORNECEDOR
    ASSERT_EQ(contents.orders.fields[fornecedor].name, QStringLiteral("CODIGOFORNECEDOR"));
    contents.orders.rows[0][cnpjCli] = QStringLiteral("12.345.678/0001-90");
    contents.orders.rows[0][fornecedor] = 99; // also missing: its notice still comes
    contents.orders.rows[1][fornecedor] = 98;

    const PackageImportResult result = import(contents);

    EXPECT_EQ(result.imported, 0);
    EXPECT_EQ(result.skipped, 2);
    EXPECT_EQ(result.ImpOk, 0);
    EXPECT_FALSE(result.keepPackage());
    EXPECT_EQ(dialog.notices, (QStringList{PackageImport::invalidCnpjMessage(501),
                                           PackageImport::manufacturerMissingMessage(99),
                                           PackageImport::manufacturerMissingMessage(98)}));
    EXPECT_EQ(dialog.notices[2], QStringLiteral("RERPESENTADA: 98  NÃO ENCONTRADA - CADASTRADA NO PREPOSTO? - NÃO PODE ISTO"));
    EXPECT_TRUE(dialog.questions.isEmpty());
    EXPECT_EQ(count(target(), QStringLiteral("CAPPED")), 0);
    EXPECT_EQ(count(target(), QStringLiteral("CONTPED")), 0);
    // The client of the order skipped for its manufacturer was registered all the same.
    EXPECT_EQ(count(target(), QStringLiteral("CLIENTE")), 1);
}

TEST_F(PackageImportTest, ANewClientTakesTheNextCodeAndStartsActiveWhateverThePacketSays)
{
    for (int code = 1; code <= 57; code += 56)
        addClient(target(), code, QStringLiteral("00.000.000/0000-%1").arg(code, 2, 10, QLatin1Char('0')));
    PackageContents contents = package({502});
    for (const char *field : {"SITUACAO", "SELECIONADO", "TIPPED"}) {
        const auto at = std::find_if(contents.clients.fields.begin(), contents.clients.fields.end(),
                                     [&](const FieldDef &f) { return f.name == QLatin1String(field); });
        contents.clients.rows[0][at - contents.clients.fields.begin()] = 3;
    }
    EXPECT_EQ(import(contents).imported, 1);
    const std::vector<QVariantMap> client = rows(target(), QStringLiteral("CLIENTE"), 58, QStringLiteral("CODIGO"));
    ASSERT_EQ(client.size(), 1u);
    EXPECT_EQ(client[0].value(QStringLiteral("CGC")).toString(), QStringLiteral("11.222.333/0001-81"));
    for (const char *column : {"SITUACAO", "SELECIONADO", "TIPPED"})
        EXPECT_EQ(client[0].value(QLatin1String(column)).toInt(), 0) << column;
    EXPECT_EQ(rows(target(), QStringLiteral("CAPPED"), 1).at(0).value(QStringLiteral("CODIGOCLIENTE")).toInt(), 58);
}

TEST_F(PackageImportTest, AnOlderClientPacketWithoutTheLaterFieldsGivesTheirFallbacks)
{
    // The packet as an older sender wrote it: without the later fields at all.
    const QStringList later{QStringLiteral("REFERENCIACOMERCIAL"), QStringLiteral("REFERENCIAREPRESENTANTE"),
                            QStringLiteral("CODGRU"), QStringLiteral("EMAILCONFINANCEIRO"), QStringLiteral("EMAILCONCOMPRA"),
                            QStringLiteral("SUFRAMA"), QStringLiteral("SITE"), QStringLiteral("SITIPI"),
                            QStringLiteral("SITEMAIL"), QStringLiteral("NUMERO"), QStringLiteral("NUMEROCOB"),
                            QStringLiteral("NUMEROENT"), QStringLiteral("COMPLEMENTO")};
    PackageContents contents = package({502});
    DataPacket older;
    std::vector<int> kept;
    for (std::size_t i = 0; i < contents.clients.fields.size(); ++i) {
        if (!later.contains(contents.clients.fields[i].name.toUpper())) {
            older.fields.push_back(contents.clients.fields[i]);
            kept.push_back(static_cast<int>(i));
        }
    }
    QVariantList row;
    for (int i : kept)
        row << contents.clients.rows[0][i];
    older.rows.push_back(row);

    QTemporaryDir work;
    PackageWriter::write(contents, kPackage, work.path());
    QFile file(QDir(work.path()).filePath(kPackage.packetName(Packet::Clients)));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(writeDataPacket(older));
    file.close();

    PackageImport importer(target(), dialog);
    EXPECT_EQ(importer.ImportaPacotePedidos(kPackage.suffix(), work.path()).imported, 1);
    const QVariantMap client = rows(target(), QStringLiteral("CLIENTE"), 1, QStringLiteral("CODIGO")).at(0);
    for (const QString &column : later) {
        const bool number = column == QLatin1String("CODGRU") || column.startsWith(QLatin1String("SIT"));
        if (number)
            EXPECT_EQ(client.value(column).toInt(), 0) << column.toStdString();
        else
            EXPECT_EQ(QString::fromUtf8(client.value(column).toByteArray()), QStringLiteral("..")) << column.toStdString();
    }
    EXPECT_EQ(client.value(QStringLiteral("NOME")).toString(), QStringLiteral("Cliente 153 Ltda"));
}

TEST_F(PackageImportTest, EmptyTextsTakeTheirFallbackAndAnEmptyNumberFailsOnlyItsOrder)
{
    PackageContents contents = package({501, 502});
    const auto field = [&](const char *name) {
        return static_cast<int>(std::find_if(contents.orders.fields.begin(), contents.orders.fields.end(),
                                             [&](const FieldDef &f) { return f.name == QLatin1String(name); })
                                - contents.orders.fields.begin());
    };
    contents.orders.rows[0][field("COMPRADOR")] = QVariant();
    contents.orders.rows[0][field("OBSERVACAO")] = QVariant();
    contents.orders.rows[0][field("OBSERVACAONOTA")] = QVariant();
    contents.orders.rows[1][field("VALORENTREGUE")] = QVariant();

    const PackageImportResult result = import(contents);

    EXPECT_EQ(result.imported, 1);
    ASSERT_EQ(result.failed(), 1);
    EXPECT_EQ(result.failures[0].pedido, 502);
    EXPECT_TRUE(result.failures[0].reason.contains(QStringLiteral("VALORENTREGUE"))) << result.failures[0].reason.toStdString();
    const QVariantMap header = rows(target(), QStringLiteral("CAPPED"), 1).at(0);
    EXPECT_EQ(header.value(QStringLiteral("COMPRADOR")).toString(), QStringLiteral(".."));
    EXPECT_TRUE(header.value(QStringLiteral("OBSERVACAO")).toByteArray().isEmpty());
    EXPECT_FALSE(header.value(QStringLiteral("OBSERVACAO")).isNull());
    EXPECT_TRUE(header.value(QStringLiteral("OBSERVACAONOTA")).isNull());
    // Nothing of the failed order stayed, its client included.
    EXPECT_EQ(count(target(), QStringLiteral("CAPPED")), 1);
    EXPECT_EQ(count(target(), QStringLiteral("CLIENTE")), 1);
}

TEST_F(PackageImportTest, AThirdItemThatCannotBeStoredRollsBackItsOrderOnlyAndKeepsThePackage)
{
    // Order 501's third item takes the key of its first: the engine refuses it.
    PackageContents contents = package({502, 501, 503});
    std::vector<int> items501;
    for (std::size_t i = 0; i < contents.items.rows.size(); ++i) {
        if (contents.items.rows[i][0].toInt() == 501)
            items501.push_back(static_cast<int>(i));
    }
    ASSERT_EQ(items501.size(), 3u);
    for (int column = 1; column <= 5; ++column) // FORNECEDOR, CLASSE, SEQUSUARIO, COR, SEQ
        contents.items.rows[items501[2]][column] = contents.items.rows[items501[0]][column];

    const PackageImportResult result = import(contents);

    EXPECT_EQ(result.imported, 2);
    EXPECT_EQ(result.skipped, 0);
    ASSERT_EQ(result.failed(), 1);
    EXPECT_EQ(result.failures[0].pedido, 501);
    EXPECT_TRUE(result.failures[0].reason.startsWith(QStringLiteral("item 3"))) << result.failures[0].reason.toStdString();
    EXPECT_TRUE(result.keepPackage());
    EXPECT_EQ(result.ImpOk, 0);
    const QString message = result.closingMessage();
    EXPECT_TRUE(message.startsWith(QStringLiteral("PEDIDOS IMPORTADOS: 2 - NÃO IMPORTADOS: 0 - COM ERRO: 1"))) << message.toStdString();
    EXPECT_TRUE(message.contains(QStringLiteral("PEDIDO 501 NÃO GRAVADO: item 3"))) << message.toStdString();

    EXPECT_EQ(localNumber(501), 0);
    EXPECT_NE(localNumber(502), 0);
    EXPECT_NE(localNumber(503), 0);
    // Neither its number, its client (shared with 503, which registered it afterwards), nor
    // any of its rows or sequence stayed.
    EXPECT_EQ(count(target(), QStringLiteral("CONTPED")), 2);
    EXPECT_EQ(count(target(), QStringLiteral("CAPPED")), 2);
    EXPECT_EQ(count(target(), QStringLiteral("IMPPED")), 3);
    EXPECT_EQ(count(target(), QStringLiteral("PERMULFIN")), 0);
    EXPECT_EQ(count(target(), QStringLiteral("CLIENTE")), 2);
    EXPECT_EQ(firstValue(target().DalmorQuibTransFB, QStringLiteral("select PEDSEQ from REPRES where CODIGO = 7")).toInt(), 42);
}

TEST_F(PackageImportTest, AMissingMalformedOrForeignPacketRefusesThePackageNamingTheFileAndWritesNothing)
{
    struct Damage {
        Packet packet;
        QByteArray bytes; // empty: the file is missing
    };
    DataPacket foreign;
    foreign.fields = {FieldDef{QStringLiteral("CODIGO"), FieldType::Integer, 0, true, false, false}};
    const Damage damages[] = {
        {Packet::Items, QByteArray()},
        {Packet::ItemDiscounts, QByteArray("<?xml version=\"1.0\"?><DATAPACKET><METADATA>")},
        {Packet::OrderDiscounts, writeDataPacket(foreign)},
    };
    for (const Damage &damage : damages) {
        const QString name = kPackage.packetName(damage.packet);
        SCOPED_TRACE(name.toStdString());
        QTemporaryDir work;
        PackageWriter::write(package(), kPackage, work.path());
        QFile file(QDir(work.path()).filePath(name));
        if (damage.bytes.isEmpty()) {
            ASSERT_TRUE(file.remove());
        } else {
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write(damage.bytes);
            file.close();
        }
        PackageImport importer(target(), dialog);
        try {
            importer.ImportaPacotePedidos(kPackage.suffix(), work.path());
            ADD_FAILURE() << "imported";
        } catch (const PackageError &error) {
            EXPECT_TRUE(error.message().contains(name)) << error.what();
        }
        for (const char *table : {"CAPPED", "IMPPED", "PERMUL", "PERMULFIN", "CLIENTE", "CONTPED"})
            EXPECT_EQ(count(target(), QLatin1String(table)), 0) << table;
    }
    PackageImport importer(target(), dialog);
    EXPECT_THROW(importer.ImportaPacotePedidos(QStringLiteral("_../../x"), QDir::tempPath()), PackageError);
}

TEST(ScreenImportDialog, OnlyYesImportsAndCancelCountsAsNo)
{
    ScreenImportDialog screen;
    for (const auto &[answer, imports] : {std::pair{Answer::Yes, true}, {Answer::No, false}, {Answer::Cancel, false}}) {
        bool offeredCancel = false;
        setQuestionHandler([&, answer = answer](const QString &text, bool withCancel) {
            EXPECT_EQ(text, PackageImport::likelyDuplicateQuestion());
            offeredCancel = withCancel;
            return answer;
        });
        EXPECT_EQ(screen.confirma(PackageImport::likelyDuplicateQuestion()), imports);
        EXPECT_TRUE(offeredCancel);
    }
    setQuestionHandler({});
}

} // namespace
TEST_F(PackageImportTest, AnOrderLosingToAnotherComputerImportingAtOnceIsNamedInPlainWords)
{
    // The other computer is storing an order of manufacturer 7 and holds its order sequence.
    const QString folder = QFileInfo(target().DalmorQuib.database()).absolutePath();
    TDMTab other;
    other.useDatabasesIn(folder);
    auto holding = std::make_unique<FbTransaction>(other.DalmorQuibTransFB);
    Statement(other.DalmorQuibTransFB, QStringLiteral("update Repres set PedSeq = coalesce(PedSeq, 0) + 1 where CODIGO = 7"))
        .exec();

    PackageImportResult result;
    std::thread computer([&] {
        TDMTab module;
        module.useDatabasesIn(folder);
        ScriptedImportDialog answers;
        result = PackageImport(module, answers).importContents(package({501, 502}));
    });
    EXPECT_TRUE(waitForRunningStatement(target().DalmorQuibTransFB, QStringLiteral("update Repres")));
    holding->commit();
    holding.reset();
    computer.join();

    ASSERT_EQ(result.failures.size(), 1);
    EXPECT_EQ(result.failures[0].pedido, 501);
    EXPECT_EQ(result.failures[0].reason, QStringLiteral("capa: ") + concurrentWriteMessage());
    EXPECT_EQ(result.imported, 1) << "the next order goes in";
    EXPECT_TRUE(result.keepPackage()) << "kept to be imported again";
    EXPECT_EQ(localNumber(501), 0);
}

} // namespace repquib::testing
