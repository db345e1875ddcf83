/*
 * Settles under which client of the central database an order of a local client goes. A lookup
 * answers from a cache by local code; a code not met before is read in the local database, then in
 * the central one, and decided by its tax number when that is valid, or else by its code and where
 * it was registered. Refusals are cached like matches, so a client registered centrally meanwhile
 * is seen only by a new object.
 */
#include "exchange/central_client_match.h"

#include "data/statement.h"
#include "exchange/client_tax_number.h"
#include "exchange/code_page_texts.h"
#include "registrations/client_origin.h"

namespace repquib {

namespace {

// Two names of one client, case and outer blanks aside: the central office's name, and the name
// held here, as typed or as the update file carried it here (with "?" for each character its code
// page lacks).
bool sameClientName(const QString &central, const QString &here)
{
    const QString held = central.trimmed().toUpper();
    const QString local = here.trimmed().toUpper();
    return held == local || standsForHeldText(held, local);
}

} // namespace

CentralClientMatch::CentralClientMatch(FbConnection &local, FbConnection &central) : m_local(local), m_central(central) {}

QString CentralClientMatch::refusal(int localCode, const QString &name, const QString &why)
{
    return QStringLiteral("O CLIENTE %1 - %2 NÃO ESTÁ NA CENTRAL (%3) - ENVIE O PEDIDO EM UM PACOTE, QUE LEVA O CADASTRO "
                          "DO CLIENTE, OU ATUALIZE ESTE COMPUTADOR PELO SERVIDOR ANTES DE ENVIÁ-LO")
        .arg(localCode)
        .arg(name.trimmed(), why);
}

CentralClient CentralClientMatch::of(int localCode)
{
    const auto found = m_found.constFind(localCode);
    if (found != m_found.constEnd())
        return *found;
    CentralClient client = find(localCode);
    m_found.insert(localCode, client);
    return client;
}

CentralClient CentralClientMatch::find(int localCode)
{
    Statement local(m_local, QStringLiteral("select CGC, NOME from CLIENTE where CODIGO = ?"));
    local.exec({localCode});
    if (!local.next())
        return {0, QStringLiteral("O CLIENTE %1 DO PEDIDO NÃO ESTÁ CADASTRADO NESTE COMPUTADOR").arg(localCode)};
    // The numbers are compared here in memory, character by character, so both sides lose their
    // trailing blanks first.
    const QString number = withoutTrailingBlanks(local.value(0).toString());
    const QString name = local.value(1).toString();
    // The set of clients made here is read once, at the first client found, and serves the later
    // codes.
    if (!m_marksRead) {
        m_madeHere = clientsMadeHere(m_local);
        m_marksRead = true;
    }

    Statement central(m_central, QStringLiteral("select CGC, NOME from CLIENTE where CODIGO = ?"));
    central.exec({localCode});
    const bool codeHeld = central.next();
    const QString centralNumber = codeHeld ? withoutTrailingBlanks(central.value(0).toString()) : QString();
    const QString centralName = codeHeld ? central.value(1).toString() : QString();
    const QString why = codeHeld ? QStringLiteral("NA CENTRAL O CÓDIGO %1 É DE OUTRO CLIENTE, %2").arg(localCode).arg(centralName.trimmed())
                                 : QStringLiteral("A CENTRAL NÃO TEM CLIENTE DE CÓDIGO %1").arg(localCode);

    // The same code is preferred, then the lowest central code with that number. If central
    // clients 12 and 40 both hold it, local code 40 stays 40, while local code 31 becomes 12.
    if (taxNumberNamesOneClient(number)) {
        if (codeHeld && centralNumber == number)
            return {localCode, {}};
        const QVariant same =
            Statement(m_central, QStringLiteral("select first 1 CODIGO from CLIENTE where CGC = ? order by CODIGO")).scalar({number});
        if (!same.isNull())
            return {same.toInt(), {}};
        return {0, refusal(localCode, name, why)};
    }
    // Without a valid number only the code tells, and only of a client the central office sent.
    if (m_madeHere.contains(localCode) || !codeHeld)
        return {0, refusal(localCode, name, why)};
    // The code is held centrally and came from there, but the local number decides nothing. A
    // central client with a valid number is then accepted only if the names agree as well.
    if (taxNumberNamesOneClient(centralNumber) && !sameClientName(centralName, name))
        return {0, refusal(localCode, name, why)};
    return {localCode, {}};
}

} // namespace repquib
