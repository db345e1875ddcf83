#pragma once

#include <QChar>
#include <QImage>
#include <QRectF>
#include <QString>

#include <memory>
#include <vector>

namespace repquib::report {

class ReportObject;
struct ReportDefinition;

// Stand-ins for the page number and the page count inside prepared texts; they are
// replaced when a page is drawn, once the number of pages is known.
inline constexpr QChar PageMarker(0xE000);
inline constexpr QChar TotalPagesMarker(0xE001);

// One object as it prints on one page: its place in millimetres from the sheet's top
// left corner and its text. The style comes from the layout object.
struct PreparedItem {
    const ReportObject *object = nullptr;
    QRectF rect;
    QString text;
    QImage picture;
    // The stretch of the text that is cut short first when the text is too wide for its
    // box: its first field, so that what follows it (a house number after its street)
    // stays whole. A length of -1 is the whole text.
    qsizetype yieldFrom = 0;
    qsizetype yieldLength = -1;
    // A text that does not wrap, too wide for its box even set smaller: it prints over the
    // lines its band grew for, breaking where its line is full, at the size it was measured
    // at (a share of its own) and inside words or, a text of figures, at its blanks only.
    bool wraps = false;
    double wrapScale = 1;
    bool wrapBreaksWords = true;
};

struct PreparedPage {
    std::vector<PreparedItem> items;
};

struct PreparedReport {
    double pageWidth = 210; // mm
    double pageHeight = 297;
    std::vector<PreparedPage> pages;
    // The layout as it was prepared, which the items' objects belong to.
    std::shared_ptr<const ReportDefinition> definition;

    int pageCount() const { return static_cast<int>(pages.size()); }
};

} // namespace repquib::report
