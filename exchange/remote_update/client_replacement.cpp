#include "exchange/remote_update/client_replacement.h"

#include "data/statement.h"
#include "exchange/client_tax_number.h"

namespace repquib {

ClientReplacement::ClientReplacement(FbConnection &db, Mode mode) : m_db(db), m_mode(mode)
{
    Statement clients(db, QStringLiteral("select CODIGO, CGC from CLIENTE"));
    clients.exec();
    while (clients.next()) {
        const int codigo = clients.value(0).toInt();
        const QVariant number = clients.value(1);
        const QString key = number.isNull() ? QString() : withoutTrailingBlanks(number.toString());
        m_numberOf.insert(codigo, key);
        m_local.insert(codigo);
        if (!number.isNull())
            m_codesOf[key].append(codigo);
    }
}

void ClientReplacement::remove(int codigo)
{
    if (m_mode == Mode::Store)
        Statement(m_db, QStringLiteral("delete from CLIENTE where CODIGO = ?")).exec({codigo});
    if (!m_insertedStaying.remove(codigo) && m_local.contains(codigo))
        m_removedLocal.insert(codigo);
    const auto found = m_numberOf.constFind(codigo);
    if (found == m_numberOf.constEnd())
        return;
    const auto codes = m_codesOf.find(*found);
    if (codes != m_codesOf.end()) {
        codes->removeOne(codigo);
        if (codes->isEmpty())
            m_codesOf.erase(codes);
    }
    m_numberOf.erase(found);
}

void ClientReplacement::removeReplaced(int codigo, const QString &taxNumber, bool byTaxNumber)
{
    if (m_numberOf.contains(codigo))
        remove(codigo);
    if (!byTaxNumber)
        return;
    const auto codes = m_codesOf.constFind(withoutTrailingBlanks(taxNumber));
    if (codes != m_codesOf.constEnd())
        remove(codes->first());
}

void ClientReplacement::expect(qsizetype clients)
{
    m_numberOf.reserve(m_numberOf.size() + clients);
    m_codesOf.reserve(m_codesOf.size() + clients);
    m_insertedStaying.reserve(clients);
}

void ClientReplacement::inserted(int codigo, const QString &taxNumber)
{
    const QString key = withoutTrailingBlanks(taxNumber);
    m_numberOf.insert(codigo, key);
    m_codesOf[key].append(codigo);
    m_insertedStaying.insert(codigo);
}

} // namespace repquib
