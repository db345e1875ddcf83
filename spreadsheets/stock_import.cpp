#include "spreadsheets/stock_import.h"

#include "data/db_error.h"
#include "data/dmtab.h"
#include "data/statement.h"
#include "orders/order_write.h"
#include "platform/spreadsheet_reader.h"
#include "spreadsheets/column_map.h"
#include "stock/lots.h"

#include <algorithm>

namespace repquib {

namespace {

constexpr int kStockFirstLot = 2;
constexpr int kStockLastLot = 3;
constexpr int kStockTotal = 4;

const std::vector<ColumnMapField> &stockMapFields()
{
    static const std::vector<ColumnMapField> fields{{1, QStringLiteral("Codigo Produto")},
                                                    {2, QStringLiteral("Lote Inicial")},
                                                    {3, QStringLiteral("Lote Final")},
                                                    {4, QStringLiteral("Estoque Produto")}};
    return fields;
}

QString stockLotFailure(const StockLot &lot, const QString &reason)
{
    return QStringLiteral("LOTE %1 DO PRODUTO %2 (LINHA %3 COLUNA %4) NÃO GRAVADO - NENHUM LOTE FOI ALTERADO - %5")
        .arg(lot.lote, lot.codPro)
        .arg(lot.sheetLine)
        .arg(sheetColumnLetters(lot.column), reason);
}

} // namespace

SpreadsheetColumnMap stockColumnMap(TDMTab &dm)
{
    return SpreadsheetColumnMap(dm.DalmorQuib, {QStringLiteral("IMPESTEXC"), QStringLiteral("CODIGO"), QStringLiteral("DESCRCAO"), QString()},
                                stockMapFields(), QStringLiteral("."));
}

StockSheet readStockSheet(const SpreadsheetColumnMap &map, const SpreadsheetGrid &grid, int firstRow)
{
    StockSheet sheet;
    std::vector<StockLot> lots;
    QHash<QString, std::size_t> products;
    const int bound = map.column(kStockLastLot);
    for (int row = std::max(firstRow, 0); row < grid.rowCount(); ++row) {
        const StockLine line = readStockLine(row + 1, grid.rows[static_cast<std::size_t>(row)], bound,
                                             map.cell(grid, kStockTotal, row));
        sheet.reasons << line.reasons;
        lots.insert(lots.end(), line.lots.begin(), line.lots.end());
        if (line.code.trimmed().isEmpty())
            continue; // a blank line names no product
        const auto known = products.constFind(line.code);
        if (known == products.constEnd()) {
            products.insert(line.code, sheet.stocks.size());
            sheet.stocks.emplace_back(line.code, line.estoque);
        } else {
            sheet.stocks[*known].second = line.estoque;
        }
    }
    sheet.lots = mergeStockLots(lots);
    return sheet;
}

StockLotsWritten replaceStockLots(TDMTab &dm, const StockSheet &sheet)
{
    OrderWrite write(dm);
    StockLotsWritten written;
    Statement(dm.DalmorQuib, QStringLiteral("delete from LOTE")).exec();
    Lotes lotes(dm.DalmorQuib);
    Statement makers(dm.DalmorQuibTransFB, QStringLiteral("select distinct COD_LINHA from PRODUTO "
                                                          "where COD_DA_FABRICA = ? order by COD_LINHA"));
    for (const StockLot &lot : sheet.lots.lots) {
        // The lot of each manufacturer with a product of the code, so that its orders take it.
        std::vector<int> suppliers;
        makers.exec({lot.codPro});
        while (makers.next())
            suppliers.push_back(makers.value(0).toInt());
        makers.close();
        if (suppliers.empty())
            suppliers.push_back(kStockLotSupplier);
        for (const int supplier : suppliers) {
            try {
                lotes.inclui(Lote{0, supplier, lot.lote, lot.vencimento, lot.quantidade, lot.codPro, kStockLotInvoice});
            } catch (const DbError &error) {
                throw DbError(stockLotFailure(lot, error.message()));
            }
            ++written.lots;
        }
    }
    Statement stock(dm.DalmorQuibTransFB, QStringLiteral("update PRODUTO set ESTOQUE = ? where COD_DA_FABRICA = ?"));
    for (const auto &[code, estoque] : sheet.stocks) {
        stock.exec({estoque, code});
        if (stock.rowsAffected() == 0)
            written.unknown << code;
    }
    write.commit();
    return written;
}

StockSheetImport::StockSheetImport(TDMTab &dm, const SpreadsheetGrid &grid)
    : m_dm(dm), m_map(std::make_unique<SpreadsheetColumnMap>(stockColumnMap(dm))), m_grid(grid)
{
}

StockSheetImport::~StockSheetImport() = default;

void StockSheetImport::prepare()
{
    m_map->reload();
}

int StockSheetImport::rowCount() const
{
    return m_grid.rowCount();
}

QString StockSheetImport::firstField(int row) const
{
    return m_map->cell(m_grid, 1, row);
}

QString StockSheetImport::startLineNotice() const
{
    return QStringLiteral("POR FAVOR ... INFORME A PARTIR DE QUAL LINHA ESTÁ O PRIMEIRO PRODUTO NA PLANILHA DO EXCEL");
}

QString StockSheetImport::noSheetNotice() const
{
    return QStringLiteral(
        "NÃO FOI SELECIONADA NENHUMA TABELA - OU A LINHA INFORMADA QUE ESTÁ O PRIMEIRO PRODUTO ESTÁ ERRADA");
}

std::optional<SheetRefusal> StockSheetImport::refusal(int firstRow)
{
    // A start line before the sheet would read lines that are not there.
    if (firstRow < 0)
        return SheetRefusal{startLineNotice(), {}};
    // Map rows 2 and 3 must hold a number (0 counts as one).
    int given = 0;
    for (const ColumnMapRow &row : m_map->rows())
        given += (row.number == kStockFirstLot || row.number == kStockLastLot) && !row.column.isNull();
    if (given < 2)
        return SheetRefusal{kStockMapIncomplete, {}};
    m_sheet = readStockSheet(*m_map, m_grid, firstRow);
    if (!m_sheet.reasons.isEmpty())
        return SheetRefusal{kStockSheetRefused, m_sheet.reasons};
    return std::nullopt;
}

QStringList StockSheetImport::importLine(int row, const std::function<void(const QString &)> &caption)
{
    // The lines were read by the check; the run shows them passing.
    if (caption)
        caption(m_grid.cell(row, 0));
    return {};
}

void StockSheetImport::finish()
{
    m_written = replaceStockLots(m_dm, m_sheet);
}

QStringList StockSheetImport::closingLines() const
{
    QStringList lines;
    for (const StockLot &lot : m_sheet.lots.repeated)
        lines << stockRepeatedLotLine(lot);
    for (const QString &code : m_written.unknown)
        lines << QStringLiteral("PRODUTO %1 NÃO CADASTRADO - SEUS LOTES FORAM GRAVADOS").arg(code);
    lines << QStringLiteral("LOTES GRAVADOS: %1").arg(m_written.lots);
    return lines;
}

QString StockSheetImport::doneNotice() const
{
    return kStockDone;
}

} // namespace repquib
