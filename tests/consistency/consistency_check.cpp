#include "tests/consistency/consistency_check.h"

#include "data/db_error.h"
#include "data/fb_connection.h"
#include "data/firebird_settings.h"
#include "data/schema.h"
#include "data/statement.h"
#include "tests/consistency/consistency_rules.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <list>
#include <memory>
#include <optional>

namespace repquib::testing {

// A set of databases the check looks at: its folder, its catalogues (read on its first check)
// and what its tests declared of it.
struct Watched {
    QString folder;
    std::optional<std::vector<DatabaseCatalogue>> catalogues;
    DeclaredStates declared;
};

namespace {

const Database kDatabases[] = {Database::Main, Database::MasterData, Database::Local};

std::list<Watched> &watchedSets()
{
    static std::list<Watched> sets;
    return sets;
}

Watched *watchedIn(const QString &folder)
{
    for (Watched &set : watchedSets()) {
        // A folder moved away is no file any longer: its path names it.
        if (QDir::cleanPath(set.folder) == QDir::cleanPath(folder) || QFileInfo(set.folder) == QFileInfo(folder))
            return &set;
    }
    return nullptr;
}

bool testRunning()
{
    return ::testing::UnitTest::GetInstance()->current_test_info() != nullptr;
}

// Whether a set is checked when its test ends (installConsistencyCheck).
bool &checkedAtTestEnd()
{
    static bool checked = false;
    return checked;
}

// The three databases of a set, each open on a connection of the check's own.
class OpenSet {
public:
    explicit OpenSet(const QString &folder)
    {
        static int made = 0;
        const FirebirdCredentials credentials = firebirdCredentials();
        ++made;
        for (const Database database : kDatabases) {
            auto connection = std::make_unique<FbConnection>(QStringLiteral("Consistencia%1_%2").arg(made).arg(static_cast<int>(database)));
            connection->setCredentials(credentials.user, credentials.password);
            connection->setDatabase(QDir(folder).filePath(databaseFileName(database)));
            m_connections.push_back(std::move(connection));
        }
    }
    ~OpenSet()
    {
        for (const auto &connection : m_connections)
            connection->close();
    }
    OpenSet(const OpenSet &) = delete;
    OpenSet &operator=(const OpenSet &) = delete;

    FbConnection &connection(std::size_t at) { return *m_connections.at(at); }

private:
    std::vector<std::unique_ptr<FbConnection>> m_connections;
};

// Why the set cannot be read, if it cannot.
QString unreadable(const QString &folder, OpenSet &open)
{
    for (const Database database : kDatabases) {
        if (!QFile::exists(QDir(folder).filePath(databaseFileName(database))))
            return QStringLiteral("%1 is missing").arg(databaseFileName(database));
    }
    try {
        for (std::size_t at = 0; at < std::size(kDatabases); ++at)
            open.connection(at).open();
    } catch (const DbError &error) {
        return QStringLiteral("they do not open: ") + error.message();
    }
    return {};
}

// What the rules find in the set, on connections open on it; nothing when it cannot be read,
// with why.
std::optional<ConsistencyFindings> findingsIn(Watched &set, OpenSet &open, QString &whyUnreadable)
{
    whyUnreadable = unreadable(set.folder, open);
    if (!whyUnreadable.isEmpty())
        return std::nullopt;
    ConsistencyFindings findings;
    if (!set.catalogues) {
        std::vector<DatabaseCatalogue> catalogues;
        for (std::size_t at = 0; at < std::size(kDatabases); ++at)
            catalogues.push_back(readCatalogue(open.connection(at)));
        set.catalogues = std::move(catalogues);
    }
    // Every rule reads one state of each database, in one transaction: a transaction of its own
    // for each of the hundreds of statements the rules run cost the check a sixth of its time.
    std::vector<std::unique_ptr<FbTransaction>> reading;
    std::vector<CheckedDatabase> databases;
    for (std::size_t at = 0; at < std::size(kDatabases); ++at) {
        reading.push_back(std::make_unique<FbTransaction>(open.connection(at), FbTransaction::Access::ReadOnly));
        databases.push_back({kDatabases[at], &open.connection(at), &set.catalogues->at(at)});
    }
    // Rows a transaction in limbo wrote cannot be read until it is settled.
    if (!checkLimbo(databases, findings))
        return findings;
    checkClientRows(databases, set.declared.kept, set.declared.keptFor, findings);
    checkOrderRows(databases[0], set.declared.headerGone, findings);
    checkOrderFigures(databases[0], databases[1], set.declared, findings);
    checkOrderStock(databases[0], set.declared.awaitingCalculation, findings);
    checkJoinedMarks(databases, findings);
    return findings;
}

std::optional<ConsistencyFindings> findingsIn(Watched &set, QString &whyUnreadable)
{
    OpenSet open(set.folder);
    return findingsIn(set, open, whyUnreadable);
}

QStringList faultLines(const std::optional<ConsistencyFindings> &findings, const QString &whyUnreadable)
{
    return findings ? findings->lines() : QStringList{QStringLiteral("the set cannot be read: ") + whyUnreadable};
}

void check(Watched &set)
{
    if (set.declared.checkedByItsTest)
        return;
    try {
        QString whyUnreadable;
        if (const std::optional<ConsistencyFindings> findings = findingsIn(set, whyUnreadable))
            findings->report(set.folder);
        else if (!set.declared.unreadable)
            ADD_FAILURE() << "Databases' consistency (" << set.folder.toStdString()
                          << "): the set cannot be read (" << whyUnreadable.toStdString()
                          << "); a test that takes it away or serves it elsewhere says so (allowSetUnreadable)";
    } catch (const DbError &error) {
        ADD_FAILURE() << "Databases' consistency (" << set.folder.toStdString()
                      << "): the check could not read them: " << error.message().toStdString();
    }
}

// Checks, once a test ended, the sets that outlive it.
class CheckAtTestEnd : public ::testing::EmptyTestEventListener {
    void OnTestEnd(const ::testing::TestInfo &) override
    {
        for (Watched &set : watchedSets())
            check(set);
    }
};

} // namespace

CheckedDatabaseSet::CheckedDatabaseSet(const QString &folder)
{
    watchedSets().push_back({folder, std::nullopt, {}});
    m_watched = &watchedSets().back();
}

CheckedDatabaseSet::~CheckedDatabaseSet()
{
    if (!m_watched)
        return;
    // A set that ends with its test is checked here; one that outlives its tests (made for a
    // whole suite) was checked at the end of each.
    if (testRunning() && checkedAtTestEnd())
        check(*m_watched);
    watchedSets().remove_if([this](const Watched &set) { return &set == m_watched; });
}

void allowOrdersKeptByClientDeletion(const QString &folder, int code, const QString &taxNumber)
{
    Watched *set = watchedIn(folder);
    if (!set)
        return;
    set->declared.keptFor[code] = taxNumber.trimmed();
    OpenSet open(set->folder);
    Statement orders(open.connection(0),
                     QStringLiteral("select PEDIDO, %1 from CAPPED where CODIGOCLIENTE = ?").arg(keptOrderIdentityColumns()));
    orders.exec({code});
    while (orders.next())
        set->declared.kept[code][orders.value(0).toInt()] = keptOrderIdentity(orders);
}

void keptOrdersBackWithTheirClient(const QString &folder, int code)
{
    if (Watched *set = watchedIn(folder))
        set->declared.kept.erase(code);
}

void allowOrderTypedByItsTotal(const QString &folder, int pedido)
{
    if (Watched *set = watchedIn(folder))
        set->declared.typedByTotal.insert(pedido);
}

void orderGivenItems(const QString &folder, int pedido)
{
    if (Watched *set = watchedIn(folder))
        set->declared.typedByTotal.erase(pedido);
}

void allowOrderAwaitingCalculation(const QString &folder, int pedido)
{
    if (Watched *set = watchedIn(folder))
        set->declared.awaitingCalculation.insert(pedido);
}

void allowOrderHeaderGone(const QString &folder, int pedido)
{
    if (Watched *set = watchedIn(folder))
        set->declared.headerGone.insert(pedido);
}

void allowSetUnreadable(const QString &folder)
{
    if (Watched *set = watchedIn(folder))
        set->declared.unreadable = true;
}

void allowSetCheckedByItsTest(const QString &folder)
{
    if (Watched *set = watchedIn(folder))
        set->declared.checkedByItsTest = true;
}

void watchedSetMoved(const QString &from, const QString &to)
{
    if (Watched *set = watchedIn(from))
        set->folder = to;
}

void watchedSetEmptied(const QString &folder)
{
    if (Watched *set = watchedIn(folder)) {
        set->declared.kept.clear();
        set->declared.keptFor.clear();
        set->declared.typedByTotal.clear();
        set->declared.awaitingCalculation.clear();
    }
}

QStringList consistencyFaults(const QString &folder)
{
    Watched unwatched{folder, std::nullopt, {}};
    Watched *set = watchedIn(folder);
    QString whyUnreadable;
    const std::optional<ConsistencyFindings> findings = findingsIn(set ? *set : unwatched, whyUnreadable);
    return faultLines(findings, whyUnreadable);
}

struct ConsistencySession::Open {
    explicit Open(const QString &folder) : set(folder) {}
    OpenSet set;
};

ConsistencySession::ConsistencySession(QString folder) : m_folder(std::move(folder)) {}

ConsistencySession::~ConsistencySession() = default;

QStringList ConsistencySession::faults()
{
    Watched unwatched{m_folder, std::nullopt, {}};
    Watched *set = watchedIn(m_folder);
    if (!m_open)
        m_open = std::make_unique<Open>(m_folder);
    QString whyUnreadable;
    const std::optional<ConsistencyFindings> findings = findingsIn(set ? *set : unwatched, m_open->set, whyUnreadable);
    return faultLines(findings, whyUnreadable);
}

void ConsistencySession::close()
{
    m_open.reset();
}

void installConsistencyCheck()
{
    checkedAtTestEnd() = true;
    ::testing::UnitTest::GetInstance()->listeners().Append(new CheckAtTestEnd);
}

} // namespace repquib::testing
