/*
 * Reads an order's figures back from the words found on its PDF pages, using the prepared report
 * only to know where each figure should stand. readPrintedOrder walks the prepared items page by
 * page, recognises those that print a figure and hands their boxes to figureWithin. That in turn
 * joins the lines wordLinesWithin groups from the page's words. Prepared pages and PDF pages are
 * paired by index, and their boxes must share one coordinate system.
 */
#include "tests/printout/printed_order.h"

#include "platform/report/report_definition.h"

#include <QHash>

#include <algorithm>

namespace repquib::testing {

namespace {

// The words printed within the box, as one figure.
PrintedFigure figureWithin(const PdfWordPage &page, const QRectF &box)
{
    const std::vector<QStringList> lines = wordLinesWithin(page, box);
    PrintedFigure figure;
    figure.lines = static_cast<int>(lines.size());
    // Nothing is put between words or lines: "1.234," above "56" becomes "1.234,56" with lines at
    // 2. A box without words gives an empty text and 0 lines.
    for (const QStringList &line : lines)
        figure.text += line.join(QString());
    return figure;
}

} // namespace

std::vector<QStringList> wordLinesWithin(const PdfWordPage &page, const QRectF &box)
{
    std::vector<const PdfWord *> inside;
    const QRectF area = box.adjusted(-0.5, -0.5, 0.5, 0.5);
    for (const PdfWord &word : page.words) {
        // Testing the middle leaves out a neighbour's word that merely reaches into the box.
        if (area.contains(word.box.center()))
            inside.push_back(&word);
    }
    // A word starts a new line when its middle lies below the words of the line before.
    std::sort(inside.begin(), inside.end(),
              [](const PdfWord *a, const PdfWord *b) { return a->box.center().y() < b->box.center().y(); });
    std::vector<std::vector<const PdfWord *>> lines;
    for (const PdfWord *word : inside) {
        // The line's first word, its highest by middle, sets the limit. If its box spans 10 to 14,
        // a middle at 13 joins the line and one at 15 opens the next.
        if (lines.empty() || word->box.center().y() > lines.back().front()->box.bottom())
            lines.emplace_back();
        lines.back().push_back(word);
    }
    std::vector<QStringList> out;
    for (std::vector<const PdfWord *> &line : lines) {
        // The words arrive in order of height, which within a line says nothing about reading
        // order.
        std::sort(line.begin(), line.end(), [](const PdfWord *a, const PdfWord *b) { return a->box.left() < b->box.left(); });
        QStringList words;
        for (const PdfWord *word : line)
            words << word->text;
        out.push_back(words);
    }
    return out;
}

PrintedOrder readPrintedOrder(const report::PreparedReport &prepared, const std::vector<PdfWordPage> &pages)
{
    QHash<const report::ReportObject *, report::BandKind> bandOf;
    for (const report::ReportBand &band : prepared.definition->bands) {
        for (const report::ReportObject &object : band.objects)
            bandOf.insert(&object, band.kind);
    }
    PrintedOrder order;
    // The shorter list sets the limit, so neither is indexed past its end.
    const std::size_t pageCount = std::min(prepared.pages.size(), pages.size());
    for (std::size_t p = 0; p < pageCount; ++p) {
        for (const report::PreparedItem &item : prepared.pages[p].items) {
            const report::BandKind band = bandOf.value(item.object, report::BandKind::PageHeader);
            const QString &name = item.object->name;
            if (band == report::BandKind::Summary) {
                const QString &field = item.object->text();
                // The total is recognised by its object's name in any letter case, the others by
                // the exact field text they print.
                PrintedFigure *figure = name.compare(QLatin1String("ValTotal"), Qt::CaseInsensitive) == 0 ? &order.total
                                        : field == QLatin1String("[frxDBDataset1.TotalBruto]")       ? &order.gross
                                        : field == QLatin1String("[frxDBDataset1.TotalDesconto]")    ? &order.discount
                                        : field == QLatin1String("[frxDBDataset1.TotalSemImpostos]") ? &order.net
                                        : field == QLatin1String("[frxDBDataset1.TotalIpi]")         ? &order.ipi
                                        : field == QLatin1String("[frxDBDataset1.TotalSubTri]")      ? &order.st
                                                                                                    : nullptr;
                // An object printed again on a later page replaces the figure read before.
                if (figure)
                    *figure = figureWithin(pages[p], item.rect);
                continue;
            }
            if (band != report::BandKind::MasterData)
                continue;
            // An item line's objects print in the layout's order, its quantity first.
            const QString &field = item.object->text();
            // A quantity opens a new item line, and the price and line total that follow fill the
            // latest one. Those met before any quantity are skipped, as back() needs a line to
            // exist.
            if (field == QLatin1String("[frxDBDataset2.QtdTotal]"))
                order.items.push_back({figureWithin(pages[p], item.rect), {}, {}});
            else if (order.items.empty())
                continue;
            else if (field == QLatin1String("[frxDBDataset2.PrecoUnitario]"))
                order.items.back().unitPrice = figureWithin(pages[p], item.rect);
            else if (field == QLatin1String("[frxDBDataset2.TotalLinha]"))
                order.items.back().lineTotal = figureWithin(pages[p], item.rect);
        }
    }
    return order;
}

} // namespace repquib::testing
