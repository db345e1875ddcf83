/*
 * Turns a worksheet into the whole content of the lot table and the stock of its products, in two
 * phases. refusal() reads every line into m_sheet through readStockSheet and reports what forbids
 * the run before a row is written. finish() hands the same m_sheet to replaceStockLots, which
 * deletes, inserts and updates under one OrderWrite. The result, m_written, is what closingLines()
 * reports, so the code needs the order prepare, refusal, finish, closingLines.
 */
#include "spreadsheets/stock_import.h"

#include "data/db_error.h"
#include "data/dmtab.h"
#include "data/statement.h"
#include "orders/order_write.h"
#include "platform/spreadsheet_reader.h"
#include "spreadsheets/column_map.h"
#include "stock/lots.h"

#include <algorithm>
#include <map>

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

// The manufacturers with a product of a factory code, "code - name" by code.
class CodeMakers {
public:
    explicit CodeMakers(FbConnection &master)
        : m_select(master, QStringLiteral("select distinct P.COD_LINHA, R.NOME from PRODUTO P "
                                          "left join REPRES R on R.CODIGO = P.COD_LINHA "
                                          "where P.COD_DA_FABRICA = ? order by P.COD_LINHA"))
    {
    }

    // Asks the database once per code and keeps the answer, an empty list included, so the second
    // loop of replaceStockLots needs no new query for a code its first loop met. The returned
    // reference stays valid while other codes are added, because std::map does not move its
    // elements.
    const std::vector<std::pair<int, QString>> &of(const QString &code)
    {
        auto found = m_known.find(code);
        if (found != m_known.end())
            return found->second;
        std::vector<std::pair<int, QString>> makers;
        m_select.exec({code});
        while (m_select.next())
            makers.emplace_back(m_select.value(0).toInt(), m_select.value(1).toString());
        m_select.close();
        return m_known.emplace(code, std::move(makers)).first->second;
    }

private:
    Statement m_select;
    std::map<QString, std::vector<std::pair<int, QString>>> m_known;
};

// The stock of a factory code, counted once: the first of the code's products by key (the
// lowest manufacturer first) holds it, every other product of the code holds none, so that a
// sum over the products of several manufacturers counts the pieces once. The code's products
// are those the catalogue sums its stock over (data/code_stock.h): a code with a trailing
// blank is another.
class CodeStock {
public:
    // The equals sign ignores trailing blanks, so "AB1" would also find "AB1 "; comparing the
    // lengths, 3 against 4, keeps the two codes apart.
    explicit CodeStock(FbConnection &master)
        : m_products(master, QStringLiteral("select COD_LINHA, COD_CLASSE, SEQ_USUARIO from PRODUTO where COD_DA_FABRICA = ? "
                                            "and char_length(COD_DA_FABRICA) = ? "
                                            "order by COD_LINHA, COD_CLASSE, SEQ_USUARIO")),
          m_none(master, QStringLiteral("update PRODUTO set ESTOQUE = 0 where COD_DA_FABRICA = ? "
                                        "and char_length(COD_DA_FABRICA) = ?")),
          m_holder(master, QStringLiteral("update PRODUTO set ESTOQUE = ? where COD_LINHA = ? and COD_CLASSE = ? "
                                          "and SEQ_USUARIO = ?"))
    {
    }

    // False, changing nothing, when no product has the code.
    bool set(const QString &code, double estoque)
    {
        const QVariantList codeValues{code, static_cast<int>(code.size())};
        m_products.exec(codeValues);
        if (!m_products.next())
            return false;
        // The key is copied out here because the next() below moves off the first row.
        const QVariantList holder{estoque, m_products.value(0), m_products.value(1), m_products.value(2)};
        const bool others = m_products.next();
        m_products.close();
        // Zeroing covers the holder too, so it must come before the holder's update. With a stock
        // of 15 and products of manufacturers 3 and 7, both go to 0 and then the product of 3 gets
        // 15; in the other order the 15 would be lost. A single product needs only the second
        // update.
        if (others)
            m_none.exec(codeValues);
        m_holder.exec(holder);
        return true;
    }

private:
    Statement m_products;
    Statement m_none;
    Statement m_holder;
};

} // namespace

QString stockSharedCodeLine(const StockSharedCode &shared)
{
    return QStringLiteral("PRODUTO %1 É DE %2 REPRESENTADAS (%3): SEUS LOTES FORAM GRAVADOS UMA VEZ, PARA TODAS, "
                          "E SEU ESTOQUE NO PRODUTO DA %4 - SEPARE-OS NA MANUTENÇÃO DE LOTES (097) SE PRECISAR")
        .arg(shared.code)
        .arg(shared.manufacturers.size())
        .arg(shared.manufacturers.join(QStringLiteral("; ")), shared.manufacturers.value(0));
}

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
    // readStockLine tells an empty cell from no column at all: on a map without lot groups, an
    // empty cell gives a stock of 0, while no column leaves the product's stock alone.
    const bool totalNamed = map.column(kStockTotal) > 0;
    for (int row = std::max(firstRow, 0); row < grid.rowCount(); ++row) {
        const StockLine line =
            readStockLine(row + 1, grid.rows[static_cast<std::size_t>(row)], bound,
                          totalNamed ? std::optional<QString>(map.cell(grid, kStockTotal, row)) : std::nullopt);
        // Reasons are gathered from the whole sheet instead of stopping at the first, so that one
        // run lists them together.
        sheet.reasons << line.reasons;
        lots.insert(lots.end(), line.lots.begin(), line.lots.end());
        if (line.code.trimmed().isEmpty() || !line.givesStock)
            continue; // a blank line names no product; a line without stock leaves it as it is
        const auto known = products.constFind(line.code);
        if (known == products.constEnd()) {
            products.insert(line.code, sheet.stocks.size());
            sheet.stocks.emplace_back(line.code, line.estoque);
        } else {
            sheet.stocks[*known].second = line.estoque;
        }
    }
    // Merged only after the loop, since a lot may be repeated on a distant line.
    sheet.lots = mergeStockLots(lots);
    return sheet;
}

StockLotsWritten replaceStockLots(TDMTab &dm, const StockSheet &sheet)
{
    // Opened before the first statement so that the deletion below belongs to it; an exception on
    // the way skips commit() at the end.
    OrderWrite write(dm);
    StockLotsWritten written;
    Statement(dm.DalmorQuib, QStringLiteral("delete from LOTE")).exec();
    Lotes lotes(dm.DalmorQuib);
    CodeMakers makers(dm.DalmorQuibTransFB);
    for (const StockLot &lot : sheet.lots.lots) {
        const std::vector<std::pair<int, QString>> &ofCode = makers.of(lot.codPro);
        // A code of manufacturer 12 alone gives supplier 12; a code of both 12 and 40, or of no
        // product, gives kStockLotSupplier.
        const int supplier = ofCode.size() == 1 ? ofCode.front().first : kStockLotSupplier;
        try {
            lotes.inclui(Lote{0, supplier, lot.lote, lot.vencimento, lot.quantidade, lot.codPro, kStockLotInvoice});
        } catch (const DbError &error) {
            // Only a failed insertion gets the lot's place in the sheet added; a DbError from
            // another statement leaves with its own text.
            throw DbError(stockLotFailure(lot, error.message()));
        }
        ++written.lots;
    }
    CodeStock stocks(dm.DalmorQuibTransFB);
    // The lots are already inserted here, so a code without a product is only listed as unknown
    // and its lots stay.
    for (const auto &[code, estoque] : sheet.stocks) {
        if (!stocks.set(code, estoque)) {
            written.unknown << code;
            continue;
        }
        const std::vector<std::pair<int, QString>> &ofCode = makers.of(code);
        // This counts manufacturers, not products: two products of one manufacturer are not
        // reported as shared, although CodeStock::set still leaves the stock on the first alone.
        if (ofCode.size() > 1) {
            StockSharedCode shared{code, {}};
            for (const auto &[maker, name] : ofCode)
                shared.manufacturers << QStringLiteral("%1 - %2").arg(maker).arg(name);
            written.shared.push_back(std::move(shared));
        }
    }
    write.commit();
    return written;
}

// The grid is kept by reference: it must outlive the import, and what is read into it after
// construction is still seen by refusal().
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
    // Each matching row adds 1: a first lot column without a last one gives 1, and the run is
    // refused.
    for (const ColumnMapRow &row : m_map->rows())
        given += (row.number == kStockFirstLot || row.number == kStockLastLot) && !row.column.isNull();
    if (given < 2)
        return SheetRefusal{kStockMapIncomplete, {}};
    // m_sheet is filled even when the sheet is then refused, so finish() may follow only an empty
    // result.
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

// replaceStockLots deletes the lots whatever m_sheet holds, so a call without refusal() before it
// would leave the table empty.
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
    for (const StockSharedCode &shared : m_written.shared)
        lines << stockSharedCodeLine(shared);
    lines << QStringLiteral("LOTES GRAVADOS: %1").arg(m_written.lots);
    return lines;
}

QString StockSheetImport::doneNotice() const
{
    return kStockDone;
}

} // namespace repquib
