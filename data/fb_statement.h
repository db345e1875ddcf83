#pragma once

#include "data/fb_native.h"
#include "data/run_counts.h"

#include <QString>
#include <QVariant>

#include <ibase.h>

#include <memory>
#include <vector>

namespace repquib {

class ResultStore;

// One prepared statement on an attachment, kept until dropped. Parameters are
// bound by position; a select's rows go straight into a ResultStore.
class FbStatement {
public:
    enum class Type { Select, SelectForUpdate, Procedure, Ddl, Insert, Update, Delete, Other };

    using RowCounts = repquib::RowCounts;

    // Prepares the text ("?" markers); throws DbError.
    FbStatement(isc_db_handle *attachment, isc_tr_handle *transaction, const QString &text);
    ~FbStatement();
    FbStatement(const FbStatement &) = delete;
    FbStatement &operator=(const FbStatement &) = delete;

    const QString &text() const { return m_text; }
    Type type() const { return m_type; }
    int parameterCount() const;
    int columnCount() const;

    // Runs the statement with one value per marker; a select is left with its cursor open.
    void execute(isc_tr_handle *transaction, const std::vector<const QVariant *> &values);
    // Reads every row of the open cursor into the store (its columns set from this
    // statement) and closes the cursor; a procedure's output row is stored as one row.
    void fetchAll(isc_tr_handle *transaction, ResultStore &store);
    // Rows inserted, updated and deleted by the last run.
    RowCounts rowCounts();
    // Leaves the counts of the run just made to the follower, read when it asks.
    void followCounts(RunCounts &follower);
    // Leaves the rows of a select unread.
    void closeCursor();

private:
    struct Buffer;
    void describe();
    void bindValue(isc_tr_handle *transaction, int index, const QVariant &value);
    void storeRow(isc_tr_handle *transaction, ResultStore &store);
    // Hands the counts of the followed run to their follower (before they are lost).
    void settleCounts();
    friend class RunCounts;

    QString m_text;
    isc_db_handle *m_attachment;
    isc_stmt_handle m_handle = 0;
    Type m_type = Type::Other;
    std::unique_ptr<Buffer> m_in;
    std::unique_ptr<Buffer> m_out;
    std::vector<XSQLVAR> m_inDescribed;
    bool m_cursorOpen = false;
    RunCounts *m_follower = nullptr;
};

} // namespace repquib
