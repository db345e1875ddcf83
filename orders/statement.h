#pragma once

#include <QSqlQuery>
#include <QString>
#include <QVariant>
#include <QVariantList>

namespace repquib {

class FbConnection;

// One prepared statement of the order logic, run as often as needed with new
// values for its "?" markers. Every value is bound, never written into the text.
// Failures throw DbError.
class Statement {
public:
    Statement(FbConnection &connection, const QString &sql);

    // Binds the values in marker order and runs the statement.
    Statement &exec(const QVariantList &values = {});
    bool next() { return m_query.next(); }
    // Ends the result set, so the engine can let go of its cursor.
    void close() { m_query.finish(); }
    QVariant value(int column) const { return m_query.value(column); }
    int rowsAffected() const { return m_query.numRowsAffected(); }

    // Runs and returns the first column of the first row, null when no row.
    QVariant scalar(const QVariantList &values = {});

private:
    QSqlQuery m_query;
};

} // namespace repquib
