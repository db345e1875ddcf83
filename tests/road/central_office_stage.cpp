// The central office (B): its first start with the same registrations as the laptop, the
// orders received by FTP and from the cloud folder, an invoice posted, the commission reports
// and the update published for the sales person.
#include "exchange/dropbox_reception_window_048.h"
#include "exchange/ftp_reception_window_043.h"
#include "exchange/remote_update/update_publisher_window_046.h"
#include "finance/invoice_posting_window_045.h"
#include "main_window/main_window_001.h"
#include "main_window/maintenance_menu_020.h"
#include "main_window/reports_menu_054.h"
#include "order_query/order_list.h"
#include "order_query/page_switch.h"
#include "reports/report_window.h"
#include "tests/exchange/local_ftp_server.h"
#include "tests/road/first_start.h"
#include "tests/road/papers.h"
#include "tests/road/road_data.h"
#include "ui/template/period_dates.h"
#include "ui/template/period_panel.h"

#include <QAbstractItemModel>
#include <QCheckBox>
#include <QComboBox>
#include <QDate>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTableView>

namespace repquib::testing::road {
namespace {

class CentralOffice : public FirstStart {
protected:
    CentralOffice() : FirstStart(QStringLiteral("B")) {}

    void receiveByFtp()
    {
        Step step(user, stepName(QStringLiteral("recebe por FTP (043)")));
        user.inWindow<TRepForDet043>([this] { user.click(function("RecPed")); }, [&](TRepForDet043 &w) {
            user.typeOver(w.HostTxt, QStringLiteral("127.0.0.1"));
            user.typeOver(w.PortTxt, setting(kFtpPortVariable));
            user.typeOver(w.UserTxt, LocalFtpServer::kUser);
            user.typeOver(w.PassTxt, LocalFtpServer::kPassword);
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

    // The list row of the order the laptop sent under its number; -1 when not listed.
    static int rowOf(JanelaListaPedidos &w, int senderNumber)
    {
        for (int i = 0; i < w.TCapPed().quantidade(); ++i) {
            if (w.TCapPed().linha(i).PEDIDOVENDEDOR.toInt() == senderNumber)
                return i;
        }
        return -1;
    }

    // The laptop's first order, chosen in the list of 045, invoiced whole.
    void postAnInvoice()
    {
        Step step(user, stepName(QStringLiteral("baixa uma nota fiscal (045)")));
        inMaintenance([&](TRepForDet020 &menu) {
            user.inWindow<TRepForDet045>(
                [&] { user.click(menuEntry(menu, QStringLiteral("Controle de comissões"), QStringLiteral("Baixa pedido/faturamento"))); },
                [&](TRepForDet045 &w) {
                    // The period's start the window proposed, typed over after a click in its
                    // middle: the search lists the orders from that day.
                    user.click(w.Paginas->Pag1);
                    const QDate today = QDate::currentDate();
                    const QDate first(today.year(), today.month(), 1);
                    EXPECT_FALSE(isEmptyDateText(w.Periodo->DatPedIni()->displayText())) << "a date proposed";
                    user.typeInto(w.Periodo->DatPedIni(), first.toString(QStringLiteral("ddMMyyyy")), ClickPlace::Middle);
                    EXPECT_EQ(w.Periodo->DatPedIni()->text(), first.toString(QStringLiteral("dd/MM/yyyy")));
                    user.click(w.Executa);
                    const int row = rowOf(w, 1);
                    ASSERT_GE(row, 0) << "the laptop's first order is listed";
                    user.doubleClickCell(w.DBGrid1, w.DBGrid1->model()->index(row, 1));
                    ASSERT_TRUE(w.Tela3->isVisible()) << step.shown();
                    // Enter through the panel, as a user goes: the delivered value proposed, the
                    // commission percentage typed, the others proposed, the invoice number typed.
                    EXPECT_EQ(w.ValEnt->text(), typed::orders().front().total.mid(3)) << "the open balance";
                    user.click(w.ValEnt);
                    user.press(Qt::Key_Return);
                    user.typeOver(w.ComPed, typed::kManufacturerCommission);
                    user.press(Qt::Key_Return);
                    EXPECT_EQ(w.ComVen->text(), typed::kSalesPersonCommission) << "the sales person's";
                    user.press(Qt::Key_Return);
                    user.press(Qt::Key_Return);
                    EXPECT_EQ(w.ValCom->text(), typed::kInvoiceCommission);
                    user.press(Qt::Key_Return);
                    user.typeInto(w.NotFis, typed::kInvoice);
                    user.press(Qt::Key_Return);
                    EXPECT_EQ(w.DatFat->text(), QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy")));
                    user.click(w.BitBtn2);
                    EXPECT_FALSE(w.Tela3->isVisible()) << step.shown();
                    // Invoiced whole, the order leaves the list of orders to invoice; shown with
                    // the invoiced ones, it has nothing left to deliver.
                    EXPECT_EQ(rowOf(w, 1), -1);
                    user.click(w.NaoVis);
                    user.click(w.Executa);
                    ASSERT_GE(rowOf(w, 1), 0);
                    EXPECT_EQ(QString::number(w.TCapPed().linha(rowOf(w, 1)).ValorEntregue, 'f', 2),
                              typed::orders().front().total.mid(3).remove(QLatin1Char('.')).replace(QLatin1Char(','), QLatin1Char('.')));
                    EXPECT_EQ(w.TCapPed().linha(rowOf(w, 1)).SaldoPedido, 0.0);
                    user.click(w.Image1);
                });
        });
        EXPECT_TRUE(step.notices().isEmpty()) << step.shown();
    }

    // A report of the reports menu for this month, saved as PDF from its preview; its text.
    QString printReport(const QString &caption, const QString &file)
    {
        QString text;
        user.inWindow<TRepForDet054>([this] { user.click(function("Rel")); }, [&](TRepForDet054 &menu) {
            user.inWindow<TelaRelatorio>([&] { user.click(menuEntry(menu, QStringLiteral("Comissões"), caption)); },
                                         [&](TelaRelatorio &w) {
                                             const QDate today = QDate::currentDate();
                                             user.typeOver(w.Periodo->DatPedIni(), QDate(today.year(), today.month(), 1).toString(QStringLiteral("ddMMyyyy")));
                                             user.typeOver(w.Periodo->DatPedFin(), today.toString(QStringLiteral("ddMMyyyy")));
                                             text = saveAsPdf(user, [&] { user.click(w.Executa); },
                                                              QDir(setting(kPapersVariable)).filePath(file));
                                             user.click(w.Image1);
                                         });
            user.click(menu.Image1);
        });
        return text;
    }

    void printTheCommissionReports()
    {
        Step step(user, stepName(QStringLiteral("relatórios de comissões (063, 078)")));
        // The forecast: the sales person's 3 % of each order's lines, whose products have no
        // purchase price (so the whole line is margin, and the report names them once).
        const QString forecast = printReport(QStringLiteral("Previsão de comissões"), QStringLiteral("previsao.pdf"));
        for (const char *line : {"3.345,83     100,37", "481,04      14,43", "2.398,44      71,95", "6.225,31     186,75"})
            EXPECT_TRUE(forecast.contains(QLatin1String(line))) << line << " in\n" << forecast.toStdString();
        ASSERT_EQ(step.notices().size(), 1) << step.shown();
        EXPECT_TRUE(step.notices().value(0).startsWith(QStringLiteral("PROBLEMA COM O PREÇO DE COMPRA DO PRODUTO: ")));
        // The commissions of the invoice: the manufacturer's 5 % typed (167,29) and the sales
        // person's 3 % of it (5,02), under the invoice's number.
        const QString invoiced = printReport(QStringLiteral("Por vendedor - Ped. baixados"), QStringLiteral("comissoes.pdf"));
        const QRegularExpression line(QStringLiteral("\\b000123\\s+LOJA DE CALCADOS E\\s+3\\.345,83\\s+5,00\\s+3,00\\s+"
                                                     "3\\.345,83\\s+167,29\\s+5,02\\n"));
        EXPECT_TRUE(invoiced.contains(line)) << invoiced.toStdString();
        EXPECT_TRUE(invoiced.contains(QRegularExpression(QStringLiteral("Totais:\\s+167,29\\s+5,02")))) << invoiced.toStdString();
        EXPECT_EQ(step.notices().size(), 1) << step.shown();
    }

    // 046 for the sales person: the orders of this month and the master data, into the cloud folder.
    void publishTheUpdate()
    {
        Step step(user, stepName(QStringLiteral("publica a atualização do vendedor (046)")));
        inMaintenance([&](TRepForDet020 &menu) {
            user.inWindow<TRepForDet046>(
                [&] { user.click(menuEntry(menu, QStringLiteral("Envia atualiz.para dropbox"))); },
                [&](TRepForDet046 &w) {
                    user.click(w.Vendedor->lineEdit());
                    user.press(Qt::Key_Down);
                    EXPECT_TRUE(w.Vendedor->currentText().startsWith(QStringLiteral("001 - "))) << w.Vendedor->currentText().toStdString();
                    const QDate today = QDate::currentDate();
                    user.typeOver(w.Periodo->DatPedIni(), QDate(today.year(), today.month(), 1).toString(QStringLiteral("ddMMyyyy")));
                    user.typeOver(w.Periodo->DatPedFin(), today.toString(QStringLiteral("ddMMyyyy")));
                    user.click(w.SpeedButton1);
                    user.click(w.Image1);
                });
        });
        ASSERT_EQ(step.notices().size(), 1) << step.shown();
        EXPECT_TRUE(step.notices().value(0).startsWith(QStringLiteral("DADOS ENVIADOS PARA ATUALIZAÇÃO!!!"))) << step.shown();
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
    ASSERT_FALSE(HasFailure()) << "no invoice can be posted for an order not received";
    postAnInvoice();
    printTheCommissionReports();
    publishTheUpdate();
}

} // namespace
} // namespace repquib::testing::road
