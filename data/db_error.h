#pragma once

#include <QList>
#include <QString>

#include <stdexcept>

namespace repquib {

// A database operation that failed; the message is meant for the user. A failure the engine
// reported also carries the engine's error codes, whatever the words it came with, so that
// callers tell one kind of failure from another by its code, never by the engine's English.
class DbError : public std::runtime_error {
public:
    explicit DbError(const QString &message, QList<qint64> engineCodes = {})
        : std::runtime_error(message.toStdString()), m_message(message), m_engineCodes(std::move(engineCodes))
    {
    }
    // The same failure told in other words: its engine codes stay, and so does its being a commit
    // cut short.
    DbError(const QString &message, const DbError &cause) : DbError(message, cause.m_engineCodes)
    {
        m_commitCutShort = cause.m_commitCutShort;
    }

    // A commit over two databases that both had accepted, cut short before both kept it: the
    // message says what each database holds and what becomes of the rest. What the writes did is
    // kept, or comes to be, in one database or both: the failure is never told as "nothing was
    // written".
    static DbError commitCutShort(const QString &message, const DbError &cause)
    {
        DbError error(message, cause);
        error.m_commitCutShort = true;
        return error;
    }
    bool isCommitCutShort() const { return m_commitCutShort; }

    const QString &message() const { return m_message; }
    const QList<qint64> &engineCodes() const { return m_engineCodes; }
    bool hasEngineCode(qint64 code) const { return m_engineCodes.contains(code); }

private:
    QString m_message;
    QList<qint64> m_engineCodes;
    bool m_commitCutShort = false;
};

// What the user reads of a failed operation: the failure, then what that means for the data
// (`nothingStored`: "nothing was written"), unless the failure was a commit cut short, whose
// message already says what was kept.
inline QString failureWithOutcome(const DbError &error, const QString &nothingStored)
{
    return error.isCommitCutShort() ? error.message() : error.message() + QLatin1Char('\n') + nothingStored;
}

// Codes of the engine's failures that callers act on.
namespace engine_code {
inline constexpr qint64 kUniqueKeyViolation = 335544665; // violation of a primary or unique key constraint
inline constexpr qint64 kDuplicateInUniqueIndex = 335544349; // a duplicate value in a unique index
inline constexpr qint64 kDeadlock = 335544336;
inline constexpr qint64 kUpdateConflict = 335544451; // the row changed since the transaction began
inline constexpr qint64 kLockConflict = 335544345;
} // namespace engine_code

// A write refused because its key is taken: by a row of the same key, whether the table keeps
// its keys by a constraint or by a unique index. (A commit cut short was accepted: never one.)
inline bool isKeyViolation(const DbError &error)
{
    return !error.isCommitCutShort()
        && (error.hasEngineCode(engine_code::kUniqueKeyViolation) || error.hasEngineCode(engine_code::kDuplicateInUniqueIndex));
}

// A write refused because another writer came first: it took the same key (two computers
// taking the same "last + 1" number) or changed the same row since this transaction began.
// Callers try such a write again; a commit cut short was accepted, and is never one.
inline bool isKeyClash(const DbError &error)
{
    return !error.isCommitCutShort()
        && (isKeyViolation(error) || error.hasEngineCode(engine_code::kDeadlock)
            || error.hasEngineCode(engine_code::kUpdateConflict) || error.hasEngineCode(engine_code::kLockConflict));
}

// "outro computador gravou este pedido ao mesmo tempo; tente de novo"
inline QString concurrentWriteMessage()
{
    return QStringLiteral("outro computador gravou este pedido ao mesmo tempo; tente de novo");
}

// What the user reads of a failed database operation: one that lost to another computer's write
// at the same moment says so in plain words (`plain`), never in the engine's; any other failure
// keeps its message.
inline QString plainMessage(const DbError &error, const QString &plain = concurrentWriteMessage())
{
    return isKeyClash(error) ? plain : error.message();
}

// Runs a database operation; one that loses to another computer's write at the same moment fails
// (DbError) with `plain` in place of the engine's words.
template <typename Operation>
decltype(auto) withPlainConflict(const QString &plain, Operation &&operation)
{
    try {
        return operation();
    } catch (const DbError &error) {
        if (isKeyClash(error))
            throw DbError(plain);
        throw;
    }
}

} // namespace repquib
