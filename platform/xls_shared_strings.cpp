#include "platform/xls_shared_strings.h"

#include "platform/spreadsheet_parse_support.h"

#include <algorithm>

namespace repquib {

namespace {

// Reads the bytes of a record and its CONTINUE records as one, knowing where each piece begins.
class PieceCursor {
public:
    explicit PieceCursor(const BiffRecord &record) : m_record(record), m_piece(record.data) {}

    bool atEnd()
    {
        skipSpentPieces();
        return m_at >= m_piece.size();
    }
    // At the end of a piece with a further one to go on in.
    bool atPieceEnd() const { return m_at >= m_piece.size(); }

    quint8 byte()
    {
        skipSpentPieces();
        refuseUnless(m_at < m_piece.size(), SpreadsheetRefusal::Damaged);
        return quint8(m_piece[m_at++]);
    }
    quint16 u16()
    {
        const char bytes[] = {char(byte()), char(byte())}; // read in order
        return u16At(QByteArrayView(bytes, sizeof bytes), 0);
    }
    quint32 u32()
    {
        const char bytes[] = {char(byte()), char(byte()), char(byte()), char(byte())};
        return u32At(QByteArrayView(bytes, sizeof bytes), 0);
    }

    void skip(qint64 count)
    {
        while (count > 0) {
            skipSpentPieces();
            refuseUnless(m_at < m_piece.size(), SpreadsheetRefusal::Damaged);
            const qint64 here = std::min<qint64>(count, m_piece.size() - m_at);
            m_at += here;
            count -= here;
        }
    }

    // Moves to the next piece; false when there is none.
    bool nextPiece()
    {
        if (m_next >= m_record.continued.size())
            return false;
        m_piece = m_record.continued[m_next++];
        m_at = 0;
        return true;
    }

    // Up to `count` characters of the current piece, one or two bytes each.
    void appendCharacters(QString &text, qsizetype count, bool wide)
    {
        const qsizetype width = wide ? 2 : 1;
        const qsizetype here = std::min(count, (m_piece.size() - m_at) / width);
        refuseUnless(here > 0, SpreadsheetRefusal::Damaged);
        if (wide) {
            for (qsizetype i = 0; i < here; ++i)
                text += QChar(u16At(m_piece, m_at + 2 * i));
        } else {
            text += QLatin1String(m_piece.data() + m_at, here);
        }
        m_at += here * width;
    }

private:
    void skipSpentPieces()
    {
        while (m_at >= m_piece.size() && nextPiece()) {
        }
    }

    const BiffRecord &m_record;
    QByteArrayView m_piece;
    qsizetype m_at = 0;
    std::size_t m_next = 0;
};

QString sharedString(PieceCursor &cursor)
{
    const quint16 characters = cursor.u16();
    quint8 flags = cursor.byte();
    const quint16 runs = flags & 0x08 ? cursor.u16() : 0;
    const quint32 phonetic = flags & 0x04 ? cursor.u32() : 0;
    QString text;
    text.reserve(characters);
    while (text.size() < characters) {
        if (cursor.atPieceEnd()) {
            // The characters go on in the next piece, after a flags byte of their own.
            refuseUnless(cursor.nextPiece(), SpreadsheetRefusal::Damaged);
            flags = cursor.byte();
        }
        cursor.appendCharacters(text, characters - text.size(), flags & 0x01);
    }
    cursor.skip(qint64(runs) * 4 + phonetic);
    return text;
}

} // namespace

std::vector<QString> xlsSharedStrings(const BiffRecord &sst)
{
    PieceCursor cursor(sst);
    cursor.skip(4); // the count of the cells that use them
    const quint32 unique = cursor.u32();
    refuseUnless(unique <= quint32(kMaxSpreadsheetCells), SpreadsheetLimit::Cells);
    std::vector<QString> strings;
    // Each string takes three bytes at least: the count promised is not trusted further.
    strings.reserve(std::min<std::size_t>(unique, std::size_t(sst.data.size()) / 3 + 1));
    while (strings.size() < unique && !cursor.atEnd())
        strings.push_back(sharedString(cursor));
    return strings;
}

} // namespace repquib
