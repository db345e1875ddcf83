/*
 * Finds or prepares the statement for a text and chooses the transaction a run uses. A
 * KeptStatement holds a pointer together with the attachment's epoch, and StatementRun asks it
 * before preparing anything. The constructor settles the statement and the transaction, execute()
 * uses both, and commit() ends a transaction that the run opened itself.
 */
#include "data/statement_run.h"

namespace repquib {

FbStatement *KeptStatement::find(FbNativeAttachment &native, const QString &text)
{
    // The epoch is compared before the text, so a pointer from an earlier epoch is not followed.
    if (!m_statement || m_epoch != native.epoch || m_statement->text() != text)
        remember(native.kept(text), native.epoch);
    return m_statement;
}

void KeptStatement::prepareNow(FbNativeAttachment &native, const QString &text)
{
    if (find(native, text))
        return;
    if (native.active) {
        StatementRun::prepared(native, *this, text, native.active->handle(&native.handle));
        return;
    }
    FbNativeTransaction preparing(&native.handle, FbNativeTransaction::Kind::Read);
    StatementRun::prepared(native, *this, text, preparing.handle());
    preparing.commit();
}

FbStatement &StatementRun::prepared(FbNativeAttachment &native, KeptStatement &kept, const QString &text,
                                    isc_tr_handle *transaction)
{
    if (FbStatement *statement = kept.find(native, text))
        return *statement;
    FbStatement &statement = native.statement(text, transaction);
    // Preparing may have dropped every kept statement first: the epoch is read after it.
    kept.remember(&statement, native.epoch);
    return statement;
}

StatementRun::StatementRun(FbNativeAttachment &native, KeptStatement &kept, const QString &text, bool readsRows)
    : m_native(native)
{
    FbStatement *statement = kept.find(native, text);
    // A missing statement may open the run's own transaction as Write, since its type is not known
    // yet; the request for Read below then gets that same transaction back.
    if (!statement)
        statement = &prepared(native, kept, text, transaction(FbNativeTransaction::Kind::Write));
    const bool reads = readsRows && statement->type() == FbStatement::Type::Select;
    m_transaction = transaction(reads ? FbNativeTransaction::Kind::Read : FbNativeTransaction::Kind::Write);
    if (statement->type() == FbStatement::Type::Ddl) {
        // The pointer is forgotten before the statements are dropped, so kept does not go on
        // pointing at one of them.
        kept.remember(nullptr, 0);
        native.dropStatements();
        m_structureChange = std::make_unique<FbStatement>(&native.handle, m_transaction, text);
        statement = m_structureChange.get();
    }
    m_statement = statement;
}

// The transaction in force, or the run's own, started on first need of the kind asked then.
isc_tr_handle *StatementRun::transaction(FbNativeTransaction::Kind kind)
{
    if (m_native.active)
        return m_native.active->handle(&m_native.handle);
    if (!m_own)
        m_own.emplace(&m_native.handle, kind);
    return m_own->handle();
}

void StatementRun::commit()
{
    if (m_own)
        m_own->commit();
    m_structureChange.reset();
}

} // namespace repquib
