// Mailing the order: the PDF written, the attachment list around the e-mail window,
// and what that window is given. The window is stood in by a recording opener.
#include "data/dmtab.h"
#include "mail/attachment_list.h"
#include "mail/email_folder.h"
#include "printout/order_by_email.h"
#include "printout/printout_error.h"
#include "tests/exchange/calculated_order.h"
#include "tests/notice_catcher.h"
#include "tests/printout/printout_fixture.h"
#include "tests/registered_client.h"
#include "ui/template/window_catalog.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <stdexcept>

namespace repquib::testing {

namespace {

struct WindowVisit {
    QVariantMap inputs;
    QByteArray list;      // Anexo.TXT as the window found it
    bool listed = false;  // whether it was there
    int emPdf = -1;       // EmPdf while the window was open
};

} // namespace

class OrderByEmail : public PrintoutFixture {
protected:
    void SetUp() override
    {
        PrintoutFixture::SetUp();
        addItems(2);
        fields.TipRel = 0;
        m_folder = emailFolder(dm());
    }
    void TearDown() override { registerWindow(2, WindowOpener()); }

    // Window 2 records what it is given; `fail` makes it end with an error.
    void standIn(bool fail = false)
    {
        registerWindow(2, WindowOpener([this, fail](const QVariantMap &inputs) {
                           WindowVisit visit;
                           visit.inputs = inputs;
                           QFile list(attachmentListFile(m_folder));
                           visit.listed = list.open(QIODevice::ReadOnly);
                           visit.list = list.readAll();
                           visit.emPdf = fields.EmPdf;
                           visits << visit;
                           if (fail)
                               throw std::runtime_error("janela falhou");
                           return QVariantMap{{QStringLiteral("Enviado"), false}};
                       }));
    }

    QList<WindowVisit> visits;
    QString m_folder;
};

TEST_F(OrderByEmail, WindowGetsThePdfAndTheClientAndTheListComesAndGoes)
{
    standIn();
    const QString stale = attachmentListFile(m_folder);
    QDir().mkpath(m_folder);
    QFile old(stale);
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("/tmp/de-uma-vez-anterior.pdf\r\n");
    old.close();

    EnviaPedidoPorEmail(dm(), fields, 1234);
    ASSERT_EQ(visits.size(), 1);
    const WindowVisit &visit = visits.first();
    const QString pdf = visit.inputs.value(QStringLiteral("Anexo")).toString();
    EXPECT_TRUE(QFileInfo(pdf).isFile()) << pdf.toStdString();
    EXPECT_EQ(QFileInfo(pdf).fileName(), fields.SArquivo + QStringLiteral(".pdf"));
    EXPECT_TRUE(QFileInfo(pdf).fileName().startsWith(QStringLiteral("P1234_")));
    EXPECT_EQ(visit.inputs.value(QStringLiteral("NaoVerAnexo")).toInt(), 9) << "the PDF is handed over in memory";
    EXPECT_EQ(visit.inputs.value(QStringLiteral("edtTo")).toString(), QStringLiteral("compras@belavista.com.br"));
    EXPECT_EQ(visit.inputs.value(QStringLiteral("edtSubject")).toString(), QStringLiteral("Remessa de Pedidos"));
    for (const char *untouched : {"ComCopia", "edtBCC", "Memo1", "NaoFazAss", "RetornaImediato", "Anexos"})
        EXPECT_FALSE(visit.inputs.contains(QLatin1String(untouched))) << untouched;
    EXPECT_TRUE(visit.listed);
    EXPECT_EQ(visit.list, pdf.toLocal8Bit() + "\r\n") << "only this run's PDF, one line";
    EXPECT_EQ(visit.emPdf, 9);

    EXPECT_FALSE(QFile::exists(stale)) << "the list is gone once the window has closed";
    EXPECT_EQ(fields.EmPdf, 0);
    EXPECT_TRUE(QFileInfo(pdf).isFile()) << "the PDF stays";
}

TEST_F(OrderByEmail, FolderIsMadeFirstAndAnAddresslessClientGetsAnEmptyRecipient)
{
    standIn();
    // A user whose e-mail folder does not exist yet.
    const QString home = userFolder() + QStringLiteral("/nova");
    insert(QStringLiteral("USUSEN"), {{"CODUSU", 2}, {"NOME", "bia"}, {"PASTA", home}});
    execute(QStringLiteral("USUSEN"), QStringLiteral("delete from USUSEN where CODUSU = 1"));
    dm().TUsuSen.open();
    const QString folder = emailFolder(dm());
    ASSERT_FALSE(QFileInfo::exists(folder));
    m_folder = folder;

    EnviaPedidoPorEmail(dm(), fields, 1234);
    ASSERT_EQ(visits.size(), 1);
    EXPECT_TRUE(visits.at(0).listed);
    EXPECT_TRUE(QFileInfo(visits.at(0).inputs.value(QStringLiteral("Anexo")).toString()).isFile());
    // A client without an address: the recipient is left for the user.
    update(QStringLiteral("CLIENTE"), QStringLiteral("EMAIL"), QVariant());
    EnviaPedidoPorEmail(dm(), fields, 1234);
    ASSERT_EQ(visits.size(), 2);
    EXPECT_EQ(visits.at(1).inputs.value(QStringLiteral("edtTo")).toString(), QString());
    EXPECT_FALSE(QFile::exists(attachmentListFile(folder)));
    // A client deleted with its orders kept: the order goes with its PDF, the recipient left for
    // the user.
    removeClientKeepingOrders(dm(), databaseFolder(), 152);
    EnviaPedidoPorEmail(dm(), fields, 1234);
    ASSERT_EQ(visits.size(), 3);
    EXPECT_TRUE(QFileInfo(visits.at(2).inputs.value(QStringLiteral("Anexo")).toString()).isFile());
    EXPECT_EQ(visits.at(2).inputs.value(QStringLiteral("edtTo")).toString(), QString());
}

TEST_F(OrderByEmail, AFailureStillRemovesTheListAndRestoresEmPdf)
{
    standIn(true);
    EXPECT_THROW(EnviaPedidoPorEmail(dm(), fields, 1234), std::runtime_error);
    ASSERT_EQ(visits.size(), 1);
    EXPECT_TRUE(visits.at(0).listed);
    EXPECT_FALSE(QFile::exists(attachmentListFile(m_folder)));
    EXPECT_EQ(fields.EmPdf, 0);

    // Through the button the failure is shown, not thrown.
    ::testing::internal::CaptureStderr();
    EXPECT_FALSE(EnviaEmailClick(dm(), fields, {0, 1, QStringLiteral("1234"), QStringLiteral("7")}));
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "janela falhou\n");
    EXPECT_EQ(fields.EmPdf, 0);
}

TEST_F(OrderByEmail, ButtonChecksTheOrderFirst)
{
    standIn();
    NoticeCatcher catcher;
    EXPECT_FALSE(EnviaEmailClick(dm(), fields, {999, 0, QString(), QString()}));
    EXPECT_FALSE(EnviaEmailClick(dm(), fields, {0, 0, QStringLiteral("1234"), QStringLiteral("7")}));
    EXPECT_FALSE(EnviaEmailClick(dm(), fields, {0, 1, QString(), QStringLiteral("7")}));
    EXPECT_FALSE(EnviaEmailClick(dm(), fields, {0, 1, QStringLiteral("1234"), QString()}));
    EXPECT_TRUE(visits.isEmpty());
    const QString notReady = QStringLiteral("PEDIDO NÃO ESTÁ PREPARADO/FINALIZADO PARA O ENVIO");
    EXPECT_EQ(catcher.notices, QStringList({QStringLiteral("PEDIDO NÃO FOI CALCULADO"), notReady, notReady, notReady}));

    EXPECT_TRUE(EnviaEmailClick(dm(), fields, {0, 1, QStringLiteral("1234"), QStringLiteral("7")}));
    EXPECT_EQ(visits.size(), 1);
}

// Order 1234 had an item saved after its calculation and the program ended before the next one:
// its header says 0 of what its items are worth. Its e-mail is refused naming the calculation
// before any PDF, list or window; through the button as well, where the window took the order for
// calculated (the item saved on another computer after it opened the order). Calculated, it goes.
TEST_F(OrderByEmail, AnOrderNotCalculatedSinceAnItemsSaveIsNotMailed)
{
    standIn();
    saveItemThenEndBeforeTheCalculation(dm(), 1234, 7);
    const QString refusal = QStringLiteral("O PEDIDO 1234 NÃO FOI CALCULADO - ABRA-O NA INCLUSÃO DE PEDIDOS E CLIQUE EM "
                                           "\"CALCULO DO PEDIDO\"");
    try {
        EnviaPedidoPorEmail(dm(), fields, 1234);
        ADD_FAILURE() << "mailed";
    } catch (const PrintoutError &error) {
        EXPECT_EQ(error.message(), refusal);
    }
    ::testing::internal::CaptureStderr();
    EXPECT_FALSE(EnviaEmailClick(dm(), fields, {0, 1, QStringLiteral("1234"), QStringLiteral("7")}));
    EXPECT_EQ(QString::fromStdString(::testing::internal::GetCapturedStderr()), refusal + QLatin1Char('\n'));
    EXPECT_TRUE(visits.isEmpty());
    EXPECT_TRUE(QDir(m_folder).entryList({QStringLiteral("P1234*")}, QDir::Files).isEmpty()) << "no PDF written";
    EXPECT_FALSE(QFile::exists(attachmentListFile(m_folder)));
    EXPECT_EQ(fields.EmPdf, 0);

    calculate(1234);
    EXPECT_TRUE(EnviaEmailClick(dm(), fields, {0, 1, QStringLiteral("1234"), QStringLiteral("7")}));
    EXPECT_EQ(visits.size(), 1);
    EXPECT_FALSE(QDir(m_folder).entryList({QStringLiteral("P1234*")}, QDir::Files).isEmpty()) << "where the PDF goes";
}

} // namespace repquib::testing
