#include "orders/order_packet_rows.h"

#include "data/column_widths.h"
#include "data/db_error.h"
#include "data/schema.h"
#include "platform/windows1252.h"
#include "data/xml_packet.h"
#include "orders/money_text.h"

#include <cmath>
#include <limits>

namespace repquib {

namespace {

const QString kPacketOrderTable = QStringLiteral("CAPPED");
const QString kPacketItemTable = QStringLiteral("IMPPED");

[[noreturn]] void refusePacketValue(const QString &field)
{
    throw PacketValueError(QStringLiteral("o campo %1 está vazio ou não tem um valor válido").arg(field));
}

// The conversions of a value read from a packet, the field named when it has none.
int packetInteger(const QVariant &v, const QString &field)
{
    if (v.isNull())
        refusePacketValue(field);
    if (v.typeId() == QMetaType::Int)
        return v.toInt();
    bool ok = false;
    const double d = std::nearbyint(v.toDouble(&ok)); // the default rounding: halves to the even one
    if (!ok || !std::isfinite(d) || d < std::numeric_limits<int>::min() || d > std::numeric_limits<int>::max())
        refusePacketValue(field);
    return static_cast<int>(d);
}

double packetNumber(const QVariant &v, const QString &field)
{
    bool ok = false;
    const double d = v.isNull() ? 0.0 : v.toDouble(&ok);
    if (!ok || !std::isfinite(d))
        refusePacketValue(field);
    return d;
}

double packetMoney(double d, const QString &field)
{
    if (!std::isfinite(d))
        refusePacketValue(field);
    // NUMERIC(18,4) holds up to 14 whole digits.
    if (std::fabs(d) >= 1e14)
        refusePacketValue(field);
    return roundMoney(d);
}

double packetMoney(const QVariant &v, const QString &field)
{
    return packetMoney(packetNumber(v, field), field);
}

QDate packetDate(const QVariant &v, const QString &field)
{
    const QDate d = v.isNull() ? QDate() : v.toDate();
    if (!d.isValid())
        refusePacketValue(field);
    return d;
}

QString packetText(const QVariant &v, const QString &fallback)
{
    QString t = v.typeId() == QMetaType::QByteArray ? fromWindows1252(v.toByteArray()) : v.toString();
    return t.isEmpty() ? fallback : t;
}

// A text as the packet carries it: an empty one stays empty and none stays none. A column that
// must hold a value keeps, for none, what of the placeholder of an empty text ("..") fits.
QVariant packetTextValue(const QVariant &v, const ColumnDef &column)
{
    if (!v.isNull())
        return packetText(v, QStringLiteral(""));
    if (!column.notNull)
        return {};
    static const QString kEmptyText = QStringLiteral("..");
    return column.size > 0 ? kEmptyText.left(column.size) : kEmptyText;
}

// Whether packetColumnValue takes the column's values as money.
bool takesMoney(ColumnType type)
{
    return type != ColumnType::Integer && type != ColumnType::Date && type != ColumnType::Varchar
           && type != ColumnType::TextBlob;
}

// The value of one column by the column's type: integers, dates and texts as they are,
// text blobs as text and the other numbers as money. An empty number is 0, the value an
// order made here starts with; a text is as carried; an empty date has no conversion.
QVariant packetColumnValue(const QVariant &v, const ColumnDef &column)
{
    // A value the packet already carries as the column keeps it (an integer, a text that is not
    // empty, a number) goes over as it is, without a conversion.
    switch (v.typeId()) {
    case QMetaType::Int:
        if (column.type == ColumnType::Integer)
            return v;
        break;
    case QMetaType::QString:
        if (column.type == ColumnType::Varchar && !static_cast<const QString *>(v.constData())->isEmpty())
            return v;
        break;
    case QMetaType::Double:
        if (takesMoney(column.type))
            return packetMoney(*static_cast<const double *>(v.constData()), column.name);
        break;
    default: break;
    }
    switch (column.type) {
    case ColumnType::Integer: return v.isNull() ? 0 : packetInteger(v, column.name);
    case ColumnType::Date: return packetDate(v, column.name);
    case ColumnType::Varchar: return packetTextValue(v, column);
    case ColumnType::TextBlob: return packetText(v, QStringLiteral(""));
    default: return v.isNull() ? 0.0 : packetMoney(v, column.name);
    }
}

// Whether the packet has no value: the field left out of the record, or written empty.
bool isEmptyPacketValue(const QVariant &v)
{
    return v.isNull() || (v.typeId() == QMetaType::QString && v.toString().isEmpty())
           || (v.typeId() == QMetaType::QByteArray && v.toByteArray().isEmpty());
}

// How the packet of items fills each column of IMPPED.
enum class PacketItemColumn { Optional, Memo, Price, ByType };

const std::vector<PacketItemColumn> &packetItemColumns()
{
    static const std::vector<PacketItemColumn> kinds = [] {
        std::vector<PacketItemColumn> result;
        for (const ColumnDef &column : schemaTable(kPacketItemTable).columns) {
            const QString &name = column.name;
            if (name == QLatin1String("PRODUTO")) // an item without product stays so ("*" in its discounts)
                result.push_back(PacketItemColumn::Optional);
            else if (name == QLatin1String("COMDES"))
                result.push_back(PacketItemColumn::Memo); // "." when the packet has no such field
            else if (name == QLatin1String("PRECOUNITARIO") || name == QLatin1String("PRECOTOTAL"))
                result.push_back(PacketItemColumn::Price);
            else
                result.push_back(PacketItemColumn::ByType);
        }
        return result;
    }();
    return kinds;
}

} // namespace

PacketFields::PacketFields(const DataPacket &packet) : m_packet(packet)
{
    for (std::size_t i = 0; i < packet.fields.size(); ++i) {
        // A field the packet lacks was read as empty: it counts as not carried.
        if (packet.declared.empty() || packet.declared.at(i))
            m_index.insert(packet.fields[i].name.toUpper(), static_cast<int>(i));
    }
}

int PacketFields::rowCount() const
{
    return static_cast<int>(m_packet.rows.size());
}

const std::vector<int> &PacketFields::columnIndexes(const TableDef &table) const
{
    const auto [place, added] = m_columnIndexes.try_emplace(&table);
    if (added) {
        place->second.reserve(table.columns.size());
        for (const ColumnDef &column : table.columns)
            place->second.push_back(index(column.name));
    }
    return place->second;
}

QVariant PacketRow::value(const QString &field) const
{
    return valueAt(m_fields.index(field));
}

QVariant PacketRow::valueAt(int index) const
{
    return at(index);
}

const QVariant &PacketRow::at(int index) const
{
    static const QVariant none;
    if (index < 0)
        return none;
    const QVariantList &values = m_fields.packet().rows.at(static_cast<std::size_t>(m_row));
    return index < values.size() ? values.at(index) : none;
}

int PacketRow::integer(const QString &field) const
{
    return packetInteger(value(field), field);
}

int PacketRow::integerOr(const QString &field, int fallback) const
{
    return isEmpty(field) ? fallback : integer(field);
}

double PacketRow::money(const QString &field) const
{
    return packetMoney(value(field), field);
}

double PacketRow::moneyOr(const QString &field, double fallback) const
{
    return isEmpty(field) ? fallback : money(field);
}

double PacketRow::number(const QString &field) const
{
    return packetNumber(value(field), field);
}

QDate PacketRow::date(const QString &field) const
{
    return packetDate(value(field), field);
}

QString PacketRow::text(const QString &field, const QString &fallback) const
{
    return packetText(value(field), fallback);
}

QString PacketRow::memo(const QString &field) const
{
    return text(field, QStringLiteral("")); // empty, not null
}

QString PacketRow::memoOr(const QString &field, const QString &fallback) const
{
    return text(field, fallback);
}

QString PacketRow::key(const QString &field) const
{
    return keyAt(m_fields.index(field));
}

QString PacketRow::keyAt(int index) const
{
    QString t = packetText(valueAt(index), QString());
    qsizetype end = t.size();
    while (end > 0 && t.at(end - 1) == QLatin1Char(' '))
        --end;
    t.truncate(end);
    return t;
}

namespace order_packet_rows {

QVariantMap columnMap(const TableDef &table, const QVariantList &values)
{
    QVariantMap row;
    for (std::size_t i = 0; i < table.columns.size() && i < static_cast<std::size_t>(values.size()); ++i)
        row.insert(table.columns[i].name.toUpper(), values.at(static_cast<qsizetype>(i)));
    return row;
}

QVariantMap header(const PacketRow &row)
{
    static const TableDef &table = schemaTable(kPacketOrderTable);
    static const QStringList names = [] {
        QStringList upper;
        for (const ColumnDef &column : table.columns)
            upper << column.name.toUpper();
        return upper;
    }();
    const std::vector<int> &indexes = row.fields().columnIndexes(table);
    QVariantMap values;
    for (std::size_t i = 0; i < table.columns.size(); ++i) {
        const ColumnDef &column = table.columns[i];
        const QString &name = names.at(static_cast<qsizetype>(i));
        const QVariant &value = row.at(indexes[i]);
        if (name == QLatin1String("TABIND")) // no packet carries it
            values.insert(name, QVariant());
        else if (name == QLatin1String("VALORPEDIDO")) // an order always has its value
            values.insert(name, packetMoney(value, column.name));
        else if (name == QLatin1String("PEDSEQREP") || name == QLatin1String("DATAPROGRAMACAO"))
            values.insert(name, isEmptyPacketValue(value) ? QVariant() : packetColumnValue(value, column));
        else
            values.insert(name, packetColumnValue(value, column));
    }
    return values;
}

QVariantList itemValues(const PacketRow &row)
{
    static const TableDef &table = schemaTable(kPacketItemTable);
    const std::vector<PacketItemColumn> &kinds = packetItemColumns();
    const std::vector<int> &indexes = row.fields().columnIndexes(table);
    QVariantList values;
    values.reserve(static_cast<qsizetype>(table.columns.size()));
    for (std::size_t i = 0; i < table.columns.size(); ++i) {
        const ColumnDef &column = table.columns[i];
        const QVariant &value = row.at(indexes[i]);
        switch (kinds[i]) {
        case PacketItemColumn::Optional: values << (isEmptyPacketValue(value) ? QVariant() : packetColumnValue(value, column)); break;
        case PacketItemColumn::Memo:
            values << (indexes[i] < 0 ? QStringLiteral(".") : packetText(value, QStringLiteral("")));
            break;
        case PacketItemColumn::Price: values << packetNumber(value, column.name); break; // never empty
        case PacketItemColumn::ByType: values << packetColumnValue(value, column); break;
        }
    }
    return values;
}

QVariantList itemDiscountValues(const PacketRow &row)
{
    // PEDIDO, ITEM, PRODUTO, COR, SEQ, PERCENTUAL.
    static const TableDef &table = schemaTable(QStringLiteral("PERMUL"));
    const std::vector<int> &at = row.fields().columnIndexes(table);
    const auto name = [](std::size_t i) -> const QString & { return table.columns[i].name; };
    return {packetInteger(row.at(at[0]), name(0)), packetInteger(row.at(at[1]), name(1)),
            packetTextValue(row.at(at[2]), table.columns[2]), packetTextValue(row.at(at[3]), table.columns[3]),
            packetInteger(row.at(at[4]), name(4)), packetNumber(row.at(at[5]), name(5))};
}

QVariantList orderDiscountValues(const PacketRow &row)
{
    return {row.integer(QStringLiteral("PEDIDO")), row.integer(QStringLiteral("SEQ")), row.number(QStringLiteral("PERCENTUAL"))};
}

QVariantMap item(const PacketRow &row)
{
    return columnMap(schemaTable(kPacketItemTable), itemValues(row));
}

QVariantMap itemDiscount(const PacketRow &row)
{
    return columnMap(schemaTable(QStringLiteral("PERMUL")), itemDiscountValues(row));
}

QVariantMap orderDiscount(const PacketRow &row)
{
    return columnMap(schemaTable(QStringLiteral("PERMULFIN")), orderDiscountValues(row));
}

} // namespace order_packet_rows

namespace {

QString tableRowInsertSql(const TableDef &table)
{
    QStringList markers;
    for (std::size_t i = 0; i < table.columns.size(); ++i)
        markers << QStringLiteral("?");
    return QStringLiteral("insert into %1 values (%2)").arg(table.name, markers.join(QStringLiteral(", ")));
}

} // namespace

TableRowInsert::TableRowInsert(FbConnection &connection, const TableDef &table)
    : m_table(table), m_statement(connection, tableRowInsertSql(table))
{
    for (std::size_t i = 0; i < table.columns.size(); ++i)
        m_columns.insert(table.columns[i].name.toUpper(), static_cast<int>(i));
}

void TableRowInsert::insertValues(const QVariantList &values)
{
    if (values.size() != static_cast<qsizetype>(m_table.columns.size()))
        throw DbError(QStringLiteral("%1: %2 valores para %3 colunas").arg(m_table.name).arg(values.size()).arg(m_table.columns.size()));
    for (std::size_t i = 0; i < m_table.columns.size(); ++i) {
        const ColumnDef &column = m_table.columns[i];
        if (!fitsColumn(column, values.at(static_cast<qsizetype>(i))))
            throw DbError(overlongTextMessage(column.name, column.size));
    }
    m_statement.exec(values);
}

void TableRowInsert::insert(const QVariantMap &row)
{
    // Each value under a column's name in capitals goes to that column; any spelling of a
    // column's name has its text measured against the column's width.
    QVariantList ordered(static_cast<qsizetype>(m_table.columns.size()));
    for (auto it = row.cbegin(); it != row.cend(); ++it) {
        int at = m_columns.value(it.key(), -1);
        const bool stored = at >= 0;
        if (!stored)
            at = m_columns.value(it.key().toUpper(), -1);
        if (at < 0)
            continue;
        const ColumnDef &column = m_table.columns[static_cast<std::size_t>(at)];
        if (!fitsColumn(column, it.value()))
            throw DbError(overlongTextMessage(it.key(), column.size));
        if (stored)
            ordered[at] = it.value();
    }
    m_statement.exec(ordered);
}

} // namespace repquib
