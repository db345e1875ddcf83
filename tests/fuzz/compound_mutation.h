#pragma once

#include "tests/fuzz/mutation.h"

#include <QByteArray>

namespace repquib::testing {

// Mutations of a compound file (the container of .xls workbooks) that keep its header and
// tables where they are but make them lie: a chain of the allocation table, or of the mini
// stream's, turned back to one of its earlier sectors (a circle); an entry of either table, a
// directory entry's start or size, or a number of the header (sector sizes, counts, starts,
// the mini stream's cutoff) set to a boundary value.
QByteArray mutateCompoundFile(QByteArray file, Mutator &mutate);

} // namespace repquib::testing
