#pragma once

#include <QtGlobal>

namespace repquib::testing {

// The tests, and the programs they start, see only the fonts of the packages the install list
// brings (tests/fonts/fonts.conf), whatever else the machine has: renders and text widths are the
// same everywhere, and no text falls back to a font of another package. Before any font is read.
inline void useTheTestFonts()
{
    qputenv("FONTCONFIG_FILE", REPQUIB_TEST_FONTCONFIG);
}

} // namespace repquib::testing
