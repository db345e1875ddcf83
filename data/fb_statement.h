#pragma once

#include <QString>
#include <QVariant>

#include <ibase.h>

#include <memory>
#include <unordered_map>
#include <vector>

namespace repquib {

class ResultStore;

// Throws DbError with the engine's messages when a client library call failed.
void checkStatus(const ISC_STATUS *status, const QString &context);

// A transaction of the client library on an attachment; rolled back unless committed.
class FbNativeTransaction {
public:
    enum class Kind { Read, Write };
    FbNativeTransaction(isc_db_handle *attachment, Kind kind);
    ~FbNativeTransaction();
    FbNativeTransaction(const FbNativeTransaction &) = delete;
    FbNativeTransaction &operator=(const FbNativeTransaction &) = delete;

    isc_tr_handle *handle() { return &m_handle; }
    void commit();
    void rollback();

private:
    isc_tr_handle m_handle = 0;
};

// One prepared statement on an attachment, kept until dropped. Parameters are
// bound by position; a select's rows go straight into a ResultStore.
class FbStatement {
public:
    enum class Type { Select, SelectForUpdate, Procedure, Ddl, Other };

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
    // Rows inserted, updated or deleted by the last run.
    int rowsAffected();
    // Leaves the rows of a select unread.
    void closeCursor();

private:
    struct Buffer;
    void describe();
    void bindValue(isc_tr_handle *transaction, int index, const QVariant &value);
    void storeRow(isc_tr_handle *transaction, ResultStore &store);

    QString m_text;
    isc_db_handle *m_attachment;
    isc_stmt_handle m_handle = 0;
    Type m_type = Type::Other;
    std::unique_ptr<Buffer> m_in;
    std::unique_ptr<Buffer> m_out;
    std::vector<XSQLVAR> m_inDescribed;
    bool m_cursorOpen = false;
};

// A connection's attachment as the client library sees it: its handle, the
// statements prepared on it (one per text, kept while the connection is open)
// and the transaction of the FbTransaction in force, if any.
struct FbNativeAttachment {
    FbNativeAttachment() : epoch(nextEpoch()) {}

    isc_db_handle handle = 0;
    FbNativeTransaction *active = nullptr;
    int prepared = 0;
    // Changes whenever kept statements are dropped; unique across attachments, so a
    // statement remembered together with it is known to be alive while it matches.
    int epoch;

    // The prepared statement for the text, prepared on first use.
    FbStatement &statement(const QString &text, isc_tr_handle *transaction);
    // Drops every kept statement (before a change of the database's structure).
    void dropStatements()
    {
        statements.clear();
        epoch = nextEpoch();
    }

private:
    static int nextEpoch();
    std::unordered_map<QString, std::unique_ptr<FbStatement>> statements;
};

} // namespace repquib
