// The model as JSON: a step that runs in a process of its own (one the walk kills between two of
// its writes) makes the same choices from the same model, and hands back what it typed.
#include "tests/walk/walk_model.h"

#include <QJsonArray>

namespace repquib::testing::walk {

namespace {

// Each figure goes out as a double, which is exact for whole numbers up to 2^53. In
// ten-thousandths that is some 900 thousand million units, so 12.50, held as 125000, comes back
// from numbersOf as the same 125000.
QJsonArray numbers(const std::vector<qint64> &values)
{
    QJsonArray out;
    for (const qint64 value : values)
        out.append(static_cast<double>(value));
    return out;
}

// A value that is missing or not an array yields an empty vector, and an element that is not a
// number reads as 0.
std::vector<qint64> numbersOf(const QJsonValue &json)
{
    std::vector<qint64> out;
    for (const QJsonValue &value : json.toArray())
        out.push_back(static_cast<qint64>(value.toDouble()));
    return out;
}

QJsonArray texts(const QStringList &values)
{
    return QJsonArray::fromStringList(values);
}

QStringList textsOf(const QJsonValue &json)
{
    QStringList out;
    for (const QJsonValue &value : json.toArray())
        out << value.toString();
    return out;
}

// Each site goes out as its siteIndex and sitesOf casts the number straight back, so the round
// trip holds only while siteIndex gives the enumerator's own value. The `origin` of orders and
// persons relies on the same pairing.
QJsonArray sites(const std::set<Site> &values)
{
    QJsonArray out;
    for (const Site site : values)
        out.append(siteIndex(site));
    return out;
}

std::set<Site> sitesOf(const QJsonValue &json)
{
    std::set<Site> out;
    for (const QJsonValue &value : json.toArray())
        out.insert(static_cast<Site>(value.toInt()));
    return out;
}

// JSON object keys are strings, so code 12 is written under "12". The object sorts its keys as
// text ("10" before "2"); flagsByCodeOf makes them numbers again and its map restores the numeric
// order.
QJsonObject flagsByCode(const std::map<int, QString> &flags)
{
    QJsonObject out;
    for (const auto &[code, text] : flags)
        out.insert(QString::number(code), text);
    return out;
}

std::map<int, QString> flagsByCodeOf(const QJsonValue &json)
{
    std::map<int, QString> out;
    const QJsonObject object = json.toObject();
    for (auto it = object.begin(); it != object.end(); ++it)
        out[it.key().toInt()] = it.value().toString();
    return out;
}

// The key is a pair, which cannot be a JSON object's key, so each product becomes a row of six
// values read by position. Price and IPI go as decimal text, which holds a qint64 whole whatever
// its size: a price of 12.50 is "125000".
QJsonArray catalogueJson(const Catalogue &catalogue)
{
    QJsonArray out;
    for (const auto &[key, entry] : catalogue)
        out.append(QJsonArray{key.first, key.second, entry.description, QString::number(entry.price),
                              QString::number(entry.ipi), entry.sized});
    return out;
}

Catalogue catalogueOf(const QJsonValue &json)
{
    Catalogue out;
    for (const QJsonValue &entry : json.toArray()) {
        const QJsonArray fields = entry.toArray();
        // The positions must follow the rows of catalogueJson, and the values in the braces the
        // order of CatalogueEntry's fields: a field moved in one place has to move in all three.
        // Of two rows with the same manufacturer and code, the later stays.
        out[{fields.at(0).toInt(), fields.at(1).toString()}] = {fields.at(2).toString(), fields.at(3).toString().toLongLong(),
                                                                fields.at(4).toString().toLongLong(), fields.at(5).toBool()};
    }
    return out;
}

// Six figures of the TypedItem go out as one list without names, so their order here is the format
// that itemOf reads.
QJsonObject itemJson(const ItemVersion &item)
{
    const TypedItem &t = item.typed;
    return {{QStringLiteral("code"), item.productCode},
            {QStringLiteral("description"), item.description},
            {QStringLiteral("colour"), item.colour},
            {QStringLiteral("tipo"), item.tipo},
            {QStringLiteral("sizes"), numbers(std::vector<qint64>(item.sizes.begin(), item.sizes.end()))},
            {QStringLiteral("typed"), numbers({t.price, t.quantity, t.discount, t.ipi, t.st, t.valueDiscount})},
            {QStringLiteral("cascade"), numbers(t.cascade)}};
}

ItemVersion itemOf(const QJsonObject &json)
{
    ItemVersion item;
    item.productCode = json.value(QStringLiteral("code")).toString();
    item.description = json.value(QStringLiteral("description")).toString();
    item.colour = json.value(QStringLiteral("colour")).toString();
    item.tipo = json.value(QStringLiteral("tipo")).toString();
    const std::vector<qint64> sizes = numbersOf(json.value(QStringLiteral("sizes")));
    // Bounded by both lengths: a shorter list leaves the remaining columns at zero, and a longer
    // one is not written past the end of the array.
    for (std::size_t at = 0; at < item.sizes.size() && at < sizes.size(); ++at)
        item.sizes[at] = sizes[at];
    const std::vector<qint64> typed = numbersOf(json.value(QStringLiteral("typed")));
    // Taken whole or not at all: with any other count the six figures keep TypedItem's defaults. A
    // figure added in itemJson needs this count raised as well, or none of them would be read.
    if (typed.size() == 6) {
        item.typed.price = typed[0];
        item.typed.quantity = typed[1];
        item.typed.discount = typed[2];
        item.typed.ipi = typed[3];
        item.typed.st = typed[4];
        item.typed.valueDiscount = typed[5];
    }
    item.typed.cascade = numbersOf(json.value(QStringLiteral("cascade")));
    return item;
}

QJsonObject versionJson(const OrderVersion &version)
{
    QJsonArray items;
    for (const ItemVersion &item : version.items)
        items.append(itemJson(item));
    return {{QStringLiteral("items"), items},
            {QStringLiteral("cascade"), numbers(version.orderCascade)},
            {QStringLiteral("valueDiscount"), static_cast<double>(version.valueDiscount)}};
}

OrderVersion versionOf(const QJsonObject &json)
{
    OrderVersion version;
    for (const QJsonValue &item : json.value(QStringLiteral("items")).toArray())
        version.items.push_back(itemOf(item.toObject()));
    version.orderCascade = numbersOf(json.value(QStringLiteral("cascade")));
    version.valueDiscount = static_cast<qint64>(json.value(QStringLiteral("valueDiscount")).toDouble());
    return version;
}

// The id is not written, and orderOf leaves it 0. The versions keep their order, because the
// newest is known only by being the last.
QJsonObject orderJson(const ModelOrder &order)
{
    QJsonArray versions;
    for (const OrderVersion &version : order.versions)
        versions.append(versionJson(version));
    QJsonObject json{{QStringLiteral("tag"), order.tag},
                     {QStringLiteral("remark"), order.remark},
                     {QStringLiteral("person"), order.person},
                     {QStringLiteral("manufacturer"), order.manufacturer},
                     {QStringLiteral("salesPerson"), order.salesPerson},
                     {QStringLiteral("origin"), siteIndex(order.origin)},
                     {QStringLiteral("date"), order.date.toString(Qt::ISODate)},
                     {QStringLiteral("versions"), versions},
                     {QStringLiteral("mustBeAt"), sites(order.mustBeAt)},
                     {QStringLiteral("sentUnder"), texts(QStringList(order.sentUnder.begin(), order.sentUnder.end()))},
                     {QStringLiteral("postedUnder"), texts(QStringList(order.postedUnder.begin(), order.postedUnder.end()))},
                     {QStringLiteral("heldTexts"), sites(order.heldTexts)}};
    // The key exists only when a value was agreed. orderOf asks for the key and not for the
    // figure, so an agreed value of 0 stays apart from none at all.
    if (order.agreedValue)
        json.insert(QStringLiteral("agreedValue"), static_cast<double>(*order.agreedValue));
    return json;
}

ModelOrder orderOf(const QJsonObject &json)
{
    ModelOrder order;
    order.tag = json.value(QStringLiteral("tag")).toString();
    order.remark = json.value(QStringLiteral("remark")).toString();
    order.person = json.value(QStringLiteral("person")).toInt();
    order.manufacturer = json.value(QStringLiteral("manufacturer")).toInt();
    order.salesPerson = json.value(QStringLiteral("salesPerson")).toInt();
    order.origin = static_cast<Site>(json.value(QStringLiteral("origin")).toInt());
    order.date = QDate::fromString(json.value(QStringLiteral("date")).toString(), Qt::ISODate);
    for (const QJsonValue &version : json.value(QStringLiteral("versions")).toArray())
        order.versions.push_back(versionOf(version.toObject()));
    order.mustBeAt = sitesOf(json.value(QStringLiteral("mustBeAt")));
    for (const QString &flags : textsOf(json.value(QStringLiteral("sentUnder"))))
        order.sentUnder.push_back(flags);
    for (const QString &flags : textsOf(json.value(QStringLiteral("postedUnder"))))
        order.postedUnder.push_back(flags);
    order.heldTexts = sitesOf(json.value(QStringLiteral("heldTexts")));
    if (json.contains(QStringLiteral("agreedValue")))
        order.agreedValue = static_cast<qint64>(json.value(QStringLiteral("agreedValue")).toDouble());
    return order;
}

// The id is left out here too, so personFromJson returns a person with id 0.
QJsonObject personJson(const Person &person)
{
    return {{QStringLiteral("taxNumber"), person.taxNumber},
            {QStringLiteral("names"), texts(person.names)},
            {QStringLiteral("tradeNames"), texts(person.tradeNames)},
            {QStringLiteral("salesPerson"), person.salesPerson},
            {QStringLiteral("origin"), siteIndex(person.origin)}};
}

Person personFromJson(const QJsonObject &json)
{
    Person person;
    person.taxNumber = json.value(QStringLiteral("taxNumber")).toString();
    person.names = textsOf(json.value(QStringLiteral("names")));
    person.tradeNames = textsOf(json.value(QStringLiteral("tradeNames")));
    person.salesPerson = json.value(QStringLiteral("salesPerson")).toInt();
    person.origin = static_cast<Site>(json.value(QStringLiteral("origin")).toInt());
    return person;
}

// One entry per site, found again by its position, so a site with nothing still gives an empty
// entry: leaving it out would hand the next site's data to this one.
template <class T, class Convert>
QJsonArray bySite(const std::array<T, 3> &values, Convert convert)
{
    QJsonArray out;
    for (const T &value : values)
        out.append(convert(value));
    return out;
}

QJsonArray codes(const std::set<int> &values)
{
    QJsonArray out;
    for (const int value : values)
        out.append(value);
    return out;
}

// Each text is a key made by Model::heldTextKey: for person 4, "4", a tab and the name. It travels
// whole and is not split here.
QJsonArray heldTexts(const std::set<QString> &values)
{
    QJsonArray out;
    for (const QString &value : values)
        out.append(value);
    return out;
}

std::set<QString> heldTextsOf(const QJsonValue &json)
{
    std::set<QString> out;
    for (const QJsonValue &value : json.toArray())
        out.insert(value.toString());
    return out;
}

std::set<int> codesOf(const QJsonValue &json)
{
    std::set<int> out;
    for (const QJsonValue &value : json.toArray())
        out.insert(value.toInt());
    return out;
}

} // namespace

// Every private member of Model has its key here. A member added to the class has to be added here
// and in fromJson, or a step in another process would start without it.
QJsonObject Model::toJson() const
{
    QJsonArray persons;
    for (const Person &person : m_persons)
        persons.append(personJson(person));
    QJsonArray orders;
    for (const ModelOrder &order : m_orders)
        orders.append(orderJson(order));
    QJsonArray open;
    // A computer with no window open is written as null, so that the entries stay in site order;
    // an open one is the pair of order and pedido, such as [3, 12].
    for (const std::optional<OpenOrder> &window : m_open)
        open.append(window ? QJsonValue(QJsonArray{window->order, window->pedido}) : QJsonValue());
    QJsonArray stock;
    // Null and an empty object say different things: null is a base forgotten or not yet taken, an
    // empty object one taken with no codes in it.
    for (const std::optional<std::map<QString, qint64>> &base : m_stockBase) {
        if (!base) {
            stock.append(QJsonValue());
            continue;
        }
        QJsonObject byCode;
        for (const auto &[code, amount] : *base)
            byCode.insert(code, static_cast<double>(amount));
        stock.append(byCode);
    }
    QJsonObject ordersOf;
    for (const auto &[salesPerson, tags] : m_published.ordersOf)
        ordersOf.insert(QString::number(salesPerson), texts(QStringList(tags.begin(), tags.end())));
    QJsonObject transit;
    for (const auto &[archive, tags] : m_transit)
        transit.insert(archive, texts(QStringList(tags.begin(), tags.end())));
    QJsonArray phone;
    for (const int order : m_phone)
        phone.append(order);
    QJsonArray catalogues;
    for (const Catalogue &catalogue : m_catalogue)
        catalogues.append(catalogueJson(catalogue));
    return {{QStringLiteral("persons"), persons},
            {QStringLiteral("orders"), orders},
            {QStringLiteral("serial"), m_serial},
            {QStringLiteral("switches"), bySite(m_switches, flagsByCode)},
            {QStringLiteral("deleted"), bySite(m_deleted, codes)},
            {QStringLiteral("deletedPersons"), bySite(m_deletedPersons, codes)},
            {QStringLiteral("held"), bySite(m_held, heldTexts)},
            {QStringLiteral("open"), open},
            {QStringLiteral("phone"), phone},
            {QStringLiteral("published"),
             QJsonObject{{QStringLiteral("masterData"), m_published.masterData},
                         {QStringLiteral("switches"), flagsByCode(m_published.switches)},
                         {QStringLiteral("catalogue"), catalogueJson(m_published.catalogue)},
                         {QStringLiteral("ordersOf"), ordersOf}}},
            {QStringLiteral("transit"), transit},
            {QStringLiteral("catalogues"), catalogues},
            {QStringLiteral("stockBase"), stock}};
}

// Reads the keys that toJson writes; a missing one counts as empty, zero or false, as Qt's
// conversions give. Persons and orders go in through addPerson and addOrder, the other members are
// filled directly.
Model Model::fromJson(const QJsonObject &json)
{
    Model model;
    // Persons and orders arrive with id 0, while an order's person, the deleted persons, the held
    // texts and the open windows name them by the ids they had. Those references hold only if
    // addPerson and addOrder give the same ids for the same sequence, so both arrays are read in
    // the order written.
    for (const QJsonValue &person : json.value(QStringLiteral("persons")).toArray())
        model.addPerson(personFromJson(person.toObject()));
    for (const QJsonValue &order : json.value(QStringLiteral("orders")).toArray())
        model.addOrder(orderOf(order.toObject()));
    // Set after the persons and orders are in, so that the stored count stands whatever adding
    // them did. With 7 stored, nextSerial() gives 8 and does not repeat a serial handed out
    // before.
    model.m_serial = json.value(QStringLiteral("serial")).toInt();
    const QJsonArray switches = json.value(QStringLiteral("switches")).toArray();
    const QJsonArray deleted = json.value(QStringLiteral("deleted")).toArray();
    const QJsonArray deletedPersons = json.value(QStringLiteral("deletedPersons")).toArray();
    const QJsonArray held = json.value(QStringLiteral("held")).toArray();
    const QJsonArray open = json.value(QStringLiteral("open")).toArray();
    const QJsonArray stock = json.value(QStringLiteral("stockBase")).toArray();
    // The index is the site's place in each of these arrays. at() past the end gives an undefined
    // value, which converts to an empty map or set and is neither array nor object, so a short or
    // missing array leaves that site's data empty.
    for (std::size_t at = 0; at < 3; ++at) {
        const qsizetype index = static_cast<qsizetype>(at);
        model.m_switches[at] = flagsByCodeOf(switches.at(index));
        model.m_deleted[at] = codesOf(deleted.at(index));
        model.m_deletedPersons[at] = codesOf(deletedPersons.at(index));
        model.m_held[at] = heldTextsOf(held.at(index));
        if (open.at(index).isArray())
            model.m_open[at] = OpenOrder{open.at(index).toArray().at(0).toInt(), open.at(index).toArray().at(1).toInt()};
        // Assigned even when the object has no keys: the base is then present but empty, which
        // null would not give.
        if (stock.at(index).isObject()) {
            std::map<QString, qint64> base;
            const QJsonObject byCode = stock.at(index).toObject();
            for (auto it = byCode.begin(); it != byCode.end(); ++it)
                base[it.key()] = static_cast<qint64>(it.value().toDouble());
            model.m_stockBase[at] = base;
        }
    }
    for (const QJsonValue &order : json.value(QStringLiteral("phone")).toArray())
        model.m_phone.push_back(order.toInt());
    const QJsonObject published = json.value(QStringLiteral("published")).toObject();
    model.m_published.masterData = published.value(QStringLiteral("masterData")).toBool();
    model.m_published.switches = flagsByCodeOf(published.value(QStringLiteral("switches")));
    model.m_published.catalogue = catalogueOf(published.value(QStringLiteral("catalogue")));
    const QJsonObject ordersOf = published.value(QStringLiteral("ordersOf")).toObject();
    for (auto it = ordersOf.begin(); it != ordersOf.end(); ++it) {
        const QStringList tags = textsOf(it.value());
        model.m_published.ordersOf[it.key().toInt()] = std::vector<QString>(tags.begin(), tags.end());
    }
    const QJsonArray catalogues = json.value(QStringLiteral("catalogues")).toArray();
    // This loop runs over what the JSON holds, so it needs both bounds: fewer catalogues leave the
    // last computers' empty, and a fourth would fall outside the array.
    for (qsizetype at = 0; at < catalogues.size() && at < 3; ++at)
        model.m_catalogue[static_cast<std::size_t>(at)] = catalogueOf(catalogues.at(at));
    const QJsonObject transit = json.value(QStringLiteral("transit")).toObject();
    for (auto it = transit.begin(); it != transit.end(); ++it) {
        const QStringList tags = textsOf(it.value());
        model.m_transit[it.key()] = std::vector<QString>(tags.begin(), tags.end());
    }
    return model;
}

} // namespace repquib::testing::walk
