/*
 * Publishes an update into the Dropbox folder in stages that share one report. publish checks the
 * period, has writeFile build the update file under a temporary name and stageCopies copy and
 * check the databases, and only then calls putInPlace, which removes old files and moves the new
 * ones in. A stage that fails leaves its text in the report and returns false, and the result
 * keeps its initial NotPublished.
 */
#include "exchange/remote_update/update_publication.h"

#include "app/update_stamps.h"
#include "backup/backup_set.h"
#include "backup/database_file_check.h"
#include "data/db_error.h"
#include "data/dmtab.h"
#include "platform/windows1252.h"
#include "exchange/remote_update/listed_lines.h"
#include "exchange/remote_update/update_file.h"
#include "exchange/remote_update/update_line.h"
#include "exchange/remote_update/update_password.h"
#include "registrations/sales_people.h"

#include <QDir>
#include <QFileInfo>

#include <stdexcept>

namespace repquib {

// A database copy on its way to its final name. The guard stays armed until putInPlace has moved
// the file, so a publication that stops earlier drops the copies with their guards still in force.
struct UpdatePublisher::StagedCopy {
    QString temporary; // in the Dropbox folder, beside its place
    QString target;
    std::unique_ptr<TemporaryFileGuard> guard;
};

namespace {

const QByteArray kEndRecord = "999";

QDate typedDate(const QString &text)
{
    // A text that readUpdateDate refuses becomes an invalid QDate, which publish detects with
    // isValid.
    return readUpdateDate(text.toLatin1()).value_or(QDate());
}

// The general password of row 999 of VENSEN, as the general file carries it; nothing when the
// row is missing.
std::optional<QString> generalPasswordLine(TDMTab &dm)
{
    SharedQuery q(QStringLiteral("QVenSenGeral"), dm.DalmorQuibTransFB,
                  {QStringLiteral("select SENHA from VENSEN where CODVEN = :CODVEN")});
    q.setParam(QStringLiteral("CODVEN"), SalesPeople::kGeneralPasswordRow);
    q.open();
    // A missing row gives no password line at all, unlike a null SENHA column, which gives the
    // line "SEM SENHA".
    if (!q.hasCurrentRow())
        return std::nullopt;
    return publishedGeneralPassword(q.value(QStringLiteral("SENHA")));
}

} // namespace

QString publishedRecordsText(const PublishedRecords &records)
{
    // Each arg call fills the lowest-numbered marker left, so the calls must keep the order of the
    // text.
    return QStringLiteral("CLIENTES: %1 - PEDIDOS: %2 - ITENS: %3 - DESCONTOS: %4")
        .arg(records.clients)
        .arg(records.orders)
        .arg(records.items)
        .arg(records.discounts);
}

QString changedTextsMessage(const QStringList &changed)
{
    return listedLinesMessage(QStringLiteral("TEXTOS ALTERADOS NO ARQUIVO:"), changed);
}

// The clock and the copier have working defaults, so their setters are optional. The section
// writers start empty, and a sales person's file then gets nothing from this class but the end
// record.
UpdatePublisher::UpdatePublisher(TDMTab &dm, QString dropboxFolder)
    : m_dm(dm), m_dropbox(std::move(dropboxFolder)), m_clock([] { return QDateTime::currentDateTime(); }),
      m_copier(plainDatabaseCopier())
{
}

PublicationReport UpdatePublisher::publish(const PublicationRequest &request)
{
    PublicationReport report;
    // The test looks at SoPro alone, so a general publication needs a valid period too. It comes
    // before anything is created on disk.
    if (!request.SoPro) {
        if (!typedDate(request.DatPedIni).isValid()) {
            report.result = PublicationResult::InvalidStartDate;
            return report;
        }
        if (!typedDate(request.DatPedFin).isValid()) {
            report.result = PublicationResult::InvalidEndDate;
            return report;
        }
    }

    report.name = updateFileNameFor(request.Vendedor);
    // The update folder itself is the cloud client's; only the subfolder is made here.
    QDir root(m_dropbox);
    // The order of the tests matters: a missing update folder stops here without a mkdir, and an
    // existing subfolder skips it. A plain file with the subfolder's name is not a directory, so
    // mkdir is tried, fails, and the publication ends.
    if (!root.exists() || (!QFileInfo(root.filePath(report.name.folder)).isDir() && !root.mkdir(report.name.folder))) {
        report.result = PublicationResult::FolderNotCreated;
        return report;
    }

    UpdateFileWriter file(updateFilePath(m_dropbox, report.name));
    if (!writeFile(request, report.name, file, report))
        return report;
    // The copies belong to publish, not to stageCopies, so that their guards last through
    // putInPlace.
    std::vector<StagedCopy> copies;
    if (!stageCopies(report.name.general(), copies, report))
        return report;
    if (!putInPlace(report.name, file, copies, report))
        return report;
    report.result = PublicationResult::Published;
    return report;
}

bool UpdatePublisher::writeFile(const PublicationRequest &request, const UpdateFileName &name, UpdateFileWriter &file,
                                PublicationReport &report)
{
    try {
        if (name.general()) {
            file.writeLine(UpdateStamp::at(m_clock()).toLine().toLatin1());
            if (const std::optional<QString> password = generalPasswordLine(m_dm))
                file.writeLine(toWindows1252(*password));
        } else {
            if (!request.SoPro) {
                // The values are matched to the fields of SalesPersonFile by position. The two
                // period texts, the two dates and the two integers have matching types, so
                // swapping a pair would still compile.
                SalesPersonFile target{file,
                                       m_dm,
                                       request.Vendedor,
                                       salesPersonCodeOf(request.Vendedor),
                                       request.SoCli,
                                       request.DatPedIni,
                                       request.DatPedFin,
                                       typedDate(request.DatPedIni),
                                       typedDate(request.DatPedFin),
                                       m_progress,
                                       report.changedTexts};
                for (const UpdateSectionWriter &writer : m_writers)
                    writer(target);
            }
            // The end record is written with SoPro too, where the section writers are skipped.
            file.writeLine(kEndRecord);
            // The figures are counts of lines by record code. Discounts come under two codes:
            // three 008 lines and two 088 lines are reported as 5.
            report.records = {file.recordCount("001"), file.recordCount("006"), file.recordCount("007"),
                              file.recordCount("008") + file.recordCount("088")};
        }
    } catch (const DbError &error) {
        report.error = error.message();
        return false;
    } catch (const std::runtime_error &error) { // the password hash could not be computed
        report.error = QString::fromStdString(error.what());
        return false;
    }
    const CopyResult staged = file.stage();
    report.error = staged.error;
    return staged.ok;
}

bool UpdatePublisher::stageCopies(bool general, std::vector<StagedCopy> &copies, PublicationReport &report)
{
    // A sales person's publication copies only the master data; the general one copies all three
    // databases.
    std::vector<Database> databases{Database::MasterData};
    if (general)
        databases.insert(databases.end(), {Database::Main, Database::Local});
    const DatabaseFiles live = DatabaseFiles::fromConnections(m_dm);
    QStringList sources;
    for (Database db : databases)
        sources << live.path(db);

    // The open databases are frozen while they are copied, so that each copy shows one moment.
    QStringList problems;
    FrozenDatabases frozen({&m_dm.DalmorQuibTransFB, &m_dm.DalmorQuib, &m_dm.DalmorLocalFB}, sources, problems);
    const ChunkCallback keepAlive = [this] { m_progress.tick(); };
    for (Database db : databases) {
        // The list was also handed to the freeze, so it is tested before the first copy. After
        // that, the first failed copy ends the loop.
        if (!problems.isEmpty())
            break;
        StagedCopy copy;
        copy.target = QDir(m_dropbox).filePath(databaseFileName(db));
        copy.temporary = copy.target + QStringLiteral(".copiando");
        copy.guard = std::make_unique<TemporaryFileGuard>(copy.temporary);
        CopyResult copied = copyDatabaseToTemporary(live.path(db), copy.temporary, m_copier, keepAlive);
        // A finished copy must still pass the check against a table known for that database. The
        // check's result replaces the copy's, so one test below handles both failures.
        if (copied.ok)
            copied = checkDatabaseFile(copy.temporary, knownTableOf(db));
        if (!copied.ok)
            problems << QStringLiteral("%1: %2").arg(databaseFileName(db), copied.error);
        // A failed copy is kept in the list as well, so its guard lasts as long as the others.
        copies.push_back(std::move(copy));
    }
    // The freeze is released whether or not the copies succeeded, and before the errors are
    // joined, so its warnings reach the report in both cases.
    report.warnings = frozen.release();
    if (problems.isEmpty())
        return true;
    report.error = problems.join(QLatin1Char('\n'));
    return false;
}

bool UpdatePublisher::putInPlace(const UpdateFileName &name, UpdateFileWriter &file, std::vector<StagedCopy> &copies,
                                 PublicationReport &report)
{
    const auto fail = [&report](const CopyResult &result) {
        report.error = result.error;
        return false;
    };
    // The subfolder holds only the new file.
    const QString subfolder = QDir(m_dropbox).filePath(name.folder);
    // The staged file already lies under its temporary name, so it is named as the one to keep;
    // without that, the clearing would remove it before commit gives it its final name.
    if (CopyResult cleared = removeFilesOf(subfolder, {QFileInfo(file.temporaryPath()).fileName()}); !cleared.ok)
        return fail(cleared);
    if (CopyResult moved = file.commit(); !moved.ok)
        return fail(moved);

    // The folder itself holds only the stamp and this publication's copies: those of an earlier
    // general publication go.
    QStringList keep{publishedStampFileName()};
    // Both names of each copy are kept: the temporary one because it is still to be moved, the
    // final one so that the earlier copy stays until moveIntoPlace replaces it.
    for (const StagedCopy &copy : copies)
        keep << QFileInfo(copy.temporary).fileName() << QFileInfo(copy.target).fileName();
    if (CopyResult cleared = removeFilesOf(m_dropbox, keep); !cleared.ok)
        return fail(cleared);
    for (StagedCopy &copy : copies) {
        if (CopyResult moved = moveIntoPlace(copy.temporary, copy.target, ExistingTarget::Replace); !moved.ok)
            return fail(moved);
        // The guard lets go only after the move has succeeded; a failed move returns with this
        // guard and the later ones still armed.
        copy.guard->release();
    }

    const auto now = [this] { return UpdateStamp::at(m_clock()); };
    if (CopyResult stamped = writeStampFile(QDir(m_dropbox).filePath(publishedStampFileName()), now()); !stamped.ok)
        return fail(stamped);
    // The second stamp goes into the folder of the master database that this computer has open, so
    // the publishing computer is stamped as well as the Dropbox folder.
    const QString masterFolder = QFileInfo(m_dm.DalmorQuibTransFB.database()).absolutePath();
    if (CopyResult stamped = writeStampFile(QDir(masterFolder).filePath(localStampFileName()), now()); !stamped.ok)
        return fail(stamped);
    return true;
}

} // namespace repquib
