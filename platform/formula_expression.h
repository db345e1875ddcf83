#pragma once

#include <QString>

#include <vector>

namespace repquib {

// A cell a formula names: line and column from 0, on its own sheet or on another sheet of the
// book (named).
struct FormulaCellRef {
    long long row = 0;
    long long column = 0;
    QString sheet; // empty: the formula's own sheet
    friend bool operator==(const FormulaCellRef &, const FormulaCellRef &) = default;
};

// What a formula's last operation makes whatever it is given: a number (arithmetic, a sign, a
// per cent, ROUND, DATE and the other functions that give nothing else), a text (&, a text
// constant, CONCATENATE, UPPER and the other text functions), or either (the value of a cell, a
// lookup, a name, an IF whose results differ...).
enum class FormulaMakes { Either, Number, Text };

// A formula as the readers of both formats make it of what the file keeps (the text of an .xlsx
// formula, the tokens of an .xls one): constants, cells, operations and calls, each with its
// operands. What a reader does not follow is Unknown: the formula cannot be worked out, though
// a call to a function the reader knows by what it makes still says that (`makes`).
struct FormulaNode {
    enum Op : unsigned char {
        Number,    // `number`
        Text,      // `text`
        Boolean,   // `number`: 1 or 0
        Error,     // `text`: "#DIV/0!"...
        Missing,   // an argument left out
        Cell,      // `cell`
        Unknown,   // `makes` tells what it gives, when the reader knows it
        Negate,    // one operand
        Percent,   // one operand
        Add, Subtract, Multiply, Divide, Power, // two operands
        Join,      // two operands or more
        Compare,   // two operands; `text` the operator: "=", "<>", "<", "<=", ">", ">="
        Call,      // `text` the function's name in capitals; `makes` what it gives
    };

    Op op = Unknown;
    double number = 0;
    QString text;
    FormulaCellRef cell;
    FormulaMakes makes = FormulaMakes::Either;
    std::vector<FormulaNode> operands;

    static FormulaNode numberConstant(double value);
    static FormulaNode textConstant(QString value);
    static FormulaNode cellValue(FormulaCellRef ref);
    static FormulaNode unknown(FormulaMakes makes = FormulaMakes::Either);
    static FormulaNode operation(Op op, std::vector<FormulaNode> operands);
    static FormulaNode call(QString name, FormulaMakes makes, std::vector<FormulaNode> arguments);
};

// What the formula makes whatever its cells hold (an IF or CHOOSE makes what all of its results
// make, IFERROR what its value and its alternative make).
FormulaMakes formulaMakes(const FormulaNode &node);

// The cells a formula takes its value from, each once at most, in the order it names them.
void citedCellsOf(const FormulaNode &node, std::vector<FormulaCellRef> &cells);

} // namespace repquib
