#pragma once

#include "data/statement.h"
#include "platform/message_error.h"

#include <QDate>
#include <QHash>
#include <QString>
#include <QStringList>
#include <QVariantMap>

#include <unordered_map>
#include <vector>

namespace repquib {

class FbConnection;
struct DataPacket;
struct TableDef;

// A packet value that cannot be stored in its column; the message names the field.
class PacketValueError : public MessageError {
public:
    using MessageError::MessageError;
};

// The fields of a data packet by upper-case name, looked up once per packet.
class PacketFields {
public:
    explicit PacketFields(const DataPacket &packet);

    const DataPacket &packet() const { return m_packet; }
    int rowCount() const;
    // -1 when the packet does not carry the field.
    int index(const QString &field) const
    {
        const auto found = m_index.constFind(field); // most callers name fields in capitals already
        return found != m_index.cend() ? *found : m_index.value(field.toUpper(), -1);
    }
    // The index() of each column of a table, in column order, found once per table.
    const std::vector<int> &columnIndexes(const TableDef &table) const;

private:
    const DataPacket &m_packet;
    QHash<QString, int> m_index;
    mutable std::unordered_map<const TableDef *, std::vector<int>> m_columnIndexes;
};

// One row of a data packet, its values converted to the types of the order tables.
// An empty value (or a field the packet does not carry) has no conversion: where the
// caller names no fallback it throws PacketValueError.
class PacketRow {
public:
    PacketRow(const PacketFields &fields, int row) : m_fields(fields), m_row(row) {}

    const PacketFields &fields() const { return m_fields; }
    // The value as read, null when empty or not carried.
    QVariant value(const QString &field) const;
    // The same by the field's index() in the packet.
    QVariant valueAt(int index) const;
    // The same as the row holds it, without a copy (a null when not carried).
    const QVariant &at(int index) const;
    bool isEmpty(const QString &field) const { return value(field).isNull(); }

    // A whole number; a fraction is rounded to the nearest, halves to the even one.
    int integer(const QString &field) const;
    int integerOr(const QString &field, int fallback) const;
    // Fixed point with four decimals.
    double money(const QString &field) const;
    double moneyOr(const QString &field, double fallback) const;
    // The number as the packet carries it.
    double number(const QString &field) const;
    QDate date(const QString &field) const;
    // A text; an empty one becomes the fallback.
    QString text(const QString &field, const QString &fallback = QStringLiteral("..")) const;
    // A text blob (Windows-1252 in the packet) or memo as text; empty when empty.
    QString memo(const QString &field) const;
    QString memoOr(const QString &field, const QString &fallback) const;
    // The same, a right-trimmed text for matching.
    QString key(const QString &field) const;
    // The same by the field's index() in the packet.
    QString keyAt(int index) const;

private:
    const PacketFields &m_fields;
    int m_row;
};

// The rows of the order tables made from the records of an order's packets (the XML copy
// of the order window and the exchange package), each a column -> value map in capitals.
// The recovery stores them as they are; the import puts its own numbers in. A text arrives as
// the packet carries it, an empty one empty and none as none (a column that must hold one
// keeps the placeholder ".."); an empty number (a size left empty, say) is 0, the value an
// order made here starts with; but an order's value and an item's prices are never empty: a
// record without them is refused (PacketValueError naming the field).
namespace order_packet_rows {
// CAPPED: every column from the field of its name, the remark as text; TABIND empty, as no
// packet carries it; PEDSEQREP and DATAPROGRAMACAO empty when the packet has none; an empty
// DATAPEDIDO has no conversion.
QVariantMap header(const PacketRow &row);
// IMPPED: SEQ and ITEM each from its own field, the quantities as sent, their decimals
// included; COMDES as text, "." when the packet has no such field; an empty PRODUTO left
// empty; VALDES, which the item packet does not carry, 0.
QVariantMap item(const PacketRow &row);
// PERMUL and PERMULFIN.
QVariantMap itemDiscount(const PacketRow &row);
QVariantMap orderDiscount(const PacketRow &row);
// The same rows as values in the table's column order, for many rows at a time.
QVariantList itemValues(const PacketRow &row);
QVariantList itemDiscountValues(const PacketRow &row);
QVariantList orderDiscountValues(const PacketRow &row);
// A row of values in column order as a column -> value map.
QVariantMap columnMap(const TableDef &table, const QVariantList &values);
} // namespace order_packet_rows

// The insert of whole rows into one table, one value per column in table order; a text
// longer than its column is refused (DbError) before anything is sent.
class TableRowInsert {
public:
    TableRowInsert(FbConnection &connection, const TableDef &table);
    // The values by column name; a column the row lacks is stored empty.
    void insert(const QVariantMap &row);
    // The same with one value per column, in column order.
    void insertValues(const QVariantList &values);

private:
    const TableDef &m_table;
    QHash<QString, int> m_columns; // the place of each column by its name in capitals
    Statement m_statement;
};

} // namespace repquib
