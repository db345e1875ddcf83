#pragma once

#include <QByteArray>
#include <QString>
#include <QVariant>
#include <QVariantMap>

#include <functional>
#include <optional>
#include <vector>

namespace repquib {

// The kind of value a field carries.
enum class UpdateValueKind { Text, Integer, Decimal, Date };

// What a reader stores for a field that does not convert.
enum class WhenUnreadable {
    DropRecord, // the record is not imported
    Zero,       // 0
    Empty,      // the column is left without a value (null)
    Today,      // the current date
    Fallback,   // the column's fallback, a value in its written form
};

// One field of a record: the table column it carries, its kind, the placeholder written for a
// null column (nullptr: a null column means the record is not written) and what the reader does
// when the field does not convert. Texts always convert: they are stored as read.
struct UpdateColumn {
    const char *column;
    UpdateValueKind kind;
    const char *whenNull;
    WhenUnreadable whenUnreadable;
    const char *fallback = nullptr; // with WhenUnreadable::Fallback
};

// A record kind of the update file: its code and its fields in order, as data.
struct UpdateRecordKind {
    QByteArray code;
    std::vector<UpdateColumn> columns;
};

// The value of a column of the row being written.
using UpdateRowReader = std::function<QVariant(const QString &column)>;

// The record line of a row; nothing when a column without a placeholder is null or a value
// does not fit its kind.
std::optional<QByteArray> writeUpdateRecord(const UpdateRecordKind &kind, const UpdateRowReader &valueOf);

// The values of a record line in the order of its kind's columns: QString, int, double or
// QDate, or a null QVariant for an unreadable field whose column stays empty.
using UpdateRecordValues = std::vector<QVariant>;

// The values of a record line; nothing when the line is not of this kind or a field that must
// convert does not.
std::optional<UpdateRecordValues> readUpdateRecordValues(const UpdateRecordKind &kind, const QByteArray &line);
// The same values by column name.
std::optional<QVariantMap> readUpdateRecord(const UpdateRecordKind &kind, const QByteArray &line);

// The place of a column among the kind's columns (case ignored); -1 when it has none.
int updateColumnIndex(const UpdateRecordKind &kind, QStringView column);

struct OverlongText;
struct TableDef;

// The first text of a record read by readUpdateRecordValues that is longer than its column of
// the table, if any.
std::optional<OverlongText> overlongUpdateText(const UpdateRecordKind &kind, const TableDef &table,
                                               const UpdateRecordValues &values);

// The record's values placed in the table's column order, null for the columns the kind does not
// carry. Throws DbError when the kind names a column the table lacks.
std::vector<QVariant> updateRecordTableRow(const UpdateRecordKind &kind, const TableDef &table,
                                           UpdateRecordValues values);

} // namespace repquib
