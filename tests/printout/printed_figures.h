#pragma once

#include "platform/report/prepared_report.h"
#include "platform/report/report_definition.h"

#include <QRegularExpression>
#include <QString>

#include <optional>
#include <vector>

namespace repquib::testing {

// A text as the report prints it, with the kind of band it prints in.
struct PrintedText {
    const report::PreparedItem *item;
    report::BandKind band;
};

// Every text the report prints, page after page, with its band's kind (page objects count
// as the page header's).
std::vector<PrintedText> printedTexts(const report::PreparedReport &prepared);

// A caption as the layouts write it, whatever runs of blanks stand between its words.
QRegularExpression captionOf(const char *text);

// The figure a reader finds beside a caption of the summary: the nearest number to its right
// on the same line. Null when the summary has no such caption.
std::optional<qint64> besideCaption(const std::vector<PrintedText> &texts, const QRegularExpression &caption);

// The texts of the item band that print a field ("[frxDBDataset2.QtdTotal]"), in order.
std::vector<const report::PreparedItem *> itemColumn(const std::vector<PrintedText> &texts, const QString &field);

// Ten-thousandths as a reader writes them ("1.234,5600").
QString shownUnits(qint64 units);

} // namespace repquib::testing
