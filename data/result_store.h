#pragma once

#include <QString>
#include <QVariant>

#include <cstdint>
#include <vector>

namespace repquib {

// The engine counts days from 1858-11-17, Julian day 2400001.
inline constexpr qint64 kBaseJulianDay = 2400001;

// How a fetched column is kept and what QVariant type it reads back as.
enum class CellKind : std::uint8_t {
    Int16,     // QVariant short
    Int32,     // QVariant int
    Int64,     // QVariant qlonglong
    Scaled,    // fixed point kept as an integer and its scale; reads as double
    Double,
    Date,      // days since 1858-11-17
    Time,      // ten-thousandths of a second since midnight
    Timestamp, // date in the high half, time in the low half
    Bool,
    Text,      // UTF-8 bytes; reads as QString
    Blob,      // bytes; reads as QByteArray
};

struct ResultColumn {
    QString name;
    CellKind kind = CellKind::Text;
    int scale = 0; // Scaled only: a power of ten, zero or negative
};

// The rows of one result in one flat store: a fixed 64-bit cell per value, the
// bytes of texts and blobs side by side in one buffer, and a null flag per value.
// Clearing keeps the memory for the next fill. Texts turn into QString only when
// read, and once: a column read as text keeps its converted strings.
class ResultStore {
public:
    void reset(std::vector<ResultColumn> columns);
    void clearRows();

    const std::vector<ResultColumn> &columns() const { return m_columns; }
    int columnCount() const { return static_cast<int>(m_columns.size()); }
    int rowCount() const { return m_rows; }

    // Filling: start a row, then set each of its cells (unset cells read as null).
    void beginRow();
    void setNull(int column);
    void setNumber(int column, std::uint64_t bits);
    void setBytes(int column, const char *data, std::size_t size);

    bool isNull(int row, int column) const { return m_nulls[cell(row, column)] != 0; }
    QVariant value(int row, int column) const;
    // The cell as value() gives it, except that a text is converted anew and not kept
    // (rows read once, in order) and a SMALLINT reads as int, as the wider integers do.
    QVariant plainValue(int row, int column) const;
    // The cell as a number without a QVariant in between: integers, fixed point and
    // doubles as they are, other kinds as QVariant::toDouble reads value(). ok tells
    // whether there was a number: false for a null and for what does not read as one.
    double number(int row, int column, bool *ok) const;
    // The cell as text, as SharedQuery::textOf would give it; texts are converted once.
    QString text(int row, int column) const;

private:
    std::size_t cell(int row, int column) const
    {
        return static_cast<std::size_t>(row) * m_columns.size() + static_cast<std::size_t>(column);
    }
    QVariant nullOf(const ResultColumn &column) const;
    const QString &cachedText(int row, int column) const;

    std::vector<ResultColumn> m_columns;
    int m_rows = 0;
    std::vector<std::uint64_t> m_cells; // numbers, or offset (low half) and size (high half) into m_bytes
    std::vector<std::uint8_t> m_nulls;
    std::vector<char> m_bytes;
    // Per text column, filled as cells are read.
    mutable std::vector<std::vector<QString>> m_texts;
    mutable std::vector<std::vector<bool>> m_textReady;
};

} // namespace repquib
