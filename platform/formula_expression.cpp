/*
 * Builds the nodes of a formula tree and answers two questions about a finished tree: what kind of
 * value it must give, and which cells it names. Both answers come from walking the operands
 * recursively, without working out a value.
 */
#include "platform/formula_expression.h"

#include <algorithm>

namespace repquib {

FormulaNode FormulaNode::numberConstant(double value)
{
    FormulaNode node;
    node.op = Number;
    node.number = value;
    node.makes = FormulaMakes::Number;
    return node;
}

FormulaNode FormulaNode::textConstant(QString value)
{
    FormulaNode node;
    node.op = Text;
    node.text = std::move(value);
    node.makes = FormulaMakes::Text;
    return node;
}

// The node keeps the default Either, because the cell may hold a number or a text.
FormulaNode FormulaNode::cellValue(FormulaCellRef ref)
{
    FormulaNode node;
    node.op = Cell;
    node.cell = std::move(ref);
    return node;
}

FormulaNode FormulaNode::unknown(FormulaMakes makes)
{
    FormulaNode node;
    node.makes = makes;
    return node;
}

// The kind is not stored here: formulaMakes derives it from the operator, so `makes` stays Either
// even for an addition.
FormulaNode FormulaNode::operation(Op op, std::vector<FormulaNode> operands)
{
    FormulaNode node;
    node.op = op;
    node.operands = std::move(operands);
    return node;
}

FormulaNode FormulaNode::call(QString name, FormulaMakes makes, std::vector<FormulaNode> arguments)
{
    FormulaNode node;
    node.op = Call;
    node.text = std::move(name);
    node.makes = makes;
    node.operands = std::move(arguments);
    return node;
}

namespace {

// What all of the values make: the same, or either.
FormulaMakes allMake(const std::vector<FormulaNode> &values, std::size_t from)
{
    // With no value left to look at, nothing can be promised.
    if (values.size() <= from)
        return FormulaMakes::Either;
    const FormulaMakes first = formulaMakes(values[from]);
    // One value that differs settles it: IF(A1, 1, "x") compares Number with Text and gives
    // Either.
    for (std::size_t i = from + 1; i < values.size(); ++i) {
        if (formulaMakes(values[i]) != first)
            return FormulaMakes::Either;
    }
    return first;
}

} // namespace

FormulaMakes formulaMakes(const FormulaNode &node)
{
    switch (node.op) {
    case FormulaNode::Number:
    case FormulaNode::Negate:
    case FormulaNode::Percent:
    case FormulaNode::Add:
    case FormulaNode::Subtract:
    case FormulaNode::Multiply:
    case FormulaNode::Divide:
    case FormulaNode::Power:
        return FormulaMakes::Number;
    case FormulaNode::Text:
    case FormulaNode::Join:
        return FormulaMakes::Text;
    case FormulaNode::Call:
        // Operand 0 is the condition and does not count. An IF with two operands can also give
        // FALSE, so it is left to what the reader noted in `makes`.
        if (node.text == QLatin1String("IF") && node.operands.size() == 3)
            return allMake(node.operands, 1);
        // Operand 0 is the index that picks a result, so the results start at 1.
        if (node.text == QLatin1String("CHOOSE"))
            return allMake(node.operands, 1);
        if (node.text == QLatin1String("IFERROR") && node.operands.size() == 2)
            return allMake(node.operands, 0);
        return node.makes;
    case FormulaNode::Unknown:
        return node.makes;
    // Cells, truth values, errors, left-out arguments and comparisons end up here.
    default:
        return FormulaMakes::Either;
    }
}

// Adds to the list it is given, so cells already in it are kept and not repeated. The node comes
// before its operands, and operands go from left to right, which gives the order of naming. The
// cells of an IF condition and of both its results are included.
void citedCellsOf(const FormulaNode &node, std::vector<FormulaCellRef> &cells)
{
    if (node.op == FormulaNode::Cell && std::find(cells.begin(), cells.end(), node.cell) == cells.end())
        cells.push_back(node.cell);
    for (const FormulaNode &operand : node.operands)
        citedCellsOf(operand, cells);
}

} // namespace repquib
