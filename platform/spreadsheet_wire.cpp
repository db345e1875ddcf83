/*
 * Writes and reads the byte stream that carries a sheet, or the reason it was refused, between two
 * processes. An answer is the opening mark, any number of line records, then one size or refusal
 * record and the end mark. The writer gathers bytes in a buffer and hands them on in pieces, while
 * the decoder takes a complete answer and rebuilds the grid from it. Both sides must agree on the
 * order and width of each field, since nothing in the stream describes them.
 */
#include "platform/spreadsheet_wire.h"

#include <QStringDecoder>
#include <QStringEncoder>

namespace repquib {

namespace {

const QByteArray kMagic("RQPL\x02", 5);
const QByteArray kEnd("FIM!");
constexpr char kLine = 'L';
constexpr char kSize = 'S';
constexpr char kRefusal = 'R';
// The longest text of a refusal (a sheet's name, a cell, a version), in bytes.
constexpr int kMaxRefusalTextBytes = 1024;
// The writer hands its bytes on in pieces of about this size.
constexpr qsizetype kWriteChunk = 64 * 1024;

// Lowest byte first, whatever the machine's own order: 300 goes out as 2C 01 00 00.
void appendNumber(QByteArray &bytes, quint32 value)
{
    for (int shift = 0; shift < 32; shift += 8)
        bytes.append(static_cast<char>((value >> shift) & 0xFF));
}

// A text as its length in bytes and its UTF-8, encoded in place.
void appendText(QByteArray &bytes, const QString &text, int maxChars)
{
    // Longer texts are cut here without notice; the limit counts UTF-16 units, not bytes.
    const QStringView characters = QStringView(text).left(maxChars);
    const qsizetype at = bytes.size();
    // Room for the worst case is made first because the encoded length is known only afterwards.
    // The length then goes into the four bytes kept for it and the surplus is cut off: "é"
    // reserves 7 bytes and ends as 6, 02 00 00 00 C3 A9.
    bytes.resize(at + 4 + characters.size() * 3); // the most UTF-8 can take
    QStringEncoder utf8(QStringEncoder::Utf8, QStringEncoder::Flag::Stateless);
    char *const start = bytes.data() + at + 4;
    const auto length = static_cast<quint32>(utf8.appendToBuffer(start, characters) - start);
    for (int i = 0; i < 4; ++i)
        bytes[at + i] = static_cast<char>((length >> (8 * i)) & 0xFF);
    bytes.resize(at + 4 + qsizetype(length));
}

// Reads what an answer holds, never past its end.
class AnswerCursor {
public:
    // Keeps a reference, so the bytes must outlive the cursor. The position moves only after a
    // check that the bytes are there, so the count left never goes negative.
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

    // A failure may leave the cursor past the length already read; callers then give up the whole
    // answer rather than try again. Invalid UTF-8 and texts with a NUL fail too.
    std::optional<QString> text(quint32 maxBytes)
    {
        const std::optional<quint32> length = number();
        if (!length || *length > maxBytes || quint64(m_bytes.size() - m_at) < *length)
            return std::nullopt;
        const qsizetype size = static_cast<qsizetype>(*length);
        QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
        QString decoded = utf8.decode(QByteArrayView(m_bytes.constData() + m_at, size));
        if (utf8.hasError() || decoded.contains(QChar(0)))
            return std::nullopt;
        m_at += size;
        return decoded;
    }

    qsizetype left() const { return m_bytes.size() - m_at; }
    bool atEnd() const { return m_at == m_bytes.size(); }

private:
    const QByteArray &m_bytes;
    qsizetype m_at = 0;
};

// The range test holds only while Damaged and OlderVersion are the lowest and highest refusal
// values; a reason added outside them would be rejected by the decoder.
bool knownRefusal(char status)
{
    return status >= char(SpreadsheetRefusal::Damaged) && status <= char(SpreadsheetRefusal::OlderVersion);
}

// A run of cells: its line, first column and texts, within the caps; false for garbage.
bool decodeLine(AnswerCursor &cursor, SheetGridBuilder &grid, std::vector<QString> &texts)
{
    const std::optional<quint32> row = cursor.number();
    const std::optional<quint32> first = cursor.number();
    const std::optional<quint32> count = cursor.number();
    // Every cell takes at least its length: a count the bytes left cannot hold is refused
    // before anything is made for it.
    if (!row || !first || !count || *count > quint32(kMaxSpreadsheetColumns) || quint64(cursor.left()) < quint64(*count) * 4)
        return false;
    // The caller's vector is reused from line to line, so its storage need not be allocated again
    // for each.
    texts.clear();
    for (quint32 i = 0; i < *count; ++i) {
        std::optional<QString> text = cursor.text(kMaxSpreadsheetCellBytes);
        if (!text)
            return false;
        texts.push_back(std::move(*text));
    }
    return grid.add(*row, *first, texts);
}

std::optional<SpreadsheetAnswer> decodeRefusal(AnswerCursor &cursor)
{
    const std::optional<char> why = cursor.byte();
    if (!why || !knownRefusal(*why))
        return std::nullopt;
    SpreadsheetRefused refused(static_cast<SpreadsheetRefusal>(*why));
    // The same order as the writer's finish. All three lengths are present even when a text is
    // empty.
    for (QString *text : {&refused.sheet, &refused.cell, &refused.version}) {
        std::optional<QString> read = cursor.text(kMaxRefusalTextBytes);
        if (!read)
            return std::nullopt;
        *text = std::move(*read);
    }
    return SpreadsheetAnswer(std::move(refused));
}

} // namespace

// The buffer starts out holding the opening mark, so it leaves with the first piece. The reserve
// leaves room for a text that takes the buffer past the chunk size, as fullness is checked only
// after each text.
SpreadsheetAnswerWriter::SpreadsheetAnswerWriter(Write write) : m_write(std::move(write)), m_buffer(kMagic)
{
    m_buffer.reserve(kWriteChunk + kMaxSpreadsheetCellBytes);
}

// The count goes out before the texts, and a piece may end in the middle of a line; the receiver
// has to join the pieces. A failed write is not reported here but remembered until finish.
void SpreadsheetAnswerWriter::cells(long long row, long long firstColumn, std::span<const QString> texts)
{
    m_buffer.append(kLine);
    appendNumber(m_buffer, static_cast<quint32>(row));
    appendNumber(m_buffer, static_cast<quint32>(firstColumn));
    appendNumber(m_buffer, static_cast<quint32>(texts.size()));
    for (const QString &text : texts) {
        appendText(m_buffer, text, kMaxSpreadsheetCellChars);
        flushIfFull();
    }
}

bool SpreadsheetAnswerWriter::finish(const SheetSize &size)
{
    m_buffer.append(kSize);
    appendNumber(m_buffer, static_cast<quint32>(size.rows));
    appendNumber(m_buffer, static_cast<quint32>(size.columns));
    return end();
}

bool SpreadsheetAnswerWriter::finish(const SpreadsheetRefused &refusal)
{
    m_buffer.append(kRefusal);
    m_buffer.append(static_cast<char>(refusal.why));
    // A third of the byte limit in characters keeps the text within what the decoder accepts: 341
    // characters take at most 1023 of 1024 bytes.
    for (const QString *text : {&refusal.sheet, &refusal.cell, &refusal.version})
        appendText(m_buffer, *text, kMaxRefusalTextBytes / 3);
    return end();
}

void SpreadsheetAnswerWriter::flushIfFull()
{
    if (m_buffer.size() < kWriteChunk)
        return;
    // After one failure nothing more is written, so no later piece can follow a gap.
    m_failed = m_failed || !m_write(m_buffer);
    m_buffer.resize(0); // its room kept for the next piece
}

// Called once, through either finish: the decoder refuses bytes after the end mark. The result
// covers every write since the start.
bool SpreadsheetAnswerWriter::end()
{
    m_buffer.append(kEnd);
    m_failed = m_failed || !m_write(m_buffer);
    m_buffer.clear();
    return !m_failed;
}

QByteArray encodeSpreadsheetAnswer(const SpreadsheetAnswer &answer)
{
    QByteArray bytes;
    SpreadsheetAnswerWriter writer([&bytes](QByteArrayView piece) {
        bytes.append(piece);
        return true;
    });
    if (const auto *refusal = std::get_if<SpreadsheetRefused>(&answer)) {
        writer.finish(*refusal);
        return bytes;
    }
    const SpreadsheetGrid &grid = std::get<SpreadsheetGrid>(answer);
    for (int r = 0; r < grid.rowCount(); ++r) {
        const QStringList &row = grid.rows[static_cast<std::size_t>(r)];
        // Cells beyond columnCount are left out, so no line reaches past the size written at the
        // end.
        writer.cells(r, 0, std::span<const QString>(row.constData(), static_cast<std::size_t>(std::min<qsizetype>(row.size(), grid.columnCount))));
    }
    writer.finish(SheetSize{grid.rowCount(), grid.columnCount});
    return bytes;
}

// Judges an answer still arriving: an empty head or "RQ" passes as a matching beginning, and from
// the sixth byte on the first record's tag is checked as well.
bool canBeginSpreadsheetAnswer(const QByteArray &head)
{
    const qsizetype compared = std::min(head.size(), kMagic.size());
    if (head.left(compared) != kMagic.left(compared))
        return false;
    if (head.size() <= kMagic.size())
        return true;
    const char kind = head.at(kMagic.size());
    return kind == kLine || kind == kSize || kind == kRefusal;
}

std::optional<SpreadsheetAnswer> decodeSpreadsheetAnswer(const QByteArray &bytes)
{
    AnswerCursor cursor(bytes);
    if (!cursor.take(kMagic))
        return std::nullopt;
    SheetGridBuilder grid;
    std::vector<QString> texts;
    for (;;) {
        // At the end of the bytes this is empty and equals no tag, so an answer cut between
        // records falls through to the refusal below.
        const std::optional<char> kind = cursor.byte();
        if (kind == kLine) {
            if (!decodeLine(cursor, grid, texts))
                return std::nullopt;
            continue;
        }
        std::optional<SpreadsheetAnswer> answer;
        if (kind == kRefusal) {
            // Lines decoded before a refusal are dropped with the grid.
            answer = decodeRefusal(cursor);
        } else if (kind == kSize) {
            const std::optional<quint32> rows = cursor.number();
            const std::optional<quint32> columns = cursor.number();
            if (rows && columns) {
                if (std::optional<SpreadsheetGrid> whole = grid.finish(*rows, *columns))
                    answer = SpreadsheetAnswer(std::move(*whole));
            }
        }
        // The end mark must be the very last bytes, which tells a complete answer from one cut
        // short or followed by something else.
        if (!answer || !cursor.take(kEnd) || !cursor.atEnd())
            return std::nullopt;
        return answer;
    }
}

// These names cross the wire in a refusal's version field, so they are identifiers, not text for
// the user.
QString spreadsheetLimitName(SpreadsheetLimit limit)
{
    switch (limit) {
    case SpreadsheetLimit::Cells: return QStringLiteral("cells");
    case SpreadsheetLimit::Styles: return QStringLiteral("styles");
    case SpreadsheetLimit::Parts: return QStringLiteral("parts");
    case SpreadsheetLimit::Text: return QStringLiteral("text");
    case SpreadsheetLimit::Memory: return QStringLiteral("memory");
    }
    return {};
}

std::optional<SpreadsheetLimit> spreadsheetLimitNamed(const QString &name)
{
    // A new limit must be added to this list as well as to the switch above, or its name is not
    // recognised here.
    for (const SpreadsheetLimit limit : {SpreadsheetLimit::Cells, SpreadsheetLimit::Styles, SpreadsheetLimit::Parts,
                                         SpreadsheetLimit::Text, SpreadsheetLimit::Memory}) {
        if (spreadsheetLimitName(limit) == name)
            return limit;
    }
    return std::nullopt;
}

} // namespace repquib
