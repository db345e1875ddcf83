#pragma once

#include "platform/biff_stream.h"

#include <QString>

#include <vector>

namespace repquib {

// The shared strings of a BIFF8 workbook (its SST record and the CONTINUE records that carry
// it on), by index. A string's characters may go on in the next CONTINUE record, which then
// begins with a flags byte of its own; its formatting runs and phonetic data may too, without
// one. An empty string is an empty text. Throws SpreadsheetRefused: Damaged for strings that do
// not hold together, TooLarge for more strings than a sheet has cells.
std::vector<QString> xlsSharedStrings(const BiffRecord &sst);

} // namespace repquib
