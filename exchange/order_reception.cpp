#include "exchange/order_reception.h"

#include "data/db_error.h"
#include "exchange/order_exchange_package.h"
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

// Why the orders of an import were not all stored: the import's own account of them.
QString receptionFailuresReason(const PackageImportResult &result)
{
    QStringList lines;
    for (const PackageImportFailure &failure : result.failures)
        lines << QStringLiteral("pedido %1 não gravado: %2").arg(failure.pedido).arg(failure.reason);
    return lines.join(QStringLiteral("; "));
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
    QStringList skipped;
    for (const ReceivedArchive &archive : archives) {
        if (archive.fate == Fate::Skipped)
            skipped << archive.name;
    }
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
        archive.reason = skippedReason();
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
        if (!archive.import.failures.isEmpty()) {
            archive.fate = Fate::Failed;
            archive.reason = receptionFailuresReason(archive.import);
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
    const std::optional<OrderExchangePackage> package = OrderExchangePackage::fromArchiveName(name);
    if (!package)
        throw OrderReceptionError(QStringLiteral("%1: %2").arg(name, QStringLiteral("não é um arquivo de pedidos")));
    const QString local = QDir(m_workFolder).filePath(name);
    // An archive chosen in the work folder itself is taken where it lies.
    const bool inWorkFolder = QFileInfo(archivePath).absoluteFilePath() == QFileInfo(local).absoluteFilePath();
    prepare(inWorkFolder ? name : QString());
    if (inWorkFolder)
        return unpackAndImport(local, package->suffix());
    const CopyResult copied = copyFileSafely(archivePath, local, ExistingTarget::Replace);
    if (!copied.ok)
        throw OrderReceptionError(QStringLiteral("Erro ao copiar %1 para %2: %3")
                                      .arg(QDir::toNativeSeparators(archivePath), QDir::toNativeSeparators(local), copied.error));
    return unpackAndImport(local, package->suffix());
}

} // namespace repquib
