/*
 * Holds a report's rows in memory, along with helpers that round amounts and total them. Values
 * enter through append() or setValue(), which both cut long texts with fitted(). The report reads
 * by field name at the cursor m_current, moved by first() and next(), while other code reads by
 * row and column. clear() and sortBy() put the cursor at -1, so first() must be called again
 * before reading.
 */
#include "reports/report_rows.h"

#include "data/empty_mark.h"
#include "platform/shown_number.h"

#include <algorithm>
#include <cmath>

namespace repquib {

// Summing whole ten-thousandths avoids the drift of adding doubles: 0.1 and 0.2 add 1000 and 2000,
// exactly 3000. Infinite and NaN amounts are skipped, as they have no integer form.
void FixedPointTotal::add(double amount)
{
    if (std::isfinite(amount))
        m_tenThousandths += std::llround(amount * 10000);
}

namespace {

QVariant printedWith(const QVariant &value, int decimals)
{
    return value.isNull() ? QVariant() : QVariant(roundShown(value.toDouble(), decimals));
}

} // namespace

QVariant printedCents(const QVariant &amount)
{
    return printedWith(amount, 2);
}

QVariant printedPieces(const QVariant &quantity)
{
    return printedWith(quantity, 4);
}

ReportRows::ReportRows(QString name, std::vector<FieldDef> fields) : m_name(std::move(name)), m_fields(std::move(fields))
{
    for (const FieldDef &field : m_fields)
        m_names << field.name;
}

int ReportRows::fieldIndex(const QString &field) const
{
    // Misses are cached as -1 as well. The cache key is the spelling asked for, so "Pedido" and
    // "PEDIDO" get an entry each with the same index.
    if (const auto known = m_indexOf.constFind(field); known != m_indexOf.constEnd())
        return *known;
    int index = -1;
    for (qsizetype i = 0; i < m_names.size() && index < 0; ++i) {
        if (m_names.at(i).compare(field, Qt::CaseInsensitive) == 0)
            index = static_cast<int>(i);
    }
    m_indexOf.insert(field, index);
    return index;
}

bool ReportRows::first()
{
    m_current = 0;
    return !m_rows.empty();
}

bool ReportRows::next()
{
    // The cursor stops one past the last row: with two rows it goes 0, 1, 2 and stays at 2, where
    // values read as null.
    if (m_current < rowCount())
        ++m_current;
    return m_current < rowCount();
}

QVariant ReportRows::value(const QString &field) const
{
    // The report prints the mark a text left empty is stored with as nothing; the rows keep it.
    return shownValue(value(m_current, fieldIndex(field)));
}

void ReportRows::clear()
{
    m_rows.clear();
    m_current = -1;
}

QVariant ReportRows::fitted(int column, QVariant value) const
{
    const FieldDef &field = m_fields[static_cast<std::size_t>(column)];
    // Only text fields with a width are cut: in a field of 80, a name of 95 characters keeps its
    // first 80. A size of 0 means no limit.
    if (field.type == FieldType::Text && field.size > 0 && value.typeId() == QMetaType::QString) {
        const auto &text = *static_cast<const QString *>(value.constData());
        if (text.size() > field.size)
            return text.left(field.size);
    }
    return value;
}

void ReportRows::append(QVariantList values)
{
    // A short list is padded with null values and a long one loses its tail, so each row has
    // exactly one value per field.
    values.resize(static_cast<qsizetype>(m_fields.size()));
    for (int column = 0; column < static_cast<int>(m_fields.size()); ++column)
        values[column] = fitted(column, std::move(values[column]));
    m_rows.push_back(std::move(values));
}

QVariant ReportRows::value(int row, const QString &field) const
{
    return value(row, fieldIndex(field));
}

const QVariant &ReportRows::value(int row, int column) const
{
    // The result is a reference, so an index out of range needs a null that outlives the call.
    static const QVariant null;
    if (row < 0 || row >= rowCount() || column < 0 || column >= static_cast<int>(m_fields.size()))
        return null;
    return m_rows[static_cast<std::size_t>(row)].at(column);
}

void ReportRows::setValue(int row, int column, const QVariant &value)
{
    if (row < 0 || row >= rowCount() || column < 0 || column >= static_cast<int>(m_fields.size()))
        return;
    m_rows[static_cast<std::size_t>(row)][column] = fitted(column, value);
}

void ReportRows::sortBy(const QStringList &fields)
{
    std::vector<int> columns;
    for (const QString &field : fields) {
        // Unknown field names are ignored; if none is known, the rows keep their order.
        if (const int column = fieldIndex(field); column >= 0)
            columns.push_back(column);
    }
    // Values that compare as equal or cannot be ordered pass the decision to the next field. Rows
    // that tie on every field keep their order, thanks to the stable sort.
    const auto before = [&columns](const QVariantList &a, const QVariantList &b) {
        for (const int column : columns) {
            const QVariant &x = a.at(column);
            const QVariant &y = b.at(column);
            if (x.isNull() != y.isNull())
                return x.isNull(); // empty values first
            const QPartialOrdering order = QVariant::compare(x, y);
            if (order == QPartialOrdering::Less)
                return true;
            if (order == QPartialOrdering::Greater)
                return false;
        }
        return false;
    };
    // Rows often come already in order (a select with the same order): then a check is all.
    if (!std::is_sorted(m_rows.begin(), m_rows.end(), before))
        std::stable_sort(m_rows.begin(), m_rows.end(), before);
    m_current = -1;
}

} // namespace repquib
