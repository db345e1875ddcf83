/*
 * Puts rows into a fresh set of databases, reads them back and drives registration windows with
 * key events. Writes look the table up in the schema and run on the data module's writing query
 * for the database that holds it. Reads run over the connections directly, so they show what is
 * stored whatever a window's query holds. The window helpers build on one another: entering a code
 * first reactivates the window, which shows it again if needed and throws when it does not become
 * active.
 */
#include "tests/registrations/registration_fixture.h"

#include "data/schema.h"
#include "data/statement.h"
#include "data/table_rows.h"
#include "registrations/registration_template.h"

#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <QWidget>

#include <stdexcept>

namespace repquib::testing {

// m_dbs is declared before m_dm, so the databases exist when the data module is made from them and
// are destroyed after it.
RegistrationFixture::RegistrationFixture() : m_dm(m_dbs.dataModule()) {}

// Main goes to QServ, MasterData to QTransf and anything else to QLocal. The query is shared with
// the data module's other users, and a new statement replaces the one it held.
SharedQuery &RegistrationFixture::writerOf(const TableDef &table) const
{
    return table.database == Database::Main         ? m_dm->QServ
           : table.database == Database::MasterData ? m_dm->QTransf
                                                    : m_dm->QLocal;
}

void RegistrationFixture::insert(const QString &table, const QVariantMap &values) const
{
    const TableDef &definition = schemaTable(table);
    insertRow(writerOf(definition), definition, values);
}

void RegistrationFixture::deleteRows(const QString &table, const QString &column, const QVariant &value) const
{
    const TableDef &definition = schemaTable(table);
    SharedQuery &writer = writerOf(definition);
    // Table and column names cannot be bound as parameters, so they are put into the text; the
    // value is bound.
    writer.setSql(QStringLiteral("delete from %1 where %2 = :Valor").arg(definition.name, column));
    writer.setParam(QStringLiteral("Valor"), value);
    writer.execSql();
}

void RegistrationFixture::insertCodes(const QString &table, const QString &textColumn,
                                      const std::vector<std::pair<int, QString>> &rows) const
{
    for (const auto &[code, text] : rows)
        insert(table, {{QStringLiteral("CODIGO"), code}, {textColumn, text}});
}

// Selects by CODIGO, so it suits only tables with that column; the table must be in the Main or
// MasterData database.
QVariant RegistrationFixture::read(const QString &table, const QString &column, int code) const
{
    const TableDef &definition = schemaTable(table);
    FbConnection &connection = definition.database == Database::Main ? m_dm->DalmorQuib : m_dm->DalmorQuibTransFB;
    // The first arg() fills %1 and %2 together, and the second then fills %3.
    QVariant value = scalar(connection, QStringLiteral("select %1 from %2 where CODIGO = %3").arg(column, table).arg(code));
    // A text that arrives as bytes is decoded, so tests can compare it with a string like any
    // other column.
    if (value.typeId() == QMetaType::QByteArray)
        return QString::fromUtf8(value.toByteArray());
    return value;
}

QStringList RegistrationFixture::storedRow(const QString &table, const QVariantMap &key) const
{
    const TableDef &definition = schemaTable(table);
    FbConnection &connection = definition.database == Database::Main ? m_dm->DalmorQuib : m_dm->DalmorQuibTransFB;
    QStringList columns;
    for (const ColumnDef &column : definition.columns)
        columns << column.name.toUpper();
    QStringList conditions;
    QVariantList values;
    // Conditions and values grow in the same pass, so each placeholder meets its own value: a key
    // of A and B gives "A = ? and B = ?". The key needs at least one entry, or the where clause
    // would be empty.
    for (auto it = key.cbegin(); it != key.cend(); ++it) {
        conditions << it.key() + QStringLiteral(" = ?");
        values << it.value();
    }
    Statement row(connection, QStringLiteral("select %1 from %2 where %3")
                                  .arg(columns.join(u','), table, conditions.join(QStringLiteral(" and "))));
    row.exec(values);
    QStringList texts;
    if (!row.next())
        return texts;
    for (int i = 0; i < columns.size(); ++i) {
        const QVariant value = row.value(i);
        const QString text = value.typeId() == QMetaType::QByteArray ? QString::fromUtf8(value.toByteArray())
                                                                     : value.toString();
        // A null and an empty text stay apart: "NOME null" against "NOME=".
        texts << columns.at(i) + (row.isNull(i) ? QStringLiteral(" null") : u'=' + text);
    }
    return texts;
}

int RegistrationFixture::count(const QString &table) const
{
    const TableDef &definition = schemaTable(table);
    FbConnection &connection = definition.database == Database::Main ? m_dm->DalmorQuib : m_dm->DalmorQuibTransFB;
    return scalar(connection, QStringLiteral("select count(*) from %1").arg(table)).toInt();
}

int RegistrationFixture::registryRows() const
{
    return scalar(m_dm->DalmorLocalFB, QStringLiteral("select count(*) from PROGRAMASABERTOS")).toInt();
}

void RegistrationFixture::showActive(QWidget *window)
{
    window->show();
    window->activateWindow();
    // Throwing stops the test here instead of letting it send keys to a window without focus.
    if (!QTest::qWaitForWindowActive(window))
        throw std::runtime_error("the window did not become active");
}

void RegistrationFixture::reactivate(QWidget *window)
{
    if (!window->isActiveWindow())
        showActive(window);
}

void RegistrationFixture::enterCode(CadastroPadrao &window, const QString &code)
{
    // The window must be active before setFocus() takes effect. The old text, such as INC, is then
    // cleared; an empty code sends no character, only the Enter.
    reactivate(&window);
    window.Codigo->setFocus();
    window.Codigo->clear();
    QTest::keyClicks(window.Codigo, code);
    QTest::keyClick(window.Codigo, Qt::Key_Return);
}

QStringList RegistrationFixture::columnTexts(const SharedQuery &query, const QString &column)
{
    QStringList texts;
    for (int i = 0; i < query.recordCount(); ++i)
        texts << SharedQuery::textOf(query.row(i).at(query.fieldIndex(column)));
    return texts;
}

} // namespace repquib::testing
