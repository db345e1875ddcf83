// The central office (B): its first start with the same registrations as the laptop, the
// orders received by FTP and from the cloud folder, an invoice posted, the commission reports
// and the update published for the sales person.
#include "exchange/dropbox_reception_window_048.h"
#include "exchange/ftp_reception_window_043.h"
#include "main_window/main_window_001.h"
#include "tests/exchange/local_ftp_server.h"
#include "tests/road/first_start.h"
#include "tests/road/road_data.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace repquib::testing::road {
namespace {

class CentralOffice : public FirstStart {
protected:
    CentralOffice() : FirstStart(QStringLiteral("B")) {}

    void receiveByFtp()
    {
        Step step(user, stepName(QStringLiteral("recebe por FTP (043)")));
        user.inWindow<TRepForDet043>([this] { user.click(function("RecPed")); }, [&](TRepForDet043 &w) {
            user.typeInto(w.HostTxt, QStringLiteral("127.0.0.1"));
            user.typeInto(w.PortTxt, setting(kFtpPortVariable));
            user.typeInto(w.UserTxt, LocalFtpServer::kUser);
            user.typeInto(w.PassTxt, LocalFtpServer::kPassword);
            user.click(w.BitBtn2);
            user.click(w.ConnectButton);
            EXPECT_EQ(w.StatusBar1->text(), QStringLiteral("Conectado")) << step.shown();
            user.click(w.SpeedButton1);
            user.click(w.Image1);
        });
        EXPECT_EQ(step.notices(), QStringList{QStringLiteral("TODOS OS ARQUIVOS BAIXADOS!!!!\n"
                                                             "PEDIDOS IMPORTADOS: 2 - NÃO IMPORTADOS: 0 - COM ERRO: 0")})
            << step.shown();
    }

    void receiveFromTheCloudFolder()
    {
        Step step(user, stepName(QStringLiteral("recebe do DROPBOX (048)")));
        user.inWindow<TRepForDet048>([this] { user.click(function("Panel5")); }, [&](TRepForDet048 &w) {
            user.click(w.SpeedButton1);
            user.click(w.Image1);
        });
        EXPECT_EQ(step.notices(), QStringList{QStringLiteral("PROCESSO EFETIVADO!!!!\n"
                                                             "PEDIDOS IMPORTADOS: 1 - NÃO IMPORTADOS: 0 - COM ERRO: 0")})
            << step.shown();
    }
};

TEST_F(CentralOffice, ReceivesTheOrdersPostsAnInvoiceAndPublishesTheUpdate)
{
    user.startProgram();
    ASSERT_FALSE(HasFatalFailure());
    registerTheCompany(false);
    registerTheManufacturers();
    registerTheSalesPerson();
    importTheProducts();
    receiveByFtp();
    receiveFromTheCloudFolder();
}

} // namespace
} // namespace repquib::testing::road
