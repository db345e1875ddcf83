/*
 * Opens the connection, prepares one SQL text on it and runs it with the values bound by position,
 * turning a failed prepare or run into a DbError with the driver's text.
 */
#include "orders/statement.h"

#include "data/db_error.h"
#include "data/fb_connection.h"

#include <QSqlError>

namespace repquib {

namespace {

QSqlDatabase openDatabase(FbConnection &connection)
{
    connection.open();
    return connection.sqlDatabase();
}

} // namespace

Statement::Statement(FbConnection &connection, const QString &sql)
    : m_query(openDatabase(connection))
{
    // Must come before the query runs; rows can then only be read onwards.
    m_query.setForwardOnly(true);
    if (!m_query.prepare(sql))
        throw DbError(m_query.lastError().text());
}

Statement &Statement::exec(const QVariantList &values)
{
    for (qsizetype i = 0; i < values.size(); ++i)
        m_query.bindValue(static_cast<int>(i), values.at(i));
    if (!m_query.exec())
        throw DbError(m_query.lastError().text());
    return *this;
}

QVariant Statement::scalar(const QVariantList &values)
{
    exec(values);
    // A null column and a missing row look alike to the caller.
    return next() ? value(0) : QVariant();
}

} // namespace repquib
