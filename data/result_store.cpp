/*
 * Keeps a fetched result in flat arrays and turns single cells into Qt values on request. A fill
 * starts with reset(), which sets the columns, or with clearRows(), which keeps them; each
 * beginRow() then adds a row that the setters write to. The readers find a cell by row and column,
 * check its null flag first, and decode its 64 bits by the column's kind, so the bits stored must
 * match that kind.
 */
#include "data/result_store.h"

#include "data/fixed_point.h"

#include <QDate>
#include <QDateTime>
#include <QTime>

#include <cmath>
#include <cstring>

namespace repquib {

namespace {

// Day 0 gives 1858-11-17, day 1 the 18th, and a negative count an earlier date.
QDate dateOf(std::int32_t days)
{
    return QDate::fromJulianDay(kBaseJulianDay + days);
}

// QTime counts milliseconds, so the last digit is dropped: 12345 becomes 1234 ms, read as
// 00:00:01.234.
QTime timeOf(std::uint32_t tenThousandths)
{
    return QTime::fromMSecsSinceStartOfDay(static_cast<int>(tenThousandths / 10));
}

// Copies the bit pattern instead of converting the number, so a double comes back exactly as it
// was stored. T must be no wider than the 8 bytes of a cell.
template <typename T>
T as(std::uint64_t bits)
{
    T value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

} // namespace

void ResultStore::reset(std::vector<ResultColumn> columns)
{
    m_columns = std::move(columns);
    // Must follow the new columns, because the text caches are sized by their number.
    clearRows();
}

void ResultStore::clearRows()
{
    m_rows = 0;
    m_cells.clear();
    m_nulls.clear();
    m_bytes.clear();
    // An empty inner list marks a column whose texts have not been read yet; cachedText() sizes it
    // on first use.
    m_texts.assign(m_columns.size(), {});
    m_textReady.assign(m_columns.size(), {});
}

// Adds one cell per column, all flagged null, so a column the caller skips reads as null. The
// setters address row m_rows - 1 and therefore need a beginRow() before them.
void ResultStore::beginRow()
{
    ++m_rows;
    m_cells.resize(m_cells.size() + m_columns.size(), 0);
    m_nulls.resize(m_nulls.size() + m_columns.size(), 1);
}

void ResultStore::setNull(int column)
{
    m_nulls[cell(m_rows - 1, column)] = 1;
}

void ResultStore::setNumber(int column, std::uint64_t bits)
{
    const std::size_t at = cell(m_rows - 1, column);
    m_cells[at] = bits;
    m_nulls[at] = 0;
}

// Appends the bytes and packs their place into the cell: 5 bytes added at offset 12 give 12 in the
// low half and 5 in the high half. Offset and size must each fit in 32 bits. Setting a cell twice
// leaves the earlier bytes in the buffer until the rows are cleared.
void ResultStore::setBytes(int column, const char *data, std::size_t size)
{
    const std::size_t at = cell(m_rows - 1, column);
    const std::uint64_t offset = m_bytes.size();
    m_bytes.insert(m_bytes.end(), data, data + size);
    m_cells[at] = offset | (static_cast<std::uint64_t>(size) << 32);
    m_nulls[at] = 0;
}

// A null still carries the column's type, so a caller can tell a null date from a null text. Both
// Int16 and Int32 give a null int.
QVariant ResultStore::nullOf(const ResultColumn &column) const
{
    switch (column.kind) {
    case CellKind::Int16:
    case CellKind::Int32:
        return QVariant(QMetaType(QMetaType::Int));
    case CellKind::Int64:
        return QVariant(QMetaType(QMetaType::LongLong));
    case CellKind::Scaled:
    case CellKind::Double:
        return QVariant(QMetaType(QMetaType::Double));
    case CellKind::Date:
        return QVariant(QMetaType(QMetaType::QDate));
    case CellKind::Time:
        return QVariant(QMetaType(QMetaType::QTime));
    case CellKind::Timestamp:
        return QVariant(QMetaType(QMetaType::QDateTime));
    case CellKind::Bool:
        return QVariant(QMetaType(QMetaType::Bool));
    case CellKind::Text:
        return QVariant(QMetaType(QMetaType::QString));
    case CellKind::Blob:
        return QVariant(QMetaType(QMetaType::QByteArray));
    }
    return {};
}

QVariant ResultStore::value(int row, int column) const
{
    const ResultColumn &c = m_columns[static_cast<std::size_t>(column)];
    const std::size_t at = cell(row, column);
    if (m_nulls[at])
        return nullOf(c);
    const std::uint64_t bits = m_cells[at];
    switch (c.kind) {
    case CellKind::Int16:
        return QVariant::fromValue(static_cast<short>(as<std::int64_t>(bits)));
    case CellKind::Int32:
        return QVariant(static_cast<int>(as<std::int64_t>(bits)));
    case CellKind::Int64:
        return QVariant(static_cast<qlonglong>(as<std::int64_t>(bits)));
    case CellKind::Scaled:
        // The scale is zero or negative and is passed on with its sign turned: a column of scale
        // -4 passes 4.
        return QVariant(fixedPointValue(as<std::int64_t>(bits), -c.scale));
    case CellKind::Double:
        return QVariant(as<double>(bits));
    case CellKind::Date:
        return QVariant(dateOf(static_cast<std::int32_t>(as<std::int64_t>(bits))));
    case CellKind::Time:
        return QVariant(timeOf(static_cast<std::uint32_t>(bits)));
    case CellKind::Timestamp:
        // The cast to a signed 32-bit number keeps days before the base date negative.
        return QVariant(QDateTime(dateOf(static_cast<std::int32_t>(bits >> 32)),
                                  timeOf(static_cast<std::uint32_t>(bits & 0xffffffffu))));
    case CellKind::Bool:
        return QVariant(bits != 0);
    case CellKind::Text:
        return QVariant(cachedText(row, column));
    case CellKind::Blob:
        return QVariant(QByteArray(m_bytes.data() + (bits & 0xffffffffu), static_cast<qsizetype>(bits >> 32)));
    }
    return {};
}

// Handles only the two kinds that differ from value(); nulls and the other kinds fall through to
// it. Going round cachedText() spares a single pass over many rows from holding a second copy of
// each text.
QVariant ResultStore::plainValue(int row, int column) const
{
    const std::size_t at = cell(row, column);
    if (!m_nulls[at]) {
        const std::uint64_t bits = m_cells[at];
        switch (m_columns[static_cast<std::size_t>(column)].kind) {
        case CellKind::Int16:
            return QVariant(static_cast<int>(as<std::int64_t>(bits)));
        case CellKind::Text:
            return QVariant(QString::fromUtf8(m_bytes.data() + (bits & 0xffffffffu), static_cast<qsizetype>(bits >> 32)));
        default:
            break;
        }
    }
    return value(row, column);
}

double ResultStore::number(int row, int column, bool *ok) const
{
    const std::size_t at = cell(row, column);
    if (m_nulls[at]) {
        *ok = false;
        return 0.0;
    }
    const ResultColumn &c = m_columns[static_cast<std::size_t>(column)];
    const std::uint64_t bits = m_cells[at];
    switch (c.kind) {
    case CellKind::Int16:
    case CellKind::Int32:
    case CellKind::Int64:
        *ok = true;
        return static_cast<double>(as<std::int64_t>(bits));
    case CellKind::Scaled:
        *ok = true;
        return fixedPointValue(as<std::int64_t>(bits), -c.scale);
    case CellKind::Double:
        *ok = true;
        return as<double>(bits);
    default:
        break;
    }
    // Reached by texts, dates and the other kinds that are not plain numbers. A text "12.5" gives
    // 12.5, while "abc" sets ok to false and gives 0.0. The pointer ok must not be null.
    const double number = plainValue(row, column).toDouble(ok);
    return *ok ? number : 0.0;
}

// The caller must have ruled out a null cell. The lists take their size from the row count at the
// column's first read, so all rows must be filled before any text is read this way. The reference
// holds until the rows are cleared.
const QString &ResultStore::cachedText(int row, int column) const
{
    auto &texts = m_texts[static_cast<std::size_t>(column)];
    auto &ready = m_textReady[static_cast<std::size_t>(column)];
    if (texts.empty()) {
        texts.resize(static_cast<std::size_t>(m_rows));
        ready.resize(static_cast<std::size_t>(m_rows), false);
    }
    const auto r = static_cast<std::size_t>(row);
    if (!ready[r]) {
        const std::uint64_t bits = m_cells[cell(row, column)];
        texts[r] = QString::fromUtf8(m_bytes.data() + (bits & 0xffffffffu), static_cast<qsizetype>(bits >> 32));
        ready[r] = true;
    }
    return texts[r];
}

// A null gives a null QString. Blob bytes are decoded as UTF-8 on each call and not kept, unlike
// those of a text column.
QString ResultStore::text(int row, int column) const
{
    const ResultColumn &c = m_columns[static_cast<std::size_t>(column)];
    if (m_nulls[cell(row, column)])
        return {};
    if (c.kind == CellKind::Text)
        return cachedText(row, column);
    if (c.kind == CellKind::Blob) {
        const std::uint64_t bits = m_cells[cell(row, column)];
        return QString::fromUtf8(m_bytes.data() + (bits & 0xffffffffu), static_cast<qsizetype>(bits >> 32));
    }
    return value(row, column).toString();
}

} // namespace repquib
