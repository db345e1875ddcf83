#pragma once

#include "data/kept_statement.h"
#include "data/result_store.h"
#include "data/run_counts.h"

#include <QString>
#include <QVariant>
#include <QVariantList>

namespace repquib {

class FbConnection;

// One statement of the application logic, run as often as needed with new values
// for its "?" markers. Every value is bound, never written into the text.
//
// The connection prepares each text once and keeps it, so a Statement made again
// for a text already run prepares nothing. A run reads every row of a select at
// once; next() and value() then walk them. It runs in the connection's
// FbTransaction when one is in force, otherwise in a transaction of its own that
// ends with the run. Failures throw DbError.
class Statement {
public:
    // Prepares the text (or finds it kept); a fault in it throws here.
    Statement(FbConnection &connection, const QString &sql);
    Statement(const Statement &) = delete;
    Statement &operator=(const Statement &) = delete;

    // Binds the values in marker order and runs the statement.
    Statement &exec(const QVariantList &values = {});
    bool next();
    // Lets go of the rows read.
    void close();
    // A column of the current row: dates as QDate and QDateTime, fixed point as
    // double, texts as QString, blobs as QByteArray, a null as a null of its type.
    QVariant value(int column) const;
    // The same column without a QVariant: whether it is null, and its number (0 for a
    // null or what does not read as a number; ok, when given, tells which).
    bool isNull(int column) const;
    double number(int column, bool *ok = nullptr) const;
    // Rows inserted, updated or deleted by the last run (of a select: rows read);
    // -1 for a statement of another kind. The engine is asked on the first call.
    int rowsAffected() const;

    // Runs and returns the first column of the first row, null when no row.
    QVariant scalar(const QVariantList &values = {});

private:
    FbConnection &m_connection;
    QString m_text;
    KeptStatement m_statement;
    ResultStore m_rows;
    int m_row = -1;
    int m_rowsAffected = -1;
    // Which of the last run's counts rowsAffected() gives, read on first need.
    enum class Counted { None, Inserted, Updated, Deleted, Changed };
    Counted m_counted = Counted::None;
    mutable RunCounts m_counts;
};

} // namespace repquib
