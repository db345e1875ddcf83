#pragma once

#include "data/fb_native.h"
#include "data/fb_statement.h"
#include "data/kept_statement.h"

#include <QString>
#include <QVariant>

#include <memory>
#include <optional>
#include <vector>

namespace repquib {

// One run of a text on a connection. It runs in the transaction in force or, without
// one, in a transaction of its own that commit() ends: read-only when the run reads
// the rows of a select, writing otherwise. A change of the database's structure runs
// on a statement of its own, after the kept statements are dropped so that none holds
// on to what it changes. Without commit() its own transaction rolls back.
class StatementRun {
public:
    StatementRun(FbNativeAttachment &native, KeptStatement &kept, const QString &text, bool readsRows);
    StatementRun(const StatementRun &) = delete;
    StatementRun &operator=(const StatementRun &) = delete;

    FbStatement &statement() { return *m_statement; }
    isc_tr_handle *transaction() { return m_transaction; }
    void execute(const std::vector<const QVariant *> &values) { m_statement->execute(m_transaction, values); }
    void commit();

    // The kept statement for the text, prepared in the transaction when there is none.
    static FbStatement &prepared(FbNativeAttachment &native, KeptStatement &kept, const QString &text,
                                 isc_tr_handle *transaction);

private:
    isc_tr_handle *transaction(FbNativeTransaction::Kind kind);

    FbNativeAttachment &m_native;
    std::optional<FbNativeTransaction> m_own;
    std::unique_ptr<FbStatement> m_structureChange;
    FbStatement *m_statement = nullptr;
    isc_tr_handle *m_transaction = nullptr;
};

} // namespace repquib
