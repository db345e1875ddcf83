/*
 * Reads and stores the address book through the shared query QEmaCon. Each AddressBook operation
 * puts its own SQL there and leaves it open on the result, so a call changes the rows and cursor
 * for whoever else is using that query. Reads by code, find() and insert() end in code order,
 * openByName() in name order.
 */
#include "mail/address_book.h"

#include "data/dmtab.h"

namespace repquib {

namespace {

const QString kByCode = QStringLiteral("select * from EMACON ORDER BY CODIGO");

} // namespace

AddressBook::AddressBook(TDMTab &dm) : m_dm(dm) {}

void AddressBook::openByCode()
{
    SharedQuery &q = m_dm.QEmaCon;
    q.setSql(kByCode);
    q.open();
    q.last();
}

void AddressBook::openByName()
{
    SharedQuery &q = m_dm.QEmaCon;
    q.setSql(QStringLiteral("select * from EMACON ORDER BY NOME"));
    q.open();
    q.first();
}

// Reloads the book before searching, and on success leaves QEmaCon on the entry found.
std::optional<AddressEntry> AddressBook::find(int codigo)
{
    openByCode();
    SharedQuery &q = m_dm.QEmaCon;
    if (!q.locate(QStringLiteral("Codigo"), codigo))
        return std::nullopt;
    return AddressEntry{q.asInteger(QStringLiteral("Codigo")), q.asString(QStringLiteral("Nome")),
                        q.asString(QStringLiteral("Email"))};
}

int AddressBook::insert(const QString &nome, const QString &email)
{
    FbTransaction transaction(m_dm.DalmorQuib);
    SharedQuery &q = m_dm.QEmaCon;
    q.setSql(kByCode);
    q.open();
    // Sorted by code, the last row holds the highest one: codes 1, 2 and 7 give 8, so gaps are not
    // refilled.
    const int codigo = q.last() ? q.asInteger(QStringLiteral("Codigo")) + 1 : 1;
    // No column list is given, so the five values must follow the column order of EMACON.
    q.setSql(QStringLiteral("insert into EMACON values (:Codigo, :Nome,  :EMAIl,  :ORIGEM, :CODORI)"));
    q.setParam(QStringLiteral("Codigo"), codigo);
    q.setParam(QStringLiteral("Nome"), nome);
    q.setParam(QStringLiteral("EMAIl"), email);
    q.setParam(QStringLiteral("ORIGEM"), 0);
    q.setParam(QStringLiteral("CODORI"), 0);
    q.execSql();
    transaction.commit();
    // Reopened after the commit, which puts QEmaCon on the last code, normally the new entry.
    openByCode();
    return codigo;
}

// Rewrites the whole entry, setting ORIGEM and CodOri to 0 whatever they held. A code that is not
// stored matches no row and changes nothing.
void AddressBook::update(const AddressEntry &entry)
{
    SharedQuery &q = m_dm.QEmaCon;
    q.setSql(QStringLiteral("update  EMACON set Nome=:Nome, EMAIL=:EMAIL, ORIGEM=:ORIGEM, CodOri=:CodOri "
                            "Where Codigo=:Codigo"));
    q.setParam(QStringLiteral("Nome"), entry.nome);
    q.setParam(QStringLiteral("EMAIL"), entry.email);
    q.setParam(QStringLiteral("ORIGEM"), 0);
    q.setParam(QStringLiteral("CodOri"), 0);
    q.setParam(QStringLiteral("Codigo"), entry.codigo);
    q.execSql();
    q.setSql(QStringLiteral("SELECT *  FROM EMACON"));
    q.open();
}

// An empty field takes the picked text alone, so no leading ";" appears. Duplicates are kept:
// picking the same entry twice lists it twice.
QString addPickedAddress(const QString &field, const QString &picked)
{
    return field.isEmpty() ? picked : field + QLatin1Char(';') + picked;
}

} // namespace repquib
