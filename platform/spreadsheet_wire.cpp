#include "platform/spreadsheet_wire.h"

#include <QStringDecoder>

namespace repquib {

namespace {

const QByteArray kMagic("RQPL\x01", 5);
const QByteArray kEnd("FIM!");
constexpr char kGrid = 0;

void appendNumber(QByteArray &bytes, quint32 value)
{
    for (int shift = 0; shift < 32; shift += 8)
        bytes.append(static_cast<char>((value >> shift) & 0xFF));
}

// Reads what an answer holds, never past its end.
class AnswerCursor {
public:
    explicit AnswerCursor(const QByteArray &bytes) : m_bytes(bytes) {}

    bool take(const QByteArray &expected)
    {
        if (m_bytes.size() - m_at < expected.size() || m_bytes.mid(m_at, expected.size()) != expected)
            return false;
        m_at += expected.size();
        return true;
    }

    std::optional<char> byte()
    {
        if (m_at >= m_bytes.size())
            return std::nullopt;
        return m_bytes.at(m_at++);
    }

    std::optional<quint32> number()
    {
        if (m_bytes.size() - m_at < 4)
            return std::nullopt;
        quint32 value = 0;
        for (int i = 0; i < 4; ++i)
            value |= quint32(static_cast<unsigned char>(m_bytes.at(m_at + i))) << (8 * i);
        m_at += 4;
        return value;
    }

    std::optional<QString> text()
    {
        const std::optional<quint32> length = number();
        if (!length || *length > quint32(kMaxSpreadsheetCellBytes) || quint64(m_bytes.size() - m_at) < *length)
            return std::nullopt;
        const qsizetype size = static_cast<qsizetype>(*length);
        QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
        QString decoded = utf8.decode(QByteArrayView(m_bytes.constData() + m_at, size));
        if (utf8.hasError())
            return std::nullopt;
        m_at += size;
        return decoded;
    }

    bool atEnd() const { return m_at == m_bytes.size(); }

private:
    const QByteArray &m_bytes;
    qsizetype m_at = 0;
};

bool knownRefusal(char status)
{
    return status >= char(SpreadsheetRefusal::Damaged) && status <= char(SpreadsheetRefusal::Encrypted);
}

} // namespace

QByteArray encodeSpreadsheetAnswer(const SpreadsheetAnswer &answer)
{
    QByteArray bytes = kMagic;
    if (const auto *refusal = std::get_if<SpreadsheetRefusal>(&answer)) {
        bytes.append(static_cast<char>(*refusal));
        return bytes + kEnd;
    }
    const SpreadsheetGrid &grid = std::get<SpreadsheetGrid>(answer);
    bytes.append(kGrid);
    appendNumber(bytes, static_cast<quint32>(grid.rowCount()));
    appendNumber(bytes, static_cast<quint32>(grid.columnCount));
    for (const QStringList &row : grid.rows) {
        for (int c = 0; c < grid.columnCount; ++c) {
            const QByteArray text = c < row.size() ? row.at(c).left(kMaxSpreadsheetCellChars).toUtf8() : QByteArray();
            appendNumber(bytes, static_cast<quint32>(text.size()));
            bytes.append(text);
        }
    }
    return bytes + kEnd;
}

bool canBeginSpreadsheetAnswer(const QByteArray &head)
{
    const qsizetype compared = std::min(head.size(), kMagic.size());
    if (head.left(compared) != kMagic.left(compared))
        return false;
    return head.size() <= kMagic.size() || head.at(kMagic.size()) == kGrid || knownRefusal(head.at(kMagic.size()));
}

std::optional<SpreadsheetAnswer> decodeSpreadsheetAnswer(const QByteArray &bytes)
{
    AnswerCursor cursor(bytes);
    if (!cursor.take(kMagic))
        return std::nullopt;
    const std::optional<char> status = cursor.byte();
    if (!status)
        return std::nullopt;
    if (knownRefusal(*status)) {
        if (!cursor.take(kEnd) || !cursor.atEnd())
            return std::nullopt;
        return SpreadsheetAnswer(static_cast<SpreadsheetRefusal>(*status));
    }
    if (*status != kGrid)
        return std::nullopt;
    const std::optional<quint32> rows = cursor.number();
    const std::optional<quint32> columns = cursor.number();
    if (!rows || !columns || *rows > quint32(kMaxSpreadsheetRows) || *columns > quint32(kMaxSpreadsheetColumns)
        || quint64(*rows) * *columns > quint64(kMaxSpreadsheetCells))
        return std::nullopt;
    // Every cell takes at least its length: an answer too short for its counts is refused
    // before anything is made for it.
    if (quint64(bytes.size()) < quint64(*rows) * *columns * 4)
        return std::nullopt;

    SpreadsheetGrid grid;
    grid.columnCount = static_cast<int>(*columns);
    grid.rows.reserve(*rows);
    for (quint32 r = 0; r < *rows; ++r) {
        QStringList row;
        row.reserve(grid.columnCount);
        for (int c = 0; c < grid.columnCount; ++c) {
            std::optional<QString> text = cursor.text();
            if (!text)
                return std::nullopt;
            row << std::move(*text);
        }
        grid.rows.push_back(std::move(row));
    }
    if (!cursor.take(kEnd) || !cursor.atEnd())
        return std::nullopt;
    return SpreadsheetAnswer(std::move(grid));
}

} // namespace repquib
