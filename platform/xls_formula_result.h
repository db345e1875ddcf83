#pragma once

#include <QByteArrayView>
#include <QtGlobal>

#include <optional>

namespace repquib {

// What the tokens of a BIFF8 formula (its parsed expression, in the order it is worked out)
// say of its result:
// - whether it is a text, when the last operation can only make one (the operator &, a text
//   constant, CONCATENATE, UPPER, TEXT and the other text functions, an IF or CHOOSE whose
//   results are all such texts);
// - whether it can never be the empty text: a number, a truth value or an error (what
//   arithmetic, comparisons, ROUND, SUM, DATE and the other functions of numbers give), a text
//   constant with something in it, a join of which a part cannot be empty, UPPER, LOWER or
//   PROPER of such a value, TRIM of one with something besides spaces; an IF or CHOOSE whose
//   results all are such;
// - whether it is the value of one cell of its own sheet as it is ("=F3", "=+$F$3"), and which;
// - or that the formula is shared from another cell (an ARRAY or SHRFMLA record anchored there
//   holds the tokens).
// A cell's value, a name, what a lookup finds, and tokens this reader does not follow tell
// nothing.
struct FormulaCell {
    quint16 row = 0;
    quint16 column = 0;
};

struct FormulaResultKind {
    enum Kind { Other, Text, SharedFrom } kind = Other;
    bool neverEmptyText = false;           // Other or Text
    std::optional<FormulaCell> copiedCell; // Other: the cell whose value it is
    FormulaCell anchor;                    // SharedFrom: the cell whose formula it is
};

FormulaResultKind xlsFormulaResultKind(QByteArrayView tokens);

} // namespace repquib
