/*
 * Works out a formula tree from the values its cells hold and tells whether a kept result agrees
 * with the one worked out. Each step has three outcomes: a value, a spreadsheet error carried as a
 * value, or nothing when the result cannot be known here. The class Working walks the tree
 * recursively, turning operands into numbers or texts as each operation needs, and hands errors
 * and unknowns upwards. The comparison is looser than equality where programs may rightly differ,
 * such as the last digits of a number or the case mapping of rare letters.
 */
#include "platform/formula_value.h"

#include <QDate>

#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace repquib {

namespace {

using Value = std::optional<FormulaValue>;

const QString kDivisionByZero = QStringLiteral("#DIV/0!");
const QString kWrongValue = QStringLiteral("#VALUE!");
const QString kBadNumber = QStringLiteral("#NUM!");

// A number as a spreadsheet program keeps it: to fifteen significant digits, so that
// 2.675 * 100 is 267.5 before it is rounded, as the programs round it.
double keptDigits(double value)
{
    if (!std::isfinite(value) || value == 0)
        return value;
    char text[40];
    // Printing and reading back use the same C locale, so the decimal mark agrees whatever the
    // locale is.
    std::snprintf(text, sizeof text, "%.15g", value);
    return std::strtod(text, nullptr);
}

// ROUND, ROUNDUP and ROUNDDOWN: to so many decimals (tens, hundreds... when negative), halves
// away from zero.
double rounded(double value, double digits, int direction)
{
    // The digits lose their own decimals first, so 1.9 counts as 1. With -2 the scale is 0.01:
    // 1250 becomes 12.5, rounds to 13 and is divided back to 1300.
    const double scale = std::pow(10.0, std::trunc(digits));
    const double scaled = keptDigits(value * scale);
    double whole = 0;
    // Direction 0 is to the nearest, positive is away from zero and negative is towards zero.
    // Upwards, -2.1 goes through 2.1 and 3 to give -3.
    if (direction == 0)
        whole = std::round(scaled);
    else if (direction > 0)
        whole = scaled < 0 ? -std::ceil(-scaled) : std::ceil(scaled);
    else
        whole = std::trunc(scaled);
    return keptDigits(whole / scale);
}

// A text as arithmetic takes it: a whole number in plain digits; nothing for any other (a
// decimal mark is the language's, which the file does not tell).
std::optional<double> textAsNumber(const QString &text)
{
    const QString trimmed = text.trimmed();
    // Fifteen characters stay well below 2^53, so the whole number fits a double exactly.
    if (trimmed.isEmpty() || trimmed.size() > 15)
        return std::nullopt;
    bool ok = false;
    const long long whole = trimmed.toLongLong(&ok);
    return ok ? std::optional<double>(double(whole)) : std::nullopt;
}

// A value as arithmetic takes it: a number, or the error it carries; nothing where this reader
// does not know what the program makes of it.
Value asNumber(const FormulaValue &value)
{
    switch (value.kind) {
    // A cell that holds nothing counts as 0, whereas an empty text, below, is an error.
    case FormulaValue::Empty: return FormulaValue::ofNumber(0);
    case FormulaValue::Number:
    case FormulaValue::Boolean: return FormulaValue::ofNumber(value.number);
    case FormulaValue::Error: return value;
    case FormulaValue::Text:
        if (value.text.isEmpty())
            return FormulaValue::ofError(kWrongValue);
        if (const std::optional<double> number = textAsNumber(value.text))
            return FormulaValue::ofNumber(*number);
        // A text such as "1,5" might be a number in the program's language, so the result is
        // unknown and not #VALUE!.
        return std::nullopt;
    }
    return std::nullopt;
}

// A value as a join or a text function takes it: a whole number in plain digits; nothing for a
// number with decimals or a truth value, which the program writes in its own language's way.
Value asText(const FormulaValue &value)
{
    switch (value.kind) {
    case FormulaValue::Empty: return FormulaValue::ofText({});
    case FormulaValue::Text:
    // An error passes through unchanged, so a caller must test the kind before it uses the text.
    case FormulaValue::Error: return value;
    case FormulaValue::Number:
        // The bound also keeps the cast within long long. 12.0 gives "12", while 12.5 gives
        // nothing.
        if (value.number == std::trunc(value.number) && std::fabs(value.number) < 1e15)
            return FormulaValue::ofText(QString::number(static_cast<long long>(value.number)));
        return std::nullopt;
    case FormulaValue::Boolean: return std::nullopt;
    }
    return std::nullopt;
}

// TRIM takes away the spaces before and after the text, and all but one between its words.
QString trimmedSpaces(const QString &text)
{
    QString result;
    // Skipping the empty parts removes outer spaces and doubled ones alike: "  a   b " becomes "a
    // b". Only the plain space splits, so tabs and no-break spaces stay.
    for (const QString &word : text.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        if (!result.isEmpty())
            result += QLatin1Char(' ');
        result += word;
    }
    return result;
}

// The serial number of a date: days from 1900 (with the leap day 29/02/1900 the programs keep) or
// from 1904.
Value dateSerial(double year, double month, double day, bool dates1904)
{
    if (!std::isfinite(year) || !std::isfinite(month) || !std::isfinite(day) || std::fabs(month) > 1e6
        || std::fabs(day) > 1e8)
        return FormulaValue::ofError(kBadNumber);
    int y = int(std::trunc(year));
    // Years below 1900 are counted from 1900: 24 means 1924, and 1899 means 3799.
    if (y >= 0 && y < 1900)
        y += 1900;
    if (y < 1900 || y > 9999)
        return FormulaValue::ofError(kBadNumber);
    // Starting from 1 January lets months and days run over in either direction: month 14 of 2024
    // is February 2025, and day 0 of March 2024 is 29/02/2024.
    const QDate date = QDate(y, 1, 1).addMonths(int(std::trunc(month)) - 1).addDays(qint64(std::trunc(day)) - 1);
    if (!date.isValid())
        return FormulaValue::ofError(kBadNumber);
    if (dates1904)
        return FormulaValue::ofNumber(double(QDate(1904, 1, 1).daysTo(date)));
    // Counting from 31/12/1899 makes 01/01/1900 day 1 and 28/02/1900 day 59. 01/03/1900 is truly
    // day 60 but must be 61, because the programs give 60 to the leap day that never existed.
    const qint64 days = QDate(1899, 12, 31).daysTo(date);
    return FormulaValue::ofNumber(double(days >= 60 ? days + 1 : days));
}

// Evaluates one tree without changing any state of its own. It keeps only a reference to the cell
// lookup, so it must not outlive it; the functions below use it as a temporary within one
// expression.
class Working {
public:
    Working(const HeldValues &held, bool dates1904) : m_held(held), m_dates1904(dates1904) {}

    // The single entry for every kind of node. The helpers come back here for their operands, so
    // nesting in the formula becomes recursion.
    Value of(const FormulaNode &node) const
    {
        switch (node.op) {
        case FormulaNode::Number: return FormulaValue::ofNumber(node.number);
        case FormulaNode::Text: return FormulaValue::ofText(node.text);
        case FormulaNode::Boolean: return FormulaValue::ofBoolean(node.number != 0);
        case FormulaNode::Error: return FormulaValue::ofError(node.text);
        case FormulaNode::Missing: return FormulaValue{};
        case FormulaNode::Cell: return m_held(node.cell);
        case FormulaNode::Unknown: return std::nullopt;
        case FormulaNode::Negate:
        case FormulaNode::Percent: return signed_(node);
        case FormulaNode::Add:
        case FormulaNode::Subtract:
        case FormulaNode::Multiply:
        case FormulaNode::Divide:
        case FormulaNode::Power: return arithmetic(node);
        case FormulaNode::Join: return joined(node.operands, 0);
        case FormulaNode::Compare: return compared(node);
        case FormulaNode::Call: return called(node);
        }
        return std::nullopt;
    }

    // A number worked out of an operand: nothing where it cannot be, the error it carries.
    Value numberOf(const FormulaNode &node) const
    {
        const Value value = of(node);
        return value ? asNumber(*value) : std::nullopt;
    }

    // The counterpart of numberOf for texts. It is public because keptAgrees needs the argument of
    // an UPPER or LOWER before its case is changed.
    Value textOf(const FormulaNode &node) const
    {
        const Value value = of(node);
        return value ? asText(*value) : std::nullopt;
    }

private:
    Value signed_(const FormulaNode &node) const
    {
        if (node.operands.size() != 1)
            return std::nullopt;
        const Value value = numberOf(node.operands[0]);
        // Nothing and an error both go back as they are; past this point the value is a number.
        if (!value || value->kind == FormulaValue::Error)
            return value;
        return FormulaValue::ofNumber(node.op == FormulaNode::Negate ? -value->number : value->number / 100);
    }

    Value arithmetic(const FormulaNode &node) const
    {
        if (node.operands.size() != 2)
            return std::nullopt;
        // Both sides are worked out before either is judged. An unknown side makes the whole
        // unknown even if the other is an error, since it could be the left error that would win.
        // Between two errors the left one is given.
        const Value left = numberOf(node.operands[0]);
        const Value right = numberOf(node.operands[1]);
        if (!left || !right)
            return std::nullopt;
        if (left->kind == FormulaValue::Error)
            return left;
        if (right->kind == FormulaValue::Error)
            return right;
        const double a = left->number;
        const double b = right->number;
        double result = 0;
        switch (node.op) {
        case FormulaNode::Add: result = a + b; break;
        case FormulaNode::Subtract: result = a - b; break;
        case FormulaNode::Multiply: result = a * b; break;
        case FormulaNode::Divide:
            // Caught before dividing, because the infinite result would otherwise be reported
            // below as #NUM!.
            if (b == 0)
                return FormulaValue::ofError(kDivisionByZero);
            result = a / b;
            break;
        // Only Power is left here, as the caller sends no other operator.
        default: result = std::pow(a, b); break;
        }
        // Catches overflow and results that are not real numbers, such as a negative base raised
        // to a fraction.
        if (!std::isfinite(result))
            return FormulaValue::ofError(kBadNumber);
        return FormulaValue::ofNumber(result);
    }

    // Stops at the first part that is unknown or an error and gives that as the result. Empty
    // cells add nothing, and no parts at all give an empty text.
    Value joined(const std::vector<FormulaNode> &parts, std::size_t from) const
    {
        QString text;
        for (std::size_t i = from; i < parts.size(); ++i) {
            const Value part = textOf(parts[i]);
            if (!part || part->kind == FormulaValue::Error)
                return part;
            text += part->text;
        }
        return FormulaValue::ofText(text);
    }

    // How the programs compare: a cell that holds nothing as 0 beside a number and as the empty
    // text beside a text, every number before every text and every text before every truth
    // value, texts whatever their case; the order of two unlike texts follows the language's
    // collation, which this reader does not know.
    Value compared(const FormulaNode &node) const
    {
        if (node.operands.size() != 2)
            return std::nullopt;
        Value left = of(node.operands[0]);
        Value right = of(node.operands[1]);
        if (!left || !right)
            return std::nullopt;
        if (left->kind == FormulaValue::Error)
            return left;
        if (right->kind == FormulaValue::Error)
            return right;
        // Anything that is neither number nor text ranks last. That suits truth values but not
        // empty cells, so those must be replaced below before the ranks are compared.
        const auto rank = [](const FormulaValue &value) {
            return value.kind == FormulaValue::Number ? 0 : value.kind == FormulaValue::Text ? 1 : 2;
        };
        // An empty side takes the kind of the other. When both are empty, the left becomes the
        // number 0 first and the right then follows it, so the two are equal.
        if (left->kind == FormulaValue::Empty)
            *left = right->kind == FormulaValue::Text ? FormulaValue::ofText({}) : right->kind == FormulaValue::Boolean
                                                                                       ? FormulaValue::ofBoolean(false)
                                                                                       : FormulaValue::ofNumber(0);
        if (right->kind == FormulaValue::Empty)
            *right = left->kind == FormulaValue::Text ? FormulaValue::ofText({}) : left->kind == FormulaValue::Boolean
                                                                                       ? FormulaValue::ofBoolean(false)
                                                                                       : FormulaValue::ofNumber(0);
        int order = 0;
        bool unlikeTexts = false;
        if (rank(*left) != rank(*right)) {
            // Unlike kinds are ordered by rank alone, whatever they hold: 5 < "1" is true, because
            // a number ranks 0 and a text 1.
            order = rank(*left) < rank(*right) ? -1 : 1;
        } else if (left->kind == FormulaValue::Text) {
            // The order stays 0 for texts that differ only in case, so "Abc" = "ABC" is true and
            // so is "Abc" <= "ABC".
            unlikeTexts = left->text.compare(right->text, Qt::CaseInsensitive) != 0;
        } else {
            order = left->number < right->number ? -1 : left->number > right->number ? 1 : 0;
        }
        const QString &op = node.text;
        // Two unlike texts still settle = and <>, but "a" < "b" gives nothing.
        if (unlikeTexts) {
            if (op == QLatin1String("="))
                return FormulaValue::ofBoolean(false);
            if (op == QLatin1String("<>"))
                return FormulaValue::ofBoolean(true);
            return std::nullopt;
        }
        if (op == QLatin1String("="))
            return FormulaValue::ofBoolean(order == 0);
        if (op == QLatin1String("<>"))
            return FormulaValue::ofBoolean(order != 0);
        if (op == QLatin1String("<"))
            return FormulaValue::ofBoolean(order < 0);
        if (op == QLatin1String("<="))
            return FormulaValue::ofBoolean(order <= 0);
        if (op == QLatin1String(">"))
            return FormulaValue::ofBoolean(order > 0);
        if (op == QLatin1String(">="))
            return FormulaValue::ofBoolean(order >= 0);
        return std::nullopt;
    }

    // A condition as IF takes it: a truth value, or a number (true unless 0).
    std::optional<bool> condition(const FormulaNode &node, Value &error) const
    {
        const Value value = of(node);
        if (!value)
            return std::nullopt;
        switch (value->kind) {
        case FormulaValue::Empty: return false;
        case FormulaValue::Number:
        case FormulaValue::Boolean: return value->number != 0;
        // Only here is `error` filled in. The caller returns it whenever there is no condition,
        // which gives the error when there was one and nothing otherwise.
        case FormulaValue::Error: error = value; return std::nullopt;
        case FormulaValue::Text: return std::nullopt;
        }
        return std::nullopt;
    }

    // Matches a function by its exact name and its number of arguments. A known name with another
    // count falls through to the end and gives nothing, like a function not handled here.
    Value called(const FormulaNode &node) const
    {
        const QString &name = node.text;
        const std::vector<FormulaNode> &arguments = node.operands;
        const std::size_t count = arguments.size();
        if (name == QLatin1String("IF") && (count == 2 || count == 3)) {
            Value error;
            const std::optional<bool> holds = condition(arguments[0], error);
            if (!holds)
                return error;
            // Only the chosen result is worked out, so an error or unknown in the other does no
            // harm: IF(1, 5, 1/0) gives 5. A result left empty between its separators counts as 0,
            // while an IF without a third argument gives FALSE.
            if (*holds)
                return arguments[1].op == FormulaNode::Missing ? FormulaValue::ofNumber(0) : of(arguments[1]);
            if (count == 2)
                return FormulaValue::ofBoolean(false);
            return arguments[2].op == FormulaNode::Missing ? FormulaValue::ofNumber(0) : of(arguments[2]);
        }
        if (name == QLatin1String("IFERROR") && count == 2) {
            const Value value = of(arguments[0]);
            // The alternative is used only for a certain error. An unknown value stays unknown,
            // because it cannot be told whether the program met an error there.
            if (value && value->kind == FormulaValue::Error)
                return of(arguments[1]);
            return value;
        }
        if ((name == QLatin1String("ROUND") || name == QLatin1String("ROUNDUP") || name == QLatin1String("ROUNDDOWN"))
            && (count == 1 || count == 2)) {
            const Value value = numberOf(arguments[0]);
            const Value digits = count == 2 ? numberOf(arguments[1]) : FormulaValue::ofNumber(0);
            if (!value || !digits || value->kind == FormulaValue::Error)
                return value;
            if (digits->kind == FormulaValue::Error)
                return digits;
            // Keeps the power of ten in rounding within the range of a double, neither infinite
            // nor zero.
            if (std::fabs(digits->number) > 300)
                return std::nullopt;
            const int direction = name == QLatin1String("ROUND") ? 0 : name == QLatin1String("ROUNDUP") ? 1 : -1;
            return FormulaValue::ofNumber(rounded(value->number, digits->number, direction));
        }
        if ((name == QLatin1String("INT") || name == QLatin1String("ABS")) && count == 1) {
            const Value value = numberOf(arguments[0]);
            if (!value || value->kind == FormulaValue::Error)
                return value;
            // INT goes down, not towards zero: -2.5 gives -3, where ROUNDDOWN gives -2.
            return FormulaValue::ofNumber(name == QLatin1String("INT") ? std::floor(value->number)
                                                                       : std::fabs(value->number));
        }
        if (name == QLatin1String("DATE") && count == 3) {
            Value parts[3];
            for (std::size_t i = 0; i < 3; ++i) {
                parts[i] = numberOf(arguments[i]);
                // The first part that fails decides the result, and the ones after it are not
                // worked out.
                if (!parts[i] || parts[i]->kind == FormulaValue::Error)
                    return parts[i];
            }
            return dateSerial(parts[0]->number, parts[1]->number, parts[2]->number, m_dates1904);
        }
        if (name == QLatin1String("CONCATENATE") || name == QLatin1String("CONCAT"))
            return joined(arguments, 0);
        if ((name == QLatin1String("UPPER") || name == QLatin1String("LOWER") || name == QLatin1String("TRIM")
             || name == QLatin1String("LEN"))
            && count == 1) {
            const Value text = textOf(arguments[0]);
            if (!text || text->kind == FormulaValue::Error)
                return text;
            if (name == QLatin1String("UPPER"))
                return FormulaValue::ofText(text->text.toUpper());
            if (name == QLatin1String("LOWER"))
                return FormulaValue::ofText(text->text.toLower());
            // The size counts UTF-16 units, so a character outside the basic plane, such as an
            // emoji, counts as 2.
            if (name == QLatin1String("LEN"))
                return FormulaValue::ofNumber(double(text->text.size()));
            return FormulaValue::ofText(trimmedSpaces(text->text));
        }
        // The sign tells `part` which end to take from, and 0 below stands for MID.
        if ((name == QLatin1String("LEFT") || name == QLatin1String("RIGHT")) && (count == 1 || count == 2))
            return part(arguments, name == QLatin1String("LEFT") ? 1 : -1);
        if (name == QLatin1String("MID") && count == 3)
            return part(arguments, 0);
        return std::nullopt;
    }

    // LEFT (from the start), RIGHT (from the end) and MID (from a place) of a text.
    Value part(const std::vector<FormulaNode> &arguments, int from) const
    {
        const Value text = textOf(arguments[0]);
        if (!text || text->kind == FormulaValue::Error)
            return text;
        // With the length left out, LEFT and RIGHT take one character. They never change the
        // start, so the check on it below concerns MID alone.
        double start = 1;
        double length = 1;
        if (from == 0) {
            const Value place = numberOf(arguments[1]);
            const Value count = numberOf(arguments[2]);
            // The place is reported before the count when both fail.
            if (!place || !count || place->kind == FormulaValue::Error || count->kind == FormulaValue::Error)
                return !place || place->kind == FormulaValue::Error ? place : count;
            start = std::trunc(place->number);
            length = std::trunc(count->number);
        } else if (arguments.size() == 2) {
            const Value count = numberOf(arguments[1]);
            if (!count || count->kind == FormulaValue::Error)
                return count;
            length = std::trunc(count->number);
        }
        if (start < 1 || length < 0)
            return FormulaValue::ofError(kWrongValue);
        const qsizetype size = text->text.size();
        // Limited to the size while still a double, so a huge length cannot overflow the cast.
        const qsizetype taken = qsizetype(std::min<double>(length, double(size)));
        if (from > 0)
            return FormulaValue::ofText(text->text.left(taken));
        if (from < 0)
            return FormulaValue::ofText(text->text.right(taken));
        // A place past the end gives an empty text and not an error. The test also keeps the cast
        // of the start in range.
        if (start > double(size))
            return FormulaValue::ofText({});
        // Places count from 1 and Qt's from 0: MID("planilha", 3, 4) takes four characters from
        // index 2, "anil".
        return FormulaValue::ofText(text->text.mid(qsizetype(start) - 1, taken));
    }

    // A reference, not a copy: the caller's lookup must live as long as this object.
    const HeldValues &m_held;
    bool m_dates1904;
};

bool sameNumber(double a, double b)
{
    if (a == b)
        return true;
    // The tolerance grows with the larger number: about 0.00000001 near 1000. Beside 0 nothing but
    // 0 passes, since the difference is then as large as the number itself.
    return std::fabs(a - b) <= 1e-11 * std::max(std::fabs(a), std::fabs(b));
}

// Whether a character is in the case asked, or one the programs map their own ways (a capital
// that has no small letter of its own, as "ẞ", or one whose small letter is another's capital,
// as "İ", whose small letter "i" is the capital "I"'s).
bool inCaseAsked(char32_t c, bool upper)
{
    const char32_t mapped = upper ? QChar::toUpper(c) : QChar::toLower(c);
    if (mapped == c)
        return true;
    // A plain letter in the wrong case comes back to itself and is refused: "a" asked in capitals
    // goes to "A" and back to "a". The dotless "ı" goes to "I" and back to "i", so it is let
    // through.
    const char32_t back = upper ? QChar::toLower(mapped) : QChar::toUpper(mapped);
    return back != c;
}

// Whether `kept` is `text` with its letters in the case asked, as one of the programs maps them.
bool caseMapped(const QString &kept, const QString &text, bool upper)
{
    // Qt's own mapping is tried first. It turns "straße" into "STRASSE"; a kept "STRAßE" fails
    // here but passes below, as it equals the text apart from case and "ß" has no single capital
    // to map to.
    if (kept == (upper ? text.toUpper() : text.toLower()))
        return true;
    if (kept.compare(text, Qt::CaseInsensitive) != 0)
        return false;
    // Taken as whole code points, so a letter stored as a surrogate pair is mapped as one
    // character.
    const QList<uint> characters = kept.toUcs4();
    return std::all_of(characters.begin(), characters.end(), [upper](uint c) { return inCaseAsked(c, upper); });
}

} // namespace

// Reads a number written with a point, whatever the user's language: "1.5E3" gives 1500. The text
// must be nothing but the number, so blanks around it are refused as well.
std::optional<double> writtenNumber(const QString &text)
{
    if (text.isEmpty() || text.size() > 64)
        return std::nullopt;
    for (const QChar c : text) {
        if (!c.isDigit() && c != u'.' && c != u'-' && c != u'+' && c != u'E' && c != u'e')
            return std::nullopt;
    }
    bool ok = false;
    const double number = text.toDouble(&ok);
    return ok && std::isfinite(number) ? std::optional(number) : std::nullopt;
}

// Nothing means that the result cannot be known here, which differs from a formula that gives an
// error.
std::optional<FormulaValue> workedOut(const FormulaNode &formula, const HeldValues &held, bool dates1904)
{
    return Working(held, dates1904).of(formula);
}

// The kind of the made value decides what may be kept. The formula itself matters only for texts,
// where an outermost UPPER or LOWER allows another case mapping.
bool keptAgrees(const FormulaNode &formula, const FormulaValue &made, const FormulaValue &kept, const HeldValues &held,
                bool dates1904)
{
    switch (made.kind) {
    case FormulaValue::Empty: // a formula that gives the value of a cell that holds nothing shows 0
        return kept.kind == FormulaValue::Empty || (kept.kind == FormulaValue::Number && kept.number == 0)
               || (kept.kind == FormulaValue::Text && (kept.text.isEmpty() || kept.text == QLatin1String("0")));
    case FormulaValue::Number:
        return kept.kind == FormulaValue::Number && sameNumber(made.number, kept.number);
    case FormulaValue::Boolean:
        return kept.kind == FormulaValue::Boolean && (made.number != 0) == (kept.number != 0);
    case FormulaValue::Error:
        // Any error agrees with any other; which one it is is not compared.
        return kept.kind == FormulaValue::Error;
    case FormulaValue::Text:
        // An empty text may have been kept as no value at all, so that pair is let through as
        // well.
        if (kept.kind != FormulaValue::Text && !(kept.kind == FormulaValue::Empty && made.text.isEmpty()))
            return false;
        if (kept.text == made.text)
            return true;
        if (formula.op == FormulaNode::Call && formula.operands.size() == 1
            && (formula.text == QLatin1String("UPPER") || formula.text == QLatin1String("LOWER"))) {
            // The argument is worked out again because the made text has already had its case
            // changed by Qt. An UPPER inside a larger formula does not get this leeway and must
            // match exactly.
            const std::optional<FormulaValue> text = Working(held, dates1904).textOf(formula.operands[0]);
            return text && text->kind == FormulaValue::Text
                   && caseMapped(kept.text, text->text, formula.text == QLatin1String("UPPER"));
        }
        return false;
    }
    return false;
}

} // namespace repquib
