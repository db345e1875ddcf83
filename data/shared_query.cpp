#include "data/shared_query.h"

#include "data/db_error.h"
#include "data/fb_connection.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>

namespace repquib {

namespace {

bool isParamChar(QChar c)
{
    return c.isLetterOrNumber() || c == QLatin1Char('_') || c == QLatin1Char('$');
}

// Only data-changing statements report a row count; asking a DDL statement warns.
bool changesRows(const QString &statement)
{
    const QString head = statement.trimmed().section(QLatin1Char(' '), 0, 0).toUpper();
    return head == QLatin1String("INSERT") || head == QLatin1String("UPDATE")
        || head == QLatin1String("DELETE") || head == QLatin1String("MERGE");
}

// The engine speaks English: the user reads first what failed, in Portuguese.
QString queryError(const QString &name, const QSqlQuery &query)
{
    return QStringLiteral("O banco de dados recusou a operação (%1).\n%2").arg(name, query.lastError().text());
}

} // namespace

QVariant RowView::value(const QString &field) const
{
    const int index = m_query.fieldIndex(field);
    if (index < 0)
        throw DbError(QStringLiteral("%1: campo %2 não encontrado").arg(m_query.name(), field));
    return m_values.at(index);
}

QVariant RowView::value(const FieldRef &field) const
{
    if (field.m_generation != m_query.m_generation) {
        field.m_index = m_query.fieldIndex(field.m_name);
        field.m_generation = m_query.m_generation;
    }
    return field.m_index >= 0 ? m_values.at(field.m_index) : QVariant();
}

QString RowView::asString(const QString &field) const
{
    return SharedQuery::textOf(value(field));
}

SharedQuery::SharedQuery(QString name, FbConnection &connection, QStringList sql)
    : m_name(std::move(name)), m_connection(connection), m_builtinSql(std::move(sql)), m_sql(m_builtinSql)
{
}

void SharedQuery::setSql(const QStringList &lines)
{
    close();
    m_sql = lines;
    m_params.clear();
}

void SharedQuery::addSql(const QString &line)
{
    close();
    m_sql << line;
}

void SharedQuery::setParam(const QString &name, const QVariant &value)
{
    m_params.insert(name.toUpper(), value);
}

QVariant SharedQuery::param(const QString &name) const
{
    return m_params.value(name.toUpper());
}

QStringList SharedQuery::paramNames() const
{
    return prepare().names;
}

// Turns ":Name" markers outside quoted text into positional markers.
SharedQuery::Prepared SharedQuery::prepare() const
{
    const QString source = sqlText();
    Prepared out;
    out.text.reserve(source.size());
    QChar quote;
    for (qsizetype i = 0; i < source.size(); ++i) {
        const QChar c = source.at(i);
        if (!quote.isNull()) {
            out.text += c;
            if (c == quote)
                quote = QChar();
            continue;
        }
        if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
            quote = c;
            out.text += c;
            continue;
        }
        if (c == QLatin1Char(':') && i + 1 < source.size() && isParamChar(source.at(i + 1))
            && (i == 0 || source.at(i - 1) != QLatin1Char(':'))) {
            qsizetype end = i + 1;
            while (end < source.size() && isParamChar(source.at(end)))
                ++end;
            out.names << source.mid(i + 1, end - i - 1);
            out.text += QLatin1Char('?');
            i = end - 1;
            continue;
        }
        out.text += c;
    }
    return out;
}

void SharedQuery::bind(QSqlQuery &query, const Prepared &prepared) const
{
    for (int i = 0; i < prepared.names.size(); ++i) {
        const QString key = prepared.names.at(i).toUpper();
        if (!m_params.contains(key))
            throw DbError(QStringLiteral("%1: parâmetro %2 sem valor").arg(m_name, prepared.names.at(i)));
        query.bindValue(i, m_params.value(key));
    }
}

void SharedQuery::open()
{
    close();
    m_connection.open();
    const Prepared prepared = prepare();
    QSqlQuery query(m_connection.sqlDatabase());
    query.setForwardOnly(true);
    if (!query.prepare(prepared.text))
        throw DbError(queryError(m_name, query));
    bind(query, prepared);
    if (!query.exec())
        throw DbError(queryError(m_name, query));

    const QSqlRecord header = query.record();
    for (int i = 0; i < header.count(); ++i) {
        m_fields << header.fieldName(i);
        m_fieldIndex.insert(header.fieldName(i).toUpper(), i);
    }
    const int columns = header.count();
    while (query.next()) {
        QVariantList values;
        values.reserve(columns);
        for (int i = 0; i < columns; ++i)
            values << query.value(i);
        m_rows.push_back(std::move(values));
    }
    if (query.lastError().isValid())
        throw DbError(queryError(m_name, query));
    m_active = true;
    ++m_generation;
    rebuildVisible();
}

void SharedQuery::close()
{
    m_active = false;
    m_fields.clear();
    m_fieldIndex.clear();
    m_rows.clear();
    m_visible.clear();
    m_current = -1;
    m_eof = m_bof = true;
}

void SharedQuery::execSql()
{
    close();
    m_connection.open();
    const Prepared prepared = prepare();
    QSqlQuery query(m_connection.sqlDatabase());
    if (!query.prepare(prepared.text))
        throw DbError(queryError(m_name, query));
    bind(query, prepared);
    if (!query.exec())
        throw DbError(queryError(m_name, query));
    m_rowsAffected = changesRows(prepared.text) ? query.numRowsAffected() : 0;
}

void SharedQuery::rebuildVisible()
{
    m_visible.clear();
    m_visible.reserve(m_rows.size());
    for (int i = 0; i < static_cast<int>(m_rows.size()); ++i) {
        if (!m_filter || m_filter(RowView(*this, m_rows[static_cast<std::size_t>(i)])))
            m_visible.push_back(i);
    }
    setCurrent(m_visible.empty() ? -1 : 0);
}

void SharedQuery::setCurrent(int index)
{
    m_current = index;
    m_bof = m_eof = m_visible.empty();
}

bool SharedQuery::first()
{
    setCurrent(m_visible.empty() ? -1 : 0);
    return hasCurrentRow();
}

bool SharedQuery::last()
{
    setCurrent(recordCount() - 1);
    return hasCurrentRow();
}

bool SharedQuery::next()
{
    if (m_current + 1 >= recordCount()) {
        m_eof = true;
        return false;
    }
    ++m_current;
    m_bof = false;
    return true;
}

bool SharedQuery::prior()
{
    if (m_current <= 0) {
        m_bof = true;
        return false;
    }
    --m_current;
    m_eof = false;
    return true;
}

bool SharedQuery::moveTo(int index)
{
    if (index < 0 || index >= recordCount())
        return false;
    m_current = index;
    m_bof = m_eof = false;
    return true;
}

int SharedQuery::fieldIndex(const QString &field) const
{
    return m_fieldIndex.value(field.toUpper(), -1);
}

const QVariantList &SharedQuery::row(int index) const
{
    return m_rows.at(static_cast<std::size_t>(m_visible.at(static_cast<std::size_t>(index))));
}

QVariant SharedQuery::value(const QString &field) const
{
    if (!hasCurrentRow())
        throw DbError(QStringLiteral("%1: nenhum registro atual").arg(m_name));
    return RowView(*this, row(m_current)).value(field);
}

QString SharedQuery::textOf(const QVariant &value)
{
    if (value.typeId() == QMetaType::QByteArray)
        return QString::fromUtf8(value.toByteArray());
    return value.toString();
}

QString SharedQuery::asString(const QString &field) const
{
    return textOf(value(field));
}

int SharedQuery::asInteger(const QString &field) const
{
    return value(field).toInt();
}

double SharedQuery::asDouble(const QString &field) const
{
    return value(field).toDouble();
}

void SharedQuery::setFilter(RowFilter filter)
{
    m_filter = std::move(filter);
    rebuildVisible();
}

void SharedQuery::clearFilter()
{
    m_filter = nullptr;
    rebuildVisible();
}

bool SharedQuery::locate(const QString &field, const QVariant &value, LocateOptions options)
{
    const int column = fieldIndex(field);
    if (column < 0)
        throw DbError(QStringLiteral("%1: campo %2 não encontrado").arg(m_name, field));
    const Qt::CaseSensitivity cs = options.caseInsensitive ? Qt::CaseInsensitive : Qt::CaseSensitive;
    const bool textual = options.caseInsensitive || options.partialKey
        || value.typeId() == QMetaType::QString;
    const QString wanted = textOf(value);
    for (int i = 0; i < recordCount(); ++i) {
        const QVariant &candidate = row(i).at(column);
        bool match = false;
        if (textual) {
            const QString text = textOf(candidate);
            match = options.partialKey ? text.startsWith(wanted, cs) : text.compare(wanted, cs) == 0;
        } else {
            match = !candidate.isNull() && candidate == value;
        }
        if (match)
            return moveTo(i);
    }
    return false;
}

} // namespace repquib
