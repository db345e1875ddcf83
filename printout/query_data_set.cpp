#include "printout/query_data_set.h"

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

} // namespace

QueryDataSet::QueryDataSet(QString name, SharedQuery &query, const QString &table)
    : m_name(std::move(name)), m_query(query), m_fields(withoutPasswords(schemaTable(table).columnNames()))
{
}

QueryDataSet::QueryDataSet(QString name, SharedQuery &query, const QStringList &fields)
    : m_name(std::move(name)), m_query(query), m_fields(withoutPasswords(fields))
{
}

bool QueryDataSet::first()
{
    return m_query.isActive() && m_query.first();
}

bool QueryDataSet::next()
{
    return m_query.isActive() && m_query.next();
}

QVariant QueryDataSet::value(const QString &field) const
{
    if (!m_fields.contains(field, Qt::CaseInsensitive))
        throw report::ReportError(QStringLiteral("Campo %1 não existe em %2").arg(field, m_name));
    if (!m_query.isActive() || !m_query.hasCurrentRow())
        return QVariant();
    return m_query.value(field);
}

} // namespace repquib
