#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QDate>
#include <QList>
#include <QString>
#include <QVarLengthArray>

#include <optional>

namespace repquib {

// One line of an update text file: a three-character record code, then each field preceded by
// the separator byte 0xA6 ("¦" in Windows-1252). Lines are 8-bit text in Windows-1252.
inline constexpr char kUpdateSeparator = '\xA6';

// Values in the one form every computer writes and reads, whatever its regional settings:
// integers in decimal digits with a leading minus; decimals with the decimal comma, no thousands
// separator, at most four places and no trailing zeros (12,5 and 10); dates as dd/mm/yyyy.
QByteArray updateIntegerText(qint64 value);
QByteArray updateDecimalText(double value);
QByteArray updateDateText(const QDate &date);
// A text in Windows-1252 that cannot split its record: the separator ("¦", or the box line that
// older writers turned into it) becomes "|" and a line break a blank. Characters the code page
// lacks become "?", and so do the five controls that stand for its unassigned bytes (what such
// a byte of a received packet became), which no reader takes for text.
QByteArray updateFieldText(const QString &text);
// Whether a text reaches the file changed by those replacements.
bool updateFieldTextChanges(const QString &text);

// The same forms read back; nothing when a field is not exactly one of them.
std::optional<int> readUpdateInteger(QByteArrayView field);
std::optional<double> readUpdateDecimal(QByteArrayView field);
std::optional<QDate> readUpdateDate(QByteArrayView field);
QString readUpdateText(QByteArrayView field);
// The same text as the UTF-8 bytes the engine stores. A field of plain ASCII is already those
// bytes and is not copied: the result then points into the field, and lives no longer than it.
QByteArray readUpdateTextUtf8(QByteArrayView field);

// The position (counted from 1) that ends the field beginning at PosIni: the position of the
// next separator, or one past the line's last byte. A separator in the line's very last byte
// ends its field there too (the empty last field after it reads as empty).
int ProximoCampo(const QByteArray &Linha, int PosIni);

// The fields of one record line as the scanner finds them: the first begins at position 5, the
// next one after the separator that ends the one before.
class UpdateRecordLine {
public:
    explicit UpdateRecordLine(QByteArray line);

    const QByteArray &line() const { return m_line; }
    // The first three characters.
    QByteArray code() const { return m_line.left(3); }
    // Field number n, counted from 1; empty beyond the end of the line.
    QByteArray field(int number) const { return fieldView(number).toByteArray(); }
    // The same bytes, read in place (valid while this line lives).
    QByteArrayView fieldView(int number) const;
    int fieldCount() const { return static_cast<int>(m_fields.size()); }

private:
    struct FieldSpan {
        qsizetype start;
        qsizetype length;
    };
    QByteArray m_line;
    QVarLengthArray<FieldSpan, 64> m_fields;
};

// The fields of a record line as the format lays them out: the separator right after the
// three-character code, then every field up to the next separator or the end of the line (a
// line of the code alone has none). False when the fourth byte is not the separator.
using UpdateFields = QVarLengthArray<QByteArrayView, 64>;
bool splitUpdateFields(QByteArrayView line, UpdateFields &fields);

// Builds one record line, field by field.
class UpdateRecordBuilder {
public:
    explicit UpdateRecordBuilder(const QByteArray &code) : m_line(code) {}

    // A field already in its written form (a value text or a placeholder).
    UpdateRecordBuilder &addField(const QByteArray &written);
    UpdateRecordBuilder &addText(const QString &text) { return addField(updateFieldText(text)); }
    UpdateRecordBuilder &addInteger(qint64 value) { return addField(updateIntegerText(value)); }
    UpdateRecordBuilder &addDecimal(double value) { return addField(updateDecimalText(value)); }
    UpdateRecordBuilder &addDate(const QDate &date) { return addField(updateDateText(date)); }

    const QByteArray &line() const { return m_line; }

private:
    QByteArray m_line;
};

// A memo run carries a text of several lines, one record per line: the run's code, the
// separator and the line. Every stored line goes, however many and however long; empty
// lines are left out.
QList<QByteArray> memoRunLines(const QByteArray &code, const QString &text);

} // namespace repquib
