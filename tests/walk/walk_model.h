#pragma once

#include "tests/figures/typed_order.h"
#include "tests/walk/site.h"

#include <QDate>
#include <QJsonObject>
#include <QString>
#include <QStringList>

#include <array>
#include <map>
#include <optional>
#include <set>
#include <vector>

namespace repquib::testing::walk {

// What the walk's users typed and did, kept beside the installations to judge what they hold.
// Nothing here is read from the product's code: a figure, a text or a place comes from what a
// step typed, or from what a user saw the product answer (a number given, an order sent).

// A client as a user registered it. Its texts are every version typed for it; its tax number
// (CNPJ or CPF, as the window formats it) names it on every computer, or its name when it has none.
struct Person {
    int id = 0;
    QString taxNumber;
    QStringList names;
    QStringList tradeNames;
    int salesPerson = 0;
    Site origin = Site::A;
};

// One item as typed: the product by its code, and what the item screen took.
struct ItemVersion {
    QString productCode;
    QString description;
    QString colour;                  // empty: none
    QString tipo;                    // the size grid's letter, empty for a product without sizes
    std::array<qint64, 15> sizes{};  // pieces by size column, in ten-thousandths
    TypedItem typed;                 // price, pieces, discounts, taxes, cascade
};

// An order's typed data at one moment: what the item screen, the cascade panels, the item list
// and the final screen hold.
struct OrderVersion {
    std::vector<ItemVersion> items;
    std::vector<qint64> orderCascade;
    qint64 valueDiscount = 0;
};

// An order a user typed (or a phone sent), known on every computer by the tag its remark starts
// with.
struct ModelOrder {
    int id = 0;
    QString tag;
    QString remark;
    int person = 0;
    int manufacturer = 0;
    int salesPerson = 0;
    Site origin = Site::A;
    QDate date;
    std::vector<OrderVersion> versions; // every version typed, the last the newest
    // The computers that must hold it from now on: its origin, and where it was received.
    std::set<Site> mustBeAt;
    // The switch strings of its manufacturer where it was sent from, at each send: a computer
    // that keeps the sender's figures keeps the ones worked out under one of them.
    std::vector<QString> sentUnder;
    // The switch strings of its manufacturer at each of its postings, wherever it was posted: a
    // copy that travelled posted keeps those figures on another computer after the posting is
    // reversed where it was made.
    std::vector<QString> postedUnder;
    // A phone's order: what its client agreed it is worth without taxes (the phone's VALTOT).
    std::optional<qint64> agreedValue;
    // The computers that held its texts as typed (its remark, its items' descriptions) when the
    // last step ended: a file that cannot carry them may not replace them there.
    std::set<Site> heldTexts;
};

// What the central office published last in the cloud folder: its master data (with the
// manufacturers' switches) and each sales person's file, with the orders (by tag) it carries.
// Each manufacturer's product by its code, with its description, price (in ten-thousandths),
// IPI (in ten-thousandths of a percent) and whether it has sizes.
struct CatalogueEntry {
    QString description;
    qint64 price = 0;
    qint64 ipi = 0;
    bool sized = false;
};
using Catalogue = std::map<std::pair<int, QString>, CatalogueEntry>;

struct Published {
    bool masterData = false;
    Catalogue catalogue; // the central office's, as the update carries it
    std::map<int, QString> switches;
    std::map<int, std::vector<QString>> ordersOf;
};

// An order window open on an order: its items saved, its calculation still to come.
struct OpenOrder {
    int order = 0;  // ModelOrder::id
    int pedido = 0; // its number on that computer
};

class Model {
public:
    // The whole model as JSON, for a step that runs in a process of its own (walk_model_json.cpp).
    QJsonObject toJson() const;
    static Model fromJson(const QJsonObject &json);

    Person &addPerson(Person person);
    ModelOrder &addOrder(ModelOrder order);

    const std::vector<Person> &persons() const { return m_persons; }
    const std::vector<ModelOrder> &orders() const { return m_orders; }
    std::vector<ModelOrder> &orders() { return m_orders; }
    Person *person(int id);
    const Person *person(int id) const;
    ModelOrder *order(int id);
    const ModelOrder *order(int id) const;
    ModelOrder *orderTagged(const QString &tag);
    const ModelOrder *orderTagged(const QString &tag) const;

    // The person a stored client is: by its tax number, or, without one, by a name typed for a
    // person without one (or that name as a file of Windows-1252 carries it, when `carried`).
    const Person *personOf(const QString &taxNumber, const QString &name, bool carried = false) const;

    // The next serial of the texts that name persons and orders.
    int nextSerial() { return ++m_serial; }

    // The switch string of each manufacturer on each computer, as its users set or took them.
    QString switches(Site site, int manufacturer) const;
    void setSwitches(Site site, int manufacturer, const QString &flags);
    const std::map<int, QString> &switchesOf(Site site) const { return m_switches[siteIndex(site)]; }

    // The codes of the clients a user deleted on a computer: their orders stay there under the
    // code, which no other client may take.
    void deleteClient(Site site, int code, int person)
    {
        m_deleted[siteIndex(site)].insert(code);
        m_deletedPersons[siteIndex(site)].insert(person);
    }
    bool deletedClient(Site site, int code) const { return m_deleted[siteIndex(site)].count(code) > 0; }
    const std::set<int> &deletedClients(Site site) const { return m_deleted[siteIndex(site)]; }
    // Whether a user deleted a client of the person on the computer: its orders may go to a code of
    // their own, registered "(SEM CADASTRO)", when an update or a pull brings another client to
    // their code.
    bool deletedPerson(Site site, int person) const { return m_deletedPersons[siteIndex(site)].count(person) > 0; }

    // The names and trade names of persons that a computer held whole when the last step ended,
    // each text on its own: a file that cannot carry one may not replace it there. A text typed
    // elsewhere since, which the computer never held, may arrive as such a file carries it.
    void setHeldTexts(Site site, std::set<QString> texts) { m_held[siteIndex(site)] = std::move(texts); }
    bool heldText(Site site, int person, const QString &text) const
    {
        return m_held[siteIndex(site)].count(heldTextKey(person, text)) > 0;
    }
    static QString heldTextKey(int person, const QString &text) { return QString::number(person) + u'\t' + text; }

    std::optional<OpenOrder> &open(Site site) { return m_open[siteIndex(site)]; }
    const std::optional<OpenOrder> &open(Site site) const { return m_open[siteIndex(site)]; }

    // Orders that a phone sent and that wait on the server.
    std::vector<int> &phoneOrders() { return m_phone; }

    Published &published() { return m_published; }

    // What each factory code's stock and movements came to on a computer when its products were
    // last replaced (at the start, or by master data taken over): from then on the stock moves
    // only with the movements. Forgotten when they are replaced again.
    std::optional<std::map<QString, qint64>> &stockBase(Site site) { return m_stockBase[siteIndex(site)]; }
    void forgetStockBase(Site site) { m_stockBase[siteIndex(site)].reset(); }

    // A computer's catalogue as its users registered or imported it, or as it took it over.
    Catalogue &catalogue(Site site) { return m_catalogue[siteIndex(site)]; }
    const Catalogue &catalogue(Site site) const { return m_catalogue[siteIndex(site)]; }

    // The packages on their way to the central office, by archive name, with the orders (by tag)
    // each carries.
    std::map<QString, std::vector<QString>> &inTransit() { return m_transit; }

private:
    std::vector<Person> m_persons;
    std::vector<ModelOrder> m_orders;
    int m_serial = 0;
    std::array<std::map<int, QString>, 3> m_switches;
    std::array<std::set<int>, 3> m_deleted;
    std::array<std::set<int>, 3> m_deletedPersons;
    std::array<std::set<QString>, 3> m_held;
    std::array<std::optional<OpenOrder>, 3> m_open;
    std::vector<int> m_phone;
    Published m_published;
    std::map<QString, std::vector<QString>> m_transit;
    std::array<Catalogue, 3> m_catalogue;
    std::array<std::optional<std::map<QString, qint64>>, 3> m_stockBase;
};

// A text as a Windows-1252 file carries it: "?" for each character the code page lacks.
QString carriedByWindows1252(const QString &text);

// The tag an order's remark starts with ("W0007"), empty when it has none.
QString tagOf(const QString &remark);

} // namespace repquib::testing::walk
