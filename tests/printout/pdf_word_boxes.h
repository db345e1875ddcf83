#pragma once

#include "platform/report/prepared_report.h"

#include <QRectF>
#include <QSizeF>
#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

namespace repquib::testing {

// A word of a PDF page as pdftotext sees it, in millimetres from the sheet's top left corner.
struct PdfWord {
    QString text; // NFKC-normalised (an ellipsis reads as three dots)
    QRectF box;
};

struct PdfWordPage {
    QSizeF size; // mm
    std::vector<PdfWord> words;

    // The page's words as reading lines: words whose heights overlap form one line, left
    // to right, joined by a blank; lines from the top down, each ended by a line feed.
    QString lines() const;
};

// Every page of a PDF with its words and their boxes (pdftotext -bbox-layout).
std::vector<PdfWordPage> pdfWordBoxes(const QString &path);

// What a reader needs beyond words that stand clear of each other.
struct WordBoxChecks {
    // Every word of every text prints: a text cut short with "..." or cut off below its
    // box is a fault. The reports print their names whole; the order layouts let a long
    // street give way before its house number.
    bool wholeTexts = false;
    // No two texts that print something have boxes that overlap, however their words fall:
    // a name wrapped in a box that reaches into its neighbour's runs its words up to the
    // neighbour's.
    bool separateBoxes = false;
};

// What a reader of the pages would find wrong, set against the prepared report the PDF was
// written from: a word overlapping another word, a rule (lines, boxes, frame sides), or the
// edge of a shaded cell or box; a word reaching off its page; a word that no text of the report
// holds within its box (a text pushed out of its box, or two texts run together); with
// wholeTexts, a text that prints without some of its words; with separateBoxes, two texts
// whose boxes overlap. Empty when all is well; else one line per fault, naming the page
// and the words.
QStringList wordBoxFaults(const report::PreparedReport &prepared, const std::vector<PdfWordPage> &pages,
                          WordBoxChecks checks = {});

// The smallest size, in points, that text is set at on each page of a PDF the program
// wrote, read from the pages' own drawing (the size of each font times the page's scale).
std::vector<double> pdfSmallestTextSizes(const QString &path);

// A number as the reports and the order layouts print it ("1.234,56", "70,5", "-3"), in ten
// thousandths; nothing for a text that is no such number.
std::optional<qint64> printedNumber(const QString &text);

// Captions printed off the line of the value they name: on each band as printed, a caption
// (a text of fixed words ending in ":") and the text that begins where it ends on the same
// line of the layout must share their first baseline on the page, whatever their sizes (the
// texts are taken to be of one family, as the card reports set them). Empty when all is
// well; else one line per caption, naming the page and both texts.
QStringList captionLineFaults(const report::PreparedReport &prepared, const std::vector<PdfWordPage> &pages);

// A summary that begins a page after the first without any band of rows above it: empty
// when there is none, else the fault naming the page.
QString summaryAloneFault(const report::PreparedReport &prepared);

// What a reader finds wrong on pages drawn without a prepared report (a chart): a word
// overlapping another word, a word reaching off its page, a word cut short with "...".
QStringList pageWordFaults(const std::vector<PdfWordPage> &pages);

} // namespace repquib::testing
