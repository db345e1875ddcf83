#pragma once

#include "data/statement.h"

#include <QString>
#include <QVariantList>

#include <functional>
#include <optional>

namespace repquib {

class FbConnection;

// Inserts rows numbered "last ID + 1" (ID, or the key column named, being the table's first column) inside the
// transaction the caller holds, so that two writers cannot keep the same number: the
// last ID is read before the first row, and a number another writer took meanwhile
// (a key clash) is skipped, up to kAttempts times a row. Throws DbError, also when no number
// follows the last (nextCode).
class NumberedInsert {
public:
    // insertSql: the insert with one "?" per column, ID first.
    NumberedInsert(FbConnection &connection, const QString &table, const QString &insertSql,
                   const QString &keyColumn = QStringLiteral("ID"));

    // Inserts one row with the next number before the values; returns the number.
    int insert(const QVariantList &valuesAfterId);

    static constexpr int kAttempts = 25;

    // The highest number taken, when more than the key column holds numbers (the clients, whose
    // codes rows of other tables hold too); when unset, the key column's highest.
    std::function<int()> highest;

private:
    int lastId();

    FbConnection &m_connection;
    QString m_table;
    QString m_lastIdSql;
    Statement m_insert;
    std::optional<int> m_last;
};

} // namespace repquib
