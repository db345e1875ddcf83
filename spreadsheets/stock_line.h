#pragma once

#include <QDate>
#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

namespace repquib {

// A lot group of a stock line: lot number, expiry date and quantity of a product.
struct StockLot {
    QString lote;
    QDate vencimento;
    double quantidade = 0;
    QString codPro;     // the product's factory code
    int sheetLine = 0;
    int column = 0;     // the worksheet column of the lot number (A = 1)
};

// A stock line read: the product's factory code, its lots, the stock it gets, and the
// reasons that refuse the run.
struct StockLine {
    QString code;
    std::vector<StockLot> lots;
    double estoque = 0;
    // False when the map names neither a lot group nor the total-stock column: the line
    // carries no stock, and its product keeps the stock it holds.
    bool givesStock = true;
    QStringList reasons;
};

// Reads a worksheet line of the stock import. cells: the grid row (column A, the
// product's factory code, first); groupBound: the zero-based column that ends the lot
// groups (map row 3): groups of three cells start at column C (2, 5, 8 ... while not
// above groupBound); totalText: the line's total-stock cell. A group with a lot number
// gives a lot whose date must read as a date; every group's quantity counts, with a lot
// number or without. Quantities read by sheetNumber; an empty cell is 0, another
// that is not a number is a reason. The stock is the sum of the quantities or, when that
// is 0, the total-stock cell ("." and empty read 0); totalText is none when the map names no
// column for it, and a line without groups then gives no stock.
StockLine readStockLine(int sheetLine, const QStringList &cells, int groupBound, const std::optional<QString> &totalText);

// The expiry date of a lot as the sheet writes it: dd/mm/yyyy (also d/m/yyyy).
QDate stockLotDate(const QString &text);

// The lots of a whole sheet, one per lot number and product: a lot repeated for the same
// product adds its quantities (the later date holds) and is named in `repeated`; the same
// lot number of two products gives two lots.
struct StockLots {
    std::vector<StockLot> lots;
    std::vector<StockLot> repeated;
};
StockLots mergeStockLots(const std::vector<StockLot> &lots);

QString stockBadDateLine(int sheetLine, int column, const QString &lote, const QString &text);
QString stockNotANumberLine(int sheetLine, int column, const QString &text);
QString stockRepeatedLotLine(const StockLot &lot);

} // namespace repquib
