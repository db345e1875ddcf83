#pragma once

#include "spreadsheets/product_line.h"
#include "spreadsheets/sheet_import_run.h"

#include <compare>
#include <map>
#include <memory>
#include <optional>
#include <utility>

namespace repquib {

class FbConnection;
class SpreadsheetColumnMap;
class TDMTab;
struct SpreadsheetGrid;

// The column map of the product import (IMPPROEXC) of one represented manufacturer: the
// 28 product fields, one blank for a field without a usable column.
SpreadsheetColumnMap productColumnMap(TDMTab &dm, int manufacturer);
// Deletes the manufacturer's map ("Limpa dados"); its default rows come back, without
// columns, the next time they are made.
void clearProductColumnMap(TDMTab &dm, int manufacturer);

// The map's ranges of prices, sizes and colours.
ProductRanges productRanges(const SpreadsheetColumnMap &map);
// The texts of a grid row (0 = worksheet line 1) through the map and its ranges.
ProductLineCells readProductCells(const SpreadsheetColumnMap &map, const ProductRanges &ranges,
                                  const SpreadsheetGrid &grid, int row);

// What a run imports under: the manufacturer, the class and the collection chosen, and
// whether a line whose code is already the manufacturer's makes a further product (Ig).
struct ProductImportTarget {
    int manufacturer = 0;
    int classe = 0;
    QString collection; // empty: any collection, and ".." written
    bool newWhenCodeExists = false;
};

// The key of a product of the catalogue; keys order as the catalogue lists them.
struct ProductRowKey {
    int codLinha = 0;
    int codClasse = 0;
    int seqUsuario = 0;
    auto operator<=>(const ProductRowKey &) const = default;
};

// The products of the master-data database as one run of the import finds and writes them
// under its target.
class ProductImportStore {
public:
    ProductImportStore(FbConnection &master, ProductImportTarget target)
        : m_master(master), m_target(std::move(target))
    {
    }

    // The first product, in key order, with this factory code of the manufacturer (any
    // manufacturer for 0) and, when one is given, of the collection, whatever its class.
    std::optional<ProductRowKey> find(const QString &code);

    struct Written {
        ProductRowKey key;
        bool inserted = false;
    };
    // Writes a product with its prices, sizes and colours in one transaction: a new one
    // under the next free sequence of the manufacturer and class, or the one found by
    // its code updated (keeping its key, collection, size grid, stock, purchase and minimum
    // prices, every field the map names no column for, and the prices, sizes or colours whose
    // range it does not map). A new
    // product's balance is its code's (data/code_stock.h): it holds that less the code's other
    // products' stock.
    // The product's earlier prices, sizes or colours go first where the line gives them. Throws
    // DbError; nothing is kept then.
    Written write(const ImportedProduct &product);

private:
    int nextSequence();
    void insert(const ImportedProduct &product, const ProductRowKey &key);
    void update(const ImportedProduct &product, const ProductRowKey &key);
    void replaceDetails(const ImportedProduct &product, const ProductRowKey &key, bool inserted);

    FbConnection &m_master;
    const ProductImportTarget m_target;
    // Where the search for the next new product's sequence starts: read from the catalogue
    // for the run's first new product, then one above the last one the run wrote.
    std::optional<int> m_sequenceFrom;
};

// The line step of the product import: a "FIM" line ends the block, a line left out is
// listed with its reasons, any other becomes a new or an updated product with its
// details; a product the database refuses is listed with the reason and the run goes on.
class ProductSheetImport : public SheetLineImport {
public:
    ProductSheetImport(TDMTab &dm, const SpreadsheetGrid &grid, const ProductImportTarget &target);
    ~ProductSheetImport() override;

    void prepare() override;
    int rowCount() const override;
    QString firstField(int row) const override;
    QStringList importLine(int row, const std::function<void(const QString &)> &caption) override;
    QString startLineNotice() const override;
    QString noSheetNotice() const override;
    std::optional<SheetRefusal> refusal(int firstRow) override;
    std::optional<SheetBlockEnd> blockEnd() const override { return m_blockEnd; }
    QStringList closingLines() const override;

    int inserted() const { return m_inserted; }
    int updated() const { return m_updated; }
    int leftOut() const { return m_leftOut; }

private:
    std::unique_ptr<SpreadsheetColumnMap> m_map;
    ProductImportStore m_store;
    const SpreadsheetGrid &m_grid;
    ProductRanges m_ranges;
    std::optional<SheetBlockEnd> m_blockEnd;
    int m_inserted = 0;
    int m_updated = 0;
    int m_leftOut = 0;
    int m_firstLine = 0; // the sheet lines the run read, "FIM" left out; 0 before the first
    int m_lastLine = 0;
};

inline const QString kProductNextBlock = QStringLiteral("VEJA O PROXIMO PROCESSO (COLEÇÃO OU CLASSE)");
QString productNotStoredLine(int sheetLine, const QString &code, const QString &reason);
// The line that closes a run (or a block): the sheet lines it read (so that the run of the next
// block says its own), the products written, new and changed, and the lines left out.
QString productRunCountLine(int firstLine, int lastLine, int inserted, int updated, int leftOut);
// What the map grid says after the rows whose number is itself the value: a sheet line
// (the price titles) or a sheet column (where the prices, sizes and colours begin and end).
std::map<int, QString> productMapNotes();

} // namespace repquib
