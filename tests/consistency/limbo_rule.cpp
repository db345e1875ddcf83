/*
 * Turns each transaction that a two-database commit left prepared but unresolved into a finding
 * under its database's file name.
 */
#include "tests/consistency/consistency_rules.h"

#include "data/limbo_transactions.h"

namespace repquib::testing {

bool checkLimbo(const std::vector<CheckedDatabase> &databases, ConsistencyFindings &findings)
{
    bool none = true;
    for (const CheckedDatabase &database : databases) {
        for (const qint64 transaction : limboTransactions(*database.connection)) {
            // The loop goes on after the first one, so a false result comes with a finding for
            // every transaction listed, across all the databases.
            none = false;
            findings.add(QStringLiteral("a transaction in limbo"), databaseFileName(database.database),
                         QStringLiteral("transaction %1").arg(transaction),
                         QStringLiteral("prepared in a commit over two databases, neither committed nor rolled back"));
        }
    }
    return none;
}

} // namespace repquib::testing
