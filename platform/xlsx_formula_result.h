#pragma once

#include "platform/formula_expression.h"

#include <QStringView>

namespace repquib {

// A cell of a sheet, line and column from 0.
struct XlsxCellAt {
    long long row = 0;
    long long column = 0;
    friend bool operator==(const XlsxCellAt &, const XlsxCellAt &) = default;
};

// The text of a formula as an .xlsx keeps it ("ROUND(B2*1.1,2)", "\"Calçados \"&\"Ação\"",
// "+$F$3", "Tabela!B2") as the formula the readers work out (formula_expression.h), read for a
// cell `moved` lines and columns from the one it is written for (a formula shared by a range keeps
// its text in its first cell, its relative references moving with the cell it is worked out
// for). A range, a name, a function whose arguments this reader does not follow and text it does
// not read are Unknown there, the functions known by what they make saying so.
FormulaNode xlsxFormula(QStringView formula, XlsxCellAt moved = {});

} // namespace repquib
