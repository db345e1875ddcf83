#include "exchange/sent_order_identity.h"

#include "data/statement.h"
#include "exchange/client_tax_number.h"
#include "exchange/code_page_texts.h"
#include "exchange/orders_from_central.h"
#include "registrations/client_origin.h"

namespace repquib {

namespace {

QString field(const QVariantMap &row, const char *name)
{
    for (auto it = row.cbegin(); it != row.cend(); ++it) {
        if (it.key().compare(QLatin1String(name), Qt::CaseInsensitive) == 0)
            return it.value().toString().trimmed();
    }
    return {};
}

// Whether a text of this computer's order is the central office's: the same, or as the update file
// carried it ("?" for each character its code page lacks).
bool sameText(const QString &here, const QString &central)
{
    return here == central || standsForHeldText(here, central);
}

} // namespace

SentOrderIdentity::SentOrderIdentity(FbConnection &main) : m_main(main), m_madeHere(clientsMadeHere(main)) {}

SentOrderIdentity::Lines SentOrderIdentity::linesHere(int pedido)
{
    const auto known = m_lines.constFind(pedido);
    if (known != m_lines.cend())
        return *known;
    Lines lines;
    Statement items(m_main, QStringLiteral("select PRODUTO, COR from IMPPED where PEDIDO = ?"));
    items.exec({pedido});
    while (items.next())
        ++lines[{items.value(0).toString().trimmed(), items.value(1).toString().trimmed()}];
    m_lines.insert(pedido, lines);
    return lines;
}

QString SentOrderIdentity::taxNumberHere(int client)
{
    const auto known = m_taxNumbers.constFind(client);
    if (known != m_taxNumbers.cend())
        return *known;
    const QString number = withoutTrailingBlanks(
        Statement(m_main, QStringLiteral("select CGC from CLIENTE where CODIGO = ?")).scalar({client}).toString());
    m_taxNumbers.insert(client, number);
    return number;
}

bool SentOrderIdentity::same(int pedido, int client, int manufacturer, int centralClient,
                             const QString &centralClientTaxNumber, int centralManufacturer,
                             const CentralOrderRows &central)
{
    if (manufacturer != centralManufacturer)
        return false;
    if (client != centralClient) {
        if (!m_madeHere.contains(client))
            return false;
        const QString number = taxNumberHere(client);
        if (taxNumberNamesOneClient(number) && number != withoutTrailingBlanks(centralClientTaxNumber))
            return false;
    }
    // Of the same client too: another computer of the sales person, or the phone, may have an
    // order of that number for the client; what was sent is known by its lines.
    Lines here = linesHere(pedido);
    std::size_t count = 0;
    for (const auto &line : here)
        count += static_cast<std::size_t>(line.second);
    if (count != central.items.size())
        return false;
    for (const QVariantMap &item : central.items) {
        const QString product = field(item, "PRODUTO");
        const QString colour = field(item, "COR");
        auto match = here.end();
        for (auto it = here.begin(); it != here.end(); ++it) {
            if (it->second > 0 && sameText(it->first.first, product) && sameText(it->first.second, colour)) {
                match = it;
                break;
            }
        }
        if (match == here.end())
            return false;
        --match->second;
    }
    return true;
}

} // namespace repquib
