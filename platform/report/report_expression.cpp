/*
 * Turns the expressions and text templates of a layout into structures bound to data set fields,
 * and works out expression values from the current rows. Parser reads an expression by recursive
 * descent, from sums down to single operands, and builds a tree of nodes; evaluating it, asking
 * which data sets it reads and listing the objects it names are all walks over that tree. Field
 * references are checked while parsing, so a bad one throws ReportError before anything is
 * evaluated. Values are fetched from the data set at each evaluation, so one tree serves row after
 * row.
 */
#include "platform/report/report_expression.h"

#include "platform/report/display_format.h"
#include "platform/report/report_data.h"
#include "platform/report/report_error.h"

namespace repquib::report {

// One step of the parsed arithmetic. The members that count depend on kind: number, field or
// object for the three operands, left and right for the four binary kinds, left alone for Negate.
// Nodes are held as const once built, so copies of an Expression can share one tree.
struct Expression::Node {
    enum Kind { Number, Field, Object, Add, Subtract, Multiply, Divide, Negate };
    Kind kind = Number;
    double number = 0;
    FieldRef field;
    QString object; // the name of another text object
    std::shared_ptr<const Node> left;
    std::shared_ptr<const Node> right;

    // Recurses through the operands. It has no guard against cycles of its own: checkNamedObjects
    // refuses a layout whose objects depend on themselves when it is loaded.
    double evaluate(const NamedObjects *objects) const
    {
        switch (kind) {
        case Number:
            return number;
        case Field: {
            double v = 0;
            return numberOf(field.value(), &v) ? v : 0.0;
        }
        case Object:
            return objects ? objects->printedValue(object) : 0.0;
        case Add:
            return left->evaluate(objects) + right->evaluate(objects);
        case Subtract:
            return left->evaluate(objects) - right->evaluate(objects);
        case Multiply:
            return left->evaluate(objects) * right->evaluate(objects);
        case Divide: {
            // The divisor is worked out first, so that a zero gives 0 instead of infinity or NaN:
            // 12 / (3 - 3) is 0, and the left side is not evaluated at all.
            const double divisor = right->evaluate(objects);
            return divisor == 0.0 ? 0.0 : left->evaluate(objects) / divisor;
        }
        case Negate:
            return -left->evaluate(objects);
        }
        return 0;
    }

    // Looks at the shape of the tree, not at values: a field multiplied by 0 still counts as read.
    bool reads(const ReportDataSet *set, const NamedObjects *objects) const
    {
        if (kind == Field)
            return field.dataSet == set;
        if (kind == Object)
            return objects && objects->objectReads(object, set);
        return (left && left->reads(set, objects)) || (right && right->reads(set, objects));
    }

    void collectObjects(QStringList &names) const
    {
        if (kind == Object)
            names << object;
        if (left)
            left->collectObjects(names);
        if (right)
            right->collectObjects(names);
    }
};

QVariant FieldRef::value() const
{
    return dataSet ? dataSet->value(field) : QVariant();
}

FieldRef parseFieldRef(const QString &text, const ReportDataSets &dataSets)
{
    // The first dot splits the text, so a quoted field may hold more of them: Set."A.B" is field
    // A.B of Set. The test refuses both a text without a dot and one that starts with it.
    const qsizetype dot = text.indexOf(QLatin1Char('.'));
    if (dot <= 0)
        throw ReportError(QStringLiteral("Expressão inválida: %1").arg(text));
    const QString setName = text.left(dot).trimmed();
    QString field = text.mid(dot + 1).trimmed();
    // The length test keeps a lone quote from counting as both the opening and the closing one.
    if (field.size() >= 2 && field.startsWith(QLatin1Char('"')) && field.endsWith(QLatin1Char('"')))
        field = field.mid(1, field.size() - 2);
    ReportDataSet *set = dataSets.find(setName);
    if (!set)
        throw ReportError(QStringLiteral("Conjunto de dados %1 não existe").arg(setName));
    if (!set->hasField(field))
        throw ReportError(QStringLiteral("Campo %1 não existe em %2").arg(field, setName));
    return FieldRef{set, field};
}

// "Total: [A.B] un" gives the literal "Total: ", the field and the literal " un". An empty text
// gives no segments, and neighbouring placeholders get no empty literal between them.
std::vector<TextSegment> parseTemplate(const QString &text, const ReportDataSets &dataSets)
{
    std::vector<TextSegment> out;
    qsizetype pos = 0;
    while (pos < text.size()) {
        const qsizetype open = text.indexOf(QLatin1Char('['), pos);
        if (open < 0) {
            out.push_back({TextSegment::Literal, text.mid(pos), {}});
            break;
        }
        if (open > pos)
            out.push_back({TextSegment::Literal, text.mid(pos, open - pos), {}});
        // The first ']' closes the placeholder, even inside quotes, so a field name holding one
        // cannot be written here.
        const qsizetype close = text.indexOf(QLatin1Char(']'), open);
        if (close < 0)
            throw ReportError(QStringLiteral("Expressão sem ']': %1").arg(text));
        const QString inner = text.mid(open + 1, close - open - 1).trimmed();
        if (inner.compare(QLatin1String("Date"), Qt::CaseInsensitive) == 0)
            out.push_back({TextSegment::Date, {}, {}});
        else if (inner.compare(QLatin1String("Page"), Qt::CaseInsensitive) == 0
                 || inner.compare(QLatin1String("Page#"), Qt::CaseInsensitive) == 0)
            out.push_back({TextSegment::Page, {}, {}});
        else if (inner.compare(QLatin1String("TotalPages"), Qt::CaseInsensitive) == 0
                 || inner.compare(QLatin1String("TotalPages#"), Qt::CaseInsensitive) == 0)
            out.push_back({TextSegment::TotalPages, {}, {}});
        else
            out.push_back({TextSegment::Field, {}, parseFieldRef(inner, dataSets)});
        pos = close + 1;
    }
    return out;
}

namespace {

// Has one method per level of precedence: sum calls product, product calls unary, and unary
// returns to sum for brackets. It keeps references to the text and the data sets, so both must
// outlive it.
class Parser {
public:
    Parser(const QString &text, const ReportDataSets &dataSets) : m_text(text), m_sets(dataSets) {}

    // Text left over after a complete sum is an error: "2 3" stops after the 2 and fails here.
    std::shared_ptr<const Expression::Node> parseAll()
    {
        auto node = sum();
        skipSpaces();
        if (m_pos != m_text.size())
            fail();
        return node;
    }

private:
    using NodePtr = std::shared_ptr<const Expression::Node>;

    [[noreturn]] void fail() const
    {
        throw ReportError(QStringLiteral("Expressão inválida: %1").arg(m_text));
    }

    void skipSpaces()
    {
        while (m_pos < m_text.size() && m_text.at(m_pos).isSpace())
            ++m_pos;
    }

    // Consumes the character only on a match, though blanks before it are skipped either way.
    bool take(QChar c)
    {
        skipSpaces();
        if (m_pos < m_text.size() && m_text.at(m_pos) == c) {
            ++m_pos;
            return true;
        }
        return false;
    }

    static NodePtr binary(Expression::Node::Kind kind, NodePtr left, NodePtr right)
    {
        auto node = std::make_shared<Expression::Node>();
        node->kind = kind;
        node->left = std::move(left);
        node->right = std::move(right);
        return node;
    }

    // The loop makes the operators group from the left: 10 - 4 - 3 becomes (10 - 4) - 3, which is
    // 3, where recursion on the right side would give 9.
    NodePtr sum()
    {
        NodePtr node = product();
        for (;;) {
            if (take(QLatin1Char('+')))
                node = binary(Expression::Node::Add, node, product());
            else if (take(QLatin1Char('-')))
                node = binary(Expression::Node::Subtract, node, product());
            else
                return node;
        }
    }

    NodePtr product()
    {
        NodePtr node = unary();
        for (;;) {
            if (take(QLatin1Char('*')))
                node = binary(Expression::Node::Multiply, node, unary());
            else if (take(QLatin1Char('/')))
                node = binary(Expression::Node::Divide, node, unary());
            else
                return node;
        }
    }

    // The sign binds to the next operand alone, so "2 * -3" needs no brackets and "-2 * 3" negates
    // the 2 before multiplying.
    NodePtr unary()
    {
        if (take(QLatin1Char('-')))
            return binary(Expression::Node::Negate, unary(), nullptr);
        if (take(QLatin1Char('('))) {
            NodePtr node = sum();
            if (!take(QLatin1Char(')')))
                fail();
            return node;
        }
        skipSpaces();
        const qsizetype start = m_pos;
        if (m_pos < m_text.size() && (m_text.at(m_pos).isDigit() || m_text.at(m_pos) == QLatin1Char('.'))) {
            while (m_pos < m_text.size() && (m_text.at(m_pos).isDigit() || m_text.at(m_pos) == QLatin1Char('.')))
                ++m_pos;
            bool ok = false;
            auto node = std::make_shared<Expression::Node>();
            node->number = m_text.mid(start, m_pos - start).toDouble(&ok);
            if (!ok)
                fail();
            return node;
        }
        bool quoted = false;
        while (m_pos < m_text.size()) {
            const QChar c = m_text.at(m_pos);
            // Inside quotes every character belongs to the name, so blanks and operators can be
            // part of a field name, as in Set."Qtd - Total".
            if (c == QLatin1Char('"'))
                quoted = !quoted;
            else if (!quoted && !(c.isLetterOrNumber() || c == QLatin1Char('_') || c == QLatin1Char('.')))
                break;
            ++m_pos;
        }
        if (m_pos == start)
            fail();
        const QString name = m_text.mid(start, m_pos - start);
        auto node = std::make_shared<Expression::Node>();
        if (name.contains(QLatin1Char('.'))) {
            node->kind = Expression::Node::Field;
            node->field = parseFieldRef(name, m_sets);
        } else {
            node->kind = Expression::Node::Object;
            node->object = name;
        }
        return node;
    }

    const QString &m_text;
    const ReportDataSets &m_sets;
    qsizetype m_pos = 0;
};

} // namespace

// A blank text leaves the root null, which makes isEmpty true and evaluate return 0, rather than
// being a syntax error.
Expression Expression::parse(const QString &text, const ReportDataSets &dataSets)
{
    Expression expression;
    if (!text.trimmed().isEmpty())
        expression.m_root = Parser(text, dataSets).parseAll();
    return expression;
}

double Expression::evaluate(const NamedObjects *objects) const
{
    return m_root ? m_root->evaluate(objects) : 0.0;
}

bool Expression::reads(const ReportDataSet *dataSet, const NamedObjects *objects) const
{
    return m_root && m_root->reads(dataSet, objects);
}

QStringList Expression::objectNames() const
{
    QStringList names;
    if (m_root)
        m_root->collectObjects(names);
    return names;
}

} // namespace repquib::report
