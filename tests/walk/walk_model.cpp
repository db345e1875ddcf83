/*
 * Holds what the walk expects the computers to contain: the persons and orders typed, and each
 * site's switches per manufacturer. Persons and orders get their ids from their position as they
 * are added, and lookups by id rely on that. The text helpers reduce names and remarks to the form
 * in which stored rows can be matched with the model.
 */
#include "tests/walk/walk_model.h"

#include <QRegularExpression>

#include <algorithm>

namespace repquib::testing::walk {

namespace {

// The characters Windows-1252 gives its bytes 0x80 to 0x9F (five of them undefined).
constexpr char16_t kHighCharacters[] = {0x20AC, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030,
                                        0x0160, 0x2039, 0x0152, 0x017D, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
                                        0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x017E, 0x0178};

bool inWindows1252(char32_t c)
{
    // Below 0x80 and from 0xA0 to 0xFF the code page and Unicode agree; what lies between needs
    // the table, so 0x81 is refused.
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF))
        return true;
    return std::find(std::begin(kHighCharacters), std::end(kHighCharacters), c) != std::end(kHighCharacters);
}

} // namespace

QString carriedByWindows1252(const QString &text)
{
    QString out;
    // Composing first keeps an e followed by a combining acute as one é instead of "e?". Going by
    // whole code points turns an emoji into one question mark, not two.
    for (const char32_t c : text.normalized(QString::NormalizationForm_C).toUcs4())
        out += inWindows1252(c) ? QString::fromUcs4(&c, 1) : QStringLiteral("?");
    return out;
}

QString tagOf(const QString &remark)
{
    // Takes a W with at least four digits at the start, after optional white space: " W0012
    // urgent" gives "W0012", while "W123" gives nothing.
    static const QRegularExpression tag(QStringLiteral("^\\s*(W\\d{4,})"));
    const QRegularExpressionMatch match = tag.match(remark);
    return match.hasMatch() ? match.captured(1) : QString();
}

Person &Model::addPerson(Person person)
{
    // Ids start at 1 and equal the index plus one: the third person gets 3 and sits at index 2.
    // Removing or reordering entries would break person().
    person.id = static_cast<int>(m_persons.size()) + 1;
    m_persons.push_back(std::move(person));
    return m_persons.back();
}

ModelOrder &Model::addOrder(ModelOrder order)
{
    order.id = static_cast<int>(m_orders.size()) + 1;
    m_orders.push_back(std::move(order));
    return m_orders.back();
}

Person *Model::person(int id)
{
    // An id of 0, a negative one or one past the end gives null.
    return id >= 1 && id <= static_cast<int>(m_persons.size()) ? &m_persons[static_cast<std::size_t>(id - 1)] : nullptr;
}

const Person *Model::person(int id) const
{
    // The non-const overload only looks up, so nothing is changed through the cast.
    return const_cast<Model *>(this)->person(id);
}

ModelOrder *Model::order(int id)
{
    return id >= 1 && id <= static_cast<int>(m_orders.size()) ? &m_orders[static_cast<std::size_t>(id - 1)] : nullptr;
}

const ModelOrder *Model::order(int id) const
{
    return const_cast<Model *>(this)->order(id);
}

ModelOrder *Model::orderTagged(const QString &tag)
{
    for (ModelOrder &order : m_orders) {
        if (order.tag == tag)
            return &order;
    }
    return nullptr;
}

const ModelOrder *Model::orderTagged(const QString &tag) const
{
    return const_cast<Model *>(this)->orderTagged(tag);
}

const Person *Model::personOf(const QString &taxNumber, const QString &name, bool carried) const
{
    const QString digits = QString(taxNumber).remove(QRegularExpression(QStringLiteral("[^0-9]")));
    // A number made of zeros alone, such as 00.000.000/0000-00, counts as none, and the name then
    // decides.
    const bool noNumber = digits.isEmpty() || digits.count(QLatin1Char('0')) == digits.size();
    for (const Person &person : m_persons) {
        if (!noNumber) {
            if (QString(person.taxNumber).remove(QRegularExpression(QStringLiteral("[^0-9]"))) == digits)
                return &person;
            // With a real number the name is not consulted, so a client whose number matches
            // nobody gives null even if the name is known.
            continue;
        }
        // A person typed with a tax number is not matched by name alone.
        if (!person.taxNumber.isEmpty())
            continue;
        for (const QString &typed : person.names) {
            if (typed == name || (carried && carriedByWindows1252(typed) == name))
                return &person;
        }
    }
    return nullptr;
}

QString Model::switches(Site site, int manufacturer) const
{
    const auto &bySite = m_switches[siteIndex(site)];
    const auto found = bySite.find(manufacturer);
    // Looks up without inserting; a manufacturer whose switches were not set gives an empty
    // string.
    return found == bySite.end() ? QString() : found->second;
}

void Model::setSwitches(Site site, int manufacturer, const QString &flags)
{
    m_switches[siteIndex(site)][manufacturer] = flags;
}

} // namespace repquib::testing::walk
