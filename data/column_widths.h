#pragma once

#include <QString>
#include <QVariantMap>

#include <optional>

namespace repquib {

struct ColumnDef;
struct TableDef;

// The width in characters of a text column of the schema; 0 for a column without one
// (numbers, dates, memos) and for a name the schema does not know.
int columnWidth(const QString &table, const QString &column);
int columnWidth(const TableDef &table, const QString &column);

// False when the value is a text longer than the column's width.
bool fitsColumn(const ColumnDef &column, const QVariant &value);

// False when the value is an amount beyond what a fixed-point column (four decimals in 64 bits)
// holds; true for every other column.
bool fitsFixedPoint(const ColumnDef &column, double value);

// A text longer than its column.
struct OverlongText {
    QString column;
    int width = 0;
    int length = 0;
};

// The first value (by column) whose text does not fit its column, if any.
std::optional<OverlongText> findOverlongText(const TableDef &table, const QVariantMap &values);

// What the user is told when a text does not fit a field ("O campo X aceita no máximo N
// caracteres."), and, when a save finds one, that nothing was written.
QString fieldWidthMessage(const QString &field, int width);
QString overlongTextMessage(const QString &field, int width);

// Throws DbError(overlongTextMessage) naming the column of the first value that does
// not fit; the caller then writes nothing.
void refuseOverlongText(const TableDef &table, const QVariantMap &values);

} // namespace repquib
