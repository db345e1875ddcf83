/*
 * Lets layouts read a shared query's rows by field name, from a list fixed at construction. first
 * and next move the shared query itself, so its other users see the row change too. value finds
 * the column through a cache and then reads the current row.
 */
#include "printout/query_data_set.h"

#include "data/empty_mark.h"
#include "data/schema.h"
#include "data/shared_query.h"
#include "platform/report/report_error.h"

namespace repquib {

bool isPasswordColumn(const QString &column)
{
    return column.compare(QLatin1String("SENHA"), Qt::CaseInsensitive) == 0;
}

namespace {

QStringList withoutPasswords(const QStringList &fields)
{
    QStringList out;
    for (const QString &f : fields) {
        if (!isPasswordColumn(f))
            out << f;
    }
    return out;
}

QSet<QString> upperCased(const QStringList &fields)
{
    QSet<QString> out;
    for (const QString &f : fields)
        out.insert(f.toUpper());
    return out;
}

} // namespace

// m_upperFields is built from m_fields, so m_fields must stay declared before it in the class.
QueryDataSet::QueryDataSet(QString name, SharedQuery &query, const QString &table)
    : m_name(std::move(name)), m_query(query), m_fields(withoutPasswords(schemaTable(table).columnNames())),
      m_upperFields(upperCased(m_fields))
{
}

QueryDataSet::QueryDataSet(QString name, SharedQuery &query, const QStringList &fields)
    : m_name(std::move(name)), m_query(query), m_fields(withoutPasswords(fields)), m_upperFields(upperCased(m_fields))
{
}

bool QueryDataSet::knowsField(const QString &field) const
{
    return m_upperFields.contains(field.toUpper());
}

bool QueryDataSet::first()
{
    return m_query.isActive() && m_query.first();
}

bool QueryDataSet::next()
{
    return m_query.isActive() && m_query.next();
}

namespace {

// Must differ from the negative index that marks a listed field the query lacks, because value
// treats the two cases differently.
constexpr int kNotAField = -2;

} // namespace

int QueryDataSet::columnOf(const QString &field) const
{
    // Column positions hold for one open of the query only, so a new generation empties the cache.
    if (m_columnsGeneration != m_query.generation()) {
        m_columns.clear();
        m_columnsGeneration = m_query.generation();
    }
    auto found = m_columns.constFind(field);
    if (found == m_columns.constEnd())
        found = m_columns.insert(field, knowsField(field) ? m_query.fieldIndex(field) : kNotAField);
    return *found;
}

QVariant QueryDataSet::value(const QString &field) const
{
    const int column = columnOf(field);
    // Tested before the row, so a name outside the list throws even when the query is closed or
    // empty, while a listed field then gives a null value.
    if (column == kNotAField)
        throw report::ReportError(QStringLiteral("Campo %1 não existe em %2").arg(field, m_name));
    if (!m_query.isActive() || !m_query.hasCurrentRow())
        return QVariant();
    if (column < 0)
        return m_query.value(field); // says which field the query lacks
    // The mark a text left empty is stored with prints as nothing.
    return shownValue(m_query.value(m_query.recNo(), column));
}

} // namespace repquib
