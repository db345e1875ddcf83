// Names and descriptions in characters the update file's code page lacks, on their way from the
// laptop to the central office in a package (which carries them whole) and back in the update
// file (which cannot): the laptop keeps what it holds whole, and names what it cannot know.
#include "data/dmtab.h"
#include "data/statement.h"
#include "orders/client_history.h"
#include "platform/windows1252.h"
#include "tests/remote_update/two_installations.h"

#include <gtest/gtest.h>

namespace repquib::testing {

namespace {

QString textOf(TDMTab &dm, const QString &select, const QVariant &key)
{
    return Statement(dm.DalmorQuib, select).scalar({key}).toString();
}

QString clientName(TDMTab &dm, int code)
{
    return textOf(dm, QStringLiteral("select NOME from CLIENTE where CODIGO = ?"), code);
}

QString clientTradeName(TDMTab &dm, int code)
{
    return textOf(dm, QStringLiteral("select NOMEFAN from CLIENTE where CODIGO = ?"), code);
}

QString itemDescription(TDMTab &dm, int pedido)
{
    return textOf(dm, QStringLiteral("select DESCRICAO from IMPPED where PEDIDO = ? order by ITEM"), pedido);
}

int centralClientOf(TDMTab &central, int pedido)
{
    return Statement(central.DalmorQuib, QStringLiteral("select CODIGOCLIENTE from CAPPED where PEDIDO = ?"))
        .scalar({pedido})
        .toInt();
}

const QString kTokyoName = QStringLiteral("東京商店 CALCADOS E CONFECCOES LTDA");
const QString kTokyoTradeName = QStringLiteral("東京商店");
const QString kOsakaName = QStringLiteral("大阪屋 MODA MASCULINA LTDA");
const QString kTokyoShoe = QStringLiteral("TENIS CASUAL BRANCO 東京");
const QString kTokyoRemark = QStringLiteral("ENTREGAR NA LOJA 東京\r\nHORARIO COMERCIAL");

} // namespace

// The laptop registers the client 東京商店 and takes its order of the shoe "TENIS CASUAL BRANCO
// 東京" with a remark; the package carries them whole to the central office, whose update file
// cannot: the publication names the client and the item, and the laptop keeps the client, the
// order's item and remark whole (the remark, which the package carries in the code page too, the
// central office holds with "??"). The central office's own new client 大阪屋, with an order of the
// same shoe, arrives as the file carries it ("???"), named; its order's description is the
// catalogue's, whole.
TEST(UpdateHeldTexts, TheLaptopKeepsWholeWhatTheFileCannotCarryAndNamesWhatItCannotKnow)
{
    TwoInstallations two;
    TDMTab &laptop = two.laptop();
    TDMTab &central = two.central();
    const int manufacturer = RealisticInstallation::kSharingCode;
    const ChaveProduto shoe = two.laptopData().addProduct(manufacturer, QStringLiteral("TENIS-CASUAL-TOQUIO"), kTokyoShoe,
                                                          QStringLiteral("150,00"));
    ASSERT_EQ(two.centralData().addProduct(manufacturer, QStringLiteral("TENIS-CASUAL-TOQUIO"), kTokyoShoe,
                                           QStringLiteral("150,00")),
              shoe)
        << "the same catalogue on both";

    RealisticOrder order = two.laptopData().orderOfAThousand(manufacturer, RealisticInstallation::cashCondition());
    order.client = two.laptopData().addClient(kTokyoName, kTokyoTradeName, RealisticInstallation::cnpj(45678912));
    order.items[0].product = shoe;
    order.items[0].price = QStringLiteral("150,00");
    const int pedido = two.laptopTakes(order);
    Statement(laptop.DalmorQuib, QStringLiteral("update CAPPED set OBSERVACAO = ? where PEDIDO = ?")).exec({kTokyoRemark, pedido});
    ASSERT_EQ(itemDescription(laptop, pedido), kTokyoShoe);
    ASSERT_EQ(two.send({pedido}), QList<int>{pedido});
    const QList<int> received = two.receive();
    ASSERT_EQ(received.size(), 1);
    const int tokyo = centralClientOf(central, received[0]);
    ASSERT_EQ(clientName(central, tokyo), kTokyoName) << "the package carries it whole";

    RealisticOrder osakaOrder = two.centralData().orderOfAThousand(manufacturer, RealisticInstallation::termCondition());
    osakaOrder.client = two.centralData().addClient(kOsakaName, kOsakaName.left(6), RealisticInstallation::cnpj(56789123));
    osakaOrder.items[0].product = shoe;
    const int osakaPedido = two.centralData().addOrder(osakaOrder);

    const UpdateImportResult result = two.update([](const QString &) { return true; });
    ASSERT_TRUE(result.ok) << result.error.toStdString();

    // The publication names what the file carries changed: both clients and both items.
    const QString published = two.publication.changedTexts.join(QLatin1Char('\n'));
    for (const QString &named : {QStringLiteral("CLIENTE %1 - ").arg(tokyo), QStringLiteral("CLIENTE %1 - ").arg(osakaOrder.client),
                                 QStringLiteral("PEDIDO %1, ITEM 1").arg(received[0]), QStringLiteral("PEDIDO %1, ITEM 1").arg(osakaPedido)})
        EXPECT_TRUE(published.contains(named)) << named.toStdString() << " in\n" << published.toStdString();

    // The laptop keeps whole what it holds: its client (now at the central office's code), the
    // order's item and remark, the shoe's description from the catalogue.
    EXPECT_EQ(clientName(laptop, tokyo), kTokyoName);
    EXPECT_EQ(clientTradeName(laptop, tokyo), kTokyoTradeName);
    const int copy = Statement(laptop.DalmorQuib, QStringLiteral("select PEDIDO from CAPPED where PEDIDOVENDEDOR = ?"))
                         .scalar({pedido})
                         .toInt();
    ASSERT_NE(copy, 0);
    EXPECT_EQ(itemDescription(laptop, copy), kTokyoShoe);
    // The package carries a remark in the code page too: the central office holds "??" there, and
    // the laptop its own remark.
    ASSERT_EQ(textOf(central, QStringLiteral("select OBSERVACAO from CAPPED where PEDIDO = ?"), received[0]),
              QStringLiteral("ENTREGAR NA LOJA ??\r\nHORARIO COMERCIAL"));
    EXPECT_EQ(textOf(laptop, QStringLiteral("select OBSERVACAO from CAPPED where PEDIDO = ?"), copy), kTokyoRemark);
    EXPECT_EQ(itemDescription(laptop, osakaPedido), kTokyoShoe) << "the catalogue's";

    // What it could not know arrives as the file carries it, named.
    EXPECT_EQ(clientName(laptop, osakaOrder.client), QStringLiteral("??? MODA MASCULINA LTDA"));
    EXPECT_EQ(result.unheld, QStringList{QStringLiteral("CLIENTE %1 - ??? MODA MASCULINA LTDA: NOME, NOMEFAN")
                                             .arg(osakaOrder.client)});
}

} // namespace repquib::testing

namespace repquib::testing {

// The laptop types its client's remark and references and its order's remark in Greek, Chinese
// and Cyrillic, in the client window and the order window. The package carries those memos in its
// code page: the central office holds them with "?", and its update file brings them so. The
// laptop keeps each whole, the same person's and the same order's.
TEST(UpdateHeldTexts, MemosThePackageCarriedWithQuestionMarksStayWholeOnTheLaptop)
{
    TwoInstallations two;
    TDMTab &laptop = two.laptop();
    const QString clientRemark = QStringLiteral("ΠΑΡΑΔΟΣΗ ΜΟΝΟ ΤΟ ΠΡΩΙ\n東京 倉庫 2 階\nЗВОНИТЬ ЗАРАНЕЕ");
    const QString tradeReference = QStringLiteral("大阪屋 MODA MASCULINA - ÓTIMO PAGADOR");
    const QString agentReference = QStringLiteral("ΓΝΩΡΙΜΙΑ ΑΠΟ ΤΟ 2010");
    const QString orderRemark = QStringLiteral("W0002 ΑΘΗΝΑ ΘΕΣΣΑΛΟΝΙΚΗ ΑΘΗΝΑ\nENTREGAR NA LOJA 東京");
    RealisticOrder order = two.laptopData().orderOfAThousand(RealisticInstallation::kSharingCode,
                                                             RealisticInstallation::cashCondition());
    order.client = two.laptopData().addClient(kTokyoName, kTokyoTradeName, RealisticInstallation::cnpj(45678912),
                                              {{QStringLiteral("OBSERVACAO"), clientRemark},
                                               {QStringLiteral("REFERENCIACOMERCIAL"), tradeReference},
                                               {QStringLiteral("REFERENCIAREPRESENTANTE"), agentReference}});
    const int pedido = two.laptopTakes(order);
    ASSERT_TRUE(ClientHistory(laptop).takeOverRemark(pedido, orderRemark));
    ASSERT_EQ(two.send({pedido}), QList<int>{pedido});
    EXPECT_EQ(two.lastSend.changed.size(), 4) << "the client's three memos and the order's remark, named";
    const QList<int> received = two.receive();
    ASSERT_EQ(received.size(), 1);
    const int client = centralClientOf(two.central(), received[0]);
    ASSERT_EQ(textOf(two.central(), QStringLiteral("select OBSERVACAO from CAPPED where PEDIDO = ?"), received[0]),
              throughWindows1252(orderRemark));

    const UpdateImportResult result = two.update([](const QString &) { return false; });
    ASSERT_TRUE(result.ok) << result.error.toStdString();
    EXPECT_TRUE(result.unheld.isEmpty()) << result.unheld.join('\n').toStdString();
    const int copy = Statement(laptop.DalmorQuib, QStringLiteral("select PEDIDO from CAPPED where PEDIDOVENDEDOR = ?"))
                         .scalar({pedido})
                         .toInt();
    ASSERT_NE(copy, 0);
    EXPECT_EQ(textOf(laptop, QStringLiteral("select OBSERVACAO from CAPPED where PEDIDO = ?"), copy), orderRemark);
    EXPECT_EQ(textOf(laptop, QStringLiteral("select OBSERVACAO from CLIENTE where CODIGO = ?"), client), clientRemark);
    EXPECT_EQ(textOf(laptop, QStringLiteral("select REFERENCIACOMERCIAL from CLIENTE where CODIGO = ?"), client),
              tradeReference);
    EXPECT_EQ(textOf(laptop, QStringLiteral("select REFERENCIAREPRESENTANTE from CLIENTE where CODIGO = ?"), client),
              agentReference);
    EXPECT_EQ(clientName(laptop, client), kTokyoName);
}

} // namespace repquib::testing

#include "registrations/client_entry.h"
#include "registrations/client_record.h"

namespace repquib::testing {

namespace {

struct CentralChange {
    const char *what;
    QString tradeName; // typed at the central office; empty: left as it came
};

} // namespace

// The laptop registers its client with a Greek trade name and sends its order; the central office
// renames the client in its client window, once keeping the trade name, once typing another in
// Greek. The update carries each trade name as "?": the one the laptop holds stays whole, another
// person's change of text the laptop never held arrives as the file carries it, named.
TEST(UpdateHeldTexts, ATextTheLaptopHoldsStaysWholeWhenTheCentralOfficeChangesAnotherOne)
{
    const QString laptopTradeName = QStringLiteral("ΕΜΠΟΡΙΟ ΚΑΤΑΣΤΗΜΑ ΥΠΟΔΗΜΑΤΑ");
    const QString centralName = QStringLiteral("JOÃO CALÇADOS E CONFECÇÕES LTDA");
    const CentralChange changes[] = {
        {"the name", QString()},
        {"the name and the trade name", QStringLiteral("ΑΘΗΝΑ ΥΠΟΔΗΜΑΤΑ ΚΑΙ ΕΝΔΥΜΑΤΑ")},
    };
    for (const CentralChange &change : changes) {
        SCOPED_TRACE(change.what);
        TwoInstallations two;
        TDMTab &laptop = two.laptop();
        TDMTab &central = two.central();
        RealisticOrder order = two.laptopData().orderOfAThousand(RealisticInstallation::kSharingCode,
                                                                 RealisticInstallation::cashCondition());
        order.client = two.laptopData().addClient(QStringLiteral("CALÇADOS ATENAS COMÉRCIO LTDA"), laptopTradeName,
                                                  RealisticInstallation::cnpj(45678912));
        const int pedido = two.laptopTakes(order);
        ASSERT_EQ(two.send({pedido}), QList<int>{pedido});
        const QList<int> received = two.receive();
        ASSERT_EQ(received.size(), 1);
        const int client = centralClientOf(central, received[0]);
        ASSERT_EQ(clientTradeName(central, client), laptopTradeName) << "the package carries it whole";

        ClientRecord record(central);
        std::optional<QVariantMap> values = record.load(client);
        ASSERT_TRUE(values);
        const QString taxNumber = values->value(QStringLiteral("CGC")).toString();
        values->insert(QStringLiteral("NOME"), centralName);
        if (!change.tradeName.isEmpty())
            values->insert(QStringLiteral("NOMEFAN"), change.tradeName);
        ASSERT_EQ(GravaCliente(record, *values, false, client, taxNumber).status, ClientSave::Status::Saved);

        const UpdateImportResult result = two.update([](const QString &) { return true; });
        ASSERT_TRUE(result.ok) << result.error.toStdString();
        EXPECT_EQ(clientName(laptop, client), centralName);
        if (change.tradeName.isEmpty()) {
            EXPECT_EQ(clientTradeName(laptop, client), laptopTradeName);
            EXPECT_TRUE(result.unheld.isEmpty()) << result.unheld.join('\n').toStdString();
        } else {
            EXPECT_EQ(clientTradeName(laptop, client), throughWindows1252(change.tradeName));
            EXPECT_EQ(result.unheld,
                      QStringList{QStringLiteral("CLIENTE %1 - %2: NOMEFAN").arg(client).arg(centralName)});
        }
    }
}

} // namespace repquib::testing
