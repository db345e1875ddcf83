/*
 * Writes a DataPacket as XML bytes and builds such a packet from a data set. writeDataPacket()
 * emits the field list, then the change log, then one ROW element per row; valueText() turns a
 * value into text by field type, and appendEscaped() encodes that text into the output buffer. The
 * type and subtype names for the field list are defined here and also serve the reader's error
 * messages. A value that cannot be written throws, and no partial output is returned.
 */
#include "data/xml_packet.h"

#include "platform/windows1252.h"

#include <QDate>
#include <QLocale>
#include <QStringView>

#include <climits>
#include <cmath>

namespace repquib {

namespace {

QString describe(const QString &fileName)
{
    return fileName.isEmpty() ? QStringLiteral("pacote de dados") : fileName;
}

// Escapes an attribute value. Characters the code page lacks become character
// references; control characters XML cannot carry are left out.
void appendEscaped(QByteArray &out, QStringView text)
{
    // Written straight into the buffer: a character takes at most "&#1114111;".
    const qsizetype start = out.size();
    // Reserves the worst case of ten bytes per UTF-16 unit so that the loop can write without
    // checking for space; the unused tail is cut off at the end. A new replacement text must not
    // exceed ten bytes per unit.
    out.resize(start + text.size() * 10);
    char *to = out.data() + start;
    const auto put = [&to](const char *literal) {
        while (*literal)
            *to++ = *literal++;
    };
    const qsizetype size = text.size();
    for (qsizetype i = 0; i < size; ++i) {
        char32_t c = text[i].unicode();
        // Plain ASCII is copied directly. 0x7F is left to the slower path, which drops it.
        if (c >= 0x20 && c < 0x7F && c != U'&' && c != U'<' && c != U'>' && c != U'"') {
            *to++ = static_cast<char>(c);
            continue;
        }
        // A surrogate pair is one character: the second half is consumed here by the increment of
        // i. U+1F600 thus ends up as the single reference "&#128512;".
        if (QChar::isHighSurrogate(c) && i + 1 < size && text[i + 1].isLowSurrogate())
            c = QChar::surrogateToUcs4(static_cast<char16_t>(c), text[++i].unicode());
        else if (QChar::isSurrogate(c))
            c = 0xFFFD; // a lone half of a pair, as the conversion to UCS-4 reads it
        // Tab and line breaks are written as references because an XML parser turns raw ones
        // inside an attribute into blanks. Each continue belongs to the for loop and moves on to
        // the next character.
        switch (c) {
        case U'&': put("&amp;"); continue;
        case U'<': put("&lt;"); continue;
        case U'>': put("&gt;"); continue;
        case U'"': put("&quot;"); continue;
        case U'\t': put("&#9;"); continue;
        case U'\n': put("&#10;"); continue;
        case U'\r': put("&#13;"); continue;
        default: break;
        }
        if (c < 0x20 || (c >= 0x7F && c <= 0x9F))
            continue;
        // A negative result means that the code page has no byte for the character: U+0100 is
        // written as "&#256;", while the euro sign takes its single byte.
        const int byte = windows1252Byte(c);
        if (byte >= 0) {
            *to++ = static_cast<char>(byte);
        } else {
            put("&#");
            put(QByteArray::number(static_cast<uint>(c)).constData());
            *to++ = ';';
        }
    }
    out.truncate(to - out.constData());
}

void appendAttribute(QByteArray &out, const QString &name, const QString &value)
{
    out += ' ';
    appendEscaped(out, name);
    out += "=\"";
    appendEscaped(out, value);
    out += '"';
}

// Gives the fewest digits that read back as the same double, without an exponent: 0.1 is written
// "0.1" and 1e21 as a 1 with 21 zeros.
QString numberText(double value)
{
    return QString::number(value, 'f', QLocale::FloatingPointShortest);
}

// The text of one value in a ROW; throws when the value does not fit the field.
QString valueText(const FieldDef &field, const QVariant &value, const QString &fileName)
{
    auto invalid = [&] {
        return DataPacketError(QStringLiteral("%1: valor inválido no campo %2")
                                   .arg(describe(fileName), field.name));
    };
    bool ok = false;
    switch (field.type) {
    case FieldType::Integer: {
        // Converted through 64 bits so that a number beyond the int range is seen and refused
        // instead of being wrapped.
        const qlonglong n = value.toLongLong(&ok);
        if (!ok || n < INT_MIN || n > INT_MAX)
            throw invalid();
        return QString::number(n);
    }
    case FieldType::Single:
    case FieldType::Float:
    case FieldType::Currency: {
        const double d = value.toDouble(&ok);
        if (!ok || !std::isfinite(d))
            throw invalid();
        return numberText(d);
    }
    case FieldType::Text: {
        QString text = value.toString();
        if (field.size > 0) {
            // With size 5, "ABCDEFG" becomes "ABCDE", and a fixed-width "AB" gets three blanks,
            // which the reader takes off again. A size of 0 neither cuts nor pads.
            text.truncate(field.size);
            if (field.fixedLength)
                text = text.leftJustified(field.size, QLatin1Char(' '));
        }
        return text;
    }
    case FieldType::Memo:
        // Bytes are taken as Windows-1252 and made into characters, since appendEscaped() encodes
        // them again on the way out.
        return value.typeId() == QMetaType::QByteArray ? fromWindows1252(value.toByteArray()) : value.toString();
    case FieldType::Blob: {
        const QByteArray bytes = value.typeId() == QMetaType::QString ? toWindows1252(value.toString())
                                                                      : value.toByteArray();
        // Base64 is pure ASCII, so the detour through a QString changes nothing.
        return QString::fromLatin1(bytes.toBase64());
    }
    case FieldType::Date: {
        // The year limits keep the text at the eight digits that the reader demands.
        const QDate date = value.toDate();
        if (!date.isValid() || date.year() < 1 || date.year() > 9999)
            throw invalid();
        return date.toString(QStringLiteral("yyyyMMdd"));
    }
    }
    throw invalid();
}

void appendField(QByteArray &out, const FieldDef &field)
{
    out += "<FIELD";
    appendAttribute(out, QStringLiteral("attrname"), field.name);
    appendAttribute(out, QStringLiteral("fieldtype"), packetFieldType(field));
    if (field.required)
        appendAttribute(out, QStringLiteral("required"), QStringLiteral("true"));
    const QString subtype = packetSubtype(field);
    if (!subtype.isEmpty())
        appendAttribute(out, QStringLiteral("SUBTYPE"), subtype);
    // Written for each Text field, even with size 0, because the reader refuses a width that is
    // missing.
    if (field.type == FieldType::Text)
        appendAttribute(out, QStringLiteral("WIDTH"), QString::number(field.size));
    out += "/>\n";
}

} // namespace

// typeMatches() in the reader spells out the accepted names itself, so a change here has to be
// made there too.
QString packetFieldType(const FieldDef &field)
{
    switch (field.type) {
    case FieldType::Integer: return QStringLiteral("i4");
    case FieldType::Single: return QStringLiteral("r4");
    case FieldType::Float:
    case FieldType::Currency: return QStringLiteral("r8");
    case FieldType::Text: return QStringLiteral("string");
    case FieldType::Blob:
    case FieldType::Memo: return QStringLiteral("bin.hex");
    case FieldType::Date: return QStringLiteral("date");
    }
    return QString();
}

// The reader compares subtypes in lower case, so the capitals matter only in the written form.
QString packetSubtype(const FieldDef &field)
{
    switch (field.type) {
    case FieldType::Currency: return QStringLiteral("Money");
    case FieldType::Text: return field.fixedLength ? QStringLiteral("FixedChar") : QString();
    case FieldType::Blob: return QStringLiteral("Binary");
    case FieldType::Memo: return QStringLiteral("Text");
    default: return QString();
    }
}

// Copies the rows in the order of packetFields(). The row states are left empty, so a packet made
// here is written without a change log.
DataPacket dataPacketOf(const MemDataSet &dataSet)
{
    DataPacket packet;
    packet.fields = dataSet.packetFields();
    // Each packet field is one of the data set's own: found once, read by position.
    std::vector<int> positions;
    positions.reserve(packet.fields.size());
    for (const FieldDef &field : packet.fields)
        positions.push_back(dataSet.fieldIndex(field.name));
    packet.rows.reserve(static_cast<std::size_t>(dataSet.recordCount()));
    for (int row = 0; row < dataSet.recordCount(); ++row) {
        QVariantList values;
        values.reserve(static_cast<qsizetype>(packet.fields.size()));
        for (const int position : positions)
            values << dataSet.value(row, position);
        packet.rows.push_back(std::move(values));
    }
    return packet;
}

QByteArray writeDataPacket(const DataPacket &packet, const QString &fileName)
{
    const bool withStates = !packet.rowStates.empty();
    // The states are read by row index further down, so the two lists must have equal length.
    if (withStates && packet.rowStates.size() != packet.rows.size())
        throw DataPacketError(QStringLiteral("%1: estados de linha não correspondem às linhas").arg(describe(fileName)));

    QByteArray out;
    out += "<?xml version=\"1.0\" standalone=\"yes\"?>\n<DATAPACKET Version=\"2.0\">\n<METADATA><FIELDS>\n";
    for (const FieldDef &field : packet.fields)
        appendField(out, field);
    out += "</FIELDS>";

    QStringList changeLog;
    if (withStates) {
        // Each changed row adds three numbers to the log: its place counted from 1, a 0 and its
        // state. If the second of two rows alone was inserted, the log is "2 0 4".
        for (std::size_t i = 0; i < packet.rowStates.size(); ++i) {
            if (packet.rowStates[i] != RowState::None)
                changeLog << QString::number(i + 1) << QStringLiteral("0")
                          << QString::number(static_cast<int>(packet.rowStates[i]));
        }
    }
    if (changeLog.isEmpty()) {
        out += "<PARAMS/>";
    } else {
        out += "<PARAMS";
        appendAttribute(out, QStringLiteral("CHANGE_LOG"), changeLog.join(QLatin1Char(' ')));
        out += "/>";
    }
    out += "</METADATA>\n<ROWDATA>\n";

    for (std::size_t r = 0; r < packet.rows.size(); ++r) {
        const QVariantList &row = packet.rows[r];
        // Checked for each row because the values below are fetched by field position.
        if (row.size() != static_cast<qsizetype>(packet.fields.size()))
            throw DataPacketError(QStringLiteral("%1: linha com %2 valores para %3 campos")
                                      .arg(describe(fileName)).arg(row.size()).arg(packet.fields.size()));
        out += "<ROW";
        if (withStates && packet.rowStates[r] != RowState::None)
            appendAttribute(out, QStringLiteral("RowState"), QString::number(static_cast<int>(packet.rowStates[r])));
        for (std::size_t f = 0; f < packet.fields.size(); ++f) {
            const FieldDef &field = packet.fields[f];
            const QVariant &value = row.at(static_cast<qsizetype>(f));
            // A null is expressed by leaving the attribute out, which the reader turns back into a
            // null; a row of nulls becomes a bare ROW element. Required fields may not be left
            // out.
            if (value.isNull()) {
                if (field.required)
                    throw DataPacketError(QStringLiteral("%1: o campo %2 não tem valor na linha %3")
                                              .arg(describe(fileName), field.name).arg(r + 1));
                continue;
            }
            appendAttribute(out, field.name, valueText(field, value, fileName));
        }
        out += "/>\n";
    }
    out += "</ROWDATA>\n</DATAPACKET>\n";
    return out;
}

} // namespace repquib
