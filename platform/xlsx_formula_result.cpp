#include "platform/xlsx_formula_result.h"

#include "platform/sheet_rows.h"

#include <QSet>

#include <algorithm>
#include <vector>

namespace repquib {

namespace {

// The functions that give a number (or a date, which is a number shown so) whatever they are
// given, and those that give a text.
const QSet<QString> &numberFunctions()
{
    static const QSet<QString> names = {
        QStringLiteral("ABS"),        QStringLiteral("AVERAGE"),   QStringLiteral("AVERAGEA"),  QStringLiteral("AVERAGEIF"),
        QStringLiteral("AVERAGEIFS"), QStringLiteral("CEILING"),   QStringLiteral("COLUMN"),    QStringLiteral("COLUMNS"),
        QStringLiteral("COUNT"),      QStringLiteral("COUNTA"),    QStringLiteral("COUNTBLANK"), QStringLiteral("COUNTIF"),
        QStringLiteral("COUNTIFS"),   QStringLiteral("DATE"),      QStringLiteral("DATEVALUE"), QStringLiteral("DAY"),
        QStringLiteral("DAYS"),       QStringLiteral("EDATE"),     QStringLiteral("EOMONTH"),   QStringLiteral("EVEN"),
        QStringLiteral("EXP"),        QStringLiteral("FACT"),      QStringLiteral("FIND"),      QStringLiteral("FLOOR"),
        QStringLiteral("HOUR"),       QStringLiteral("INT"),       QStringLiteral("LEN"),       QStringLiteral("LN"),
        QStringLiteral("LOG"),        QStringLiteral("LOG10"),     QStringLiteral("MATCH"),     QStringLiteral("MAX"),
        QStringLiteral("MAXA"),       QStringLiteral("MEDIAN"),    QStringLiteral("MIN"),       QStringLiteral("MINA"),
        QStringLiteral("MINUTE"),     QStringLiteral("MOD"),       QStringLiteral("MONTH"),     QStringLiteral("MROUND"),
        QStringLiteral("N"),          QStringLiteral("NOW"),       QStringLiteral("ODD"),       QStringLiteral("PI"),
        QStringLiteral("POWER"),      QStringLiteral("PRODUCT"),   QStringLiteral("QUOTIENT"),  QStringLiteral("RAND"),
        QStringLiteral("RANDBETWEEN"), QStringLiteral("ROUND"),    QStringLiteral("ROUNDDOWN"), QStringLiteral("ROUNDUP"),
        QStringLiteral("ROW"),        QStringLiteral("ROWS"),      QStringLiteral("SEARCH"),    QStringLiteral("SECOND"),
        QStringLiteral("SIGN"),       QStringLiteral("SQRT"),      QStringLiteral("SUBTOTAL"),  QStringLiteral("SUM"),
        QStringLiteral("SUMIF"),      QStringLiteral("SUMIFS"),    QStringLiteral("SUMPRODUCT"), QStringLiteral("SUMSQ"),
        QStringLiteral("TIME"),       QStringLiteral("TIMEVALUE"), QStringLiteral("TODAY"),     QStringLiteral("TRUNC"),
        QStringLiteral("VALUE"),      QStringLiteral("WEEKDAY"),   QStringLiteral("YEAR"),
    };
    return names;
}

const QSet<QString> &textFunctions()
{
    static const QSet<QString> names = {
        QStringLiteral("CHAR"),  QStringLiteral("CLEAN"),   QStringLiteral("CONCAT"),     QStringLiteral("CONCATENATE"),
        QStringLiteral("DOLLAR"), QStringLiteral("FIXED"),  QStringLiteral("LEFT"),       QStringLiteral("LOWER"),
        QStringLiteral("MID"),   QStringLiteral("PROPER"),  QStringLiteral("REPLACE"),    QStringLiteral("REPT"),
        QStringLiteral("RIGHT"), QStringLiteral("SUBSTITUTE"), QStringLiteral("T"),       QStringLiteral("TEXT"),
        QStringLiteral("TEXTJOIN"), QStringLiteral("TRIM"), QStringLiteral("UPPER"),
    };
    return names;
}

struct FormulaValue {
    XlsxFormulaResult::Kind kind = XlsxFormulaResult::Unknown;
    std::optional<QString> constant;
    std::optional<XlsxCellAt> cell;
    std::optional<XlsxTextMaking> making;
};

FormulaValue numberValue()
{
    return {XlsxFormulaResult::Number, std::nullopt, std::nullopt, std::nullopt};
}

// A text made of the values joined, when each of them is made so.
std::optional<XlsxTextMaking> joinedMaking(const std::vector<const FormulaValue *> &values)
{
    XlsxTextMaking join{XlsxTextMaking::Join, {}, {}, {}};
    for (const FormulaValue *value : values) {
        if (!value->making)
            return std::nullopt;
        if (value->making->op == XlsxTextMaking::Join)
            join.parts.insert(join.parts.end(), value->making->parts.begin(), value->making->parts.end());
        else
            join.parts.push_back(*value->making);
    }
    return join;
}

// The formula read by precedence, lowest first: comparisons, &, + and -, * and /, ^, signs,
// per cent, operands. A formula this reader does not follow throws Unfollowed.
class FormulaWalk {
public:
    struct Unfollowed {};

    FormulaWalk(QStringView text, XlsxCellAt moved) : m_text(text), m_moved(moved) {}

    FormulaValue result()
    {
        FormulaValue value = comparison();
        skipSpaces();
        if (m_at != m_text.size())
            throw Unfollowed{};
        return value;
    }

private:
    void skipSpaces()
    {
        while (m_at < m_text.size() && (m_text[m_at] == u' ' || m_text[m_at] == u'\n' || m_text[m_at] == u'\r'))
            ++m_at;
    }

    // Takes the operator when it comes next.
    bool take(QStringView op)
    {
        skipSpaces();
        if (!m_text.sliced(m_at).startsWith(op))
            return false;
        m_at += op.size();
        return true;
    }

    FormulaValue comparison()
    {
        // Parentheses and calls inside each other so deep are no formula a sheet holds.
        constexpr int kDeepest = 64;
        if (++m_depth > kDeepest)
            throw Unfollowed{};
        FormulaValue value = joined();
        while (take(u"<>") || take(u"<=") || take(u">=") || take(u"=") || take(u"<") || take(u">")) {
            joined();
            value = {}; // a truth value
        }
        --m_depth;
        return value;
    }

    FormulaValue joined()
    {
        FormulaValue value = sum();
        while (take(u"&")) {
            const FormulaValue next = sum();
            value.constant = value.constant && next.constant ? std::optional(*value.constant + *next.constant) : std::nullopt;
            value.making = joinedMaking({&value, &next});
            value.kind = XlsxFormulaResult::Text;
            value.cell.reset();
        }
        return value;
    }

    FormulaValue sum()
    {
        FormulaValue value = product();
        while (take(u"+") || take(u"-")) {
            product();
            value = numberValue();
        }
        return value;
    }

    FormulaValue product()
    {
        FormulaValue value = power();
        while (take(u"*") || take(u"/")) {
            power();
            value = numberValue();
        }
        return value;
    }

    FormulaValue power()
    {
        FormulaValue value = signedValue();
        while (take(u"^")) {
            signedValue();
            value = numberValue();
        }
        return value;
    }

    FormulaValue signedValue()
    {
        bool negated = false;
        while (true) {
            if (take(u"-"))
                negated = true;
            else if (!take(u"+")) // the value as it is
                break;
        }
        FormulaValue value = operand();
        while (take(u"%"))
            value = numberValue();
        return negated ? numberValue() : value;
    }

    FormulaValue operand()
    {
        skipSpaces();
        if (m_at == m_text.size())
            throw Unfollowed{};
        const QChar c = m_text[m_at];
        if (c == u'"') {
            const QString text = quoted();
            return {XlsxFormulaResult::Text, text, std::nullopt, XlsxTextMaking{XlsxTextMaking::Constant, text, {}, {}}};
        }
        if (c == u'(') {
            ++m_at;
            const FormulaValue value = comparison();
            if (!take(u")"))
                throw Unfollowed{};
            return value;
        }
        if (c.isDigit() || c == u'.') {
            while (m_at < m_text.size() && (m_text[m_at].isDigit() || m_text[m_at] == u'.'))
                ++m_at;
            if (m_at < m_text.size() && (m_text[m_at] == u'E' || m_text[m_at] == u'e')) {
                ++m_at;
                if (m_at < m_text.size() && (m_text[m_at] == u'+' || m_text[m_at] == u'-'))
                    ++m_at;
                while (m_at < m_text.size() && m_text[m_at].isDigit())
                    ++m_at;
            }
            return numberValue();
        }
        if (c == u'#') { // an error
            while (m_at < m_text.size() && (m_text[m_at].isLetterOrNumber() || QStringView(u"#/!?").contains(m_text[m_at])))
                ++m_at;
            return {};
        }
        if (c == u'\'') { // a sheet named in quotes, then its cell or range
            quoted(u'\'');
            if (!take(u"!"))
                throw Unfollowed{};
            word();
            skipRange();
            return {};
        }
        if (!(c.isLetter() || c == u'_' || c == u'$'))
            throw Unfollowed{};
        const QString name = word();
        if (take(u"(")) {
            QString function = name.toUpper();
            for (const QLatin1String prefix : {QLatin1String("_XLFN."), QLatin1String("_XLWS.")}) {
                if (function.startsWith(prefix))
                    function = function.mid(prefix.size());
            }
            return call(function);
        }
        if (take(u"!")) { // a cell or range of a sheet named
            word();
            skipRange();
            return {};
        }
        const std::optional<XlsxCellAt> cell = cellOf(name);
        if (skipRange() || !cell)
            return {}; // a range, a name, TRUE or FALSE
        return {XlsxFormulaResult::Unknown, std::nullopt, cell, XlsxTextMaking{XlsxTextMaking::Cell, {}, *cell, {}}};
    }

    // The arguments up to the closing parenthesis, and what the function makes of them.
    FormulaValue call(const QString &function)
    {
        std::vector<FormulaValue> arguments;
        if (!take(u")")) {
            do {
                skipSpaces();
                if (m_at < m_text.size() && (m_text[m_at] == u',' || m_text[m_at] == u')'))
                    arguments.emplace_back(); // a missing argument
                else
                    arguments.push_back(comparison());
            } while (take(u","));
            if (!take(u")"))
                throw Unfollowed{};
        }
        if (function == QLatin1String("CONCATENATE") || function == QLatin1String("CONCAT")) {
            FormulaValue value{XlsxFormulaResult::Text, QString(), std::nullopt, std::nullopt};
            std::vector<const FormulaValue *> parts;
            for (const FormulaValue &argument : arguments) {
                value.constant = value.constant && argument.constant ? std::optional(*value.constant + *argument.constant)
                                                                     : std::nullopt;
                parts.push_back(&argument);
            }
            value.making = joinedMaking(parts);
            return value;
        }
        if (textFunctions().contains(function)) {
            FormulaValue value{XlsxFormulaResult::Text, std::nullopt, std::nullopt, std::nullopt};
            const auto changed = [&arguments](XlsxTextMaking::Op op) -> std::optional<XlsxTextMaking> {
                if (arguments.size() != 1 || !arguments[0].making)
                    return std::nullopt;
                return XlsxTextMaking{op, {}, {}, {*arguments[0].making}};
            };
            if (function == QLatin1String("UPPER"))
                value.making = changed(XlsxTextMaking::Upper);
            else if (function == QLatin1String("LOWER"))
                value.making = changed(XlsxTextMaking::Lower);
            else if (function == QLatin1String("TRIM"))
                value.making = changed(XlsxTextMaking::Trim);
            return value;
        }
        if (numberFunctions().contains(function))
            return numberValue();
        // IF gives one of its results (FALSE for a false condition without one), CHOOSE one of
        // its choices: what all of them are.
        const bool choice = (function == QLatin1String("IF") && arguments.size() == 3)
                            || (function == QLatin1String("CHOOSE") && arguments.size() >= 2);
        if (!choice)
            return {};
        const XlsxFormulaResult::Kind kind = arguments[1].kind;
        const bool same = std::all_of(arguments.begin() + 1, arguments.end(),
                                      [kind](const FormulaValue &value) { return value.kind == kind; });
        return {same ? kind : XlsxFormulaResult::Unknown, std::nullopt, std::nullopt, std::nullopt};
    }

    // A text in quotes, a quote inside it doubled.
    QString quoted(char16_t quote = u'"')
    {
        QString text;
        ++m_at;
        while (true) {
            if (m_at == m_text.size())
                throw Unfollowed{};
            if (m_text[m_at] == quote) {
                if (m_at + 1 < m_text.size() && m_text[m_at + 1] == quote) {
                    text += quote;
                    m_at += 2;
                    continue;
                }
                ++m_at;
                return text;
            }
            text += m_text[m_at++];
        }
    }

    QString word()
    {
        skipSpaces();
        const qsizetype start = m_at;
        while (m_at < m_text.size()
               && (m_text[m_at].isLetterOrNumber() || m_text[m_at] == u'_' || m_text[m_at] == u'.' || m_text[m_at] == u'$'))
            ++m_at;
        if (m_at == start)
            throw Unfollowed{};
        return m_text.sliced(start, m_at - start).toString();
    }

    // The end of a range (":B9") after its first cell, when one follows.
    bool skipRange()
    {
        if (!take(u":"))
            return false;
        word();
        return true;
    }

    // A reference as "F3", "$F$3", "F$3": its cell, moved as the formula is where relative.
    std::optional<XlsxCellAt> cellOf(const QString &name) const
    {
        qsizetype at = 0;
        const bool columnFixed = at < name.size() && name[at] == u'$';
        at += columnFixed ? 1 : 0;
        long long column = 0;
        const qsizetype lettersFrom = at;
        while (at < name.size() && name[at].isLetter() && name[at].unicode() < 0x80) {
            column = column * 26 + (name[at].toUpper().unicode() - u'A' + 1);
            if (column > kMaxSpreadsheetColumns)
                return std::nullopt;
            ++at;
        }
        if (at == lettersFrom || at - lettersFrom > 3)
            return std::nullopt;
        const bool rowFixed = at < name.size() && name[at] == u'$';
        at += rowFixed ? 1 : 0;
        long long row = 0;
        const qsizetype digitsFrom = at;
        while (at < name.size() && name[at].isDigit() && name[at].unicode() < 0x80) {
            row = row * 10 + name[at].digitValue();
            if (row > kMaxSpreadsheetRows)
                return std::nullopt;
            ++at;
        }
        if (at != name.size() || at == digitsFrom || row == 0)
            return std::nullopt;
        const XlsxCellAt cell{(row - 1) + (rowFixed ? 0 : m_moved.row), (column - 1) + (columnFixed ? 0 : m_moved.column)};
        if (cell.row < 0 || cell.column < 0)
            return std::nullopt;
        return cell;
    }

    QStringView m_text;
    XlsxCellAt m_moved;
    qsizetype m_at = 0;
    int m_depth = 0;
};

} // namespace

XlsxFormulaResult xlsxFormulaResult(QStringView formula, XlsxCellAt moved)
{
    if (formula.startsWith(u'='))
        formula = formula.sliced(1);
    try {
        const FormulaValue value = FormulaWalk(formula, moved).result();
        XlsxFormulaResult result;
        result.kind = value.kind;
        if (value.kind == XlsxFormulaResult::Text) {
            result.constantText = value.constant;
            if (!value.constant)
                result.making = value.making;
        }
        result.copiedCell = value.cell;
        return result;
    } catch (const FormulaWalk::Unfollowed &) {
        return {};
    }
}

} // namespace repquib
