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

FormulaMakes makesOf(const QString &function)
{
    if (numberFunctions().contains(function))
        return FormulaMakes::Number;
    if (textFunctions().contains(function))
        return FormulaMakes::Text;
    return FormulaMakes::Either;
}

// A join of the two values: one join of all the parts, however long the chain of & (each part
// moved in once, never copied again).
FormulaNode joinedNode(FormulaNode left, FormulaNode right)
{
    if (left.op == FormulaNode::Join) {
        left.operands.push_back(std::move(right));
        return left;
    }
    std::vector<FormulaNode> parts;
    parts.reserve(2);
    parts.push_back(std::move(left));
    parts.push_back(std::move(right));
    return FormulaNode::operation(FormulaNode::Join, std::move(parts));
}

FormulaNode twoOperands(FormulaNode::Op op, FormulaNode left, FormulaNode right)
{
    std::vector<FormulaNode> operands;
    operands.reserve(2);
    operands.push_back(std::move(left));
    operands.push_back(std::move(right));
    return FormulaNode::operation(op, std::move(operands));
}

// The formula read by precedence, lowest first: comparisons, &, + and -, * and /, ^, signs,
// per cent, operands. A formula this reader does not follow throws Unfollowed.
class FormulaWalk {
public:
    struct Unfollowed {};

    FormulaWalk(QStringView text, XlsxCellAt moved) : m_text(text), m_moved(moved) {}

    FormulaNode result()
    {
        FormulaNode value = comparison();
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

    FormulaNode comparison()
    {
        // Parentheses and calls inside each other so deep are no formula a sheet holds.
        constexpr int kDeepest = 64;
        if (++m_depth > kDeepest)
            throw Unfollowed{};
        FormulaNode value = joined();
        for (;;) {
            QString op;
            for (const char16_t *candidate : {u"<>", u"<=", u">=", u"=", u"<", u">"}) {
                if (take(QStringView(candidate))) {
                    op = QString::fromUtf16(candidate);
                    break;
                }
            }
            if (op.isEmpty())
                break;
            value = twoOperands(FormulaNode::Compare, std::move(value), joined());
            value.text = op;
        }
        --m_depth;
        return value;
    }

    FormulaNode joined()
    {
        FormulaNode value = sum();
        while (take(u"&"))
            value = joinedNode(std::move(value), sum());
        return value;
    }

    FormulaNode sum()
    {
        FormulaNode value = product();
        for (;;) {
            if (take(u"+"))
                value = twoOperands(FormulaNode::Add, std::move(value), product());
            else if (take(u"-"))
                value = twoOperands(FormulaNode::Subtract, std::move(value), product());
            else
                return value;
        }
    }

    FormulaNode product()
    {
        FormulaNode value = power();
        for (;;) {
            if (take(u"*"))
                value = twoOperands(FormulaNode::Multiply, std::move(value), power());
            else if (take(u"/"))
                value = twoOperands(FormulaNode::Divide, std::move(value), power());
            else
                return value;
        }
    }

    FormulaNode power()
    {
        FormulaNode value = signedValue();
        while (take(u"^"))
            value = twoOperands(FormulaNode::Power, std::move(value), signedValue());
        return value;
    }

    FormulaNode signedValue()
    {
        bool negated = false;
        while (true) {
            if (take(u"-"))
                negated = !negated;
            else if (!take(u"+")) // the value as it is
                break;
        }
        FormulaNode value = operand();
        while (take(u"%")) {
            std::vector<FormulaNode> one;
            one.push_back(std::move(value));
            value = FormulaNode::operation(FormulaNode::Percent, std::move(one));
        }
        if (!negated)
            return value;
        std::vector<FormulaNode> one;
        one.push_back(std::move(value));
        return FormulaNode::operation(FormulaNode::Negate, std::move(one));
    }

    FormulaNode operand()
    {
        skipSpaces();
        if (m_at == m_text.size())
            throw Unfollowed{};
        const QChar c = m_text[m_at];
        if (c == u'"')
            return FormulaNode::textConstant(quoted());
        if (c == u'(') {
            ++m_at;
            FormulaNode value = comparison();
            if (!take(u")"))
                throw Unfollowed{};
            return value;
        }
        if (c.isDigit() || c == u'.') {
            const qsizetype start = m_at;
            while (m_at < m_text.size() && (m_text[m_at].isDigit() || m_text[m_at] == u'.'))
                ++m_at;
            if (m_at < m_text.size() && (m_text[m_at] == u'E' || m_text[m_at] == u'e')) {
                ++m_at;
                if (m_at < m_text.size() && (m_text[m_at] == u'+' || m_text[m_at] == u'-'))
                    ++m_at;
                while (m_at < m_text.size() && m_text[m_at].isDigit())
                    ++m_at;
            }
            bool ok = false;
            const double number = m_text.sliced(start, m_at - start).toDouble(&ok);
            if (!ok)
                throw Unfollowed{};
            return FormulaNode::numberConstant(number);
        }
        if (c == u'#') { // an error
            const qsizetype start = m_at;
            while (m_at < m_text.size() && (m_text[m_at].isLetterOrNumber() || QStringView(u"#/!?").contains(m_text[m_at])))
                ++m_at;
            FormulaNode error;
            error.op = FormulaNode::Error;
            error.text = m_text.sliced(start, m_at - start).toString();
            return error;
        }
        if (c == u'\'') { // a sheet named in quotes, then its cell or range
            const QString sheet = quoted(u'\'');
            if (!take(u"!"))
                throw Unfollowed{};
            return reference(word(), sheet);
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
        if (take(u"!")) // a cell or range of a sheet named
            return reference(word(), name);
        return reference(name, QString());
    }

    // A cell or range of a sheet (its own when none is named): a cell is its value; a range, a
    // name, TRUE or FALSE this reader does not follow.
    FormulaNode reference(const QString &name, const QString &sheet)
    {
        const std::optional<XlsxCellAt> cell = cellOf(name);
        if (skipRange() || !cell) {
            if (sheet.isEmpty() && (name.compare(QLatin1String("TRUE"), Qt::CaseInsensitive) == 0
                                    || name.compare(QLatin1String("FALSE"), Qt::CaseInsensitive) == 0)) {
                FormulaNode truth;
                truth.op = FormulaNode::Boolean;
                truth.number = name.compare(QLatin1String("TRUE"), Qt::CaseInsensitive) == 0 ? 1 : 0;
                return truth;
            }
            return FormulaNode::unknown();
        }
        return FormulaNode::cellValue({cell->row, cell->column, sheet});
    }

    // The arguments up to the closing parenthesis: the call.
    FormulaNode call(const QString &function)
    {
        std::vector<FormulaNode> arguments;
        if (!take(u")")) {
            do {
                skipSpaces();
                if (m_at < m_text.size() && (m_text[m_at] == u',' || m_text[m_at] == u')')) {
                    FormulaNode missing;
                    missing.op = FormulaNode::Missing;
                    arguments.push_back(std::move(missing));
                } else {
                    arguments.push_back(comparison());
                }
            } while (take(u","));
            if (!take(u")"))
                throw Unfollowed{};
        }
        return FormulaNode::call(function, makesOf(function), std::move(arguments));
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

    // A reference as "F3", "$F$3", "F$3": its cell, moved as the formula is where relative (a
    // cell of another sheet too, which the formula's move shifts the same way).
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

FormulaNode xlsxFormula(QStringView formula, XlsxCellAt moved)
{
    if (formula.startsWith(u'='))
        formula = formula.sliced(1);
    try {
        return FormulaWalk(formula, moved).result();
    } catch (const FormulaWalk::Unfollowed &) {
        return FormulaNode::unknown();
    }
}

} // namespace repquib
