#pragma once

#include "data/db_error.h"

#include <QHash>
#include <QList>
#include <QString>

#include <ibase.h>

#include <memory>
#include <unordered_map>

namespace repquib {

class FbStatement;

// Throws DbError with the engine's messages when a client library call failed.
void checkStatus(const ISC_STATUS *status, const QString &context);
// The engine's messages of a failed call, one after the other.
QString engineMessages(const ISC_STATUS *status);
// The engine's error codes of a failed call, in the order given.
QList<qint64> engineCodes(const ISC_STATUS *status);
// The failure of a call as the error thrown for it: its messages (after the context, when one
// is given) and its codes.
DbError engineError(const ISC_STATUS *status, const QString &context = {});
bool failed(const ISC_STATUS *status);

// A transaction of the client library on an attachment, or on two (their commit is the engine's
// two-phase commit: both land or neither); rolled back unless committed.
class FbNativeTransaction {
public:
    enum class Kind { Read, Write };
    FbNativeTransaction(isc_db_handle *attachment, Kind kind);
    FbNativeTransaction(isc_db_handle *attachment, isc_db_handle *alongside, Kind kind);
    ~FbNativeTransaction();
    FbNativeTransaction(const FbNativeTransaction &) = delete;
    FbNativeTransaction &operator=(const FbNativeTransaction &) = delete;

    isc_tr_handle *handle() { return &m_handle; }
    // Over two databases in the engine's two phases: each database stores the transaction as
    // prepared, then each commits it.
    void commit();
    void rollback();

    // For the tests of a commit cut short: called between the two phases of a commit over two
    // databases, once both prepared it and before either committed it. Never set by the program.
    static inline void (*betweenCommitPhases)() = nullptr;

private:
    isc_tr_handle m_handle = 0;
    bool m_spansTwoDatabases = false;
};

// A connection's attachment as the client library sees it: its handle, the
// statements prepared on it (one per text, kept while the connection is open)
// and the transaction of the FbTransaction in force, if any.
struct FbNativeAttachment {
    FbNativeAttachment();
    ~FbNativeAttachment();
    FbNativeAttachment(const FbNativeAttachment &) = delete;
    FbNativeAttachment &operator=(const FbNativeAttachment &) = delete;

    isc_db_handle handle = 0;
    FbNativeTransaction *active = nullptr;
    int prepared = 0;
    // Changes whenever kept statements are dropped; unique across attachments, so a
    // statement remembered together with it is known to be alive while it matches.
    int epoch;

    // The prepared statement for the text, prepared on first use.
    FbStatement &statement(const QString &text, isc_tr_handle *transaction);
    // The statement kept for the text, null when none is.
    FbStatement *kept(const QString &text) const;
    // Drops every kept statement (before a change of the database's structure).
    void dropStatements();

private:
    static int nextEpoch();
    std::unordered_map<QString, std::unique_ptr<FbStatement>> statements;
};

} // namespace repquib
