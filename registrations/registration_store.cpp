/*
 * Reads, adds, changes and deletes the rows of one table by a numeric code. Everything here runs
 * on the one query passed in, so each call replaces its statement and rows, and a caller showing a
 * list from it has to call open again afterwards. insert picks the code through nextCode and uses
 * codeExists to tell a code collision from other errors.
 */
#include "registrations/registration_store.h"

#include "data/column_widths.h"
#include "data/db_error.h"
#include "data/fb_connection.h"
#include "data/next_code.h"
#include "data/schema.h"
#include "data/shared_query.h"
#include "data/table_rows.h"
#include <algorithm>

namespace repquib {

QString codeTakenMessage()
{
    return QStringLiteral("O registro não foi gravado: outro computador gravou ao mesmo tempo com o mesmo código.\n"
                          "Tecle GRAVA novamente.");
}

RegistrationStore::RegistrationStore(SharedQuery &query, const QString &table, QString codeColumn)
    : m_query(query), m_table(schemaTable(table)), m_codeColumn(std::move(codeColumn))
{
}

void RegistrationStore::open(const QStringList &sql, bool last, const QVariantMap &params)
{
    m_query.setSql(sql);
    for (auto it = params.cbegin(); it != params.cend(); ++it)
        m_query.setParam(it.key(), it.value());
    m_query.open();
    if (last)
        m_query.last();
}

// firstCode is a lower limit: if the free function gives 8 and firstCode is 100, the result is
// 100. An empty table has a null maximum, which counts as 0.
int RegistrationStore::nextCode()
{
    if (highestCode)
        return std::max(repquib::nextCode(highestCode(), m_table.name), firstCode);
    m_query.setSql(QStringLiteral("select max(%1) as ULTIMO from %2").arg(m_codeColumn, m_table.name));
    m_query.open();
    const QVariant last = m_query.value(QStringLiteral("ULTIMO"));
    return std::max(repquib::nextCode(last.isNull() ? 0 : last.toInt(), m_table.name), firstCode);
}

bool RegistrationStore::codeExists(int code)
{
    m_query.setSql(QStringLiteral("select count(*) as N from %1 where %2 = :Codigo").arg(m_table.name, m_codeColumn));
    m_query.setParam(QStringLiteral("Codigo"), code);
    m_query.open();
    return m_query.asInteger(QStringLiteral("N")) > 0;
}

int RegistrationStore::insert(const QVariantMap &values)
{
    // Checked before the loop, so overlong text is reported at once and not retried.
    refuseOverlongText(m_table, values);
    for (int attempt = 1;; ++attempt) {
        int code = 0;
        try {
            // Declared inside the try block, so its scope has ended before the handler runs
            // codeExists. Each attempt gets a new transaction.
            FbTransaction transaction(m_query.connection());
            code = nextCode();
            if (codeTaken)
                codeTaken(code);
            QVariantMap row = values;
            row.insert(m_codeColumn, code);
            if (writeRow)
                writeRow(row);
            else
                insertRow(m_query, m_table, row);
            transaction.commit();
            return code;
        } catch (const DbError &) {
            // Another writer may have taken the code: try the next one.
            if (code == 0 || !codeExists(code))
                throw;
            if (attempt == kInsertAttempts)
                throw DbError(codeTakenMessage());
        }
    }
}

bool RegistrationStore::update(int code, const QVariantMap &values)
{
    QStringList assignments;
    // Names come from the schema, matched without regard to case, and the set list follows the
    // table's column order. At least one value is needed for a valid statement.
    for (const ColumnDef &column : m_table.columns) {
        for (auto it = values.cbegin(); it != values.cend(); ++it) {
            if (it.key().compare(column.name, Qt::CaseInsensitive) == 0)
                assignments << QStringLiteral("%1=:%1").arg(column.name);
        }
    }
    // An unknown column would be silently missing from the set list, so it is refused before
    // anything is written.
    for (auto it = values.cbegin(); it != values.cend(); ++it) {
        if (!m_table.column(it.key()))
            throw DbError(QStringLiteral("%1: coluna %2 não existe").arg(m_table.name, it.key()));
    }
    refuseOverlongText(m_table, values);
    FbTransaction transaction(m_query.connection());
    m_query.setSql(QStringLiteral("update %1 set %2 Where %3=:CodigoChave")
                       .arg(m_table.name, assignments.join(QStringLiteral(", ")), m_codeColumn));
    for (auto it = values.cbegin(); it != values.cend(); ++it)
        m_query.setParam(it.key(), it.value());
    // The key has a parameter name of its own, so a new value for a column called CODIGO cannot
    // clash with the code being searched.
    m_query.setParam(QStringLiteral("CodigoChave"), code);
    m_query.execSql();
    const bool changed = m_query.rowsAffected() > 0;
    transaction.commit();
    return changed;
}

bool RegistrationStore::remove(int code)
{
    FbTransaction transaction(m_query.connection());
    m_query.setSql(QStringLiteral("delete from %1 where %2 =:Codigo").arg(m_table.name, m_codeColumn));
    m_query.setParam(QStringLiteral("Codigo"), code);
    m_query.execSql();
    // No row with that code is not an error: the commit still runs and the result is false.
    const bool removed = m_query.rowsAffected() > 0;
    transaction.commit();
    return removed;
}

} // namespace repquib
