#pragma once

#include "tests/road/installation.h"

#include <QHash>
#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

namespace repquib::testing::road {

// A table as one computer holds it: every column its database has, in table order, and the
// rows with each cell as text (Installation::rows).
struct HeldTable {
    QStringList columns;
    std::vector<QStringList> rows;

    static HeldTable of(const Installation &computer, const QString &table, const QString &orderBy);
    // The cell of a column in a row.
    QString cell(const QStringList &row, const QString &column) const;
};

// A column that a step of the road sets on purpose, so that it does not arrive as it left,
// with the reason in words; in every row, or in the one row of that key where it left.
struct SetOnPurpose {
    const char *column; // TABLE.COLUMN
    const char *reason;
    const char *row = nullptr;
};

// What names a row on each side of a transit: the same row has the same key on both.
using RowKey = std::function<QString(const HeldTable &table, const QStringList &row)>;

// Every row that left is there on arrival, and every column of it holds what it left with,
// but those set on purpose. The rows are matched by their keys, each side by its own rule.
void expectArrivedAsLeft(const QString &table, const HeldTable &left, const RowKey &leftKey, const HeldTable &arrived,
                         const RowKey &arrivedKey, const std::vector<SetOnPurpose> &setOnPurpose);

// A key made of the cells of some columns.
RowKey keyOfColumns(const QStringList &columns);

} // namespace repquib::testing::road
