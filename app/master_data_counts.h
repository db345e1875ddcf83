#pragma once

#include "app/own_accounts.h"

#include <QString>

#include <vector>

namespace repquib {

class FbConnection;

// The rows of one table of the master-data database: this computer's, and those of the central
// office's copy that replaces the database whole.
struct MasterDataCount {
    QString table;
    QString what; // as the user calls it ("PRODUTOS")
    qint64 here = 0;
    qint64 central = 0;
    qint64 kept = 0;  // rows of this computer the central office's copy takes (its accounts, its last order number)
    qint64 added = 0; // of those, the ones it did not hold at all

    qint64 after() const { return central + added; }
};

// Counts the rows of every table of the master-data database on this computer (its connection)
// and in a copy of it (a file, opened on a connection of its own), with the accounts of this
// computer the copy keeps; the tables empty in both are left out. Throws DbError.
std::vector<MasterDataCount> countMasterDataRows(FbConnection &here, const QString &centralCopy,
                                                 const AccountsKept &kept = {});

// Asked before the central office's master data replace this computer's: what goes, table by
// table, with how many rows each side holds and those of this computer that stay. Only Yes lets
// it.
QString masterDataReplacementQuestion(const std::vector<MasterDataCount> &counts);
// Told once they did: what was replaced, table by table.
QString masterDataReplacedNotice(const std::vector<MasterDataCount> &counts);

} // namespace repquib
