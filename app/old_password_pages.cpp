/*
 * Has databases written anew when their pages may still hold old clear-text passwords. m_due holds
 * the connections concerned: the constructor fills it from marks found beside the files,
 * aboutToProtect adds a database before its passwords are replaced, and rewrite empties it and
 * passes each one to rewriteOne. So aboutToProtect must come before the replacement and rewrite
 * after it. The mark outlives the object and goes only when a rewrite succeeded, which is how
 * unfinished work reaches the next start.
 */
#include "app/old_password_pages.h"

#include "backup/backup_set.h"
#include "data/db_error.h"
#include "data/dmtab.h"
#include "data/service_manager.h"
#include "data/statement.h"
#include "ui/template/busy_repaint.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace repquib {

namespace {

QString shown(const QString &database)
{
    return QDir::toNativeSeparators(database);
}

QString notRewritten(const QString &database, const QString &why)
{
    return QStringLiteral("O BANCO DE DADOS %1 NÃO PÔDE SER REESCRITO - AS SENHAS ANTIGAS PODEM CONTINUAR "
                          "LEGÍVEIS NO ARQUIVO ATÉ A PRÓXIMA ENTRADA NO SISTEMA, QUE TENTA DE NOVO\n%2")
        .arg(shown(database), why);
}

// Attachments of other programs (the engine's own workers left aside).
qint64 otherAttachments(FbConnection &db)
{
    // Leaves out this connection and the engine's own, so 0 means that nobody else is attached. A
    // second connection of this same program would count as well.
    return Statement(db, QStringLiteral("select count(*) from MON$ATTACHMENTS "
                                        "where MON$ATTACHMENT_ID <> CURRENT_CONNECTION and MON$SYSTEM_FLAG = 0"))
        .scalar()
        .toLongLong();
}

} // namespace

QString oldPasswordPagesMarkOf(const QString &database)
{
    // The suffix follows the whole file name: "X.FDB" is marked by "X.FDB.reescrever".
    return database + QStringLiteral(".reescrever");
}

OldPasswordPages::OldPasswordPages(TDMTab &dm) : m_dm(dm)
{
    for (FbConnection *db : {&m_dm.DalmorQuib, &m_dm.DalmorQuibTransFB}) {
        // A database on a server is passed over, as its path says nothing about the files of this
        // computer.
        if (!db->isRemote() && QFileInfo::exists(oldPasswordPagesMarkOf(db->database())))
            m_due.insert(db);
    }
}

void OldPasswordPages::aboutToProtect(FbConnection &db)
{
    // Noted before the mark is written, so this run rewrites the database even when writing the
    // mark fails.
    m_due.insert(&db);
    // Without the mark only a crash before the rewrite would leave the old texts behind.
    if (!db.isRemote() && writeFileContents(oldPasswordPagesMarkOf(db.database()), {}).ok)
        syncFolderOf(db.database());
}

OldPasswordPages::Report OldPasswordPages::rewrite(const Watch &watch)
{
    // Going through the two connections in a fixed order puts the main database first; the set
    // itself is ordered by address.
    std::vector<FbConnection *> due;
    int local = 0;
    for (FbConnection *db : {&m_dm.DalmorQuib, &m_dm.DalmorQuibTransFB}) {
        if (m_due.count(db) == 0)
            continue;
        due.push_back(db);
        local += db->isRemote() ? 0 : 1;
    }
    // Emptied before the work starts, so a second call does not repeat a rewrite that failed. For
    // a local database the mark brings it back at the next start.
    m_due.clear();

    Report report;
    int number = 0;
    for (FbConnection *db : due) {
        if (watch.stop && watch.stop()) {
            report.stopped = true;
            break;
        }
        // Only local databases are numbered, because a remote one just yields a notice. With the
        // main database on a server and the other one here, progress is told 1 of 1.
        if (!db->isRemote() && watch.progress)
            watch.progress(db->database(), ++number, local);
        if (const QString notice = rewriteOne(*db, watch, report.stopped); !notice.isEmpty())
            report.notices << notice;
        if (report.stopped)
            break;
    }
    return report;
}

// Returns the notice for the user, or an empty text when the file was rewritten or the work was
// stopped; stopped tells these two apart.
QString OldPasswordPages::rewriteOne(FbConnection &db, const Watch &watch, bool &stopped)
{
    if (db.isRemote())
        return QStringLiteral("AS SENHAS FORAM PROTEGIDAS, MAS O BANCO DE DADOS %1 DO SERVIDOR %2 AINDA PODE GUARDAR "
                              "AS SENHAS ANTIGAS EM SUAS PÁGINAS - PEÇA AO ADMINISTRADOR DO SERVIDOR QUE O REESCREVA "
                              "COM UMA CÓPIA DE SEGURANÇA E SUA RESTAURAÇÃO (GBAK)")
            .arg(db.database(), db.server().trimmed());

    const QString file = db.database();
    // Looked up before the connection is closed, so giving up here leaves the connection and the
    // file as they were.
    try {
        if (otherAttachments(db) > 0)
            return notRewritten(file, QStringLiteral("ELE ESTÁ ABERTO EM OUTRO PROGRAMA"));
    } catch (const DbError &error) {
        return notRewritten(file, error.message());
    }
    // Remembered so that a connection the caller had closed is not opened at the end. It is closed
    // because the file underneath is about to be replaced.
    const bool wasOpen = db.isOpen();
    db.close();
    const QString knownTable = knownTableOf(&db == &m_dm.DalmorQuib ? Database::Main : Database::MasterData);
    // A big database takes minutes: the windows stay painted meanwhile.
    DatabaseRewriteOutcome outcome;
    // outcome is filled through a reference and read right below, so this relies on the call
    // returning only when the work has ended.
    runOffTheWindowThread([&] { outcome = rewriteDatabaseFile(file, knownTable, watch.stop, watch.hook, watch.stop); });
    // Thrown before the reopening below, so the connection stays closed and the mark stays in
    // place for the next start.
    if (outcome.leftForRecovery)
        throw DbError(QStringLiteral("A TROCA DO BANCO DE DADOS %1 PELA SUA CÓPIA REESCRITA NÃO PÔDE SER CONCLUÍDA - "
                                     "A PRÓXIMA ENTRADA NO SISTEMA VAI COMPLETÁ-LA OU DESFAZÊ-LA\n%2")
                          .arg(shown(file), outcome.result.error));
    stopped = outcome.stopped;
    // Removed on success only. After a stop or a failure the mark makes the next start try again.
    if (outcome.result.ok)
        QFile::remove(oldPasswordPagesMarkOf(file));
    // A step left to the engine may hold the engine's own locks until the program ends: nothing is
    // opened after it.
    if (wasOpen && !engineWorkLeftRunning())
        db.open();
    // A stop is not a failure and gets no notice.
    return outcome.result.ok || stopped ? QString() : notRewritten(file, outcome.result.error);
}

} // namespace repquib
