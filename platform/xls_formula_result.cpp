#include "platform/xls_formula_result.h"

#include "platform/spreadsheet_parse_support.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <iterator>
#include <optional>
#include <utility>
#include <vector>

namespace repquib {

namespace {

// The built-in functions whose count of arguments is fixed (a formula names them without
// the count), by their index in the function table, with that count.
struct FixedFunction {
    quint16 index;
    quint8 arguments;
};
constexpr FixedFunction kFixedFunctions[] = {
    {2, 1},   {3, 1},   {10, 0},  {15, 1},  {16, 1},  {17, 1},  {18, 1},  {19, 0},  {20, 1},  {21, 1},  {22, 1},
    {23, 1},  {24, 1},  {25, 1},  {26, 1},  {27, 2},  {30, 2},  {31, 3},  {32, 1},  {33, 1},  {34, 0},  {35, 0},
    {38, 1},  {39, 2},  {40, 3},  {41, 3},  {42, 3},  {43, 3},  {44, 3},  {45, 3},  {47, 3},  {48, 2},  {61, 3},
    {63, 0},  {65, 3},  {66, 3},  {67, 1},  {68, 1},  {69, 1},  {71, 1},  {72, 1},  {73, 1},  {74, 0},  {75, 1},
    {76, 1},  {77, 1},  {83, 1},  {86, 1},  {92, 4},  {97, 2},  {98, 1},  {99, 1},  {105, 1}, {111, 1}, {112, 1},
    {113, 1}, {114, 1}, {117, 2}, {118, 1}, {119, 4}, {121, 1}, {126, 1}, {127, 1}, {128, 1}, {129, 1}, {130, 1},
    {131, 1}, {140, 1}, {141, 1}, {142, 3}, {143, 4}, {162, 1}, {163, 1}, {164, 1}, {165, 2}, {184, 1}, {189, 3},
    {190, 1}, {195, 3}, {196, 3}, {198, 1}, {199, 3}, {207, 4}, {210, 3}, {211, 1}, {212, 2}, {213, 2}, {214, 1},
    {215, 1}, {221, 0}, {229, 1}, {230, 1}, {231, 1}, {232, 1}, {233, 1}, {234, 1}, {235, 3}, {244, 1}, {252, 2},
    {261, 1}, {271, 1}, {273, 4}, {274, 2}, {275, 2}, {276, 2}, {277, 3}, {278, 3}, {279, 1}, {280, 3}, {281, 3},
    {282, 3}, {283, 1}, {284, 1}, {285, 2}, {286, 4}, {287, 3}, {288, 2}, {289, 4}, {290, 3}, {291, 3}, {292, 3},
    {293, 4}, {294, 1}, {295, 3}, {296, 1}, {297, 3}, {298, 1}, {299, 2}, {300, 3}, {301, 3}, {302, 4}, {303, 2},
    {304, 2}, {305, 2}, {306, 2}, {307, 2}, {308, 2}, {309, 3}, {310, 2}, {311, 2}, {312, 2}, {313, 2}, {314, 2},
    {315, 2}, {316, 4}, {325, 2}, {326, 2}, {327, 2}, {328, 2}, {331, 2}, {332, 2}, {337, 2}, {342, 1}, {343, 1},
    {346, 2}, {347, 1}, {350, 4}, {351, 3}, {352, 1}, {353, 2}, {358, 2}, {360, 1},
};

constexpr quint16 kIf = 1;
constexpr quint16 kRept = 30;
constexpr quint16 kMid = 31;
constexpr quint16 kText = 48;
constexpr quint16 kChoose = 100;
constexpr quint16 kLower = 112;
constexpr quint16 kUpper = 113;
constexpr quint16 kProper = 114;
constexpr quint16 kLeft = 115;
constexpr quint16 kRight = 116;
constexpr quint16 kTrim = 118;
constexpr quint16 kReplace = 119;
constexpr quint16 kSubstitute = 120;
constexpr quint16 kT = 130;
constexpr quint16 kClean = 162;
constexpr quint16 kAsc = 214;
constexpr quint16 kDbcs = 215;
constexpr quint16 kConcatenate = 336;

std::optional<int> fixedArguments(quint16 function)
{
    const auto found = std::lower_bound(std::begin(kFixedFunctions), std::end(kFixedFunctions), function,
                                        [](const FixedFunction &f, quint16 index) { return f.index < index; });
    if (found == std::end(kFixedFunctions) || found->index != function)
        return std::nullopt;
    return found->arguments;
}

// The functions that give a text whatever they are given: DOLLAR, FIXED, REPT, MID, TEXT,
// CHAR, LOWER, UPPER, PROPER, LEFT, RIGHT, TRIM, REPLACE, SUBSTITUTE, T, CLEAN, USDOLLAR, the
// byte-counting REPLACEB, LEFTB, RIGHTB and MIDB, ASC, DBCS, CONCATENATE and ROMAN.
bool givesText(quint16 function)
{
    switch (function) {
    case 13: case 14: case 30: case 31: case 48: case 111: case 112: case 113: case 114: case 115: case 116:
    case 118: case 119: case 120: case 130: case 162: case 204: case 207: case 208: case 209: case 210: case 214:
    case 215: case 336: case 354:
        return true;
    default:
        return false;
    }
}

// The functions that give a number, a truth value or an error, never a text, by their index:
// COUNT, ISNA, ISERROR, SUM, AVERAGE, MIN, MAX, ROW, COLUMN, NA, NPV, STDEV, the trigonometric
// and logarithmic functions, PI, SQRT, EXP, ABS, INT, SIGN, ROUND, LEN, VALUE, TRUE, FALSE, AND,
// OR, NOT, MOD, the database sums and counts, VAR, the financial functions, RAND, MATCH, DATE,
// TIME, DAY, MONTH, YEAR, WEEKDAY, HOUR, MINUTE, SECOND, NOW, AREAS, ROWS, COLUMNS, SEARCH,
// TYPE, ISREF, EXACT, CODE, FIND, ISERR, ISTEXT, ISNUMBER, ISBLANK, N, DATEVALUE, TIMEVALUE,
// COUNTA, PRODUCT, FACT, ISNONTEXT, TRUNC, ISLOGICAL, FINDB, SEARCHB, LENB, ROUNDUP, ROUNDDOWN,
// RANK, DAYS360, TODAY, MEDIAN, SUMPRODUCT, ERROR.TYPE, AVEDEV, COMBIN, EVEN, FLOOR, CEILING,
// ODD, PERMUT, SUMSQ, LARGE, SMALL, POWER, RADIANS, DEGREES, SUBTOTAL, SUMIF, COUNTIF,
// COUNTBLANK, AVERAGEA, MAXA and MINA.
constexpr quint16 kNumberFunctions[] = {
    0,   2,   3,   4,   5,   6,   7,   8,   9,   10,  11,  12,  15,  16,  17,  18,  19,  20,  21,  22,  23,
    24,  25,  26,  27,  32,  33,  34,  35,  36,  37,  38,  39,  40,  41,  42,  43,  44,  45,  46,  47,  56,
    57,  58,  59,  60,  61,  62,  63,  64,  65,  66,  67,  68,  69,  70,  71,  72,  73,  74,  75,  76,  77,
    82,  86,  97,  98,  99,  105, 109, 117, 121, 124, 126, 127, 128, 129, 131, 140, 141, 142, 143, 144, 167,
    168, 169, 183, 184, 189, 190, 193, 194, 195, 196, 197, 198, 199, 205, 206, 211, 212, 213, 216, 220, 221,
    222, 227, 228, 229, 230, 231, 232, 233, 234, 247, 261, 269, 276, 279, 285, 288, 298, 299, 321, 325, 326,
    337, 342, 343, 344, 345, 346, 347, 361, 362, 363,
};

bool givesNumber(quint16 function)
{
    return std::binary_search(std::begin(kNumberFunctions), std::end(kNumberFunctions), function);
}

// The names of the functions the readers work out or follow, by their index.
QString functionName(quint16 index)
{
    switch (index) {
    case kIf: return QStringLiteral("IF");
    case 24: return QStringLiteral("ABS");
    case 25: return QStringLiteral("INT");
    case 27: return QStringLiteral("ROUND");
    case 32: return QStringLiteral("LEN");
    case 65: return QStringLiteral("DATE");
    case 212: return QStringLiteral("ROUNDUP");
    case 213: return QStringLiteral("ROUNDDOWN");
    case kChoose: return QStringLiteral("CHOOSE");
    case kLower: return QStringLiteral("LOWER");
    case kUpper: return QStringLiteral("UPPER");
    case kProper: return QStringLiteral("PROPER");
    case kLeft: return QStringLiteral("LEFT");
    case kRight: return QStringLiteral("RIGHT");
    case kMid: return QStringLiteral("MID");
    case kTrim: return QStringLiteral("TRIM");
    case kReplace: return QStringLiteral("REPLACE");
    case kSubstitute: return QStringLiteral("SUBSTITUTE");
    case kT: return QStringLiteral("T");
    case kText: return QStringLiteral("TEXT");
    case kRept: return QStringLiteral("REPT");
    case kClean: return QStringLiteral("CLEAN");
    case kAsc: return QStringLiteral("ASC");
    case kDbcs: return QStringLiteral("DBCS");
    case kConcatenate: return QStringLiteral("CONCATENATE");
    default: return QStringLiteral("#%1").arg(index);
    }
}

FormulaMakes functionMakes(quint16 index)
{
    if (givesText(index))
        return FormulaMakes::Text;
    if (givesNumber(index))
        return FormulaMakes::Number;
    return FormulaMakes::Either;
}

// The comparison operators by their token.
QString comparisonOf(quint8 token)
{
    switch (token) {
    case 0x09: return QStringLiteral("<");
    case 0x0A: return QStringLiteral("<=");
    case 0x0B: return QStringLiteral("=");
    case 0x0C: return QStringLiteral(">=");
    case 0x0D: return QStringLiteral(">");
    default: return QStringLiteral("<>");
    }
}

// Works the tokens out on a stack of formulas; gives up (nothing) on a token it does not know or
// a stack that does not add up.
class TokenWalk {
public:
    TokenWalk(QByteArrayView tokens, FormulaCell at, const std::vector<QString> &sheets)
        : m_tokens(tokens), m_cell(at), m_sheets(sheets)
    {
    }

    std::optional<FormulaNode> result()
    {
        while (m_at < m_tokens.size()) {
            if (!step())
                return std::nullopt;
        }
        if (m_stack.size() != 1)
            return std::nullopt;
        return std::move(m_stack.back());
    }

private:
    bool has(qsizetype bytes) const { return m_at + bytes <= m_tokens.size(); }
    quint8 byteAt(qsizetype at) const { return quint8(m_tokens[at]); }

    bool skip(qsizetype bytes)
    {
        if (!has(bytes))
            return false;
        m_at += bytes;
        return true;
    }

    bool push(FormulaNode value, qsizetype bytes)
    {
        m_stack.push_back(std::move(value));
        return skip(bytes);
    }

    // Takes `count` values off the stack (the first taken last) as the operands of what they make.
    std::optional<std::vector<FormulaNode>> take(int count)
    {
        if (count < 0 || std::size_t(count) > m_stack.size())
            return std::nullopt;
        std::vector<FormulaNode> operands(std::make_move_iterator(m_stack.end() - count),
                                          std::make_move_iterator(m_stack.end()));
        m_stack.resize(m_stack.size() - std::size_t(count));
        return operands;
    }

    bool operation(FormulaNode::Op op, int count)
    {
        std::optional<std::vector<FormulaNode>> operands = take(count);
        if (!operands)
            return false;
        m_stack.push_back(FormulaNode::operation(op, std::move(*operands)));
        return true;
    }

    bool function(quint16 index, int count)
    {
        std::optional<std::vector<FormulaNode>> arguments = take(count);
        if (!arguments)
            return false;
        m_stack.push_back(FormulaNode::call(functionName(index), functionMakes(index), std::move(*arguments)));
        return true;
    }

    // A cell of another sheet, by the book's list of the sheets references name (EXTERNSHEET).
    bool otherSheetCell()
    {
        if (!has(6))
            return false;
        const quint16 sheet = u16At(m_tokens, m_at);
        const quint16 row = u16At(m_tokens, m_at + 2);
        const quint16 column = u16At(m_tokens, m_at + 4);
        if (sheet >= m_sheets.size() || m_sheets[sheet].isEmpty())
            return push(FormulaNode::unknown(), 6); // of another book
        return push(FormulaNode::cellValue({row, column & 0x3FFF, m_sheets[sheet]}), 6);
    }

    bool step()
    {
        const quint8 token = byteAt(m_at++);
        if (token >= 0x20) {
            // Operand and function tokens come in three classes (reference, value, array).
            switch ((token & 0x1F) | 0x20) {
            case 0x20: return push(FormulaNode::unknown(), 7); // an array constant
            case 0x21: {                                       // a function of fixed arguments
                if (!has(2))
                    return false;
                const quint16 index = u16At(m_tokens, m_at) & 0x7FFF;
                const std::optional<int> arguments = fixedArguments(index);
                return arguments && skip(2) && function(index, *arguments);
            }
            case 0x22: { // a function given its count of arguments
                if (!has(3))
                    return false;
                const int arguments = byteAt(m_at) & 0x7F;
                const quint16 index = u16At(m_tokens, m_at + 1) & 0x7FFF;
                return skip(3) && function(index, arguments);
            }
            case 0x23: return push(FormulaNode::unknown(), 4); // a name
            case 0x24: {                                      // a cell: its line, its column and two flags
                if (!has(4))
                    return false;
                return push(FormulaNode::cellValue({u16At(m_tokens, m_at), u16At(m_tokens, m_at + 2) & 0x3FFF, {}}), 4);
            }
            case 0x25: return push(FormulaNode::unknown(), 8); // an area
            case 0x26: case 0x27: case 0x28: return skip(6);   // the sub-expression that follows
            case 0x29: return skip(2);
            case 0x2A: return push(FormulaNode::unknown(), 4);
            case 0x2B: return push(FormulaNode::unknown(), 8);
            case 0x2C: { // a cell of a formula shared by a range: line and column from the formula's when relative
                if (!has(4))
                    return false;
                const quint16 row = u16At(m_tokens, m_at);
                const quint16 column = u16At(m_tokens, m_at + 2);
                const FormulaCell cell{column & 0x8000 ? quint16(m_cell.row + qint16(row)) : row,
                                       column & 0x4000 ? quint16((m_cell.column + qint8(column & 0xFF)) & 0xFF)
                                                       : quint16(column & 0x3FFF)};
                return push(FormulaNode::cellValue({cell.row, cell.column, {}}), 4);
            }
            case 0x2D: return push(FormulaNode::unknown(), 8);
            case 0x39: return push(FormulaNode::unknown(), 6);  // a name of another book
            case 0x3A: return otherSheetCell();                // a cell of another sheet
            case 0x3B: return push(FormulaNode::unknown(), 10); // an area of another sheet
            case 0x3C: return push(FormulaNode::unknown(), 6);
            case 0x3D: return push(FormulaNode::unknown(), 10);
            default: return false;
            }
        }
        switch (token) {
        case 0x03: return operation(FormulaNode::Add, 2);
        case 0x04: return operation(FormulaNode::Subtract, 2);
        case 0x05: return operation(FormulaNode::Multiply, 2);
        case 0x06: return operation(FormulaNode::Divide, 2);
        case 0x07: return operation(FormulaNode::Power, 2);
        case 0x09: case 0x0A: case 0x0B: case 0x0C: case 0x0D: case 0x0E: // < <= = >= > <>
            if (!operation(FormulaNode::Compare, 2))
                return false;
            m_stack.back().text = comparisonOf(token);
            return true;
        case 0x0F: case 0x10: case 0x11: { // intersection, union, range: a reference
            if (!take(2))
                return false;
            m_stack.push_back(FormulaNode::unknown());
            return true;
        }
        case 0x08: { // &: one join of a chain of them
            std::optional<std::vector<FormulaNode>> parts = take(2);
            if (!parts)
                return false;
            if ((*parts)[0].op == FormulaNode::Join) {
                (*parts)[0].operands.push_back(std::move((*parts)[1]));
                m_stack.push_back(std::move((*parts)[0]));
            } else {
                m_stack.push_back(FormulaNode::operation(FormulaNode::Join, std::move(*parts)));
            }
            return true;
        }
        case 0x12: // unary +: the value as it is
            return !m_stack.empty();
        case 0x13: return operation(FormulaNode::Negate, 1);
        case 0x14: return operation(FormulaNode::Percent, 1);
        case 0x15: // parentheses
            return true;
        case 0x16: { // a missing argument
            FormulaNode missing;
            missing.op = FormulaNode::Missing;
            return push(std::move(missing), 0);
        }
        case 0x17: { // a text constant: its length, flags, characters
            if (!has(2))
                return false;
            const qsizetype characters = byteAt(m_at);
            const qsizetype width = byteAt(m_at + 1) & 0x01 ? 2 : 1;
            if (!has(2 + characters * width))
                return false;
            QString constant(characters, Qt::Uninitialized);
            for (qsizetype i = 0; i < characters; ++i) {
                const qsizetype at = m_at + 2 + i * width;
                constant[i] = QChar(width == 2 ? u16At(m_tokens, at) : byteAt(at));
            }
            return push(FormulaNode::textConstant(std::move(constant)), 2 + characters * width);
        }
        case 0x19: { // an attribute: its kind, a number, and a jump table for CHOOSE
            if (!has(3))
                return false;
            const quint8 kind = byteAt(m_at);
            const quint16 count = u16At(m_tokens, m_at + 1);
            if (kind & 0x04)
                return skip(3 + 2 * (qsizetype(count) + 1));
            if (kind & 0x10) // SUM of one argument
                return skip(3) && function(4, 1);
            return skip(3);
        }
        case 0x1C: { // an error
            if (!has(1))
                return false;
            FormulaNode error;
            error.op = FormulaNode::Error;
            error.text = QStringLiteral("#ERR%1").arg(byteAt(m_at));
            return push(std::move(error), 1);
        }
        case 0x1D: { // true or false
            if (!has(1))
                return false;
            FormulaNode truth;
            truth.op = FormulaNode::Boolean;
            truth.number = byteAt(m_at) != 0 ? 1 : 0;
            return push(std::move(truth), 1);
        }
        case 0x1E: // a whole number
            return has(2) && push(FormulaNode::numberConstant(u16At(m_tokens, m_at)), 2);
        case 0x1F: { // a number
            if (!has(8))
                return false;
            const quint64 bits = quint64(u32At(m_tokens, m_at)) | quint64(u32At(m_tokens, m_at + 4)) << 32;
            double constant = 0;
            std::memcpy(&constant, &bits, sizeof constant);
            return push(FormulaNode::numberConstant(constant), 8);
        }
        default: // a shared or table formula anywhere but alone, an extended token, older tokens
            return false;
        }
    }

    QByteArrayView m_tokens;
    FormulaCell m_cell;
    const std::vector<QString> &m_sheets;
    qsizetype m_at = 0;
    std::vector<FormulaNode> m_stack;
};

} // namespace

XlsFormula xlsFormula(QByteArrayView tokens, FormulaCell at, const std::vector<QString> &sheets)
{
    XlsFormula formula;
    if (tokens.size() == 5 && tokens[0] == 0x01) {
        formula.sharedFrom = FormulaCell{u16At(tokens, 1), u16At(tokens, 3)};
        return formula;
    }
    std::optional<FormulaNode> node = TokenWalk(tokens, at, sheets).result();
    if (node)
        formula.node = std::move(*node);
    return formula;
}

} // namespace repquib
