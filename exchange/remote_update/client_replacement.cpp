/*
 * Keeps a picture of CLIENTE in memory, so that finding the clients a received one displaces costs
 * no query per record. The constructor reads the codes and numbers once. For each received client,
 * removeReplaced() belongs before its row is stored and inserted() after, or the picture drifts
 * from the table. Both modes update the maps alike, but a rehearsal issues no delete and instead
 * fills the two sets that effect() reports.
 */
#include "exchange/remote_update/client_replacement.h"

#include "data/statement.h"
#include "exchange/client_tax_number.h"

namespace repquib {

namespace {

// The number as the engine compares it (trailing blanks aside), and whether it names one client
// so: only such numbers are ever found, since a number looked for names one client (removeReplaced)
// and still does without its blanks. One that names none with its blanks may without them.
QString comparedNumber(const QString &taxNumber, bool *namesOneClient)
{
    const QString number = withoutTrailingBlanks(taxNumber);
    if (number.size() != taxNumber.size())
        *namesOneClient = taxNumberNamesOneClient(number);
    return number;
}

} // namespace

ClientReplacement::ClientReplacement(FbConnection &db, Mode mode) : m_db(db), m_mode(mode)
{
    Statement clients(db, QStringLiteral("select CODIGO, CGC from CLIENTE"));
    clients.exec();
    m_held.reserve(clients.rowsAffected());
    while (clients.next()) {
        const int codigo = clients.value(0).toInt();
        const QVariant number = clients.value(1);
        const QString key = number.isNull() ? QString() : withoutTrailingBlanks(number.toString());
        m_held.insert(codigo, {key, true});
        if (!number.isNull() && taxNumberNamesOneClient(key))
            m_codesOf[key].append(codigo);
    }
}

void ClientReplacement::remove(int codigo)
{
    if (m_mode == Mode::Store)
        Statement(m_db, QStringLiteral("delete from CLIENTE where CODIGO = ?")).exec({codigo});
    const auto held = m_held.constFind(codigo);
    if (held == m_held.constEnd())
        return;
    if (m_mode == Mode::Rehearsal) {
        // A local client 7 replaced by a received 7 ends in both sets: removed as local here, then
        // staying once inserted() notes it. An inserted client deleted again just leaves
        // m_insertedStaying.
        if (held->local)
            m_removedLocal.insert(codigo);
        else
            m_insertedStaying.remove(codigo);
    }
    const auto codes = m_codesOf.find(held->number);
    if (codes != m_codesOf.end()) {
        codes->removeOne(codigo);
        // An emptied list has to go, since removeReplaced() takes first() of whatever list it
        // finds.
        if (codes->isEmpty())
            m_codesOf.erase(codes);
    }
    m_held.erase(held);
}

void ClientReplacement::removeReplaced(int codigo, const QString &taxNumber, bool namesOneClient)
{
    if (m_held.contains(codigo))
        remove(codigo);
    // The client of the code is already out of m_codesOf here, so the number can only find a
    // different one.
    if (!namesOneClient)
        return;
    const auto codes = m_codesOf.constFind(withoutTrailingBlanks(taxNumber));
    if (codes != m_codesOf.constEnd())
        remove(codes->first());
}

void ClientReplacement::expect(qsizetype clients)
{
    m_held.reserve(m_held.size() + clients);
    if (m_mode == Mode::Rehearsal)
        m_insertedStaying.reserve(clients);
}

void ClientReplacement::inserted(int codigo, const QString &taxNumber, bool namesOneClient)
{
    const QString number = comparedNumber(taxNumber, &namesOneClient);
    m_held.insert(codigo, {number, false});
    if (namesOneClient)
        m_codesOf[number].append(codigo);
    if (m_mode == Mode::Rehearsal)
        m_insertedStaying.insert(codigo);
}

} // namespace repquib
