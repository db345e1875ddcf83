/*
 * Finds, for a client the server sends, the row this computer holds for the same person, and hands
 * both to keepHeldTexts. The constructor reads all the held rows once and builds two indexes over
 * them, rows by code and codes by tax number. restore() only looks things up there, so it still
 * works after the table has been emptied.
 */
#include "exchange/server_link/pulled_held_rows.h"

#include "data/schema.h"
#include "data/shared_query.h"
#include "exchange/client_tax_number.h"
#include "exchange/code_page_texts.h"

namespace repquib {

namespace {

const TableDef &tableOf(const char *name)
{
    return schemaTable(QLatin1String(name));
}

// The name of a table's column as the rows carry it.
QString columnName(const TableDef &table, const char *column)
{
    return table.column(QLatin1String(column))->name;
}

} // namespace

PulledHeldClients::PulledHeldClients(FbConnection &main, const HeldClientPlaces &places) : m_places(places)
{
    static const TableDef &cliente = tableOf("CLIENTE");
    static const QString codigo = columnName(cliente, "CODIGO");
    static const QString cgc = columnName(cliente, "CGC");
    for (QVariantMap &row : heldRows(main, cliente)) {
        const int code = row.value(codigo).toInt();
        const QString number = withoutTrailingBlanks(SharedQuery::textOf(row.value(cgc)));
        // When two held clients share a valid number, the first one read answers for it; the later
        // one can still be found by its code.
        if (taxNumberNamesOneClient(number) && !m_byNumber.contains(number))
            m_byNumber.insert(number, code);
        // The row is moved away here, so its code and number have to be read before this.
        m_rows.insert(code, std::move(row));
    }
}

void PulledHeldClients::restore(QVariantMap &row) const
{
    static const TableDef &cliente = tableOf("CLIENTE");
    static const QString codigo = columnName(cliente, "CODIGO");
    static const QString cgc = columnName(cliente, "CGC");
    const int code = row.value(codigo).toInt();
    const QString number = withoutTrailingBlanks(SharedQuery::textOf(row.value(cgc)));
    const QVariantMap *held = nullptr;
    if (taxNumberNamesOneClient(number) && m_byNumber.contains(number)) {
        // This lookup cannot miss: each code in m_byNumber was put into m_rows in the same pass of
        // the constructor's loop.
        held = &*m_rows.constFind(m_byNumber.value(number));
    } else if (const auto sameCode = m_rows.constFind(code);
               sameCode != m_rows.constEnd() && !m_places.otherPersons.contains(code)) {
        // Under the same code, a held client with a valid number of its own matches only that
        // number. If held client 12 has one and the server's client 12 comes with none, no texts
        // are kept, and the movingInto() lookup is not tried either.
        const QString heldNumber = withoutTrailingBlanks(SharedQuery::textOf(sameCode->value(cgc)));
        if (!taxNumberNamesOneClient(heldNumber) || heldNumber == number)
            held = &*sameCode;
    } else if (const auto movingIn = m_rows.constFind(m_places.movingInto(code)); movingIn != m_rows.constEnd()) {
        held = &*movingIn;
    }
    if (held)
        keepHeldTexts(cliente, row, *held);
}

} // namespace repquib
