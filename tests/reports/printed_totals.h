#pragma once

#include "platform/report/prepared_report.h"

#include <QStringList>

namespace repquib::testing {

// Whether each total a report prints is the sum of the rows it prints above it, as a reader
// adding up the page would find it: every number of the item band that ends where the total
// ends (right-aligned columns) counts, a group footer's total over the rows since the
// group's last footer, the summary's over all rows. Numbers are read as printed ("1.234,56").
// Empty when every total adds up; else one line per total, with the sum of its rows.
QStringList printedTotalFaults(const report::PreparedReport &prepared);

} // namespace repquib::testing
