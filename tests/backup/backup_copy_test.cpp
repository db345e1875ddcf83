/*
 * Runs the backup against real test databases, with a fake user interface and a fixed clock, and
 * examines what is left on disk, in the notices and in the recorded date of the last copy. The
 * tests cover a full copy, writes made during it, cancelling, a folder that cannot be made,
 * replacing older copies, and failing or short copies. Nearly all of them come back to one rule:
 * the date changes only when every file was copied, and the live databases are never left locked.
 */
#include "backup/backup_copy.h"
#include "backup/backup_database_header.h"
#include "data/schema.h"
#include "data/table_rows.h"
#include "tests/backup/backup_fake_ui.h"
#include "tests/test_databases.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

using namespace repquib;
using repquib::testing::FakeBackupUi;
using repquib::testing::scalar;
using repquib::testing::TestDatabases;

namespace {

// The seconds are there to show that they do not reach the folder name, which ends with the
// minute.
const QDateTime kMoment(QDate(2024, 3, 10), QTime(14, 30, 12));
const QString kSetName = QStringLiteral("202403101430");

// Gives each test its own databases, open connections and an existing target folder. What a backup
// leaves behind is read back through the helpers, not taken from its report alone.
class BackupCopyTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        dm = dbs.dataModule();
        for (FbConnection *c : {&dm->DalmorQuib, &dm->DalmorQuibTransFB, &dm->DalmorLocalFB})
            c->open();
        ui.folder = dbs.root() + QStringLiteral("/Copias");
        // Made beforehand because the backup creates just the dated folder inside it, not the
        // levels above.
        ASSERT_TRUE(QDir().mkpath(ui.folder));
    }

    DatabaseFiles files() const
    {
        return {dbs.path(Database::Main), dbs.path(Database::MasterData), dbs.path(Database::Local)};
    }

    // Builds a new BackupCopy for each run, so two runs in one test share only the databases, the
    // folder and the fake interface. An empty copier keeps the class's own way of copying.
    BackupReport backup(const BackupCopy::Copier &copier = {})
    {
        BackupCopy copy(*dm, files(), ui);
        copy.setClock([] { return kMoment; });
        if (copier)
            copy.setCopier(copier);
        return copy.FazCopiaSeguranca();
    }

    QString setFolder() const { return QDir(ui.folder).filePath(kSetName); }
    QString copyOf(Database db) const { return QDir(setFolder()).filePath(databaseFileName(db)); }

    // Null until a backup has completed or a test has set a date.
    QVariant lastCopyDate() { return scalar(dm->DalmorQuib, QStringLiteral("select DataCopia from CONCOP")); }

    // Gives the tests a known earlier date, so that "left unchanged" can be told apart from "never
    // written".
    void setLastCopyDate(const QDate &date)
    {
        dm->QServ.setSql(QStringLiteral("update CONCOP set DataCopia = :DataCopia"));
        dm->QServ.setParam(QStringLiteral("DataCopia"), date);
        dm->QServ.execSql();
    }

    void addClient(int code)
    {
        insertRow(dm->QServ, schemaTable(QStringLiteral("CLIENTE")),
                  {{QStringLiteral("CODIGO"), code}, {QStringLiteral("NOME"), QStringLiteral("CLIENTE %1").arg(code)}});
    }

    // Every live database is back to normal work after a copy.
    void expectDatabasesUnlocked()
    {
        // State 0 is Firebird's normal mode. Any other value would mean the database is still
        // frozen for copying or merging its difference file.
        for (FbConnection *c : {&dm->DalmorQuib, &dm->DalmorQuibTransFB, &dm->DalmorLocalFB})
            EXPECT_EQ(scalar(*c, QStringLiteral("select MON$BACKUP_STATE from MON$DATABASE")).toInt(), 0) << c->name().toStdString();
    }

    // Opens the copy as a database of its own, which also proves that it can be used without the
    // live one. The connection lives only for this call.
    static int clientsIn(const QString &databaseFile)
    {
        FbConnection copy(QStringLiteral("Copia"));
        copy.setCredentials(QStringLiteral("SYSDBA"), QStringLiteral("x"));
        copy.setDatabase(databaseFile);
        return scalar(copy, QStringLiteral("select count(*) from CLIENTE")).toInt();
    }

    // Declared before dm, so it is destroyed after it: the connections are gone before the
    // databases they use.
    TestDatabases dbs;
    std::unique_ptr<TDMTab> dm;
    FakeBackupUi ui;
};

TEST_F(BackupCopyTest, CopiesTheThreeFilesIntoANewFolderNamedAfterTheMomentAndRecordsTheDate)
{
    addClient(1);
    const BackupReport report = backup();

    EXPECT_EQ(report.result, BackupResult::Completed);
    EXPECT_EQ(report.folder, setFolder());
    EXPECT_EQ(ui.captions, QStringList{QStringLiteral("SELECIONE UMA PASTA")});
    // The whole list is compared, so an extra notice or a different order fails as well.
    EXPECT_EQ(ui.notices, (QStringList{QStringLiteral("Aguarde até aparecer a mensagem: FIM DE PROCESSO"),
                                       QStringLiteral("FIM DE PROCESSO")}));
    EXPECT_TRUE(ui.questions.isEmpty());
    EXPECT_EQ(ui.progressStarts, 1);
    EXPECT_EQ(ui.progressStops, 1);
    for (Database db : {Database::Main, Database::MasterData, Database::Local}) {
        // An equal size shows that nothing was cut off; the row count further down shows that the
        // contents can be read.
        EXPECT_EQ(QFileInfo(copyOf(db)).size(), QFileInfo(dbs.path(db)).size()) << databaseFileName(db).toStdString();
        // Copied from a frozen file, yet an ordinary database that opens without its difference file.
        EXPECT_EQ(backupLockState(copyOf(db)), BackupLockState::Normal) << databaseFileName(db).toStdString();
    }
    // The three files and the list of their sums, as sha256sum -c reads it; no temporary file left.
    EXPECT_EQ(QDir(setFolder()).entryList(QDir::Files).size(), 4);
    QFile list(QDir(setFolder()).filePath(QStringLiteral("VERIFICACAO.SHA256")));
    ASSERT_TRUE(list.open(QIODevice::ReadOnly));
    QStringList expectedList;
    // The order of the lines is part of the expected text, as the list is compared as a whole.
    for (Database db : {Database::Local, Database::MasterData, Database::Main}) {
        QFile copy(copyOf(db));
        ASSERT_TRUE(copy.open(QIODevice::ReadOnly));
        expectedList << QString::fromLatin1(QCryptographicHash::hash(copy.readAll(), QCryptographicHash::Sha256).toHex())
                + QStringLiteral("  ") + databaseFileName(db);
    }
    EXPECT_EQ(QString::fromUtf8(list.readAll()), expectedList.join(QLatin1Char('\n')) + QLatin1Char('\n'));
    EXPECT_EQ(clientsIn(copyOf(Database::Main)), 1);
    EXPECT_EQ(lastCopyDate().toDate(), QDate(2024, 3, 10));
    expectDatabasesUnlocked();
}

// Writes a second client from inside the copier, when the databases are already frozen but no file
// has been copied yet. The copy must show one client and the live database two.
TEST_F(BackupCopyTest, TheCopyShowsTheMomentItStartedWhileTheProgramGoesOnWriting)
{
    addClient(1);
    bool wrote = false;
    const BackupReport report = backup([&](const QString &source, const QString &target, const ChunkCallback &tick) {
        // The copier runs once for each file; without the flag the same client would be inserted
        // again.
        if (!wrote) {
            addClient(2); // a write while the files are being copied
            wrote = true;
        }
        return copyFileContents(source, target, tick);
    });

    ASSERT_EQ(report.result, BackupResult::Completed);
    EXPECT_EQ(clientsIn(copyOf(Database::Main)), 1);
    EXPECT_EQ(scalar(dm->DalmorQuib, QStringLiteral("select count(*) from CLIENTE")).toInt(), 2);
    expectDatabasesUnlocked();
}

TEST_F(BackupCopyTest, AClosedFolderDialogCancelsEverything)
{
    // An empty folder is how the fake dialog reports that it was closed without a choice.
    ui.folder.clear();
    EXPECT_EQ(backup().result, BackupResult::Cancelled);
    EXPECT_TRUE(ui.notices.isEmpty());
    EXPECT_EQ(ui.progressStarts, 0);
    EXPECT_TRUE(lastCopyDate().isNull());
}

TEST_F(BackupCopyTest, AFolderThatCannotBeCreatedCopiesNothing)
{
    setLastCopyDate(QDate(2024, 1, 5));
    // NaoExiste itself is missing, so the dated folder would need more than one new level.
    ui.folder = dbs.root() + QStringLiteral("/NaoExiste/Copias"); // only one level is created

    const BackupReport report = backup();

    EXPECT_EQ(report.result, BackupResult::FolderNotCreated);
    EXPECT_EQ(ui.notices.last(), QStringLiteral("PASTA NÃO FOI CRIADA - COPIA NÃO REALIZADA"));
    // Whatever progress display was started must also be stopped on this early way out.
    EXPECT_EQ(ui.progressStops, ui.progressStarts);
    EXPECT_FALSE(QFileInfo::exists(report.folder));
    EXPECT_EQ(lastCopyDate().toDate(), QDate(2024, 1, 5));
}

// A second copy in the same minute reaches the same folder: each file asks before it is replaced.
TEST_F(BackupCopyTest, ASecondCopyInTheSameMinuteAsksBeforeReplacingEachFile)
{
    struct Case {
        // The answers to the replace questions, in the order they are asked; replaced and kept
        // count the files that follow from them.
        std::deque<bool> answers;
        BackupResult result;
        int replaced;
        int kept;
    };
    const Case cases[] = {
        {{true, true, true}, BackupResult::Completed, 3, 0},
        {{true, false, true}, BackupResult::Incomplete, 2, 1},
    };
    for (const Case &c : cases) {
        // The reset also empties the folder choice, so it is set again. Removing the dated folder
        // lets the first backup run without questions.
        ui = FakeBackupUi{};
        ui.folder = dbs.root() + QStringLiteral("/Copias");
        QDir(setFolder()).removeRecursively();
        ASSERT_EQ(backup().result, BackupResult::Completed);
        // Old contents that a replacement must overwrite.
        for (Database db : {Database::Main, Database::MasterData, Database::Local}) {
            QFile file(copyOf(db));
            ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
            // Eight bytes, far shorter than a database; the size check below knows an unreplaced
            // file by them.
            file.write("anterior");
        }
        // The first backup has just recorded 10 March. Setting the date back makes the effect of
        // the second one visible.
        setLastCopyDate(QDate(2024, 1, 5));
        ui.questions.clear();
        ui.informed.clear();
        ui.notices.clear();
        ui.answers = c.answers;

        EXPECT_EQ(backup().result, c.result);

        // Three questions in both cases: refusing one file does not stop the others from being
        // offered and copied.
        EXPECT_EQ(ui.questions.size(), 3);
        EXPECT_EQ(ui.questions.first(),
                  QStringLiteral("Foi encontrado um arquivo com o mesmo nome, deseja substituir o arquivo?"));
        EXPECT_EQ(ui.informed.count(QStringLiteral("Arquivo substituído com sucesso.")), c.replaced);
        EXPECT_EQ(ui.informed.count(QStringLiteral("#Atenção# - Cópia não realizada.")), c.kept);
        int stillOld = 0;
        for (Database db : {Database::Main, Database::MasterData, Database::Local})
            stillOld += QFileInfo(copyOf(db)).size() == 8 ? 1 : 0;
        EXPECT_EQ(stillOld, c.kept);
        const bool completed = c.result == BackupResult::Completed;
        // One kept file is enough to make the set incomplete, and then the date must not move.
        EXPECT_EQ(lastCopyDate().toDate(), completed ? QDate(2024, 3, 10) : QDate(2024, 1, 5));
        EXPECT_EQ(ui.notices.last().startsWith(QStringLiteral("FIM DE PROCESSO")), completed);
        // The second file in the copy order is the local database.
        if (!completed) {
            EXPECT_TRUE(ui.notices.last().contains(QStringLiteral("DALMORQUIBLOCAL_FB.FDB")));
        }
    }
}

// Each copy is checked: a copy that fails or does not match its original leaves no file
// behind, and the date of the last copy stays as it was.
TEST_F(BackupCopyTest, AFailedOrWrongCopyLeavesTheDateAndShowsTheFailure)
{
    struct Case {
        const char *what;
        BackupCopy::Copier copier;
        const char *reason;
    };
    const QString failing = databaseFileName(Database::Main);
    // Compares only the beginning of the name, so a target that carries a suffix after the
    // database's file name is recognised too.
    const auto isFailing = [failing](const QString &target) { return QFileInfo(target).fileName().startsWith(failing); };
    const Case cases[] = {
        {"copy refused",
         [&](const QString &source, const QString &target, const ChunkCallback &tick) {
             // Reports failure without writing anything, while the other two files are copied as
             // usual.
             return isFailing(target) ? CopyResult::failure(QStringLiteral("disco cheio"))
                                      : copyFileContents(source, target, tick);
         },
         "disco cheio"},
        {"copy short",
         [&](const QString &source, const QString &target, const ChunkCallback &tick) {
             const CopyResult result = copyFileContents(source, target, tick);
             // Cuts 8192 bytes off after a copy that reported success, so only the comparison with
             // the original can notice it.
             if (isFailing(target))
                 QFile::resize(target, QFileInfo(target).size() - 8192);
             return result;
         },
         "a cópia difere do original"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // Clears the files of the former case, so that no replace question comes up and the file
        // count below belongs to this run.
        QDir(setFolder()).removeRecursively();
        setLastCopyDate(QDate(2024, 1, 5));
        ui.notices.clear();

        const BackupReport report = backup(c.copier);

        EXPECT_EQ(report.result, BackupResult::Incomplete);
        // A single problem shows that the other two files were still copied after the failure.
        ASSERT_EQ(report.problems.size(), 1);
        EXPECT_TRUE(report.problems.first().startsWith(failing));
        EXPECT_TRUE(report.problems.first().contains(QString::fromUtf8(c.reason)));
        EXPECT_TRUE(ui.notices.last().startsWith(QStringLiteral("CÓPIA DE SEGURANÇA NÃO CONCLUÍDA")));
        EXPECT_FALSE(ui.notices.contains(QStringLiteral("FIM DE PROCESSO")));
        EXPECT_FALSE(QFileInfo::exists(copyOf(Database::Main)));
        // The two good copies remain; neither the failed file, a temporary one nor the list of
        // sums may be there.
        EXPECT_EQ(QDir(setFolder()).entryList(QDir::Files).size(), 2);
        EXPECT_EQ(lastCopyDate().toDate(), QDate(2024, 1, 5));
        EXPECT_EQ(ui.progressStops, ui.progressStarts);
        expectDatabasesUnlocked();
    }
}

// 14:30:59 gives 1430, so seconds are cut and not rounded up; five past midnight gives 0005, which
// shows the padding and the 24-hour clock.
TEST(BackupSetName, TwelveDigitsOfTheMomentOnATwentyFourHourClock)
{
    EXPECT_EQ(backupSetName(QDateTime(QDate(2024, 3, 10), QTime(14, 30, 59))), QStringLiteral("202403101430"));
    EXPECT_EQ(backupSetName(QDateTime(QDate(2023, 12, 1), QTime(0, 5))), QStringLiteral("202312010005"));
}

} // namespace
