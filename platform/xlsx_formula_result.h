#pragma once

#include <QString>
#include <QStringView>

#include <optional>
#include <vector>

namespace repquib {

// A cell of a sheet, line and column from 0.
struct XlsxCellAt {
    long long row = 0;
    long long column = 0;
    friend bool operator==(const XlsxCellAt &, const XlsxCellAt &) = default;
};

// What the text of a formula as an .xlsx keeps it ("ROUND(B2*1.1,2)", "\"Calçados \"&\"Ação\"",
// "+$F$3") says of its result:
// - whether its last operation makes a number (arithmetic, a sign, a per cent, ROUND, SUM, DATE
//   and the other functions that give nothing else, an IF or CHOOSE whose results all do), or a
//   text (&, a text constant, CONCATENATE, UPPER and the other text functions, an IF or CHOOSE
//   whose results all do);
// - its result, when it is made of text constants alone;
// - whether it is the value of one cell of its own sheet as it is, and which;
// - how it makes its text of constants and cells of its sheet, where the sheet can work it out.
// What a formula takes from another sheet, a name, a range or a lookup, and what this reader
// does not follow, says none of these.
// How a formula makes a text of text constants and cells of its sheet, which the sheet can work
// out: a constant, the text of a cell, a join of such texts, UPPER, LOWER or TRIM of one.
struct XlsxTextMaking {
    enum Op { Constant, Cell, Join, Upper, Lower, Trim } op = Constant;
    QString text;                      // Constant
    XlsxCellAt cell;                   // Cell
    std::vector<XlsxTextMaking> parts; // Join: the parts; Upper, Lower, Trim: the one it changes
};

struct XlsxFormulaResult {
    enum Kind { Unknown, Number, Text } kind = Unknown;
    std::optional<QString> constantText;
    std::optional<XlsxCellAt> copiedCell;
    std::optional<XlsxTextMaking> making; // Text: made so, of cells among others
};

// The formula worked out for a cell `moved` lines and columns from the one it is written for (a
// formula shared by a range keeps its text in its first cell, its relative references moving
// with the cell it is worked out for).
XlsxFormulaResult xlsxFormulaResult(QStringView formula, XlsxCellAt moved = {});

} // namespace repquib
