// The sales person's laptop (A): the first start of a newcomer, from the company to three
// orders sent to the central office by FTP and through the cloud folder.
#include "exchange/dropbox_export_window_047.h"
#include "exchange/ftp_export_window_042.h"
#include "main_window/main_window_001.h"
#include "main_window/maintenance_menu_020.h"
#include "orders/order_window_037.h"
#include "registrations/client_entry.h"
#include "registrations/client_registration_008.h"
#include "tests/exchange/local_ftp_server.h"
#include "tests/road/first_start.h"
#include "tests/road/papers.h"
#include "tests/road/road_data.h"
#include "ui/lookup/manufacturer_lookup_023.h"

#include <QAbstractItemModel>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTableView>

#include <utility>

namespace repquib::testing::road {
namespace {

class Laptop : public FirstStart {
protected:
    Laptop() : FirstStart(QStringLiteral("A")) {}

    // A client from the first page of the client window: name, tax number (F2 first for a
    // person's CPF) and sales person; "Grava" proposes today's date, the second "Grava" saves.
    // The store's CNPJ is left half typed for its contact: the notice that refuses it is
    // dismissed by a click into the contact, where the contact and, after Tab, the e-mail are
    // typed; then a click at the right of the CNPJ and the rest of it.
    void registerAClient(TRepForDet008 &w, const QString &name, const QString &taxNumber, bool person)
    {
        Step step(user, stepName(QStringLiteral("cliente ") + name.left(20)));
        user.typeInto(field(w, "Edit1"), QString());
        user.press(Qt::Key_Return);
        EXPECT_EQ(field(w, "Edit1")->text(), QStringLiteral("INC"));
        user.typeInto(field(w, "Nome"), name);
        QStringList notices;
        if (person) {
            user.click(field(w, "Cgc"));
            user.press(Qt::Key_F2);
            EXPECT_TRUE(widget<QLabel>(w, "Label8")->text().startsWith(QLatin1String("CNPF"))) << "the first F2 gives the CPF";
            user.typeInto(field(w, "Cgc"), taxNumber, ClickPlace::Right);
        } else {
            const qsizetype typedFirst = 11;
            user.typeInto(field(w, "Cgc"), taxNumber.left(typedFirst), ClickPlace::Right);
            QLineEdit *contato = field(w, "Contato");
            // The click that dismisses the notice, made as the window system makes it.
            user.onNextNotice([contato] { clickAsUser(contato); });
            user.click(contato);
            notices << invalidTaxNumberMessage();
            EXPECT_EQ(step.notices(), notices);
            user.type(typed::kStoreContact + QLatin1Char('\t') + typed::kStoreEmail);
            EXPECT_EQ(field(w, "Email")->text(), typed::kStoreEmail) << "Tab went on from the contact";
            user.typeInto(field(w, "Cgc"), taxNumber.mid(typedFirst), ClickPlace::Right);
            user.typeInto(field(w, "Cep"), typed::kStoreCep, ClickPlace::Middle);
            user.typeInto(field(w, "Telefone"), typed::kStorePhone);
        }
        user.typeInto(field(w, "CodVen"), QString::number(typed::kSalesPersonCode));
        user.press(Qt::Key_Return);
        EXPECT_EQ(widget<QLabel>(w, "LV")->text(), typed::kSalesPerson) << step.shown();
        user.click(widget<QPushButton>(w, "GraCli1"));
        notices << registrationDateProposedMessage();
        EXPECT_EQ(step.notices(), notices);
        if (person) // the date proposed, typed over after a click in its middle
            user.typeInto(field(w, "DataCadastro"), typed::kPersonSince, ClickPlace::Middle);
        user.click(widget<QPushButton>(w, "GraCli1"));
        EXPECT_EQ(step.notices(), notices);
        EXPECT_NE(field(w, "Edit1")->text().toInt(), 0) << "the code of the client saved";
    }

    void registerTheClients()
    {
        inMaintenance([this](TRepForDet020 &menu) {
            user.inWindow<TRepForDet008>([&] { user.click(menuEntry(menu, QStringLiteral("Clientes"), QStringLiteral("Clientes"))); },
                                         [this](TRepForDet008 &w) {
                                             registerAClient(w, typed::kStore, typed::kStoreCnpj, false);
                                             registerAClient(w, typed::kPerson, typed::kPersonCpf, true);
                                             user.click(w.Image1);
                                         });
        });
    }

    // The clients the main list shows (by name), each with its sales person when opened by F2.
    void seeTheClientsInTheMainList()
    {
        Step step(user, stepName(QStringLiteral("os clientes na lista principal")));
        auto *grid = widget<QTableView>(user.mainWindow(), "DBGridCli");
        const QAbstractItemModel *model = grid->model();
        QStringList names;
        for (int row = 0; row < model->rowCount(); ++row)
            names << model->index(row, 1).data().toString();
        EXPECT_EQ(names, QStringList({typed::kStore, typed::kPerson}));
        for (int row = 0; row < model->rowCount(); ++row) {
            user.clickCell(grid, model->index(row, 1));
            user.inWindow<TRepForDet008>([this] { user.press(Qt::Key_F2); },
                                         [this, &names, row](TRepForDet008 &w) {
                                             // The client handed in is loaded when its code is confirmed.
                                             EXPECT_NE(field(w, "Edit1")->text().toInt(), 0);
                                             user.press(Qt::Key_Return);
                                             EXPECT_EQ(field(w, "Nome")->text(), names.value(row));
                                             EXPECT_EQ(widget<QLabel>(w, "LV")->text(), typed::kSalesPerson);
                                             // The person's e-mail, into a field of a saved client.
                                             if (names.value(row) == typed::kPerson) {
                                                 user.typeInto(field(w, "Email"), typed::kPersonEmail, ClickPlace::Right);
                                                 user.click(widget<QPushButton>(w, "GraCli1"));
                                             }
                                             user.click(w.Image1);
                                         });
        }
        EXPECT_TRUE(step.notices().isEmpty()) << step.shown();
    }

    // One item on the item screen: code, quantity, discount, the cascade's steps, "GRAVA ITEM".
    void typeItem(TRepForDet037 &w, const typed::Item &item)
    {
        // The code field keeps the item before's code: typed over.
        user.typeOver(widget<QLineEdit>(w, "COD_DA_FABRICA"), item.product->code);
        user.press(Qt::Key_Return);
        EXPECT_EQ(widget<QLineEdit>(w, "DesP")->text(), item.product->description);
        // Enter on to the quantity, the field filled next.
        user.press(Qt::Key_Return);
        EXPECT_TRUE(widget<QLineEdit>(w, "T1")->hasFocus());
        user.type(QString::number(item.quantity));
        user.press(Qt::Key_Return);
        // The discount keeps the item before's: typed over.
        user.typeOver(widget<QLineEdit>(w, "Desconto"), item.discount);
        user.press(Qt::Key_Return);
        if (!item.cascade.isEmpty()) {
            user.click(widget<QWidget>(w, "SpeedButton13"));
            for (const QString &step : item.cascade) {
                user.typeInto(widget<QLineEdit>(w, "PerMul"), step, ClickPlace::Right);
                user.click(widget<QPushButton>(w, "Button25"));
            }
            user.click(widget<QPushButton>(w, "SpeedButton14"));
        }
        user.click(widget<QPushButton>(w, "GravaItem"));
    }

    // An order for the client of the main list: the quick header (F2) with its manufacturer,
    // "GRAVA >> ITENS", the items, "FINALIZA PEDIDO" and its calculation. Returns its number.
    int takeAnOrder(const typed::Order &order, bool printed = false)
    {
        Step step(user, stepName(QStringLiteral("pedido de ") + order.client->left(20)));
        chooseClient(*order.client);
        int number = 0;
        user.inWindow<TRepForDet037>([this] { user.press(Qt::Key_F5); }, [&](TRepForDet037 &w) {
            EXPECT_TRUE(widget<QLineEdit>(w, "Pedido")->hasFocus());
            user.inWindow<TRepForDet023>([this] { user.press(Qt::Key_F2); }, [&](TRepForDet023 &) {
                user.type(order.manufacturer->left(8));
                user.press(Qt::Key_Return);
            });
            EXPECT_EQ(widget<QLabel>(w, "LR")->text(), *order.manufacturer);
            EXPECT_EQ(widget<QLineEdit>(w, "CodigoVendedor")->text(), QString::number(typed::kSalesPersonCode));
            EXPECT_EQ(widget<QLabel>(w, "LV")->text(), typed::kSalesPerson);
            number = widget<QLineEdit>(w, "Pedido")->text().toInt();
            // What the quick header left empty shows empty: what is typed there is all there is.
            for (const auto &[name, text] : {std::pair{"Comprador", order.buyer}, std::pair{"OrdCom", order.purchaseOrder},
                                             std::pair{"DataEntrega", order.forecast}}) {
                if (!text.isEmpty())
                    user.typeInto(widget<QLineEdit>(w, name), text);
            }
            user.click(widget<QPushButton>(w, "GraCapItem"));
            EXPECT_EQ(w.telaAtual(), 2);
            for (const typed::Item &item : order.items)
                typeItem(w, item);
            user.click(widget<QPushButton>(w, "FinalizaPedido"));
            user.click(widget<QPushButton>(w, "CalPedIDO"));
            EXPECT_EQ(widget<QLabel>(w, "LTotPed")->text(), order.total);
            EXPECT_EQ(widget<QLabel>(w, "LTodDes")->text(), order.discount);
            EXPECT_EQ(widget<QLabel>(w, "LTotPcs")->text(), order.pieces);
            if (printed) {
                const QString pdf = QDir(setting(kPapersVariable)).filePath(QStringLiteral("pedido.pdf"));
                const QString text = saveAsPdf(user, [&] { user.click(widget<QPushButton>(w, "VerPed")); }, pdf);
                for (const auto &[label, figure] : typed::kPrintedSummary)
                    EXPECT_TRUE(text.contains(QRegularExpression(QRegularExpression::escape(label) + QStringLiteral("\\s+")
                                                                 + QRegularExpression::escape(figure) + QStringLiteral("\\b"))))
                        << label.toStdString() << " " << figure.toStdString() << " in\n" << text.toStdString();
                for (const QString &line : typed::kPrintedLines) {
                    QStringList figures = line.split(QLatin1Char(' '));
                    for (QString &figure : figures)
                        figure = QRegularExpression::escape(figure);
                    EXPECT_TRUE(text.contains(QRegularExpression(figures.join(QStringLiteral("\\s+")))))
                        << line.toStdString() << " in\n" << text.toStdString();
                }
            }
            user.click(w.Image1);
        });
        EXPECT_NE(number, 0);
        EXPECT_EQ(step.notices(), QStringList{QStringLiteral("Cálculo efetuado!!")});
        return number;
    }

    // The list of a sending window with only the given orders marked: "Tira Seleção", then a
    // double click on each of their rows.
    void markOnly(JanelaEnvioCentral &w, const std::vector<int> &pedidos)
    {
        user.click(w.Executa);
        user.click(w.SpeedButton9);
        for (const int pedido : pedidos) {
            int row = -1;
            for (int i = 0; i < w.TCapPed().quantidade(); ++i) {
                if (w.TCapPed().linha(i).PEDIDO == pedido)
                    row = i;
            }
            ASSERT_GE(row, 0) << "order " << pedido << " is not listed";
            user.doubleClickCell(w.DBGrid1, w.DBGrid1->model()->index(row, 1));
            EXPECT_EQ(w.TCapPed().linha(row).SEL, QStringLiteral("X"));
        }
    }

    void sendByFtp(const std::vector<int> &pedidos, int personsOrder)
    {
        Step step(user, stepName(QStringLiteral("envia por FTP (042)")));
        user.inWindow<TRepForDet042>([this] { user.click(function("EnvPedFtp")); },
                                     [&](TRepForDet042 &w) {
                                         markOnly(w, pedidos);
                                         user.click(w.CadGruCli);
                                         ASSERT_TRUE(w.Tela3->isVisible()) << step.shown();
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
        EXPECT_EQ(step.notices().value(step.notices().size() - 1),
                  QStringLiteral("PEDIDO(S) ENVIADO(S)!!\nPEDIDO(S) DE CLIENTE COM CPF: %1 - UMA CENTRAL QUE SÓ ACEITA CNPJ "
                                 "NÃO OS IMPORTA")
                      .arg(personsOrder))
            << step.shown();
    }

    void sendThroughTheCloudFolder(const std::vector<int> &pedidos)
    {
        Step step(user, stepName(QStringLiteral("envia pelo DROPBOX (047)")));
        user.inWindow<TRepForDet047>([this] { user.click(function("Panel6")); },
                                     [&](TRepForDet047 &w) {
                                         markOnly(w, pedidos);
                                         user.click(w.CadGruCli);
                                         user.click(w.Image1);
                                     });
        ASSERT_EQ(step.notices().size(), 1) << step.shown();
        EXPECT_TRUE(step.notices().value(0).startsWith(QStringLiteral("PEDIDO(S) ENVIADO(S) PARA O DROPBOX: ")))
            << step.shown();
    }
};

TEST_F(Laptop, TakesOrdersFromItsFirstClientsAndSendsThemToTheCentralOffice)
{
    user.startProgram();
    ASSERT_FALSE(HasFatalFailure());
    registerTheCompany(true);
    registerTheManufacturers();
    registerTheSalesPerson();
    registerTheClients();
    seeTheClientsInTheMainList();
    ASSERT_FALSE(HasFailure()) << "no order can be taken for a client the main list does not show";
    importTheProducts();
    std::vector<int> pedidos;
    for (const typed::Order &order : typed::orders())
        pedidos.push_back(takeAnOrder(order, &order == &typed::orders().front()));
    ASSERT_EQ(pedidos.size(), 3u);
    // The first and the person's order by FTP, the second through the cloud folder.
    sendByFtp({pedidos[0], pedidos[2]}, pedidos[2]);
    sendThroughTheCloudFolder({pedidos[1]});
}

} // namespace
} // namespace repquib::testing::road
