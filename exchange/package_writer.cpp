#include "exchange/package_writer.h"

#include "data/dmtab.h"
#include "platform/archive.h"
#include "platform/data_folder.h"
#include "registrations/client_tax_numbers.h"

#include <QDir>
#include <QSaveFile>

namespace repquib {

namespace {

using Packet = OrderExchangePackage::Packet;

const QString kWorkFolder = QStringLiteral("C:\\RepQuib\\Ftp");
const QString kNoKey = QStringLiteral("*");

// A stored value as its packet field carries it: texts (text blobs included) as text,
// amounts as double.
QVariant packetValue(const QVariant &value, FieldType type)
{
    if (value.isNull())
        return {};
    switch (type) {
    case FieldType::Text:
    case FieldType::Blob:
    case FieldType::Memo:
        return SharedQuery::textOf(value);
    case FieldType::Single:
    case FieldType::Float:
    case FieldType::Currency:
        return value.toDouble();
    case FieldType::Date:
        return value.toDate();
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

void openFor(SharedQuery &query, const QString &parameter, const QVariant &value)
{
    query.close();
    query.setParam(parameter, value);
    query.open();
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
        order.setSql({QStringLiteral("select * from CAPPED"), QStringLiteral("where Pedido = :PEDIDO")});
        client.setSql({QStringLiteral("select * from CLIENTE"), QStringLiteral("where Codigo = :CODIGO")});
        manufacturer.setSql({QStringLiteral("select CNPJ from REPRES"), QStringLiteral(" where CODIGO = :CODIGO")});
        orderDiscounts.setSql({QStringLiteral("select * from PERMULFIN"), QStringLiteral("where Pedido  = :PEDIDO"),
                               QStringLiteral(" ORDER BY SEQ")});
        items.setSql({QStringLiteral("select *  from ImpPed"), QStringLiteral(" where Pedido = :PEDIDO"),
                      QStringLiteral(" ORDER BY Item")});
        // The order's item discounts, each item taking the rows of its product and colour.
        itemDiscounts.setSql({QStringLiteral("select * from PERMUL"), QStringLiteral("where Pedido  = :PEDIDO"),
                              QStringLiteral(" ORDER BY PEDIDO, SEQ")});
    }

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

    const int selecionado = q.clientRecord.field(QStringLiteral("SELECIONADO"));
    const int tipped = q.clientRecord.field(QStringLiteral("TIPPED"));
    const int sel = q.orderRecord.field(QStringLiteral("SEL"));
    const int tabind = q.orderRecord.field(QStringLiteral("TABIND"));
    const int cnpjRep = q.orderRecord.field(QStringLiteral("CnpjRep"));
    const int cnpjCli = q.orderRecord.field(QStringLiteral("CNPJCli"));

    for (const PackageOrder &wanted : orders) {
        openFor(q.order, QStringLiteral("PEDIDO"), wanted.pedido);
        if (!q.order.first())
            continue; // deleted since it was listed
        openFor(q.client, QStringLiteral("CODIGO"), q.order.value(QStringLiteral("CODIGOCLIENTE")));
        const QString cgc = q.client.first() ? q.client.asString(QStringLiteral("CGC")) : QString();
        if (!taxNumberAccepted(cgc)) {
            build.refused << wanted;
            continue;
        }

        QVariantList client = q.clientRecord.record(q.client, 0);
        client[selecionado] = 0;
        client[tipped] = 0;
        build.contents.clients.rows.push_back(std::move(client));

        openFor(q.manufacturer, QStringLiteral("CODIGO"), q.order.value(QStringLiteral("CODIGOFORNECEDOR")));
        QVariantList order = q.orderRecord.record(q.order, 0);
        order[sel] = QStringLiteral(" ");
        order[tabind] = QVariant();
        order[cnpjRep] = q.manufacturer.first() ? packetValue(q.manufacturer.value(QStringLiteral("CNPJ")), FieldType::Text)
                                                : QVariant();
        order[cnpjCli] = cgc;
        build.contents.orders.rows.push_back(std::move(order));

        openFor(q.orderDiscounts, QStringLiteral("PEDIDO"), wanted.pedido);
        for (int row = 0; row < q.orderDiscounts.recordCount(); ++row)
            build.contents.orderDiscounts.rows.push_back(q.orderDiscountRecord.record(q.orderDiscounts, row));

        openFor(q.items, QStringLiteral("PEDIDO"), wanted.pedido);
        openFor(q.itemDiscounts, QStringLiteral("PEDIDO"), wanted.pedido);
        const int itemProduct = q.items.fieldIndex(QStringLiteral("PRODUTO"));
        const int itemColour = q.items.fieldIndex(QStringLiteral("COR"));
        const int productColumn = q.itemDiscounts.fieldIndex(QStringLiteral("PRODUTO"));
        const int colourColumn = q.itemDiscounts.fieldIndex(QStringLiteral("COR"));
        for (int row = 0; row < q.items.recordCount(); ++row) {
            build.contents.items.rows.push_back(q.itemRecord.record(q.items, row));
            QString product = q.items.text(row, itemProduct);
            QString colour = q.items.text(row, itemColour);
            if (product.isEmpty())
                product = kNoKey;
            if (colour.isEmpty() || colour == QLatin1String("."))
                colour = kNoKey;
            product = rightTrimmed(product);
            colour = rightTrimmed(colour);
            for (int discount = 0; discount < q.itemDiscounts.recordCount(); ++discount) {
                if (rightTrimmed(q.itemDiscounts.text(discount, productColumn)) == product
                    && rightTrimmed(q.itemDiscounts.text(discount, colourColumn)) == colour)
                    build.contents.itemDiscounts.rows.push_back(q.itemDiscountRecord.record(q.itemDiscounts, discount));
            }
        }
        build.included << wanted.pedido;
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
        QSaveFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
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
