/*
 * Converts single values to and from the Windows-1252 text of an update line, and cuts a line into
 * its fields at the separator. The writing side replaces what the format cannot hold; the readers
 * of numbers and dates trim blanks and give no value for malformed text. Positions come in two
 * kinds: ProximoCampo and the loop that calls it count bytes from 1, while splitUpdateFields
 * counts from 0.
 */
#include "exchange/remote_update/update_line.h"

#include "platform/windows1252.h"

#include <QRegularExpression>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>

namespace repquib {

namespace {

const QString kUpdateDateFormat = QStringLiteral("dd/MM/yyyy");

// An empty range is not digits, which is how a lone "-" or a missing side of the comma gets
// refused.
bool isDigits(QByteArrayView text, qsizetype from, qsizetype to)
{
    if (from >= to)
        return false;
    for (qsizetype i = from; i < to; ++i) {
        if (text[i] < '0' || text[i] > '9')
            return false;
    }
    return true;
}

// Digits with an optional leading minus.
bool isSignedDigits(QByteArrayView text, qsizetype to)
{
    return isDigits(text, !text.isEmpty() && text[0] == '-' ? 1 : 0, to);
}

// The value of a run of digits checked by isDigits.
int digitsValue(QByteArrayView text, qsizetype from, qsizetype to)
{
    int value = 0;
    for (qsizetype i = from; i < to; ++i)
        value = value * 10 + (text[i] - '0');
    return value;
}

} // namespace

QByteArray updateIntegerText(qint64 value)
{
    return QByteArray::number(value);
}

QByteArray updateDecimalText(double value)
{
    if (!std::isfinite(value))
        return "0";
    // QByteArray::number is the same whatever the locale.
    QByteArray text = QByteArray::number(value, 'f', 4);
    // The point stops the stripping, so "100.0000" becomes "100" and keeps its zeros; 12.5 ends as
    // "12,5".
    while (text.endsWith('0'))
        text.chop(1);
    if (text.endsWith('.'))
        text.chop(1);
    // A tiny negative such as -0.00001 is written "-0.0000" and stripped to "-0".
    if (text == "-0")
        text = "0";
    text.replace('.', ',');
    return text;
}

QByteArray updateDateText(const QDate &date)
{
    return date.toString(kUpdateDateFormat).toLatin1();
}

QByteArray updateFieldText(const QString &text)
{
    QString safe = text;
    // Done before the single characters, so that a CR LF pair gives one space and not two.
    safe.replace(QStringLiteral("\r\n"), QStringLiteral(" "));
    for (QChar &c : safe) {
        // U+00A6 is the separator itself in Windows-1252: left in, it would cut the field in two.
        if (c == QChar(0x00A6) || c == QChar(0x2502))
            c = QLatin1Char('|');
        else if (c == QLatin1Char('\r') || c == QLatin1Char('\n'))
            c = QLatin1Char(' ');
        else if (c.unicode() < 0x100 && isUnassignedWindows1252Byte(static_cast<unsigned char>(c.unicode())))
            c = QLatin1Char('?'); // its byte would not be read back as a character
    }
    return toWindows1252(safe);
}

// Compares after writing and reading back, so a replaced separator or line break counts as a
// change too.
bool updateFieldTextChanges(const QString &text)
{
    // An accent typed after its letter is carried as the accented letter: the same text.
    return readUpdateText(updateFieldText(text)) != text.normalized(QString::NormalizationForm_C);
}

std::optional<int> readUpdateInteger(QByteArrayView field)
{
    const QByteArrayView text = field.trimmed();
    if (!isSignedDigits(text, text.size()))
        return std::nullopt;
    const bool negative = text[0] == '-';
    qint64 value = 0;
    for (qsizetype i = negative ? 1 : 0; i < text.size(); ++i) {
        value = value * 10 + (text[i] - '0');
        // Checked at each digit, so a long run cannot overflow the 64 bits. The bound is
        // 2147483648, one above the int maximum, to let -2147483648 through; without its minus,
        // that value is refused below.
        if (value > qint64(std::numeric_limits<int>::max()) + 1)
            return std::nullopt;
    }
    if (negative)
        value = -value;
    if (value > std::numeric_limits<int>::max())
        return std::nullopt;
    return static_cast<int>(value);
}

std::optional<double> readUpdateDecimal(QByteArrayView field)
{
    const QByteArrayView text = field.trimmed();
    const qsizetype comma = text.indexOf(',');
    const qsizetype whole = comma < 0 ? text.size() : comma;
    // Both sides of a comma need a digit: "1,5" and "-3" pass; ",5", "5," and "1,2,3" do not.
    if (!isSignedDigits(text, whole))
        return std::nullopt;
    if (comma >= 0 && !isDigits(text, comma + 1, text.size()))
        return std::nullopt;
    // The C form, whatever the locale: the comma becomes a point.
    QVarLengthArray<char, 64> c(text.begin(), text.end());
    if (comma >= 0)
        c[comma] = '.';
    double value = 0.0;
    const std::from_chars_result read = std::from_chars(c.data(), c.data() + c.size(), value);
    const bool ok = read.ec == std::errc() && read.ptr == c.data() + c.size();
    return ok && std::isfinite(value) ? std::optional<double>(value) : std::nullopt;
}

std::optional<QDate> readUpdateDate(QByteArrayView field)
{
    const QByteArrayView text = field.trimmed();
    if (text.size() != 10 || text[2] != '/' || text[5] != '/' || !isDigits(text, 0, 2) || !isDigits(text, 3, 5)
        || !isDigits(text, 6, 10))
        return std::nullopt;
    const QDate date(digitsValue(text, 6, 10), digitsValue(text, 3, 5), digitsValue(text, 0, 2));
    // Digits in the right places are not enough: 31/02/2024 is refused here.
    return date.isValid() ? std::optional<QDate>(date) : std::nullopt;
}

QString readUpdateText(QByteArrayView field)
{
    return fromWindows1252(field);
}

QByteArray readUpdateTextUtf8(QByteArrayView field)
{
    if (field.isEmpty())
        return QByteArray(""); // an empty text, not none
    const bool ascii = std::all_of(field.begin(), field.end(), [](char byte) { return static_cast<unsigned char>(byte) < 0x80; });
    // ASCII bytes are already UTF-8, so the result points at the field's own bytes without copying
    // them and must not outlive them.
    if (ascii)
        return QByteArray::fromRawData(field.data(), field.size());
    // Every character of the code page is below U+10000: at most three bytes.
    QByteArray bytes(field.size() * 3, Qt::Uninitialized);
    char *out = bytes.data();
    for (const char byte : field) {
        const char32_t c = windows1252Char(static_cast<unsigned char>(byte));
        // For example, byte 0xE9 (é) becomes C3 A9, and byte 0x80 (€, U+20AC) becomes E2 82 AC.
        if (c < 0x80) {
            *out++ = static_cast<char>(c);
        } else if (c < 0x800) {
            *out++ = static_cast<char>(0xC0 | (c >> 6));
            *out++ = static_cast<char>(0x80 | (c & 0x3F));
        } else {
            *out++ = static_cast<char>(0xE0 | (c >> 12));
            *out++ = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            *out++ = static_cast<char>(0x80 | (c & 0x3F));
        }
    }
    bytes.truncate(out - bytes.constData());
    return bytes;
}

// Finds the 1-based position of the first separator at or after PosIni. Without one it returns a
// position past the end: length + 1 as a rule, but length + 2 when the field starts at the last
// byte, as the loop has by then stepped over it.
int ProximoCampo(const QByteArray &Linha, int PosIni)
{
    const int length = static_cast<int>(Linha.size());
    int i = PosIni;
    for (;;) {
        if (i >= 1 && i <= length && Linha[i - 1] == kUpdateSeparator)
            return i;
        ++i;
        if (i >= length)
            break;
    }
    // A separator in the last byte ends its field; otherwise the field runs to the end of the
    // line (or begins past it).
    if (i == length && length > 0 && Linha[length - 1] == kUpdateSeparator)
        return i;
    return i + 1;
}

UpdateRecordLine::UpdateRecordLine(QByteArray line) : m_line(std::move(line))
{
    const int length = static_cast<int>(m_line.size());
    int start = 5;
    while (start <= length) {
        const int end = ProximoCampo(m_line, start);
        // "001¦A" has 5 bytes: the field starts at 5, ProximoCampo returns 7, and the clamp cuts
        // the length from 2 to 1. A separator ending the line adds no empty field after it.
        m_fields.append({start - 1, std::clamp(end - start, 0, length - (start - 1))});
        start = end + 1;
    }
}

QByteArrayView UpdateRecordLine::fieldView(int number) const
{
    // Fields count from 1; a number out of range gives an empty view, just as a field without text
    // does.
    if (number < 1 || number > fieldCount())
        return {};
    const FieldSpan &span = m_fields[number - 1];
    return QByteArrayView(m_line).sliced(span.start, span.length);
}

bool splitUpdateFields(QByteArrayView line, UpdateFields &fields)
{
    fields.clear();
    constexpr qsizetype kCode = 3;
    if (line.size() <= kCode)
        return true;
    if (line[kCode] != kUpdateSeparator)
        return false;
    const char *data = line.data();
    const qsizetype size = line.size();
    qsizetype start = kCode + 1;
    for (;;) {
        const void *found = std::memchr(data + start, kUpdateSeparator, static_cast<std::size_t>(size - start));
        const qsizetype end = found ? static_cast<const char *>(found) - data : size;
        // The views share the line's bytes, so those must outlive them. Unlike in
        // UpdateRecordLine, a separator ending the line gives one last empty field.
        fields.append(QByteArrayView(data + start, end - start));
        if (!found)
            return true;
        start = end + 1;
    }
}

UpdateRecordBuilder &UpdateRecordBuilder::addField(const QByteArray &written)
{
    m_line += kUpdateSeparator;
    m_line += written;
    return *this;
}

QList<QByteArray> memoRunLines(const QByteArray &code, const QString &text)
{
    static const QRegularExpression lineBreak(QStringLiteral("\r\n|\r|\n"));
    QList<QByteArray> lines;
    for (const QString &line : text.split(lineBreak)) {
        // Blank lines are dropped, so an empty text gives no record at all.
        if (line.isEmpty())
            continue;
        lines << UpdateRecordBuilder(code).addText(line).line();
    }
    return lines;
}

} // namespace repquib
