/*
 * Calculates a small order in the test database, has its copy written as four XML packets into a
 * temporary folder, and reads the files back. The field lists are compared with golden files, the
 * rows with the values that were inserted. The total must be known first, since it is part of each
 * file name. The failure tests check that a copy is replaced as a whole or not at all, and that a
 * folder that cannot be made is reported.
 */
#include "orders/order_recalculation.h"
#include "orders/order_xml_copy.h"
#include "tests/orders/order_items_fixture.h"

#include "data/dmtab_datasets.h"
#include "data/xml_packet.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

namespace repquib::testing {
namespace {

class OrderXmlCopyTest : public OrderTest {
protected:
    QTemporaryDir m_dir;
    // The folder does not exist when a test starts, only its parent does, so writing has to create
    // this last level.
    QString folder() const { return m_dir.path() + QStringLiteral("/CopiaPedidoXml"); }

    // An order of two items, one item discount row per item and two order rows, calculated (its
    // copy follows its calculation).
    static int order()
    {
        const int pedido = newOrder();
        // Item 2 goes in before item 1, so rows read back as 1, 2 prove sorting by item and not by
        // insertion. The typed values are 10,50 and 21,00 at quantity 1.
        for (int item : {2, 1})
            insertItem({{QStringLiteral("PEDIDO"), pedido}, {QStringLiteral("FORNECEDOR"), 5},
                        {QStringLiteral("CLASSE"), 1}, {QStringLiteral("SEQUSUARIO"), item},
                        {QStringLiteral("COR"), QStringLiteral(".")}, {QStringLiteral("SEQ"), item},
                        {QStringLiteral("ITEM"), item}, {QStringLiteral("PRODUTO"), QStringLiteral("REF%1").arg(item)},
                        {QStringLiteral("QTDTOTAL"), 1}, {QStringLiteral("VALORDIGITADO"), 10.5 * item},
                        {QStringLiteral("T1"), 1}, {QStringLiteral("COMDES"), QByteArray("bordado ç")},
                        {QStringLiteral("VALDES"), 0}});
        // The sequence runs against the items on purpose: item 2 has sequence 1 and item 1 has
        // sequence 2, which tells the two sort orders apart.
        insertPerMul(pedido, 2, QStringLiteral("REF2"), QStringLiteral("*"), 1, 5);
        insertPerMul(pedido, 1, QStringLiteral("REF1"), QStringLiteral("*"), 2, 7.5);
        insertPerMulFin(pedido, 1, 10);
        insertPerMulFin(pedido, 2, 2);
        OrderRecalculation(dm()).recalculate(RecalculationInput::ofOrder(pedido, {}));
        return pedido;
    }
};

QString metadataOf(const QString &path)
{
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
    const QByteArray bytes = file.readAll();
    const qsizetype start = bytes.indexOf("<METADATA>");
    const qsizetype end = bytes.indexOf("</METADATA>");
    // 11 is the length of the closing tag, which belongs to the compared text. The newline matches
    // the end of the golden files.
    return QString::fromLatin1(bytes.mid(start, end - start + 11)) + QLatin1Char('\n');
}

QString golden(const char *name)
{
    QFile file(QStringLiteral(REPQUIB_GOLDEN_DIR "/") + QString::fromLatin1(name));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << name;
    return QString::fromLatin1(file.readAll());
}

TEST(OrderXmlCopyNames, SuffixCarriesTheTotalWithTwoDecimals)
{
    // The caller picks the decimal separator, thousands are not grouped, and further decimals are
    // rounded: -3.254 gives -3,25 and 1234567.891 gives 1234567.89.
    EXPECT_EQ(OrderXmlCopy::fileSuffix(1234.5, QLatin1Char(',')), QStringLiteral("_1234,50.xml"));
    EXPECT_EQ(OrderXmlCopy::fileSuffix(0, QLatin1Char(',')), QStringLiteral("_0,00.xml"));
    EXPECT_EQ(OrderXmlCopy::fileSuffix(-3.254, QLatin1Char(',')), QStringLiteral("_-3,25.xml"));
    EXPECT_EQ(OrderXmlCopy::fileSuffix(1234567.891, QLatin1Char('.')), QStringLiteral("_1234567.89.xml"));
}

TEST_F(OrderXmlCopyTest, CalculationWritesTheFourPacketsOfTheOrder)
{
    const int pedido = order();
    RecalculationInput in;
    in.pedido = pedido;
    const OrderTotals totals = OrderRecalculation(dm()).calculate(in, QStringLiteral("entregar à tarde"), folder());
    // 10,50 less 7,5 % and 21,00 less 5 %, both less 10 and 2 %: 26,1624, kept as printed.
    ASSERT_DOUBLE_EQ(totals.valorPedido, 26.16);

    const QStringList paths = OrderXmlCopy(dm(), folder()).write(pedido, QStringLiteral("entregar à tarde"),
                                                                  QLatin1Char(','));
    const QString n = QString::number(pedido);
    QStringList names;
    for (const QString &path : paths)
        names << QFileInfo(path).fileName();
    EXPECT_EQ(names, (QStringList{QStringLiteral("P%1_26,16.xml").arg(n), QStringLiteral("ITEM%1_26,16.xml").arg(n),
                                  QStringLiteral("CPMF%1_26,16.xml").arg(n), QStringLiteral("IPM%1_26,16.xml").arg(n)}));

    // Exactly the field lists of the order's data sets.
    const char *goldens[] = {"order_copy_header.metadata", "order_copy_items.metadata",
                             "order_copy_order_discounts.metadata", "order_copy_item_discounts.metadata"};
    // write() returns the paths as header, items, order discounts and item discounts. The golden
    // list and the reads below rely on that order.
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(metadataOf(paths.at(i)), golden(goldens[i])) << goldens[i];

    const DataPacket header = readDataPacketFile(paths.at(0), cdsPedidoFields());
    ASSERT_EQ(header.rows.size(), 1u);
    // Looks a column up by name in the first row. A name that is not in the field list gives a
    // null value, just like an empty field.
    auto headerValue = [&](const char *field) {
        for (std::size_t i = 0; i < header.fields.size(); ++i) {
            if (header.fields[i].name == QLatin1String(field))
                return header.rows[0].at(static_cast<qsizetype>(i));
        }
        return QVariant();
    };
    EXPECT_EQ(headerValue("PEDIDO").toInt(), pedido);
    EXPECT_EQ(headerValue("PEDIDOREP").toString(), QStringLiteral("R-1"));
    EXPECT_EQ(headerValue("DATAPEDIDO").toDate(), QDate(2026, 12, 12));
    EXPECT_DOUBLE_EQ(headerValue("VALORPEDIDO").toDouble(), 26.16);
    // Each order discount is followed by a percent sign and a space, the last one included.
    EXPECT_EQ(headerValue("DESMUL").toString(), QStringLiteral("10% 2% "));
    EXPECT_EQ(headerValue("OBSERVACAO").toByteArray(), QByteArray("entregar \xE0 tarde")); // the memo, not the stored remark
    EXPECT_EQ(headerValue("SEL").toString(), QStringLiteral(" "));
    EXPECT_TRUE(headerValue("TABIND").isNull()) << "the order holds 3; the copy leaves it empty";
    EXPECT_TRUE(headerValue("CnpjRep").isNull());

    const DataPacket items = readDataPacketFile(paths.at(1), cdsItemFields());
    ASSERT_EQ(items.rows.size(), 2u);
    EXPECT_EQ(items.rows[0][6].toInt(), 1); // ITEM, in item order
    EXPECT_EQ(items.rows[1][6].toInt(), 2);
    // Accented letters are single Latin-1 bytes in the packet, here E7 for the ç.
    EXPECT_EQ(items.rows[0][38].toByteArray(), QByteArray("bordado \xE7"));

    const DataPacket orderRows = readDataPacketFile(paths.at(2), cdsPerMulFinFields());
    ASSERT_EQ(orderRows.rows.size(), 2u);
    EXPECT_EQ(orderRows.rows[1], (QVariantList{pedido, 2, 2.0}));

    const DataPacket itemRows = readDataPacketFile(paths.at(3), cdsPerMulFields());
    ASSERT_EQ(itemRows.rows.size(), 2u);
    // Sequence 1 belongs to item 2, so its 5 % row comes first.
    EXPECT_EQ(itemRows.rows[0], (QVariantList{pedido, 2, QStringLiteral("REF2"), QStringLiteral("*"), 1, 5.0}));
    EXPECT_EQ(itemRows.rows[1][1].toInt(), 1); // by SEQ, not by item

    // Writing goes through the data module's own data sets, which must not keep the order
    // afterwards.
    EXPECT_FALSE(dm().CDSPedido.isActive());
    EXPECT_EQ(dm().CDSItem.recordCount(), 0);
}

TEST_F(OrderXmlCopyTest, AFailedCopyKeepsTheOldCopyAndIsReported)
{
    const int pedido = order();
    OrderXmlCopy copy(dm(), folder());
    const QStringList paths = copy.write(pedido, QStringLiteral("primeira"), QLatin1Char(','));
    // A directory in the place of the fourth file makes just that one fail. The total has not
    // changed, so the second write aims at the same four names.
    QFile::remove(paths.at(3));
    ASSERT_TRUE(QDir().mkdir(paths.at(3))); // the last file cannot be written

    EXPECT_THROW(copy.write(pedido, QStringLiteral("segunda"), QLatin1Char(',')), OrderXmlCopyError);
    const DataPacket header = readDataPacketFile(paths.at(0), cdsPedidoFields());
    // Column 11 is the remark. It still reads primeira although only the last file failed, so no
    // file may be replaced before all four can be.
    EXPECT_EQ(header.rows[0][11].toByteArray(), QByteArray("primeira"));
    // The directory is not counted as a file, which leaves the first three copies; a leftover
    // temporary file would make four.
    EXPECT_EQ(QDir(folder()).entryList(QDir::Files).size(), 3) << "no stray temporary file";
}

TEST_F(OrderXmlCopyTest, AFolderThatCannotBeMadeIsReportedAndNothingWritten)
{
    const int pedido = order();
    // The parent folder falta is missing as well. Only the last level may be created, so this has
    // to fail and must not leave falta behind.
    OrderXmlCopy copy(dm(), m_dir.path() + QStringLiteral("/falta/CopiaPedidoXml"));
    try {
        copy.write(pedido, QString());
        FAIL() << "written";
    } catch (const OrderXmlCopyError &error) {
        // The message names the fixed Windows folder, whatever folder the copy was given, and ends
        // with a space.
        EXPECT_EQ(error.message(), QStringLiteral("Não Pude Criar o diretório C:\\DistribuidoraQuib\\CopiaPedidoXml "));
    }
    EXPECT_FALSE(QFileInfo::exists(m_dir.path() + QStringLiteral("/falta")));
}

TEST(OrderXmlCopyFolder, LiesBelowTheDataFolder)
{
    // Only the end of the path is fixed here; what comes before it is left open.
    EXPECT_TRUE(OrderXmlCopy::defaultFolder().endsWith(QStringLiteral("/DistribuidoraQuib/CopiaPedidoXml")));
}

} // namespace
} // namespace repquib::testing
