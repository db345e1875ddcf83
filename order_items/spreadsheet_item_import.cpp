/*
 * Turns the rows of a spreadsheet into order items. A stored column map says which sheet column
 * holds each value; run() checks the start line, the first product code and the order's postings,
 * and only then walks the rows down to the last one. For each row the product is looked up, an
 * item is built from it, and the sheet's cells replace parts of that item before it is saved. The
 * text "." stands for a value that was not read, as opposed to an empty cell. A refused row
 * becomes a message and the loop goes on; a DbError ends it.
 */
#include "order_items/spreadsheet_item_import.h"

#include "data/db_error.h"
#include "data/dmtab.h"
#include "orders/item_save.h"
#include "orders/money_text.h"
#include "orders/posted_items.h"
#include "orders/product_search.h"
#include "platform/spreadsheet_reader.h"

namespace repquib {

namespace {

// Same order as ImportValue, since valueName() finds CAMPO n at index n - 1.
const char *const kValueNames[kImportValues] = {"CODIGO", "QUANTIDADE", "PRECO", "IPI", "SUBTRI"};

// " 12 " gives 12, while "12,5" and an empty text give nothing; a fraction is never rounded.
std::optional<int> wholeNumber(const QString &text)
{
    bool ok = false;
    const int value = text.trimmed().toInt(&ok);
    return ok ? std::optional<int>(value) : std::nullopt;
}

QString notANumberLine(int line, const QString &text)
{
    // The cell's text is filled in last, so a "%1" typed in the sheet is not taken for a
    // placeholder.
    return QStringLiteral("LINHA %1 - \"%2\" NÃO É UM NÚMERO").arg(line).arg(text);
}

// Why the price cell of a line cannot be the item's price: it holds no number, or 0 (an empty
// cell among them).
std::optional<QString> priceRefusal(int line, const QString &text)
{
    const std::optional<double> price = readTypedNumber(text);
    // Blanks pass this test, so an empty price is reported as zero below and not as a bad number.
    if (!price && !text.trimmed().isEmpty())
        return notANumberLine(line, text);
    if (price.value_or(0.0) == 0.0)
        return QStringLiteral("LINHA %1 - \"%2\" - Valor Unitário zerado").arg(line).arg(text);
    return std::nullopt;
}

// The IPI or ST percentage of a line: the product's for a cell left empty, not read or 0; the
// cell's for a number; nothing for anything else, which is never stored as another figure.
std::optional<QString> linePercent(const QString &cell, const QString &productPercent)
{
    const QString text = cell.trimmed();
    if (cell == QLatin1String(".") || text.isEmpty() || text == QLatin1String("0"))
        return productPercent;
    if (!readTypedPercent(text))
        return std::nullopt;
    // The number is only checked, not converted: the trimmed text itself goes into the entry.
    return text;
}

} // namespace

ItemImportColumnMap::ItemImportColumnMap(TDMTab &dm)
    : SpreadsheetColumnMap(dm.DalmorLocalFB, {QStringLiteral("IMPPEDEXC"), QStringLiteral("CAMPO"), QStringLiteral("DESCRICAO"), QString()},
                           [] {
                               std::vector<ColumnMapField> fields;
                               for (int campo = 1; campo <= kImportValues; ++campo)
                                   fields.push_back({campo, valueName(campo)});
                               return fields;
                           }(),
                           QStringLiteral("."))
{
}

QString ItemImportColumnMap::valueName(int campo)
{
    return campo >= 1 && campo <= kImportValues ? QString::fromLatin1(kValueNames[campo - 1]) : QString();
}

std::array<int, kImportValues> ItemImportColumnMap::columns()
{
    reload();
    std::array<int, kImportValues> result{};
    // CAMPO counts from 1 and the array from 0: the column of PRECO, CAMPO 3, lands at index 2.
    for (int campo = 1; campo <= kImportValues; ++campo)
        result[static_cast<std::size_t>(campo - 1)] = column(campo);
    return result;
}

QString mappedCell(const SpreadsheetGrid &grid, const std::array<int, kImportValues> &columns, int value, int row)
{
    if (value < 1 || value > kImportValues)
        return QStringLiteral(".");
    // Sheet columns count from 1 and grid cells from 0: with CODIGO in column 2, the code of row 0
    // is read at cell(0, 1).
    const int column = columns[static_cast<std::size_t>(value - 1)];
    if (column <= 0 || row < 0 || row >= grid.rowCount())
        return QStringLiteral(".");
    // A column past the sheet's last is an empty cell: a price there is no price, never the
    // catalogue's that an unread price column gives.
    return grid.cell(row, column - 1);
}

SpreadsheetItemImport::SpreadsheetItemImport(TDMTab &dm, OrderContext order) : m_dm(dm), m_order(std::move(order)) {}

ItemImportResult SpreadsheetItemImport::run(const SpreadsheetGrid &grid, const QString &startLine,
                                            const std::function<void(const QString &)> &progress)
{
    ItemImportResult result;
    const std::optional<int> line = wholeNumber(startLine);
    if (!line || *line < 1) {
        result.messages << kImportStartLine;
        return result;
    }
    const std::array<int, kImportValues> columns = ItemImportColumnMap(m_dm).columns();
    // The user counts lines from 1, the grid counts rows from 0: start line "2" begins at row 1.
    const int first = *line - 1;
    const QString firstCode = mappedCell(grid, columns, ImportCodigo, first);
    if (firstCode.isEmpty() || firstCode == QLatin1String(".")) {
        result.messages << kImportNoSheet;
        return result;
    }
    // An order with a posting takes none of them: one refusal says why.
    if (const QString refusal = postedItemsRefusal(m_dm.DalmorQuib, m_order.pedido); !refusal.isEmpty()) {
        result.messages << refusal;
        return result;
    }
    result.started = true;

    // The result is filled by reference, so the messages and the count gathered before a DbError
    // survive it. kImportDone is then not added, and started stays true, which tells a broken
    // import from a refused one.
    try {
        importLines(grid, columns, first, progress, result);
    } catch (const DbError &error) {
        result.error = error.message();
        return result;
    }
    result.messages << kImportDone;
    return result;
}

void SpreadsheetItemImport::importLines(const SpreadsheetGrid &grid, const std::array<int, kImportValues> &columns,
                                        int first, const std::function<void(const QString &)> &progress,
                                        ItemImportResult &result)
{
    ProductSearch search(m_dm);
    ItemSave save(m_dm);
    const ProductScope scope{m_order.codRep, false, searchCollection(m_order.colecao)};
    for (int row = first; row < grid.rowCount(); ++row) {
        const QString code = mappedCell(grid, columns, ImportCodigo, row);
        const QString quantityText = mappedCell(grid, columns, ImportQuantidade, row);
        const QString priceText = mappedCell(grid, columns, ImportPreco, row);
        const QString ipiText = mappedCell(grid, columns, ImportIpi, row);
        const QString stText = mappedCell(grid, columns, ImportSubTri, row);
        const int line = row + 1;
        if (progress)
            progress(code);

        const std::vector<ProductRow> found = search.confirm(code, scope);
        // The first row found must carry exactly the cell's code; a difference in case or a
        // trailing blank counts as no product.
        if (found.empty() || found.front().codDaFabrica.toString() != code) {
            result.messages << QStringLiteral("PRODUTO NÃO EXISTE - ") + code;
            continue;
        }
        // An unread quantity column gives ".", which is no whole number, so every line is then
        // refused.
        const std::optional<int> quantity = wholeNumber(quantityText);
        if (!quantity) {
            result.messages << QStringLiteral("QUANTIDADE INVÁLIDA NA LINHA %1 - %2 - LINHA NÃO IMPORTADA")
                                   .arg(line)
                                   .arg(code);
            continue;
        }
        ProductItem item = productItem(m_dm, m_order, found.front(), *quantity);
        if (item.refused) {
            result.messages << item.message;
            continue;
        }
        ItemEntry &entry = item.entry;
        // Every cell of the line that cannot be taken is listed, not only the first.
        QStringList refusals;
        // Without a price column the entry keeps the price it got from productItem().
        if (priceText != QLatin1String(".")) {
            if (const std::optional<QString> refusal = priceRefusal(line, priceText))
                refusals << *refusal;
            else
                entry.valDig = priceText;
        }
        // Kept aside because entry.subTri is overwritten below and may have to be put back.
        const QString productSt = entry.subTri;
        const std::optional<QString> ipi = linePercent(ipiText, entry.percIpi);
        const std::optional<QString> st = linePercent(stText, productSt);
        if (!ipi)
            refusals << notANumberLine(line, ipiText);
        if (!st)
            refusals << notANumberLine(line, stText);
        if (!refusals.isEmpty()) {
            result.messages << refusals;
            continue;
        }
        // Both values exist here, since a missing one has added a refusal and the row was left
        // above.
        entry.percIpi = *ipi;
        entry.subTri = *st;
        // Asked only after the refusals, so a bad ST cell drops the line even where the sheet's ST
        // would not be used.
        if (ProductData(m_dm).clientSt(m_order.codRep, m_order.codCli))
            entry.subTri = productSt; // the client's ST, whatever the sheet says

        // Rows are saved one by one, so a later refusal takes back nothing.
        const ItemSaveResult saved = save.save(entry);
        if (saved.saved)
            ++result.saved;
        else
            result.messages << saved.message;
    }
}

} // namespace repquib
