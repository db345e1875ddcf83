#pragma once

#include "platform/formula_expression.h"

#include <QString>

#include <functional>
#include <optional>

namespace repquib {

// A value as a cell holds it, or as a formula gives it: nothing (a cell that holds nothing), a
// number (dates too), a text (the empty text among them), a truth value or an error.
struct FormulaValue {
    enum Kind { Empty, Number, Text, Boolean, Error } kind = Empty;
    double number = 0; // Number; Boolean: 1 or 0
    QString text;      // Text; Error: "#N/A"...

    static FormulaValue ofNumber(double value) { return {Number, value, {}}; }
    static FormulaValue ofText(QString value) { return {Text, 0, std::move(value)}; }
    static FormulaValue ofBoolean(bool value) { return {Boolean, value ? 1.0 : 0.0, {}}; }
    static FormulaValue ofError(QString code) { return {Error, 0, std::move(code)}; }
};

// What a cell holds, as far as the reader gathered it: nothing when it was not asked for.
using HeldValues = std::function<std::optional<FormulaValue>(const FormulaCellRef &)>;

// The value the formula gives, worked out as the spreadsheet programs do it with what the cells
// hold: constants, arithmetic, comparisons, joins, ROUND, ROUNDUP, ROUNDDOWN, INT, ABS, DATE,
// UPPER, LOWER, TRIM, LEFT, RIGHT, MID, LEN, CONCATENATE, IF and IFERROR; nothing where it takes
// what this reader does not work out (a lookup, a range, a name, another function, a number
// turned into a text other than a whole one, which the program writes in its own language's
// way, a cell not gathered).
std::optional<FormulaValue> workedOut(const FormulaNode &formula, const HeldValues &held, bool dates1904);

// Whether a result kept for the formula is the value worked out for it: the same number (as
// the programs keep it, to fifteen digits), text, truth value or error; 0 or the empty text for
// the value of a cell that holds nothing; and for UPPER or LOWER of a text, that text with its
// letters in the case asked, as any of the programs maps them ("straße" in capitals is "STRASSE"
// or "STRAẞE"; LibreOffice leaves "İ" as it is in LOWER).
bool keptAgrees(const FormulaNode &formula, const FormulaValue &made, const FormulaValue &kept, const HeldValues &held,
                bool dates1904);

// A number as a writer that keeps a number result as a text writes it ("12.125", "-1.5E-3").
std::optional<double> writtenNumber(const QString &text);

} // namespace repquib
