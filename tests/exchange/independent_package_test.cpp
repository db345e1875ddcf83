// Packages of another writer: a package written apart from the system from the published form
// of the packets (a Python script) is received row for row, and the script reads the system's
// own packages with the values it wrote.
#include "data/dmtab.h"
#include "data/option_flags.h"
#include "data/schema.h"
#include "data/shared_query.h"
#include "data/statement.h"
#include "exchange/order_reception.h"
#include "exchange/package_writer.h"
#include "exchange/reception_sources.h"
#include "orders/order_figures_reading.h"
#include "tests/exchange/order_tables_fixture.h"
#include "tests/patience.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>

#include <cmath>

namespace repquib::testing {
namespace {

using Packet = OrderExchangePackage::Packet;

const QString kIndependentStamp = QStringLiteral("13122026104500");

// What the script prints for its arguments.
QJsonObject runIndependentPackage(const QStringList &arguments)
{
    QProcess script;
    // Debian's Python, which the install list brings, whatever else PATH names first.
    script.start(QStringLiteral("/usr/bin/python3"), QStringList{QStringLiteral(REPQUIB_INDEPENDENT_PACKAGE_SCRIPT)} + arguments);
    if (!script.waitForFinished(kPatienceMs) || script.exitCode() != 0) {
        ADD_FAILURE() << "script: " << script.readAllStandardError().toStdString();
        return {};
    }
    return QJsonDocument::fromJson(script.readAllStandardOutput()).object();
}

// A stored value and the value a packet's field gave it, both as comparable text: numbers
// to four decimals, dates as yyyymmdd, texts and text blobs as text, an empty value as "∅".
QString storedText(const ColumnDef &column, const QVariant &value)
{
    if (value.isNull())
        return QStringLiteral("∅");
    switch (column.type) {
    case ColumnType::Integer:
    case ColumnType::Float:
    case ColumnType::Money:
    case ColumnType::Decimal: return QString::number(std::round(value.toDouble() * 1e4) / 1e4, 'f', 4);
    case ColumnType::Date: return value.toDate().toString(QStringLiteral("yyyyMMdd"));
    default: return SharedQuery::textOf(value);
    }
}

QString packetText(const ColumnDef &column, const QJsonValue &value, const QString &whenEmpty)
{
    if (value.isNull() || value.isUndefined())
        return whenEmpty;
    if (value.isDouble())
        return QString::number(std::round(value.toDouble() * 1e4) / 1e4, 'f', 4);
    return column.type == ColumnType::Integer || column.type == ColumnType::Float || column.type == ColumnType::Money
               ? QString::number(value.toString().toDouble(), 'f', 4)
               : value.toString();
}

// What an empty field of the packet becomes in a column: 0 for a number, nothing for a text
// (".." where the column must hold one), an empty text for a text blob, nothing for a date; the
// exceptions are the column's own.
QString emptyStored(const ColumnDef &column, const QHash<QString, QString> &exceptions)
{
    if (exceptions.contains(column.name.toUpper()))
        return exceptions.value(column.name.toUpper());
    switch (column.type) {
    case ColumnType::Integer:
    case ColumnType::Float:
    case ColumnType::Money:
    case ColumnType::Decimal: return QStringLiteral("0.0000");
    case ColumnType::Varchar: return column.notNull ? QStringLiteral("..") : QStringLiteral("∅");
    case ColumnType::TextBlob: return QString();
    default: return QStringLiteral("∅");
    }
}

// Every column of a stored row against the record the packet carried, those named aside.
void expectRowOf(const QString &table, const QVariantMap &stored, const QJsonObject &record, const QStringList &aside,
                 const QHash<QString, QString> &whenEmpty = {})
{
    for (const ColumnDef &column : schemaTable(table).columns) {
        const QString name = column.name.toUpper();
        if (aside.contains(name))
            continue;
        QJsonValue carried = record.value(name);
        for (auto it = record.begin(); it != record.end() && carried.isUndefined(); ++it) {
            if (it.key().toUpper() == name)
                carried = it.value();
        }
        EXPECT_EQ(storedText(column, stored.value(name)), packetText(column, carried, emptyStored(column, whenEmpty)))
            << table.toStdString() << "." << name.toStdString();
    }
}

class IndependentPackageTest : public OrderTablesFixture {
protected:
    QVariantMap storedOrder(int senderNumber)
    {
        const QVariant local = firstValue(target().DalmorQuib, QStringLiteral("select PEDIDO from CAPPED where PEDIDOVENDEDOR = ?"),
                                          {senderNumber});
        const std::vector<QVariantMap> found = rows(target(), QStringLiteral("CAPPED"), local);
        return found.empty() ? QVariantMap() : found.front();
    }

    QTemporaryDir work;
    ScriptedImportDialog dialog;
};

TEST_F(IndependentPackageTest, APackageThatLeavesWhatItMayEmptyIsReceivedRowForRow)
{
    QTemporaryDir written;
    QTemporaryDir cloud;
    const QJsonObject package = runIndependentPackage({QStringLiteral("write"), written.path(), kIndependentStamp});
    ASSERT_FALSE(package.isEmpty());
    const QString archive = QStringLiteral("ArqEnv_") + kIndependentStamp + QStringLiteral(".rar");
    ASSERT_TRUE(QFile::copy(QDir(written.path()).filePath(archive), QDir(cloud.path()).filePath(archive)));

    OrderReception reception(target(), dialog, work.path());
    reception.prepare();
    FolderReceptionSource source(cloud.path());
    const OrderReceptionResult result = reception.receive(source, OrderReception::ImportedBefore::Remove);
    ASSERT_EQ(result.archives.size(), 1);
    EXPECT_EQ(result.archives[0].fate, ReceivedArchive::Fate::Imported) << result.archives[0].reason.toStdString();
    EXPECT_EQ(result.archives[0].import.imported, 3);
    EXPECT_TRUE(dialog.notices.isEmpty()) << dialog.notices.join('|').toStdString();

    // Headers: the central office's numbers, the client registered here, what invoices move
    // starting from nothing, and the order's value, discount, taxes, pieces and cascade text
    // (below); every other column as sent, an empty whole number as 0.
    const QStringList figureColumns{QStringLiteral("VALORPEDIDO"), QStringLiteral("TOTDES"), QStringLiteral("TOTIPI"),
                                    QStringLiteral("TOTSUBTRI"), QStringLiteral("QTDTOTAL"), QStringLiteral("DESMUL")};
    const QStringList ownColumns = QStringList{QStringLiteral("PEDIDO"), QStringLiteral("PEDIDOREP"),
                                               QStringLiteral("PEDIDOVENDEDOR"), QStringLiteral("CODIGOCLIENTE"),
                                               QStringLiteral("SALDOPEDIDO")}
                                   + figureColumns;
    const QHash<QString, QString> headerEmpty{{QStringLiteral("PEDSEQREP"), QStringLiteral("∅")},
                                              {QStringLiteral("TABIND"), QStringLiteral("∅")}};
    // 901 and 902 have items without a typed price (and 901 one without its pieces), and state
    // totals their lines do not make (1.580,50 with 12,50 of discount and no IPI beside an item of
    // 10 % of IPI; 777,25 with 12,50): no typed data give those figures under this computer's
    // setting (position 15 "0", lines of two decimals), so each keeps the value, discount and taxes
    // it came with, and the reception names it, with the total its lines make here. Its lines keep
    // the unit prices sent, and its pieces and cascade text are its lines': 901, line 11 keeps its
    // 49,90, whose 3 %, 10 % and 5 % and 10 % of IPI (4,99) make 46,3746, 0,4746 above the 45,90
    // sent, its discount in value per unit; line 12, 12 pieces by its sizes, takes 32,4324, whose
    // 7,5 % leaves the 30,00 sent: 24 pieces under 3 %. 902: 4 pieces under 2,5 %. 903 has no
    // items: what was typed stays.
    const QHash<int, QStringList> byHand{
        {901, {QStringLiteral("1580.5000"), QStringLiteral("12.5000"), QStringLiteral("0.0000"),
               QStringLiteral("0.0000"), QStringLiteral("24.0000"), QStringLiteral("3% ")}},
        {902, {QStringLiteral("777.2500"), QStringLiteral("12.5000"), QStringLiteral("0.0000"),
               QStringLiteral("0.0000"), QStringLiteral("4.0000"), QStringLiteral("2,5% ")}},
        {903, {QStringLiteral("99.0000"), QStringLiteral("12.5000"), QStringLiteral("0.0000"),
               QStringLiteral("0.0000"), QStringLiteral("36.0000"), QStringLiteral("10+5")}},
    };
    EXPECT_EQ(result.archives[0].import.retyped.size(), 2);
    ASSERT_EQ(result.archives[0].import.keptAsSent.size(), 2);
    EXPECT_DOUBLE_EQ(result.archives[0].import.keptAsSent[0].sentTotal, 1580.5);
    EXPECT_TRUE(result.archives[0].import.closingMessage().contains(QStringLiteral("REMETENTE 1.580,50")))
        << result.archives[0].import.closingMessage().toStdString();
    QHash<int, int> localOf;
    for (const QJsonValue &value : package.value(QStringLiteral("Capa")).toArray()) {
        const QJsonObject header = value.toObject();
        const int sent = header.value(QStringLiteral("PEDIDO")).toInt();
        SCOPED_TRACE(sent);
        const QVariantMap stored = storedOrder(sent);
        ASSERT_FALSE(stored.isEmpty());
        localOf.insert(sent, stored.value(QStringLiteral("PEDIDO")).toInt());
        expectRowOf(QStringLiteral("CAPPED"), stored, header, ownColumns, headerEmpty);
        QStringList figures;
        for (const QString &column : figureColumns)
            figures << storedText(*schemaTable(QStringLiteral("CAPPED")).column(column), stored.value(column));
        EXPECT_EQ(figures, byHand.value(sent));
        // Stored as the order window shows it here, its whole value still to deliver.
        const OrderFigures shown =
            readOrderFigures(target().DalmorQuib, stored.value(QStringLiteral("PEDIDO")).toInt(), ManufacturerFlags());
        EXPECT_DOUBLE_EQ(stored.value(QStringLiteral("VALORPEDIDO")).toDouble(), shown.total);
        EXPECT_DOUBLE_EQ(stored.value(QStringLiteral("TOTDES")).toDouble(), shown.discount);
        EXPECT_DOUBLE_EQ(stored.value(QStringLiteral("TOTIPI")).toDouble(), shown.ipi);
        EXPECT_DOUBLE_EQ(stored.value(QStringLiteral("TOTSUBTRI")).toDouble(), shown.st);
        EXPECT_DOUBLE_EQ(stored.value(QStringLiteral("SALDOPEDIDO")).toDouble(), shown.total);
        const int client = stored.value(QStringLiteral("CODIGOCLIENTE")).toInt();
        EXPECT_EQ(firstValue(target().DalmorQuib, QStringLiteral("select CGC from CLIENTE where CODIGO = ?"), {client}).toString(),
                  header.value(QStringLiteral("CNPJCli")).toString());
    }
    // The script wrote 903 typed by its total, without items: so it is kept here.
    allowOrderTypedByItsTotal(targetDatabases().folder(), localOf.value(903));
    EXPECT_EQ(count(target(), QStringLiteral("CLIENTE")), 2);

    // Items: each stored as sent, the sizes it leaves empty 0, but for what the calculation writes
    // (its pieces, line total and cascade text) and what was made whole of what was typed (its
    // typed price and its discount in value per unit, which no item packet carries), as above.
    const QHash<QString, QString> itemEmpty{{QStringLiteral("PRODUTO"), QStringLiteral("∅")}};
    const QStringList calculated{QStringLiteral("QTDTOTAL"), QStringLiteral("PRECOTOTAL"), QStringLiteral("DES"),
                                 QStringLiteral("VALDES"), QStringLiteral("VALORDIGITADO")};
    const QHash<int, QStringList> itemsByHand{
        {11, {QStringLiteral("12.0000"), QStringLiteral("550.8000"), QStringLiteral("10% 5% "), QStringLiteral("0.4746"),
              QStringLiteral("49.9000")}},
        {12, {QStringLiteral("12.0000"), QStringLiteral("360.0000"), QStringLiteral("7,5% "), QStringLiteral("0.0000"),
              QStringLiteral("32.4324")}},
        {5, {QStringLiteral("4.0000"), QStringLiteral("761.0000"), QStringLiteral("∅"), QStringLiteral("0.0000"),
             QStringLiteral("190.2500")}},
    };
    const QJsonArray items = package.value(QStringLiteral("Cor")).toArray();
    int storedItems = 0;
    for (const QJsonValue &value : items) {
        const QJsonObject item = value.toObject();
        const int line = item.value(QStringLiteral("SEQUSUARIO")).toInt();
        SCOPED_TRACE(line);
        const int local = localOf.value(item.value(QStringLiteral("PEDIDO")).toInt());
        const std::vector<QVariantMap> found = rows(target(), QStringLiteral("IMPPED"), local);
        const auto row = std::find_if(found.begin(), found.end(), [&](const QVariantMap &r) {
            return r.value(QStringLiteral("SEQUSUARIO")).toInt() == line;
        });
        ASSERT_NE(row, found.end());
        expectRowOf(QStringLiteral("IMPPED"), *row, item, QStringList{QStringLiteral("PEDIDO")} + calculated,
                    itemEmpty);
        QStringList figures;
        for (const QString &column : calculated)
            figures << storedText(*schemaTable(QStringLiteral("IMPPED")).column(column), row->value(column));
        EXPECT_EQ(figures, itemsByHand.value(line));
        ++storedItems;
    }
    EXPECT_EQ(count(target(), QStringLiteral("IMPPED")), storedItems);

    for (const auto &[prefix, table] : {std::pair{"PerMul", "PERMUL"}, std::pair{"PerMulFin", "PERMULFIN"}}) {
        const QJsonArray records = package.value(QLatin1String(prefix)).toArray();
        EXPECT_EQ(count(target(), QLatin1String(table)), records.size()) << table;
        for (const QJsonValue &value : records) {
            const QJsonObject record = value.toObject();
            const std::vector<QVariantMap> found =
                rows(target(), QLatin1String(table), localOf.value(record.value(QStringLiteral("PEDIDO")).toInt()));
            const bool stored = std::any_of(found.begin(), found.end(), [&](const QVariantMap &row) {
                for (const QString &key : {QStringLiteral("ITEM"), QStringLiteral("SEQ")}) {
                    if (row.contains(key) && row.value(key).toInt() != record.value(key).toInt())
                        return false;
                }
                return std::abs(row.value(QStringLiteral("PERCENTUAL")).toDouble()
                                - record.value(QStringLiteral("PERCENTUAL")).toDouble())
                       < 1e-9;
            });
            EXPECT_TRUE(stored) << table << " " << QJsonDocument(record).toJson(QJsonDocument::Compact).toStdString();
        }
    }

    // Clients: the whole numbers left empty take 0, the registration date today.
    const QVariantMap client = rows(target(), QStringLiteral("CLIENTE"), 1, QStringLiteral("CODIGO")).at(0);
    EXPECT_EQ(client.value(QStringLiteral("NOME")).toString(), QStringLiteral("Calçados Passo Firme Ltda"));
    EXPECT_EQ(SharedQuery::textOf(client.value(QStringLiteral("OBSERVACAO"))),
              QStringLiteral("Cliente desde 2010\r\nEntregar pela manhã"));
    for (const char *column : {"CODVEN", "CODIGOREGIAO", "CODIGOTRANSPORTADORA"}) {
        EXPECT_FALSE(client.value(QLatin1String(column)).isNull()) << column;
        EXPECT_EQ(client.value(QLatin1String(column)).toInt(), 0) << column;
    }
    EXPECT_EQ(client.value(QStringLiteral("DATACADASTRO")).toDate(), QDate::currentDate());
}

// An order the other writer states at 3.938,50: 25 pieces at 124,75 less 8 % (114,77 a piece,
// 2.869,25) and 5 at 213,85 (1.069,25), gross 4.188,00 less 249,50, written each way a writer
// may write the 8 %: on the item, as a step of the item's cascade, or only in the unit price
// (then 9,98 a piece lies between it and the typed price). Each is stored, shown and left to
// deliver at 3.938,50 with 249,50 of discount and no taxes.
TEST_F(IndependentPackageTest, AnItemDiscountWrittenAnyWayIsStoredAtTheValueThePackageStates)
{
    int stamp = 0;
    for (const char *way : {"percent", "cascade", "net"}) {
        SCOPED_TRACE(way);
        QTemporaryDir written;
        QTemporaryDir cloud;
        const QString suffix = QStringLiteral("1312202610460%1").arg(stamp++);
        ASSERT_FALSE(runIndependentPackage({QStringLiteral("write-discount"), written.path(), suffix, QLatin1String(way)})
                         .isEmpty());
        const QString archive = QStringLiteral("ArqEnv_") + suffix + QStringLiteral(".rar");
        ASSERT_TRUE(QFile::copy(QDir(written.path()).filePath(archive), QDir(cloud.path()).filePath(archive)));

        OrderReception reception(target(), dialog, work.path());
        reception.prepare();
        FolderReceptionSource source(cloud.path());
        const OrderReceptionResult result = reception.receive(source, OrderReception::ImportedBefore::Remove);
        ASSERT_EQ(result.archives.size(), 1);
        ASSERT_EQ(result.archives[0].fate, ReceivedArchive::Fate::Imported) << result.archives[0].reason.toStdString();
        EXPECT_TRUE(result.archives[0].import.retyped.isEmpty()) << "what was typed gives the stated value";

        const QVariantMap stored = storedOrder(904);
        ASSERT_FALSE(stored.isEmpty());
        const int pedido = stored.value(QStringLiteral("PEDIDO")).toInt();
        QStringList figures;
        for (const char *column : {"VALORPEDIDO", "TOTDES", "TOTIPI", "TOTSUBTRI", "SALDOPEDIDO"})
            figures << QString::number(stored.value(QLatin1String(column)).toDouble(), 'f', 2);
        EXPECT_EQ(figures, (QStringList{QStringLiteral("3938.50"), QStringLiteral("249.50"), QStringLiteral("0.00"),
                                        QStringLiteral("0.00"), QStringLiteral("3938.50")}));
        const OrderFigures shown = readOrderFigures(target().DalmorQuib, pedido, ManufacturerFlags());
        EXPECT_EQ(QString::number(shown.total, 'f', 2), QStringLiteral("3938.50"));
        EXPECT_EQ(QString::number(shown.gross, 'f', 2), QStringLiteral("4188.00"));
        for (const char *table : {"PERMUL", "PERMULFIN", "IMPPED", "CAPPED"})
            Statement(target().DalmorQuib, QStringLiteral("delete from %1 where PEDIDO = ?").arg(QLatin1String(table)))
                .exec({pedido});
    }
}

TEST_F(IndependentPackageTest, TheSystemsOwnPackageReadsApartWithTheValuesItWrote)
{
    const OrderExchangePackage kind = *OrderExchangePackage::fromSuffix(QStringLiteral("_") + kIndependentStamp);
    const PackageContents contents = package();
    const QString archive = PackageWriter::write(contents, kind, work.path());
    const QJsonObject read = runIndependentPackage({QStringLiteral("read"), archive});
    ASSERT_FALSE(read.isEmpty());
    for (Packet packet : OrderExchangePackage::kPackets) {
        const QString prefix = OrderExchangePackage::prefix(packet);
        SCOPED_TRACE(prefix.toStdString());
        const DataPacket &written = contents.packet(packet);
        const QJsonArray records = read.value(prefix).toArray();
        ASSERT_EQ(records.size(), static_cast<qsizetype>(written.rows.size()));
        for (qsizetype row = 0; row < records.size(); ++row) {
            const QJsonObject record = records.at(row).toObject();
            for (std::size_t f = 0; f < written.fields.size(); ++f) {
                const FieldDef &field = written.fields[f];
                const QVariant value = written.rows[static_cast<std::size_t>(row)].at(static_cast<qsizetype>(f));
                const QJsonValue text = record.value(field.name.toUpper());
                const std::string where = field.name.toStdString() + " of row " + std::to_string(row);
                if (value.isNull()) {
                    EXPECT_TRUE(text.isUndefined()) << where;
                    continue;
                }
                switch (field.type) {
                case FieldType::Integer: EXPECT_EQ(text.toString(), QString::number(value.toInt())) << where; break;
                case FieldType::Single:
                case FieldType::Float:
                case FieldType::Currency:
                    // Amounts travel in single precision.
                    EXPECT_NEAR(text.toString().toDouble(), value.toDouble(), std::abs(value.toDouble()) * 1e-6 + 1e-6)
                        << where;
                    break;
                case FieldType::Date: EXPECT_EQ(text.toString(), value.toDate().toString(QStringLiteral("yyyyMMdd"))) << where; break;
                default: EXPECT_EQ(text.toString(), SharedQuery::textOf(value).left(field.size > 0 ? field.size : -1)) << where; break;
                }
            }
        }
    }
}

} // namespace
} // namespace repquib::testing
