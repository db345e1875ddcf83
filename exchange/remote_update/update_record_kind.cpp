/*
 * Turns table rows into the lines of an update file and such lines back into typed values, guided
 * by an UpdateRecordKind that lists the columns in field order. Writing asks a callback for each
 * column. Reading first goes through splitRecord, which checks code and field count, then takes
 * the fields in turn and stops at the first that fails. UpdateRecordShape ties a kind to a table,
 * adds width and fixed-point checks and puts values at the table's column positions; its valueOf
 * relies on a line checkRow has accepted. The last functions tell the publisher which texts will
 * change on the way.
 */
#include "exchange/remote_update/update_record_kind.h"

#include "data/column_widths.h"
#include "data/db_error.h"
#include "data/schema.h"
#include "data/shared_query.h"
#include "exchange/remote_update/update_line.h"

#include <QDate>
#include <QRegularExpression>

#include <algorithm>
#include <cmath>
#include <limits>

namespace repquib {

namespace {

// The written form of a value that is not null; nothing when it does not fit its kind.
std::optional<QByteArray> writtenValue(UpdateValueKind kind, const QVariant &value)
{
    // Returning nothing is not yet a failure: writeUpdateRecord then falls back on the column's
    // placeholder, if it has one.
    switch (kind) {
    case UpdateValueKind::Text:
        return updateFieldText(SharedQuery::textOf(value));
    case UpdateValueKind::Integer: {
        // A text column written as a number (PEDIDOREP) travels only when it is a whole number
        // that every reader takes.
        bool ok = false;
        // Text is trimmed and must be a number from end to end: " 1042 " gives 1042, while "10A"
        // leaves ok false.
        const qlonglong number = value.typeId() == QMetaType::QString ? value.toString().trimmed().toLongLong(&ok)
                                                                      : value.toLongLong(&ok);
        // The number is parsed in 64 bits so that one beyond int is seen and refused here:
        // 2147483648 parses, but is one over the limit.
        if (!ok || number < std::numeric_limits<int>::min() || number > std::numeric_limits<int>::max())
            return std::nullopt;
        return updateIntegerText(number);
    }
    case UpdateValueKind::Decimal: {
        bool ok = false;
        const double number = value.toDouble(&ok);
        // Infinity and NaN convert without error, so isfinite has to turn them away separately.
        return ok && std::isfinite(number) ? std::optional<QByteArray>(updateDecimalText(number)) : std::nullopt;
    }
    case UpdateValueKind::Date: {
        const QDate date = value.toDate();
        return date.isValid() ? std::optional<QByteArray>(updateDateText(date)) : std::nullopt;
    }
    }
    return std::nullopt;
}

// The counterpart of writtenValue. Text takes whatever the field holds; the other kinds give
// nothing unless their parser accepts it, so a placeholder that stands for none has to be
// recognised before this is called.
std::optional<QVariant> readValue(UpdateValueKind kind, QByteArrayView field)
{
    switch (kind) {
    case UpdateValueKind::Text:
        return QVariant(readUpdateText(field));
    case UpdateValueKind::Integer:
        if (const std::optional<int> number = readUpdateInteger(field))
            return QVariant(*number);
        break;
    case UpdateValueKind::Decimal:
        if (const std::optional<double> number = readUpdateDecimal(field))
            return QVariant(*number);
        break;
    case UpdateValueKind::Date:
        if (const std::optional<QDate> date = readUpdateDate(field))
            return QVariant(*date);
        break;
    }
    return std::nullopt;
}

QString kindName(UpdateValueKind kind)
{
    switch (kind) {
    case UpdateValueKind::Integer: return QStringLiteral("um número inteiro");
    case UpdateValueKind::Decimal: return QStringLiteral("um valor com vírgula decimal");
    case UpdateValueKind::Date: return QStringLiteral("uma data dd/mm/aaaa");
    case UpdateValueKind::Text: break;
    }
    // Reached by Text through its break, and by a value outside the enumeration.
    return QStringLiteral("um texto");
}

} // namespace

std::optional<QByteArray> writeUpdateRecord(const UpdateRecordKind &kind, const UpdateRowReader &valueOf)
{
    UpdateRecordBuilder record(kind.code);
    for (const UpdateColumn &column : kind.columns) {
        const QVariant value = valueOf(QString::fromLatin1(column.column));
        if (value.isNull()) {
            // Without a placeholder the whole record is given up. Leaving out just this field
            // would make the line one field short, which splitRecord refuses.
            if (!column.whenNull)
                return std::nullopt;
            record.addField(column.whenNull);
            continue;
        }
        const std::optional<QByteArray> written = writtenValue(column.kind, value);
        // A value that does not fit is treated like a null: "12X" in an integer column whose
        // placeholder is "0" goes out as 0.
        if (!written && !column.whenNull)
            return std::nullopt;
        record.addField(written ? *written : QByteArray(column.whenNull));
    }
    return record.line();
}

namespace {

// The fields of a line of the kind, or why the line is none.
bool splitRecord(const UpdateRecordKind &kind, QByteArrayView line, UpdateFields &fields, UpdateRecordReading &reading)
{
    // The min keeps first() inside a line shorter than three bytes; "CL" then simply differs from
    // a code "CLI". Because three bytes are compared with the whole code, a kind's code must be
    // three bytes long to match.
    if (line.first(std::min<qsizetype>(3, line.size())) != QByteArrayView(kind.code)) {
        reading.failedField = 0;
        reading.why = QStringLiteral("não é um registro %1").arg(QString::fromLatin1(kind.code));
        return false;
    }
    if (!splitUpdateFields(line, fields)) {
        reading.failedField = 0;
        reading.why = QStringLiteral("falta o separador depois do código do registro");
        return false;
    }
    const auto expected = static_cast<qsizetype>(kind.columns.size());
    // Fields are known by position alone, so with nine where ten are due there is no telling which
    // one is missing. The loops that follow index fields up to the number of columns without
    // checking and depend on this test.
    if (fields.size() != expected) {
        reading.failedField = 0;
        reading.why = QStringLiteral("o registro tem %1 campo(s); devem ser %2").arg(fields.size()).arg(expected);
        return false;
    }
    return true;
}

// A placeholder that stands for none is no value of its own, a text's included.
bool readsAsNone(const UpdateColumn &column, QByteArrayView field)
{
    // A "." marked Null gives no value, while a "0" marked Itself goes on to be read as the
    // number. The comparison is byte for byte, so a placeholder with a space beside it is not
    // recognised.
    return column.whenNull && column.placeholder == PlaceholderReads::Null && field == QByteArrayView(column.whenNull);
}

QString notAValueMessage(const UpdateColumn &column, QByteArrayView field)
{
    // Quotes at most 40 bytes, which keeps the message short when a field is very long. Both texts
    // go into one arg call, so a "%2" inside the field is not taken for a marker.
    return QStringLiteral("\"%1\" não é %2")
        .arg(readUpdateText(field.first(std::min<qsizetype>(field.size(), 40))), kindName(column.kind));
}

QString beyondColumnMessage(const ColumnDef &def)
{
    return QStringLiteral("o valor está fora do limite do campo %1").arg(def.name);
}

// The value of one field: a value of its kind, or what its placeholder reads as. Nothing, with
// the reason, for anything else.
std::optional<QVariant> fieldValue(const UpdateColumn &column, QByteArrayView field, QString &why)
{
    // Tried first, because "." is neither a decimal nor a date and would be refused below. The
    // result is a filled optional holding a null QVariant, which callers must keep apart from an
    // empty optional, the sign of failure.
    if (readsAsNone(column, field))
        return QVariant();
    if (std::optional<QVariant> value = readValue(column.kind, field))
        return value;
    why = notAValueMessage(column, field);
    return std::nullopt;
}

// Whether a field that is no text holds a value of its kind that its column can hold, or its
// placeholder for none; the reason when not. Nothing is made of the value.
bool valueFieldFits(const UpdateColumn &column, QByteArrayView field, const ColumnDef &def, QString &why)
{
    // Follows the same order as fieldValue and adds the fixed-point test that readRow makes for
    // itself. A change to what one accepts belongs in the others too, or checkRow and readRow will
    // disagree about a line.
    if (readsAsNone(column, field))
        return true;
    bool read = false;
    switch (column.kind) {
    case UpdateValueKind::Integer:
        read = readUpdateInteger(field).has_value();
        break;
    case UpdateValueKind::Decimal:
        if (const std::optional<double> number = readUpdateDecimal(field)) {
            // A number that reads but is too large returns at once with its own reason, so the
            // message below does not call it something other than a number.
            if (!fitsFixedPoint(def, *number)) {
                why = beyondColumnMessage(def);
                return false;
            }
            read = true;
        }
        break;
    case UpdateValueKind::Date:
        read = readUpdateDate(field).has_value();
        break;
    // checkRow deals with texts before calling this, so their width is not tested here.
    case UpdateValueKind::Text:
        read = true;
        break;
    }
    if (!read)
        why = notAValueMessage(column, field);
    return read;
}

} // namespace

// Works without a table, so neither text widths nor fixed-point limits are tested;
// UpdateRecordShape::readRow does that.
UpdateRecordReading readUpdateRecordValues(const UpdateRecordKind &kind, QByteArrayView line)
{
    UpdateRecordReading reading;
    UpdateFields fields;
    if (!splitRecord(kind, line, fields, reading))
        return reading;
    reading.values.reserve(kind.columns.size());
    for (std::size_t i = 0; i < kind.columns.size(); ++i) {
        std::optional<QVariant> value = fieldValue(kind.columns[i], fields[static_cast<qsizetype>(i)], reading.why);
        if (!value) {
            // Fields are counted from 1 because 0 stands for the whole line: a failure at i = 2 is
            // reported as field 3. The values read so far are dropped so that no caller takes half
            // a record.
            reading.failedField = static_cast<int>(i) + 1;
            reading.values.clear();
            return reading;
        }
        reading.values.push_back(std::move(*value));
    }
    return reading;
}

// The place and the reason of a failure are lost here; a caller that must report them needs
// readUpdateRecordValues. If a kind named a column twice, the later field would replace the
// earlier one.
std::optional<QVariantMap> readUpdateRecord(const UpdateRecordKind &kind, const QByteArray &line)
{
    const UpdateRecordReading reading = readUpdateRecordValues(kind, line);
    if (!reading.ok())
        return std::nullopt;
    QVariantMap byName;
    for (std::size_t i = 0; i < kind.columns.size(); ++i)
        byName.insert(QString::fromLatin1(kind.columns[i].column), reading.values[i]);
    return byName;
}

int updateColumnIndex(const UpdateRecordKind &kind, QStringView column)
{
    for (std::size_t i = 0; i < kind.columns.size(); ++i) {
        // The first match wins. The scan is linear, so the index is worth keeping when many lines
        // of one kind are read.
        if (column.compare(QLatin1StringView(kind.columns[i].column), Qt::CaseInsensitive) == 0)
            return static_cast<int>(i);
    }
    return -1;
}

} // namespace repquib

namespace repquib {

// Resolves the columns once, so that reading a line needs no lookup by name. Kind and table are
// kept by reference and m_columns points into the table, so both must outlive the shape and the
// table's column list must not change meanwhile.
UpdateRecordShape::UpdateRecordShape(const UpdateRecordKind &kind, const TableDef &table) : m_kind(kind), m_table(table)
{
    for (const UpdateColumn &column : kind.columns) {
        const ColumnDef *def = table.column(QString::fromLatin1(column.column));
        if (!def)
            throw DbError(QStringLiteral("%1: coluna %2 não existe").arg(table.name, QString::fromLatin1(column.column)));
        // The distance from the first column is the index, which holds because def points into
        // table.columns. Both lists grow together: entry i of each belongs to field i of the kind.
        m_places.push_back(static_cast<std::size_t>(def - table.columns.data()));
        m_columns.push_back(def);
    }
}

// Goes from the name to the field and from there to the table. If the kind's first field carries
// the table's fifth column, this gives 4 where fieldOf gives 0.
std::size_t UpdateRecordShape::placeOf(QStringView column) const
{
    const int index = updateColumnIndex(m_kind, column);
    if (index < 0)
        throw DbError(QStringLiteral("%1: a coluna %2 não vem no registro").arg(m_table.name, column.toString()));
    return m_places[static_cast<std::size_t>(index)];
}

// The result indexes the split fields of a line and is meant for valueOf. A row made by readRow
// follows the table's order and needs placeOf.
std::size_t UpdateRecordShape::fieldOf(QStringView column) const
{
    const int index = updateColumnIndex(m_kind, column);
    if (index < 0)
        throw DbError(QStringLiteral("%1: a coluna %2 não vem no registro").arg(m_table.name, column.toString()));
    return static_cast<std::size_t>(index);
}

// A field that does not read comes out as null, just like a placeholder for none, and its reason
// is dropped; that is why checkRow has to come first. The fixed-point limit is not tested again.
QVariant UpdateRecordShape::valueOf(const UpdateFields &fields, std::size_t field) const
{
    QString why;
    return fieldValue(m_kind.columns.at(field), fields.value(static_cast<qsizetype>(field)), why).value_or(QVariant());
}

bool UpdateRecordShape::checkRow(QByteArrayView line, UpdateFields &fields, UpdateRecordReading &failure) const
{
    if (!splitRecord(m_kind, line, fields, failure))
        return false;
    for (std::size_t i = 0; i < m_kind.columns.size(); ++i) {
        const UpdateColumn &column = m_kind.columns[i];
        const QByteArrayView field = fields[static_cast<qsizetype>(i)];
        const ColumnDef &def = *m_columns[i];
        // Only Varchar columns have a width to keep: 31 bytes for a width of 30 fail, while a text
        // bound for another column type passes at any length.
        if (column.kind == UpdateValueKind::Text) {
            // One byte is one character in the file's code page; no text is made to count them.
            if (def.type == ColumnType::Varchar && field.size() > def.size) {
                failure.failedField = static_cast<int>(i) + 1;
                failure.why = fieldWidthMessage(def.name, def.size);
                return false;
            }
            continue;
        }
        if (!valueFieldFits(column, field, def, failure.why)) {
            failure.failedField = static_cast<int>(i) + 1;
            return false;
        }
    }
    // Clears a failure left by an earlier line, as the caller may pass the same reading again and
    // ok() would otherwise still be false. The old text in why is not cleared, so it means
    // something only after a failure.
    failure.failedField = -1;
    return true;
}

UpdateRecordReading UpdateRecordShape::readRow(QByteArrayView line, UpdateTexts texts) const
{
    UpdateRecordReading reading;
    UpdateFields fields;
    if (!splitRecord(m_kind, line, fields, reading))
        return reading;
    // Sized by the table and not by the kind, so a column that no field carries stays null at its
    // own position.
    reading.values.resize(m_table.columns.size());
    for (std::size_t i = 0; i < m_kind.columns.size(); ++i) {
        const UpdateColumn &column = m_kind.columns[i];
        const QByteArrayView field = fields[static_cast<qsizetype>(i)];
        const ColumnDef &def = *m_columns[i];
        // Refers straight into the row at the column's table position: with m_places {4, 0} the
        // first field fills values[4] and the second values[0]. It is no longer valid once values
        // is cleared on a failure.
        QVariant &value = reading.values[m_places[i]];
        if (column.kind == UpdateValueKind::Text) {
            if (readsAsNone(column, field))
                continue; // the row's value stays null
            // One byte of the file is one character of the text.
            if (def.type == ColumnType::Varchar && field.size() > def.size) {
                reading.why = fieldWidthMessage(def.name, def.size);
                reading.failedField = static_cast<int>(i) + 1;
                reading.values.clear();
                return reading;
            }
            value = texts == UpdateTexts::Strings ? QVariant(readUpdateText(field)) : QVariant(readUpdateTextUtf8(field));
            continue;
        }
        std::optional<QVariant> read = fieldValue(column, field, reading.why);
        if (read && column.kind == UpdateValueKind::Decimal && !read->isNull() && !fitsFixedPoint(def, read->toDouble())) {
            reading.why = beyondColumnMessage(def);
            read.reset();
        }
        if (!read) {
            reading.failedField = static_cast<int>(i) + 1;
            reading.values.clear();
            return reading;
        }
        value = std::move(*read);
    }
    return reading;
}

QStringList changedUpdateTexts(const UpdateRecordKind &kind, const UpdateRowReader &valueOf, const QStringList &memoColumns)
{
    // "\r\n" stands first so that a Windows line end counts as one break, not as two with an empty
    // line between them.
    static const QRegularExpression lineBreak(QStringLiteral("\r\n|\r|\n"));
    QStringList changed;
    for (const UpdateColumn &column : kind.columns) {
        const QVariant value = valueOf(QString::fromLatin1(column.column));
        // A null is passed over because its placeholder is written in its place, so no text of the
        // row is altered.
        if (column.kind == UpdateValueKind::Text && !value.isNull() && updateFieldTextChanges(SharedQuery::textOf(value)))
            changed << QString::fromLatin1(column.column).toUpper();
    }
    for (const QString &memo : memoColumns) {
        // Split before the test because a memo travels as lines and its breaks are not lost.
        // "A\nB" is therefore reported for a text field but not for a memo; a separator inside
        // either line is reported for both.
        const QStringList lines = SharedQuery::textOf(valueOf(memo)).split(lineBreak);
        if (std::any_of(lines.cbegin(), lines.cend(), [](const QString &line) { return updateFieldTextChanges(line); }))
            changed << memo.toUpper();
    }
    return changed;
}

QString changedUpdateTextsLine(const QString &row, const QStringList &columns)
{
    if (columns.isEmpty())
        return {};
    // Row "CLIENTE 7" with NOME and OBS gives a line that starts "CLIENTE 7: NOME, OBS VAI COM".
    // The single arg call leaves a "%2" inside the row's own text as it is.
    return QStringLiteral("%1: %2 VAI COM CARACTERES TROCADOS (¦ POR |, QUEBRA DE LINHA POR ESPAÇO, OS QUE O ARQUIVO "
                          "NÃO LEVA POR ?)")
        .arg(row, columns.join(QStringLiteral(", ")));
}

} // namespace repquib
