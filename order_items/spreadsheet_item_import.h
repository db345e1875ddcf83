#pragma once

#include "order_items/order_context.h"
#include "spreadsheets/column_map.h"
#include "spreadsheets/sheet_import_texts.h"

#include <QString>
#include <QStringList>

#include <array>
#include <functional>

namespace repquib {

class TDMTab;
struct SpreadsheetGrid;

// The item values a spreadsheet line gives, numbered as the column map numbers them.
enum ImportValue { ImportCodigo = 1, ImportQuantidade, ImportPreco, ImportIpi, ImportSubTri };
inline constexpr int kImportValues = 5;

// The column map of the item import (IMPPEDEXC, local database): which sheet column
// (1 = A, 0 = not read) holds each of the five item values.
class ItemImportColumnMap : public SpreadsheetColumnMap {
public:
    explicit ItemImportColumnMap(TDMTab &dm);

    // The column of each value, index 0 for CAMPO 1; 0 for a missing row or an empty column.
    std::array<int, kImportValues> columns();

    static QString valueName(int campo); // "CODIGO", "QUANTIDADE", ...
};

// The cell of one value in a grid row: "." when the value has no column or the row
// lies outside the sheet; the empty text for a column past the sheet's last.
QString mappedCell(const SpreadsheetGrid &grid, const std::array<int, kImportValues> &columns, int value, int row);

struct ItemImportResult {
    bool started = false;   // false: the start line or the sheet was refused (messages hold why)
    QStringList messages;   // in the order they arose
    int saved = 0;          // items written
    QString error;          // the database error that stopped the import; the items saved before stay
};

// "PROCESSA": one order item per sheet line from the start line to the last,
// each saved by the item save; a line that cannot be saved says why and the
// import goes on; a database error stops it with the items saved until then.
// An empty IPI or ST cell (or 0) takes the product's percentage; each price, IPI
// and ST cell of a line that holds something other than a number, or a price of 0,
// is listed with its line and value, and the line is not imported.
// Sheet values are compared as values, never put into SQL.
class SpreadsheetItemImport {
public:
    SpreadsheetItemImport(TDMTab &dm, OrderContext order);

    // progress is called with each line's product code before the line is handled.
    ItemImportResult run(const SpreadsheetGrid &grid, const QString &startLine,
                         const std::function<void(const QString &)> &progress = {});

private:
    void importLines(const SpreadsheetGrid &grid, const std::array<int, kImportValues> &columns, int first,
                     const std::function<void(const QString &)> &progress, ItemImportResult &result);

    TDMTab &m_dm;
    OrderContext m_order;
};

} // namespace repquib
