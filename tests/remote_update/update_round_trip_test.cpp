// Orders the central office sent down in a sales person's update file, written back into an
// exchange package as the sending windows write it, and imported at the central office.
#include "data/dmtab.h"
#include "data/schema.h"
#include "data/statement.h"
#include "exchange/package_import.h"
#include "exchange/package_writer.h"
#include "exchange/remote_update/update_import.h"
#include "exchange/remote_update/update_records.h"
#include "orders/central_order_mark.h"
#include "platform/windows1252.h"
#include "tests/exchange/calculated_order.h"
#include "tests/exchange/scripted_import_dialog.h"
#include "tests/remote_update/update_records_fixture.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace repquib;
using namespace repquib::testing;

namespace {

// The sales person's item rows as an import stores them: the quantities as sent, decimals
// included, what the computer left empty (a size the grid does not use, the columns the update file
// does not carry) as 0, an empty discount remark, no discount text where the item has none; the
// order's number aside.
std::vector<QVariantMap> asImportedItems(std::vector<QVariantMap> rows)
{
    for (QVariantMap &row : rows) {
        row.remove(QStringLiteral("PEDIDO"));
        for (const ColumnDef &column : schemaTable(QStringLiteral("IMPPED")).columns) {
            const QString name = column.name.toUpper();
            if (name == QLatin1String("PEDIDO") || !row.value(name).isNull() || name == QLatin1String("VALDES")
                || name == QLatin1String("PRODUTO") || name == QLatin1String("DES"))
                continue;
            if (name == QLatin1String("COMDES"))
                row.insert(name, QByteArray());
            else if (column.type == ColumnType::Integer)
                row.insert(name, 0);
            else
                row.insert(name, 0.0);
        }
    }
    return rows;
}

TEST(UpdateRoundTrip, OrdersReceivedByAnUpdateFileAndSentBackArriveWhole)
{
    TestDatabases centralSet;
    std::unique_ptr<TDMTab> central = centralSet.dataModule();
    fillUpdateCentralOffice(*central);
    // Of two registered clients and of the manufacturer of their items.
    Statement(central->DalmorQuib, QStringLiteral("update CAPPED set CODIGOCLIENTE = 1, CODIGOFORNECEDOR = 7 "
                                                  "where PEDIDO in (501, 502)")).exec();
    Statement(central->DalmorQuib, QStringLiteral("update CAPPED set CODIGOCLIENTE = 2, CODIGOFORNECEDOR = 7 "
                                                  "where PEDIDO = 503")).exec();
    // The orders with items as the central office calculated them, their unused size left empty
    // as its older rows have it; 503 was typed with its total only.
    for (const int pedido : {501, 502})
        calculateAsMade(*central, pedido);
    Statement(central->DalmorQuib, QStringLiteral("update IMPPED set T15 = null")).exec();
    QTemporaryDir folder;
    const QString file = writeSalesPersonUpdateFile(*central, folder.filePath(QStringLiteral("VEN007.Txt")), 7);

    // The sales person's computer takes the file, its items leaving their unused sizes empty.
    TestDatabases salesSet;
    std::unique_ptr<TDMTab> sales = salesSet.dataModule();
    const UpdateImportResult updated =
        ImportaAtualizacaoRemota(*sales, file, {}, [](const QString &) { return true; });
    ASSERT_TRUE(updated.ok) << updated.error.toStdString();
    ASSERT_FALSE(updateTableRows(*sales, QStringLiteral("IMPPED"), QStringLiteral("where T15 is null")).empty());

    const QList<int> sent{501, 502, 503};
    QList<PackageOrder> orders;
    for (int pedido : sent)
        orders << PackageOrder{pedido, QString()};
    const PackageBuild build = PackageWriter(*sales).build(orders);
    ASSERT_EQ(build.included, sent);

    TestDatabases officeSet;
    std::unique_ptr<TDMTab> office = officeSet.dataModule();
    const int manufacturer =
        firstValue(sales->DalmorQuib, QStringLiteral("select CODIGOFORNECEDOR from CAPPED where PEDIDO = 501")).toInt();
    insertUpdateRow(*office, QStringLiteral("REPRES"), {{"CODIGO", manufacturer}, {"NOME", "Aurora"}, {"PEDSEQ", 0}});
    ScriptedImportDialog answers;
    const PackageImportResult result = PackageImport(*office, answers).importContents(build.contents);

    ASSERT_EQ(result.imported, 3) << result.closingMessage().toStdString();
    // 503 came typed with its total only, and arrives so.
    allowOrderTypedByItsTotal(officeSet.folder(), result.orders.at(sent.indexOf(503)));
    EXPECT_TRUE(answers.notices.isEmpty()) << answers.notices.join('|').toStdString();
    const QStringList renumbered{QStringLiteral("PEDIDO"),         QStringLiteral("PEDIDOREP"),
                                 QStringLiteral("PEDIDOVENDEDOR"), QStringLiteral("CODIGOCLIENTE"),
                                 QStringLiteral("SEL"),            QStringLiteral("TABIND"),
                                 QStringLiteral("VALORENTREGUE"),  QStringLiteral("VALORCOMISSAO"),
                                 QStringLiteral("SALDOPEDIDO"),    QStringLiteral("SALDOCOMISSAO"),
                                 QStringLiteral("COMISSAOVENDEDOR"), QStringLiteral("COMISSAOPAGAVENDEDOR"),
                                 QStringLiteral("LANCADO")};
    for (qsizetype i = 0; i < sent.size(); ++i) {
        SCOPED_TRACE(sent[i]);
        const QString at = QStringLiteral("where PEDIDO = %1").arg(result.orders.at(i));
        const QString there = QStringLiteral("where PEDIDO = %1").arg(sent[i]);
        EXPECT_EQ(firstValue(office->DalmorQuib, QStringLiteral("select PEDIDOVENDEDOR from CAPPED ") + at).toInt(), sent[i]);
        EXPECT_EQ(withoutColumns(updateTableRows(*office, QStringLiteral("CAPPED"), at), renumbered),
                  withoutColumns(updateTableRows(*sales, QStringLiteral("CAPPED"), there), renumbered));
        EXPECT_EQ(withoutColumns(updateTableRows(*office, QStringLiteral("IMPPED"), at), {QStringLiteral("PEDIDO")}),
                  asImportedItems(updateTableRows(*sales, QStringLiteral("IMPPED"), there)));
        for (const char *table : {"PERMUL", "PERMULFIN"})
            EXPECT_EQ(withoutColumns(updateTableRows(*office, QLatin1String(table), at), {QStringLiteral("PEDIDO")}),
                      withoutColumns(updateTableRows(*sales, QLatin1String(table), there), {QStringLiteral("PEDIDO")}))
                << table;
    }
}

// An order the central office sent down, changed on the sales person's computer and made an
// order of it ("este pedido veio da central..." answered Yes), comes back under the central
// office's own number: the central office finds its order and asks to replace it, and keeps one
// order; not when that order was invoiced.
TEST(UpdateRoundTrip, ACentralOrderMadeLocalAndSentBackTakesThePlaceOfTheCentralOfficesOwn)
{
    TestDatabases centralSet;
    std::unique_ptr<TDMTab> central = centralSet.dataModule();
    fillUpdateCentralOffice(*central);
    Statement(central->DalmorQuib, QStringLiteral("update CAPPED set CODIGOCLIENTE = 1, CODIGOFORNECEDOR = 7, "
                                                  "VALORPEDIDO = 1158.25 where PEDIDO = 502")).exec();
    insertUpdateRow(*central, QStringLiteral("REPRES"), {{"CODIGO", 7}, {"NOME", "Aurora"}, {"PEDSEQ", 0}});
    const QVariant senderNumber = firstValue(central->DalmorQuib, QStringLiteral("select PEDIDOVENDEDOR from CAPPED where PEDIDO = 502"));
    QTemporaryDir folder;
    const QString file = writeSalesPersonUpdateFile(*central, folder.filePath(QStringLiteral("VEN007.Txt")), 7);

    TestDatabases salesSet;
    std::unique_ptr<TDMTab> sales = salesSet.dataModule();
    ASSERT_TRUE(ImportaAtualizacaoRemota(*sales, file, {}, [](const QString &) { return true; }).ok);
    ASSERT_TRUE(isOrderFromCentral(sales->DalmorQuib, 502));
    makeLocalOrder(sales->DalmorQuib, 502);
    Statement(sales->DalmorQuib, QStringLiteral("update CAPPED set VALORPEDIDO = 1200 where PEDIDO = 502")).exec();
    const PackageBuild build = PackageWriter(*sales).build({PackageOrder{502, QString()}});
    ASSERT_EQ(build.included, QList<int>{502});

    const auto centralOrders = [&central] {
        return firstValue(central->DalmorQuib, QStringLiteral("select count(*) from CAPPED")).toInt();
    };
    const int orders = centralOrders();
    const auto value = [&central] {
        return firstValue(central->DalmorQuib, QStringLiteral("select VALORPEDIDO from CAPPED where PEDIDO = 502")).toDouble();
    };

    // Invoiced at the central office meanwhile: it stays as it is, and so named.
    insertUpdateRow(*central, QStringLiteral("NFPED"),
                    filledUpdateRow(QStringLiteral("NFPED"), {{"REP", 7}, {"NF", "123"}, {"PEDIDO", 502}}));
    ScriptedImportDialog invoiced;
    const PackageImportResult refused = PackageImport(*central, invoiced).importContents(build.contents);
    EXPECT_EQ(refused.imported, 0);
    EXPECT_TRUE(invoiced.questions.isEmpty());
    ASSERT_EQ(invoiced.notices.size(), 2);
    EXPECT_TRUE(invoiced.notices[1].startsWith(QStringLiteral("PEDIDO: 502 - O PEDIDO 502 QUE ELE SUBSTITUIRIA NÃO PODE")))
        << invoiced.notices[1].toStdString();
    EXPECT_EQ(centralOrders(), orders);
    EXPECT_DOUBLE_EQ(value(), 1158.25);

    Statement(central->DalmorQuib, QStringLiteral("delete from NFPED")).exec();
    ScriptedImportDialog answers;
    const PackageImportResult result = PackageImport(*central, answers).importContents(build.contents);
    EXPECT_EQ(answers.questions, QStringList{PackageImport::likelyDuplicateQuestion(502)});
    EXPECT_EQ(result.orders, QList<int>{502});
    EXPECT_EQ(centralOrders(), orders) << "one order, not a second one";
    EXPECT_DOUBLE_EQ(value(), 1200);
    EXPECT_EQ(firstValue(central->DalmorQuib, QStringLiteral("select PEDIDOVENDEDOR from CAPPED where PEDIDO = 502")), senderNumber)
        << "the sender's number of the central office's order stays";

    // Sent again unchanged, it is the same order: nothing to ask, nothing stored.
    ScriptedImportDialog again;
    EXPECT_EQ(PackageImport(*central, again).importContents(build.contents).imported, 0);
    EXPECT_TRUE(again.questions.isEmpty());
    EXPECT_EQ(centralOrders(), orders);
}

// What a client name reads back as after the central office wrote it into an update file: its
// characters composed (an accent after its letter goes on it), then the characters of the code
// page as they are, but the separator ("¦" and the box line), which becomes "|", a line break,
// which becomes a blank, and the five controls that stand for the code page's unassigned bytes;
// every other character becomes one "?".
QString nameAsReceived(const QString &name)
{
    QString expected;
    for (const char32_t c : QStringView(name.normalized(QString::NormalizationForm_C)).toUcs4()) {
        if (c == 0x00A6 || c == 0x2502)
            expected += QLatin1Char('|');
        else if (c == U'\r' || c == U'\n')
            expected += QLatin1Char(' ');
        else if (windows1252Byte(c) < 0 || (c < 0x100 && isUnassignedWindows1252Byte(static_cast<unsigned char>(c))))
            expected += QLatin1Char('?');
        else
            expected += QChar(static_cast<char16_t>(c));
    }
    return expected;
}

TEST(UpdateRoundTrip, EveryCharacterOfAClientNameIsReadBackByTheUpdateReader)
{
    // Every character of the code page, its unassigned bytes' controls among them, and a
    // stride through the rest of the characters a name can hold, outside the first plane too.
    QList<char32_t> characters;
    for (char32_t c = 1; c <= 0xFF; ++c)
        characters << c;
    for (unsigned char byte = 0x80; byte <= 0x9F; ++byte)
        characters << windows1252Char(byte);
    for (char32_t c = 0x100; c < 0xD800; c += 97)
        characters << c;
    for (char32_t c = 0xE000; c <= 0xFFFD; c += 97)
        characters << c;
    characters << 0x2502 << 0x1F600 << 0x10FFFD;

    TestDatabases centralSet;
    std::unique_ptr<TDMTab> central = centralSet.dataModule();
    fillUpdateCentralOffice(*central);
    QMap<int, QString> names;
    constexpr qsizetype kPerName = 40; // well inside the column, whatever a character's width
    for (qsizetype i = 0; i < characters.size(); i += kPerName) {
        const QList<char32_t> part = characters.mid(i, kPerName);
        const int code = 100 + static_cast<int>(i / kPerName);
        names.insert(code, QString::fromUcs4(part.constData(), part.size()));
        insertUpdateRow(*central, QStringLiteral("CLIENTE"),
                        filledUpdateRow(QStringLiteral("CLIENTE"), {{"CODIGO", code}, {"NOME", names.value(code)},
                                                                   {"CGC", QStringLiteral("00.000.000/0000-00")}, {"CODVEN", 7}, {"SITUACAO", 0}}));
    }
    QTemporaryDir folder;
    const QString file = writeSalesPersonUpdateFile(*central, folder.filePath(QStringLiteral("VEN007.Txt")), 7);

    TestDatabases salesSet;
    std::unique_ptr<TDMTab> sales = salesSet.dataModule();
    const UpdateImportResult updated = ImportaAtualizacaoRemota(*sales, file, {}, [](const QString &) { return true; });
    ASSERT_TRUE(updated.ok) << updated.error.toStdString();
    for (auto it = names.cbegin(); it != names.cend(); ++it)
        EXPECT_EQ(firstValue(sales->DalmorQuib, QStringLiteral("select NOME from CLIENTE where CODIGO = %1").arg(it.key()))
                      .toString(),
                  nameAsReceived(it.value()))
            << "client " << it.key();
}

} // namespace
