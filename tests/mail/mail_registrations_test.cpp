/*
 * Opens the composer as other windows do, by number through the window catalog, and checks both
 * what it receives and what it gives back. The test prepares an account, an attachment list and
 * two files, then calls openWindow, which returns its result after the window has closed. A timer
 * therefore inspects and closes the window while that call is still running.
 */
#include "app/window_registrations.h"
#include "data/dmtab.h"
#include "mail/attachment_list.h"
#include "mail/email_folder.h"
#include "mail/email_window_002.h"
#include "platform/secret_box.h"
#include "tests/notice_catcher.h"
#include "tests/test_databases.h"
#include "ui/template/window_catalog.h"

#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QTimer>
#include <QTreeWidget>

#include <gtest/gtest.h>

using namespace repquib;
using repquib::testing::TestDatabases;

TEST(MailRegistrationsTest, OtherWindowsMailThroughTheCatalogAndReadWhetherItWentOut)
{
    TestDatabases dbs;
    std::unique_ptr<TDMTab> dm = dbs.dataModule();
    // The global must point at this test's data module before windows are registered and opened.
    // It is reset at the end because dm is destroyed with the test.
    DMTab = dm.get();
    registerApplicationWindows();
    for (int window : {2, 66, 71, 72})
        EXPECT_TRUE(windowAvailable(window)) << window;

    EmailAccount account;
    account.email = QStringLiteral("eu@exemplo.com");
    account.smtp = QStringLiteral("127.0.0.1");
    const SecretBox secrets;
    EmailAccounts(*dm, secrets).save(account, std::nullopt);
    const QString folder = emailFolder(*dm);
    ASSERT_TRUE(makeEmailFolder(folder));
    // Both files exist in the e-mail folder, but just P9.pdf is written to the attachment list;
    // resumo.pdf reaches the window through the Anexos input. One from each source makes the
    // expected count of 2.
    const QString listed = QDir(folder).filePath(QStringLiteral("P9.pdf"));
    const QString inMemory = QDir(folder).filePath(QStringLiteral("resumo.pdf"));
    for (const QString &path : {listed, inMemory}) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    ASSERT_TRUE(writeAttachmentList(folder, {listed}));

    repquib::testing::NoticeCatcher catcher;
    QStringList seen;
    int seenAttachments = 0;
    QTimer closer;
    closer.setInterval(10);
    QObject::connect(&closer, &QTimer::timeout, [&] {
        // The timer polls every 10 ms until the window exists, is visible and has finished its
        // activation work (JaFez is 1). Once seen is filled, later ticks do nothing, so the values
        // are read and the window is closed a single time.
        if (RepForDet002 && RepForDet002->isVisible() && RepForDet002->JaFez == 1 && seen.isEmpty()) {
            seen << RepForDet002->edtTo()->text() << RepForDet002->edtSubject()->text();
            seenAttachments = RepForDet002->lvFiles()->topLevelItemCount();
            RepForDet002->FechaTela();
        }
    });
    closer.start();
    const QVariantMap result =
        openWindow(2, {{QStringLiteral("edtTo"), QStringLiteral("cliente@exemplo.com")},
                       {QStringLiteral("edtSubject"), QStringLiteral("Remessa de Pedidos")},
                       {QStringLiteral("NaoFazAss"), 1},
                       {QStringLiteral("Anexos"), QStringList{inMemory}}});
    EXPECT_EQ(seen, (QStringList{QStringLiteral("cliente@exemplo.com"), QStringLiteral("Remessa de Pedidos")}));
    EXPECT_EQ(seenAttachments, 2) << "the listed file and the one passed in memory";
    // The window was closed without sending, and the caller learns this from Enviado.
    EXPECT_EQ(result.value(QStringLiteral("Enviado")), QVariant(false));
    EXPECT_FALSE(QFile::exists(attachmentListFile(folder))) << "the list is deleted once the window has closed";
    DMTab = nullptr;
}
