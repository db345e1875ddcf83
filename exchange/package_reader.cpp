/*
 * Reads the packets of a received order package into memory and checks that each has the fields
 * its kind needs. The packets come either from an archive, given as bytes or as a file, or loose
 * from a folder; both ways go through the same list of packet kinds and the same field check. The
 * first problem ends the reading with a PackageError naming the file at fault, so a caller gets
 * contents only when every packet was read.
 */
#include "exchange/package_reader.h"

#include "platform/archive.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <optional>

namespace repquib {

namespace {

using Packet = OrderExchangePackage::Packet;

// Fields that packets of older versions lack: the client's references, group, contacts'
// e-mails, SUFRAMA, site, IPI and e-mail switches, the numbers and complements of its
// addresses, and whether the sender registered it itself; the computer that sent an order.
bool addedLater(Packet packet, const QString &field)
{
    if (packet == Packet::Orders)
        return field.compare(QLatin1String(OrderExchangePackage::kSenderComputerField), Qt::CaseInsensitive) == 0;
    // The entries have to be in upper case, because the field asked about is converted to upper
    // case before the lookup.
    static const QStringList clientFields{
        QStringLiteral("REFERENCIACOMERCIAL"), QStringLiteral("REFERENCIAREPRESENTANTE"), QStringLiteral("CODGRU"),
        QStringLiteral("EMAILCONFINANCEIRO"),  QStringLiteral("EMAILCONCOMPRA"),          QStringLiteral("SUFRAMA"),
        QStringLiteral("SITE"),                QStringLiteral("SITIPI"),                  QStringLiteral("SITEMAIL"),
        QStringLiteral("NUMERO"),              QStringLiteral("NUMEROCOB"),               QStringLiteral("NUMEROENT"),
        QStringLiteral("COMPLEMENTO"),         QLatin1String(OrderExchangePackage::kSenderOwnClientField)};
    // Packets other than orders and clients get false for any field, so a lack there always
    // refuses the packet.
    return packet == Packet::Clients && clientFields.contains(field.toUpper());
}

PackageError refusal(const QString &file, const QString &why)
{
    // Both texts go in with one arg() call, which replaces in a single pass: a file name holding
    // "%2" stays as it is.
    return PackageError(QStringLiteral("Arquivo %1: %2").arg(file, why));
}

DataPacket readPacket(Packet packet, const QByteArray &bytes, const QString &name)
{
    DataPacket read;
    try {
        // A malformed packet is reported as a PackageError too, so callers have one type to catch
        // for a damaged package.
        read = readDataPacket(bytes, OrderExchangePackage::fields(packet), name);
    } catch (const DataPacketError &error) {
        throw PackageError(error.message());
    }
    // The flags in declared go by the same position as fields. A client packet without SUFRAMA
    // passes, while one lacking a field that addedLater() does not list is refused as not being of
    // its kind.
    for (std::size_t i = 0; i < read.fields.size(); ++i) {
        if (!read.declared.at(i) && !addedLater(packet, read.fields[i].name))
            throw refusal(name, QStringLiteral("não é um pacote \"%1\" (falta o campo %2)")
                                    .arg(OrderExchangePackage::prefix(packet), read.fields[i].name));
    }
    return read;
}

} // namespace

PackageContents readOrderPackage(const QByteArray &archive, const QString &archiveName)
{
    // The name is parsed before anything is unpacked, since the names of the packets to look for
    // inside are derived from it.
    const std::optional<OrderExchangePackage> package = OrderExchangePackage::fromArchiveName(archiveName);
    if (!package)
        throw refusal(archiveName, QStringLiteral("o nome não é o de um pacote de pedidos"));
    std::vector<ArchiveEntry> entries;
    try {
        entries = readArchive(archive, archiveName);
    } catch (const ArchiveError &error) {
        throw PackageError(error.message());
    }

    PackageContents contents;
    for (Packet packet : OrderExchangePackage::kPackets) {
        const QString name = package->packetName(packet);
        const ArchiveEntry *found = nullptr;
        // The search goes on after a match, so that a second entry of the same name is refused
        // rather than one of the two being picked silently. Entries with other names are ignored.
        for (const ArchiveEntry &entry : entries) {
            if (entry.name == name) {
                if (found)
                    throw refusal(archiveName, QStringLiteral("o pacote %1 aparece duas vezes").arg(name));
                found = &entry;
            }
        }
        if (!found)
            throw refusal(archiveName, QStringLiteral("falta o pacote %1").arg(name));
        // The pointer found refers into entries, which therefore must not change until the packet
        // is read.
        contents.packet(packet) = readPacket(packet, found->data, name);
    }
    return contents;
}

PackageContents readOrderPackets(const QString &folder, const OrderExchangePackage &package)
{
    PackageContents contents;
    const QDir dir(folder);
    for (Packet packet : OrderExchangePackage::kPackets) {
        const QString name = package.packetName(packet);
        QFile file(dir.filePath(name));
        // Tested apart from opening, so the user can tell a packet that is absent from one that is
        // there but cannot be opened.
        if (!file.exists())
            throw refusal(name, QStringLiteral("não foi encontrado na pasta %1").arg(QDir::toNativeSeparators(folder)));
        if (!file.open(QIODevice::ReadOnly))
            throw refusal(name, QStringLiteral("não pode ser lido (%1)").arg(file.errorString()));
        // The size is checked before readAll(), so an oversized file is refused without being
        // loaded; one of exactly the limit is still accepted.
        if (file.size() > ArchiveLimits().maxEntryBytes)
            throw refusal(name, QStringLiteral("grande demais para um pacote de pedidos"));
        contents.packet(packet) = readPacket(packet, file.readAll(), name);
    }
    return contents;
}

PackageContents readOrderPackageFile(const QString &archivePath)
{
    // Only the file name is kept, without its folder, because the package is recognised by that
    // name and the messages show it.
    const QString name = QFileInfo(archivePath).fileName();
    QFile file(archivePath);
    if (!file.open(QIODevice::ReadOnly))
        throw refusal(name, QStringLiteral("não pode ser lido (%1)").arg(file.errorString()));
    // This limit is compared with the size of the archive as it lies on disk, before any
    // unpacking.
    if (file.size() > ArchiveLimits().maxTotalBytes)
        throw refusal(name, QStringLiteral("grande demais para um pacote de pedidos"));
    return readOrderPackage(file.readAll(), name);
}

} // namespace repquib
