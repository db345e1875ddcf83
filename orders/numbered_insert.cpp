/*
 * Gives each new row the number after the last one known and tries further numbers on a key clash.
 * The last number is kept between rows, so lastId is asked only before the first row and after a
 * clash.
 */
#include "orders/numbered_insert.h"

#include "data/db_error.h"
#include "data/next_code.h"

#include <algorithm>

namespace repquib {

NumberedInsert::NumberedInsert(FbConnection &connection, const QString &table, const QString &insertSql,
                               const QString &keyColumn)
    : m_connection(connection), m_table(table), m_lastIdSql(QStringLiteral("select max(%1) from %2").arg(keyColumn, table)),
      m_insert(connection, insertSql)
{
}

int NumberedInsert::lastId()
{
    if (highest)
        return highest();
    // An empty table has no maximum; the null reads as 0.
    return Statement(m_connection, m_lastIdSql).scalar().toInt();
}

int NumberedInsert::insert(const QVariantList &valuesAfterId)
{
    if (!m_last)
        m_last = lastId();
    QVariantList values;
    values.reserve(valuesAfterId.size() + 1);
    values << QVariant() << valuesAfterId;
    for (int attempt = 1;; ++attempt) {
        const int id = nextCode(*m_last, m_table);
        values[0] = id;
        try {
            m_insert.exec(values);
            m_last = id;
            return id;
        } catch (const DbError &error) {
            // Any other error, and the clash of the last attempt, goes to the caller.
            if (!isKeyClash(error) || attempt >= kAttempts)
                throw;
            // The open transaction may not see the other writer's row, so the number just refused
            // counts as taken too: with 10 as the last seen and 11 refused, 12 comes next.
            m_last = std::max(id, lastId());
        }
    }
}

} // namespace repquib
