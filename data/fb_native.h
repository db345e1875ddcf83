#pragma once

#include "data/db_error.h"

#include <QHash>
#include <QList>
#include <QString>

#include <ibase.h>

#include <array>
#include <cstddef>
#include <memory>
#include <span>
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

// A transaction of the client library on an attachment, or on two: one transaction of the engine
// on each, committed in two phases (both land or neither); rolled back unless committed.
class FbNativeTransaction {
public:
    // Read and Write see one state of the database from the start on; WriteReadingCommitted writes
    // and reads what other transactions committed by each read.
    enum class Kind { Read, Write, WriteReadingCommitted };
    FbNativeTransaction(isc_db_handle *attachment, Kind kind);
    // `onServer`: whether each attachment goes through a server.
    FbNativeTransaction(isc_db_handle *attachment, isc_db_handle *alongside, Kind kind, std::array<bool, 2> onServer);
    ~FbNativeTransaction();
    FbNativeTransaction(const FbNativeTransaction &) = delete;
    FbNativeTransaction &operator=(const FbNativeTransaction &) = delete;

    // Its transaction on its (first) attachment.
    isc_tr_handle *handle() { return &m_parts[0].handle; }
    // Its transaction on the attachment given, which must be one of its own.
    isc_tr_handle *handle(const isc_db_handle *attachment);
    // Over two databases in two phases: each database stores its part as prepared, with a
    // description naming both; then each commits it, in the order given. Once both prepared it,
    // nothing rolls it back: a commit that fails there is tried once more, and when it fails again
    // throws UnfinishedCommit and leaves the parts not yet committed prepared, for the caller or the
    // next start to finish.
    void commit();
    void rollback();

    // For the tests of what another computer commits meanwhile; never set by the program. Called
    // once a transaction over two databases has begun on both.
    static inline void (*bothBegun)() = nullptr;
    // For the tests of a commit cut short; never set by the program. Called once the first
    // database prepared its part, before the second prepares its own:
    static inline void (*betweenThePrepares)() = nullptr;
    // once both databases prepared their parts, before either committed its own:
    static inline void (*betweenCommitPhases)() = nullptr;
    // and once the first committed its part, before the second commits its own.
    static inline void (*betweenTheCommits)() = nullptr;
    // Asked before each commit of a prepared part (commitPrepared): true refuses it, the
    // attachment and the part left as they are, as an engine that could not write the commit.
    static inline bool (*refusesCommit)(isc_tr_handle *part) = nullptr;

private:
    struct Part {
        isc_db_handle *attachment = nullptr;
        isc_tr_handle handle = 0;
        bool onServer = false;
        qint64 number = 0; // the transaction's number in its database, once described
    };
    std::span<Part> parts() { return {m_parts.data(), m_count}; }
    void commitInTwoPhases();
    void leavePrepared(std::size_t from);

    std::array<Part, 2> m_parts{};
    std::size_t m_count = 1;
};

// A commit over two databases that failed once both prepared it: the parts before `committed`
// were committed, the others stay prepared until they are finished (at once through another
// attachment, or by the next start). `transactions` holds each part's number in its database,
// in the order of the commit.
class UnfinishedCommit : public DbError {
public:
    UnfinishedCommit(const DbError &cause, std::size_t committed, QList<qint64> transactions)
        : DbError(cause.message(), cause), m_committed(committed), m_transactions(std::move(transactions))
    {
    }
    std::size_t committed() const { return m_committed; }
    const QList<qint64> &transactions() const { return m_transactions; }

private:
    std::size_t m_committed;
    QList<qint64> m_transactions;
};

// Commits a prepared part of a transaction over several databases (in the second phase, or
// reconnected to settle it); the status tells how it went.
void commitPrepared(ISC_STATUS *status, isc_tr_handle *transaction);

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
