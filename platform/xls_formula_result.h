#pragma once

#include <QByteArrayView>
#include <QString>
#include <QtGlobal>

#include <optional>
#include <vector>

namespace repquib {

// What the tokens of a BIFF8 formula (its parsed expression, in the order it is worked out)
// say of its result:
// - whether it is a text, when the last operation can only make one (the operator &, a text
//   constant, CONCATENATE, UPPER, TEXT and the other text functions, an IF or CHOOSE whose
//   results are all such texts);
// - how it can give the empty text: made by its own operations (a text constant of no
//   characters, TRIM of spaces, MID, LEFT and the other text functions that may shorten a text
//   to nothing, an IF or CHOOSE with such a result, a join of such parts), or passed on from
//   cells of its own sheet that must then hold no text (a join or a text function of them) or
//   the empty text itself (the value of one cell as it is: a cell that holds nothing gives 0).
//   A number, a truth value and an error are never the empty text; a text constant with
//   something in it, a join of which a part cannot be empty, UPPER, LOWER or PROPER of such a
//   value and TRIM of one with something besides spaces neither. A text function gives the
//   empty text as the text it is given does (LEFT, MID, SUBSTITUTE, CLEAN, T...), or for a
//   count of 0 it is given as a constant; an IF or CHOOSE as the result its condition or index
//   chooses, where the sheet can weigh that condition (a comparison of cells of the sheet and
//   constants). What a formula takes from another sheet, a name or a lookup (VLOOKUP, INDEX),
//   and tokens this reader does not follow, give no way: the empty text kept for them shows
//   nothing the file can check;
// - whether it is the value of one cell of its own sheet as it is ("=F3", "=+$F$3"), and which;
// - its result, when it is made of text constants alone (="Ação", ="Calçados "&"Ação Ltda",
//   CONCATENATE of constants);
// - or that the formula is shared from another cell (an ARRAY or SHRFMLA record anchored there
//   holds the tokens, whose references may be relative to the cell they are worked out for).
struct FormulaCell {
    quint16 row = 0;
    quint16 column = 0;
};

// What a comparison of the formula compares: the value of a cell of its sheet as it is, a
// number or a text constant.
struct WeighedOperand {
    std::optional<FormulaCell> cell;
    std::optional<double> number;
    std::optional<QString> text;
};

// A comparison a condition makes (A1>0, "x"=B2): its operator (the token of <, <=, =, >=, >
// or <>) and how it must come out.
struct Weighing {
    WeighedOperand left;
    WeighedOperand right;
    quint8 comparison = 0;
    bool holds = true;
};

// A cell of the formula's sheet that a way to the empty text passes through: it must hold the
// empty text itself (`emptyTextOnly`), or hold no text besides spaces, nothing at all included.
// Or, when `weighing` is set, the condition that chooses the way: it must come out as it says
// (the cell then tells nothing).
struct EmptyThrough {
    FormulaCell cell;
    bool emptyTextOnly = false;
    std::optional<Weighing> weighing;
};

// One way a formula gives the empty text: every cell named holds what it must (none: the
// formula's own operations make it).
using EmptyWay = std::vector<EmptyThrough>;

struct FormulaResultKind {
    enum Kind { Other, Text, SharedFrom } kind = Other;
    std::vector<EmptyWay> emptyWays;       // Other or Text; none when it never gives the empty text or does not tell
    std::optional<FormulaCell> copiedCell; // Other: the cell whose value it is
    std::optional<QString> constantText;   // Text: made of text constants alone, the text they make
    FormulaCell anchor;                    // SharedFrom: the cell whose formula it is
};

// The tokens worked out for the cell `at`, where references relative to it lead (a formula
// shared by a range keeps its references so).
FormulaResultKind xlsFormulaResultKind(QByteArrayView tokens, FormulaCell at = {});

} // namespace repquib
