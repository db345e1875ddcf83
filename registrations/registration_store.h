#pragma once

#include <QStringList>
#include <QVariantMap>

#include <functional>

namespace repquib {

class SharedQuery;
struct TableDef;

// The writes of a registration table, run through the table's shared query: the new
// row under the next free code, the update and the delete of one code. Each write is
// one transaction; a failure throws DbError and leaves the table as it was.
class RegistrationStore {
public:
    RegistrationStore(SharedQuery &query, const QString &table, QString codeColumn = QStringLiteral("CODIGO"));

    SharedQuery &query() const { return m_query; }
    const TableDef &table() const { return m_table; }

    // Reopens the query on a statement (values bound from params) and leaves it on
    // its last row when last is set, else on its first.
    void open(const QStringList &sql, bool last = false, const QVariantMap &params = {});

    // The next free code: the highest code + 1 (1 in an empty table), never below firstCode.
    int nextCode();
    int firstCode = 1;
    // The highest code taken, read inside the insert's transaction; when unset, the table's
    // highest code. A table whose codes rows of other tables hold too (the clients) sets it.
    std::function<int()> highestCode;

    // Inserts the record under the next free code and returns that code. The code is
    // read and written in one transaction; the key of the table refuses a code that
    // another computer wrote meanwhile, and the insert is then tried again with the
    // next code. values: column -> value, the code column left out; missing columns
    // are written as null.
    int insert(const QVariantMap &values);

    // Writes the values into the row of a code; false when no row has that code.
    bool update(int code, const QVariantMap &values);

    // Deletes the row of a code; false when no row had it.
    bool remove(int code);

    // Runs after a new code was read and before it is written (another writer may
    // take it then).
    std::function<void(int code)> codeTaken;
    // Writes the new row, its code included, inside the insert's transaction; when unset,
    // the table's insert naming no columns. Receptions with an insert of their own set it.
    std::function<void(const QVariantMap &row)> writeRow;

    static constexpr int kInsertAttempts = 5;

private:
    bool codeExists(int code);

    SharedQuery &m_query;
    const TableDef &m_table;
    QString m_codeColumn;
};

// The message of an insert whose code other computers kept taking.
QString codeTakenMessage();

} // namespace repquib
