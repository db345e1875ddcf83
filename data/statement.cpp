/*
 * Prepares one statement when constructed and runs it as often as asked, with values given in
 * marker order. exec() clears the previous run, then reads the rows or notes which count to
 * report, according to the statement's type. next() steps through the rows held in memory, and
 * value(), isNull() and number() read the row it stands on.
 */
#include "data/statement.h"

#include "data/fb_connection.h"
#include "data/statement_run.h"

namespace repquib {

Statement::Statement(FbConnection &connection, const QString &sql) : m_connection(connection), m_text(sql)
{
    m_statement.prepareNow(m_connection.native(), m_text);
}

Statement &Statement::exec(const QVariantList &values)
{
    close();
    std::vector<const QVariant *> bound;
    bound.reserve(static_cast<std::size_t>(values.size()));
    // The loop variable must be a reference: the pointers kept are to the caller's values, and a
    // copy would be gone before the run.
    for (const QVariant &value : values)
        bound.push_back(&value);

    StatementRun run(m_connection.native(), m_statement, m_text, true);
    run.execute(bound);
    FbStatement &statement = run.statement();
    switch (statement.type()) {
    case FbStatement::Type::Select:
    case FbStatement::Type::SelectForUpdate:
        statement.fetchAll(run.transaction(), m_rows);
        // For a select, the rows read stand as the count; DDL and other statements keep the -1 set
        // by close().
        m_rowsAffected = m_rows.rowCount();
        break;
    case FbStatement::Type::Procedure:
        statement.fetchAll(run.transaction(), m_rows);
        m_counted = Counted::Changed;
        break;
    case FbStatement::Type::Insert:
        m_counted = Counted::Inserted;
        break;
    case FbStatement::Type::Update:
        m_counted = Counted::Updated;
        break;
    case FbStatement::Type::Delete:
        m_counted = Counted::Deleted;
        break;
    case FbStatement::Type::Ddl:
    case FbStatement::Type::Other:
        statement.closeCursor();
        break;
    }
    if (m_counted != Counted::None)
        statement.followCounts(m_counts);
    run.commit();
    return *this;
}

bool Statement::next()
{
    if (m_row >= m_rows.rowCount())
        return false;
    // From -1, two rows give 0, 1 and then 2, which returns false. The position then rests past
    // the end, where value() reads null.
    return ++m_row < m_rows.rowCount();
}

void Statement::close()
{
    m_rows.clearRows();
    m_row = -1;
    m_rowsAffected = -1;
    m_counted = Counted::None;
    m_counts.forget();
}

int Statement::rowsAffected() const
{
    if (m_counted == Counted::None)
        return m_rowsAffected;
    const RowCounts counts = m_counts.counts();
    switch (m_counted) {
    case Counted::Inserted:
        return counts.inserted;
    case Counted::Updated:
        return counts.updated;
    case Counted::Deleted:
        return counts.deleted;
    case Counted::Changed:
    case Counted::None:
        break;
    }
    // A procedure may insert, update and delete in one run, so its count is the sum.
    return counts.inserted + counts.updated + counts.deleted;
}

QVariant Statement::value(int column) const
{
    if (m_row < 0 || m_row >= m_rows.rowCount() || column < 0 || column >= m_rows.columnCount())
        return {};
    return m_rows.plainValue(m_row, column);
}

bool Statement::isNull(int column) const
{
    if (m_row < 0 || m_row >= m_rows.rowCount() || column < 0 || column >= m_rows.columnCount())
        return true;
    return m_rows.isNull(m_row, column);
}

double Statement::number(int column, bool *ok) const
{
    bool read = false;
    double number = 0.0;
    if (m_row >= 0 && m_row < m_rows.rowCount() && column >= 0 && column < m_rows.columnCount())
        number = m_rows.number(m_row, column, &read);
    // Without a current row or such a column the result is 0.0 and ok is false, which tells it
    // from a stored zero.
    if (ok)
        *ok = read;
    return number;
}

QVariant Statement::scalar(const QVariantList &values)
{
    exec(values);
    // No row and a null in the first column give the same null result.
    return next() ? value(0) : QVariant();
}

} // namespace repquib
