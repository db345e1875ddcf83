#pragma once

#include "data/schema.h"
#include "tests/consistency/database_catalogue.h"

#include <QString>
#include <QStringList>
#include <QVariantList>

#include <map>
#include <set>
#include <vector>

namespace repquib {
class FbConnection;
class Statement;
} // namespace repquib

namespace repquib::testing {

// What the rules break, each naming its table, the row's key and the value.
class ConsistencyFindings {
public:
    void add(const QString &rule, const QString &table, const QString &key, const QString &value);
    // Fails the running test once for each finding (the first ten of a rule in a table; the
    // number of the others). `set` names the database set.
    void report(const QString &set) const;
    bool empty() const { return m_findings.empty(); }
    // Each finding as "rule: TABLE key: value".
    QStringList lines() const;

private:
    struct Finding {
        QString rule;
        QString table;
        QString key;
        QString value;
    };
    std::vector<Finding> m_findings;
};

// One database of the set under check, open, with its catalogue.
struct CheckedDatabase {
    Database database = Database::Main;
    FbConnection *connection = nullptr;
    const DatabaseCatalogue *catalogue = nullptr;
};

// The orders a client's deletion kept, by the client's code: each by its number, with what tells
// it from a later order given that number once it went (a pull or the user deleting it): its date,
// sales person and manufacturer, which no change of an order touches.
using KeptOrders = std::map<int, std::map<int, QVariantList>>;
// The columns of CAPPED, after PEDIDO, that tell a kept order from a later one of its number.
QString keptOrderIdentityColumns();
// Those columns of a row selected as PEDIDO followed by them.
QVariantList keptOrderIdentity(const Statement &row);

// What the tests declared of a set: states that would be faults on any other road.
struct DeclaredStates {
    KeptOrders kept;
    std::map<int, QString> keptFor;    // the deleted client's CPF or CNPJ, by its code, where it had one
    std::set<int> typedByTotal;        // orders typed by their total, without items
    std::set<int> awaitingCalculation; // orders left between an item's save and the calculation
    std::set<int> headerGone;          // orders whose header a test deleted behind their rows
    bool unreadable = false;           // the test takes the set away or serves it elsewhere
    bool checkedByItsTest = false;     // the test checks the set itself and judges what it finds
};

// The columns naming a row of the table: its primary key, or its first three columns.
QStringList keyColumns(const CatalogueTable &table);
// "PEDIDO=470 SEQ=1" from the current row of a select whose first columns are those.
QString keyText(const QStringList &columns, const Statement &row);

void checkClientRows(const std::vector<CheckedDatabase> &databases, const KeptOrders &kept,
                     const std::map<int, QString> &keptFor, ConsistencyFindings &findings);
// A table of the main database naming an order or a document of its own kind (a quotation, a
// consignment...) by PEDIDO or NRPEDIDO, with the header it names.
struct OrderKeyedTable {
    const CatalogueTable *table = nullptr;
    QString column;
    QString header; // CAPPED, or the document's own header (CONSIGCAP)
};
std::vector<OrderKeyedTable> orderKeyedTables(const DatabaseCatalogue &main);
void checkOrderRows(const CheckedDatabase &main, const std::set<int> &headerGone, ConsistencyFindings &findings);
// Whether no database holds a transaction in limbo.
bool checkLimbo(const std::vector<CheckedDatabase> &databases, ConsistencyFindings &findings);
void checkOrderFigures(const CheckedDatabase &main, const CheckedDatabase &masterData, const DeclaredStates &declared,
                       ConsistencyFindings &findings);
void checkOrderStock(const CheckedDatabase &main, const std::set<int> &awaitingCalculation, ConsistencyFindings &findings);
void checkJoinedMarks(const std::vector<CheckedDatabase> &databases, ConsistencyFindings &findings);

// Whether a stored text holds the mark of an empty text joined to typed text: a word that
// begins or ends with ".." beside a letter or digit ("FRAGIL..", "..FRAGIL"), or ".." standing
// as a word of its own beside typed words. One dot (as in "LTDA.", "S.A.") and "..." never count.
bool joinsAnEmptyMark(const QString &text);
// Whether a term of an order's header holds the "." the header stores for an empty text joined
// to typed text: a word beginning with it (".30 DDL"), or a text ending in it after a word of no
// other dot ("CIF."; "S.A." is a name's own).
bool joinsAnOrderHeaderMark(const QString &text);

} // namespace repquib::testing
