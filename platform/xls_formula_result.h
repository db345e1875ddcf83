#pragma once

#include <QByteArrayView>
#include <QtGlobal>

namespace repquib {

// What the tokens of a BIFF8 formula (its parsed expression, in the order it is worked out)
// say of the kind of its result: a text, when the last operation can only make one (the
// operator &, a text constant, CONCATENATE, UPPER, TEXT and the other text functions, an IF
// whose results are both such texts); the formula shared from another cell (an ARRAY or
// SHRFMLA record anchored there holds the tokens); anything else, or tokens this reader does
// not follow, tell nothing.
struct FormulaResultKind {
    enum Kind { Unknown, Text, SharedFrom } kind = Unknown;
    quint16 anchorRow = 0; // SharedFrom: the cell whose formula it is
    quint16 anchorColumn = 0;
};

FormulaResultKind xlsFormulaResultKind(QByteArrayView tokens);

} // namespace repquib
