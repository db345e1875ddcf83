/*
 * Reads and writes the contacts of one manufacturer in CONTATOS. Each statement carries ASSOCIA =
 * 0 and the manufacturer's code, which ties a row to its owner. Listing goes through the shared
 * QContatos, while the writes use queries of their own and leave that list as it was, so a caller
 * has to run list again to see a change.
 */
#include "registrations/manufacturer_contacts.h"

#include "data/dmtab.h"
#include "data/fb_connection.h"
#include "data/schema.h"
#include "data/table_rows.h"

namespace repquib {

namespace {

// Binds the eight editable columns; the keys in the WHERE clause are left to the caller.
void bindContact(SharedQuery &query, const ContatoFornecedor &c)
{
    query.setParam(QStringLiteral("NOME"), c.Nome);
    query.setParam(QStringLiteral("CARGO"), c.Cargo);
    query.setParam(QStringLiteral("TELEFONE"), c.Telefone);
    query.setParam(QStringLiteral("RAMAL"), c.Ramal);
    query.setParam(QStringLiteral("CELULAR"), c.Celular);
    query.setParam(QStringLiteral("EMAIL"), c.Email);
    query.setParam(QStringLiteral("DIAMESANI"), c.DiaMesAni);
    query.setParam(QStringLiteral("OBSERVACAO"), c.Observacao);
}

} // namespace

void ManufacturerContacts::list()
{
    SharedQuery &q = m_dm.QContatos;
    q.close();
    q.setSql({QStringLiteral("select * from  CONTATOS "), QStringLiteral(" WHERE CODASS = :CODASS AND ASSOCIA = 0")});
    q.setParam(QStringLiteral("CODASS"), m_manufacturer);
    q.open();
    // Going to the last row means that QContatos has a current row after listing, unless the
    // manufacturer has no contacts.
    q.last();
}

int ManufacturerContacts::add(const ContatoFornecedor &contact)
{
    FbConnection &db = m_dm.DalmorQuib;
    // The highest code is read and the new row inserted in one transaction; an exception on the
    // way leaves before the commit.
    FbTransaction transaction(db);
    SharedQuery last(QStringLiteral("QContatosUltimo"), db, {QStringLiteral("select max(CODIGO) as ULTIMO from CONTATOS")});
    last.open();
    const QVariant top = last.value(QStringLiteral("ULTIMO"));
    // max over an empty table is NULL, so the first contact gets code 1; with 41 as the highest
    // code the new one gets 42.
    const int code = (top.isNull() ? 0 : top.toInt()) + 1;
    SharedQuery insert(QStringLiteral("QContatosInclui"), db);
    // ASSOCIA 0 and CODASS are what list, change and remove search by; without them the new row
    // would not be found again.
    insertRow(insert, schemaTable(QStringLiteral("CONTATOS")),
              {{QStringLiteral("CODIGO"), code}, {QStringLiteral("ASSOCIA"), 0}, {QStringLiteral("CODASS"), m_manufacturer},
               {QStringLiteral("NOME"), contact.Nome}, {QStringLiteral("CARGO"), contact.Cargo},
               {QStringLiteral("TELEFONE"), contact.Telefone}, {QStringLiteral("RAMAL"), contact.Ramal},
               {QStringLiteral("CELULAR"), contact.Celular}, {QStringLiteral("EMAIL"), contact.Email},
               {QStringLiteral("DIAMESANI"), contact.DiaMesAni}, {QStringLiteral("OBSERVACAO"), contact.Observacao}});
    transaction.commit();
    return code;
}

bool ManufacturerContacts::change(int code, const ContatoFornecedor &contact)
{
    // The owner is part of the condition, so a code that belongs to another manufacturer matches
    // no row and the result is false.
    SharedQuery update(QStringLiteral("QContatosAltera"), m_dm.DalmorQuib,
                       {QStringLiteral("update  CONTATOS set Nome= :Nome, Cargo= :Cargo, Telefone= :Telefone, "
                                       "Ramal= :Ramal, Celular= :Celular, Email= :Email, DiaMesAni= :DiaMesAni, "
                                       "Observacao= :Observacao Where codigo= :codigo and ASSOCIA = 0 and CODASS = :CODASS")});
    bindContact(update, contact);
    update.setParam(QStringLiteral("codigo"), code);
    update.setParam(QStringLiteral("CODASS"), m_manufacturer);
    update.execSql();
    return update.rowsAffected() > 0;
}

bool ManufacturerContacts::remove(int code)
{
    SharedQuery del(QStringLiteral("QContatosExclui"), m_dm.DalmorQuib,
                    {QStringLiteral("delete from CONTATOS where CODIGO =:CODIGO and ASSOCIA = 0 and CODASS = :CODASS")});
    del.setParam(QStringLiteral("CODIGO"), code);
    del.setParam(QStringLiteral("CODASS"), m_manufacturer);
    del.execSql();
    return del.rowsAffected() > 0;
}

bool validBirthday(const QString &text)
{
    // A masked field left blank gives just "/", which is refused here; so is "5/03", with its four
    // characters.
    if (text.size() != 5 || text.at(2) != QLatin1Char('/'))
        return false;
    bool dayOk = false;
    bool monthOk = false;
    const QString dayText = text.left(2);
    const QString monthText = text.mid(3, 2);
    // Refuses signs and spaces, which toInt would accept: " 5/03" has the right length but is no
    // valid text.
    for (const QChar ch : dayText + monthText)
        if (!ch.isDigit())
            return false;
    const int day = dayText.toInt(&dayOk);
    const int month = monthText.toInt(&monthOk);
    if (!dayOk || !monthOk)
        return false;
    // Only the pair of zeros passes; "00/05" goes on to the range test and fails there.
    if (day == 0 && month == 0)
        return true;
    return month >= 1 && month <= 12 && day >= 1 && day <= 31;
}

} // namespace repquib
