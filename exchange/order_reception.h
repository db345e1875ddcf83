#pragma once

#include "exchange/package_import.h"
#include "exchange/package_writer.h"
#include "platform/message_error.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace repquib {

class TDMTab;

// A step of a reception that failed; the message names what and why.
class OrderReceptionError : public MessageError {
public:
    using MessageError::MessageError;
};

// Where the received archives wait: the FTP server's "/PEDIDOS" or the cloud folder's
// "PEDIDOS". Every call throws OrderReceptionError saying why it failed.
class OrderReceptionSource {
public:
    virtual ~OrderReceptionSource() = default;
    // The names waiting, in the source's own order (no folders).
    virtual QStringList list() = 0;
    // Copies the named file into localPath, which does not exist yet.
    virtual void fetch(const QString &name, const QString &localPath) = 0;
    // Removes the named file at the source.
    virtual void remove(const QString &name) = 0;
};

// What became of one name found at the source.
struct ReceivedArchive {
    enum class Fate {
        Imported, // imported and removed at the source
        Kept,     // its orders were imported but for some that wait for a cause to be mended
                  // here, or one of them had been imported before: it stays at the source
        Failed,   // nothing of it imported (or not removed): it stays at the source
        Skipped,  // not an exchange archive's name: not touched
    };
    QString name;
    Fate fate = Fate::Failed;
    QString reason; // why it was kept, failed or skipped
    bool renamed = false; // skipped: an archive's name changed on the way (a "conflicted copy")
    bool reprocessed = false; // skipped: such an archive, imported by "REPROCESSA" before and now
                              // removed at the source
    PackageImportResult import;
};

struct OrderReceptionResult {
    QList<ReceivedArchive> archives; // in the source's order

    int count(ReceivedArchive::Fate fate) const;
    // Archives (skipped names aside) were found.
    bool anyArchive() const;
    // Every archive found was imported and removed at the source.
    bool allImported() const;
    // The closing notice: `success` when every archive was imported, else the archives that
    // were not, each with why; then the orders of every archive, each counted once (imported,
    // already here, not imported, failed; archives refused before their orders were read are
    // counted as archives), the orders skipped for good each with why, the clients without a
    // CPF or CNPJ registered as persons of their own, and the names skipped
    // (those a sync client renamed apart).
    QString closingMessage(const QString &success) const;
};

// The reception steps that the FTP and the cloud-folder windows share. Each archive is
// fetched into the work folder, kept as a copy in "CopiaRecebidos", unpacked into a fresh
// folder of its own and imported; an archive is removed at the source only when its import
// stored it and none of its orders waits for a cause to be mended here (a manufacturer to
// register): received again, it stores only the orders not yet in. Only names of exchange
// archives are taken; any error of one archive is recorded against it and the reception
// goes on with the next.
class OrderReception {
public:
    // Whether the source keeps an archive of which an order had been imported before.
    enum class ImportedBefore { Keep, Remove };

    OrderReception(TDMTab &dm, PackageImportDialog &dialog, QString workFolder = packageWorkFolder());

    // Creates the work folder and its copies folder when missing and removes the files of
    // the work folder (its folders stay), `keep` aside. Throws OrderReceptionError naming a folder
    // that can be neither found nor created, or a file that cannot be removed.
    void prepare(const QString &keep = {});
    // Takes every archive the source lists. Throws OrderReceptionError only when the source
    // cannot be listed.
    OrderReceptionResult receive(OrderReceptionSource &source, ImportedBefore importedBefore);
    // Imports again a kept archive (any path): prepares the work folder, copies the archive
    // into it under its own name, unpacks and imports it. An archive whose name was changed on
    // the way is known by the name of the order packet it holds, read without unpacking it; once
    // it is stored whole, a copy of it is kept under that name in the copies folder, so that a
    // later reception that finds the same archive at the source removes it there instead of
    // listing it as renamed again. Nothing is removed anywhere. Throws OrderReceptionError
    // (naming the archive as chosen), PackageError.
    PackageImportResult reprocess(const QString &archivePath);
    // Removes the files of the work folder, `keep` aside. Throws OrderReceptionError.
    void emptyWorkFolder(const QString &keep = {});

    QString workFolder() const { return m_workFolder; }
    QString copiesFolder() const;

    // The texts the user sees.
    static QString folderError(const QString &folder);
    static QString skippedReason();
    static QString renamedReason();
    static QString importedBeforeReason();
    static QString reprocessedReason();

private:
    void receiveOne(OrderReceptionSource &source, ImportedBefore importedBefore, ReceivedArchive &archive);
    bool removeReprocessed(OrderReceptionSource &source, const QString &name);
    PackageImportResult unpackAndImport(const QString &archivePath, const QString &suffix);
    PackageImportResult reprocessAs(const QString &archivePath, const OrderExchangePackage &package);

    TDMTab &m_dm;
    PackageImportDialog &m_dialog;
    QString m_workFolder;
};

} // namespace repquib
