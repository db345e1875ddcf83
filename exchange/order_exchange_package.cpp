/*
 * Defines the names and the record layout shared by the writer and the reader of a package. One
 * suffix ties the archive to its five packets: it is made from a moment or taken out of an
 * archive's name, and all the file names are built from it. The field lists come from the data
 * sets' own definitions, so a change there also changes what the packets carry.
 */
#include "exchange/order_exchange_package.h"

#include "data/dmtab_datasets.h"

#include <QRegularExpression>

namespace repquib {

namespace {

std::vector<FieldDef> stored(std::vector<FieldDef> fields)
{
    // Calculated fields are left out of the packets; the order of the others is kept.
    std::erase_if(fields, [](const FieldDef &field) { return field.calculated; });
    return fields;
}

} // namespace

OrderExchangePackage OrderExchangePackage::ofMoment(const QDateTime &moment)
{
    return OrderExchangePackage(QLatin1Char('_') + stamp(moment));
}

std::optional<OrderExchangePackage> OrderExchangePackage::fromArchiveName(const QString &name)
{
    // The match is case-sensitive and the suffix may be empty, so "ArqEnv.rar" is accepted. Dots
    // and path separators are not, which keeps the suffix usable as part of a plain file name.
    static const QRegularExpression form(QStringLiteral("^ArqEnv([A-Za-z0-9_-]*)\\.rar$"));
    const QRegularExpressionMatch match = form.match(name);
    if (!match.hasMatch())
        return std::nullopt;
    return OrderExchangePackage(match.captured(1));
}

std::optional<OrderExchangePackage> OrderExchangePackage::fromSuffix(const QString &suffix)
{
    // Builds the full name and parses it, so the rule is kept in one place: the suffix "a.b" gives
    // nothing, as "ArqEnva.b.rar" would.
    return fromArchiveName(QStringLiteral("ArqEnv") + suffix + QStringLiteral(".rar"));
}

QString OrderExchangePackage::stamp(const QDateTime &moment)
{
    // Always two digits per part and four for the year, 14 in all. The day comes first, so names
    // do not sort by time, and two moments within the same second give the same name.
    return moment.toString(QStringLiteral("ddMMyyyyHHmmss"));
}

QString OrderExchangePackage::archiveName() const
{
    return QStringLiteral("ArqEnv") + m_suffix + QStringLiteral(".rar");
}

QString OrderExchangePackage::packetName(Packet packet) const
{
    // With the suffix "_1" the orders' packet is "Capa_1.xml".
    return prefix(packet) + m_suffix + QStringLiteral(".xml");
}

QString OrderExchangePackage::prefix(Packet packet)
{
    // These words are part of the exchanged file names, so sender and receiver must agree on them.
    // A new packet kind needs a case here, in fields() and in PackageContents::packet().
    switch (packet) {
    case Packet::Clients: return QStringLiteral("Cliente");
    case Packet::Orders: return QStringLiteral("Capa");
    case Packet::Items: return QStringLiteral("Cor");
    case Packet::ItemDiscounts: return QStringLiteral("PerMul");
    case Packet::OrderDiscounts: return QStringLiteral("PerMulFin");
    }
    return QString();
}

std::vector<FieldDef> OrderExchangePackage::fields(Packet packet)
{
    switch (packet) {
    case Packet::Clients: {
        // After the client's columns, whether the sender registered the client itself (1) or holds
        // it as this office's client of its code (0); empty in the packages of older versions.
        std::vector<FieldDef> clients = stored(cdsCliFields());
        clients.push_back(FieldDef{QString(kSenderOwnClientField), FieldType::Integer});
        return clients;
    }
    case Packet::Orders: {
        // After the order's columns, the computer that sent it; empty in the packages of older
        // versions.
        std::vector<FieldDef> orders = stored(cdsPedidoFields());
        orders.push_back(FieldDef{QString(kSenderComputerField), FieldType::Text, 36});
        return orders;
    }
    case Packet::Items: return stored(cdsItemFields());
    case Packet::ItemDiscounts: return stored(cdsPerMulFields());
    case Packet::OrderDiscounts: return stored(cdsPerMulFinFields());
    }
    return {};
}

DataPacket &PackageContents::packet(OrderExchangePackage::Packet packet)
{
    // Reuses the const overload's choice. Casting const away is allowed because this overload is
    // only called on an object that is not const.
    return const_cast<DataPacket &>(std::as_const(*this).packet(packet));
}

const DataPacket &PackageContents::packet(OrderExchangePackage::Packet packet) const
{
    using P = OrderExchangePackage::Packet;
    switch (packet) {
    case P::Clients: return clients;
    case P::Orders: return orders;
    case P::Items: return items;
    case P::ItemDiscounts: return itemDiscounts;
    case P::OrderDiscounts: return orderDiscounts;
    }
    // Not reached for the five kinds; a reference must still be returned for a value outside them.
    return clients;
}

} // namespace repquib
