// A sales person's laptop and the central office with its application server, each set up as an
// agency sets one up: the laptop's orders go up in exchange packages through the cloud folder, and
// come back in the laptop's pull from the server ("ATUALIZAR" of window 105). Texts in characters
// the package's code page lacks (its memos: an order's remark, a client's remark and references)
// are named at sending and stay whole on the laptop; an order sent and not received yet stays.
#include "data/dmtab.h"
#include "data/statement.h"
#include "exchange/central_send.h"
#include "exchange/dropbox_destination.h"
#include "exchange/order_reception.h"
#include "exchange/orders_from_central.h"
#include "exchange/reception_sources.h"
#include "exchange/remote_update/update_folder.h"
#include "exchange/remote_update/update_import.h"
#include "exchange/remote_update/update_publication.h"
#include "exchange/remote_update/update_records.h"
#include "exchange/server_link/external_update.h"
#include "exchange/server_link/server_methods.h"
#include "orders/central_order_mark.h"
#include "orders/client_history.h"
#include "orders/order_deletion.h"
#include "platform/rest_client.h"
#include "platform/windows1252.h"
#include "registrations/client_record.h"
#include "registrations/own_company.h"
#include "tests/exchange/local_firebird_server.h"
#include "tests/exchange/scripted_import_dialog.h"
#include "tests/look_alike_clients.h"
#include "tests/patience.h"
#include "tests/realistic/realistic_installation.h"
#include "tests/server_link/central_server.h"
#include "tests/spreadsheets/client_sheet.h"

#include <QDir>
#include <QFileInfo>
#include <QSettings>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cmath>

namespace repquib::testing {

namespace {

// An order's figures as a computer keeps them: its header's value, discount, IPI and pieces, and its
// lines' totals in item order, to four places.
QString figuresOf(TDMTab &dm, int pedido)
{
    Statement header(dm.DalmorQuib, QStringLiteral("select VALORPEDIDO, TOTDES, TOTIPI, QTDTOTAL from CAPPED where PEDIDO = ?"));
    header.exec({pedido});
    if (!header.next())
        return QStringLiteral("(sem o pedido %1)").arg(pedido);
    QStringList figures;
    for (int column = 0; column < 4; ++column)
        figures << QString::number(std::llround(header.value(column).toDouble() * 10000));
    header.close();
    Statement items(dm.DalmorQuib, QStringLiteral("select PRECOTOTAL from IMPPED where PEDIDO = ? order by ITEM"));
    items.exec({pedido});
    while (items.next())
        figures << QString::number(std::llround(items.value(0).toDouble() * 10000));
    return figures.join(QLatin1Char(' '));
}

// A client of the laptop as the client window stores it: names in the full width of their columns
// (80 and 50 characters) and remarks in the scripts the agency's clients write them in.
const QString kAthensName = QStringLiteral("ΑΘΗΝΑ 0002 ΥΠΟΔΗΜΑΤΑ ΚΑΙ ΕΝΔΥΜΑΤΑ ΑΝΩΝΥΜΗ ΕΜΠΟΡΙΚΗ ΕΤΑΙΡΕΙΑ ΘΕΣΣΑΛΟΝΙΚΗΣ ΚΕΝΤΡΟΥ");
const QString kAthensTrade = QStringLiteral("ΑΘΗΝΑ 0002 ΥΠΟΔΗΜΑΤΑ ΘΕΣΣΑΛΟΝΙΚΗ ΚΕΝΤΡΟ ΠΛΑΤΕΙΑ ΑΡ");
const QString kClientRemark = QStringLiteral("ΠΑΡΑΔΟΣΗ ΜΟΝΟ ΤΟ ΠΡΩΙ\n東京 倉庫 2 階\nЗВОНИТЬ ЗАРАНЕЕ, НЕ ПОЗЖЕ 9:00");
const QString kTradeReference = QStringLiteral("大阪屋 MODA MASCULINA - ÓTIMO PAGADOR");
const QString kAgentReference = QStringLiteral("ΓΝΩΡΙΜΙΑ ΑΠΟ ΤΟ 2010");
// The order's remark, as typed in the order window's remark field.
const QString kOrderRemark = QStringLiteral("W0002 ΑΘΗΝΑ ΘΕΣΣΑΛΟΝΙΚΗ ΑΘΗΝΑ\nENTREGAR NA LOJA 東京 ATÉ 15/04");

QString textOf(TDMTab &dm, const QString &select, const QVariant &key)
{
    return SharedQuery::textOf(Statement(dm.DalmorQuib, select).scalar({key}));
}

} // namespace

// The figures of every order a computer holds, sorted.
QStringList everyOrdersFigures(TDMTab &dm)
{
    Statement orders(dm.DalmorQuib, QStringLiteral("select PEDIDO from CAPPED"));
    orders.exec();
    QList<int> numbers;
    while (orders.next())
        numbers << orders.value(0).toInt();
    orders.close();
    QStringList figures;
    for (int pedido : numbers)
        figures << figuresOf(dm, pedido);
    figures.sort();
    return figures;
}

class PullRoad : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(replicaServer.started()) << replicaServer.startError().toStdString();
        QSettings settings(QStringLiteral("RepQuib"), QStringLiteral("RepQuib"));
        settings.setValue(QStringLiteral("Replica/Porta"), replicaServer.port());
        settings.setValue(QStringLiteral("Replica/Usuario"), LocalFirebirdServer::kUser);
        settings.setValue(QStringLiteral("Replica/Senha"), LocalFirebirdServer::kPassword);
        const QString replicaFolder = QFileInfo(replicaSet.path(Database::MasterData)).absolutePath();
        laptopData.changeOwnCompany([&replicaFolder](OwnCompany &company) { company.PastaReplica = replicaFolder; });
        ASSERT_TRUE(QDir(cloud.path()).mkpath(QStringLiteral("PEDIDOS")));
    }

    void TearDown() override
    {
        laptop->FDConnectionReplicadoAmazon.close();
        QSettings(QStringLiteral("RepQuib"), QStringLiteral("RepQuib")).remove(QStringLiteral("Replica"));
    }

    QString ordersFolder() const { return QDir(cloud.path()).filePath(QStringLiteral("PEDIDOS")); }

    // The laptop sends the orders through the cloud folder, as its window 047 does.
    SendResult send(const QList<int> &orders) { return sendFrom(*laptop, orders); }

    // A computer sends its orders through the cloud folder, as its window 047 does.
    SendResult sendFrom(TDMTab &computer, const QList<int> &orders)
    {
        QList<PackageOrder> list;
        for (int pedido : orders)
            list << PackageOrder{pedido, QString()};
        DropboxDestination destination(ordersFolder());
        return sendOrdersToCentral(computer, list, destination, laptopWork.path(),
                                   QDateTime(QDate(2026, 3, 20), QTime(10, 0, 0)));
    }

    // The central office receives what waits in the cloud folder; its numbers of the orders stored.
    // The central office receives what waits in the orders folder, answering its questions so.
    QList<int> receive(bool answer = true)
    {
        ScriptedImportDialog dialog;
        dialog.answer = answer;
        OrderReception reception(central.office(), dialog, centralWork.path());
        reception.prepare();
        FolderReceptionSource source(ordersFolder());
        QList<int> stored;
        for (const ReceivedArchive &archive : reception.receive(source, OrderReception::ImportedBefore::Remove).archives)
            stored << archive.import.orders;
        return stored;
    }

    // The laptop's "ATUALIZAR" of window 105 for its sales person, from the first of March.
    QString pull()
    {
        if (!serverReady) {
            central.addMasterDataTables();
            central.publishMasterData();
            serverReady = true;
        }
        if (!central.start())
            return central.startError();
        RestConnection connection;
        connection.settings.host = QStringLiteral("127.0.0.1");
        connection.settings.port = central.port();
        connection.settings.connectTimeoutMs = kPatienceMs;
        connection.settings.replyTimeoutMs = kPatienceMs;
        TServerMethods1Client proxy(connection);
        ExternalUpdate run(*laptop, proxy, {}, {});
        run.setQuestion([this](const QString &question) {
            questions << question;
            return !yesTo.isEmpty() && question.contains(yesTo);
        });
        const QString closing = run.run(QString::number(laptopData.salesPerson()), QStringLiteral("01/03/2026"),
                                        QDate(2026, 3, 31));
        central.stop();
        return closing;
    }

    // The central office publishes the laptop's sales person's update of March in the cloud
    // folder, as its window 046 does; the path of the file written.
    QString publish()
    {
        TDMTab &office = central.office();
        const int code = centralData.salesPerson();
        const QString name = Statement(office.DalmorQuibTransFB, QStringLiteral("select NOME from VENDEDOR where CODIGO = ?"))
                                 .scalar({code})
                                 .toString();
        const QString entry = salesPersonEntry(code, name);
        UpdatePublisher publisher(office, cloud.path());
        publisher.setSectionWriters(salesPersonFileWriters());
        const PublicationReport report =
            publisher.publish({entry, false, false, QStringLiteral("01/03/2026"), QStringLiteral("31/03/2026")});
        EXPECT_EQ(report.result, PublicationResult::Published) << report.error.toStdString();
        return updateFilePath(cloud.path(), updateFileNameFor(entry));
    }

    // The laptop takes the update file ("ATUALIZAR VENDEDOR"), saying No to every question.
    UpdateImportResult takeUpdate(const QString &file)
    {
        return ImportaAtualizacaoRemota(*laptop, file, {}, [this](const QString &question) {
            questions << question;
            return false;
        });
    }

    // The central office takes an order of the thousand for the sales person's client, as its
    // order window does.
    int centralTakes(double pieces)
    {
        RealisticOrder order = centralData.orderOfAThousand(RealisticInstallation::kSharingCode,
                                                            RealisticInstallation::cashCondition());
        order.items[0].quantity = pieces;
        return centralData.addOrder(order);
    }

    // The laptop's copy of the central office's order: the order of its client, day and pieces.
    int laptopCopyOf(int pieces)
    {
        return Statement(laptop->DalmorQuib, QStringLiteral("select max(PEDIDO) from CAPPED where QTDTOTAL = ?"))
            .scalar({pieces})
            .toInt();
    }

    // The laptop takes an order of the thousand, with its pieces, as its order window does.
    int take(double pieces)
    {
        RealisticOrder order = laptopData.orderOfAThousand(RealisticInstallation::kSharingCode,
                                                           RealisticInstallation::cashCondition());
        order.items[0].quantity = pieces;
        return laptopData.addOrder(order);
    }

    LocalFirebirdServer replicaServer;
    TestDatabases replicaSet;
    TestDatabases laptopSet;
    std::unique_ptr<TDMTab> laptop = laptopSet.dataModule();
    RealisticInstallation laptopData{*laptop};
    CentralServer central;
    RealisticInstallation centralData{central.office()};
    QTemporaryDir cloud;
    QTemporaryDir laptopWork;
    QTemporaryDir centralWork;
    QStringList questions;
    QString yesTo; // the pull's questions holding it are answered Yes, the others No
    void twoLaptopsOrdersOfOneNumber(bool storedBeside);
    void twoLaptopsOrdersOfOneNumberForOneClient(bool storedBeside);
    bool serverReady = false;
};

// The laptop registers ΑΘΗΝΑ with remarks in Greek, Chinese and Cyrillic and takes its order with
// a Greek remark. The send names each memo that goes with "?" and what the central office
// receives; the central office holds the memos so, the names whole. The pull brings the order and
// the client back from the server: the laptop keeps both whole.
TEST_F(PullRoad, ThePackageNamesWhatItCannotCarryAndThePullKeepsTheLaptopsTextsWhole)
{
    ASSERT_EQ(kAthensName.size(), 80);
    ASSERT_EQ(kAthensTrade.size(), 50);
    const int client = laptopData.addClient(kAthensName, kAthensTrade, RealisticInstallation::cnpj(45678912),
                                            {{QStringLiteral("OBSERVACAO"), kClientRemark},
                                             {QStringLiteral("REFERENCIACOMERCIAL"), kTradeReference},
                                             {QStringLiteral("REFERENCIAREPRESENTANTE"), kAgentReference}});
    RealisticOrder order = laptopData.orderOfAThousand(RealisticInstallation::kSharingCode,
                                                       RealisticInstallation::cashCondition());
    order.client = client;
    const int pedido = laptopData.addOrder(order);
    ASSERT_TRUE(ClientHistory(*laptop).takeOverRemark(pedido, kOrderRemark));

    const SendResult sent = send({pedido});
    ASSERT_EQ(sent.sent, QList<int>{pedido});
    QStringList named;
    for (const PackageChangedText &text : sent.changed)
        named << QStringLiteral("%1 %2 %3 %4").arg(text.packet, text.field).arg(text.pedido).arg(text.client);
    EXPECT_EQ(named, (QStringList{QStringLiteral("Cliente OBSERVACAO %1 %2").arg(pedido).arg(client),
                                  QStringLiteral("Cliente REFERENCIACOMERCIAL %1 %2").arg(pedido).arg(client),
                                  QStringLiteral("Cliente REFERENCIAREPRESENTANTE %1 %2").arg(pedido).arg(client),
                                  QStringLiteral("Capa OBSERVACAO %1 0").arg(pedido)}));
    const QString notice = sent.withNotes(QStringLiteral("PEDIDO(S) ENVIADO(S)"));
    EXPECT_TRUE(notice.contains(QStringLiteral("PEDIDO %1 ENVIADO COM \"?\" NO LUGAR DOS CARACTERES QUE O PACOTE NÃO LEVA NO "
                                               "CAMPO OBSERVACAO DE \"Capa\": A CENTRAL RECEBE \"W0002 ????? ??????????? "
                                               "????? ENTREGAR NA LOJA ?? ATÉ 15/04\" - NESTE COMPUTADOR O TEXTO FICA INTEIRO")
                                    .arg(pedido)))
        << notice.toStdString();
    EXPECT_TRUE(notice.contains(QStringLiteral("CLIENTE %1 (PEDIDO %2) ENVIADO COM \"?\" NO LUGAR DOS CARACTERES QUE O PACOTE "
                                               "NÃO LEVA NO CAMPO REFERENCIACOMERCIAL DE \"Cliente\": A CENTRAL, SE AINDA NÃO "
                                               "O TEM, RECEBE \"??? MODA MASCULINA - ÓTIMO PAGADOR\"")
                                    .arg(client)
                                    .arg(pedido)))
        << notice.toStdString();
    EXPECT_TRUE(sent.noticeStaysUntilClosed());

    const QList<int> received = receive();
    ASSERT_EQ(received.size(), 1);
    TDMTab &office = central.office();
    const int officeClient = Statement(office.DalmorQuib, QStringLiteral("select CODIGOCLIENTE from CAPPED where PEDIDO = ?"))
                                 .scalar({received[0]})
                                 .toInt();
    // What the format carries: the names whole, the memos in the code page.
    EXPECT_EQ(textOf(office, QStringLiteral("select NOME from CLIENTE where CODIGO = ?"), officeClient), kAthensName);
    EXPECT_EQ(textOf(office, QStringLiteral("select OBSERVACAO from CAPPED where PEDIDO = ?"), received[0]),
              throughWindows1252(kOrderRemark));
    EXPECT_EQ(textOf(office, QStringLiteral("select OBSERVACAO from CLIENTE where CODIGO = ?"), officeClient),
              throughWindows1252(kClientRemark));

    const QString closing = pull();
    EXPECT_TRUE(closing.startsWith(QStringLiteral("PROCESSO EFETIVADO!!!\nPEDIDOS RECEBIDOS: 1 - NÃO RECEBIDOS: 0")))
        << closing.toStdString();
    EXPECT_TRUE(questions.isEmpty()) << questions.join('\n').toStdString();
    const int copy = Statement(laptop->DalmorQuib, QStringLiteral("select PEDIDO from CAPPED where PEDIDOVENDEDOR = ?"))
                         .scalar({pedido})
                         .toInt();
    ASSERT_NE(copy, 0) << "the central office's copy of the laptop's order";
    EXPECT_EQ(textOf(*laptop, QStringLiteral("select OBSERVACAO from CAPPED where PEDIDO = ?"), copy), kOrderRemark);
    EXPECT_EQ(textOf(*laptop, QStringLiteral("select NOME from CLIENTE where CODIGO = ?"), officeClient), kAthensName);
    EXPECT_EQ(textOf(*laptop, QStringLiteral("select NOMEFAN from CLIENTE where CODIGO = ?"), officeClient), kAthensTrade);
    EXPECT_EQ(textOf(*laptop, QStringLiteral("select OBSERVACAO from CLIENTE where CODIGO = ?"), officeClient), kClientRemark);
    EXPECT_EQ(textOf(*laptop, QStringLiteral("select REFERENCIACOMERCIAL from CLIENTE where CODIGO = ?"), officeClient),
              kTradeReference);
    EXPECT_EQ(textOf(*laptop, QStringLiteral("select REFERENCIAREPRESENTANTE from CLIENTE where CODIGO = ?"), officeClient),
              kAgentReference);
}

// The laptop sends two orders of the period; the central office receives the first package
// only. The pull brings the first back as the central office's copy, with its figures, and leaves
// the second as it is, named, sent but not at the server yet: no order the laptop sent is gone.
// Once the central office has received it, the next pull brings it back too.
TEST_F(PullRoad, AnOrderSentAndNotReceivedYetStaysThroughThePullUntilItsCopyComes)
{
    const int received = take(12);
    const int waiting = take(19);
    const QString receivedFigures = figuresOf(*laptop, received);
    const QString waitingFigures = figuresOf(*laptop, waiting);
    ASSERT_EQ(send({received}).sent, QList<int>{received});
    const QList<int> atTheOffice = receive();
    ASSERT_EQ(atTheOffice.size(), 1);
    ASSERT_EQ(send({waiting}).sent, QList<int>{waiting});

    const QString closing = pull();
    EXPECT_TRUE(closing.startsWith(QStringLiteral("PROCESSO EFETIVADO!!!\nPEDIDOS RECEBIDOS: 1 - NÃO RECEBIDOS: 0")))
        << closing.toStdString();
    EXPECT_TRUE(closing.endsWith(QStringLiteral("PEDIDO %1 DESTE COMPUTADOR, ENVIADO PARA A CENTRAL, FICA COMO ESTÁ: A "
                                                "ATUALIZAÇÃO AINDA NÃO O TRAZ DE VOLTA")
                                     .arg(waiting)))
        << closing.toStdString();
    EXPECT_TRUE(questions.isEmpty()) << questions.join('\n').toStdString();
    const auto copyOf = [this](int sent) {
        return Statement(laptop->DalmorQuib, QStringLiteral("select PEDIDO from CAPPED where PEDIDOVENDEDOR = ?"))
            .scalar({sent})
            .toInt();
    };
    EXPECT_EQ(figuresOf(*laptop, copyOf(received)), receivedFigures);
    EXPECT_EQ(figuresOf(*laptop, waiting), waitingFigures) << "still this computer's own, as sent";

    ASSERT_EQ(receive().size(), 1);
    pull();
    EXPECT_NE(copyOf(waiting), 0);
    EXPECT_EQ(figuresOf(*laptop, copyOf(waiting)), waitingFigures);
    EXPECT_EQ(figuresOf(*laptop, copyOf(received)), receivedFigures);
}

// The central office takes its own order for the laptop's client, manufacturer and sales person,
// of the day the laptop then takes its own order, not sent yet, under the same number. The pull
// asks whether to give the laptop's order up; kept, it stays as typed, and the central office's
// order comes beside it under the next free number, known by the central office's and named: at
// this pull and the next, both are on the laptop with their figures, and neither is asked about
// twice in one pull.
TEST_F(PullRoad, TheCentralOfficesOrderOfANumberTheLaptopsUnsentOrderHoldsComesBesideTheOneKept)
{
    RealisticOrder centralOrder = centralData.orderOfAThousand(RealisticInstallation::kSharingCode,
                                                               RealisticInstallation::cashCondition());
    centralOrder.items[0].quantity = 12;
    const int atTheOffice = centralData.addOrder(centralOrder);
    const int own = take(7);
    ASSERT_EQ(own, atTheOffice) << "the same number on both computers";
    const QString ownFigures = figuresOf(*laptop, own);
    const QString officeFigures = figuresOf(central.office(), atTheOffice);
    ASSERT_NE(ownFigures, officeFigures);
    const int beside = own + 1;
    const QString placed = QStringLiteral("PEDIDO %1 DA CENTRAL GRAVADO NESTE COMPUTADOR COMO PEDIDO %2: O NÚMERO %1 É DO "
                                          "PEDIDO %1 DESTE COMPUTADOR, AINDA NÃO ENVIADO PARA A CENTRAL")
                               .arg(atTheOffice)
                               .arg(beside);

    for (const char *round : {"first pull", "next pull"}) {
        SCOPED_TRACE(round);
        questions.clear();
        const QString closing = pull();
        EXPECT_TRUE(closing.startsWith(QStringLiteral("PROCESSO EFETIVADO!!!\nPEDIDOS RECEBIDOS: 1 - NÃO RECEBIDOS: 0")))
            << closing.toStdString();
        EXPECT_TRUE(closing.endsWith(placed)) << closing.toStdString();
        EXPECT_EQ(questions, QStringList{unsentOrdersQuestion({own})});
        EXPECT_EQ(figuresOf(*laptop, own), ownFigures) << "the laptop's own, as typed";
        EXPECT_EQ(Statement(laptop->DalmorQuib, QStringLiteral("select BORDERO from CAPPED where PEDIDO = ?")).scalar({own}).toInt(),
                  0)
            << "still to be sent";
        EXPECT_EQ(figuresOf(*laptop, beside), officeFigures) << "the central office's";
        EXPECT_EQ(Statement(laptop->DalmorQuib, QStringLiteral("select NUMEROCENTRAL from PEDCENNUM where PEDIDO = ?"))
                      .scalar({beside})
                      .toInt(),
                  atTheOffice);
        EXPECT_EQ(Statement(laptop->DalmorQuib, QStringLiteral("select count(*) from CAPPED")).scalar().toInt(), 2);
    }
}

// A second laptop takes orders for the same sales person (its clients came from the first one's
// client workbook) and numbers them from 1 too: its order 1, of manufacturer 4, is at the central
// office when the laptop's own order 1, of manufacturer 3, is sent and not received yet. Neither
// the pull nor the update file takes the other laptop's order for the laptop's own: the laptop's
// stays as sent, named, and the central office's comes beside it under the next number, known by
// the central office's; once the central office stores the laptop's too, both are there.
TEST_F(PullRoad, AnotherLaptopsOrderOfTheSameNumberAndSalesPersonLeavesTheLaptopsSentOrderAsItIs)
{
    TestDatabases otherSet;
    const std::unique_ptr<TDMTab> other = otherSet.dataModule();
    RealisticInstallation otherData{*other};
    ASSERT_EQ(otherData.salesPerson(), laptopData.salesPerson());
    RealisticOrder otherOrder = otherData.orderOfAThousand(4, RealisticInstallation::cashCondition());
    otherOrder.items[0].quantity = 23;
    const int otherNumber = otherData.addOrder(otherOrder);
    ASSERT_EQ(sendFrom(*other, {otherNumber}).sent, QList<int>{otherNumber});
    const QList<int> atTheOffice = receive();
    ASSERT_EQ(atTheOffice.size(), 1);
    const QString officeFigures = figuresOf(central.office(), atTheOffice[0]);

    const int own = take(7);
    ASSERT_EQ(own, otherNumber) << "both laptops number their orders from 1";
    const QString ownFigures = figuresOf(*laptop, own);
    ASSERT_NE(ownFigures, officeFigures);
    ASSERT_EQ(send({own}).sent, QList<int>{own});
    const int beside = own + 1;
    const QString keptNote = QStringLiteral("PEDIDO %1 DESTE COMPUTADOR, ENVIADO PARA A CENTRAL, FICA COMO ESTÁ: A "
                                            "ATUALIZAÇÃO AINDA NÃO O TRAZ DE VOLTA")
                                 .arg(own);
    const QString placedNote = QStringLiteral("PEDIDO %1 DA CENTRAL GRAVADO NESTE COMPUTADOR COMO PEDIDO %2: O NÚMERO %1 É "
                                              "DO PEDIDO %1 DESTE COMPUTADOR, ENVIADO PARA A CENTRAL, QUE A ATUALIZAÇÃO "
                                              "AINDA NÃO TRAZ DE VOLTA")
                                   .arg(atTheOffice[0])
                                   .arg(beside);
    const auto laptopHoldsBoth = [&] {
        EXPECT_EQ(figuresOf(*laptop, own), ownFigures) << "the laptop's own, as sent";
        EXPECT_EQ(Statement(laptop->DalmorQuib, QStringLiteral("select BORDERO from CAPPED where PEDIDO = ?")).scalar({own}).toInt(),
                  2)
            << "still sent";
        EXPECT_EQ(figuresOf(*laptop, beside), officeFigures) << "the other laptop's, as the central office holds it";
        EXPECT_EQ(Statement(laptop->DalmorQuib, QStringLiteral("select NUMEROCENTRAL from PEDCENNUM where PEDIDO = ?"))
                      .scalar({beside})
                      .toInt(),
                  atTheOffice[0]);
        EXPECT_EQ(Statement(laptop->DalmorQuib, QStringLiteral("select count(*) from CAPPED")).scalar().toInt(), 2);
    };

    const QString closing = pull();
    EXPECT_TRUE(closing.startsWith(QStringLiteral("PROCESSO EFETIVADO!!!\nPEDIDOS RECEBIDOS: 1 - NÃO RECEBIDOS: 0")))
        << closing.toStdString();
    EXPECT_TRUE(closing.contains(keptNote)) << closing.toStdString();
    EXPECT_TRUE(closing.contains(placedNote)) << closing.toStdString();
    {
        SCOPED_TRACE("after the pull");
        laptopHoldsBoth();
    }

    const UpdateImportResult update = takeUpdate(publish());
    ASSERT_TRUE(update.ok) << update.error.toStdString();
    EXPECT_TRUE(update.placed.contains(keptNote)) << update.placed.join('\n').toStdString();
    {
        SCOPED_TRACE("after the update file");
        laptopHoldsBoth();
    }
    EXPECT_TRUE(questions.isEmpty()) << questions.join('\n').toStdString();

    // The central office, asked about the other laptop's order of the number, stores the laptop's
    // beside it: the next pull brings it back as the central office's, once, and the other
    // laptop's stays beside it.
    const QList<int> stored = receive();
    ASSERT_EQ(stored.size(), 1);
    EXPECT_NE(stored[0], atTheOffice[0]);
    const QString again = pull();
    EXPECT_TRUE(again.startsWith(QStringLiteral("PROCESSO EFETIVADO!!!\nPEDIDOS RECEBIDOS: 2 - NÃO RECEBIDOS: 0")))
        << again.toStdString();
    QStringList held;
    Statement orders(laptop->DalmorQuib, QStringLiteral("select PEDIDO from CAPPED order by PEDIDO"));
    orders.exec();
    QList<int> numbers;
    while (orders.next())
        numbers << orders.value(0).toInt();
    orders.close();
    for (int pedido : numbers) {
        held << figuresOf(*laptop, pedido);
        EXPECT_TRUE(isOrderFromCentral(laptop->DalmorQuib, pedido)) << pedido;
    }
    held.sort();
    QStringList expected{ownFigures, officeFigures};
    expected.sort();
    EXPECT_EQ(held, expected);
}

// Two laptops of one sales person each take their order 1, of the same manufacturer and day, for
// other clients; the other laptop's reaches the central office first, and the laptop's is asked
// about there and answered Não (it stays on the laptop) or Sim (stored beside). The pull leaves the
// laptop holding its own order once, as taken, and the other laptop's beside it, at this pull and
// the next.
void PullRoad::twoLaptopsOrdersOfOneNumber(bool storedBeside)
{
    TestDatabases otherSet;
    const std::unique_ptr<TDMTab> other = otherSet.dataModule();
    RealisticInstallation otherData{*other};
    RealisticOrder otherOrder = otherData.orderOfAThousand(RealisticInstallation::kSharingCode,
                                                           RealisticInstallation::cashCondition());
    otherOrder.client = otherData.addClient(QStringLiteral("LOJA DO OUTRO LAPTOP"), QStringLiteral("OUTRO"),
                                            RealisticInstallation::cnpj(55667788));
    otherOrder.items[0].quantity = 23;
    const int otherNumber = otherData.addOrder(otherOrder);
    ASSERT_EQ(sendFrom(*other, {otherNumber}).sent, QList<int>{otherNumber});
    const QList<int> atTheOffice = receive();
    ASSERT_EQ(atTheOffice.size(), 1);
    const QString officeFigures = figuresOf(central.office(), atTheOffice[0]);

    const int own = take(7);
    ASSERT_EQ(own, otherNumber) << "both laptops number their orders from 1";
    const QString ownFigures = figuresOf(*laptop, own);
    ASSERT_EQ(send({own}).sent, QList<int>{own});
    EXPECT_EQ(receive(storedBeside).size(), storedBeside ? 1 : 0);

    QStringList expected{ownFigures, officeFigures};
    expected.sort();
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round == 0 ? "first pull" : "next pull");
        const QString closing = pull();
        EXPECT_TRUE(closing.startsWith(QStringLiteral("PROCESSO EFETIVADO!!!"))) << closing.toStdString();
        EXPECT_EQ(everyOrdersFigures(*laptop), expected);
    }
}

TEST_F(PullRoad, TwoLaptopsOrdersOfOneNumberForOtherClientsAreTwoOrdersWhenTheCentralOfficeLeavesOneOut)
{
    twoLaptopsOrdersOfOneNumber(false);
}

TEST_F(PullRoad, TwoLaptopsOrdersOfOneNumberForOtherClientsAreTwoOrdersWhenTheCentralOfficeStoresBoth)
{
    twoLaptopsOrdersOfOneNumber(true);
}

// Two laptops of one sales person each take their order 1 for the same client, of the same
// manufacturer and day; the other laptop's reaches the central office first. The laptop's comes
// from another computer: the central office asks about it as another order of the number, naming
// both, never as the one it imported before; Sim stores it beside, Não leaves it out, and the other
// laptop's stays as it came either way.
void PullRoad::twoLaptopsOrdersOfOneNumberForOneClient(bool storedBeside)
{
    TestDatabases otherSet;
    const std::unique_ptr<TDMTab> other = otherSet.dataModule();
    RealisticInstallation otherData{*other};
    RealisticOrder otherOrder = otherData.orderOfAThousand(RealisticInstallation::kSharingCode,
                                                           RealisticInstallation::cashCondition());
    otherOrder.items[0].quantity = 23;
    const int otherNumber = otherData.addOrder(otherOrder);
    ASSERT_EQ(sendFrom(*other, {otherNumber}).sent, QList<int>{otherNumber});
    const QList<int> atTheOffice = receive();
    ASSERT_EQ(atTheOffice.size(), 1);
    const QString officeFigures = figuresOf(central.office(), atTheOffice[0]);

    const int own = take(7);
    ASSERT_EQ(own, otherNumber) << "both laptops number their orders from 1";
    const QString ownFigures = figuresOf(*laptop, own);
    ASSERT_EQ(send({own}).sent, QList<int>{own});
    ScriptedImportDialog dialog;
    dialog.answer = storedBeside;
    OrderReception reception(central.office(), dialog, centralWork.path());
    reception.prepare();
    FolderReceptionSource source(ordersFolder());
    QList<int> stored;
    for (const ReceivedArchive &archive : reception.receive(source, OrderReception::ImportedBefore::Remove).archives)
        stored << archive.import.orders;

    ASSERT_EQ(dialog.questions.size(), 1) << dialog.questions.join('\n').toStdString();
    EXPECT_TRUE(dialog.questions[0].contains(QStringLiteral("PODE SER DE OUTRO COMPUTADOR DO VENDEDOR")))
        << dialog.questions[0].toStdString();
    EXPECT_EQ(figuresOf(central.office(), atTheOffice[0]), officeFigures) << "the other laptop's order stays as it came";
    EXPECT_EQ(stored.size(), storedBeside ? 1 : 0);
    Statement clients(central.office().DalmorQuib,
                      QStringLiteral("select CODIGOCLIENTE, PEDIDO from CAPPED where PEDIDOVENDEDOR = ? order by PEDIDO"));
    clients.exec({own});
    QList<int> orders, clientCodes;
    while (clients.next()) {
        clientCodes << clients.value(0).toInt();
        orders << clients.value(1).toInt();
    }
    clients.close();
    if (storedBeside) {
        ASSERT_EQ(orders, (QList<int>{atTheOffice[0], stored.value(0)}));
        EXPECT_EQ(clientCodes.value(0), clientCodes.value(1)) << "one client";
        EXPECT_EQ(figuresOf(central.office(), stored.value(0)), ownFigures);
    } else {
        EXPECT_EQ(orders, QList<int>{atTheOffice[0]});
    }
}

TEST_F(PullRoad, TwoLaptopsOrdersOfOneNumberForOneClientAreTwoOrdersWhenTheCentralOfficeLeavesOneOut)
{
    twoLaptopsOrdersOfOneNumberForOneClient(false);
}

TEST_F(PullRoad, TwoLaptopsOrdersOfOneNumberForOneClientAreTwoOrdersWhenTheCentralOfficeStoresBoth)
{
    twoLaptopsOrdersOfOneNumberForOneClient(true);
}

// The central office publishes the sales person's update while it has no order of March; then it
// takes orders A and B, the laptop pulls them from the server, and only then takes the update
// published before. The file knew nothing of them: the laptop keeps both, with their figures, and
// says so. The central office then eliminates A and publishes again: that update, made after A
// came to the laptop, withdraws it, and brings B again in its place.
TEST_F(PullRoad, AnUpdateMadeBeforeAPullKeepsTheOrdersThePullBroughtAndStillDeletesWhatTheCentralOfficeWithdrew)
{
    const QString earlier = publish();
    const int withdrawn = centralTakes(12);
    ASSERT_NE(withdrawn, 0);
    ASSERT_NE(centralTakes(19), 0);
    const QString pulled = pull();
    ASSERT_TRUE(pulled.startsWith(QStringLiteral("PROCESSO EFETIVADO!!!\nPEDIDOS RECEBIDOS: 2 - NÃO RECEBIDOS: 0")))
        << pulled.toStdString();
    const int withdrawnHere = laptopCopyOf(12);
    const int staysHere = laptopCopyOf(19);
    ASSERT_NE(withdrawnHere, 0) << "the pull brought the central office's orders";
    ASSERT_NE(staysHere, 0);
    const QString withdrawnFigures = figuresOf(*laptop, withdrawnHere);
    const QString staysFigures = figuresOf(*laptop, staysHere);

    const UpdateImportResult older = takeUpdate(earlier);
    ASSERT_TRUE(older.ok) << older.error.toStdString();
    EXPECT_EQ(older.orders, 0);
    EXPECT_EQ(figuresOf(*laptop, withdrawnHere), withdrawnFigures) << "an update made before an order came cannot withdraw it";
    EXPECT_EQ(figuresOf(*laptop, staysHere), staysFigures);
    const auto keptNote = [](int pedido) {
        return QStringLiteral("PEDIDO %1 DA CENTRAL FICA COMO ESTÁ: CHEGOU A ESTE COMPUTADOR DEPOIS QUE A ATUALIZAÇÃO FOI FEITA")
            .arg(pedido);
    };
    QStringList notes{keptNote(withdrawnHere), keptNote(staysHere)};
    notes.sort();
    QStringList placed = older.placed;
    placed.sort();
    EXPECT_EQ(placed, notes);
    EXPECT_TRUE(questions.isEmpty()) << questions.join('\n').toStdString();

    // The central office withdraws A: the update made after that deletes it from the laptop and
    // brings B again.
    OrderDeletion(central.office()).EliminaPedido(withdrawn);
    const UpdateImportResult later = takeUpdate(publish());
    ASSERT_TRUE(later.ok) << later.error.toStdString();
    EXPECT_EQ(later.orders, 1);
    EXPECT_TRUE(later.placed.isEmpty()) << later.placed.join('\n').toStdString();
    EXPECT_EQ(figuresOf(*laptop, withdrawnHere), QStringLiteral("(sem o pedido %1)").arg(withdrawnHere))
        << "what the central office withdrew goes";
    EXPECT_EQ(figuresOf(*laptop, laptopCopyOf(19)), staysFigures);
    EXPECT_EQ(Statement(laptop->DalmorQuib, QStringLiteral("select count(*) from CAPPED")).scalar().toInt(), 1);
}

namespace {

class PullLookAlikeClients : public PullRoad, public ::testing::WithParamInterface<LookAlikeClients> {};

} // namespace

// Nothing but a valid number or its own orders sent from the laptop coming back on it makes the
// laptop's client the central office's: after the pull the laptop holds every person, each under
// its own name and trade name, its order on its own client with its figures.
TEST_P(PullLookAlikeClients, StayTwoPersonsEachWithItsOwnOrders)
{
    const LookAlikeClients &pair = GetParam();
    TDMTab &office = central.office();
    const int salesPerson = pair.anotherSalesPersons ? centralData.addSalesPerson(QStringLiteral("OUTRO VENDEDOR"), 5.0, 0)
                                                     : centralData.salesPerson();
    if (pair.centralCodeTakenFirst)
        importClientWithoutNumber(office, salesPerson, QStringLiteral("LOJA REGISTRADA NA CENTRAL ANTES DE TUDO"),
                                  QStringLiteral("LOJA"));
    const int theirs = importClientWithoutNumber(office, salesPerson, pair.centralName, QStringLiteral("CALCADOS PELOTAS"));
    const int here = importClientWithoutNumber(*laptop, laptopData.salesPerson(), pair.laptopName, QStringLiteral("CALCADOS CANOAS"));
    ASSERT_EQ(theirs == here, !pair.centralCodeTakenFirst) << "both computers take the next code of one client list";
    RealisticOrder order = laptopData.orderOfAThousand(RealisticInstallation::kSharingCode, RealisticInstallation::cashCondition());
    order.client = here;
    const int pedido = laptopData.addOrder(order);
    const QString figures = figuresOf(*laptop, pedido);
    int secondPedido = 0;
    QString secondFigures;
    if (pair.twoOnTheLaptop) {
        order.client = registerSecondLaptopClient(*laptop, laptopData.salesPerson(), pair.laptopName);
        secondPedido = laptopData.addOrder(order);
        secondFigures = figuresOf(*laptop, secondPedido);
    }

    yesTo = QStringLiteral("SUBSTITUI CLIENTES"); // the user keeps the orders and lets the clients move where they must
    const QString closing = pull();
    ASSERT_TRUE(closing.startsWith(QStringLiteral("PROCESSO EFETIVADO"))) << closing.toStdString();
    const QString tradeNamed = QStringLiteral("select count(*) from CLIENTE where NOMEFAN = ?");
    const auto expectOnItsClient = [&](int number, const QString &tradeName, const QString &numberFigures) {
        Statement own(laptop->DalmorQuib, QStringLiteral("select c.NOME, c.NOMEFAN from CAPPED o join CLIENTE c on c.CODIGO = "
                                                         "o.CODIGOCLIENTE where o.PEDIDO = ?"));
        own.exec({number});
        ASSERT_TRUE(own.next()) << "the order stays on a client; asked:\n" << questions.join('\n').toStdString();
        EXPECT_EQ(own.value(0).toString().trimmed(), pair.laptopName);
        EXPECT_EQ(own.value(1).toString().trimmed(), tradeName);
        own.close();
        EXPECT_EQ(figuresOf(*laptop, number), numberFigures);
        EXPECT_EQ(Statement(laptop->DalmorQuib, tradeNamed).scalar({tradeName}).toInt(), 1);
    };
    expectOnItsClient(pedido, QStringLiteral("CALCADOS CANOAS"), figures);
    if (pair.twoOnTheLaptop)
        expectOnItsClient(secondPedido, kSecondLaptopTradeName, secondFigures);
    // Another sales person's client comes to the laptop only when the server lists it for this one.
    const QString centralsAt = Statement(laptop->DalmorQuib, QStringLiteral("select list(CODIGO) from CLIENTE where NOMEFAN = ?"))
                                   .scalar({QStringLiteral("CALCADOS PELOTAS")})
                                   .toString();
    if (pair.anotherSalesPersons && centralsAt.isEmpty())
        SUCCEED() << "the server lists the sales person's own clients only";
    else
        EXPECT_EQ(centralsAt, QString::number(theirs)) << "the central office's client at its code";
    for (const QString &question : std::as_const(questions))
        EXPECT_FALSE(question.contains(QStringLiteral("DA CENTRAL, SEM CNPJ/CPF"))) << question.toStdString();
}

INSTANTIATE_TEST_SUITE_P(ByNameOrCodePage, PullLookAlikeClients, lookAlikeClientPairs(), lookAlikePairName);

// A laptop's database older than the marks of the clients made here holds a client without a number
// that nothing tells made here or received. The server's client of its code is that client only
// under the very same name; under another, or one alike only through the code page, both stay.
TEST_F(PullRoad, AClientHeldBeforeTheMarksIsTheCentralOfficesOfItsCodeOnlyUnderTheSameName)
{
    const QString laptopName = QStringLiteral("東京商店");
    const int here = importClientWithoutNumber(*laptop, laptopData.salesPerson(), laptopName, QStringLiteral("CALCADOS CANOAS"));
    RealisticOrder order = laptopData.orderOfAThousand(RealisticInstallation::kSharingCode, RealisticInstallation::cashCondition());
    order.client = here;
    const int pedido = laptopData.addOrder(order);
    asBeforeTheClientMarks(*laptop);
    const int theirs = importClientWithoutNumber(central.office(), centralData.salesPerson(), QStringLiteral("李四商店"),
                                                 QStringLiteral("CALCADOS PELOTAS"));
    ASSERT_EQ(theirs, here) << "both computers take the next code of one client list";

    yesTo = QStringLiteral("SUBSTITUI CLIENTES");
    const QString closing = pull();

    ASSERT_TRUE(closing.startsWith(QStringLiteral("PROCESSO EFETIVADO"))) << closing.toStdString();
    const QString clientAt = QStringLiteral("select NOME || ' / ' || NOMEFAN from CLIENTE where CODIGO = ?");
    EXPECT_EQ(Statement(laptop->DalmorQuib, clientAt).scalar({theirs}).toString(), QStringLiteral("李四商店 / CALCADOS PELOTAS"));
    const int orderClient =
        Statement(laptop->DalmorQuib, QStringLiteral("select CODIGOCLIENTE from CAPPED where PEDIDO = ?")).scalar({pedido}).toInt();
    EXPECT_NE(orderClient, theirs);
    EXPECT_EQ(Statement(laptop->DalmorQuib, clientAt).scalar({orderClient}).toString(), laptopName + QStringLiteral(" / CALCADOS CANOAS"))
        << "the laptop's client kept whole, its order on it; asked:\n" << questions.join('\n').toStdString();
}

// The central office renames a client without a number the laptop holds from it, and registers
// another client under the old name: the laptop's order not sent yet stays on the client it was
// taken for, under its code with its new name, and the newcomer stands apart at its own code.
TEST_F(PullRoad, ARenamedClientKeepsItsOrderWhileAnotherTakesItsOldName)
{
    const QString oldName = QStringLiteral("LOJA CENTRO");
    const int renamed = importClientWithoutNumber(central.office(), centralData.salesPerson(), oldName, QStringLiteral("CALCADOS PELOTAS"));
    const QString first = pull();
    ASSERT_TRUE(first.startsWith(QStringLiteral("PROCESSO EFETIVADO"))) << first.toStdString();
    ASSERT_EQ(Statement(laptop->DalmorQuib, QStringLiteral("select NOME from CLIENTE where CODIGO = ?")).scalar({renamed}).toString().trimmed(),
              oldName)
        << "the pull brought the central office's client";
    RealisticOrder order = laptopData.orderOfAThousand(RealisticInstallation::kSharingCode, RealisticInstallation::cashCondition());
    order.client = renamed;
    const int pedido = laptopData.addOrder(order);
    const QString figures = figuresOf(*laptop, pedido);

    // The pull let the central office's databases go and took them again: its data module is new.
    ASSERT_TRUE(ClientRecord(central.office()).update(renamed, {{QStringLiteral("NOME"), QStringLiteral("LOJA CENTRO NOVA")}}));
    const int newcomer = importClientWithoutNumber(central.office(), centralData.salesPerson(), oldName, QStringLiteral("CALCADOS RIO GRANDE"));
    ASSERT_NE(newcomer, renamed);
    questions.clear();
    yesTo = QStringLiteral("SUBSTITUI CLIENTES");
    const QString closing = pull();

    ASSERT_TRUE(closing.startsWith(QStringLiteral("PROCESSO EFETIVADO"))) << closing.toStdString();
    EXPECT_EQ(Statement(laptop->DalmorQuib, QStringLiteral("select CODIGOCLIENTE from CAPPED where PEDIDO = ?")).scalar({pedido}).toInt(),
              renamed);
    EXPECT_EQ(figuresOf(*laptop, pedido), figures);
    const QString client = QStringLiteral("select NOME || ' / ' || NOMEFAN from CLIENTE where CODIGO = ?");
    EXPECT_EQ(Statement(laptop->DalmorQuib, client).scalar({renamed}).toString(), QStringLiteral("LOJA CENTRO NOVA / CALCADOS PELOTAS"));
    EXPECT_EQ(Statement(laptop->DalmorQuib, client).scalar({newcomer}).toString(), QStringLiteral("LOJA CENTRO / CALCADOS RIO GRANDE"));
    for (const QString &question : std::as_const(questions))
        EXPECT_FALSE(question.contains(QStringLiteral("SUBSTITUI CLIENTES"))) << question.toStdString();
}

// The laptop takes the central office's client COMERCIAL MOSCOU and its order from an update
// file. The central office then gives that client's code to another person, CAIRO IMPORTADORA, of
// another CNPJ and of no sales person (so the server does not list it), and takes its order. The
// pull brings that order without its client: it never lands on the laptop's COMERCIAL MOSCOU,
// which the laptop still holds, but is passed over and named; COMERCIAL MOSCOU's order, known
// here on it, comes again as before.
TEST_F(PullRoad, AnOrderOfAClientTheServerNoLongerBringsNeverLandsOnTheClientTheLaptopKeptAtItsCode)
{
    const QVariantMap ofTheSalesPerson{{QStringLiteral("CODVEN"), centralData.salesPerson()}};
    const int code = centralData.addClient(QStringLiteral("COMERCIAL MOSCOU"), QStringLiteral("COMERCIAL MOSCOU"),
                                           RealisticInstallation::cnpj(73444555), ofTheSalesPerson);
    RealisticOrder first = centralData.orderOfAThousand(RealisticInstallation::kSharingCode, RealisticInstallation::cashCondition());
    first.client = code;
    first.items[0].quantity = 11;
    centralData.addOrder(first);
    const UpdateImportResult update = takeUpdate(publish());
    ASSERT_TRUE(update.ok) << update.error.toStdString();
    const int firstHere = laptopCopyOf(11);
    ASSERT_NE(firstHere, 0);
    ASSERT_EQ(Statement(laptop->DalmorQuib, QStringLiteral("select CODIGOCLIENTE from CAPPED where PEDIDO = ?")).scalar({firstHere}).toInt(),
              code);

    Statement(central.office().DalmorQuib, QStringLiteral("update CLIENTE set NOME = ?, NOMEFAN = ?, CGC = ?, CODVEN = null where CODIGO = ?"))
        .exec({QStringLiteral("CAIRO IMPORTADORA"), QStringLiteral("CAIRO IMPORTADORA"), RealisticInstallation::cnpj(71222333), code});
    RealisticOrder theirs = centralData.orderOfAThousand(RealisticInstallation::kSharingCode, RealisticInstallation::cashCondition());
    theirs.client = code;
    theirs.items[0].quantity = 23;
    const int theirsCentral = centralData.addOrder(theirs);

    questions.clear();
    const QString closing = pull();
    ASSERT_TRUE(closing.startsWith(QStringLiteral("PROCESSO EFETIVADO"))) << closing.toStdString();
    EXPECT_EQ(laptopCopyOf(23), 0) << "CAIRO IMPORTADORA's order on the laptop's COMERCIAL MOSCOU";
    EXPECT_TRUE(closing.contains(QStringLiteral("PEDIDO %1: o cliente %2 não veio do servidor").arg(theirsCentral).arg(code)))
        << closing.toStdString();
    EXPECT_EQ(Statement(laptop->DalmorQuib, QStringLiteral("select NOME from CLIENTE where CODIGO = ?")).scalar({code}).toString().trimmed(),
              QStringLiteral("COMERCIAL MOSCOU"));
    EXPECT_EQ(Statement(laptop->DalmorQuib, QStringLiteral("select list(PEDIDO) from CAPPED where CODIGOCLIENTE = ?"))
                  .scalar({code})
                  .toString(),
              QString::number(laptopCopyOf(11)))
        << "COMERCIAL MOSCOU's own order, known here on it, and nothing else";
    EXPECT_NE(laptopCopyOf(11), 0);
}

} // namespace repquib::testing
