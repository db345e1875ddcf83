/*
 * Holds a table in memory as a column list and rows whose values sit at the columns' positions.
 * Access by name goes through fieldIndex, which ignores case; loaded and positional rows are
 * checked by count, so a row enters only with one value per column. Whether the columns may change
 * is settled in the constructor: a set built with columns keeps them for good.
 */
#include "data/mem_dataset.h"

#include "data/db_error.h"

namespace repquib {

// The fixed flag looks at the member, since the parameter is already moved from; m_fields must
// therefore stay declared before m_fixedFields.
MemDataSet::MemDataSet(QString name, std::vector<FieldDef> fields)
    : m_name(std::move(name)), m_fields(std::move(fields)), m_fixedFields(!m_fields.empty())
{
}

QStringList MemDataSet::fieldNames() const
{
    QStringList names;
    for (const FieldDef &f : m_fields)
        names << f.name;
    return names;
}

std::vector<FieldDef> MemDataSet::packetFields() const
{
    std::vector<FieldDef> stored;
    for (const FieldDef &f : m_fields) {
        if (!f.calculated)
            stored.push_back(f);
    }
    return stored;
}

int MemDataSet::fieldIndex(const QString &field) const
{
    for (std::size_t i = 0; i < m_fields.size(); ++i) {
        if (m_fields[i].name.compare(field, Qt::CaseInsensitive) == 0)
            return static_cast<int>(i);
    }
    return -1;
}

void MemDataSet::close()
{
    m_active = false;
    m_rows.clear();
}

void MemDataSet::clear()
{
    m_rows.clear();
    if (!m_fixedFields)
        m_fields.clear();
}

void MemDataSet::load(const std::vector<FieldDef> &fields, std::vector<QVariantList> rows)
{
    if (m_fixedFields)
        throw DbError(QStringLiteral("%1: campos fixos não podem ser trocados").arg(m_name));
    // All rows are checked before anything is assigned, so a refused load leaves the old contents
    // in place.
    for (const QVariantList &row : rows) {
        if (row.size() != static_cast<qsizetype>(fields.size()))
            throw DbError(QStringLiteral("%1: linha com %2 valores para %3 campos")
                              .arg(m_name).arg(row.size()).arg(fields.size()));
    }
    m_fields = fields;
    m_rows = std::move(rows);
    m_active = true;
}

void MemDataSet::append(const QVariantMap &values)
{
    // Starts as one null per column. The row is stored only after the loop, so an unknown name
    // adds nothing.
    QVariantList row(static_cast<qsizetype>(m_fields.size()));
    for (auto it = values.cbegin(); it != values.cend(); ++it) {
        const int index = fieldIndex(it.key());
        if (index < 0)
            throw DbError(QStringLiteral("%1: campo %2 não encontrado").arg(m_name, it.key()));
        row[index] = it.value();
    }
    m_rows.push_back(std::move(row));
}

void MemDataSet::appendRow(QVariantList values)
{
    if (values.size() != static_cast<qsizetype>(m_fields.size()))
        throw DbError(QStringLiteral("%1: linha com %2 valores para %3 campos")
                          .arg(m_name).arg(values.size()).arg(m_fields.size()));
    m_rows.push_back(std::move(values));
}

QVariant MemDataSet::value(int row, const QString &field) const
{
    const int index = fieldIndex(field);
    if (index < 0 || row < 0 || row >= recordCount())
        throw DbError(QStringLiteral("%1: campo %2 não encontrado").arg(m_name, field));
    return m_rows[static_cast<std::size_t>(row)].at(index);
}

} // namespace repquib
