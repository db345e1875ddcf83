#include "exchange/package_writer.h"

#include "data/dmtab.h"
#include "exchange/sending_computer.h"
#include "orders/central_order_mark.h"
#include "platform/archive.h"
#include "platform/data_folder.h"
#include "platform/windows1252.h"
#include "registrations/client_origin.h"
#include "registrations/client_tax_numbers.h"
#include "registrations/tax_ids.h"

#include <QDir>
#include <QHash>
#include <QSet>
#include <QFile>

#include <algorithm>
#include <array>
#include <vector>

namespace repquib {

namespace {

using Packet = OrderExchangePackage::Packet;

const QString kWorkFolder = QStringLiteral("C:\\RepQuib\\Ftp");
const QString kNoKey = QStringLiteral("*");

// A stored value as its packet field carries it: texts (text blobs included) as text,
// amounts as double; the engine's own types otherwise.
QVariant packetValue(const QVariant &value, FieldType type)
{
    if (value.isNull())
        return {};
    switch (type) {
    case FieldType::Text:
    case FieldType::Blob:
    case FieldType::Memo:
        return value.typeId() == QMetaType::QString ? value : QVariant(SharedQuery::textOf(value));
    case FieldType::Single:
    case FieldType::Float:
    case FieldType::Currency:
        return value.typeId() == QMetaType::Double ? value : QVariant(value.toDouble());
    case FieldType::Date:
        return value.typeId() == QMetaType::QDate ? value : QVariant(value.toDate());
    case FieldType::Integer:
        return value;
    }
    return value;
}

// How the fields of a packet are found in the rows of a query: a column per field (-1 when
// the query lacks it), looked up on the query's first open.
class RecordMap {
public:
    explicit RecordMap(Packet packet) : m_fields(OrderExchangePackage::fields(packet)) {}

    const std::vector<FieldDef> &fields() const { return m_fields; }
    int field(const QString &name) const
    {
        for (std::size_t i = 0; i < m_fields.size(); ++i) {
            if (m_fields[i].name.compare(name, Qt::CaseInsensitive) == 0)
                return static_cast<int>(i);
        }
        return -1;
    }

    QVariantList record(const SharedQuery &query, int row)
    {
        if (m_columns.empty()) {
            for (const FieldDef &f : m_fields)
                m_columns.push_back(query.fieldIndex(f.name));
        }
        QVariantList values;
        values.reserve(static_cast<qsizetype>(m_fields.size()));
        for (std::size_t i = 0; i < m_fields.size(); ++i)
            values << (m_columns[i] < 0 ? QVariant() : packetValue(query.value(row, m_columns[i]), m_fields[i].type));
        return values;
    }

private:
    std::vector<FieldDef> m_fields;
    std::vector<int> m_columns;
};

// Orders read together: each statement takes this many numbers (or codes) at once.
constexpr int kBatch = 50;

// " (:P0, :P1, ...)": the markers of one batch.
const QString &batchMarkers()
{
    static const QString text = [] {
        QStringList markers;
        for (int i = 0; i < kBatch; ++i)
            markers << QStringLiteral(":P%1").arg(i);
        return QStringLiteral(" (") + markers.join(QStringLiteral(", ")) + QLatin1Char(')');
    }();
    return text;
}

// Runs the query for up to kBatch values, the last one repeated to fill the markers; with no
// value it is left closed.
void openFor(SharedQuery &query, const QVariantList &values)
{
    query.close();
    if (values.isEmpty())
        return;
    for (int i = 0; i < kBatch; ++i)
        query.setParamAt(i, values.at(std::min<qsizetype>(i, values.size() - 1)));
    query.open();
}

// The numbers of a batch of orders and how their rows are asked for: by the range the numbers
// span when it holds no more other numbers than theirs (the rows of those others read and
// left aside), by their list when they lie apart. A list makes the engine test each row
// against all of it, which costs more than reading a few rows more.
struct OrderBatch {
    explicit OrderBatch(const QList<PackageOrder> &orders)
    {
        QList<int> distinct;
        for (const PackageOrder &order : orders) {
            numbers << order.pedido;
            distinct << order.pedido;
        }
        std::sort(distinct.begin(), distinct.end());
        distinct.erase(std::unique(distinct.begin(), distinct.end()), distinct.end());
        if (distinct.isEmpty())
            return;
        low = distinct.front();
        high = distinct.back();
        byRange = qint64(high) - low + 1 <= 2 * qint64(distinct.size());
    }

    QVariantList numbers;
    int low = 0;
    int high = 0;
    bool byRange = false;
};

// Runs a query of the rows of a batch of orders ("select ... from TABLE") by their numbers.
void openForOrders(SharedQuery &query, const QString &select, const OrderBatch &batch)
{
    if (!batch.byRange) {
        query.setSql({select, QStringLiteral("where Pedido in") + batchMarkers()});
        openFor(query, batch.numbers);
        return;
    }
    query.setSql({select, QStringLiteral("where Pedido between :De and :Ate")});
    query.setParamAt(0, batch.low);
    query.setParamAt(1, batch.high);
    query.open();
}

// The rows of an open query by the value of one column, each value's rows in the order of
// another column (the engine's order among equals). Sorting here, a few rows at a time,
// spares the engine a sort of the whole wide records.
class RowsByKey {
public:
    void index(const SharedQuery &query, const QString &column, const QString &orderColumn = QString())
    {
        m_rows.clear();
        if (!query.isActive())
            return;
        const int at = query.fieldIndex(column);
        for (int row = 0; row < query.recordCount(); ++row) {
            const QVariant value = query.value(row, at);
            if (!value.isNull())
                m_rows[value.toLongLong()].push_back(row);
        }
        if (orderColumn.isEmpty())
            return;
        const int by = query.fieldIndex(orderColumn);
        for (std::vector<int> &rows : m_rows) {
            std::stable_sort(rows.begin(), rows.end(), [&](int a, int b) {
                return query.value(a, by).toLongLong() < query.value(b, by).toLongLong();
            });
        }
    }
    // The rows of a value, in order; none for a null.
    const std::vector<int> &rows(const QVariant &key) const
    {
        static const std::vector<int> none;
        if (key.isNull())
            return none;
        const auto found = m_rows.constFind(key.toLongLong());
        return found == m_rows.cend() ? none : *found;
    }

private:
    QHash<qint64, std::vector<int>> m_rows;
};

// The distinct values of a column over the rows of the orders wanted, nulls left out.
QVariantList distinctValues(const SharedQuery &query, const RowsByKey &orderRows, const QVariantList &numbers,
                            const QString &column)
{
    QVariantList values;
    const int at = query.fieldIndex(column);
    for (const QVariant &number : numbers) {
        for (int row : orderRows.rows(number)) {
            const QVariant value = query.value(row, at);
            if (!value.isNull() && !values.contains(value))
                values << value;
        }
    }
    return values;
}

// Reports each text of a record longer than its field.
void findOverlongTexts(Packet packet, const std::vector<FieldDef> &fields, const QVariantList &record, int pedido,
                       QList<PackageOverlongText> &overlong)
{
    for (std::size_t i = 0; i < fields.size(); ++i) {
        const FieldDef &field = fields[i];
        if (field.type != FieldType::Text || field.size <= 0)
            continue;
        const QVariant &value = record.at(static_cast<qsizetype>(i));
        if (value.typeId() == QMetaType::QString && value.toString().size() > field.size)
            overlong << PackageOverlongText{pedido, OrderExchangePackage::prefix(packet), field.name, value.toString(),
                                            field.size};
    }
}

// Reports each memo of a record that the code page cannot carry whole (a blob's text goes in
// the code page, one "?" for each character it lacks).
void findChangedTexts(Packet packet, const std::vector<FieldDef> &fields, const QVariantList &record, int pedido,
                      int client, QList<PackageChangedText> &changed)
{
    for (std::size_t i = 0; i < fields.size(); ++i) {
        if (fields[i].type != FieldType::Blob)
            continue;
        const QVariant &value = record.at(static_cast<qsizetype>(i));
        if (value.typeId() != QMetaType::QString)
            continue;
        const QString text = value.toString();
        if (throughWindows1252(text) != text.normalized(QString::NormalizationForm_C))
            changed << PackageChangedText{pedido, OrderExchangePackage::prefix(packet), fields[i].name, text, client};
    }
}

QString rightTrimmed(const QString &text)
{
    qsizetype end = text.size();
    while (end > 0 && text.at(end - 1) == QLatin1Char(' '))
        --end;
    return text.left(end);
}

} // namespace

struct PackageWriter::Queries {
    explicit Queries(TDMTab &dm)
        : order(QStringLiteral("QCapPedPacote"), dm.DalmorQuib),
          client(QStringLiteral("QCliPacote"), dm.DalmorQuib),
          manufacturer(QStringLiteral("QRepPacote"), dm.DalmorQuibTransFB),
          orderDiscounts(QStringLiteral("QPerMulFinPacote"), dm.DalmorQuib),
          items(QStringLiteral("QImpPedPacote"), dm.DalmorQuib),
          itemDiscounts(QStringLiteral("QPerMulPacote"), dm.DalmorQuib)
    {
        const QString &in = batchMarkers();
        client.setSql({QStringLiteral("select * from CLIENTE"), QStringLiteral("where Codigo in") + in});
        manufacturer.setSql({QStringLiteral("select CODIGO, CNPJ from REPRES"), QStringLiteral(" where CODIGO in") + in});
    }

    // The rows of the orders, by their number. Put in order here: the order discounts by SEQ,
    // the items by ITEM, the item discounts (each item taking the rows of its product and
    // colour) by SEQ.
    static inline const QString orderSelect = QStringLiteral("select * from CAPPED");
    static inline const QString orderDiscountSelect = QStringLiteral("select * from PERMULFIN");
    static inline const QString itemSelect = QStringLiteral("select *  from ImpPed");
    static inline const QString itemDiscountSelect = QStringLiteral("select * from PERMUL");

    SharedQuery order;
    SharedQuery client;
    SharedQuery manufacturer;
    SharedQuery orderDiscounts;
    SharedQuery items;
    SharedQuery itemDiscounts;
    RecordMap clientRecord{Packet::Clients};
    RecordMap orderRecord{Packet::Orders};
    RecordMap itemRecord{Packet::Items};
    RecordMap itemDiscountRecord{Packet::ItemDiscounts};
    RecordMap orderDiscountRecord{Packet::OrderDiscounts};
};

PackageWriter::PackageWriter(TDMTab &dm) : m_dm(dm), m_queries(std::make_unique<Queries>(dm)) {}

PackageWriter::~PackageWriter() = default;

PackageBuild PackageWriter::build(const QList<PackageOrder> &orders)
{
    Queries &q = *m_queries;
    PackageBuild build;
    for (Packet packet : OrderExchangePackage::kPackets)
        build.contents.packet(packet).fields = OrderExchangePackage::fields(packet);

    // Made at the first package, before the snapshots.
    const QString computer = sendingComputer(m_dm.DalmorLocalFB);
    // One snapshot of both databases for the whole batch (and one transaction, not one a read).
    FbTransaction mainSnapshot(m_dm.DalmorQuib);
    FbTransaction masterSnapshot(m_dm.DalmorQuibTransFB);
    const int selecionado = q.clientRecord.field(QStringLiteral("SELECIONADO"));
    const int ownClient = q.clientRecord.field(QLatin1String(OrderExchangePackage::kSenderOwnClientField));
    // The clients registered here; the others this computer holds as the central office's.
    const QSet<int> madeHere = clientsMadeHere(m_dm.DalmorQuib);
    const int tipped = q.clientRecord.field(QStringLiteral("TIPPED"));
    const int sel = q.orderRecord.field(QStringLiteral("SEL"));
    const int tabind = q.orderRecord.field(QStringLiteral("TABIND"));
    const int cnpjRep = q.orderRecord.field(QStringLiteral("CnpjRep"));
    const int cnpjCli = q.orderRecord.field(QStringLiteral("CNPJCli"));
    const int pedidoVendedor = q.orderRecord.field(QStringLiteral("PEDIDOVENDEDOR"));
    const int sender = q.orderRecord.field(QLatin1String(OrderExchangePackage::kSenderComputerField));
    const std::array<int, 4> orderNumberFields{
        q.orderRecord.field(QStringLiteral("PEDIDO")), q.orderDiscountRecord.field(QStringLiteral("PEDIDO")),
        q.itemRecord.field(QStringLiteral("PEDIDO")), q.itemDiscountRecord.field(QStringLiteral("PEDIDO"))};

    // The number each order goes under: its own. One of the central office's made an order of
    // this computer goes under the central office's number, by which the central office finds
    // the order it replaces, though it was stored here under another; when another order of the
    // batch goes under that number, it waits for a batch of its own.
    QHash<int, int> packetNumber;
    QHash<int, int> ordersUnder;
    for (const PackageOrder &wanted : orders) {
        const int number = isCentralOrderMadeLocal(m_dm.DalmorQuib, wanted.pedido)
            ? centralNumberOf(m_dm.DalmorQuib, wanted.pedido)
            : wanted.pedido;
        packetNumber.insert(wanted.pedido, number);
        ++ordersUnder[number];
    }

    const int clientCodeField = q.clientRecord.field(QStringLiteral("CODIGO"));
    QSet<int> clientsNamed; // written already: their texts are reported once
    RowsByKey orderRows, clientRows, manufacturerRows, orderDiscountRows, itemRows, itemDiscountRows;
    for (qsizetype start = 0; start < orders.size(); start += kBatch) {
        const QList<PackageOrder> batch = orders.mid(start, kBatch);
        const OrderBatch asked(batch);
        openForOrders(q.order, Queries::orderSelect, asked);
        orderRows.index(q.order, QStringLiteral("PEDIDO"));
        openFor(q.client, distinctValues(q.order, orderRows, asked.numbers, QStringLiteral("CODIGOCLIENTE")));
        clientRows.index(q.client, QStringLiteral("CODIGO"));
        openFor(q.manufacturer, distinctValues(q.order, orderRows, asked.numbers, QStringLiteral("CODIGOFORNECEDOR")));
        manufacturerRows.index(q.manufacturer, QStringLiteral("CODIGO"));
        openForOrders(q.orderDiscounts, Queries::orderDiscountSelect, asked);
        orderDiscountRows.index(q.orderDiscounts, QStringLiteral("PEDIDO"), QStringLiteral("SEQ"));
        openForOrders(q.items, Queries::itemSelect, asked);
        itemRows.index(q.items, QStringLiteral("PEDIDO"), QStringLiteral("ITEM"));
        openForOrders(q.itemDiscounts, Queries::itemDiscountSelect, asked);
        itemDiscountRows.index(q.itemDiscounts, QStringLiteral("PEDIDO"), QStringLiteral("SEQ"));

        for (const PackageOrder &wanted : batch) {
            const int number = packetNumber.value(wanted.pedido);
            if (number != wanted.pedido && ordersUnder.value(number) > 1) {
                build.numberTaken << wanted;
                continue;
            }
            const std::vector<int> &orderRow = orderRows.rows(wanted.pedido);
            if (orderRow.empty()) {
                build.missing << wanted; // deleted since it was listed
                continue;
            }
            const int header = orderRow.front();
            // Its items saved since its calculation, it would go at a value and pieces of 0.
            const auto zero = [&](const char *column) {
                return q.order.value(header, q.order.fieldIndex(QLatin1String(column))).toDouble() == 0.0;
            };
            if (zero("VALORPEDIDO") && zero("QTDTOTAL") && !itemRows.rows(wanted.pedido).empty()) {
                build.uncalculated << wanted;
                continue;
            }
            const std::vector<int> &clientRow =
                clientRows.rows(q.order.value(header, q.order.fieldIndex(QStringLiteral("CODIGOCLIENTE"))));
            if (clientRow.empty()) {
                build.withoutClient << wanted; // the client was deleted, its orders kept
                continue;
            }
            const QString cgc = q.client.text(clientRow.front(), q.client.fieldIndex(QStringLiteral("CGC")));
            if (!taxNumberAccepted(cgc)) {
                build.refused << wanted;
                continue;
            }

            // Where this order's records begin, to take them back when a text of it is too long.
            const std::array<std::size_t, 5> written{
                build.contents.clients.rows.size(), build.contents.orders.rows.size(),
                build.contents.orderDiscounts.rows.size(), build.contents.items.rows.size(),
                build.contents.itemDiscounts.rows.size()};
            const qsizetype overlongBefore = build.overlong.size();
            const qsizetype changedBefore = build.changed.size();
            QVariantList client = q.clientRecord.record(q.client, clientRow.front());
            client[selecionado] = 0;
            client[tipped] = 0;
            client[ownClient] = madeHere.contains(client.value(clientCodeField).toInt()) ? 1 : 0;
            findOverlongTexts(Packet::Clients, q.clientRecord.fields(), client, wanted.pedido, build.overlong);
            const int clientCode = client.value(clientCodeField).toInt();
            if (!clientsNamed.contains(clientCode))
                findChangedTexts(Packet::Clients, q.clientRecord.fields(), client, wanted.pedido, clientCode, build.changed);
            build.contents.clients.rows.push_back(std::move(client));

            const std::vector<int> &manufacturerRow =
                manufacturerRows.rows(q.order.value(header, q.order.fieldIndex(QStringLiteral("CODIGOFORNECEDOR"))));
            QVariantList order = q.orderRecord.record(q.order, header);
            order[sel] = QStringLiteral(" ");
            order[tabind] = QVariant();
            order[cnpjRep] =
                manufacturerRow.empty()
                    ? QVariant()
                    : packetValue(q.manufacturer.value(manufacturerRow.front(), q.manufacturer.fieldIndex(QStringLiteral("CNPJ"))),
                                  FieldType::Text);
            order[cnpjCli] = cgc;
            order[sender] = computer;
            // An order taken here carries no sender's number. One of the central office's made an
            // order of this computer carries the central office's number there, its own number
            // too, by which the central office finds the order it replaces.
            if (isCentralOrderMadeLocal(m_dm.DalmorQuib, wanted.pedido))
                order[pedidoVendedor] = number;
            findOverlongTexts(Packet::Orders, q.orderRecord.fields(), order, wanted.pedido, build.overlong);
            findChangedTexts(Packet::Orders, q.orderRecord.fields(), order, wanted.pedido, 0, build.changed);
            build.contents.orders.rows.push_back(std::move(order));

            for (int row : orderDiscountRows.rows(wanted.pedido))
                build.contents.orderDiscounts.rows.push_back(q.orderDiscountRecord.record(q.orderDiscounts, row));

            // The order's item discounts by product and colour, each list in the order read.
            QHash<QPair<QString, QString>, QList<int>> discountsOf;
            const int productColumn = q.itemDiscounts.fieldIndex(QStringLiteral("PRODUTO"));
            const int colourColumn = q.itemDiscounts.fieldIndex(QStringLiteral("COR"));
            for (int row : itemDiscountRows.rows(wanted.pedido))
                discountsOf[{rightTrimmed(q.itemDiscounts.text(row, productColumn)),
                             rightTrimmed(q.itemDiscounts.text(row, colourColumn))}] << row;
            const int itemProduct = q.items.fieldIndex(QStringLiteral("PRODUTO"));
            const int itemColour = q.items.fieldIndex(QStringLiteral("COR"));
            for (int row : itemRows.rows(wanted.pedido)) {
                QVariantList item = q.itemRecord.record(q.items, row);
                findOverlongTexts(Packet::Items, q.itemRecord.fields(), item, wanted.pedido, build.overlong);
                findChangedTexts(Packet::Items, q.itemRecord.fields(), item, wanted.pedido, 0, build.changed);
                build.contents.items.rows.push_back(std::move(item));
                QString product = q.items.text(row, itemProduct);
                QString colour = q.items.text(row, itemColour);
                if (product.isEmpty())
                    product = kNoKey;
                if (colour.isEmpty() || colour == QLatin1String("."))
                    colour = kNoKey;
                for (int discount : discountsOf.value({rightTrimmed(product), rightTrimmed(colour)})) {
                    QVariantList record = q.itemDiscountRecord.record(q.itemDiscounts, discount);
                    findOverlongTexts(Packet::ItemDiscounts, q.itemDiscountRecord.fields(), record, wanted.pedido,
                                      build.overlong);
                    build.contents.itemDiscounts.rows.push_back(std::move(record));
                }
            }
            if (number != wanted.pedido) {
                const std::array<std::vector<QVariantList> *, 4> records{
                    &build.contents.orders.rows, &build.contents.orderDiscounts.rows, &build.contents.items.rows,
                    &build.contents.itemDiscounts.rows};
                for (std::size_t packet = 0; packet < records.size(); ++packet) {
                    std::vector<QVariantList> &rows = *records[packet];
                    for (std::size_t row = written[packet + 1]; row < rows.size(); ++row)
                        rows[row][orderNumberFields[packet]] = number;
                }
            }
            if (build.overlong.size() > overlongBefore) {
                // Left out whole: nothing of it goes cut.
                build.contents.clients.rows.resize(written[0]);
                build.contents.orders.rows.resize(written[1]);
                build.contents.orderDiscounts.rows.resize(written[2]);
                build.contents.items.rows.resize(written[3]);
                build.contents.itemDiscounts.rows.resize(written[4]);
                build.changed.resize(changedBefore);
                continue;
            }
            clientsNamed.insert(clientCode);
            if (!ValidaCnpj(cgc))
                build.cpfClients << wanted;
            build.included << wanted.pedido;
        }
    }
    return build;
}

QString PackageWriter::write(const PackageContents &contents, const OrderExchangePackage &package, const QString &folder)
{
    QDir dir(folder);
    if (!dir.exists() && !QDir().mkpath(folder))
        throw PackageError(QStringLiteral("Não Pude Criar o diretório ") + QDir::toNativeSeparators(folder));
    for (const QString &name : dir.entryList(QDir::Files | QDir::Hidden | QDir::System))
        dir.remove(name); // a file that will not go is left: only this package's packets are packed

    QList<ArchiveSource> sources;
    for (Packet packet : OrderExchangePackage::kPackets) {
        const QString name = package.packetName(packet);
        const QString path = dir.filePath(name);
        QByteArray bytes;
        try {
            bytes = writeDataPacket(contents.packet(packet), name);
        } catch (const DataPacketError &error) {
            throw PackageError(error.message());
        }
        // A step on the way to the archive, which alone is written safely.
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.flush())
            throw PackageError(QStringLiteral("Não foi possível gravar %1: %2").arg(path, file.errorString()));
        sources << ArchiveSource{name, path};
    }
    const QString archive = dir.filePath(package.archiveName());
    try {
        writeZipArchive(archive, sources);
    } catch (const ArchiveError &error) {
        throw PackageError(error.message());
    }
    return archive;
}

QString packageWorkFolder()
{
    return mapFixedPath(kWorkFolder);
}

} // namespace repquib
