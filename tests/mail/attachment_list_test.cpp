/*
 * Checks how files reach an outgoing message: a text file in the e-mail folder lists their paths,
 * and reading it yields the attachments that exist. The first test writes lists by hand and
 * through the writer and reads both back. The second checks which folder is used, which depends on
 * the current row of the user table, and what happens when the folder cannot be created.
 */
#include "data/dmtab.h"
#include "data/schema.h"
#include "data/table_rows.h"
#include "mail/attachment_list.h"
#include "mail/email_folder.h"
#include "platform/data_folder.h"
#include "tests/test_databases.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace repquib;
using repquib::testing::TestDatabases;

namespace {

// The file is closed and flushed when this returns, so the code under test reads complete
// contents.
void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

} // namespace

TEST(AttachmentListTest, TheListedFilesThatExistAreAttachedInOrder)
{
    QTemporaryDir dir;
    const QString folder = dir.path();
    const QString pdf = dir.filePath(QStringLiteral("P1_x.pdf"));
    const QString accented = dir.filePath(QStringLiteral("Relação.pdf"));
    writeFile(pdf, "%PDF");
    writeFile(accented, "%PDF");

    EXPECT_TRUE(readAttachmentList(folder).isEmpty()) << "no list: no attachments";

    // Blank lines, a path twice, a missing file, and a line in the older 8-bit code page.
    QByteArray list = pdf.toUtf8() + "\r\n\r\n" + pdf.toUtf8() + "\r\n" + dir.filePath(QStringLiteral("falta.pdf")).toUtf8()
                      + "\r\n" + dir.path().toUtf8() + "/Rela\xe7\xe3o.pdf\r\n";
    writeFile(attachmentListFile(folder), list);
    const QList<Attachment> read = readAttachmentList(folder);
    // Of the four lines with text, the missing file is dropped and the repeated path is kept,
    // which leaves three attachments.
    ASSERT_EQ(read.size(), 3);
    EXPECT_EQ(read[0].path, pdf);
    EXPECT_EQ(read[1].path, pdf);
    // The bytes e7 e3 are ç and ã in the older code page but do not form valid UTF-8, so this file
    // is found only if its line falls back to that code page.
    EXPECT_EQ(read[2].path, accented);
    EXPECT_EQ(read[0].fileName, QStringLiteral("P1_x.pdf"));
    EXPECT_EQ(read[0].contentType, QStringLiteral("application/pdf"));

    // What callers write is read back the same, in either encoding.
    const QString other = dir.filePath(QStringLiteral("pedido_日本.pdf"));
    writeFile(other, "%PDF");
    // The first pair of paths fits the 8-bit code page. The second holds Japanese characters that
    // do not, so the writer has to choose an encoding that keeps them.
    for (const QStringList &paths : {QStringList{accented, pdf}, QStringList{other, accented}}) {
        ASSERT_TRUE(writeAttachmentList(folder, paths));
        QStringList back;
        for (const Attachment &a : readAttachmentList(folder))
            back << a.path;
        EXPECT_EQ(back, paths);
    }
    QFile written(attachmentListFile(folder));
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    EXPECT_TRUE(written.readAll().endsWith("\r\n"));
    // Closed before the removal, because Windows refuses to delete a file that is still open.
    written.close();
    removeAttachmentList(folder);
    EXPECT_FALSE(QFile::exists(attachmentListFile(folder)));
}

TEST(AttachmentListTest, TheEmailFolderIsTheLoggedInUsersOrTheInstallations)
{
    TestDatabases dbs;
    std::unique_ptr<TDMTab> dm = dbs.dataModule();
    const QString installation = mapFixedPath(QStringLiteral("C:\\DistribuidoraQuib\\Email"));
    dm->TUsuSen.open();
    EXPECT_EQ(emailFolder(*dm), installation) << "nobody logged in";

    // ANA's folder ends in a backslash, and the expected path still has just one separator before
    // Email.
    insertRow(dm->QTransf, schemaTable(QStringLiteral("USUSEN")),
              {{QStringLiteral("CODUSU"), 1}, {QStringLiteral("NOME"), QStringLiteral("ANA")},
               {QStringLiteral("PASTA"), QStringLiteral("C:\\DistribuidoraQuib\\Ana\\")}});
    insertRow(dm->QTransf, schemaTable(QStringLiteral("USUSEN")),
              {{QStringLiteral("CODUSU"), 2}, {QStringLiteral("NOME"), QStringLiteral("BETO")},
               {QStringLiteral("PASTA"), QStringLiteral(".")}});
    // Opened again so that it holds the rows inserted through QTransf; its current row is taken as
    // the logged-in user.
    dm->TUsuSen.open();
    dm->TUsuSen.first();
    EXPECT_EQ(emailFolder(*dm), mapFixedPath(QStringLiteral("C:\\DistribuidoraQuib\\Ana\\Email")));
    // BETO's folder is ".", which counts as having none, so the installation's folder is used.
    dm->TUsuSen.next();
    EXPECT_EQ(emailFolder(*dm), installation) << "a user without a folder of their own";

    EXPECT_TRUE(makeEmailFolder(emailFolder(*dm)));
    EXPECT_TRUE(QDir(installation).exists());
    QTemporaryDir dir;
    // A plain file stands where the parent folder would have to be, so creating Email beneath it
    // must fail.
    writeFile(dir.filePath(QStringLiteral("arquivo")), "x");
    EXPECT_FALSE(makeEmailFolder(dir.filePath(QStringLiteral("arquivo/Email"))));
    EXPECT_EQ(folderNotCreatedMessage(QStringLiteral("/x/Email")), QStringLiteral("Não Pude Criar o diretório /x/Email"));
}
