/*
 * Makes a backup set: asks for a folder, freezes the open databases, copies each file under a
 * temporary name, sums it and moves it into place. Problems are gathered in a list that decides
 * what follows: while it is empty the checksum list is written and the date recorded, otherwise
 * the run ends as incomplete. The sums pass from the single copies to the list through a member
 * that is cleared at the start of each copying stage. Database errors arrive as exceptions and are
 * turned into a result in one place.
 */
#include "backup/backup_copy.h"

#include "backup/backup_checksums.h"
#include "backup/backup_ui.h"
#include "backup/database_copy.h"
#include "data/db_error.h"
#include "data/dmtab.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>


namespace repquib {

namespace {

const QString kReplaceQuestion = QStringLiteral("Foi encontrado um arquivo com o mesmo nome, deseja substituir o arquivo?");

// The band runs while this lives.
class ProgressBand {
public:
    explicit ProgressBand(BackupUi &ui) : m_ui(ui) { m_ui.startProgress(); }
    // Covers the paths that leave by a return or an exception without calling stop().
    ~ProgressBand() { stop(); }
    ProgressBand(const ProgressBand &) = delete;
    ProgressBand &operator=(const ProgressBand &) = delete;

    // May be called more than once: the flag lets only the first call reach the interface, so the
    // destructor does nothing after an explicit stop.
    void stop()
    {
        if (m_running)
            m_ui.stopProgress();
        m_running = false;
    }

private:
    BackupUi &m_ui;
    bool m_running = true;
};

// The first line tells the user that the date is unchanged, which holds because recordCopyDate()
// is not reached when there are problems.
QString incompleteMessage(const QStringList &problems)
{
    return QStringLiteral("CÓPIA DE SEGURANÇA NÃO CONCLUÍDA - A DATA DA ÚLTIMA CÓPIA NÃO FOI ALTERADA\n")
        + problems.join(QLatin1Char('\n'));
}

void selectConCop(TDMTab &dm)
{
    // The query object is shared and may still be open with other SQL, so it is closed before its
    // text changes.
    dm.QConCop.close();
    dm.QConCop.setSql({QStringLiteral("select * from CONCOP"), QStringLiteral("where CODIGO = :CODIGO")});
    dm.QConCop.setParam(QStringLiteral("CODIGO"), 1);
    dm.QConCop.open();
}

} // namespace

std::optional<QDate> lastBackupDate(TDMTab &dm)
{
    selectConCop(dm);
    if (!dm.QConCop.hasCurrentRow())
        return std::nullopt;
    const QDate date = dm.QConCop.value(QStringLiteral("DataCopia")).toDate();
    // A row whose date is null or unreadable counts as no backup at all.
    return date.isValid() ? std::optional<QDate>(date) : std::nullopt;
}

BackupCopy::BackupCopy(TDMTab &dm, DatabaseFiles files, BackupUi &ui)
    : m_dm(dm), m_files(std::move(files)), m_ui(ui), m_clock([] { return QDateTime::currentDateTime(); }),
      m_copier(plainDatabaseCopier())
{
}

BackupReport BackupCopy::FazCopiaSeguranca()
{
    BackupReport report;
    const QString chosen = m_ui.chooseFolder(QStringLiteral("SELECIONE UMA PASTA"));
    if (chosen.isEmpty())
        return report;
    // The clock is read once, so the folder name and the recorded date agree even when the copy
    // runs past midnight.
    const QDateTime moment = m_clock();
    report.folder = QDir(chosen).filePath(backupSetName(moment));

    m_ui.MostraMensagem(QStringLiteral("Aguarde até aparecer a mensagem: FIM DE PROCESSO"));
    ProgressBand band(m_ui);
    m_ui.pause(m_settleDelay);

    // The result of mkdir() is not needed, because the check below decides; a folder that already
    // exists is used as it is.
    if (!QFileInfo(report.folder).isDir())
        QDir().mkdir(report.folder); // one level: the chosen folder must exist
    if (!QFileInfo(report.folder).isDir()) {
        band.stop();
        m_ui.MostraMensagem(QStringLiteral("PASTA NÃO FOI CRIADA - COPIA NÃO REALIZADA"));
        report.result = BackupResult::FolderNotCreated;
        return report;
    }

    try {
        // Sums from an earlier run of the same object must not get into this set's list.
        m_sums.clear();
        copyAll(report.folder, report.problems);
        // Writing the list can itself add a problem, which is why the problems are tested again
        // below instead of in an else branch.
        if (report.problems.isEmpty()) {
            if (const CopyResult listed = writeChecksumList(report.folder, m_sums); !listed.ok)
                report.problems << QStringLiteral("%1: %2").arg(checksumListName(), listed.error);
        }
        if (!report.problems.isEmpty()) {
            band.stop();
            m_ui.MostraMensagem(incompleteMessage(report.problems));
            report.result = BackupResult::Incomplete;
            return report;
        }
        // Comes last, so the date in CONCOP moves forward only after the files and their list are
        // in place.
        recordCopyDate(moment.date());
    } catch (const DbError &error) {
        // The band stops before the dialog opens. Files already moved into the folder stay there,
        // since nothing here removes them.
        band.stop();
        m_ui.showError(error.message());
        report.result = BackupResult::Failed;
        return report;
    }
    band.stop();
    m_ui.MostraMensagem(QStringLiteral("FIM DE PROCESSO"));
    report.result = BackupResult::Completed;
    return report;
}

void BackupCopy::copyAll(const QString &folder, QStringList &problems)
{
    // Freeze every database this program has open, so the three files show one moment.
    QStringList sources;
    for (Database db : kBackupOrder)
        sources << m_files.path(db);
    FrozenDatabases frozen({&m_dm.DalmorQuibTransFB, &m_dm.DalmorLocalFB, &m_dm.DalmorQuib}, sources, problems);
    // The list was empty on entry, so whatever it holds now came from freezing; the set has not
    // been touched yet.
    if (!problems.isEmpty())
        return;

    // The set is about to change: a list of sums made for its earlier files no longer holds.
    QFile::remove(QDir(folder).filePath(checksumListName()));
    for (Database db : kBackupOrder) {
        // The set always holds the standard names, so that a restore finds them.
        const QString name = databaseFileName(db);
        const QString target = QDir(folder).filePath(name);
        ExistingTarget mode = ExistingTarget::Keep;
        if (QFileInfo::exists(target)) {
            if (!m_ui.ask(kReplaceQuestion)) {
                m_ui.inform(QStringLiteral("#Atenção# - Cópia não realizada."));
                // Declining one file does not end the loop: the others are still copied, but the
                // run ends as Incomplete, without a checksum list or a new date.
                problems << QStringLiteral("%1: cópia não realizada, ficou o arquivo que já estava na pasta").arg(name);
                continue;
            }
            // Replacing is allowed only after the user has agreed to it for this very file.
            mode = ExistingTarget::Replace;
        }
        const CopyResult copied = copyOne(m_files.path(db), target, mode);
        m_ui.keepAlive();
        if (!copied.ok) {
            problems << QStringLiteral("%1: %2").arg(name, copied.error);
            continue;
        }
        if (mode == ExistingTarget::Replace)
            m_ui.inform(QStringLiteral("Arquivo substituído com sucesso."));
    }

    // Errors on release are shown but not added to the problems, so a run whose files were all
    // copied can still end as Completed.
    for (const QString &error : frozen.release())
        m_ui.showError(error);
}

CopyResult BackupCopy::copyOne(const QString &source, const QString &target, ExistingTarget mode)
{
    const ChunkCallback keepAlive = [this] { m_ui.keepAlive(); };
    // The copy grows under its own name beside the target, so a failure on the way leaves an
    // earlier file of the set as it was.
    TemporaryFileGuard temporary(target + QStringLiteral(".copiando"));
    CopyResult result = copyDatabaseToTemporary(source, temporary.path(), m_copier, keepAlive);
    if (!result.ok)
        return result;
    // The sum of the file as it stands in the set, for the restore to check it against.
    const std::optional<QByteArray> sum = sha256OfFile(temporary.path(), keepAlive);
    // An unreadable copy is given up before the move, so no file enters the set without a sum.
    if (!sum)
        return CopyResult::failure(QStringLiteral("%1: a cópia não pôde ser lida").arg(target));
    result = moveIntoPlace(temporary.path(), target, mode);
    if (result.ok) {
        temporary.release();
        // Recorded only after a successful move and under the bare file name, the form the
        // checksum list requires.
        m_sums.insert(fileNameOf(target), *sum);
    }
    return result;
}

void BackupCopy::recordCopyDate(const QDate &date)
{
    selectConCop(m_dm);
    int code = 0;
    if (m_dm.QConCop.hasCurrentRow())
        code = m_dm.QConCop.value(QStringLiteral("CODIGO")).toInt();
    // The query asks for row 1 only, so a non-zero code means that row exists and is updated;
    // without it the row is inserted. The insert names no columns, so its two values depend on the
    // column order of CONCOP.
    if (code != 0)
        m_dm.QConCop.setSql(QStringLiteral("update  CONCOP set DataCopia=:DataCopia Where Codigo =:CODIGO"));
    else
        m_dm.QConCop.setSql(QStringLiteral("insert into CONCOP values (:CODIGO, :DATACOPIA)"));
    m_dm.QConCop.setParam(QStringLiteral("CODIGO"), 1);
    m_dm.QConCop.setParam(QStringLiteral("DataCopia"), date);
    m_dm.QConCop.execSql();
}

} // namespace repquib
