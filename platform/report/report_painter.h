#pragma once

#include <QString>

class QIODevice;
class QPageLayout;
class QPainter;

namespace repquib::report {

struct PreparedReport;

// The sheet of a prepared report, without margins: pages are drawn from its corner.
QPageLayout pageLayoutOf(const PreparedReport &report);

// Draws one page (0-based) on a painter whose device is one sheet of the report's size,
// for the PDF writer and the printer alike.
void paintPage(QPainter &painter, const PreparedReport &report, int pageIndex);

// Writes the prepared report as a PDF document into the device.
void writePdf(const PreparedReport &report, QIODevice &device, const QString &title);

} // namespace repquib::report
