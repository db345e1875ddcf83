#include "exchange/order_reception.h"

#include "data/db_error.h"
#include "exchange/order_exchange_package.h"
#include "exchange/received_order_figures.h"
#include "platform/archive.h"
#include "platform/file_copy.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <algorithm>
#include <exception>
#include <optional>

namespace repquib {

namespace {

using Fate = ReceivedArchive::Fate;

const QString kCopiesFolderName = QStringLiteral("CopiaRecebidos");

void ensureReceptionFolder(const QString &folder)
{
    if (!QDir().mkpath(folder))
        throw OrderReceptionError(OrderReception::folderError(folder));
}

// Why nothing of an archive was stored: the order at fault and its cause.
QString receptionFailureReason(const PackageImportFailure &failure)
{
    const QString cause = failure.pedido != 0
                              ? QStringLiteral("pedido %1 não gravado: %2").arg(failure.pedido).arg(failure.reason)
                              : failure.reason;
    return cause + QStringLiteral(" - nada deste arquivo foi gravado");
}

// The name of an exchange archive that a sync client or a server changed on the way (a
// "conflicted copy", a number added, the extension in capitals).
bool renamedArchiveName(const QString &name)
{
    return name.startsWith(QLatin1String("ArqEnv"), Qt::CaseInsensitive)
        && name.endsWith(QLatin1String(".rar"), Qt::CaseInsensitive) && !name.contains(QLatin1Char('/'))
        && !name.contains(QLatin1Char('\\'));
}

// The package whose packets an archive holds, found by the name of its order packet: for an
// archive under a name that is no package's. Only the names are read, not the packets.
std::optional<OrderExchangePackage> packageInside(const QString &archivePath)
{
    QStringList names;
    try {
        names = archiveFileNames(archivePath);
    } catch (const ArchiveError &error) {
        throw OrderReceptionError(error.message());
    }
    const QString prefix = OrderExchangePackage::prefix(OrderExchangePackage::Packet::Orders);
    std::optional<OrderExchangePackage> found;
    for (const QString &name : names) {
        if (!name.startsWith(prefix) || !name.endsWith(QLatin1String(".xml")))
            continue;
        const std::optional<OrderExchangePackage> package =
            OrderExchangePackage::fromSuffix(name.mid(prefix.size(), name.size() - prefix.size() - 4));
        if (!package || package->packetName(OrderExchangePackage::Packet::Orders) != name)
            continue;
        if (found && found->suffix() != package->suffix())
            return std::nullopt; // two packages in one archive: none is the archive's
        found = package;
    }
    return found;
}

} // namespace

int OrderReceptionResult::count(ReceivedArchive::Fate fate) const
{
    return static_cast<int>(std::count_if(archives.cbegin(), archives.cend(),
                                          [fate](const ReceivedArchive &archive) { return archive.fate == fate; }));
}

bool OrderReceptionResult::anyArchive() const
{
    return count(Fate::Skipped) < archives.size();
}

bool OrderReceptionResult::allImported() const
{
    return count(Fate::Kept) == 0 && count(Fate::Failed) == 0;
}

QString OrderReceptionResult::closingMessage(const QString &success) const
{
    QStringList lines;
    if (allImported()) {
        lines << success;
    } else {
        lines << QStringLiteral("ARQUIVOS NÃO IMPORTADOS (FICARAM NA ORIGEM):");
        for (const ReceivedArchive &archive : archives) {
            if (archive.fate == Fate::Kept || archive.fate == Fate::Failed)
                lines << archive.name + QStringLiteral(" - ") + archive.reason;
        }
    }

    // The orders of every archive, each counted once: the counts, then the orders skipped
    // for good with why, and the archives whose commit was cut short with what it kept. The
    // orders of an archive refused before they could be read are not known: the archives are
    // counted instead.
    PackageImportResult orders;
    int unread = 0;
    QStringList skippedOrders;
    QList<int> retyped;
    QStringList newClients;
    for (const ReceivedArchive &archive : archives) {
        const PackageImportResult &import = archive.import;
        newClients << import.registeredWithoutTaxNumber;
        if (archive.fate == Fate::Failed && import.imported + import.skipped + import.failed == 0)
            ++unread;
        orders.imported += import.imported;
        orders.skipped += import.skipped;
        orders.failed += import.failed;
        orders.skips << import.skips;
        for (const PackageImportSkip &skip : import.skips) {
            if (skip.cause != PackageImportSkip::Cause::AlreadyIn && (!skip.mendableHere() || archive.fate == Fate::Imported))
                skippedOrders << QStringLiteral("%1: PEDIDO %2 NÃO IMPORTADO: %3").arg(archive.name).arg(skip.pedido).arg(skip.reason());
        }
        if (!import.unfinishedCommit.isEmpty())
            skippedOrders << archive.name + QStringLiteral(": ") + import.unfinishedCommit;
        retyped << import.retyped;
    }
    lines << orders.countsLine()
                 + (unread > 0 ? QStringLiteral(" - ARQUIVOS RECUSADOS (PEDIDOS NÃO LIDOS): %1").arg(unread) : QString());
    lines << skippedOrders;
    if (const QString kept = receivedAsSentNotice(retyped); !kept.isEmpty())
        lines << kept;
    lines << newClients;

    QStringList skipped;
    QStringList renamed;
    QStringList reprocessed;
    for (const ReceivedArchive &archive : archives) {
        if (archive.fate == Fate::Skipped)
            (archive.reprocessed ? reprocessed : archive.renamed ? renamed : skipped) << archive.name;
    }
    if (!reprocessed.isEmpty())
        lines << OrderReception::reprocessedReason() + QStringLiteral(": ") + reprocessed.join(QStringLiteral(", "));
    if (!renamed.isEmpty())
        lines << OrderReception::renamedReason() + QStringLiteral(": ") + renamed.join(QStringLiteral(", "));
    if (!skipped.isEmpty())
        lines << OrderReception::skippedReason() + QStringLiteral(": ") + skipped.join(QStringLiteral(", "));
    return lines.join(QStringLiteral("\r\n"));
}

OrderReception::OrderReception(TDMTab &dm, PackageImportDialog &dialog, QString workFolder)
    : m_dm(dm), m_dialog(dialog), m_workFolder(std::move(workFolder))
{
}

QString OrderReception::copiesFolder() const
{
    return QDir(m_workFolder).filePath(kCopiesFolderName);
}

QString OrderReception::folderError(const QString &folder)
{
    return QStringLiteral("Não Pude Criar o diretório ") + QDir::toNativeSeparators(folder);
}

QString OrderReception::skippedReason()
{
    return QStringLiteral("IGNORADOS, NÃO SÃO ARQUIVOS DE PEDIDOS");
}

QString OrderReception::renamedReason()
{
    return QStringLiteral("NOME ALTERADO NA ORIGEM (CÓPIA EM CONFLITO?) - NÃO RECEBIDOS; IMPORTE-OS COM \"REPROCESSA\"");
}

QString OrderReception::reprocessedReason()
{
    return QStringLiteral("JÁ IMPORTADOS COM \"REPROCESSA\" - APAGADOS NA ORIGEM");
}

QString OrderReception::importedBeforeReason()
{
    return QStringLiteral("tem pedido já importado antes");
}

void OrderReception::prepare(const QString &keep)
{
    ensureReceptionFolder(m_workFolder);
    ensureReceptionFolder(copiesFolder());
    emptyWorkFolder(keep);
}

void OrderReception::emptyWorkFolder(const QString &keep)
{
    const QDir work(m_workFolder);
    const QStringList files = work.entryList(QDir::Files | QDir::Hidden | QDir::System);
    for (const QString &name : files) {
        if (name == keep)
            continue;
        QFile file(work.filePath(name));
        if (!file.remove())
            throw OrderReceptionError(QStringLiteral("Não pude apagar %1: %2")
                                          .arg(QDir::toNativeSeparators(file.fileName()), file.errorString()));
    }
}

OrderReceptionResult OrderReception::receive(OrderReceptionSource &source, ImportedBefore importedBefore)
{
    OrderReceptionResult result;
    const QStringList names = source.list();
    for (const QString &name : names) {
        ReceivedArchive archive;
        archive.name = name;
        receiveOne(source, importedBefore, archive);
        result.archives << archive;
    }
    return result;
}

void OrderReception::receiveOne(OrderReceptionSource &source, ImportedBefore importedBefore, ReceivedArchive &archive)
{
    const std::optional<OrderExchangePackage> package = OrderExchangePackage::fromArchiveName(archive.name);
    if (!package) {
        archive.fate = Fate::Skipped;
        archive.renamed = renamedArchiveName(archive.name);
        archive.reason = archive.renamed ? renamedReason() : skippedReason();
        if (archive.renamed) {
            try {
                archive.reprocessed = removeReprocessed(source, archive.name);
            } catch (const MessageError &) {
                archive.reprocessed = false; // it stays, listed as renamed
            }
            if (archive.reprocessed) {
                archive.renamed = false;
                archive.reason = reprocessedReason();
            }
        }
        return;
    }
    const QString local = QDir(m_workFolder).filePath(archive.name);
    try {
        // A file of that name left by an earlier reception gives way to the one fetched now.
        if (QFileInfo::exists(local) && !QFile::remove(local))
            throw OrderReceptionError(QStringLiteral("Não pude apagar ") + QDir::toNativeSeparators(local));
        source.fetch(archive.name, local);
        // The copy is what a reprocess takes: without it the archive stays at the source.
        const QString copy = QDir(copiesFolder()).filePath(archive.name);
        const CopyResult copied = copyFileSafely(local, copy, ExistingTarget::Replace);
        if (!copied.ok)
            throw OrderReceptionError(QStringLiteral("Erro ao copiar %1 para %2: %3")
                                          .arg(QDir::toNativeSeparators(local), QDir::toNativeSeparators(copy), copied.error));
        archive.import = unpackAndImport(local, package->suffix());
        if (archive.import.failure) {
            archive.fate = Fate::Failed;
            archive.reason = receptionFailureReason(*archive.import.failure);
            return;
        }
        if (archive.import.awaitsMend()) {
            // Its other orders are in: received again, only what is missing is stored.
            archive.fate = Fate::Kept;
            archive.reason = archive.import.mendReason();
            return;
        }
        if (archive.import.ImpOk == 1 && importedBefore == ImportedBefore::Keep) {
            archive.fate = Fate::Kept;
            archive.reason = importedBeforeReason();
            return;
        }
        try {
            source.remove(archive.name);
        } catch (const OrderReceptionError &error) {
            archive.fate = Fate::Failed;
            archive.reason = QStringLiteral("importado, mas não foi apagado na origem: ") + error.message();
            return;
        }
        archive.fate = Fate::Imported;
    } catch (const MessageError &error) {
        // OrderReceptionError, PackageError, ArchiveError
        archive.fate = Fate::Failed;
        archive.reason = error.message();
    } catch (const DbError &error) {
        archive.fate = Fate::Failed;
        archive.reason = error.message();
    } catch (const std::exception &error) {
        archive.fate = Fate::Failed;
        archive.reason = QString::fromLocal8Bit(error.what());
    }
}

// A renamed archive is known as reprocessed by the copy "REPROCESSA" kept of it: the same
// bytes under the same name. Such an archive is removed at the source.
bool OrderReception::removeReprocessed(OrderReceptionSource &source, const QString &name)
{
    QFile copy(QDir(copiesFolder()).filePath(name));
    if (!copy.exists())
        return false;
    const QString local = QDir(m_workFolder).filePath(name);
    if (QFileInfo::exists(local) && !QFile::remove(local))
        return false;
    source.fetch(name, local);
    QFile fetched(local);
    const bool same = copy.open(QIODevice::ReadOnly) && fetched.open(QIODevice::ReadOnly) && copy.readAll() == fetched.readAll();
    fetched.close();
    QFile::remove(local);
    if (same)
        source.remove(name);
    return same;
}

PackageImportResult OrderReception::unpackAndImport(const QString &archivePath, const QString &suffix)
{
    // A fresh folder per archive: nothing of another archive can stand in for a packet.
    QTemporaryDir unpacked(QDir(m_workFolder).filePath(QStringLiteral("Pacote-XXXXXX")));
    if (!unpacked.isValid())
        throw OrderReceptionError(folderError(unpacked.path()) + QStringLiteral(": ") + unpacked.errorString());
    try {
        extractArchive(archivePath, unpacked.path());
    } catch (const ArchiveError &error) {
        throw OrderReceptionError(error.message());
    }
    PackageImport importer(m_dm, m_dialog);
    return importer.ImportaPacotePedidos(suffix, unpacked.path());
}

PackageImportResult OrderReception::reprocess(const QString &archivePath)
{
    const QString name = QFileInfo(archivePath).fileName();
    std::optional<OrderExchangePackage> package = OrderExchangePackage::fromArchiveName(name);
    const bool renamed = !package;
    if (!package && QFileInfo(archivePath).isFile())
        package = packageInside(archivePath); // a name changed on the way
    if (!package)
        throw OrderReceptionError(QStringLiteral("%1: %2").arg(name, QStringLiteral("não é um arquivo de pedidos")));
    if (renamed) {
        PackageImportResult result = reprocessAs(archivePath, *package);
        // Stored whole: the next reception knows it at the source by this copy.
        const QString copy = QDir(copiesFolder()).filePath(name);
        if (!result.failure && !result.awaitsMend()
            && QFileInfo(copy).absoluteFilePath() != QFileInfo(archivePath).absoluteFilePath())
            copyFileSafely(archivePath, copy, ExistingTarget::Replace);
        return result;
    }
    return reprocessAs(archivePath, *package);
}

PackageImportResult OrderReception::reprocessAs(const QString &archivePath, const OrderExchangePackage &package)
{
    const QString name = QFileInfo(archivePath).fileName();
    // An archive chosen in the work folder itself is taken where it lies.
    if (QFileInfo(archivePath).absolutePath() == QFileInfo(m_workFolder).absoluteFilePath()) {
        prepare(name);
        return unpackAndImport(archivePath, package.suffix());
    }
    prepare();
    const QString local = QDir(m_workFolder).filePath(name);
    const CopyResult copied = copyFileSafely(archivePath, local, ExistingTarget::Replace);
    if (!copied.ok)
        throw OrderReceptionError(QStringLiteral("Erro ao copiar %1 para %2: %3")
                                      .arg(QDir::toNativeSeparators(archivePath), QDir::toNativeSeparators(local), copied.error));
    return unpackAndImport(local, package.suffix());
}

} // namespace repquib
