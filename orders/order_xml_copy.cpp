/*
 * Exports one order as four XML data packets, one for each table it queries. For each table, write
 * opens the order's rows in a shared query and copyRows moves them into the matching data set; the
 * filled sets are then turned into files. Queries and data sets belong to TDMTab, so a copy
 * replaces what they were holding. Database and packet errors reach the caller as
 * OrderXmlCopyError, and the returned paths follow the order P, ITEM, CPMF, IPM.
 */
#include "orders/order_xml_copy.h"

#include "data/db_error.h"
#include "data/dmtab.h"
#include "data/xml_packet.h"
#include "platform/data_folder.h"
#include "platform/shown_number.h"

#include <QDir>
#include <QFileInfo>
#include <QLocale>
#include <QSaveFile>

#include <memory>
#include <vector>

namespace repquib {

namespace {

const QString kWindowsFolder = QStringLiteral("C:\\DistribuidoraQuib\\CopiaPedidoXml");

// Remark-like fields filled by the copy itself, not from the stored row.
const QString kRemarkField = QStringLiteral("OBSERVACAO");
const QString kMarkField = QStringLiteral("SEL");

// Only a non-null byte array in a Blob or Memo field is decoded. A null passes through as it is,
// so it does not turn into an empty string.
QVariant storedValue(const QVariant &value, FieldType type)
{
    // Text blobs come from the engine as UTF-8 bytes.
    if ((type == FieldType::Blob || type == FieldType::Memo) && value.typeId() == QMetaType::QByteArray
        && !value.isNull())
        return QString::fromUtf8(value.toByteArray());
    return value;
}

// Copies the rows of an open query into a data set, field by field by name;
// fields the query lacks stay empty.
void copyRows(SharedQuery &query, MemDataSet &dataSet, const QVariantMap &fixed = {})
{
    dataSet.close();
    dataSet.open();
    // Where each stored field's value comes from, found once for all rows: a fixed
    // value or a column of the query.
    struct Source {
        int position = -1; // in the data set's row
        FieldType type = FieldType::Text;
        // Points into the caller's map of fixed values, which outlives the copying.
        const QVariant *fixed = nullptr;
        int column = -1;
    };
    std::vector<Source> sources;
    for (const FieldDef &field : dataSet.packetFields()) {
        Source source;
        source.position = dataSet.fieldIndex(field.name);
        source.type = field.type;
        // A fixed value wins over a query column of the same name. QMap compares keys by case, so
        // they must be spelled exactly as the data set's fields.
        const auto f = fixed.constFind(field.name);
        if (f != fixed.cend())
            source.fixed = &*f;
        else
            source.column = query.fieldIndex(field.name);
        // A field with neither source is dropped here, and its cell keeps the invalid QVariant
        // that each new row starts with.
        if (source.fixed || source.column >= 0)
            sources.push_back(source);
    }
    // Rows are as wide as the whole field list, not just the packet fields, because the positions
    // index into the full row.
    const auto width = static_cast<qsizetype>(dataSet.fields().size());
    // Starts again from the first row, whatever row the caller had moved the query to.
    for (bool more = query.first(); more; more = query.next()) {
        QVariantList row(width);
        for (const Source &source : sources)
            row[source.position] = source.fixed ? *source.fixed
                                                : storedValue(query.value(query.recNo(), source.column), source.type);
        dataSet.appendRow(std::move(row));
    }
}

// The statement must contain the parameter :PEDIDO. The query is left open for the caller to read.
void openOrderRows(SharedQuery &query, const QStringList &sql, int pedido)
{
    query.setSql(sql);
    query.setParam(QStringLiteral("PEDIDO"), pedido);
    query.open();
}

} // namespace

OrderXmlCopy::OrderXmlCopy(TDMTab &dm, QString folder) : m_dm(dm), m_folder(std::move(folder)) {}

QString OrderXmlCopy::defaultFolder()
{
    return mapFixedPath(kWindowsFolder);
}

// Builds the file name's ending from the order total: 1234.5 with a comma as decimal point gives
// _1234,50.xml.
QString OrderXmlCopy::fileSuffix(double total, QChar decimalPoint)
{
    QString number = QString::number(roundShown(total, 2), 'f', 2);
    // A tiny negative total such as -0.001 can be formatted with a minus sign before the zeros;
    // the name then takes plain 0.00.
    if (number == QLatin1String("-0.00"))
        number = QStringLiteral("0.00");
    // QString::number writes a dot and no thousands groups, so this replaces the decimal point and
    // nothing else.
    number.replace(QLatin1Char('.'), decimalPoint);
    return QLatin1Char('_') + number + QStringLiteral(".xml");
}

QStringList OrderXmlCopy::write(int pedido, const QString &remark)
{
    return write(pedido, remark, QLocale().decimalPoint().at(0));
}

QStringList OrderXmlCopy::write(int pedido, const QString &remark, QChar decimalPoint)
{
    QDir folder(m_folder);
    // mkdir creates the last level only, so a missing parent folder also ends in this exception.
    if (!folder.exists() && !QDir().mkdir(m_folder))
        throw OrderXmlCopyError(QStringLiteral("Não Pude Criar o diretório %1 ").arg(kWindowsFolder));

    // The four data sets are left closed, also after a failure.
    struct CloseDataSets {
        TDMTab &dm;
        ~CloseDataSets()
        {
            for (MemDataSet *dataSet : {&dm.CDSPedido, &dm.CDSItem, &dm.CDSPerMulFin, &dm.CDSPerMul})
                dataSet->close();
        }
    } closeDataSets{m_dm};

    try {
        SharedQuery &header = m_dm.QCapPed;
        openOrderRows(header, {QStringLiteral("select * from CapPed"), QStringLiteral("where Pedido = :PEDIDO")}, pedido);
        // An unknown order stops here, before any file is opened.
        if (!header.first())
            throw OrderXmlCopyError(QStringLiteral("Pedido %1 não encontrado para a cópia XML").arg(pedido));
        // All four names share the number and the stored total: order 123 worth 1500 gives
        // P123_1500,00.xml and ITEM123_1500,00.xml with a comma. After the total changes, a new
        // copy gets new names and the earlier files stay beside it.
        const QString suffix = fileSuffix(header.asDouble(QStringLiteral("VALORPEDIDO")), decimalPoint);
        const QString number = QString::number(pedido);

        // The remark comes from the caller and SEL is a single blank. The three empty values keep
        // their fields empty even if the row has columns of those names.
        copyRows(header, m_dm.CDSPedido,
                 {{kRemarkField, remark}, {kMarkField, QStringLiteral(" ")}, {QStringLiteral("TABIND"), QVariant()},
                  {QStringLiteral("CnpjRep"), QVariant()}, {QStringLiteral("CNPJCli"), QVariant()}});

        // The sort order of this query becomes the row order in the data set; the two queries
        // below sort by SEQ for the same reason.
        openOrderRows(m_dm.QImpPed, {QStringLiteral("select *  from ImpPed"), QStringLiteral(" where Pedido = :PEDIDO"),
                                     QStringLiteral(" ORDER BY Item")}, pedido);
        copyRows(m_dm.QImpPed, m_dm.CDSItem);

        openOrderRows(m_dm.QPerMulFin, {QStringLiteral("select * from PERMULFIN"), QStringLiteral("where Pedido  = :PEDIDO"),
                                        QStringLiteral(" ORDER BY SEQ")}, pedido);
        copyRows(m_dm.QPerMulFin, m_dm.CDSPerMulFin);

        openOrderRows(m_dm.QPerMul, {QStringLiteral("select * from PerMul"), QStringLiteral("where Pedido  = :PEDIDO"),
                                     QStringLiteral(" ORDER BY SEQ")}, pedido);
        copyRows(m_dm.QPerMul, m_dm.CDSPerMul);

        struct Part {
            const char *prefix;
            MemDataSet *dataSet;
        };
        // The order of this table is also the order of the returned paths.
        const Part parts[] = {{"P", &m_dm.CDSPedido}, {"ITEM", &m_dm.CDSItem},
                              {"CPMF", &m_dm.CDSPerMulFin}, {"IPM", &m_dm.CDSPerMul}};

        // All four are written aside first; the old copy is replaced only then.
        std::vector<std::unique_ptr<QSaveFile>> files;
        QStringList paths;
        for (const Part &part : parts) {
            const QString name = QString::fromLatin1(part.prefix) + number + suffix;
            const QString path = folder.filePath(name);
            const QByteArray bytes = writeDataPacket(dataPacketOf(*part.dataSet), name);
            auto file = std::make_unique<QSaveFile>(path);
            // A short write counts as a failure. The throw destroys the uncommitted QSaveFile
            // objects, which discard their temporary files and leave the previous copy untouched.
            if (!file->open(QIODevice::WriteOnly) || file->write(bytes) != bytes.size())
                throw OrderXmlCopyError(QStringLiteral("Não foi possível gravar %1: %2").arg(path, file->errorString()));
            files.push_back(std::move(file));
            paths << path;
        }
        for (std::size_t i = 0; i < files.size(); ++i) {
            // The result must be checked even after good writes, since QSaveFile reports errors in
            // flushing and renaming only here.
            if (!files[i]->commit())
                throw OrderXmlCopyError(QStringLiteral("Não foi possível gravar %1: %2").arg(paths.at(static_cast<qsizetype>(i)),
                                                                                           files[i]->errorString()));
        }
        return paths;
    } catch (const DbError &error) {
        throw OrderXmlCopyError(error.message());
    } catch (const DataPacketError &error) {
        throw OrderXmlCopyError(error.message());
    }
}

} // namespace repquib
