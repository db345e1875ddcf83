#pragma once

#include "data/xml_packet.h"
#include "platform/message_error.h"

#include <QDateTime>
#include <QString>

#include <array>
#include <optional>
#include <vector>

namespace repquib {

// The order exchange package: one archive "ArqEnv" + suffix + ".rar" holding five XML data
// packets named prefix + suffix + ".xml", the suffix being "_" + the stamp of the moment
// the package was made (ddMMyyyyhhmmss). Written by the computers that take orders, read
// by the central office, which finds the packets by the archive's own name.
class OrderExchangePackage {
public:
    // The packets, in the order they are written.
    enum class Packet { Clients, Orders, Items, ItemDiscounts, OrderDiscounts };
    static constexpr std::array<Packet, 5> kPackets{Packet::Clients, Packet::Orders, Packet::Items,
                                                    Packet::ItemDiscounts, Packet::OrderDiscounts};

    // The package of a moment.
    static OrderExchangePackage ofMoment(const QDateTime &moment);
    // The package an archive's name stands for: "ArqEnv" followed by letters, digits, "_"
    // or "-" and ".rar"; nothing for any other name.
    static std::optional<OrderExchangePackage> fromArchiveName(const QString &name);
    // The package of a suffix (the archive's name without "ArqEnv" and ".rar"), under the
    // same rule.
    static std::optional<OrderExchangePackage> fromSuffix(const QString &suffix);
    // Day, month, year, hours, minutes and seconds without separators.
    static QString stamp(const QDateTime &moment);

    QString archiveName() const;
    const QString &suffix() const { return m_suffix; }
    QString packetName(Packet packet) const;

    // "Cliente", "Capa", "Cor", "PerMul" and "PerMulFin".
    static QString prefix(Packet packet);
    // The fields a packet carries, in order (the data sets' stored fields; the clients' packet
    // adds kSenderOwnClientField, the orders' kSenderComputerField).
    static std::vector<FieldDef> fields(Packet packet);
    // The field of a client's record that says whether the sender registered the client itself
    // (1: a person this office knows only by the record of where it came from) or holds it as this
    // office's client of its code, received from here (0). Readers of older versions skip it.
    static constexpr const char *kSenderOwnClientField = "CLILOC";
    // The field of an order's record naming the computer that sent it (exchange/sending_computer.h):
    // the central office's order of its number and sales person from another computer is another
    // order. Readers of older versions skip it; the packages of older versions lack it.
    static constexpr const char *kSenderComputerField = "COMPUTADOR";

private:
    explicit OrderExchangePackage(QString suffix) : m_suffix(std::move(suffix)) {}
    QString m_suffix;
};

// The records of a package, one data packet per kind.
struct PackageContents {
    DataPacket clients;
    DataPacket orders;
    DataPacket items;
    DataPacket itemDiscounts;
    DataPacket orderDiscounts;

    DataPacket &packet(OrderExchangePackage::Packet packet);
    const DataPacket &packet(OrderExchangePackage::Packet packet) const;
};

// A package that cannot be written or read; the message names the file and says why.
class PackageError : public MessageError {
public:
    using MessageError::MessageError;
};

} // namespace repquib
