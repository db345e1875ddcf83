#pragma once

#include "spreadsheets/sheet_import_run.h"
#include "spreadsheets/stock_line.h"

#include <QHash>

#include <memory>

namespace repquib {

class SpreadsheetColumnMap;
class TDMTab;
struct SpreadsheetGrid;

// The column map of the stock import (IMPESTEXC): product code, first and last lot
// column, total stock; "." for a field without a usable column.
SpreadsheetColumnMap stockColumnMap(TDMTab &dm);

// What a stock sheet gives: every lot (one per lot number and product) and each
// product's stock, or the reasons it cannot be imported.
struct StockSheet {
    StockLots lots;
    std::vector<std::pair<QString, double>> stocks; // by factory code, in sheet order (a later line wins)
    QStringList reasons;
};
// Reads the grid rows from firstRow to the last through the map's rows 3 (the group
// bound) and 4 (the total stock).
StockSheet readStockSheet(const SpreadsheetColumnMap &map, const SpreadsheetGrid &grid, int firstRow);

// A factory code that products of several manufacturers have: its lots were written once,
// for all of them, and its stock on the first manufacturer's product.
struct StockSharedCode {
    QString code;
    QStringList manufacturers; // "code - name", by code
};

// What replacing the lots wrote: the lots (one per lot of the sheet), the factory codes no
// product has, and those of several manufacturers.
struct StockLotsWritten {
    int lots = 0;
    QStringList unknown;
    std::vector<StockSharedCode> shared; // in the sheet's order
};

// Replaces every lot by the sheet's (invoice "IMP.EXC") and sets the products' stock, in
// one transaction on each database, committed together. Each lot of the sheet is written
// once: under the manufacturer of its product when one manufacturer alone has a product of
// its factory code; otherwise (a code of several manufacturers, or of none) as the agency's
// own (supplier 1), which serves the orders of every manufacturer. A factory code's stock is
// likewise set once: on the first of its products by key (the lowest manufacturer first),
// the other products of the code holding none, so that one stock is not counted twice.
// Throws DbError, naming the lot that failed; nothing has changed then.
StockLotsWritten replaceStockLots(TDMTab &dm, const StockSheet &sheet);
inline const QString kStockLotInvoice = QStringLiteral("IMP.EXC");
constexpr int kStockLotSupplier = 1;

// The closing line of a factory code of several manufacturers.
QString stockSharedCodeLine(const StockSharedCode &shared);

// The stock import: the whole sheet and the map are checked before anything changes,
// then every lot is replaced and the products' stocks set at the end of the run.
class StockSheetImport : public SheetLineImport {
public:
    StockSheetImport(TDMTab &dm, const SpreadsheetGrid &grid);
    ~StockSheetImport() override;

    void prepare() override;
    int rowCount() const override;
    QString firstField(int row) const override;
    QStringList importLine(int row, const std::function<void(const QString &)> &caption) override;
    QStringList closingLines() const override;
    QString startLineNotice() const override;
    QString noSheetNotice() const override;
    std::optional<SheetRefusal> refusal(int firstRow) override;
    void finish() override;
    QString doneNotice() const override;

private:
    TDMTab &m_dm;
    std::unique_ptr<SpreadsheetColumnMap> m_map;
    const SpreadsheetGrid &m_grid;
    StockSheet m_sheet;
    StockLotsWritten m_written;
};

inline const QString kStockDone = QStringLiteral("PROCESSO EFETIVADO COM SUCESSO!!");
inline const QString kStockMapIncomplete =
    QStringLiteral("INFORME NO MAPA AS COLUNAS DO LOTE INICIAL E DO LOTE FINAL - NENHUM LOTE FOI ELIMINADO");
inline const QString kStockSheetRefused =
    QStringLiteral("A PLANILHA TEM ERROS (VEJA A LISTA) - NENHUM LOTE FOI ELIMINADO");

} // namespace repquib
