/*
 * Reads one worksheet line into lots and a stock figure, and merges the lots of all lines. Nothing
 * here throws or stops at bad input: a faulty cell adds a text to the line's reasons and reading
 * goes on, leaving the caller to refuse the sheet.
 */
#include "spreadsheets/stock_line.h"

#include "spreadsheets/column_map.h"
#include "spreadsheets/product_line.h"

#include <QHash>

#include <cmath>

namespace repquib {

namespace {

// A row shorter than the map expects reads as empty cells.
QString stockCell(const QStringList &cells, int column)
{
    return column >= 0 && column < cells.size() ? cells[column] : QString();
}

// A quantity: 0 for an empty cell; nothing for a cell that is no number.
std::optional<double> stockQuantity(const QString &text)
{
    if (text.trimmed().isEmpty())
        return 0.0;
    return sheetNumber(text);
}

} // namespace

QDate stockLotDate(const QString &text)
{
    const QString trimmed = text.trimmed();
    // "05/03/2030" fits the first format and "5/3/2030" the second; an impossible day such as
    // 31/02/2030 fits neither and gives an invalid date.
    for (const QString &format : {QStringLiteral("dd/MM/yyyy"), QStringLiteral("d/M/yyyy")}) {
        const QDate date = QDate::fromString(trimmed, format);
        if (date.isValid())
            return date;
    }
    return {};
}

StockLine readStockLine(int sheetLine, const QStringList &cells, int groupBound, const std::optional<QString> &totalText)
{
    StockLine line;
    line.code = stockCell(cells, 0);
    double sum = 0;
    // The bound limits where a group starts, not where it ends: with 8 the groups start at C, F
    // and I, and the last one reads on to K; with 7 only C and F are read.
    for (int i = 2; i <= groupBound; i += 3) {
        const QString lote = stockCell(cells, i);
        const QString date = stockCell(cells, i + 1);
        const QString quantityText = stockCell(cells, i + 2);
        const std::optional<double> quantity = stockQuantity(quantityText);
        if (!quantity) {
            // The messages count columns from 1, so for the group at i = 5 the lot is column 6
            // (F), the date 7 (G) and the quantity 8 (H).
            line.reasons << stockNotANumberLine(sheetLine, i + 3, quantityText);
            continue;
        }
        sum += *quantity;
        if (lote.isEmpty())
            continue;
        const QDate expiry = stockLotDate(date);
        if (!expiry.isValid()) {
            line.reasons << stockBadDateLine(sheetLine, i + 2, lote, date);
            continue;
        }
        line.lots.push_back({lote, expiry, *quantity, line.code, sheetLine, i + 1});
    }
    line.estoque = sum;
    line.givesStock = groupBound >= 2 || totalText.has_value();
    // Quantities of 10 and 5 give 15, and the total cell is not even checked; it is read only when
    // the sum is 0.
    if (sum == 0 && totalText) {
        const QString total = totalText->trimmed();
        if (!total.isEmpty() && total != QLatin1String(".")) {
            if (const std::optional<double> value = sheetNumber(total))
                line.estoque = *value;
            else
                line.reasons << stockNotANumberLine(sheetLine, 0, *totalText);
        }
    }
    return line;
}

StockLots mergeStockLots(const std::vector<StockLot> &lots)
{
    StockLots merged;
    // Positions are kept instead of pointers, because push_back may move the vector's elements.
    QHash<QPair<QString, QString>, std::size_t> seen;
    for (const StockLot &lot : lots) {
        const QPair<QString, QString> key{lot.lote, lot.codPro};
        const auto found = seen.constFind(key);
        if (found == seen.constEnd()) {
            seen.insert(key, merged.lots.size());
            merged.lots.push_back(lot);
            continue;
        }
        StockLot &first = merged.lots[*found];
        // Quantities 10 and 5 leave 15 in the first entry, with the expiry of the line read last;
        // `repeated` keeps the second line with its own 5 and position.
        first.quantidade += lot.quantidade;
        first.vencimento = lot.vencimento;
        merged.repeated.push_back(lot);
    }
    return merged;
}

QString stockBadDateLine(int sheetLine, int column, const QString &lote, const QString &text)
{
    return QStringLiteral("LINHA %1 COLUNA %2 - DATA DO LOTE: %3 COM DATA INVÁLIDA (\"%4\")")
        .arg(sheetLine)
        .arg(sheetColumnLetters(column), lote, text);
}

QString stockNotANumberLine(int sheetLine, int column, const QString &text)
{
    // Column 0 stands for the total-stock cell, which is named in words.
    const QString where = column > 0 ? QStringLiteral("LINHA %1 COLUNA %2").arg(sheetLine).arg(sheetColumnLetters(column))
                                     : QStringLiteral("LINHA %1 ESTOQUE DO PRODUTO").arg(sheetLine);
    return QStringLiteral("%1 - \"%2\" NÃO É UM NÚMERO").arg(where, text);
}

QString stockRepeatedLotLine(const StockLot &lot)
{
    return QStringLiteral("LINHA %1 COLUNA %2 - LOTE %3 DO PRODUTO %4 REPETIDO: QUANTIDADES SOMADAS")
        .arg(lot.sheetLine)
        .arg(sheetColumnLetters(lot.column), lot.lote, lot.codPro);
}

} // namespace repquib
