#pragma once

#include "exchange/remote_update/update_line.h"

#include <QByteArray>
#include <QStringList>
#include <QByteArrayView>
#include <QString>
#include <QVariant>
#include <QVariantMap>

#include <functional>
#include <optional>
#include <vector>

namespace repquib {

// The kind of value a field carries.
enum class UpdateValueKind { Text, Integer, Decimal, Date };

// What the reader makes of a field that holds its placeholder: a value of its kind, or none ("."
// in a decimal or a date field, or in a text whose "." stands for no text). Any other field that
// is not a value of its kind makes the whole file unreadable: no value is ever guessed.
enum class PlaceholderReads {
    Itself,   // the placeholder is a value of its kind ("0", "01/01/1900", a text)
    Null,     // the column is left without a value
};

// One field of a record: the table column it carries, its kind, the placeholder written for a
// null column, or for a value that does not fit the kind (nullptr: the record is not written),
// and how the reader takes the placeholder. Texts are stored as read.
struct UpdateColumn {
    const char *column;
    UpdateValueKind kind;
    const char *whenNull;
    PlaceholderReads placeholder = PlaceholderReads::Itself;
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

// The columns of a row whose texts the file cannot carry as they are, in capitals: in a text
// field, a separator, a line break or a character Windows-1252 lacks; in a memo carried as lines
// (the columns given), a separator or a character it lacks.
QStringList changedUpdateTexts(const UpdateRecordKind &kind, const UpdateRowReader &valueOf,
                               const QStringList &memoColumns = {});
// The line that names them for the publisher's notice: "<row>: <columns> VAI COM CARACTERES
// TROCADOS (...)"; empty when there are none.
QString changedUpdateTextsLine(const QString &row, const QStringList &columns);

// The values of a record line in the order of its kind's columns: QString, int, double or
// QDate, or a null QVariant for a placeholder read as empty.
using UpdateRecordValues = QVariantList;

// A record line read by its kind: its values, or where and why it is not a record of the kind
// (field 0: the line as a whole; fields counted from 1).
struct UpdateRecordReading {
    UpdateRecordValues values;
    int failedField = -1; // -1 while the line reads
    QString why;

    bool ok() const { return failedField < 0; }
};

// Reads a line of the kind: the code, then exactly the kind's fields, each a value of its kind
// or its placeholder; the values in the kind's order.
UpdateRecordReading readUpdateRecordValues(const UpdateRecordKind &kind, QByteArrayView line);
// The same values by column name; nothing when the line does not read.
std::optional<QVariantMap> readUpdateRecord(const UpdateRecordKind &kind, const QByteArray &line);

// The place of a column among the kind's columns (case ignored); -1 when it has none.
int updateColumnIndex(const UpdateRecordKind &kind, QStringView column);

struct ColumnDef;
struct TableDef;

// How a reading gives the texts of a row: as QString, or as the UTF-8 bytes the engine stores
// (see readUpdateTextUtf8: those of plain ASCII point into the line, and live no longer than it).
enum class UpdateTexts { Strings, EngineBytes };

// A record kind laid onto a table: the place among the table's columns of the column each
// field carries. Throws DbError when the kind names a column the table lacks.
class UpdateRecordShape {
public:
    UpdateRecordShape(const UpdateRecordKind &kind, const TableDef &table);

    const UpdateRecordKind &kind() const { return m_kind; }
    const TableDef &table() const { return m_table; }
    // The place among the table's columns of a column the kind carries (case ignored).
    std::size_t placeOf(QStringView column) const;

    // Reads a line of the kind into a row of the table: a value per column, null for the columns
    // the kind does not carry. A field that is not a value of its kind, or whose value its
    // column cannot hold (a text longer than its width, an amount beyond its fixed point), fails
    // the reading, named.
    UpdateRecordReading readRow(QByteArrayView line, UpdateTexts texts = UpdateTexts::Strings) const;
    // The same checks without making the values: the fields of a line that reads, in the kind's
    // order, or what fails (failedField and why of the reading, its values left empty).
    bool checkRow(QByteArrayView line, UpdateFields &fields, UpdateRecordReading &failure) const;
    // The index of a column among the kind's fields (case ignored).
    std::size_t fieldOf(QStringView column) const;
    // One value of a line whose fields checkRow accepted, as readRow makes it (`field` from
    // fieldOf): the row's few values that are needed before it is read whole.
    QVariant valueOf(const UpdateFields &fields, std::size_t field) const;

private:
    const UpdateRecordKind &m_kind;
    const TableDef &m_table;
    std::vector<std::size_t> m_places;
    std::vector<const ColumnDef *> m_columns;
};

} // namespace repquib
