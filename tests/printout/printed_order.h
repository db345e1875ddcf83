#pragma once

#include "platform/report/prepared_report.h"
#include "tests/printout/pdf_word_boxes.h"

#include <QRectF>
#include <QString>
#include <QStringList>

#include <vector>

namespace repquib::testing {

// The words of a page whose middle lies within a box (or half a millimetre around it), line by
// line from the top down, each line's words from the left.
std::vector<QStringList> wordLinesWithin(const PdfWordPage &page, const QRectF &box);

// One figure of an order printout as a reader finds it on the PDF's page: the words printed
// within the box the layout gives it, joined as one figure, and the lines they stand on (a
// figure broken over two lines is read whole, and counted so).
struct PrintedFigure {
    QString text;
    int lines = 0;
};

// An item line: its quantity, unit price and line total; a figure the layout does not print
// is empty.
struct PrintedItemLine {
    PrintedFigure quantity;
    PrintedFigure unitPrice;
    PrintedFigure lineTotal;
};

// The figures of an order printout: its item lines in printing order, the order's total and
// the other totals of its summary (empty where the layout prints none).
struct PrintedOrder {
    std::vector<PrintedItemLine> items;
    PrintedFigure total;
    PrintedFigure gross;    // "Tot.Bruto"
    PrintedFigure discount; // "Tot.Desc."
    PrintedFigure net;      // "Tot.Sem Imp."
    PrintedFigure ipi;      // "Tot.de Ipi"
    PrintedFigure st;       // "Tot.Sub.Trib."
};

// Reads an order printout's figures from the words of its PDF, in the boxes of the objects that
// print them: the item band's quantity, unit price and line total ("[frxDBDataset2.QtdTotal]",
// "[frxDBDataset2.PrecoUnitario]", "[frxDBDataset2.TotalLinha]"), the summary's total
// ("ValTotal") and its other totals ("[frxDBDataset1.TotalBruto]"...).
PrintedOrder readPrintedOrder(const report::PreparedReport &prepared, const std::vector<PdfWordPage> &pages);

} // namespace repquib::testing
