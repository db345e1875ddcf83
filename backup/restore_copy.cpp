/*
 * Takes a backup set from a chosen folder to the live files. Missing files, live files not found
 * and a faulty list of sums are refused before the user is asked; copying and checking follow the
 * answer, and the connections close only when all copies passed. From then on there are three ways
 * out: restored, put back with the connections reopened, or left for the next start to mend. Each
 * exit records its result in the report, which starts as Cancelled.
 */
#include "backup/restore_copy.h"

#include "backup/backup_checksums.h"
#include "backup/backup_ui.h"
#include "backup/restore_database_files.h"
#include "data/db_error.h"
#include "data/dmtab.h"

#include <QDir>
#include <QFileInfo>

namespace repquib {

namespace {

// The order in which the files are restored: main, local, master data.
constexpr std::array<Database, 3> kRestoreOrder{Database::Main, Database::Local, Database::MasterData};

// The outcome first: the reasons that follow may be longer than the message window shows.
QString nothingRestored(const QStringList &lines)
{
    return QStringLiteral("NENHUM ARQUIVO FOI RESTAURADO - O SISTEMA CONTINUA COM OS DADOS QUE TINHA\n")
        + lines.join(QLatin1Char('\n'));
}

} // namespace

QString uncheckedSetNotice()
{
    return QStringLiteral("ESTA CÓPIA NÃO TEM A LISTA DE VERIFICAÇÃO (%1) DAS CÓPIAS MAIS NOVAS: OS ARQUIVOS SERÃO "
                          "CONFERIDOS PELO BANCO DE DADOS, MAS NÃO BYTE A BYTE.")
        .arg(checksumListName());
}

QString notRestoredMessage(const QString &fileName)
{
    return QStringLiteral("O ARQUIVO %1 NÃO FOI RESTARUADO").arg(fileName);
}

// The data module and the dialogs are held by reference and must outlive this object; the file
// paths are its own.
BackupRestore::BackupRestore(TDMTab &dm, DatabaseFiles files, BackupUi &ui)
    : m_dm(dm), m_files(std::move(files)), m_ui(ui)
{
}

RestoreReport BackupRestore::RestauraCopia()
{
    RestoreReport report;
    report.folder = m_ui.chooseFolder(QStringLiteral("SELECIONE A PASTA QUE FOI FEITO A CÓPIA DE SEGURANÇA"));
    // The report still holds its initial Cancelled here.
    if (report.folder.isEmpty())
        return report;

    // A set lists the sums of its files; one made before sets did is checked by the engine only.
    const ChecksumListReading sums = readChecksumList(report.folder);
    // Filled in the order of kRestoreOrder, which the loop over the staged results relies on to
    // name each file.
    std::vector<DatabaseFilesReplacement::Entry> entries;
    QStringList missing;
    QStringList notInUse;
    QStringList unlisted;
    for (Database db : kRestoreOrder) {
        const QString name = databaseFileName(db);
        const QString source = QDir(report.folder).filePath(name);
        const QString &live = m_files.path(db);
        if (!QFileInfo(source).isFile())
            missing << notRestoredMessage(name);
        // Only the files the program works on are replaced, never a new file beside them.
        if (!QFileInfo(live).isFile())
            notInUse << notRestoredMessage(name)
                    + QStringLiteral(": O ARQUIVO EM USO NÃO FOI ENCONTRADO (%1)").arg(QDir::toNativeSeparators(live));
        // Only a readable list can lack a name. Without this test a file the list does not mention
        // would go on with no sum to compare.
        if (sums.state == ChecksumListReading::State::Present && !sums.sums.contains(name))
            unlisted << notRestoredMessage(name)
                    + QStringLiteral(": %1 NÃO CONSTA DA LISTA DE VERIFICAÇÃO DA CÓPIA (%2)")
                          .arg(QDir::toNativeSeparators(source), checksumListName());
        // Added even when a problem was noted above: a refusal drops the whole list, so no entry
        // is ever missing from the middle. In a set without a list the sum is a default, empty
        // one.
        entries.push_back({source, live, knownTableOf(db), sums.sums.value(name)});
    }
    // Checked first, so a wrong folder is reported as such and not as a fault in the list. The
    // report takes its copy before the closing sentence is appended, which therefore shows only in
    // the message.
    if (!missing.isEmpty()) {
        report.result = RestoreResult::FilesMissing;
        report.problems = missing;
        m_ui.MostraMensagem(
            nothingRestored(missing << QStringLiteral("A PASTA ESCOLHIDA NÃO TEM OS TRÊS ARQUIVOS DA CÓPIA")));
        return report;
    }
    // A damaged list refuses the set; it is not treated like a set that has no list, which may
    // still be restored after a warning.
    if (sums.state == ChecksumListReading::State::Damaged)
        unlisted << QStringLiteral("A LISTA DE VERIFICAÇÃO DA CÓPIA ESTÁ DANIFICADA (%1: %2)")
                        .arg(QDir::toNativeSeparators(QDir(report.folder).filePath(checksumListName())), sums.why);
    // Only the first list with entries is reported: a live file not found hides complaints about
    // the sums.
    for (const QStringList *refusal : {&notInUse, &unlisted}) {
        if (refusal->isEmpty())
            continue;
        report.result = RestoreResult::Failed;
        report.problems = *refusal;
        m_ui.MostraMensagem(nothingRestored(*refusal));
        return report;
    }

    QString question = QStringLiteral("OS DADOS ATUAIS SERÃO SUBSTITUÍDOS PELOS DA CÓPIA DA PASTA %1 E O SISTEMA "
                                      "SERÁ FECHADO. DESEJA RESTAURAR A CÓPIA DE SEGURANÇA?")
                           .arg(QDir::toNativeSeparators(report.folder));
    // A damaged list has already returned above, so anything but Present here means a set without
    // a list.
    report.checkedByteForByte = sums.state == ChecksumListReading::State::Present;
    if (!report.checkedByteForByte)
        question.prepend(uncheckedSetNotice() + QLatin1Char('\n'));
    if (!m_ui.ask(question)) {
        report.result = RestoreResult::Declined;
        return report;
    }

    // The copies are made and checked beside the live files first; the connections close
    // only for the swap.
    DatabaseFilesReplacement replacement(std::move(entries), [this] { m_ui.keepAlive(); });
    if (!replacement.stage()) {
        // Every result is examined, so each failing file gets its own line; i = 1 stands for the
        // local database.
        for (std::size_t i = 0; i < kRestoreOrder.size(); ++i) {
            if (!replacement.staged()[i].ok)
                report.problems << notRestoredMessage(databaseFileName(kRestoreOrder[i])) + QStringLiteral(": ")
                        + replacement.staged()[i].error;
        }
        report.result = RestoreResult::Failed;
        m_ui.MostraMensagem(nothingRestored(report.problems));
        return report;
    }

    replacement.setStepHook(m_hook);
    // The files must not be held open by these connections while they are renamed. The ones that
    // were open are remembered for the failure path.
    const std::vector<FbConnection *> wereOpen = closeConnections();
    const CopyResult swapped = replacement.commit();
    // A swap stopped halfway can leave one database new and another old, so the connections are
    // not reopened and the program has to end.
    if (!swapped.ok && replacement.leftForRecovery()) {
        report.problems << swapped.error;
        report.result = RestoreResult::Interrupted;
        m_ui.MostraMensagem(QStringLiteral("A TROCA DOS ARQUIVOS NÃO PÔDE SER CONCLUÍDA - O SISTEMA VAI SER FECHADO "
                                           "E A PRÓXIMA ENTRADA NO SISTEMA VAI COMPLETÁ-LA\n")
                            + swapped.error);
        return report;
    }
    if (!swapped.ok) {
        report.problems << swapped.error;
        // Errors from reopening join the same list, so the message below shows them after the
        // cause of the failed swap.
        reopen(wereOpen, report.problems);
        report.result = RestoreResult::Failed;
        m_ui.MostraMensagem(nothingRestored(report.problems));
        return report;
    }

    // The connections stay closed on purpose; the caller ends the program on this result.
    report.result = RestoreResult::Restored;
    m_ui.MostraMensagem(QStringLiteral("FIM DE PROCESSO - O SISTEMA VAI SER FECHADO "));
    return report;
}

std::vector<FbConnection *> BackupRestore::closeConnections()
{
    std::vector<FbConnection *> wereOpen;
    for (FbConnection *connection : {&m_dm.DalmorQuib, &m_dm.DalmorLocalFB, &m_dm.DalmorQuibTransFB}) {
        // Must be asked before close, after which an open connection could no longer be told from
        // one that was closed all along.
        if (connection->isOpen())
            wereOpen.push_back(connection);
        connection->close();
    }
    return wereOpen;
}

void BackupRestore::reopen(const std::vector<FbConnection *> &connections, QStringList &problems)
{
    for (FbConnection *connection : connections) {
        // The try stands inside the loop so that one connection that fails to open does not keep
        // the others closed.
        try {
            connection->open();
        } catch (const DbError &error) {
            problems << error.message();
        }
    }
}

} // namespace repquib
