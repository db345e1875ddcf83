// The import of a received exchange package into the central office's databases.
#include "data/db_error.h"
#include "data/dmtab.h"
#include "data/limbo_transactions.h"
#include "data/schema.h"
#include "data/shared_query.h"
#include "data/statement.h"
#include "exchange/package_import.h"
#include "exchange/package_reader.h"
#include "exchange/package_writer.h"
#include "exchange/received_order_figures.h"
#include "finance/invoice_posting.h"
#include "finance/posting_panel.h"
#include "platform/question_dialog.h"
#include "platform/shown_number.h"
#include "registrations/client_record.h"
#include "tests/client_code_rows.h"
#include "tests/commit_refusal.h"
#include "tests/consistency/consistency_check.h"
#include "tests/exchange/calculated_order.h"
#include "tests/exchange/order_tables_fixture.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <functional>
#include <thread>

namespace repquib::testing {
namespace {

using Packet = OrderExchangePackage::Packet;

const OrderExchangePackage kPackage = *OrderExchangePackage::fromSuffix(QStringLiteral("_13122026102030"));

// The place of a field in a packet's records.
int fieldAt(const DataPacket &packet, const char *name)
{
    const auto found = std::find_if(packet.fields.begin(), packet.fields.end(),
                                    [&](const FieldDef &f) { return f.name.compare(QLatin1String(name), Qt::CaseInsensitive) == 0; });
    EXPECT_NE(found, packet.fields.end()) << name;
    return static_cast<int>(found - packet.fields.begin());
}

// The record of a sender's order in a packet.
QVariantList &recordOf(DataPacket &packet, int pedido)
{
    for (QVariantList &row : packet.rows) {
        if (row.at(0).toInt() == pedido)
            return row;
    }
    ADD_FAILURE() << "no record of " << pedido;
    static QVariantList none;
    return none;
}

// A client of the central office's own, of none of the package's orders: the client of the
// local orders the tests place beside what the package brings.
constexpr int kLocalClient = 8;

// How many clients the central office holds under a CNPJ.
int clientsWithCnpj(TDMTab &dm, const QString &cnpj)
{
    return firstValue(dm.DalmorQuib, QStringLiteral("select count(*) from CLIENTE where CGC = ?"), {cnpj}).toInt();
}

const QStringList kPostingColumns{QStringLiteral("VALORENTREGUE"), QStringLiteral("VALORCOMISSAO"),
                                  QStringLiteral("SALDOPEDIDO"),   QStringLiteral("SALDOCOMISSAO"),
                                  QStringLiteral("COMISSAOVENDEDOR"), QStringLiteral("COMISSAOPAGAVENDEDOR"),
                                  QStringLiteral("LANCADO")};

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

    // Orders 502, 501 and 503, 501's third item taking the key of its first.
    static PackageContents packageWithDuplicateItemKey();

    // Order 502 of the package as imported here before, under the local number: its client
    // (CNPJ 11.222.333/0001-81, here client 9) and its line, the header's values given.
    void addEarlierImportOf502(int pedido, const QVariantMap &values)
    {
        if (clientsWithCnpj(target(), QStringLiteral("11.222.333/0001-81")) == 0)
            addClient(target(), 9, QStringLiteral("11.222.333/0001-81"));
        QVariantMap header = values;
        header.insert(QStringLiteral("PEDIDOVENDEDOR"), 502);
        addOrder(target(), pedido, 9, header);
        addItem(target(), pedido, 1, QStringLiteral("BOTA-1"), QStringLiteral("Marrom"), 1);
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
    EXPECT_EQ(result.failed, 0);
    EXPECT_FALSE(result.failure);
    EXPECT_EQ(result.ImpOk, 0);
    EXPECT_FALSE(result.awaitsMend());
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
        // Every other column as the sender has it, the pad number and the programming date
        // included; what invoices move starts as in an order made here, with the whole value
        // still to deliver.
        const QStringList renumbered = QStringList{QStringLiteral("PEDIDO"), QStringLiteral("PEDIDOREP"),
                                                   QStringLiteral("PEDIDOVENDEDOR"), QStringLiteral("CODIGOCLIENTE")}
                                       + kPostingColumns;
        EXPECT_EQ(without(header, renumbered), without(rows(source(), QStringLiteral("CAPPED"), sent), renumbered));
        for (const QString &column : kPostingColumns) {
            const double expected = column == QLatin1String("SALDOPEDIDO")
                                        ? rows(source(), QStringLiteral("CAPPED"), sent).at(0).value(QStringLiteral("VALORPEDIDO")).toDouble()
                                        : 0.0;
            EXPECT_DOUBLE_EQ(header[0].value(column).toDouble(), expected) << column.toStdString();
        }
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
    const QVariantMap first = rows(target(), QStringLiteral("CAPPED"), 1).at(0);
    EXPECT_EQ(first.value(QStringLiteral("PEDSEQREP")).toInt(), 77);
    EXPECT_EQ(first.value(QStringLiteral("DATAPROGRAMACAO")).toDate(), QDate(2026, 12, 20));
}

// How a package's orders come, for the working-out of their figures before they are stored.
struct ArrivalCase {
    const char *name;
    const char *switchesHere; // position 15 of manufacturer 7 here: "0", "S" or "1"
    std::function<void(PackageContents &)> change;
    QList<int> retyped; // the sender's numbers typed anew from its figures
};

class WorkedOutBeforeStored : public PackageImportTest, public ::testing::WithParamInterface<ArrivalCase> {};

// The field of a packet's records of one order.
void setInRecords(DataPacket &packet, int pedido, const char *field, const QVariant &value, int occurrence = -1)
{
    const int at = fieldAt(packet, field);
    int seen = 0;
    for (QVariantList &row : packet.rows) {
        if (row.at(0).toInt() == pedido && (occurrence < 0 || seen++ == occurrence))
            row[at] = value;
    }
}

// An order stored under a number of its own is worked out before its rows are stored, and each
// row is stored once: it holds what the reception works out of it once stored, whatever it came
// as and whatever this computer's switches. Worked out again from its stored rows, not a row
// changes.
TEST_P(WorkedOutBeforeStored, AnOrderHoldsWhatItsStoredRowsWorkOutTo)
{
    const ArrivalCase &c = GetParam();
    QString flags(70, QLatin1Char('0'));
    flags[14] = QLatin1Char(c.switchesHere[0]);
    insert(target(), QStringLiteral("PAREMP"), {{"CODIGO", 7}, {"PARAMETRO", flags}});
    PackageContents contents = package();
    c.change(contents);

    const PackageImportResult result = import(contents);
    ASSERT_EQ(result.imported, 3) << result.closingMessage().toStdString();
    QList<int> retyped;
    for (const int pedido : result.retyped)
        retyped << firstValue(target().DalmorQuib, QStringLiteral("select PEDIDOVENDEDOR from CAPPED where PEDIDO = ?"), {pedido}).toInt();
    EXPECT_EQ(retyped, c.retyped);

    const auto stored = [this, &result] {
        std::vector<std::vector<QVariantMap>> held;
        for (const int pedido : result.orders) {
            for (const char *table : {"CAPPED", "IMPPED", "PERMUL", "PERMULFIN"})
                held.push_back(rows(target(), QLatin1String(table), pedido));
        }
        return held;
    };
    const std::vector<std::vector<QVariantMap>> imported = stored();
    // Without a posting, its whole value is still to deliver.
    for (const int pedido : result.orders) {
        const QVariantMap header = rows(target(), QStringLiteral("CAPPED"), pedido).at(0);
        EXPECT_NEAR(header.value(QStringLiteral("SALDOPEDIDO")).toDouble(), header.value(QStringLiteral("VALORPEDIDO")).toDouble(),
                    0.005)
            << pedido;
    }
    {
        FbTransaction transaction(target().DalmorQuib);
        for (const int pedido : result.orders)
            storeReceivedOrderFigures(target(), pedido);
        transaction.commit();
    }
    EXPECT_EQ(stored(), imported);
}

INSTANTIATE_TEST_SUITE_P(
    Arrivals, WorkedOutBeforeStored,
    ::testing::Values(
        ArrivalCase{"AsTheSenderCalculatedThem", "0", [](PackageContents &) {}, {}},
        ArrivalCase{"TheOrderCascadeOnTheItemsHere", "S", [](PackageContents &) {}, {}},
        ArrivalCase{"ValuedAtTypedPricesHere", "1", [](PackageContents &) {}, {}},
        // 501's first item at a unit price above what was typed gives it.
        ArrivalCase{"AUnitPriceNoTypingGives", "0",
                    [](PackageContents &contents) { setInRecords(contents.items, 501, "PRECOUNITARIO", 9999.99, 0); },
                    {501}},
        ArrivalCase{"SentBeforeItsCalculation", "S",
                    [](PackageContents &contents) {
                        setInRecords(contents.orders, 502, "VALORPEDIDO", 0.0);
                        setInRecords(contents.orders, 502, "QTDTOTAL", 0.0);
                    },
                    {}},
        // The tables hand two items of one number back in no set order.
        ArrivalCase{"TwoItemsUnderOneNumber", "1", [](PackageContents &contents) { setInRecords(contents.items, 503, "ITEM", 1); },
                    {}}),
    [](const ::testing::TestParamInfo<ArrivalCase> &info) { return std::string(info.param.name); });

// How 501 comes to be worked out here: its lines priced anew under this computer's switches, or
// calculated here for the first time.
struct LineTextCase {
    const char *name;
    char switchHere; // position 15 of manufacturer 7 here
    bool sentBeforeItsCalculation;
};

class LineTexts : public PackageImportTest, public ::testing::WithParamInterface<LineTextCase> {};

// Each line of an order worked out here says its own cascade: 501's three items carry three (10 %
// and 5 % on "SAND-101", 7 % on "SAND-102", 3,25 % on the item without product), written as the
// item screen writes them.
TEST_P(LineTexts, EachLineWorkedOutHereSaysItsOwnCascade)
{
    const LineTextCase &c = GetParam();
    QString flags(70, QLatin1Char('0'));
    flags[14] = QLatin1Char(c.switchHere);
    insert(target(), QStringLiteral("PAREMP"), {{"CODIGO", 7}, {"PARAMETRO", flags}});
    PackageContents contents = package({501});
    if (c.sentBeforeItsCalculation) {
        setInRecords(contents.orders, 501, "VALORPEDIDO", 0.0);
        setInRecords(contents.orders, 501, "QTDTOTAL", 0.0);
    }
    const PackageImportResult result = import(contents);
    ASSERT_EQ(result.imported, 1) << result.closingMessage().toStdString();
    QMap<int, QString> des;
    for (const QVariantMap &item : rows(target(), QStringLiteral("IMPPED"), localNumber(501)))
        des.insert(item.value(QStringLiteral("ITEM")).toInt(), item.value(QStringLiteral("DES")).toString());
    EXPECT_EQ(des, (QMap<int, QString>{{1, QStringLiteral("10% 5% ")}, {2, QStringLiteral("7% ")}, {3, QStringLiteral("3,25% ")}}));
}

INSTANTIATE_TEST_SUITE_P(Roads, LineTexts,
                         ::testing::Values(LineTextCase{"TheOrderCascadeOnTheItemsHere", 'S', false},
                                           LineTextCase{"SentBeforeItsCalculation", '0', true}),
                         [](const ::testing::TestParamInfo<LineTextCase> &info) { return std::string(info.param.name); });

// The name a computer registered a client under.
QString clientName(TDMTab &dm, int code)
{
    return firstValue(dm.DalmorQuib, QStringLiteral("select NOME from CLIENTE where CODIGO = ?"), {code}).toString();
}

struct QuestionCase {
    const char *name;
    bool sameValue;   // the order stored before under the sender's number has the value sent,
                      // else 10,00
    bool clientKnown; // the client is registered here before the import, and the order stored
                      // before is of it: the same order, sent again; else that order is of another
                      // client (another computer of the sales person numbers from 1 too)
    bool answer;
};

class ImportQuestions : public PackageImportTest, public ::testing::WithParamInterface<QuestionCase> {};

TEST_P(ImportQuestions, AnEarlierImportIsAskedAboutAndYesReplacesItWhileAnotherOrderOfTheNumberStays)
{
    const QuestionCase &c = GetParam();
    const double sent = rows(source(), QStringLiteral("CAPPED"), 502).at(0).value(QStringLiteral("VALORPEDIDO")).toDouble();
    const double earlierValue = c.sameValue ? sent : 10.0;
    if (c.clientKnown)
        addClient(target(), 9, QStringLiteral("11.222.333/0001-81"));
    // Posted here already: its number, its manufacturer's number and what its invoice moved stay.
    addOrder(target(), 80, c.clientKnown ? 9 : kLocalClient,
             {{"PEDIDOVENDEDOR", 502}, {"VALORPEDIDO", earlierValue}, {"VALORENTREGUE", 100.0}, {"LANCADO", 1},
              {"VALORCOMISSAO", 5.0}, {"SEL", " "}});
    // Its line as sent before, of two pieces less.
    addItem(target(), 80, 1, QStringLiteral("BOTA-1"), QStringLiteral("Marrom"), 1);
    Statement(target().DalmorQuib, QStringLiteral("update IMPPED set QTDTOTAL = QTDTOTAL - 2 where PEDIDO = 80")).exec();
    const QString earlierLine = rows(target(), QStringLiteral("IMPPED"), 80).at(0).value(QStringLiteral("QTDTOTAL")).toString();
    insert(target(), QStringLiteral("CONTPED"), {{"PEDIDO", 80}});
    dialog.answer = c.answer;

    const PackageImportResult result = import(package({502}));

    EXPECT_EQ(result.ImpOk, 1);
    if (c.clientKnown) {
        EXPECT_EQ(dialog.notices, QStringList{PackageImport::importedBeforeMessage(502, 80)});
        EXPECT_EQ(dialog.questions, QStringList{PackageImport::likelyDuplicateQuestion(80)});
    } else {
        EXPECT_TRUE(dialog.notices.isEmpty()) << dialog.notices.join('|').toStdString();
        EXPECT_EQ(dialog.questions,
                  QStringList{PackageImport::anotherOrderQuestion(
                      502, {QStringLiteral("PEDIDO 80, DO CLIENTE %1 - %2, DE %3")
                                .arg(QString::number(kLocalClient), clientName(target(), kLocalClient),
                                     shownNumber(earlierValue, 2))},
                      QStringLiteral("DO CLIENTE NOVO %1, DE %2").arg(clientName(source(), 153), shownNumber(sent, 2)))});
    }
    // An invoiced order is never replaced (see below): the question promises no invoicing kept.
    EXPECT_FALSE(dialog.questions.front().contains(QStringLiteral("faturamento"))) << dialog.questions.front().toStdString();
    EXPECT_EQ(result.imported, c.answer ? 1 : 0);
    EXPECT_EQ(result.skipped, c.answer ? 0 : 1);
    EXPECT_FALSE(result.awaitsMend());
    // The same order is never stored twice; another order of the number stays beside it.
    const int stored = c.answer && !c.clientKnown ? 2 : 1;
    EXPECT_EQ(count(target(), QStringLiteral("CAPPED")), stored);
    EXPECT_EQ(count(target(), QStringLiteral("CONTPED")), stored);
    const QVariantMap header = rows(target(), QStringLiteral("CAPPED"), 80).at(0);
    if (c.answer && c.clientKnown) {
        EXPECT_EQ(result.orders, QList<int>{80});
        EXPECT_DOUBLE_EQ(header.value(QStringLiteral("VALORPEDIDO")).toDouble(), sent);
        EXPECT_EQ(header.value(QStringLiteral("PEDIDOREP")).toString(), QStringLiteral("39"));
        EXPECT_DOUBLE_EQ(header.value(QStringLiteral("VALORENTREGUE")).toDouble(), 100.0);
        EXPECT_DOUBLE_EQ(header.value(QStringLiteral("VALORCOMISSAO")).toDouble(), 5.0);
        EXPECT_EQ(header.value(QStringLiteral("LANCADO")).toInt(), 1);
        EXPECT_NEAR(header.value(QStringLiteral("SALDOPEDIDO")).toDouble(), sent - 100.0, 0.00005);
        EXPECT_EQ(without(rows(target(), QStringLiteral("IMPPED"), 80), {QStringLiteral("PEDIDO")}),
                  without(rows(source(), QStringLiteral("IMPPED"), 502), {QStringLiteral("PEDIDO")}));
        EXPECT_EQ(firstValue(target().DalmorQuibTransFB, QStringLiteral("select PEDSEQ from REPRES where CODIGO = 7")).toInt(), 40);
    } else {
        EXPECT_DOUBLE_EQ(header.value(QStringLiteral("VALORPEDIDO")).toDouble(), earlierValue);
        EXPECT_EQ(rows(target(), QStringLiteral("IMPPED"), 80).at(0).value(QStringLiteral("QTDTOTAL")).toString(), earlierLine);
    }
    if (stored == 2) {
        ASSERT_EQ(result.orders.size(), 1);
        EXPECT_NE(result.orders.at(0), 80);
        EXPECT_EQ(without(rows(target(), QStringLiteral("IMPPED"), result.orders.at(0)), {QStringLiteral("PEDIDO")}),
                  without(rows(source(), QStringLiteral("IMPPED"), 502), {QStringLiteral("PEDIDO")}));
    }
    // The client the package would register is registered only with its order.
    EXPECT_EQ(firstValue(target().DalmorQuib, QStringLiteral("select count(*) from CLIENTE where CGC = ?"),
                         {QStringLiteral("11.222.333/0001-81")}).toInt(),
              c.clientKnown || c.answer ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ImportQuestions,
    ::testing::Values(QuestionCase{"SameValueNewClientYes", true, false, true},
                      QuestionCase{"SameValueNewClientNo", true, false, false},
                      QuestionCase{"OtherValueKnownClientYes", false, true, true},
                      QuestionCase{"OtherValueKnownClientNo", false, true, false},
                      QuestionCase{"OtherValueNewClientYes", false, false, true},
                      QuestionCase{"OtherValueNewClientNo", false, false, false}),
    [](const ::testing::TestParamInfo<QuestionCase> &info) { return std::string(info.param.name); });

TEST_F(PackageImportTest, NoEarlierImportAsksNothingAndAClientSharedByTwoOrdersIsRegisteredOnce)
{
    // Another local order with PEDIDOVENDEDOR 0 is no earlier import of anything.
    addTypedOrder(target(), 80, kLocalClient, {{"PEDIDOVENDEDOR", 0}});
    const PackageImportResult result = import(package({501, 503}));
    EXPECT_EQ(result.imported, 2);
    EXPECT_EQ(result.ImpOk, 0);
    EXPECT_TRUE(dialog.questions.isEmpty());
    EXPECT_EQ(clientsWithCnpj(target(), QStringLiteral("12.345.678/0001-95")), 1);
    EXPECT_EQ(count(target(), QStringLiteral("CLIENTE")), 2)
        << "the local order's client and the one both orders share";
    // A number CAPPED already holds is passed over.
    EXPECT_EQ(result.orders, (QList<int>{1, 2}));
}

TEST_F(PackageImportTest, AnIdenticalOrderImportedBeforeIsNotAskedAboutAndStoredOnce)
{
    EXPECT_EQ(import(package()).imported, 3);
    const int headers = count(target(), QStringLiteral("CAPPED"));

    const PackageImportResult again = import(package());
    EXPECT_EQ(again.imported, 0);
    EXPECT_EQ(again.skipped, 3);
    EXPECT_EQ(again.ImpOk, 0);
    EXPECT_FALSE(again.awaitsMend());
    EXPECT_TRUE(dialog.questions.isEmpty());
    EXPECT_TRUE(dialog.notices.isEmpty());
    EXPECT_EQ(count(target(), QStringLiteral("CAPPED")), headers);
    EXPECT_EQ(count(target(), QStringLiteral("IMPPED")), 6);
    EXPECT_EQ(again.closingMessage(), QStringLiteral("PEDIDOS IMPORTADOS: 0 - JÁ ESTAVAM NA BASE: 3 - NÃO IMPORTADOS: 0 - "
                                                     "COM ERRO: 0\r\nJÁ ESTAVAM NA BASE OS PEDIDOS: 501, 502, 503"));
}

// Answers every question of a posting with Yes: the order stays open, its programmed date moves.
class YesToThePosting : public PostingQuestions {
public:
    Answer ask(PostingQuestion, const QString &) override { return Answer::Yes; }
};

TEST_F(PackageImportTest, APostedOrderReceivedAgainIsPassedOverAndNotReplacedWhenChanged)
{
    ASSERT_EQ(import(package({501, 502})).imported, 2);
    const int posted = localNumber(501);
    // Posted here as the posting window does it: the condition stored on leaving its field,
    // then the invoice with the central office's percentages (501 is programmed: its date moves).
    storePaymentCondition(target().DalmorQuib, posted, QStringLiteral("30/60"));
    const PostingRequest request{.pedido = posted, .ValEnt = QStringLiteral("100,00"), .ComPed = QStringLiteral("12,00"),
                                 .ComVen = QStringLiteral("4,00"), .ValCom = QStringLiteral("6,00"),
                                 .ConPag = QStringLiteral("30/60"), .NotFis = QStringLiteral("9001"),
                                 .DatFat = QStringLiteral("10/03/2026"), .ValComOri = 6};
    YesToThePosting yes;
    const InvoicePosting posting(target());
    const PostingOutcome outcome = posting.plan(request, yes);
    ASSERT_TRUE(outcome.plan) << (outcome.refusal ? outcome.refusal->message.toStdString() : std::string());
    posting.write(*outcome.plan);
    const QVariantMap postedHeader = rows(target(), QStringLiteral("CAPPED"), posted).at(0);
    ASSERT_NE(postedHeader.value(QStringLiteral("LANCADO")).toInt(), 0);

    // The same package again: nothing to ask, each order counted once.
    const PackageImportResult again = import(package({501, 502}));
    EXPECT_TRUE(dialog.questions.isEmpty()) << dialog.questions.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(again.closingMessage(), QStringLiteral("PEDIDOS IMPORTADOS: 0 - JÁ ESTAVAM NA BASE: 2 - NÃO IMPORTADOS: 0 - "
                                                     "COM ERRO: 0\r\nJÁ ESTAVAM NA BASE OS PEDIDOS: 501, 502"));

    // Sent again changed: the posted 501 with another price on its first item, the unposted 502
    // with another percentage of the sales person's. The posted order is not replaced, its invoice stays on
    // the rows it was posted against, and the closing notice says why; 502 is asked about and
    // Yes takes the sender's rows.
    PackageContents changed = package({501, 502});
    recordOf(changed.items, 501)[fieldAt(changed.items, "VALORDIGITADO")] = 1500.0;
    recordOf(changed.orders, 502)[fieldAt(changed.orders, "PERCOMVEN")] = 7.5;
    const PackageImportResult resent = import(changed);
    EXPECT_EQ(resent.imported, 1);
    EXPECT_EQ(dialog.questions.size(), 1);
    EXPECT_TRUE(resent.closingMessage().contains(QStringLiteral("JÁ FOI FATURADO OU BAIXADO EM CARGA - NÃO SUBSTITUÍDO")))
        << resent.closingMessage().toStdString();
    EXPECT_EQ(rows(target(), QStringLiteral("CAPPED"), posted).at(0), postedHeader);
    EXPECT_DOUBLE_EQ(rows(target(), QStringLiteral("CAPPED"), localNumber(502)).at(0).value(QStringLiteral("PERCOMVEN")).toDouble(),
                     7.5);
}

TEST_F(PackageImportTest, TheSameNumberFromAnotherSalesPersonIsAnotherOrder)
{
    // Every computer numbers its orders from 1: sales person 99 sent a 502 of their own.
    addTypedOrder(target(), 80, kLocalClient, {{"PEDIDOVENDEDOR", 502}, {"CODIGOVENDEDOR", 99}});
    const PackageImportResult result = import(package({502}));
    EXPECT_EQ(result.imported, 1);
    EXPECT_EQ(result.ImpOk, 0);
    EXPECT_TRUE(dialog.questions.isEmpty());
    EXPECT_EQ(count(target(), QStringLiteral("CAPPED")), 2);
}

TEST_F(PackageImportTest, InvalidCnpjAndUnknownManufacturerSkipTheOrderWithoutItsClient)
{
    PackageContents contents = package({501, 502, 503});
    const int cnpjCli = fieldAt(contents.orders, "CNPJCli");
    const int fornecedor = fieldAt(contents.orders, "CODIGOFORNECEDOR");
    recordOf(contents.orders, 501)[cnpjCli] = QStringLiteral("12.345.678/0001-90");
    recordOf(contents.orders, 501)[fornecedor] = 99; // also missing: its notice still comes
    recordOf(contents.orders, 502)[fornecedor] = 98;

    const PackageImportResult result = import(contents);

    EXPECT_EQ(result.imported, 1);
    EXPECT_EQ(result.skipped, 2);
    EXPECT_EQ(result.ImpOk, 0);
    EXPECT_EQ(dialog.notices, (QStringList{PackageImport::invalidCnpjMessage(501),
                                           PackageImport::manufacturerMissingMessage(99),
                                           PackageImport::manufacturerMissingMessage(98)}));
    EXPECT_EQ(dialog.notices[2], QStringLiteral("RERPESENTADA: 98  NÃO ENCONTRADA - CADASTRADA NO PREPOSTO? - NÃO PODE ISTO"));
    EXPECT_TRUE(dialog.questions.isEmpty());
    // The invalid number cannot be mended here; a manufacturer to register can.
    ASSERT_EQ(result.skips.size(), 2);
    EXPECT_FALSE(result.skips[0].mendableHere());
    EXPECT_TRUE(result.skips[1].mendableHere());
    EXPECT_TRUE(result.awaitsMend());
    EXPECT_TRUE(result.mendReason().contains(QStringLiteral("pedido 502: REPRESENTADA 98"))) << result.mendReason().toStdString();
    EXPECT_EQ(localNumber(503), 1);
    EXPECT_EQ(count(target(), QStringLiteral("CAPPED")), 1);
    EXPECT_EQ(count(target(), QStringLiteral("CONTPED")), 1);
    // Client 152 came with 503; the client of the order skipped for its manufacturer did not.
    EXPECT_EQ(count(target(), QStringLiteral("CLIENTE")), 1);
    EXPECT_EQ(firstValue(target().DalmorQuib, QStringLiteral("select count(*) from CLIENTE where CGC = ?"),
                         {QStringLiteral("11.222.333/0001-81")}).toInt(),
              0);
    const QString message = result.closingMessage();
    EXPECT_TRUE(message.startsWith(QStringLiteral("PEDIDOS IMPORTADOS: 1 - NÃO IMPORTADOS: 2 - COM ERRO: 0\r\n"
                                                  "PEDIDO 501 NÃO IMPORTADO: CNPJ DO CLIENTE INVÁLIDO\r\n"
                                                  "PEDIDO 502 NÃO IMPORTADO: REPRESENTADA 98")))
        << message.toStdString();
}

// An item whose pieces no order holds (its total or a size below 0) is damage, not a load of fewer
// pieces: its order is passed over, named with the item, nothing of it stored, and the
// package's other orders are taken.
struct DamagedItemCase {
    const char *what;
    std::vector<std::pair<const char *, double>> pieces;
};

void PrintTo(const DamagedItemCase &damage, std::ostream *out)
{
    *out << damage.what;
}

class DamagedItems : public PackageImportTest, public ::testing::WithParamInterface<DamagedItemCase> {};

TEST_P(DamagedItems, AnOrderWithAnItemOfPiecesBelowZeroIsPassedOverNamed)
{
    PackageContents contents = package({501, 502, 503});
    QVariantList &item = recordOf(contents.items, 502);
    for (const auto &[column, value] : GetParam().pieces)
        item[fieldAt(contents.items, column)] = value;
    const int itemNumber = item[fieldAt(contents.items, "ITEM")].toInt();

    const PackageImportResult result = import(contents);

    EXPECT_EQ(result.imported, 2);
    EXPECT_EQ(result.skipped, 1);
    EXPECT_EQ(dialog.notices, QStringList{PackageImport::damagedMessage(502, itemNumber)});
    EXPECT_EQ(localNumber(502), 0);
    EXPECT_NE(localNumber(501), 0);
    EXPECT_NE(localNumber(503), 0);
    EXPECT_EQ(firstValue(target().DalmorQuib, QStringLiteral("select count(*) from IMPPED where QTDTOTAL < 0")).toInt(), 0);
    EXPECT_TRUE(result.closingMessage().contains(
        QStringLiteral("PEDIDO 502 NÃO IMPORTADO: ITEM %1 COM QUANTIDADE NEGATIVA OU INVÁLIDA").arg(itemNumber)))
        << result.closingMessage().toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    Pieces, DamagedItems,
    ::testing::Values(DamagedItemCase{"-8 pieces for sizes of 4 and 6", {{"QTDTOTAL", -8.0}, {"T1", 4.0}, {"T2", 6.0}}},
                      DamagedItemCase{"a size of -2", {{"T3", -2.0}}}));

// Items and discounts under a number the package holds no order of belong to no order it brings:
// the orders are taken whole and those rows named, never dropped unsaid.
TEST_F(PackageImportTest, RowsUnderANumberThePackageHoldsNoOrderOfAreNamed)
{
    PackageContents contents = package({501, 502, 503});
    QVariantList astray = recordOf(contents.items, 502);
    astray[fieldAt(contents.items, "PEDIDO")] = 777;
    contents.items.rows.push_back(astray);
    QVariantList discount = recordOf(contents.orderDiscounts, 501);
    discount[fieldAt(contents.orderDiscounts, "PEDIDO")] = 778;
    contents.orderDiscounts.rows.push_back(discount);
    const int itemsBefore = static_cast<int>(contents.items.rows.size()) - 1;

    const PackageImportResult result = import(contents);

    EXPECT_EQ(result.imported, 3);
    EXPECT_EQ(result.rowsWithoutOrder, (QList<int>{777, 778}));
    EXPECT_EQ(count(target(), QStringLiteral("IMPPED")), itemsBefore) << "the package's orders with their own items";
    const QString message = result.closingMessage();
    EXPECT_TRUE(message.contains(QStringLiteral("ITENS OU DESCONTOS DO PEDIDO 777, QUE NÃO VEIO NO ARQUIVO - NÃO IMPORTADOS\r\n"
                                                "ITENS OU DESCONTOS DO PEDIDO 778, QUE NÃO VEIO NO ARQUIVO - NÃO IMPORTADOS")))
        << message.toStdString();
}

TEST_F(PackageImportTest, AClientWithoutTaxNumberIsNeverTakenForAnotherOneByThatNumber)
{
    const QString none = QStringLiteral("00.000.000/0000-00");
    PackageContents contents = package({502, 503});
    recordOf(contents.orders, 502)[fieldAt(contents.orders, "CNPJCli")] = none;
    recordOf(contents.clients, 153)[fieldAt(contents.clients, "CGC")] = none;
    // Two strangers without a tax number: neither is the order's client.
    addClient(target(), 5, none);
    addClient(target(), 6, QStringLiteral("000.000.000-00"));

    EXPECT_EQ(import(contents).imported, 2);
    const int client = rows(target(), QStringLiteral("CAPPED"), localNumber(502)).at(0).value(QStringLiteral("CODIGOCLIENTE")).toInt();
    EXPECT_EQ(client, 7) << "registered under the next code";
    EXPECT_EQ(rows(target(), QStringLiteral("CLIENTE"), client, QStringLiteral("CODIGO")).at(0).value(QStringLiteral("NOME")).toString(),
              QStringLiteral("Cliente 153 Ltda"));

    // The sender holds its client as the central office's client of its code (received from
    // there, not registered by itself): that one.
    TestDatabases other;
    std::unique_ptr<TDMTab> central = other.dataModule();
    insert(*central, QStringLiteral("REPRES"), {{"CODIGO", 7}, {"NOME", "Calçados Aurora"}, {"PEDSEQ", 40}});
    addClient(*central, 5, none);
    addClient(*central, 153, none);
    PackageImport importer(*central, dialog);
    EXPECT_EQ(importer.importContents(contents).imported, 2);
    EXPECT_EQ(firstValue(central->DalmorQuib, QStringLiteral("select CODIGOCLIENTE from CAPPED where PEDIDOVENDEDOR = 502")).toInt(), 153);
    EXPECT_EQ(count(*central, QStringLiteral("CLIENTE")), 3) << "only 503's client was new";
}

// The package carries an order's remark and an item's description complement (memos) in the
// code page, "?" for each character it lacks. An order that takes the place of its earlier import
// (which 092 copied whole) keeps the text held there where the package's is that text so
// carried; a text held otherwise gives way to what came.
struct HeldTextCase {
    const char *name;
    const char *held;   // the remark and complement the earlier import holds
    const char *stored; // what each holds after the import
};

class HeldTextsOnReplace : public PackageImportTest, public ::testing::WithParamInterface<HeldTextCase> {};

TEST_P(HeldTextsOnReplace, AnOrderTakingThePlaceOfItsEarlierImportKeepsTheTextsHeldWholeThere)
{
    const HeldTextCase &c = GetParam();
    const QString typedRemark = QStringLiteral("W0003 有限公司 服裝 有限公司");
    const QString typedComplement = QStringLiteral("TENIS CASUAL BRANCO 東京");
    const auto setTexts = [](TDMTab &dm, int pedido, const QVariant &remark, const QVariant &complement) {
        FbTransaction transaction(dm.DalmorQuib);
        Statement(dm.DalmorQuib, QStringLiteral("update CAPPED set OBSERVACAO = ? where PEDIDO = ?")).exec({remark, pedido});
        Statement(dm.DalmorQuib, QStringLiteral("update IMPPED set COMDES = ? where PEDIDO = ?")).exec({complement, pedido});
        transaction.commit();
    };
    // The sender's order 502 with the texts its user typed (put back as the suite had them).
    const QVariantMap sourceHeader = rows(source(), QStringLiteral("CAPPED"), 502).at(0);
    const std::vector<QVariantMap> sourceItems = rows(source(), QStringLiteral("IMPPED"), 502);
    setTexts(source(), 502, typedRemark, typedComplement);
    QTemporaryDir work; // written and read back as the reception windows do
    PackageWriter::write(package({502}), kPackage, work.path());
    setTexts(source(), 502, sourceHeader.value(QStringLiteral("OBSERVACAO")), sourceItems.at(0).value(QStringLiteral("COMDES")));

    // Its earlier import here, as 092 stores it: the sender's rows under a number of this office.
    addClient(target(), 9, QStringLiteral("11.222.333/0001-81"));
    QVariantMap header = rows(source(), QStringLiteral("CAPPED"), 502).at(0);
    header.insert(QStringLiteral("PEDIDO"), 80);
    header.insert(QStringLiteral("PEDIDOVENDEDOR"), 502);
    header.insert(QStringLiteral("CODIGOCLIENTE"), 9);
    insert(target(), QStringLiteral("CAPPED"), header);
    for (const char *table : {"IMPPED", "PERMUL"}) {
        for (QVariantMap row : rows(source(), QLatin1String(table), 502)) {
            row.insert(QStringLiteral("PEDIDO"), 80);
            insert(target(), QLatin1String(table), row);
        }
    }
    const QString held = QString::fromUtf8(c.held);
    setTexts(target(), 80, held.isEmpty() ? typedRemark : held, held.isEmpty() ? typedComplement : held);
    dialog.answer = true;

    const PackageImportResult result = PackageImport(target(), dialog).ImportaPacotePedidos(kPackage.suffix(), work.path());

    ASSERT_EQ(result.orders, QList<int>{80});
    const QString stored = QString::fromUtf8(c.stored);
    const auto text = [&](const char *table, const char *column) {
        return SharedQuery::textOf(rows(target(), QLatin1String(table), 80).at(0).value(QLatin1String(column)));
    };
    EXPECT_EQ(text("CAPPED", "OBSERVACAO"), stored.isEmpty() ? typedRemark : stored);
    EXPECT_EQ(text("IMPPED", "COMDES"), stored.isEmpty() ? typedComplement : QStringLiteral("TENIS CASUAL BRANCO ??"));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, HeldTextsOnReplace,
    ::testing::Values(HeldTextCase{"HeldWholeStaysWhole", "", ""},
                      HeldTextCase{"AnotherHeldTextGivesWayToWhatCame", "ENTREGA NA PORTARIA", "W0003 ???? ?? ????"}),
    [](const ::testing::TestParamInfo<HeldTextCase> &info) { return std::string(info.param.name); });

TEST_F(PackageImportTest, AReplacedOrderOpenInAnOrderWindowIsLeftAsItIsForLater)
{
    addEarlierImportOf502(80, {{"SEL", "U"}, {"VALORPEDIDO", 1.0}});
    const PackageImportResult result = import(package({502}));
    EXPECT_EQ(result.imported, 0);
    ASSERT_EQ(result.skips.size(), 1);
    EXPECT_EQ(result.skips[0].cause, PackageImportSkip::Cause::InUse);
    EXPECT_TRUE(result.awaitsMend());
    EXPECT_EQ(dialog.notices.last(), PackageImport::inUseMessage(502, 80));
    EXPECT_EQ(rows(target(), QStringLiteral("CAPPED"), 80).at(0).value(QStringLiteral("SEL")).toString(), QStringLiteral("U"));
    EXPECT_EQ(count(target(), QStringLiteral("CLIENTE")), 1) << "only the order's, registered before";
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

// The code after the highest client holds the rows a deleted client left (its order, with what
// was posted on it): the new client of a package takes the code after those, finds none of them
// under its own and leaves them where they are.
TEST_F(PackageImportTest, ANewClientTakesACodePastTheRowsADeletedClientLeft)
{
    addClient(target(), 57, QStringLiteral("00.000.000/0000-57"));
    addClient(target(), 58, QStringLiteral("33.444.555/0001-81"));
    addClientCodeRows(target(), 58, 900, QDate(2026, 11, 30));
    ASSERT_TRUE(ClientRecord(target()).remove(58));
    allowOrdersKeptByClientDeletion(targetDatabases().folder(), 58);
    const QMap<QString, QStringList> left = clientCodeRows(target(), Database::Main, 58);
    ASSERT_TRUE(left.contains(QStringLiteral("CAPPED")));

    EXPECT_EQ(import(package({502})).imported, 1);

    const int code = firstValue(target().DalmorQuib, QStringLiteral("select CODIGO from CLIENTE where CGC = ?"),
                                {QStringLiteral("11.222.333/0001-81")})
                         .toInt();
    EXPECT_EQ(code, 59);
    EXPECT_EQ(clientCodeRows(target(), Database::Main, 58), left);
    const QMap<QString, QStringList> own = clientCodeRows(target(), Database::Main, code);
    EXPECT_EQ(own.keys(), QStringList{QStringLiteral("CAPPED")}) << "only the order it came with";
    EXPECT_EQ(rows(target(), QStringLiteral("CAPPED"), code, QStringLiteral("CODIGOCLIENTE")).size(), 1u);
    EXPECT_EQ(clientCodeRows(target(), Database::MasterData, code), (QMap<QString, QStringList>()));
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

// A client's texts arrive as the sender has them: those it left empty empty, those it has none
// of with none, every text column of the table; the remarks (text blobs, which the packet does not
// tell empty from none) empty; and the complements of the billing and delivery addresses, which
// no packet carries, empty as nobody typed them.
TEST_F(PackageImportTest, AClientsTextsArriveEmptyOrWithNoneAsTheSenderHasThem)
{
    const QStringList identifying{QStringLiteral("NOME"), QStringLiteral("CGC")};
    const QStringList neverCarried{QStringLiteral("COMPLEMENTOCOB"), QStringLiteral("COMPLEMENTOENT")};
    for (const bool none : {false, true}) {
        SCOPED_TRACE(none ? "none" : "empty");
        PackageContents contents = package({502});
        QVariantList &client = recordOf(contents.clients, 153);
        for (std::size_t i = 0; i < contents.clients.fields.size(); ++i) {
            const FieldDef &field = contents.clients.fields[i];
            if ((field.type == FieldType::Text || field.type == FieldType::Blob) && !identifying.contains(field.name.toUpper()))
                client[static_cast<qsizetype>(i)] = none ? QVariant() : QVariant(QStringLiteral(""));
        }

        ASSERT_EQ(import(contents).imported, 1);
        const std::vector<QVariantMap> registered =
            rows(target(), QStringLiteral("CLIENTE"), QStringLiteral("11.222.333/0001-81"), QStringLiteral("CGC"));
        ASSERT_EQ(registered.size(), 1u);
        for (const ColumnDef &column : schemaTable(QStringLiteral("CLIENTE")).columns) {
            const QString name = column.name.toUpper();
            if (identifying.contains(name) || (column.type != ColumnType::Varchar && column.type != ColumnType::TextBlob))
                continue;
            const QVariant value = registered[0].value(name);
            const bool empty = !none || column.type == ColumnType::TextBlob || neverCarried.contains(name);
            EXPECT_EQ(value.isNull(), !empty) << name.toStdString();
            EXPECT_EQ(value.typeId() == QMetaType::QByteArray ? QString::fromUtf8(value.toByteArray()) : value.toString(),
                      QString())
                << name.toStdString();
        }
        for (const char *emptied : {"PERMUL", "PERMULFIN", "IMPPED", "CAPPED", "CLIENTE"})
            Statement(target().DalmorQuib, QStringLiteral("delete from %1").arg(QLatin1String(emptied))).exec();
    }
}

// A sales person's item typed at 100,00 with a discount in value of 1,50 a piece, ten pieces, in
// an order with 25,00 off in value: 10 x 98,50 = 985,00 less 25,00 is 960,00, its discount
// 10 x 1,50 + 25,00 = 40,00. The package carries the price the sender calculated, not the discount
// in value per piece: the order arrives with both, at the sender's figures, is known for the same
// when it comes again, and its calculation here ("Calculo do pedido") leaves them as they are.
TEST_F(PackageImportTest, ASendersDiscountInValuePerPieceArrivesThoughThePackageDoesNotCarryIt)
{
    TestDatabases senderSet;
    std::unique_ptr<TDMTab> sender = senderSet.dataModule();
    insert(*sender, QStringLiteral("REPRES"), {{"CODIGO", 7}, {"NOME", "Calçados Aurora"}, {"PEDSEQ", 40}});
    addClient(*sender, 160, QStringLiteral("11.222.333/0001-81"));
    addOrder(*sender, 601, 160);
    addItemWithValueDiscount(*sender, 601, 10, 100.0, 1.5);
    calculateAsMade(*sender, 601);
    const auto figures = [](TDMTab &dm, int pedido) {
        const QVariantMap header = rows(dm, QStringLiteral("CAPPED"), pedido).at(0);
        const QVariantMap line = rows(dm, QStringLiteral("IMPPED"), pedido).at(0);
        return QStringList{header.value(QStringLiteral("VALORPEDIDO")).toString(),
                           header.value(QStringLiteral("TOTDES")).toString(),
                           line.value(QStringLiteral("PRECOUNITARIO")).toString(),
                           line.value(QStringLiteral("VALDES")).toString()};
    };
    const QStringList byHand{QStringLiteral("960"), QStringLiteral("40"), QStringLiteral("98.5"),
                             QStringLiteral("1.5")};
    ASSERT_EQ(figures(*sender, 601), byHand) << "as the sender calculated it";

    const PackageContents contents = PackageWriter(*sender).build({PackageOrder{601, QString()}}).contents;
    ASSERT_EQ(import(contents).imported, 1);
    const int local = localNumber(601);
    EXPECT_EQ(figures(target(), local), byHand);
    // Received again as it was: the same order, passed over without a question.
    const PackageImportResult again = import(contents);
    EXPECT_EQ(again.skipped, 1);
    EXPECT_TRUE(dialog.questions.isEmpty()) << dialog.questions.join(QLatin1Char('|')).toStdString();
    calculateAsMade(target(), local);
    EXPECT_EQ(figures(target(), local), byHand) << "calculated here";
}

TEST_F(PackageImportTest, EmptyValuesTheFormatAllowsAreStoredAsAnOrderMadeHereHasThem)
{
    PackageContents contents = package({501, 502});
    QVariantList &header = recordOf(contents.orders, 501);
    for (const char *field : {"COMPRADOR", "OBSERVACAO", "OBSERVACAONOTA", "BORDERO", "CANCELADO", "COTA",
                              "CODIGOTRANSPORTADORA", "VALORENTREGUE", "PEDSEQREP", "DATAPROGRAMACAO", "TABIND"})
        header[fieldAt(contents.orders, field)] = QVariant();
    header[fieldAt(contents.orders, "FRETE")] = QStringLiteral("");
    for (QVariantList &item : contents.items.rows) {
        for (int t = 2; t <= 15; ++t)
            item[fieldAt(contents.items, qPrintable(QStringLiteral("T%1").arg(t)))] = QVariant();
        item[fieldAt(contents.items, "QTDTOTAL")] = QVariant();
    }
    QVariantList &client = recordOf(contents.clients, 152);
    for (const char *field : {"CODVEN", "CODIGOREGIAO", "CODIGOTRANSPORTADORA", "DATACADASTRO"})
        client[fieldAt(contents.clients, field)] = QVariant();

    const PackageImportResult result = import(contents);

    ASSERT_EQ(result.imported, 2) << result.closingMessage().toStdString();
    const QVariantMap stored = rows(target(), QStringLiteral("CAPPED"), localNumber(501)).at(0);
    // A text as sent: none stays none, an empty one empty.
    EXPECT_FALSE(stored.value(QStringLiteral("FRETE")).isNull());
    EXPECT_EQ(stored.value(QStringLiteral("FRETE")).toString(), QString());
    EXPECT_TRUE(stored.value(QStringLiteral("OBSERVACAO")).toByteArray().isEmpty());
    EXPECT_FALSE(stored.value(QStringLiteral("OBSERVACAO")).isNull());
    for (const char *column : {"COMPRADOR", "OBSERVACAONOTA", "PEDSEQREP", "DATAPROGRAMACAO", "TABIND"})
        EXPECT_TRUE(stored.value(QLatin1String(column)).isNull()) << column;
    for (const char *column : {"BORDERO", "CANCELADO", "COTA", "CODIGOTRANSPORTADORA", "VALORENTREGUE"}) {
        EXPECT_FALSE(stored.value(QLatin1String(column)).isNull()) << column;
        EXPECT_EQ(stored.value(QLatin1String(column)).toDouble(), 0.0) << column;
    }
    // The pieces of an item without its total are its sizes', as the order's calculation counts
    // them: the one of T1; the order's, its three items'.
    for (const QVariantMap &item : rows(target(), QStringLiteral("IMPPED"), localNumber(501))) {
        EXPECT_DOUBLE_EQ(item.value(QStringLiteral("T1")).toDouble(), 1) << "sizes stored T1";
        for (int t = 2; t <= 15; ++t)
            EXPECT_EQ(item.value(QStringLiteral("T%1").arg(t)).toDouble(), 0.0) << t;
        EXPECT_EQ(item.value(QStringLiteral("QTDTOTAL")).toDouble(), 1.0);
    }
    EXPECT_EQ(stored.value(QStringLiteral("QTDTOTAL")).toDouble(), 3.0);
    const QVariantMap registered = rows(target(), QStringLiteral("CLIENTE"), 1, QStringLiteral("CODIGO")).at(0);
    for (const char *column : {"CODVEN", "CODIGOREGIAO", "CODIGOTRANSPORTADORA"})
        EXPECT_EQ(registered.value(QLatin1String(column)).toInt(), 0) << column;
    EXPECT_EQ(registered.value(QStringLiteral("DATACADASTRO")).toDate(), QDate::currentDate());
}

// A sender that keeps sizes in single precision writes them with the digits single precision
// leaves (1,1 as 1.10000002384186); the tables keep four decimals, and a size arrives as the
// order window typed it.
TEST_F(PackageImportTest, ANumberSentWithMoreDecimalsThanTheTablesKeepArrivesAtFourDecimals)
{
    PackageContents contents = package({501});
    for (QVariantList &item : contents.items.rows)
        item[fieldAt(contents.items, "T2")] = 1.10000002384186;

    const PackageImportResult result = import(contents);

    ASSERT_EQ(result.imported, 1) << result.closingMessage().toStdString();
    const std::vector<QVariantMap> items = rows(target(), QStringLiteral("IMPPED"), localNumber(501));
    ASSERT_FALSE(items.empty());
    for (const QVariantMap &item : items)
        EXPECT_EQ(item.value(QStringLiteral("T2")).toDouble(), 1.1);
}

// What a column of an order table holds when the packet leaves its field out or sends it
// empty: a text as sent, none or empty (a column that must hold one, ".." for none), an empty
// remark, 0 for a number, and no value in the columns an order made here may leave empty.
QVariant emptyValueOf(const ColumnDef &column, bool leftOut)
{
    static const QStringList leftEmpty{QStringLiteral("PEDSEQREP"), QStringLiteral("DATAPROGRAMACAO"),
                                       QStringLiteral("PRODUTO")};
    if (leftEmpty.contains(column.name.toUpper()))
        return {};
    switch (column.type) {
    case ColumnType::Varchar:
        if (!leftOut)
            return QStringLiteral("");
        return column.notNull ? QVariant(QStringLiteral("..")) : QVariant();
    case ColumnType::TextBlob: return QStringLiteral("");
    case ColumnType::Date: return {};
    default: return 0;
    }
}

// The packets of a package written as another writer writes them: in the records of the
// sender's orders named, one attribute left out, or written empty. The writer puts each record
// on a line of its own.
void rewriteRecords(const QString &folder, Packet packet, const QString &field, bool leftOut, const QList<int> &orders)
{
    QFile file(QDir(folder).filePath(kPackage.packetName(packet)));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    QStringList lines = QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'));
    file.close();
    const QRegularExpression attribute(QStringLiteral("\\s%1=\"[^\"]*\"").arg(field), QRegularExpression::CaseInsensitiveOption);
    for (QString &line : lines) {
        for (const int pedido : orders) {
            if (line.startsWith(QLatin1String("<ROW")) && line.contains(QStringLiteral(" PEDIDO=\"%1\"").arg(pedido)))
                line.replace(attribute, leftOut ? QString() : QStringLiteral(" %1=\"\"").arg(field));
        }
    }
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(lines.join(QLatin1Char('\n')).toUtf8());
}

// Every column of the order tables as another writer may send it: its attribute left out of
// the records, or written empty. Each column empty in an order of its own, all in one package.
TEST_F(PackageImportTest, EveryColumnLeftOutOrEmptyInTheRecordsImportsWithItsEmptyValue)
{
    // What an order cannot go without refuses the package, naming the field: the order's date
    // and value and an item's prices; so do the fields the format itself requires (the keys
    // of the rows) when they have no value.
    const QStringList refused{QStringLiteral("CAPPED.DATAPEDIDO"), QStringLiteral("CAPPED.VALORPEDIDO"),
                              QStringLiteral("IMPPED.PRECOUNITARIO"), QStringLiteral("IMPPED.PRECOTOTAL")};
    // An order without its manufacturer waits for it: passed over, its manufacturer named.
    const QString waits = QStringLiteral("CAPPED.CODIGOFORNECEDOR");
    // An item discount is placed on the items of its product and colour: one that names
    // neither names no item of the order, and stays out as any discount of no item does.
    const QStringList placing{QStringLiteral("PERMUL.PRODUTO"), QStringLiteral("PERMUL.COR")};
    // Columns the import fills itself, whatever the packet holds.
    QStringList ownValues{QStringLiteral("CAPPED.PEDIDO"),           QStringLiteral("CAPPED.PEDIDOREP"),
                          QStringLiteral("CAPPED.PEDIDOVENDEDOR"),   QStringLiteral("CAPPED.CODIGOCLIENTE"),
                          QStringLiteral("CAPPED.CODIGOFORNECEDOR"), QStringLiteral("CAPPED.TABIND"),
                          QStringLiteral("IMPPED.PEDIDO"),           QStringLiteral("IMPPED.FORNECEDOR"),
                          QStringLiteral("PERMUL.PEDIDO")};
    for (const QString &column : kPostingColumns)
        ownValues << QStringLiteral("CAPPED.") + column;
    // And what this computer's calculation of the order's items as they came writes: the
    // order's value, discount, taxes, pieces and cascade text, each item's pieces, line total
    // and discount text.
    for (const char *column : {"VALORPEDIDO", "TOTDES", "TOTIPI", "TOTSUBTRI", "QTDTOTAL", "DESMUL"})
        ownValues << QStringLiteral("CAPPED.") + QLatin1String(column);
    for (const char *column : {"QTDTOTAL", "PRECOTOTAL", "DES"})
        ownValues << QStringLiteral("IMPPED.") + QLatin1String(column);
    // And an item's typed price left out: what was typed is made whole from the unit price the
    // sender stored; the order's discount in value left out comes back from the sender's total
    // where the working-out calls for it (501's 25,00).
    ownValues << QStringLiteral("IMPPED.VALORDIGITADO") << QStringLiteral("CAPPED.VALDESDIG");

    struct Case {
        Packet packet;
        QString table;
        ColumnDef column;
        QString name;
        int pedido; // the sender's number of the order it is tried in
    };
    const std::pair<Packet, QString> tables[] = {{Packet::Orders, QStringLiteral("CAPPED")},
                                                 {Packet::Items, QStringLiteral("IMPPED")},
                                                 {Packet::ItemDiscounts, QStringLiteral("PERMUL")}};
    for (const bool leftOut : {true, false}) {
        SCOPED_TRACE(leftOut ? "left out" : "empty");
        // The cases refused, each in a package of its own; the others in copies of order 501.
        std::vector<Case> importing;
        PackageContents contents = package({501});
        for (const auto &[packet, table] : tables) {
            const std::vector<FieldDef> format = OrderExchangePackage::fields(packet);
            for (const ColumnDef &column : schemaTable(table).columns) {
                const QString name = table + QLatin1Char('.') + column.name.toUpper();
                const auto field = std::find_if(format.begin(), format.end(), [&](const FieldDef &f) {
                    return f.name.compare(column.name, Qt::CaseInsensitive) == 0;
                });
                if (field == format.end())
                    continue; // the packet never carries it (VALDES)
                if (!refused.contains(name) && !(field->required && (leftOut || field->type != FieldType::Text))) {
                    importing.push_back({packet, table, column, name, 1000 + static_cast<int>(importing.size())});
                    continue;
                }
                SCOPED_TRACE(name.toStdString());
                QTemporaryDir work;
                PackageWriter::write(contents, kPackage, work.path());
                rewriteRecords(work.path(), packet, column.name, leftOut, {501});
                QString refusal;
                try {
                    const PackageImportResult result = PackageImport(target(), dialog).ImportaPacotePedidos(kPackage.suffix(), work.path());
                    refusal = result.failure ? result.failure->reason : result.closingMessage();
                } catch (const PackageError &error) {
                    refusal = error.message();
                }
                EXPECT_TRUE(refusal.contains(column.name, Qt::CaseInsensitive)) << refusal.toStdString();
                EXPECT_EQ(count(target(), QStringLiteral("CAPPED")), 0);
            }
        }

        // Order 501 copied once for each case, under the case's number.
        for (const Case &c : importing) {
            for (const Packet packet : {Packet::Orders, Packet::Items, Packet::ItemDiscounts, Packet::OrderDiscounts}) {
                DataPacket &records = contents.packet(packet);
                const int at = fieldAt(records, "PEDIDO");
                const std::size_t sent = records.rows.size();
                for (std::size_t r = 0; r < sent; ++r) {
                    if (records.rows[r].at(at).toInt() != 501)
                        continue;
                    QVariantList copy = records.rows[r];
                    copy[at] = c.pedido;
                    records.rows.push_back(copy);
                    if (!records.rowStates.empty())
                        records.rowStates.push_back(records.rowStates[r]);
                }
            }
        }
        QTemporaryDir work;
        PackageWriter::write(contents, kPackage, work.path());
        for (const Case &c : importing)
            rewriteRecords(work.path(), c.packet, c.column.name, leftOut, {c.pedido});
        const PackageImportResult result = PackageImport(target(), dialog).ImportaPacotePedidos(kPackage.suffix(), work.path());
        ASSERT_FALSE(result.failure) << result.failure->reason.toStdString();
        EXPECT_EQ(result.skipped, 1) << "the order without its manufacturer";

        for (const Case &c : importing) {
            SCOPED_TRACE(c.name.toStdString());
            const int local = localNumber(c.pedido);
            if (c.name == waits) {
                EXPECT_EQ(local, 0);
                EXPECT_TRUE(dialog.notices.join(QLatin1Char('|')).contains(QStringLiteral("NÃO ENCONTRADA")));
                continue;
            }
            ASSERT_NE(local, 0);
            const std::vector<QVariantMap> stored = rows(target(), c.table, local);
            EXPECT_EQ(stored.size(), placing.contains(c.name) ? 0u : rows(source(), c.table, 501).size());
            if (ownValues.contains(c.name))
                continue;
            const QVariant expected = emptyValueOf(c.column, leftOut);
            for (const QVariantMap &row : stored) {
                const QVariant value = row.value(c.column.name.toUpper());
                EXPECT_EQ(value.isNull(), expected.isNull()) << value.toString().toStdString();
                if (!expected.isNull()) {
                    EXPECT_EQ(value.typeId() == QMetaType::QByteArray ? QString::fromUtf8(value.toByteArray()) : value.toString(),
                              expected.toString());
                }
            }
        }
        for (const char *emptied : {"PERMUL", "PERMULFIN", "IMPPED", "CAPPED"})
            Statement(target().DalmorQuib, QStringLiteral("delete from %1").arg(QLatin1String(emptied))).exec();
    }
}

// A database made by another program may keep a table's key by a unique index rather than by a
// constraint: the engine then says so in other words, and by the same kind of code.
void keepItemKeyByUniqueIndex(TDMTab &dm)
{
    FbConnection &db = dm.DalmorQuib;
    const QString constraint =
        firstValue(db, QStringLiteral("select trim(RDB$CONSTRAINT_NAME) from RDB$RELATION_CONSTRAINTS "
                                      "where RDB$RELATION_NAME = 'IMPPED' and RDB$CONSTRAINT_TYPE = 'PRIMARY KEY'"))
            .toString();
    for (const QString &ddl : {QStringLiteral("alter table IMPPED drop constraint %1").arg(constraint),
                               QStringLiteral("create unique index IMPPED_CHAVE on IMPPED "
                                              "(PEDIDO, FORNECEDOR, CLASSE, SEQUSUARIO, COR, SEQ)")}) {
        FbTransaction transaction(db);
        Statement(db, ddl).exec();
        transaction.commit();
    }
}

PackageContents PackageImportTest::packageWithDuplicateItemKey()
{
    PackageContents contents = package({502, 501, 503});
    std::vector<int> items501;
    for (std::size_t i = 0; i < contents.items.rows.size(); ++i) {
        if (contents.items.rows[i][0].toInt() == 501)
            items501.push_back(static_cast<int>(i));
    }
    EXPECT_EQ(items501.size(), 3u);
    if (items501.size() == 3)
        for (int column = 1; column <= 5; ++column) // FORNECEDOR, CLASSE, SEQUSUARIO, COR, SEQ
            contents.items.rows[items501[2]][column] = contents.items.rows[items501[0]][column];
    return contents;
}

TEST_F(PackageImportTest, AnOrderThatCannotBeStoredStoresNothingOfThePackage)
{
    // The engine refuses 501's third item, after 502 went in.
    const PackageImportResult result = import(packageWithDuplicateItemKey());

    EXPECT_EQ(result.imported, 0);
    EXPECT_EQ(result.skipped, 0);
    EXPECT_EQ(result.failed, 3);
    ASSERT_TRUE(result.failure);
    EXPECT_EQ(result.failure->pedido, 501);
    EXPECT_TRUE(result.failure->reason.startsWith(QStringLiteral("item 3: o pacote está danificado: a mesma chave aparece")))
        << result.failure->reason.toStdString();
    EXPECT_FALSE(result.failure->reason.contains(concurrentWriteMessage())) << "damage is no race to try again";
    EXPECT_TRUE(result.orders.isEmpty());
    const QString message = result.closingMessage();
    EXPECT_TRUE(message.startsWith(QStringLiteral("PEDIDOS IMPORTADOS: 0 - NÃO IMPORTADOS: 0 - COM ERRO: 3\r\n"
                                                  "PEDIDO 501 NÃO GRAVADO: item 3")))
        << message.toStdString();
    EXPECT_TRUE(message.endsWith(QStringLiteral("NADA DESTE ARQUIVO FOI GRAVADO; ELE FOI MANTIDO PARA SER IMPORTADO DE NOVO.")));
    for (const char *table : {"CAPPED", "IMPPED", "PERMUL", "PERMULFIN", "CLIENTE", "CONTPED"})
        EXPECT_EQ(count(target(), QLatin1String(table)), 0) << table;
    EXPECT_EQ(firstValue(target().DalmorQuibTransFB, QStringLiteral("select PEDSEQ from REPRES where CODIGO = 7")).toInt(), 40);
}

// The package's commit cut short once both databases accepted it (the master-data database cannot
// write its part, not even through a new attachment): its orders are kept and counted as imported,
// and the closing notice says when the rest is written, never that nothing of the file was. What
// the next start runs first writes it: the orders and their reserved numbers agree.
TEST_F(PackageImportTest, ACommitCutShortKeepsTheOrdersAndSaysWhenTheRestIsWritten)
{
    TDMTab &dm = target();
    PackageImportResult result;
    {
        const CommitRefusal refusal(dm.DalmorQuibTransFB.database(), -1);
        result = import(package({501, 503}));
    }
    EXPECT_FALSE(result.failure);
    EXPECT_EQ(result.imported, 2);
    EXPECT_TRUE(result.unfinishedCommit.startsWith(
        QStringLiteral("As alterações foram gravadas no banco de dados %1, mas a gravação no banco de dados %2 foi "
                       "interrompida antes de terminar: ela será concluída quando o sistema for aberto de novo; até lá o "
                       "que ela alterou ali não pode ser lido.")
            .arg(dm.DalmorQuib.database(), dm.DalmorQuibTransFB.database())))
        << result.unfinishedCommit.toStdString();
    const QString message = result.closingMessage();
    EXPECT_TRUE(message.contains(result.unfinishedCommit)) << message.toStdString();
    EXPECT_FALSE(message.contains(QStringLiteral("NADA DESTE ARQUIVO"))) << message.toStdString();

    for (FbConnection *db : {&dm.DalmorQuib, &dm.DalmorQuibTransFB, &dm.DalmorLocalFB})
        db->close();
    EXPECT_TRUE(settleInterruptedCommits({&dm.DalmorQuib, &dm.DalmorQuibTransFB, &dm.DalmorLocalFB}).empty());
    ASSERT_EQ(result.orders.size(), 2);
    for (const int pedido : result.orders) {
        EXPECT_EQ(firstValue(dm.DalmorQuib, QStringLiteral("select count(*) from CAPPED where PEDIDO = ?"), {pedido}), 1);
        EXPECT_EQ(firstValue(dm.DalmorQuibTransFB, QStringLiteral("select count(*) from CONTPED where PEDIDO = ?"), {pedido}),
                  1);
    }
}

TEST_F(PackageImportTest, AKeyTakenTwiceIsDamageAlsoWhereAUniqueIndexKeepsTheKey)
{
    keepItemKeyByUniqueIndex(target());
    const PackageImportResult result = import(packageWithDuplicateItemKey());
    ASSERT_TRUE(result.failure);
    EXPECT_TRUE(result.failure->reason.startsWith(QStringLiteral("item 3: o pacote está danificado: a mesma chave aparece")))
        << result.failure->reason.toStdString();
    EXPECT_EQ(count(target(), QStringLiteral("CAPPED")), 0);
}

TEST_F(PackageImportTest, ADamagedRecordRefusesThePackageBeforeAnythingIsAsked)
{
    // 502 was imported before (a question would come), 503 has no date.
    addTypedOrder(target(), 80, kLocalClient, {{"PEDIDOVENDEDOR", 502}});
    PackageContents contents = package();
    recordOf(contents.orders, 503)[fieldAt(contents.orders, "DATAPEDIDO")] = QVariant();

    const PackageImportResult result = import(contents);

    ASSERT_TRUE(result.failure);
    EXPECT_EQ(result.failure->pedido, 503);
    EXPECT_TRUE(result.failure->reason.contains(QStringLiteral("DATAPEDIDO"))) << result.failure->reason.toStdString();
    EXPECT_EQ(result.failed, 3);
    EXPECT_TRUE(dialog.questions.isEmpty());
    EXPECT_TRUE(dialog.notices.isEmpty());
    EXPECT_EQ(count(target(), QStringLiteral("CAPPED")), 1);
    EXPECT_EQ(count(target(), QStringLiteral("CLIENTE")), 1) << "only the local order's";

    // An order twice in one package is damage too.
    PackageContents twice = package({502});
    twice.orders.rows.push_back(twice.orders.rows.front());
    const PackageImportResult refused = import(twice);
    ASSERT_TRUE(refused.failure);
    EXPECT_EQ(refused.failure->pedido, 502);
}

TEST_F(PackageImportTest, AnOrderWithoutItsValueOrAnItemWithoutItsPriceRefusesThePackageNamingBoth)
{
    const struct {
        Packet packet;
        const char *field;
    } cases[] = {{Packet::Orders, "VALORPEDIDO"}, {Packet::Items, "PRECOUNITARIO"}, {Packet::Items, "PRECOTOTAL"}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.field);
        PackageContents contents = package({501, 503});
        DataPacket &packet = c.packet == Packet::Orders ? contents.orders : contents.items;
        recordOf(packet, 503)[fieldAt(packet, c.field)] = QVariant();

        const PackageImportResult result = import(contents);

        ASSERT_TRUE(result.failure);
        EXPECT_EQ(result.failure->pedido, 503);
        EXPECT_TRUE(result.failure->reason.contains(QLatin1String(c.field))) << result.failure->reason.toStdString();
        EXPECT_EQ(result.imported, 0);
        for (const char *table : {"CAPPED", "IMPPED", "CLIENTE"})
            EXPECT_EQ(count(target(), QLatin1String(table)), 0) << table;
    }
}

TEST_F(PackageImportTest, AReplacedOrderInvoicedOrLoadedIsNotReplacedAndIsNamed)
{
    const struct {
        const char *table;
        QVariantMap row;
        const char *why;
    } cases[] = {
        {"NFPED", {{"REP", 7}, {"NF", "123"}, {"PEDIDO", 80}, {"VALOR", 10.0}, {"DATAPEDIDO", QDate(2026, 12, 1)},
                   {"COMISSAODIGITADA", 0.0}, {"DATAFATURAMENTO", QDate(2026, 12, 2)}, {"CODCLI", kLocalClient}},
         "faturamento"},
        {"LOTEEFETIVADO", {{"ID", 1}, {"Pedido", 80}, {"Produto", "BOTA-1"}, {"Lote", "L1"}}, "CARGA"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.table);
        for (const char *table : {"IMPPED", "CAPPED", "NFPED", "LOTEEFETIVADO"})
            Statement(target().DalmorQuib, QStringLiteral("delete from %1").arg(QLatin1String(table))).exec();
        dialog.notices.clear();
        dialog.questions.clear();
        addEarlierImportOf502(80, {{"VALORPEDIDO", 1.0}});
        insert(target(), QLatin1String(c.table), c.row);

        const PackageImportResult result = import(package({502}));

        EXPECT_EQ(result.imported, 0);
        ASSERT_EQ(result.skips.size(), 1);
        EXPECT_EQ(result.skips[0].cause, PackageImportSkip::Cause::Settled);
        EXPECT_FALSE(result.awaitsMend());
        EXPECT_TRUE(dialog.questions.isEmpty()) << "nothing to ask: it cannot be replaced";
        ASSERT_EQ(dialog.notices.size(), 2);
        EXPECT_TRUE(dialog.notices[1].startsWith(QStringLiteral("PEDIDO: 502 - O PEDIDO 80 QUE ELE SUBSTITUIRIA")));
        EXPECT_TRUE(dialog.notices[1].contains(QLatin1String(c.why))) << dialog.notices[1].toStdString();
        EXPECT_TRUE(result.closingMessage().contains(QStringLiteral("PEDIDO 502 NÃO IMPORTADO: JÁ IMPORTADO COMO PEDIDO 80")));
        EXPECT_DOUBLE_EQ(rows(target(), QStringLiteral("CAPPED"), 80).at(0).value(QStringLiteral("VALORPEDIDO")).toDouble(), 1.0);
    }
}

TEST_F(PackageImportTest, AnOrderOfAClientWithoutTaxNumberStoredOnTheFirstPassIsPassedOverTheNextTime)
{
    // 502's client has no CNPJ; 501 waits for its manufacturer, so the package is received again.
    const QString none = QStringLiteral("00.000.000/0000-00");
    PackageContents contents = package({501, 502});
    recordOf(contents.orders, 502)[fieldAt(contents.orders, "CNPJCli")] = none;
    recordOf(contents.clients, 153)[fieldAt(contents.clients, "CGC")] = none;
    recordOf(contents.orders, 501)[fieldAt(contents.orders, "CODIGOFORNECEDOR")] = 99;

    const PackageImportResult first = import(contents);
    ASSERT_EQ(first.imported, 1) << first.closingMessage().toStdString();
    ASSERT_TRUE(first.awaitsMend());
    EXPECT_EQ(count(target(), QStringLiteral("CLIENTE")), 1);

    insert(target(), QStringLiteral("REPRES"), {{"CODIGO", 99}, {"NOME", "Nova"}, {"PEDSEQ", 0}});
    dialog.questions.clear();
    const PackageImportResult again = import(contents);
    EXPECT_EQ(again.imported, 1) << again.closingMessage().toStdString();
    EXPECT_TRUE(dialog.questions.isEmpty());
    EXPECT_TRUE(again.closingMessage().endsWith(QStringLiteral("JÁ ESTAVAM NA BASE OS PEDIDOS: 502"))) << again.closingMessage().toStdString();
    EXPECT_EQ(count(target(), QStringLiteral("CLIENTE")), 2) << "502's client once, 501's now";
    EXPECT_EQ(firstValue(target().DalmorQuib, QStringLiteral("select count(*) from CAPPED where PEDIDOVENDEDOR = 502")).toInt(), 1);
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
            EXPECT_EQ(text, PackageImport::likelyDuplicateQuestion(80));
            offeredCancel = withCancel;
            return answer;
        });
        EXPECT_EQ(screen.confirma(PackageImport::likelyDuplicateQuestion(80)), imports);
        EXPECT_TRUE(offeredCancel);
    }
    setQuestionHandler({});
}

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

    ASSERT_TRUE(result.failure);
    EXPECT_EQ(result.failure->pedido, 501);
    EXPECT_EQ(result.failure->reason, QStringLiteral("capa: ") + concurrentWriteMessage());
    EXPECT_EQ(result.imported, 0) << "nothing of the package is stored; it is kept to be imported again";
    EXPECT_EQ(localNumber(501), 0);
    EXPECT_EQ(localNumber(502), 0);
}

} // namespace
} // namespace repquib::testing
