#pragma once

#include "tests/platform/compound_file_writer.h"

#include <QString>

namespace repquib::testing {

// The document properties (the SummaryInformation stream) of an .xls a program saved, which the
// programs that calculate keep: a book made again of another's records with them says it comes
// from that program.
CompoundStream documentPropertiesOf(const QString &book);

} // namespace repquib::testing
