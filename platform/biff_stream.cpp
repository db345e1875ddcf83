#include "platform/biff_stream.h"

#include "platform/spreadsheet_parse_support.h"

#include <algorithm>

namespace repquib {

namespace {

// Whether a text's bytes are all of printable ASCII (tabs and line breaks too), as a text of a
// book in code page 1200 kept one byte a character is.
bool printableAscii(QByteArrayView bytes)
{
    return std::all_of(bytes.begin(), bytes.end(), [](char byte) {
        return (byte >= 0x20 && byte < 0x7F) || byte == '\t' || byte == '\n' || byte == '\r';
    });
}

QString utf16Text(QByteArrayView bytes)
{
    QString text(bytes.size() / 2, Qt::Uninitialized);
    for (qsizetype i = 0; i < text.size(); ++i)
        text[i] = QChar(u16At(bytes, 2 * i));
    return text;
}

bool isKana(QChar c)
{
    return c.script() == QChar::Script_Hiragana || c.script() == QChar::Script_Katakana;
}

bool isHanOrKana(QChar c)
{
    return isKana(c) || c.script() == QChar::Script_Han;
}

// A text of a book in code page 1200: one of printable ASCII alone one byte a character, any
// other in UTF-16. Its bytes tell which: no byte of a text kept one byte a character lies beyond
// ASCII or is a control character, and UTF-16 beyond ASCII has such bytes, or is kana of a book
// that keeps Chinese or Japanese so (BiffTexts).
QString codePage1200Text(QByteArrayView bytes, bool hanOrKanaInUtf16)
{
    if (printableAscii(bytes)) {
        constexpr qsizetype kFewestKanaBytes = 4; // one character alone is a code of two letters as well
        if (hanOrKanaInUtf16 && bytes.size() >= kFewestKanaBytes && bytes.size() % 2 == 0) {
            QString kana = utf16Text(bytes);
            if (std::all_of(kana.begin(), kana.end(), isKana))
                return kana;
        }
        return QString::fromLatin1(bytes);
    }
    refuseUnless(bytes.size() % 2 == 0, SpreadsheetRefusal::Damaged);
    return utf16Text(bytes);
}

} // namespace

bool BiffRecords::next(BiffRecord &record)
{
    if (m_at + 4 > m_stream.size())
        return false;
    record.type = u16At(m_stream, m_at);
    record.data = body();
    record.continued.clear();
    while (m_at + 4 <= m_stream.size() && u16At(m_stream, m_at) == kBiffContinue)
        record.continued.push_back(body());
    return true;
}

QByteArrayView BiffRecords::body()
{
    const quint16 size = u16At(m_stream, m_at + 2);
    refuseUnless(m_at + 4 + size <= m_stream.size(), SpreadsheetRefusal::Damaged);
    const QByteArrayView data = m_stream.sliced(m_at + 4, size);
    m_at += 4 + size;
    return data;
}

void BiffTexts::setCodePage(quint16 codePage)
{
    m_codePage = codePage;
    m_decoder.reset();
}

QString BiffTexts::biff8Text(const BiffRecord &record, qsizetype at, quint16 characters)
{
    QString text;
    text.reserve(characters);
    QByteArrayView piece = record.data;
    std::size_t next = 0;
    refuseUnless(at < piece.size(), SpreadsheetRefusal::Damaged);
    quint8 flags = quint8(piece[at]);
    ++at;
    if (flags & 0x08)
        at += 2; // formatting runs
    if (flags & 0x04)
        at += 4; // phonetic data
    while (text.size() < characters) {
        if (at >= piece.size()) {
            refuseUnless(next < record.continued.size(), SpreadsheetRefusal::Damaged);
            piece = record.continued[next++];
            refuseUnless(!piece.isEmpty(), SpreadsheetRefusal::Damaged);
            flags = quint8(piece[0]);
            at = 1;
            continue;
        }
        if (flags & 0x01) {
            text += QChar(u16At(piece, at));
            at += 2;
        } else {
            text += QChar(quint8(piece[at]));
            ++at;
        }
    }
    return text;
}

QString BiffTexts::text(const BiffRecord &record, qsizetype at, bool wideLength) const
{
    refuseUnless(at >= 0 && at < record.data.size(), SpreadsheetRefusal::Damaged);
    const quint16 length = wideLength ? u16At(record.data, at) : quint8(record.data[at]);
    at += wideLength ? 2 : 1;
    if (m_biff8)
        return biff8Text(record, at, length);
    // The length counts bytes, two for each character of UTF-16 (code page 1200).
    refuseUnless(at + length <= record.data.size(), SpreadsheetRefusal::Damaged);
    const QByteArrayView bytes = record.data.sliced(at, length);
    if (m_codePage == kBiffUtf16CodePage)
        return codePage1200Text(bytes, m_hanOrKanaInUtf16);
    if (!m_decoder) {
        QByteArray name;
        if (m_codePage == 874 || (m_codePage >= 1250 && m_codePage <= 1258))
            name = "windows-" + QByteArray::number(m_codePage);
        else if (m_codePage >= 437 && m_codePage <= 869)
            name = "IBM" + QByteArray::number(m_codePage);
        else if (m_codePage == 10000 || m_codePage == 32768)
            name = "macintosh";
        constexpr auto kStateless = QStringConverter::Flag::Stateless;
        QStringDecoder decoder(name.isEmpty() ? "windows-1252" : name.constData(), kStateless);
        m_decoder.emplace(decoder.isValid() ? std::move(decoder) : QStringDecoder("windows-1252", kStateless));
    }
    return m_decoder->decode(bytes);
}

bool keepsHanOrKanaInUtf16(QByteArrayView workbookStream)
{
    // LABEL and RSTRING keep their text after the cell and its format, STRING at once: its
    // length in bytes, then the bytes. Records that do not hold together end the look.
    for (qsizetype at = 0; at + 4 <= workbookStream.size();) {
        const quint16 type = u16At(workbookStream, at);
        const quint16 size = u16At(workbookStream, at + 2);
        if (at + 4 + size > workbookStream.size())
            return false;
        const QByteArrayView data = workbookStream.sliced(at + 4, size);
        at += 4 + size;
        const qsizetype textAt = type == kBiffLabel || type == kBiffRString ? 6 : type == kBiffString ? 0 : -1;
        if (textAt < 0 || data.size() < textAt + 2)
            continue;
        const qsizetype length = std::min<qsizetype>(u16At(data, textAt), data.size() - textAt - 2);
        const QByteArrayView bytes = data.sliced(textAt + 2, length);
        if (bytes.size() % 2 != 0 || printableAscii(bytes))
            continue;
        const QString text = utf16Text(bytes);
        if (std::any_of(text.begin(), text.end(), isHanOrKana))
            return true;
    }
    return false;
}

std::optional<QString> olderBiffFileVersion(QByteArrayView file)
{
    // The first record is a BOF of BIFF2 (0x0009), BIFF3 (0x0209) or BIFF4 (0x0409), whose
    // body tells the kind of sheet after the version: a worksheet, chart, macro sheet or
    // (BIFF4) a workbook.
    if (file.size() < 8 || file[0] != 0x09 || file[3] != 0x00)
        return std::nullopt;
    const quint16 kind = u16At(file, 6);
    if (kind != 0x0010 && kind != 0x0020 && kind != 0x0040 && kind != 0x0100)
        return std::nullopt;
    switch (file[1]) {
    case 0x00:
        return QStringLiteral("Excel 2.1");
    case 0x02:
        return QStringLiteral("Excel 3.0");
    case 0x04:
        return QStringLiteral("Excel 4.0");
    default:
        return std::nullopt;
    }
}

std::optional<QString> olderBiffCellRecordVersion(quint16 type)
{
    switch (type) {
    case 0x0001: // BLANK
    case 0x0002: // INTEGER
    case 0x0003: // NUMBER
    case 0x0004: // LABEL
    case 0x0005: // BOOLERR
    case 0x0007: // STRING
    case 0x0021: // ARRAY
    case 0x0036: // TABLE
    case 0x0037: // TABLE2
        return QStringLiteral("Excel 2.1");
    case 0x0206: // FORMULA
        return QStringLiteral("Excel 3.0");
    default:
        return std::nullopt;
    }
}

} // namespace repquib
