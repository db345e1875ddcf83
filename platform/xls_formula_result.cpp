#include "platform/xls_formula_result.h"

#include "platform/spreadsheet_parse_support.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <functional>
#include <iterator>
#include <optional>
#include <span>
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
constexpr quint16 kDollar = 13;
constexpr quint16 kFixed = 14;
constexpr quint16 kRept = 30;
constexpr quint16 kMid = 31;
constexpr quint16 kText = 48;
constexpr quint16 kChoose = 100;
constexpr quint16 kChar = 111;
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
constexpr quint16 kUsDollar = 204;
constexpr quint16 kReplaceB = 207;
constexpr quint16 kLeftB = 208;
constexpr quint16 kRightB = 209;
constexpr quint16 kMidB = 210;
constexpr quint16 kAsc = 214;
constexpr quint16 kDbcs = 215;
constexpr quint16 kConcatenate = 336;
constexpr quint16 kRoman = 354;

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

// What a value of the formula is known to be: a text; one that cannot be the empty text (a
// number, a truth value and an error are never the empty text, and none of them joins as one);
// one that holds something besides spaces; the value of a cell of the sheet as it is; the ways it
// may hold nothing but spaces (the empty text among them); the text it is when made of text
// constants alone; never a text (a number, a truth value, an error); the number constant it is;
// the comparison it makes, where the sheet can weigh it.
struct Value {
    Value() = default;
    Value(bool text, bool filled, bool nonBlank, std::optional<FormulaCell> cell, std::vector<EmptyWay> blankWays,
          std::optional<QString> constant)
        : text(text), filled(filled), nonBlank(nonBlank), cell(cell), blankWays(std::move(blankWays)),
          constant(std::move(constant))
    {
    }

    bool text = false;
    bool filled = false;
    bool nonBlank = false; // filled too
    std::optional<FormulaCell> cell;
    std::vector<EmptyWay> blankWays;
    std::optional<QString> constant;
    bool numeric = false;
    std::optional<double> numberConstant;
    std::optional<Weighing> comparison;
};

// Ways are followed so far: a formula with more gives no way, and the empty text it keeps is
// refused as one the file does not show.
constexpr std::size_t kMostWays = 8;
constexpr std::size_t kMostCellsInAWay = 16;

Value number()
{
    Value value{false, true, true, std::nullopt, {}, std::nullopt};
    value.numeric = true;
    return value;
}

Value numberConstant(double constant)
{
    Value value = number();
    value.numberConstant = constant;
    return value;
}

// A text that may be blank in those ways.
Value textBlankAs(std::vector<EmptyWay> ways)
{
    return {true, false, false, std::nullopt, std::move(ways), std::nullopt};
}

Value anything()
{
    return {};
}

// A value of nothing but spaces, made by the formula's own operations.
std::vector<EmptyWay> madeBlank()
{
    return {EmptyWay{}};
}

// The ways of a value used as a text (joined, or given to a text function): a cell that holds
// nothing is the empty text there.
std::vector<EmptyWay> asText(std::vector<EmptyWay> ways)
{
    for (EmptyWay &way : ways) {
        for (EmptyThrough &through : way)
            through.emptyTextOnly = false;
    }
    return ways;
}

// The ways of several values together: one way of each.
std::vector<EmptyWay> allBlank(std::span<const Value> values)
{
    std::vector<EmptyWay> ways = madeBlank();
    for (const Value &value : values) {
        const std::vector<EmptyWay> own = asText(value.blankWays);
        std::vector<EmptyWay> together;
        for (const EmptyWay &way : ways) {
            for (const EmptyWay &other : own) {
                if (way.size() + other.size() > kMostCellsInAWay || together.size() == kMostWays)
                    return {};
                EmptyWay both = way;
                both.insert(both.end(), other.begin(), other.end());
                together.push_back(std::move(both));
            }
        }
        ways = std::move(together);
    }
    return ways;
}

// The ways of either of two sets of ways.
std::vector<EmptyWay> eitherBlank(std::vector<EmptyWay> ways, const std::vector<EmptyWay> &others)
{
    if (ways.size() + others.size() > kMostWays)
        return {};
    ways.insert(ways.end(), others.begin(), others.end());
    return ways;
}

// The ways of a value chosen by a comparison that must come out so: each passes through it.
// None when nothing the sheet holds can weigh the condition.
std::vector<EmptyWay> chosenBlank(const Value &condition, bool holds, const std::vector<EmptyWay> &ways)
{
    if (!condition.comparison)
        return {};
    Weighing weighing = *condition.comparison;
    weighing.holds = holds;
    std::vector<EmptyWay> chosen;
    for (const EmptyWay &way : ways) {
        if (way.size() + 1 > kMostCellsInAWay)
            return {};
        EmptyWay through = way;
        through.push_back(EmptyThrough{{}, false, weighing});
        chosen.push_back(std::move(through));
    }
    return chosen;
}

// Whether every value is a text, whether every value is never the empty text, and whether
// every value holds something besides spaces; blank in the ways given.
Value oneOf(std::span<const Value> values, std::vector<EmptyWay> ways)
{
    return {std::all_of(values.begin(), values.end(), [](const Value &v) { return v.text; }),
            std::all_of(values.begin(), values.end(), [](const Value &v) { return v.filled; }),
            std::all_of(values.begin(), values.end(), [](const Value &v) { return v.nonBlank; }), std::nullopt,
            std::move(ways), std::nullopt};
}

// Whether the argument, when there is one, is the number constant 0 (a count of characters).
bool zeroConstant(std::span<const Value> arguments, std::size_t at)
{
    return at < arguments.size() && arguments[at].numberConstant == 0.0;
}

// The ways of a text function that gives the empty text for the empty text it is given (and
// something for something, but where a count given as the constant 0 asks for no character).
Value shortenedText(std::span<const Value> arguments, std::optional<std::size_t> countAt)
{
    if (arguments.empty())
        return textBlankAs({});
    if (countAt && zeroConstant(arguments, *countAt))
        return textBlankAs(madeBlank());
    return textBlankAs(asText(arguments[0].blankWays));
}

// A text joined of the values: never empty when one of them is not, never blank when one of
// them is not; blank when all of them are; a constant when all of them are.
Value joined(std::span<const Value> parts)
{
    Value value{true, std::any_of(parts.begin(), parts.end(), [](const Value &v) { return v.filled; }),
                std::any_of(parts.begin(), parts.end(), [](const Value &v) { return v.nonBlank; }), std::nullopt,
                {}, QString()};
    if (!value.nonBlank)
        value.blankWays = allBlank(parts);
    for (const Value &part : parts) {
        if (!part.constant) {
            value.constant.reset();
            break;
        }
        *value.constant += *part.constant;
    }
    return value;
}

// The value a text function gives for its arguments: the empty text only as they give it.
Value textFunctionValue(quint16 index, std::span<const Value> arguments)
{
    switch (index) {
    case kConcatenate:
        return joined(arguments);
    // LOWER, UPPER, PROPER, ASC and DBCS change the letters of the value's text and nothing else.
    case kLower: case kUpper: case kProper: case kAsc: case kDbcs:
        if (arguments.size() != 1)
            return textBlankAs({});
        return {true, arguments[0].filled, arguments[0].nonBlank, std::nullopt, asText(arguments[0].blankWays),
                std::nullopt};
    case kTrim: { // takes away the value's spaces
        if (arguments.size() != 1)
            return textBlankAs({});
        const bool nonBlank = arguments[0].nonBlank;
        return {true, nonBlank, nonBlank, std::nullopt, nonBlank ? std::vector<EmptyWay>{} : asText(arguments[0].blankWays),
                std::nullopt};
    }
    // Characters of the text, so many as a count says.
    case kLeft: case kRight: case kLeftB: case kRightB:
        return shortenedText(arguments, 1);
    case kMid: case kMidB:
        return shortenedText(arguments, 2);
    case kRept:
        return shortenedText(arguments, 1);
    // The text with some of its characters changed or taken away.
    case kSubstitute: case kClean:
        return shortenedText(arguments, std::nullopt);
    case kReplace: case kReplaceB: // the old text with a part of it given the new text
        return textBlankAs(arguments.size() == 4 ? allBlank(std::array{arguments[0], arguments[3]})
                                                 : std::vector<EmptyWay>{});
    case kText: // a number in a format; a text as it is
        if (arguments.size() != 2)
            return textBlankAs({});
        return textBlankAs(eitherBlank(arguments[0].numeric ? std::vector<EmptyWay>{} : arguments[0].blankWays,
                                       asText(arguments[1].blankWays)));
    case kT: // a text as it is, the empty text for anything else
        if (arguments.size() != 1)
            return textBlankAs({});
        return textBlankAs(arguments[0].numeric ? madeBlank() : asText(arguments[0].blankWays));
    case kRoman: // 0, or a cell that holds nothing, gives the empty text
        if (arguments.empty())
            return textBlankAs({});
        if (zeroConstant(arguments, 0))
            return textBlankAs(madeBlank());
        return textBlankAs(arguments[0].cell ? asText(arguments[0].blankWays) : std::vector<EmptyWay>{});
    case kDollar: case kFixed: case kUsDollar: // a number written out
        return {true, true, true, std::nullopt, {}, std::nullopt};
    case kChar: // one character, a space perhaps
        return {true, true, false, std::nullopt, madeBlank(), std::nullopt};
    default:
        return textBlankAs({});
    }
}

// The value a function gives for its arguments, as far as the tokens tell it.
Value functionValue(quint16 index, std::span<const Value> arguments)
{
    if (givesText(index))
        return textFunctionValue(index, arguments);
    if (givesNumber(index))
        return number();
    // IF gives one of its results (FALSE when it has none for a false condition) as its
    // condition chooses; CHOOSE the choice its index names.
    if (index == kIf && arguments.size() == 2)
        return {false, arguments[1].filled, arguments[1].nonBlank, std::nullopt,
                chosenBlank(arguments[0], true, arguments[1].blankWays), std::nullopt};
    if (index == kIf && arguments.size() == 3)
        return oneOf(arguments.subspan(1), eitherBlank(chosenBlank(arguments[0], true, arguments[1].blankWays),
                                                       chosenBlank(arguments[0], false, arguments[2].blankWays)));
    if (index == kChoose && arguments.size() >= 2) {
        const std::optional<double> chosen = arguments[0].numberConstant;
        const bool named = chosen && *chosen >= 1 && *chosen < double(arguments.size());
        return oneOf(arguments.subspan(1), named ? arguments[std::size_t(*chosen)].blankWays : std::vector<EmptyWay>{});
    }
    return anything();
}

// What a comparison operand is, when the sheet can weigh it: a cell's value as it is, or a
// constant.
std::optional<WeighedOperand> weighedOperand(const Value &value)
{
    if (value.cell)
        return WeighedOperand{value.cell, std::nullopt, std::nullopt};
    if (value.numberConstant)
        return WeighedOperand{std::nullopt, value.numberConstant, std::nullopt};
    if (value.constant)
        return WeighedOperand{std::nullopt, std::nullopt, value.constant};
    return std::nullopt;
}

// A comparison: a truth value, which the sheet can weigh when it compares what it can weigh.
Value compared(quint8 token, std::span<const Value> operands)
{
    Value value = number();
    const std::optional<WeighedOperand> left = weighedOperand(operands[0]);
    const std::optional<WeighedOperand> right = weighedOperand(operands[1]);
    if (left && right)
        value.comparison = Weighing{*left, *right, token, true};
    return value;
}

// Works the tokens out on a stack of what each value is; gives up (nothing) on a token it
// does not know or a stack that does not add up.
class TokenWalk {
public:
    TokenWalk(QByteArrayView tokens, FormulaCell at) : m_tokens(tokens), m_cell(at) {}

    std::optional<Value> result()
    {
        while (m_at < m_tokens.size()) {
            if (!step())
                return std::nullopt;
        }
        if (m_stack.size() != 1)
            return std::nullopt;
        return m_stack.back();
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

    bool push(Value value, qsizetype bytes)
    {
        m_stack.push_back(std::move(value));
        return skip(bytes);
    }

    // Takes `count` values off the stack (the first taken last) and puts on what they make.
    bool apply(int count, const std::function<Value(std::span<const Value>)> &make)
    {
        if (count < 0 || std::size_t(count) > m_stack.size())
            return false;
        const std::vector<Value> arguments(m_stack.end() - count, m_stack.end());
        m_stack.resize(m_stack.size() - std::size_t(count));
        m_stack.push_back(make(arguments));
        return true;
    }

    bool function(quint16 index, int arguments)
    {
        return apply(arguments, [index](std::span<const Value> values) { return functionValue(index, values); });
    }

    bool step()
    {
        const quint8 token = byteAt(m_at++);
        if (token >= 0x20) {
            // Operand and function tokens come in three classes (reference, value, array).
            switch ((token & 0x1F) | 0x20) {
            case 0x20: return push(anything(), 7); // an array constant
            case 0x21: {                          // a function of fixed arguments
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
            case 0x23: return push(anything(), 4);  // a name
            case 0x24: {                           // a cell: its line, its column and two flags
                if (!has(4))
                    return false;
                const FormulaCell cell{u16At(m_tokens, m_at), quint16(u16At(m_tokens, m_at + 2) & 0x3FFF)};
                return push(cellValue(cell), 4);
            }
            case 0x25: return push(anything(), 8);  // an area
            case 0x26: case 0x27: case 0x28: return skip(6); // the sub-expression that follows
            case 0x29: return skip(2);
            case 0x2A: return push(anything(), 4);
            case 0x2B: return push(anything(), 8);
            case 0x2C: { // a cell of a formula shared by a range: line and column from the formula's when relative
                if (!has(4))
                    return false;
                const quint16 row = u16At(m_tokens, m_at);
                const quint16 column = u16At(m_tokens, m_at + 2);
                const FormulaCell cell{column & 0x8000 ? quint16(m_cell.row + qint16(row)) : row,
                                       column & 0x4000 ? quint16((m_cell.column + qint8(column & 0xFF)) & 0xFF)
                                                       : quint16(column & 0x3FFF)};
                return push(cellValue(cell), 4);
            }
            case 0x2D: return push(anything(), 8);
            case 0x39: return push(anything(), 6);  // a name of another book
            case 0x3A: return push(anything(), 6);  // a cell of another sheet
            case 0x3B: return push(anything(), 10); // an area of another sheet
            case 0x3C: return push(anything(), 6);
            case 0x3D: return push(anything(), 10);
            default: return false;
            }
        }
        switch (token) {
        case 0x03: case 0x04: case 0x05: case 0x06: case 0x07: // + - * / ^
            return apply(2, [](std::span<const Value>) { return number(); });
        case 0x09: case 0x0A: case 0x0B: case 0x0C: case 0x0D: case 0x0E: // < <= = >= > <>
            return apply(2, [token](std::span<const Value> operands) { return compared(token, operands); });
        case 0x0F: case 0x10: case 0x11: // intersection, union, range: a reference
            return apply(2, [](std::span<const Value>) { return anything(); });
        case 0x08: // &
            return apply(2, joined);
        case 0x12: // unary +: the value as it is
            return apply(1, [](std::span<const Value> value) { return value[0]; });
        case 0x13: case 0x14: // unary -, %
            return apply(1, [](std::span<const Value>) { return number(); });
        case 0x15: // parentheses
            return true;
        case 0x16: // a missing argument
            return push(anything(), 0);
        case 0x17: { // a text constant: its length, flags, characters
            if (!has(2))
                return false;
            const qsizetype characters = byteAt(m_at);
            const qsizetype width = byteAt(m_at + 1) & 0x01 ? 2 : 1;
            if (!has(2 + characters * width))
                return false;
            QString constant(characters, Qt::Uninitialized);
            bool nonBlank = false;
            for (qsizetype i = 0; i < characters; ++i) {
                const qsizetype at = m_at + 2 + i * width;
                constant[i] = QChar(width == 2 ? u16At(m_tokens, at) : byteAt(at));
                nonBlank = nonBlank || !constant[i].isSpace();
            }
            return push(Value{true, characters > 0, nonBlank, std::nullopt, nonBlank ? std::vector<EmptyWay>{} : madeBlank(),
                              std::move(constant)},
                        2 + characters * width);
        }
        case 0x19: { // an attribute: its kind, a number, and a jump table for CHOOSE
            if (!has(3))
                return false;
            const quint8 kind = byteAt(m_at);
            const quint16 count = u16At(m_tokens, m_at + 1);
            if (kind & 0x04)
                return skip(3 + 2 * (qsizetype(count) + 1));
            if (kind & 0x10) // SUM of one argument
                return skip(3) && apply(1, [](std::span<const Value>) { return number(); });
            return skip(3);
        }
        case 0x1C: case 0x1D: // an error, true or false
            return push(number(), 1);
        case 0x1E: // a whole number
            return has(2) && push(numberConstant(u16At(m_tokens, m_at)), 2);
        case 0x1F: { // a number
            if (!has(8))
                return false;
            const quint64 bits = quint64(u32At(m_tokens, m_at)) | quint64(u32At(m_tokens, m_at + 4)) << 32;
            double constant = 0;
            std::memcpy(&constant, &bits, sizeof constant);
            return push(numberConstant(constant), 8);
        }
        default: // a shared or table formula anywhere but alone, an extended token, older tokens
            return false;
        }
    }

    // The value of a cell of the sheet as it is: the empty text when the cell holds it.
    static Value cellValue(FormulaCell cell)
    {
        return {false, false, false, cell, {EmptyWay{EmptyThrough{cell, true, std::nullopt}}}, std::nullopt};
    }

    QByteArrayView m_tokens;
    FormulaCell m_cell;
    qsizetype m_at = 0;
    std::vector<Value> m_stack;
};

} // namespace

FormulaResultKind xlsFormulaResultKind(QByteArrayView tokens, FormulaCell at)
{
    if (tokens.size() == 5 && tokens[0] == 0x01) {
        FormulaResultKind shared;
        shared.kind = FormulaResultKind::SharedFrom;
        shared.anchor = {u16At(tokens, 1), u16At(tokens, 3)};
        return shared;
    }
    std::optional<Value> result = TokenWalk(tokens, at).result();
    if (!result)
        return {};
    FormulaResultKind kind;
    kind.kind = result->text ? FormulaResultKind::Text : FormulaResultKind::Other;
    if (!result->filled)
        kind.emptyWays = std::move(result->blankWays);
    kind.copiedCell = result->cell;
    kind.constantText = std::move(result->constant);
    return kind;
}

} // namespace repquib
