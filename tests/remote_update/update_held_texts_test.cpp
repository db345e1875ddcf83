// Names and descriptions in characters the update file's code page lacks, on their way from the
// laptop to the central office in a package (which carries them whole) and back in the update
// file (which cannot): the laptop keeps what it holds whole, and names what it cannot know.
#include "data/dmtab.h"
#include "data/statement.h"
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
