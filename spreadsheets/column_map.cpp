/*
 * Keeps the link between import fields and worksheet columns in a database table, and reads cells
 * through it. ensureRows, rows, setColumn and removeRow work on the table, while column and cell
 * answer from m_columns, which reload fills. A change made by setColumn or removeRow therefore
 * reaches cell only after the next reload. One set of statements serves tables with and without an
 * owner column, through ownerCondition and withOwner.
 */
#include "spreadsheets/column_map.h"

#include "data/fb_connection.h"
#include "data/statement.h"
#include "platform/spreadsheet_reader.h"

namespace repquib {

SpreadsheetColumnMap::SpreadsheetColumnMap(FbConnection &connection, ColumnMapTable table,
                                           std::vector<ColumnMapField> fields, QString placeholder,
                                           std::optional<int> owner)
    : m_connection(connection), m_table(std::move(table)), m_fields(std::move(fields)),
      m_placeholder(std::move(placeholder)), m_owner(owner)
{
}

// The owner's "?" is the last one in each condition, matching withOwner, which appends the owner
// after the other values. The two must change together.
QString SpreadsheetColumnMap::ownerCondition() const
{
    return m_owner ? QStringLiteral(" and %1 = ?").arg(m_table.ownerColumn) : QString();
}

QVariantList SpreadsheetColumnMap::withOwner(QVariantList values) const
{
    if (m_owner)
        values << *m_owner;
    return values;
}

QString SpreadsheetColumnMap::label(int number) const
{
    for (const ColumnMapField &field : m_fields) {
        if (field.number == number)
            return field.label;
    }
    return {};
}

void SpreadsheetColumnMap::ensureRows()
{
    const QString &t = m_table.table;
    FbTransaction transaction(m_connection);
    Statement exists(m_connection, QStringLiteral("select count(*) from %1 where %2 = ?%3")
                                       .arg(t, m_table.numberColumn, ownerCondition()));
    const QString insertSql =
        m_owner ? QStringLiteral("insert into %1 (%2, %3, %4) values (?, ?, ?)")
                      .arg(t, m_table.numberColumn, m_table.labelColumn, m_table.ownerColumn)
                : QStringLiteral("insert into %1 (%2, %3) values (?, ?)").arg(t, m_table.numberColumn, m_table.labelColumn);
    Statement insert(m_connection, insertSql);
    for (const ColumnMapField &field : m_fields) {
        const bool missing = exists.scalar(withOwner({field.number})).toInt() == 0;
        // The same prepared count runs again for the next field, so its result is closed first.
        exists.close();
        if (missing)
            insert.exec(withOwner({field.number, field.label}));
    }
    transaction.commit();
}

std::vector<ColumnMapRow> SpreadsheetColumnMap::rows() const
{
    const QString owner = m_owner ? QStringLiteral(" where %1 = ?").arg(m_table.ownerColumn) : QString();
    Statement select(m_connection, QStringLiteral("select %1, %2, COLUNANOEXCEL from %3%4 order by %1")
                                       .arg(m_table.numberColumn, m_table.labelColumn, m_table.table, owner));
    select.exec(withOwner({}));
    std::vector<ColumnMapRow> rows;
    while (select.next())
        rows.push_back({select.value(0).toInt(), select.value(1).toString(), select.value(2)});
    return rows;
}

void SpreadsheetColumnMap::setColumn(int number, const QVariant &column)
{
    // A value that is no number is stored as 0, which cell treats like an unmapped field.
    const QVariant stored = column.isNull() ? QVariant() : QVariant(column.toInt());
    Statement(m_connection, QStringLiteral("update %1 set COLUNANOEXCEL = ? where %2 = ?%3")
                                .arg(m_table.table, m_table.numberColumn, ownerCondition()))
        .exec(withOwner({stored, number}));
}

void SpreadsheetColumnMap::removeRow(int number)
{
    Statement(m_connection,
              QStringLiteral("delete from %1 where %2 = ?%3").arg(m_table.table, m_table.numberColumn, ownerCondition()))
        .exec(withOwner({number}));
}

void SpreadsheetColumnMap::reload()
{
    m_columns.clear();
    for (const ColumnMapRow &row : rows()) {
        // The number is used as an index into m_columns: a negative one would be out of range, and
        // a huge one would make the vector grow to match.
        if (row.number < 0 || row.number > 100000)
            continue;
        // Numbers skipped between rows are filled with 0, so gaps read as unmapped.
        if (static_cast<int>(m_columns.size()) <= row.number)
            m_columns.resize(static_cast<std::size_t>(row.number) + 1, 0);
        m_columns[static_cast<std::size_t>(row.number)] = row.column.isNull() ? 0 : row.column.toInt();
    }
}

int SpreadsheetColumnMap::column(int number) const
{
    if (number < 0 || number >= static_cast<int>(m_columns.size()))
        return 0;
    return m_columns[static_cast<std::size_t>(number)];
}

QString SpreadsheetColumnMap::cell(const SpreadsheetGrid &grid, int number, int row) const
{
    const int mapped = column(number);
    if (mapped < 1 || row < 0)
        return m_placeholder;
    // The map counts columns from 1, the grid from 0.
    return grid.cell(row, mapped - 1);
}

QString sheetColumnLetters(int column)
{
    QString letters;
    // There is no zero digit, hence the "- 1" in both steps. For 28, 27 % 26 = 1 gives "B" and 27
    // / 26 = 1 leaves "A", so "AB"; 26 gives "Z" and stops. A column below 1 gives an empty text.
    while (column > 0) {
        const int digit = (column - 1) % 26;
        letters.prepend(QLatin1Char(static_cast<char>('A' + digit)));
        column = (column - 1) / 26;
    }
    return letters;
}

QString sheetTooLongText(int sheetLine, int column, const QString &text, int width)
{
    return QStringLiteral("LINHA %1 COLUNA %2 - \"%3\" TEM MAIS DE %4 CARACTERES")
        .arg(sheetLine)
        .arg(sheetColumnLetters(column), text)
        .arg(width);
}

} // namespace repquib
