/*
 * Compares a table's rows on one computer with the same rows after their transit to another.
 * HeldTable::of reads a side's columns and rows as text, a RowKey names each row, and
 * expectArrivedAsLeft indexes the arrived rows by key, then looks up each row that left and
 * compares it cell by cell.
 */
#include "tests/road/transit.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace repquib::testing::road {

HeldTable HeldTable::of(const Installation &computer, const QString &table, const QString &orderBy)
{
    HeldTable held;
    held.rows = computer.rows(table, orderBy, &held.columns);
    return held;
}

QString HeldTable::cell(const QStringList &row, const QString &column) const
{
    const qsizetype at = columns.indexOf(column);
    EXPECT_GE(at, 0) << column.toStdString() << " is no column";
    // An unknown column fails the test but yields an empty cell, so the other cells are still
    // compared.
    return at >= 0 ? row.value(at) : QString();
}

RowKey keyOfColumns(const QStringList &columns)
{
    // The columns are copied because the key outlives this call. Cells 7 and A give 7|A, so both
    // sides must list their columns in matching order.
    return [columns](const HeldTable &table, const QStringList &row) {
        QStringList cells;
        for (const QString &column : columns)
            cells << table.cell(row, column);
        return cells.join(QLatin1Char('|'));
    };
}

void expectArrivedAsLeft(const QString &table, const HeldTable &left, const RowKey &leftKey, const HeldTable &arrived,
                         const RowKey &arrivedKey, const std::vector<SetOnPurpose> &setOnPurpose)
{
    SCOPED_TRACE(table.toStdString());
    // With no row on the leaving side the loop below would compare nothing and pass.
    EXPECT_FALSE(left.rows.empty());
    EXPECT_EQ(left.columns, arrived.columns) << "both computers' tables have the same columns";
    const auto onPurpose = [&](const QString &key, const QString &column) {
        const QString name = table + QLatin1Char('.') + column;
        return std::any_of(setOnPurpose.begin(), setOnPurpose.end(), [&](const SetOnPurpose &set) {
            return name == QLatin1String(set.column) && (!set.row || key == QLatin1String(set.row));
        });
    };
    QHash<QString, const QStringList *> arrivedRows;
    // Of several arrived rows with one key, the last is kept.
    for (const QStringList &row : arrived.rows)
        arrivedRows.insert(arrivedKey(arrived, row), &row);
    for (const QStringList &row : left.rows) {
        const QString key = leftKey(left, row);
        const QStringList *there = arrivedRows.value(key);
        if (!there) {
            ADD_FAILURE() << "row " << key.toStdString() << " did not arrive";
            continue;
        }
        for (const QString &column : left.columns) {
            if (onPurpose(key, column))
                continue;
            EXPECT_EQ(left.cell(row, column), arrived.cell(*there, column))
                << "row " << key.toStdString() << ", " << column.toStdString();
        }
    }
}

} // namespace repquib::testing::road
