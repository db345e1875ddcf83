#pragma once

#include "data/dmtab.h"
#include "tests/notice_catcher.h"
#include "tests/test_databases.h"

#include <QStringList>
#include <QVariantMap>

#include <memory>
#include <vector>

class QWidget;

namespace repquib {
class CadastroPadrao;
struct TableDef;
}

namespace repquib::testing {

// Fresh databases with a data module, rows put into their tables, and the message
// windows caught.
class RegistrationFixture {
public:
    RegistrationFixture();

    TDMTab &dm() const { return *m_dm; }
    const TestDatabases &databases() const { return m_dbs; }

    // Inserts one row into a table of any of the three databases.
    void insert(const QString &table, const QVariantMap &values) const;
    void insertCodes(const QString &table, const QString &textColumn,
                     const std::vector<std::pair<int, QString>> &rows) const;
    // Deletes the rows whose column holds a value, as another computer would.
    void deleteRows(const QString &table, const QString &column, const QVariant &value) const;
    // One value of a table's row, read straight from the database.
    QVariant read(const QString &table, const QString &column, int code) const;
    // Every column of the row a key names, as "COLUMN=value" or "COLUMN null", read straight
    // from the database; empty when there is no such row.
    QStringList storedRow(const QString &table, const QVariantMap &key) const;
    int count(const QString &table) const;
    int registryRows() const;

    // Shows a window and waits until it is the active one.
    static void showActive(QWidget *window);
    // Makes a window active again when another (a message window) took its place.
    static void reactivate(QWidget *window);
    // Types into a registration window's code field and leaves it with Enter.
    static void enterCode(CadastroPadrao &window, const QString &code);
    // The texts of one column over all the rows of a query.
    static QStringList columnTexts(const SharedQuery &query, const QString &column);

    NoticeCatcher notices; // notices.notices: the texts shown

private:
    // The data module's query that writes a table's database.
    SharedQuery &writerOf(const TableDef &table) const;

    TestDatabases m_dbs;
    std::unique_ptr<TDMTab> m_dm;
};

} // namespace repquib::testing
