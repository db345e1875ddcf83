// "Enviar por email para o vendedor" of window 065 against the local SMTP server: the
// region's list as a PDF, mailed to the sales person picked, and the attachment list
// removed however the e-mail window ends.
#include "data/dmtab.h"
#include "mail/attachment_list.h"
#include "mail/email_folder.h"
#include "platform/report/report.h"
#include "reports/clients_last_order_report_065.h"
#include "reports/sales_person_mailing.h"
#include "tests/notice_catcher.h"
#include "tests/order_query/sending_composer.h"
#include "tests/pdf_text.h"
#include "tests/reports/client_reports_fixture.h"
#include "tests/reports/stand_in_lookup.h"
#include "data/db_error.h"
#include "ui/template/selection_filter.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonObject>
#include <QPushButton>
#include <QTemporaryDir>

namespace repquib::testing {

namespace {

// Clicks the window's mail button while salesPeople answers the sales person lookup with whoever
// the test picked. The window is declared last, so it is destroyed before the lookup and the
// server it works with.
class ClientReportMailing : public ClientReportsFixture {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(server.started()) << server.startError().toStdString();
        window.show();
        window.FormActivate();
        // The window refuses to run without a region, so the tests start with region 1 chosen. Its
        // active clients are 20, 21, 26 and 27.
        window.Filtros->campos().set(Filtro::Regiao, FilterPick{1, QString(), QStringLiteral("INTERIOR")});
    }

    QStringList pdfsInEmailFolder()
    {
        // A folder that does not exist yet gives an empty list, not an error.
        return QDir(emailFolder(dm())).entryList({QStringLiteral("RelVen_*.pdf")}, QDir::Files, QDir::Name);
    }

    static QString header(const QJsonObject &message, const char *name)
    {
        // A missing header comes back as an empty string, so the comparison in the test fails
        // instead of the lookup crashing.
        return message.value(QStringLiteral("headers")).toObject().value(QLatin1String(name)).toString();
    }

    LocalSmtpServer server;
    StandInLookup salesPeople{9, dm().QVen, QStringLiteral("select * from VENDEDOR")};
    TRepForDet065 window{dm()};
};

TEST_F(ClientReportMailing, TheRegionsListGoesToTheSalesPersonAsAPdf)
{
    SendingComposer composer(dm(), server);
    salesPeople.pick(3);
    NoticeCatcher catcher;
    window.EnvEmail->click();
    window.EnvEmail->click(); // a second list within the same second or the next

    const QList<QJsonObject> messages = server.messages();
    ASSERT_EQ(messages.size(), 2);
    // Only the first message is opened; the second click matters for the count of messages and
    // files.
    const QJsonObject &message = messages[0];
    EXPECT_EQ(header(message, "to"), QStringLiteral("joao@vendas.com.br"));
    EXPECT_EQ(header(message, "subject"), QStringLiteral("Relatorio"));
    const QJsonArray attachments = message.value(QStringLiteral("attachments")).toArray();
    ASSERT_EQ(attachments.size(), 1);
    const QString name = attachments[0].toObject().value(QStringLiteral("filename")).toString();
    EXPECT_TRUE(name.startsWith(QStringLiteral("RelVen_"))) << name.toStdString();
    QTemporaryDir dir;
    QFile pdf(dir.filePath(QStringLiteral("anexo.pdf")));
    ASSERT_TRUE(pdf.open(QIODevice::WriteOnly));
    // The attachment arrives as hex text and is turned back into bytes. The file must be closed
    // before pdfText opens it, or the last bytes may still be in the buffer.
    pdf.write(QByteArray::fromHex(attachments[0].toObject().value(QStringLiteral("data")).toString().toLatin1()));
    pdf.close();
    const QString text = testing::pdfText(pdf.fileName());
    // These are the four active clients of region 1. ZETA is active too but belongs to region 2,
    // so its absence below tests the region filter alone.
    for (const char *client : {"ALFA MODAS LTDA", "BETA CALCADOS ME", "ETA MAGAZINE", "TETA PRESENTES"})
        EXPECT_TRUE(text.contains(QString::fromLatin1(client))) << client;
    EXPECT_FALSE(text.contains(QStringLiteral("ZETA ATACADO"))) << "another region";
    // With this manufacturer client 20 has order 302 of 20/02 and order 304 of 15/02: the later
    // date wins, not the higher number.
    EXPECT_TRUE(text.contains(QStringLiteral("QUIB DISTRIBUIDORA - 20/02/2024 - 28 DDL - 10")));

    EXPECT_EQ(composer.inputs.value(0).value(QStringLiteral("edtTo")), QVariant(QStringLiteral("joao@vendas.com.br")));
    // The PDFs stay in the folder after the sending; it is the attachment list that must go.
    EXPECT_EQ(pdfsInEmailFolder().size(), 2) << "two lists, two files";
    EXPECT_FALSE(QFile::exists(attachmentListFile(emailFolder(dm()))));
    EXPECT_TRUE(catcher.notices.filter(QStringLiteral("VENDEDOR")).isEmpty());
    EXPECT_TRUE(window.EnvEmail->isEnabled());
    EXPECT_TRUE(errors.isEmpty()) << errors.join(QLatin1Char('\n')).toStdString();
}

class SalesPersonPdf : public ClientReportsFixture {};

TEST_F(SalesPersonPdf, TwoPdfsOfOneSecondKeepTwoNames)
{
    SalesPersonMailing mailing(dm());
    report::PreparedReport prepared;
    // One blank page is enough to give a file with content.
    prepared.pages.emplace_back();
    // A fixed moment makes both calls ask for the same name: 5 March 2024 at 09:08:07 becomes
    // 05032024090807. The first file already holds it, so the second call adds _2 instead of
    // overwriting.
    const QDateTime moment(QDate(2024, 3, 5), QTime(9, 8, 7));
    const QString first = mailing.gravaPdf(prepared, moment);
    const QString second = mailing.gravaPdf(prepared, moment);
    EXPECT_EQ(QFileInfo(first).fileName(), QStringLiteral("RelVen_05032024090807.pdf"));
    EXPECT_EQ(QFileInfo(second).fileName(), QStringLiteral("RelVen_05032024090807_2.pdf"));
    // QFileInfo gives size 0 for a file that does not exist, so these checks cover existence as
    // well as content.
    EXPECT_GT(QFileInfo(first).size(), 0);
    EXPECT_GT(QFileInfo(second).size(), 0);
}

TEST_F(ClientReportMailing, ASalesPersonWithoutEmailIsNamedAndTheListGoesWhateverTheWindowDoes)
{
    SendingComposer composer(dm(), server);
    composer.envia = [](int) { return false; }; // the user closes the window
    salesPeople.pick(7);
    NoticeCatcher catcher;
    window.EnvEmail->click();
    // The missing address is told in a notice but does not stop the run: the window still opens,
    // with an empty recipient.
    EXPECT_EQ(catcher.notices, QStringList{salesPersonWithoutEmailMessage(QStringLiteral("MARIA SOUZA"))});
    ASSERT_EQ(composer.inputs.size(), 1);
    EXPECT_EQ(composer.inputs[0].value(QStringLiteral("edtTo")), QVariant(QString()));
    EXPECT_TRUE(server.messages().isEmpty());
    EXPECT_FALSE(QFile::exists(attachmentListFile(emailFolder(dm()))));

    // An e-mail window that fails: its error is shown and the list is gone all the same.
    bool listedWhileOpen = false;
    registerWindow(2, WindowOpener([&](const QVariantMap &) -> QVariantMap {
                       listedWhileOpen = readAttachmentList(emailFolder(dm())).size() == 1;
                       throw DbError(QStringLiteral("ASSINATURA ilegível"));
                   }));
    // Sales person 3 has an address, so the run reaches the e-mail window without the notice seen
    // above.
    salesPeople.pick(3);
    window.EnvEmail->click();
    EXPECT_TRUE(listedWhileOpen);
    EXPECT_EQ(errors, QStringList{QStringLiteral("ASSINATURA ilegível")});
    EXPECT_FALSE(QFile::exists(attachmentListFile(emailFolder(dm()))));
    EXPECT_TRUE(window.EnvEmail->isEnabled());
    EXPECT_TRUE(window.Executa->isEnabled());
}

TEST_F(ClientReportMailing, AnEmailFolderThatCannotBeMadeStopsTheRunWithItsName)
{
    const QString folder = emailFolder(dm());
    // Only the parent is made: the blocking file needs it to exist, and the folder's own name must
    // stay free for that file.
    QDir().mkpath(QFileInfo(folder).absolutePath());
    QFile blocker(folder); // a file where the folder should be
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    window.EnvEmail->click();
    EXPECT_EQ(errors, QStringList{folderNotCreatedMessage(folder)});
    // The folder is tried before the lookup, so nobody is asked to pick a person for a run that
    // cannot go on.
    EXPECT_TRUE(salesPeople.inputs.isEmpty()) << "no sales person is asked for";
    EXPECT_TRUE(window.EnvEmail->isEnabled());
}

} // namespace

} // namespace repquib::testing
