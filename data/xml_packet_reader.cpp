/*
 * Turns the bytes of an XML data packet into rows laid out in the order of the caller's expected
 * fields. The bytes are decoded to text, then PacketReader makes one forward pass over it. The
 * field list fills m_found and is checked against m_expected before a row is read; each ROW
 * attribute is then matched by name, parsed by its field's type and stored at the expected
 * position. A refusal is thrown as a DataPacketError, so a packet comes back only after the whole
 * text has been read.
 */
#include "data/xml_packet.h"

#include "platform/windows1252.h"

#include <QDate>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>
#include <QXmlStreamReader>

#include <algorithm>
#include <cmath>
#include <optional>
#include <utility>
#include <vector>

namespace repquib {

namespace {

// Larger files are no packet of this system.
constexpr qint64 kMaxPacketBytes = 512 * 1024 * 1024;

DataPacketError refusal(const QString &fileName, const QString &what)
{
    return DataPacketError(QStringLiteral("Arquivo %1: %2").arg(fileName, what));
}

// The plain form has no encoding in its declaration and is Windows-1252.
QString decodePacket(const QByteArray &bytes)
{
    // A byte order mark settles the matter for UTF-8 whatever the declaration says; its three
    // bytes are not part of the text.
    if (bytes.startsWith("\xEF\xBB\xBF"))
        return QString::fromUtf8(bytes.mid(3));
    const qsizetype end = bytes.indexOf("?>");
    if (bytes.startsWith("<?xml") && end > 0) {
        static const QRegularExpression encoding(QStringLiteral("encoding\\s*=\\s*[\"']([^\"']*)[\"']"),
                                                 QRegularExpression::CaseInsensitiveOption);
        // The search stops at the end of the declaration, so an "encoding=" inside a row value is
        // not taken for it. A declared encoding other than UTF-8 falls through to Windows-1252.
        const QRegularExpressionMatch match = encoding.match(QString::fromLatin1(bytes.left(end)));
        if (match.hasMatch()) {
            const QString name = match.captured(1).trimmed().toLower();
            if (name == QLatin1String("utf-8") || name == QLatin1String("utf8"))
                return QString::fromUtf8(bytes);
        }
    }
    return fromWindows1252(bytes);
}

// One FIELD of the packet, as found.
struct PacketField {
    QString name;
    QString fieldType;
    QString subtype;
    // Empty when WIDTH is missing or does not read as a whole number.
    std::optional<int> width;
    bool required = false;
};

// Compares names without regard to case, which the lookup of QXmlStreamAttributes does not do. A
// missing attribute gives a null string and so looks like an empty one; hasAttribute() tells them
// apart.
QString attribute(const QXmlStreamAttributes &attributes, QLatin1String name)
{
    for (const QXmlStreamAttribute &a : attributes) {
        if (a.name().compare(name, Qt::CaseInsensitive) == 0)
            return a.value().toString();
    }
    return QString();
}

bool hasAttribute(const QXmlStreamAttributes &attributes, QLatin1String name)
{
    for (const QXmlStreamAttribute &a : attributes) {
        if (a.name().compare(name, Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

// The type as error messages show it, with the subtype after a slash: r8/Money for Currency. Text
// stays plain "string", since typeMatches() does not compare its subtype.
QString expectedTypeName(const FieldDef &field)
{
    const QString subtype = packetSubtype(field);
    return subtype.isEmpty() || field.type == FieldType::Text ? packetFieldType(field)
                                                              : packetFieldType(field) + QLatin1Char('/') + subtype;
}

bool typeMatches(const FieldDef &expected, const PacketField &found)
{
    const QString type = found.fieldType.toLower();
    const QString subtype = found.subtype.toLower();
    switch (expected.type) {
    case FieldType::Integer: return type == QLatin1String("i4");
    case FieldType::Single: return type == QLatin1String("r4") || type == QLatin1String("r8");
    case FieldType::Float:
    case FieldType::Currency: return type == QLatin1String("r8");
    case FieldType::Text: return type == QLatin1String("string");
    case FieldType::Blob:
        return type == QLatin1String("bin.hex") && (subtype.isEmpty() || subtype == QLatin1String("binary"));
    case FieldType::Memo: return type == QLatin1String("bin.hex") && subtype == QLatin1String("text");
    case FieldType::Date: return type == QLatin1String("date");
    }
    return false;
}

// The value of one ROW attribute; nullopt when it does not fit the field. Numbers and dates
// are read from the attribute in place.
std::optional<QVariant> parseValue(const FieldDef &field, QStringView text)
{
    bool ok = false;
    switch (field.type) {
    case FieldType::Integer: {
        // A fraction or a number beyond the int range fails here: "12.5" and "3000000000" are both
        // refused, while " 42 " gives 42.
        const int n = text.trimmed().toInt(&ok);
        return ok ? std::optional<QVariant>(n) : std::nullopt;
    }
    case FieldType::Single:
    case FieldType::Float:
    case FieldType::Currency: {
        const double d = text.trimmed().toDouble(&ok);
        return ok && std::isfinite(d) ? std::optional<QVariant>(d) : std::nullopt;
    }
    case FieldType::Text: {
        qsizetype end = text.size();
        // The blanks that pad a fixed-width text belong to the packet, not to the value.
        if (field.fixedLength) {
            while (end > 0 && text.at(end - 1) == QLatin1Char(' '))
                --end;
        }
        // Measured after the padding is gone: with size 5, a fixed-width "AB" followed by nine
        // blanks passes as "AB". A size of 0 sets no limit. A longer text is refused here, whereas
        // the writer cuts it.
        if (field.size > 0 && end > field.size)
            return std::nullopt;
        return QVariant(text.left(end).toString());
    }
    case FieldType::Memo: return QVariant(text.toString());
    case FieldType::Blob: {
        // The content is Base64 although the field type is called bin.hex. Decoding is strict: a
        // character outside the alphabet refuses the value instead of being skipped.
        const auto decoded = QByteArray::fromBase64Encoding(text.trimmed().toLatin1(),
                                                            QByteArray::AbortOnBase64DecodingErrors);
        return decoded ? std::optional<QVariant>(decoded.decoded) : std::nullopt;
    }
    case FieldType::Date: {
        const QStringView t = text.trimmed();
        // Exactly eight ASCII digits, year first: "20240229" gives 2024, 2 and 29. The digit test
        // keeps out signs and blanks that toInt() would accept, and isValid() below refuses days
        // that do not exist, such as "20230229".
        if (t.size() != 8 || !std::all_of(t.begin(), t.end(), [](QChar c) { return c >= u'0' && c <= u'9'; }))
            return std::nullopt;
        const QDate date(t.left(4).toInt(), t.mid(4, 2).toInt(), t.right(2).toInt());
        return date.isValid() ? std::optional<QVariant>(date) : std::nullopt;
    }
    }
    return std::nullopt;
}

// Lies below -1, the mark for no field, so it must be tested before any general test for a
// negative position.
constexpr int kRowStateAttribute = -2;

// Serves a single packet: the members gather fields and rows during read(), which moves the rows
// out at the end.
class PacketReader {
public:
    PacketReader(const std::vector<FieldDef> &expected, const QString &fileName)
        : m_fileName(fileName)
    {
        for (const FieldDef &f : expected) {
            // Calculated fields are not stored in a packet. Leaving them out here means that row
            // positions follow m_expected, which can be shorter than the caller's list.
            if (!f.calculated)
                m_expected.push_back(f);
        }
    }

    DataPacket read(const QString &text)
    {
        m_xml.addData(text);
        // The flags enforce the order: FIELDS counts only after DATAPACKET, ROWDATA only after
        // FIELDS, and each of these two is read once. A later FIELDS or ROWDATA is passed over.
        bool sawPacket = false, sawFields = false, sawRows = false;
        while (!m_xml.atEnd()) {
            m_xml.readNext();
            if (!m_xml.isStartElement())
                continue;
            const QStringView name = m_xml.name();
            if (name.compare(QLatin1String("DATAPACKET"), Qt::CaseInsensitive) == 0) {
                sawPacket = true;
            } else if (name.compare(QLatin1String("FIELDS"), Qt::CaseInsensitive) == 0 && sawPacket && !sawFields) {
                sawFields = true;
                readFields();
            } else if (name.compare(QLatin1String("ROWDATA"), Qt::CaseInsensitive) == 0 && sawFields && !sawRows) {
                sawRows = true;
                readRows();
            }
        }
        // Broken XML also ends the loops of readFields() and readRows() early, so the error must
        // be asked for here before the rows gathered so far are handed out.
        if (m_xml.hasError())
            throw refusal(m_fileName, QStringLiteral("não é um pacote de dados XML válido (%1, linha %2)")
                                          .arg(m_xml.errorString()).arg(m_xml.lineNumber()));
        if (!sawPacket || !sawFields)
            throw refusal(m_fileName, QStringLiteral("não é um pacote de dados XML válido (sem a lista de campos)"));
        if (!sawRows)
            checkFields();
        DataPacket packet;
        packet.fields = m_expected;
        // Tells a field the packet does not list from one that is listed but has no value in the
        // rows; in the rows themselves both are null.
        for (const FieldDef &field : m_expected)
            packet.declared.push_back(m_found.contains(field.name.toUpper()));
        packet.rows = std::move(m_rows);
        // When no row carries a state the list stays empty, as for a packet saved after a merge.
        if (m_anyState)
            packet.rowStates = std::move(m_states);
        return packet;
    }

private:
    // Expects the reader on the start tag of FIELDS and leaves it at the matching end tag, from
    // where read() goes on.
    void readFields()
    {
        while (m_xml.readNextStartElement()) {
            if (m_xml.name().compare(QLatin1String("FIELD"), Qt::CaseInsensitive) != 0) {
                m_xml.skipCurrentElement();
                continue;
            }
            const QXmlStreamAttributes a = m_xml.attributes();
            PacketField field;
            field.name = attribute(a, QLatin1String("attrname"));
            field.fieldType = attribute(a, QLatin1String("fieldtype"));
            field.subtype = attribute(a, QLatin1String("SUBTYPE"));
            field.required = attribute(a, QLatin1String("required")).compare(QLatin1String("true"), Qt::CaseInsensitive) == 0;
            if (hasAttribute(a, QLatin1String("WIDTH"))) {
                bool ok = false;
                const int width = attribute(a, QLatin1String("WIDTH")).trimmed().toInt(&ok);
                if (ok)
                    field.width = width;
            }
            if (field.name.isEmpty())
                throw refusal(m_fileName, QStringLiteral("campo sem nome na lista de campos"));
            const QString key = field.name.toUpper();
            // Keys are upper case, so "Codigo" and "CODIGO" count as the same field twice.
            if (m_found.contains(key))
                throw refusal(m_fileName, QStringLiteral("o campo %1 aparece duas vezes").arg(field.name));
            m_found.insert(key, field);
            // Moves past the end tag of this FIELD. Without it the next readNextStartElement()
            // would meet that end tag, return false and end the list after its first field.
            m_xml.skipCurrentElement();
        }
        checkFields();
    }

    void checkFields()
    {
        // readFields() has already made the check when the other callers ask for it; the flag
        // turns the repeats into nothing.
        if (m_checked)
            return;
        m_checked = true;
        for (const FieldDef &expected : m_expected) {
            const auto it = m_found.constFind(expected.name.toUpper());
            // An optional field may be missing and its column then stays null in each row. The
            // loop goes over the expected fields, so extra ones in the packet are never examined.
            if (it == m_found.cend()) {
                if (expected.required)
                    throw refusal(m_fileName, QStringLiteral("falta o campo %1").arg(expected.name));
                continue;
            }
            if (!typeMatches(expected, *it))
                throw refusal(m_fileName, QStringLiteral("o campo %1 é do tipo %2, esperado %3")
                                              .arg(expected.name, it->subtype.isEmpty() ? it->fieldType
                                                                    : it->fieldType + QLatin1Char('/') + it->subtype,
                                                   expectedTypeName(expected)));
            // The widths must be equal, not merely large enough. A missing width counts as -1 and
            // so differs from any real size.
            if (expected.type == FieldType::Text && it->width.value_or(-1) != expected.size)
                throw refusal(m_fileName, QStringLiteral("o campo %1 tem largura %2, esperada %3")
                                              .arg(expected.name,
                                                   it->width ? QString::number(*it->width) : QStringLiteral("nenhuma"))
                                              .arg(expected.size));
        }
    }

    // Same contract as readFields(): starts on the ROWDATA start tag and stops at its end tag.
    // Each ROW yields one entry in m_rows and one in m_states.
    void readRows()
    {
        checkFields();
        QHash<QString, int> index;
        for (std::size_t i = 0; i < m_expected.size(); ++i)
            index.insert(m_expected[i].name.toUpper(), static_cast<int>(i));

        while (m_xml.readNextStartElement()) {
            if (m_xml.name().compare(QLatin1String("ROW"), Qt::CaseInsensitive) != 0) {
                m_xml.skipCurrentElement();
                continue;
            }
            const int rowNumber = static_cast<int>(m_rows.size()) + 1;
            // Starts with a null in each position, so a field without an attribute in this ROW
            // needs no further handling.
            QVariantList row(static_cast<qsizetype>(m_expected.size()));
            RowState state = RowState::None;
            const QXmlStreamAttributes attributes = m_xml.attributes();
            for (qsizetype place = 0; place < attributes.size(); ++place) {
                const QXmlStreamAttribute &a = attributes.at(place);
                const int at = fieldAt(index, place, a.name());
                // The state is told apart before the test for negative positions, which would
                // otherwise discard it as an unknown attribute.
                if (at == kRowStateAttribute) {
                    state = parseState(a.value().toString(), rowNumber);
                    continue;
                }
                if (at < 0)
                    continue;
                const FieldDef &field = m_expected[static_cast<std::size_t>(at)];
                const QStringView text = a.value();
                // An empty attribute is a real value, the empty string, for Text and Memo. For the
                // other types, Blob included, it means no value and the position stays null.
                if (text.isEmpty() && field.type != FieldType::Text && field.type != FieldType::Memo)
                    continue;
                const std::optional<QVariant> value = parseValue(field, text);
                if (!value)
                    throw refusal(m_fileName, QStringLiteral("valor inválido no campo %1 da linha %2")
                                                  .arg(field.name).arg(rowNumber));
                row[at] = *value;
            }
            // Checked once all attributes are in, because a missing attribute never passes through
            // the loop above.
            for (std::size_t i = 0; i < m_expected.size(); ++i) {
                if (m_expected[i].required && row.at(static_cast<qsizetype>(i)).isNull())
                    throw refusal(m_fileName, QStringLiteral("o campo %1 não tem valor na linha %2")
                                                  .arg(m_expected[i].name).arg(rowNumber));
            }
            m_rows.push_back(std::move(row));
            // Pushed even when it is None, so that the states stay aligned with the rows if a
            // later row has one.
            m_states.push_back(state);
            m_anyState = m_anyState || state != RowState::None;
            m_xml.skipCurrentElement();
        }
    }

    // The expected field an attribute of a row holds (-1 for none, kRowStateAttribute for
    // the row's state). Rows name their attributes in the same order one after the other:
    // the name last seen at each place is tried first.
    int fieldAt(const QHash<QString, int> &index, qsizetype place, QStringView name)
    {
        // The comparison at a known place is exact in case and saves the upper-case copy and the
        // hash lookup. When a row leaves out an attribute, the following ones shift by a place,
        // miss here, take the lookup below and overwrite their slots. Unknown attributes are
        // remembered too, with -1.
        const auto slot = static_cast<std::size_t>(place);
        if (slot < m_places.size() && m_places[slot].first == name)
            return m_places[slot].second;
        int at = -1;
        // The name is reserved: an expected field called RowState would not receive its value from
        // this attribute.
        if (name.compare(QLatin1String("RowState"), Qt::CaseInsensitive) == 0)
            at = kRowStateAttribute;
        else
            at = index.value(name.toString().toUpper(), -1);
        if (slot >= m_places.size())
            m_places.resize(slot + 1);
        m_places[slot] = {name.toString(), at};
        return at;
    }

    RowState parseState(const QString &text, int rowNumber)
    {
        bool ok = false;
        const int n = text.trimmed().toInt(&ok);
        // Bit 1 marks the original of a modified row; the other bits are the change.
        if (ok && n >= 0 && n <= 15) {
            // Tested in order, so a deletion outranks an insertion and an insertion outranks a
            // modification: 12 is 8 + 4 and gives Inserted, 10 is 8 + 2 and gives Deleted. 0 and 1
            // give None.
            if (n & 2)
                return RowState::Deleted;
            if (n & 4)
                return RowState::Inserted;
            if (n & 8)
                return RowState::Modified;
            return RowState::None;
        }
        throw refusal(m_fileName, QStringLiteral("estado inválido na linha %1").arg(rowNumber));
    }

    QXmlStreamReader m_xml;
    QString m_fileName;
    std::vector<FieldDef> m_expected;
    QHash<QString, PacketField> m_found;
    bool m_checked = false;
    std::vector<QVariantList> m_rows;
    std::vector<RowState> m_states;
    bool m_anyState = false;
    // Per attribute place, the name last seen there and what fieldAt() answered for it.
    std::vector<std::pair<QString, int>> m_places;
};

} // namespace

DataPacket readDataPacket(const QByteArray &bytes, const std::vector<FieldDef> &expected, const QString &fileName)
{
    PacketReader reader(expected, fileName);
    return reader.read(decodePacket(bytes));
}

DataPacket readDataPacketFile(const QString &path, const std::vector<FieldDef> &expected)
{
    // Messages carry the bare file name, not the whole path.
    const QString name = QFileInfo(path).fileName();
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw refusal(name, QStringLiteral("não pode ser lido (%1)").arg(file.errorString()));
    // Asked before readAll(), so that a file over the limit is not loaded into memory first.
    if (file.size() > kMaxPacketBytes)
        throw refusal(name, QStringLiteral("grande demais para um pacote de dados"));
    const QByteArray bytes = file.readAll();
    // readAll() has no failure result of its own and may return part of the file, so the error
    // state of the file is asked as well.
    if (file.error() != QFileDevice::NoError)
        throw refusal(name, QStringLiteral("não pode ser lido (%1)").arg(file.errorString()));
    return readDataPacket(bytes, expected, name);
}

} // namespace repquib
