#pragma once

#include <QString>
#include <QVariant>

#include <optional>
#include <vector>

namespace repquib {

class FbConnection;
struct SpreadsheetGrid;

// One importable field of a column map: its number and the label of its default row.
struct ColumnMapField {
    int number = 0;
    QString label;
};

// Where a column map is kept: its table, the names of its number and label columns and,
// for a map kept per represented manufacturer, the column of the manufacturer.
struct ColumnMapTable {
    QString table;
    QString numberColumn;
    QString labelColumn;
    QString ownerColumn; // empty: the table holds one map
};

// A row of a column map as stored: a null column maps nothing.
struct ColumnMapRow {
    int number = 0;
    QString label;
    QVariant column;
};

// A column map of a spreadsheet import: for each importable field, the worksheet column
// (A = 1) that holds it. Rows are kept in a table of the database, one per field; the
// default rows come back, without a column, whenever they are missing, and rows already
// there are never changed by it. Every value is bound; the table and column names are
// the map's own.
class SpreadsheetColumnMap {
public:
    // placeholder: what a field without a usable column reads as ("." or " ").
    SpreadsheetColumnMap(FbConnection &connection, ColumnMapTable table, std::vector<ColumnMapField> fields,
                         QString placeholder, std::optional<int> owner = std::nullopt);

    // Adds the default rows that are missing, in one transaction.
    void ensureRows();
    // The stored rows, by number.
    std::vector<ColumnMapRow> rows() const;
    // Stores a field's column; a null value leaves the field unmapped.
    void setColumn(int number, const QVariant &column);
    // Deletes a field's row; ensureRows() brings it back, without a column.
    void removeRow(int number);

    // Reads the stored columns for cell().
    void reload();
    // The column read by reload(); 0 for a field without a row or a column.
    int column(int number) const;
    // The text of the cell the field's column holds on a grid row (0 = worksheet line 1):
    // the placeholder for a field without a row, without a column or with one below 1,
    // and for a row before the first; the empty text for a cell beyond the used range.
    QString cell(const SpreadsheetGrid &grid, int number, int row) const;

    const QString &placeholder() const { return m_placeholder; }
    const std::vector<ColumnMapField> &fields() const { return m_fields; }
    // The label of a default row; empty for a number the map does not have.
    QString label(int number) const;

private:
    QString ownerCondition() const;
    QVariantList withOwner(QVariantList values) const;

    FbConnection &m_connection;
    ColumnMapTable m_table;
    std::vector<ColumnMapField> m_fields;
    QString m_placeholder;
    std::optional<int> m_owner;
    std::vector<int> m_columns; // by number; 0 unmapped
};

// The letters of a worksheet column as the sheet names it (1 = "A", 27 = "AA").
QString sheetColumnLetters(int column);

// The words an import lists for a cell longer than the column that stores it:
// LINHA n COLUNA X - "text" TEM MAIS DE n CARACTERES.
QString sheetTooLongText(int sheetLine, int column, const QString &text, int width);

} // namespace repquib
