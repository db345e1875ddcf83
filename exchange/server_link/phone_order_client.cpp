/*
 * Decides which local client an order from a phone belongs to, or words the refusal when that
 * cannot be settled. of() looks up the local holders of the order's number and the run's phone
 * clients filed under it, then takes one of two paths, depending on whether the number tells one
 * client apart. known() answers the earlier question, whether a phone client is already
 * registered, and a run needs those answers to fill the RunPhoneClients that of() reads. Nothing
 * is written to the database here.
 */
#include "exchange/server_link/phone_order_client.h"

#include "data/statement.h"
#include "exchange/client_tax_number.h"
#include "exchange/server_link/phone_client_records.h"
#include "exchange/server_link/server_data.h"
#include "exchange/server_link/server_reception.h"

#include <QStringList>

#include <algorithm>

namespace repquib {

namespace {

QString heldClientText(int code, const QString &name)
{
    return QStringLiteral("O CLIENTE %1 DESTE COMPUTADOR (%2)").arg(code).arg(name.trimmed());
}

QString phoneClientText(const QString &name)
{
    return QStringLiteral("O CLIENTE ENVIADO PELO CELULAR (%1)").arg(name.trimmed());
}

// The order could be any of these clients.
PhoneOrderClient undecided(const QString &cnpjCli, int codCli, const QStringList &candidates)
{
    // The code stays 0 and the refusal is set, which is what keeps of() from marking the order as
    // awaiting a registration.
    PhoneOrderClient client;
    client.refusal = QStringLiteral("CLIENTE DO PEDIDO NÃO IDENTIFICADO - CNPJ: %1 - CLIENTE %2 NO SERVIDOR: PODE SER %3")
                         .arg(cnpjCli)
                         .arg(codCli)
                         .arg(candidates.join(QStringLiteral(" OU ")));
    return client;
}

} // namespace

// The run's phone clients must be filed under this same key: "123 " and "123" then share one
// entry, where the raw text would make the lookup in of() miss.
QString PhoneOrderClients::runKey(const QString &taxNumber)
{
    return withoutTrailingBlanks(taxNumber);
}

std::vector<PhoneOrderClients::Held> PhoneOrderClients::holders(const QString &taxNumber)
{
    // The order by CODIGO matters to known(), which takes the first holder.
    Statement select(m_main, QStringLiteral("select CODIGO, NOME from CLIENTE where CGC = ? order by CODIGO"));
    select.exec({taxNumber});
    std::vector<Held> held;
    while (select.next())
        held.push_back({select.value(0).toInt(), select.value(1).toString()});
    return held;
}

// The row's key counts only for a number that does not tell one client apart. A number that does,
// held by nobody here, gives 0 without a look at the recorded rows; held by clients 5 and 9, it
// gives 5.
int PhoneOrderClients::known(const QString &taxNumber, const QString &rowKey)
{
    const QString number = runKey(taxNumber);
    if (taxNumberNamesOneClient(number)) {
        const std::vector<Held> held = holders(number);
        return held.empty() ? 0 : held.front().code;
    }
    return phoneClientRegistered(m_main, rowKey);
}

PhoneOrderClient PhoneOrderClients::of(const QString &cnpjCli, int codCli, const RunPhoneClients &run)
{
    const QString number = runKey(cnpjCli);
    const std::vector<Held> held = holders(number);
    const QList<RunPhoneClient> sent = run.value(number);
    PhoneOrderClient client = taxNumberNamesOneClient(number) ? ofNumberNamingOne(cnpjCli, codCli, held, sent)
                                                               : ofNumberNamingNobody(cnpjCli, codCli, held, sent);
    // Without a refusal, a code of 0 can be that of a phone client chosen from the run but not
    // registered yet, so the order has to wait for it.
    client.awaiting = client.refusal.isEmpty() && client.code == 0;
    return client;
}

PhoneOrderClient PhoneOrderClients::ofNumberNamingOne(const QString &cnpjCli, int codCli, const std::vector<Held> &held,
                                                      const QList<RunPhoneClient> &sent)
{
    PhoneOrderClient client;
    if (held.size() == 1) {
        client.code = held.front().code;
        return client;
    }
    if (held.empty()) {
        // The phone client the run registers with it (the first, when the phone sent it twice:
        // the run takes the second for the first).
        client.runCounted = true;
        if (sent.isEmpty())
            client.refusal = ServerReception::clientNotFoundMessage(cnpjCli);
        else
            client.code = sent.front().code;
        return client;
    }
    // Carried by several clients here: the one of the server's code, or none.
    if (std::any_of(held.begin(), held.end(), [codCli](const Held &h) { return h.code == codCli; })) {
        // With holders 5 and 9, a server code of 9 settles on 9, while 7 is refused with both
        // named. The run's phone clients have no say here, so runCounted stays false.
        client.code = codCli;
        return client;
    }
    QStringList candidates;
    for (const Held &h : held)
        candidates << heldClientText(h.code, h.name);
    return undecided(cnpjCli, codCli, candidates);
}

// Gathers every client the order could be of and accepts the result only when exactly one is left.
// Each candidate has its text in one list and its code in the other.
PhoneOrderClient PhoneOrderClients::ofNumberNamingNobody(const QString &cnpjCli, int codCli, const std::vector<Held> &held,
                                                         const QList<RunPhoneClient> &sent)
{
    // The client of the server's code, when it carries the number, and the phone clients of the
    // run that came with it are who the order can be of.
    QStringList candidates;
    std::vector<int> codes; // of the candidates, 0 for one the run has not registered yet
    // Code 0 never counts as taken: two phone clients not yet registered may be different people,
    // so both stay candidates and the order is refused.
    const auto taken = [&codes](int code) { return code != 0 && std::find(codes.begin(), codes.end(), code) != codes.end(); };
    const bool codeSent = std::any_of(sent.begin(), sent.end(), [codCli](const RunPhoneClient &c) { return c.code == codCli; });
    const auto byCode = std::find_if(held.begin(), held.end(), [codCli](const Held &h) { return h.code == codCli; });
    // When a phone client of the run already has the server's code, it is left to the loop below,
    // so a refusal names it as the phone sent it and not a second time as a client held here.
    if (byCode != held.end() && !codeSent) {
        candidates << heldClientText(byCode->code, byCode->name);
        codes.push_back(codCli);
    }
    for (const RunPhoneClient &c : sent) {
        if (taken(c.code))
            continue; // sent twice, the same client here
        candidates << phoneClientText(c.name);
        codes.push_back(c.code);
    }
    PhoneOrderClient client;
    if (codes.size() == 1)
        client.code = codes.front();
    else if (!codes.empty())
        client = undecided(cnpjCli, codCli, candidates);
    else
        client.refusal = unknownClientText(cnpjCli, codCli);
    // Set even when the run sent nobody with this number, since their absence also shaped the
    // outcome.
    client.runCounted = true;
    return client;
}

// Reached only when the client of the server's code does not carry the number and no phone client
// came with it. The ending tells the two cases apart: no name found for that code, or a client
// here that lacks the number.
QString PhoneOrderClients::unknownClientText(const QString &cnpjCli, int codCli)
{
    const QVariant name = Statement(m_main, QStringLiteral("select NOME from CLIENTE where CODIGO = ?")).scalar({codCli});
    return ServerReception::clientNotFoundMessage(cnpjCli)
        + QStringLiteral(" - CLIENTE %1 NO SERVIDOR: ESTE CNPJ NÃO IDENTIFICA UM SÓ CLIENTE, E ").arg(codCli)
        + (name.isNull() ? QStringLiteral("NÃO HÁ CLIENTE %1 NESTE COMPUTADOR").arg(codCli)
                         : QStringLiteral("O CLIENTE %1 DESTE COMPUTADOR (%2) NÃO O TEM").arg(codCli).arg(name.toString().trimmed()));
}

} // namespace repquib
