#pragma once

#include "platform/formula_expression.h"

#include <QByteArrayView>
#include <QString>
#include <QtGlobal>

#include <optional>
#include <vector>

namespace repquib {

// A cell of an .xls sheet, line and column from 0.
struct FormulaCell {
    quint16 row = 0;
    quint16 column = 0;
};

// The tokens of a BIFF8 formula (its parsed expression, in the order it is worked out) as the
// formula the readers work out (formula_expression.h), or the cell whose formula it shares (an
// ARRAY or SHRFMLA record anchored there holds the tokens, whose references may be relative to
// the cell they are worked out for).
struct XlsFormula {
    FormulaNode node = FormulaNode::unknown();
    std::optional<FormulaCell> sharedFrom;
};

// The tokens worked out for the cell `at`, where references relative to it lead; a cell of
// another sheet named through the book's list of sheets references name (`sheets`, by the
// index a reference gives: the sheet's name, empty for one of another book). Tokens this reader
// does not follow make the formula Unknown.
XlsFormula xlsFormula(QByteArrayView tokens, FormulaCell at, const std::vector<QString> &sheets = {});

} // namespace repquib
