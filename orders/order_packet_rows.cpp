#include "orders/order_packet_rows.h"

#include "data/column_widths.h"
#include "data/db_error.h"
#include "data/schema.h"
#include "data/windows1252.h"
#include "data/xml_packet.h"
#include "orders/money_text.h"

#include <cmath>
#include <limits>

namespace repquib {

namespace {

const QString kPacketOrderTable = QStringLiteral("CAPPED");
const QString kPacketItemTable = QStringLiteral("IMPPED");

// Item columns the packet carries as numbers and the tables keep as whole quantities.
bool isPacketWholeQuantity(const QString &column)
{
    if (column == QLatin1String("QTDTOTAL"))
        return true;
    if (!column.startsWith(QLatin1Char('T')) || column.size() > 3)
        return false;
    bool ok = false;
    const int size = QStringView(column).mid(1).toInt(&ok);
    return ok && size >= 1 && size <= 15;
}

// The value of one column, packetColumnValue by the column's type: integers, dates and texts
// as they are, text blobs as text and the other numbers as money.
QVariant packetColumnValue(const PacketRow &row, const ColumnDef &column)
{
    switch (column.type) {
    case ColumnType::Integer: return row.integer(column.name);
    case ColumnType::Date: return row.date(column.name);
    case ColumnType::Varchar: return row.text(column.name);
    case ColumnType::TextBlob: return row.memo(column.name);
    default: return row.money(column.name);
    }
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

QVariant PacketRow::value(const QString &field) const
{
    const int at = m_fields.index(field);
    if (at < 0)
        return {};
    const QVariantList &values = m_fields.packet().rows.at(static_cast<std::size_t>(m_row));
    return at < values.size() ? values.at(at) : QVariant();
}

void PacketRow::refuse(const QString &field) const
{
    throw PacketValueError(QStringLiteral("o campo %1 está vazio ou não tem um valor válido").arg(field));
}

int PacketRow::integer(const QString &field) const
{
    const QVariant v = value(field);
    if (v.isNull())
        refuse(field);
    if (v.typeId() == QMetaType::Int)
        return v.toInt();
    bool ok = false;
    const double d = std::nearbyint(v.toDouble(&ok)); // the default rounding: halves to the even one
    if (!ok || !std::isfinite(d) || d < std::numeric_limits<int>::min() || d > std::numeric_limits<int>::max())
        refuse(field);
    return static_cast<int>(d);
}

int PacketRow::integerOr(const QString &field, int fallback) const
{
    return isEmpty(field) ? fallback : integer(field);
}

double PacketRow::money(const QString &field) const
{
    const double d = number(field);
    // NUMERIC(18,4) holds up to 14 whole digits.
    if (std::fabs(d) >= 1e14)
        refuse(field);
    return roundMoney(d);
}

double PacketRow::moneyOr(const QString &field, double fallback) const
{
    return isEmpty(field) ? fallback : money(field);
}

double PacketRow::number(const QString &field) const
{
    const QVariant v = value(field);
    bool ok = false;
    const double d = v.isNull() ? 0.0 : v.toDouble(&ok);
    if (!ok || !std::isfinite(d))
        refuse(field);
    return d;
}

QDate PacketRow::date(const QString &field) const
{
    const QVariant v = value(field);
    const QDate d = v.isNull() ? QDate() : v.toDate();
    if (!d.isValid())
        refuse(field);
    return d;
}

QString PacketRow::text(const QString &field, const QString &fallback) const
{
    const QVariant v = value(field);
    QString t = v.typeId() == QMetaType::QByteArray ? fromWindows1252(v.toByteArray()) : v.toString();
    return t.isEmpty() ? fallback : t;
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
    QString t = text(field, QString());
    qsizetype end = t.size();
    while (end > 0 && t.at(end - 1) == QLatin1Char(' '))
        --end;
    t.truncate(end);
    return t;
}

namespace order_packet_rows {

QVariantMap header(const PacketRow &row)
{
    QVariantMap values;
    for (const ColumnDef &column : schemaTable(kPacketOrderTable).columns) {
        const QString name = column.name.toUpper();
        if (name == QLatin1String("PEDSEQREP") || name == QLatin1String("TABIND")
            || name == QLatin1String("DATAPROGRAMACAO"))
            values.insert(name, QVariant());
        else if (name == QLatin1String("OBSERVACAONOTA"))
            values.insert(name, row.isEmpty(name) ? QVariant() : QVariant(row.text(name)));
        else if (name == QLatin1String("PEDIDOVENDEDOR")) // empty on an order entered on its own computer
            values.insert(name, row.integerOr(name, 0));
        else
            values.insert(name, packetColumnValue(row, column));
    }
    return values;
}

QVariantMap item(const PacketRow &row)
{
    QVariantMap values;
    for (const ColumnDef &column : schemaTable(kPacketItemTable).columns) {
        const QString name = column.name.toUpper();
        if (name == QLatin1String("VALDES"))
            values.insert(name, QVariant());
        else if (name == QLatin1String("PRODUTO")) // an item without product stays so ("*" in its discounts)
            values.insert(name, row.isEmpty(name) ? QVariant() : QVariant(row.text(name)));
        else if (name == QLatin1String("CODESC"))
            values.insert(name, row.integerOr(name, 0));
        else if (name == QLatin1String("COMDES"))
            values.insert(name, row.memoOr(name, QStringLiteral(".")));
        else if (name == QLatin1String("VALLIQCOMIMP"))
            values.insert(name, row.moneyOr(name, 0.0));
        else if (name == QLatin1String("PRECOUNITARIO") || name == QLatin1String("PRECOTOTAL"))
            values.insert(name, row.number(name));
        else if (isPacketWholeQuantity(name))
            values.insert(name, row.integer(name));
        else
            values.insert(name, packetColumnValue(row, column));
    }
    return values;
}

QVariantMap itemDiscount(const PacketRow &row)
{
    return {{QStringLiteral("PEDIDO"), row.integer(QStringLiteral("PEDIDO"))},
            {QStringLiteral("ITEM"), row.integer(QStringLiteral("ITEM"))},
            {QStringLiteral("PRODUTO"), row.text(QStringLiteral("PRODUTO"))},
            {QStringLiteral("COR"), row.text(QStringLiteral("COR"))},
            {QStringLiteral("SEQ"), row.integer(QStringLiteral("SEQ"))},
            {QStringLiteral("PERCENTUAL"), row.number(QStringLiteral("PERCENTUAL"))}};
}

QVariantMap orderDiscount(const PacketRow &row)
{
    return {{QStringLiteral("PEDIDO"), row.integer(QStringLiteral("PEDIDO"))},
            {QStringLiteral("SEQ"), row.integer(QStringLiteral("SEQ"))},
            {QStringLiteral("PERCENTUAL"), row.number(QStringLiteral("PERCENTUAL"))}};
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

void TableRowInsert::insert(const QVariantList &byColumn)
{
    if (byColumn.size() != static_cast<qsizetype>(m_table.columns.size()))
        throw DbError(QStringLiteral("%1: %2 valores para %3 colunas").arg(m_table.name).arg(byColumn.size()).arg(m_table.columns.size()));
    for (qsizetype i = 0; i < byColumn.size(); ++i) {
        const ColumnDef &column = m_table.columns[static_cast<std::size_t>(i)];
        if (!fitsColumn(column, byColumn[i]))
            throw DbError(overlongTextMessage(column.name, column.size));
    }
    m_statement.exec(byColumn);
}

} // namespace repquib
