/*
 * Measures values against the schema's column definitions: texts by their number of characters,
 * amounts by the range of a 64-bit fixed-point number. refuseOverlongText joins the text pieces:
 * findOverlongText walks the values until fitsColumn rejects one, and the misfit becomes a DbError
 * carrying the user's message.
 */
#include "data/column_widths.h"

#include "data/db_error.h"
#include "data/schema.h"

#include <cmath>

namespace repquib {

int columnWidth(const TableDef &table, const QString &column)
{
    const ColumnDef *def = table.column(column);
    return def && def->type == ColumnType::Varchar ? def->size : 0;
}

int columnWidth(const QString &table, const QString &column)
{
    for (const TableDef &t : schemaTables()) {
        if (t.name.compare(table, Qt::CaseInsensitive) == 0)
            return columnWidth(t, column);
    }
    return 0;
}

namespace {

// The engine counts characters, not UTF-16 units.
qsizetype characters(const QString &text)
{
    return text.toUcs4().size();
}

} // namespace

bool fitsColumn(const ColumnDef &column, const QVariant &value)
{
    if (column.type != ColumnType::Varchar || value.typeId() != QMetaType::QString)
        return true;
    const QString text = value.toString();
    // A text has at least as many UTF-16 units as characters, so the cheap size settles most cases
    // and only a longer one is converted. Three emoji in a column of width 3 are 6 units but 3
    // characters, and fit.
    return text.size() <= column.size || characters(text) <= column.size;
}

bool fitsFixedPoint(const ColumnDef &column, double value)
{
    // For these two types the scaled limit lies just under 2^63 (about 9.223e18), so amounts from
    // 9.2e14 on are refused, as are NaN and the infinities.
    if (column.type != ColumnType::Money && column.type != ColumnType::Decimal)
        return true;
    // The engine keeps numeric(18,4) as an integer of ten-thousandths.
    return std::isfinite(value) && std::fabs(value) * 10000.0 < 9.2e18;
}

std::optional<OverlongText> findOverlongText(const TableDef &table, const QVariantMap &values)
{
    for (auto it = values.cbegin(); it != values.cend(); ++it) {
        const ColumnDef *column = table.column(it.key());
        if (column && !fitsColumn(*column, it.value()))
            return OverlongText{it.key(), column->size, static_cast<int>(characters(it.value().toString()))};
    }
    return std::nullopt;
}

QString fieldWidthMessage(const QString &field, int width)
{
    return QStringLiteral("O campo %1 aceita no máximo %2 %3.")
        .arg(field)
        .arg(width)
        .arg(width == 1 ? QStringLiteral("caractere") : QStringLiteral("caracteres"));
}

QString overlongTextMessage(const QString &field, int width)
{
    return fieldWidthMessage(field, width) + QStringLiteral("\nNada foi gravado.");
}

void refuseOverlongText(const TableDef &table, const QVariantMap &values)
{
    if (const std::optional<OverlongText> overlong = findOverlongText(table, values))
        throw DbError(overlongTextMessage(overlong->column, overlong->width));
}

} // namespace repquib
