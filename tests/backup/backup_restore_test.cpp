#include "backup/backup_copy.h"
#include "backup/database_swap_recovery.h"
#include "backup/restore_copy.h"
#include "data/schema.h"
#include "data/table_rows.h"
#include "tests/backup/backup_fake_ui.h"
#include "tests/test_files.h"
#include "tests/test_databases.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <cstring>

using namespace repquib;
using repquib::testing::FakeBackupUi;
using repquib::testing::contentOf;
using repquib::testing::scalar;
using repquib::testing::TestDatabases;
using repquib::testing::writeFile;

namespace {

const Database kAll[] = {Database::Main, Database::MasterData, Database::Local};
const QString kNameInTheSet = QStringLiteral("MARIA DAS DORES");
constexpr qsizetype kPage = 8192;

// The first page of a type (7 an index's b-tree page, 8 a blob page); b-tree pages only of
// the user's tables (relation numbers from 128), which the full validation walks.
qsizetype firstPageOfType(const QByteArray &file, char type)
{
    for (qsizetype page = 1; (page + 1) * kPage <= file.size(); ++page) {
        const char *header = file.constData() + page * kPage;
        if (header[0] != type)
            continue;
        quint16 relation = 0;
        std::memcpy(&relation, header + 28, sizeof relation);
        if (type != 7 || relation >= 128)
            return page;
    }
    return -1;
}

// Garbles the header fields of a page after its type, as a bad sector or a bad write would.
QByteArray garbled(QByteArray file, qsizetype page)
{
    for (qsizetype at = page * kPage + 16; at < page * kPage + 48; ++at)
        file[at] = char(0x5a);
    return file;
}

// The list of sums of the set's files as they are now: a set made from damaged databases.
void relist(const QString &set)
{
    QByteArray list;
    for (Database db : kAll) {
        const QByteArray sum = QCryptographicHash::hash(contentOf(QDir(set).filePath(databaseFileName(db))),
                                                        QCryptographicHash::Sha256);
        list += sum.toHex() + "  " + databaseFileName(db).toUtf8() + '\n';
    }
    writeFile(QDir(set).filePath(QStringLiteral("VERIFICACAO.SHA256")), list);
}

// A live installation with one backup set made before a marker row went into each database.
class BackupRestoreTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        dm = dbs.dataModule();
        openAll();
        ui.folder = dbs.root() + QStringLiteral("/Copias");
        ASSERT_TRUE(QDir().mkpath(ui.folder));
        // A name on a data page and a text long enough to fill pages of its own.
        QString signature;
        for (int line = 0; signature.size() < 40000; ++line)
            signature += QStringLiteral("Linha %1 da assinatura, com acentuação: ção, ã, é.\n").arg(line);
        insertRow(dm->QServ, schemaTable(QStringLiteral("ASSINATURA")),
                  {{QStringLiteral("USUARIO"), kNameInTheSet}, {QStringLiteral("ASSINATURA"), signature}});
        BackupCopy copy(*dm, files(), ui);
        ASSERT_EQ(copy.FazCopiaSeguranca().result, BackupResult::Completed);
        const QStringList sets = QDir(ui.folder).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
        ASSERT_EQ(sets.size(), 1);
        ui = FakeBackupUi{};
        ui.folder = QDir(dbs.root() + QStringLiteral("/Copias")).filePath(sets.first());
        addMarkers();
    }

    void openAll()
    {
        for (FbConnection *c : connections())
            c->open();
    }

    std::vector<FbConnection *> connections() const
    {
        return {&dm->DalmorQuib, &dm->DalmorQuibTransFB, &dm->DalmorLocalFB};
    }

    DatabaseFiles files() const
    {
        return {dbs.path(Database::Main), dbs.path(Database::MasterData), dbs.path(Database::Local)};
    }

    void addMarkers(int code = 7)
    {
        insertRow(dm->QServ, schemaTable(QStringLiteral("CLIENTE")), {{QStringLiteral("CODIGO"), code}});
        insertRow(dm->QTransf, schemaTable(QStringLiteral("VENDEDOR")), {{QStringLiteral("CODIGO"), code}});
        insertRow(dm->QLocal, schemaTable(QStringLiteral("PERMULTEM")), {{QStringLiteral("SEQ"), code}});
    }

    // Marker rows in main, master data and local (1 each while the live data are kept).
    std::vector<int> markers()
    {
        openAll();
        return {scalar(dm->DalmorQuib, QStringLiteral("select count(*) from CLIENTE")).toInt(),
                scalar(dm->DalmorQuibTransFB, QStringLiteral("select count(*) from VENDEDOR")).toInt(),
                scalar(dm->DalmorLocalFB, QStringLiteral("select count(*) from PERMULTEM")).toInt()};
    }

    RestoreReport restore()
    {
        BackupRestore restore(*dm, files(), ui);
        return restore.RestauraCopia();
    }

    void expectNothingLeftBeside()
    {
        const QStringList left = QDir(dbs.folder()).entryList(QDir::Files);
        EXPECT_EQ(left.size(), 3) << left.join(QLatin1Char(' ')).toStdString();
    }

    TestDatabases dbs;
    std::unique_ptr<TDMTab> dm;
    FakeBackupUi ui;
};

TEST_F(BackupRestoreTest, AfterConfirmationTheThreeFilesAreReplacedAndTheConnectionsStayClosed)
{
    ui.answers = {true};
    const RestoreReport report = restore();

    EXPECT_EQ(report.result, RestoreResult::Restored);
    EXPECT_TRUE(report.checkedByteForByte);
    EXPECT_EQ(ui.captions, QStringList{QStringLiteral("SELECIONE A PASTA QUE FOI FEITO A CÓPIA DE SEGURANÇA")});
    ASSERT_EQ(ui.questions.size(), 1);
    EXPECT_FALSE(ui.questions.first().contains(uncheckedSetNotice()));
    EXPECT_EQ(ui.notices, QStringList{QStringLiteral("FIM DE PROCESSO - O SISTEMA VAI SER FECHADO ")});
    for (FbConnection *c : connections())
        EXPECT_FALSE(c->isOpen()) << c->name().toStdString();
    expectNothingLeftBeside();
    EXPECT_EQ(markers(), (std::vector<int>{0, 0, 0}));
}

TEST_F(BackupRestoreTest, CancelOrNoChangesNothing)
{
    struct Case {
        const char *what;
        bool chooseFolder;
        RestoreResult result;
        int questions;
    };
    const QString set = ui.folder;
    for (const Case &c : {Case{"dialog closed", false, RestoreResult::Cancelled, 0},
                          Case{"answered No", true, RestoreResult::Declined, 1}}) {
        SCOPED_TRACE(c.what);
        ui = FakeBackupUi{};
        ui.folder = c.chooseFolder ? set : QString();
        EXPECT_EQ(restore().result, c.result);
        EXPECT_EQ(ui.questions.size(), c.questions);
        EXPECT_TRUE(ui.notices.isEmpty());
        for (FbConnection *c2 : connections())
            EXPECT_TRUE(c2->isOpen()) << c2->name().toStdString();
        EXPECT_EQ(markers(), (std::vector<int>{1, 1, 1}));
    }
}

TEST_F(BackupRestoreTest, AFolderWithoutTheLocalFileRestoresNothingAndSaysWhich)
{
    ASSERT_TRUE(QFile::remove(QDir(ui.folder).filePath(databaseFileName(Database::Local))));
    ui.answers = {true};

    const RestoreReport report = restore();

    EXPECT_EQ(report.result, RestoreResult::FilesMissing);
    EXPECT_TRUE(ui.questions.isEmpty());
    ASSERT_EQ(ui.notices.size(), 1);
    EXPECT_TRUE(ui.notices.first().contains(QStringLiteral("O ARQUIVO DALMORQUIBLOCAL_FB.FDB NÃO FOI RESTARUADO")));
    EXPECT_FALSE(ui.notices.first().contains(QStringLiteral("O ARQUIVO DALMORQUIB_FB.FDB")));
    EXPECT_EQ(markers(), (std::vector<int>{1, 1, 1}));
}

// All or nothing: when one file cannot be restored, the ones before it are not either.
// Every file of the set is opened and read by the engine before anything is swapped, so a
// file cut short (a copy that did not finish, a folder half synchronised) or garbled is
// refused with its name.
TEST_F(BackupRestoreTest, AFileThatCannotBeRestoredLeavesAllThreeAsTheyWere)
{
    struct Case {
        const char *what;
        std::function<void()> spoil;
        QString mentioned;
    };
    const QString set = ui.folder;
    const QString setMasterData = QDir(set).filePath(databaseFileName(Database::MasterData));
    QByteArray good;
    {
        QFile file(setMasterData);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        good = file.readAll();
    }
    const auto spoilWith = [&](const QByteArray &bytes) {
        QFile file(setMasterData);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(bytes);
    };
    const qsizetype page = 8192;
    const QString notRestored = QStringLiteral("O ARQUIVO DALMORQUIBTRANS_FB.FDB NÃO FOI RESTARUADO");
    // The swap case comes first: the spoilt set of the others would stop it earlier.
    const Case cases[] = {
        // The master-data file is swapped last; moving the live one aside fails.
        {"swap fails on the last file",
         [&] {
             const QString blocker = dbs.path(Database::MasterData) + QStringLiteral(".anterior");
             ASSERT_TRUE(QDir().mkpath(blocker + QStringLiteral("/ocupado")));
         },
         databaseFileName(Database::MasterData)},
        {"not a database in the set", [&] { spoilWith(QByteArray(8192, 'x')); }, notRestored},
        {"cut short in the middle of a page", [&] { spoilWith(good.left(good.size() / 2 + 100)); }, notRestored},
        {"cut short after the first pages", [&] { spoilWith(good.left(4 * page)); }, notRestored},
        {"a sound header followed by garbage",
         [&] { spoilWith(good.left(page) + QByteArray(good.size() - page, char(0x5a))); }, notRestored},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        c.spoil();
        ui.answers = {true};
        ui.notices.clear();

        const RestoreReport report = restore();

        EXPECT_EQ(report.result, RestoreResult::Failed);
        ASSERT_EQ(ui.notices.size(), 1);
        EXPECT_TRUE(ui.notices.first().contains(c.mentioned)) << ui.notices.first().toStdString();
        EXPECT_TRUE(ui.notices.first().contains(QStringLiteral("NENHUM ARQUIVO FOI RESTAURADO")));
        for (FbConnection *connection : connections())
            EXPECT_TRUE(connection->isOpen()) << connection->name().toStdString();
        EXPECT_EQ(markers(), (std::vector<int>{1, 1, 1}));
        QDir(dbs.path(Database::MasterData) + QStringLiteral(".anterior")).removeRecursively();
        expectNothingLeftBeside();
    }
}

// Nothing is restored from a set one of whose files is damaged or was changed after the copy:
// the engine's full validation refuses a garbled index or blob page also when the set was made
// from an already damaged database (its sums match), and the sums refuse a change the engine
// cannot see (another name on a sound data page). The notice names the file of the set.
TEST_F(BackupRestoreTest, ADamagedOrChangedFileInTheSetRestoresNothing)
{
    const QString set = ui.folder;
    const QString setMain = QDir(set).filePath(databaseFileName(Database::Main));
    const QString listPath = QDir(set).filePath(QStringLiteral("VERIFICACAO.SHA256"));
    const QByteArray good = contentOf(setMain);
    const QByteArray goodList = contentOf(listPath);
    const qsizetype indexPage = firstPageOfType(good, 7);
    const qsizetype blobPage = firstPageOfType(good, 8);
    ASSERT_GT(indexPage, 0);
    ASSERT_GT(blobPage, 0);
    const qsizetype name = good.indexOf(kNameInTheSet.toUtf8());
    ASSERT_GT(name, 0);
    QByteArray renamed = good;
    renamed.replace(name, kNameInTheSet.size(), QByteArray("MARIA DAS FORES"));

    const QString validation = QStringLiteral("não passou na validação completa");
    const QString sums = QStringLiteral("não confere com a lista de verificação");
    const struct Case {
        const char *what;
        QByteArray main;
        enum { KeepList, Relist, NoList, BadList } list;
        QString mentioned;
    } cases[] = {
        {"a garbled index page", garbled(good, indexPage), Case::Relist, validation},
        {"a garbled blob page", garbled(good, blobPage), Case::Relist, validation},
        {"a garbled index page in a set without sums", garbled(good, indexPage), Case::NoList, validation},
        {"another name inside a sound data page", renamed, Case::KeepList, sums},
        {"a list of sums that cannot be read", good, Case::BadList,
         QStringLiteral("A LISTA DE VERIFICAÇÃO DA CÓPIA ESTÁ DANIFICADA")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        writeFile(setMain, c.main);
        writeFile(listPath, goodList);
        if (c.list == Case::Relist)
            relist(set);
        else if (c.list == Case::NoList)
            ASSERT_TRUE(QFile::remove(listPath));
        else if (c.list == Case::BadList)
            writeFile(listPath, "isto não é uma lista\n");
        ui.answers = {true};
        ui.notices.clear();

        const RestoreReport report = restore();

        EXPECT_EQ(report.result, RestoreResult::Failed);
        ASSERT_EQ(ui.notices.size(), 1);
        const QString notice = ui.notices.first();
        EXPECT_TRUE(notice.contains(c.mentioned)) << notice.toStdString();
        EXPECT_TRUE(notice.contains(QStringLiteral("NENHUM ARQUIVO FOI RESTAURADO"))) << notice.toStdString();
        if (c.list != Case::BadList) {
            EXPECT_TRUE(notice.contains(QStringLiteral("O ARQUIVO DALMORQUIB_FB.FDB NÃO FOI RESTARUADO: ") + setMain))
                << "named as the user chose it: " << notice.toStdString();
        }
        EXPECT_FALSE(notice.contains(QStringLiteral(".novo"))) << notice.toStdString();
        for (FbConnection *connection : connections())
            EXPECT_TRUE(connection->isOpen()) << connection->name().toStdString();
        EXPECT_EQ(markers(), (std::vector<int>{1, 1, 1}));
        expectNothingLeftBeside();
    }
}

// A set made before sets carried their sums is still restored once the engine found its
// files sound; the confirmation says that they could not be checked byte for byte.
TEST_F(BackupRestoreTest, ASetWithoutSumsIsRestoredAfterTheFullValidationWithANotice)
{
    ASSERT_TRUE(QFile::remove(QDir(ui.folder).filePath(QStringLiteral("VERIFICACAO.SHA256"))));
    ui.answers = {true};

    const RestoreReport report = restore();

    EXPECT_EQ(report.result, RestoreResult::Restored) << ui.notices.join(QLatin1Char('\n')).toStdString();
    EXPECT_FALSE(report.checkedByteForByte);
    ASSERT_EQ(ui.questions.size(), 1);
    EXPECT_TRUE(ui.questions.first().startsWith(uncheckedSetNotice())) << ui.questions.first().toStdString();
    EXPECT_EQ(markers(), (std::vector<int>{0, 0, 0}));
}

// A copy made while the engine ran may hold a page its inventory counts as used though nothing
// points at it (the engine's careful writes leave such a page when the garbage collector freed it
// a moment before): the full validation counts a warning and releases the page, and the set is
// restored, as a sound one is.
TEST_F(BackupRestoreTest, ASetWhoseCopyHoldsAPageNobodyUsesIsRestored)
{
    const QString setMain = QDir(ui.folder).filePath(databaseFileName(Database::Main));
    QByteArray file = contentOf(setMain);
    // Page 1 is the page inventory: after its 16-byte header the lowest free page, the extent and
    // the pages used (4 bytes each), then a bit a page, set while the page is free.
    ASSERT_EQ(file.at(kPage), char(2));
    constexpr qsizetype kBits = 16 + 3 * 4;
    qsizetype freePage = -1;
    for (qsizetype page = file.size() / kPage - 1; page > 1 && freePage < 0; --page)
        if (file.at(kPage + kBits + page / 8) & (1 << (page % 8)))
            freePage = page;
    ASSERT_GT(freePage, 1) << "no free page inside the file";
    file[kPage + kBits + freePage / 8] = char(file.at(kPage + kBits + freePage / 8) & ~(1 << (freePage % 8)));
    writeFile(setMain, file);
    relist(ui.folder);
    ui.answers = {true};

    const RestoreReport report = restore();

    EXPECT_EQ(report.result, RestoreResult::Restored) << ui.notices.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(markers(), (std::vector<int>{0, 0, 0}));
    expectNothingLeftBeside();
}

// A swap that stops half way (here a test stop; in use, old files that cannot be put back)
// leaves the connections closed and ends the program; the next start completes it.
TEST_F(BackupRestoreTest, ARestoreCutShortIsLeftClosedForTheNextStartToComplete)
{
    ui.answers = {true};
    BackupRestore restore(*dm, files(), ui);
    int renames = 0;
    restore.setSwapStepHook([&](const QString &, const QString &) { return ++renames <= 3; });

    const RestoreReport report = restore.RestauraCopia();

    EXPECT_EQ(report.result, RestoreResult::Interrupted);
    ASSERT_EQ(ui.notices.size(), 1);
    EXPECT_TRUE(ui.notices.first().contains(QStringLiteral("O SISTEMA VAI SER FECHADO")));
    for (FbConnection *c : connections())
        EXPECT_FALSE(c->isOpen()) << c->name().toStdString();

    const SwapRecovery recovery = recoverDatabaseFiles({files().main, files().local, files().masterData});
    EXPECT_EQ(recovery.finished.size(), 3);
    expectNothingLeftBeside();
    EXPECT_EQ(markers(), (std::vector<int>{0, 0, 0}));
}

// ArqDir.txt may name the files in lower case or otherwise: the backup copies and the restore
// replaces the files the connections use, and the set holds them under the standard names.
TEST_F(BackupRestoreTest, FilesNamedOtherwiseAreTheOnesCopiedAndRestored)
{
    for (FbConnection *c : connections()) {
        c->close();
        const QString lower = QFileInfo(c->database()).dir().filePath(fileNameOf(c->database()).toLower());
        ASSERT_TRUE(QFile::rename(c->database(), lower));
        c->setDatabase(lower);
    }
    ui = FakeBackupUi{};
    ui.folder = dbs.root() + QStringLiteral("/Copias2");
    ASSERT_TRUE(QDir().mkpath(ui.folder));
    BackupCopy copy(*dm, DatabaseFiles::fromConnections(*dm), ui);
    const BackupReport copied = copy.FazCopiaSeguranca();
    ASSERT_EQ(copied.result, BackupResult::Completed) << copied.problems.join(QLatin1Char('\n')).toStdString();
    QStringList standard{databaseFileName(Database::Main), databaseFileName(Database::Local),
                         databaseFileName(Database::MasterData), QStringLiteral("VERIFICACAO.SHA256")};
    standard.sort();
    EXPECT_EQ(QDir(copied.folder).entryList(QDir::Files, QDir::Name), standard);

    addMarkers(8); // two rows each in the live files, one in the set
    ui = FakeBackupUi{};
    ui.folder = copied.folder;
    ui.answers = {true};
    BackupRestore restore(*dm, DatabaseFiles::fromConnections(*dm), ui);
    const RestoreReport report = restore.RestauraCopia();

    ASSERT_EQ(report.result, RestoreResult::Restored) << ui.notices.join(QLatin1Char('\n')).toStdString();
    for (const QString &name : QDir(dbs.folder()).entryList(QDir::Files))
        EXPECT_EQ(name, name.toLower()) << "no file beside the live ones";
    expectNothingLeftBeside();
    EXPECT_EQ(markers(), (std::vector<int>{1, 1, 1}));

    // Under their standard names again, where the check of the databases after the test reads them.
    for (FbConnection *c : connections()) {
        c->close();
        const QString standardName = QFileInfo(c->database()).dir().filePath(fileNameOf(c->database()).toUpper());
        ASSERT_TRUE(QFile::rename(c->database(), standardName));
        c->setDatabase(standardName);
    }
}

// A restore never writes a database file that the program does not use.
TEST_F(BackupRestoreTest, ALiveFileThatDoesNotExistRefusesTheRestore)
{
    DatabaseFiles live = files();
    live.local = dbs.root() + QStringLiteral("/Outra/DALMORQUIBLOCAL_FB.FDB");
    ui.answers = {true};
    BackupRestore restore(*dm, live, ui);

    const RestoreReport report = restore.RestauraCopia();

    EXPECT_EQ(report.result, RestoreResult::Failed);
    EXPECT_TRUE(ui.questions.isEmpty());
    ASSERT_EQ(ui.notices.size(), 1);
    EXPECT_TRUE(ui.notices.first().contains(QStringLiteral("O ARQUIVO EM USO NÃO FOI ENCONTRADO")));
    EXPECT_FALSE(QFileInfo::exists(live.local));
    EXPECT_EQ(markers(), (std::vector<int>{1, 1, 1}));
}

} // namespace
