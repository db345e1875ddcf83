// The client's detail registers: numbering, alteration and deletion of the list rows,
// the one-row records, and screen 3 of the client window working on the loaded client.
#include "registrations/client_details.h"
#include "registrations/client_details_screen.h"
#include "registrations/client_registration_008.h"
#include "tests/registered_client.h"
#include "tests/registrations/registration_fixture.h"

#include <QCoreApplication>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QTabWidget>
#include <QTest>

#include <gtest/gtest.h>

using namespace repquib;
using repquib::testing::registerClient;
using repquib::testing::RegistrationFixture;
using L = ClientDetails::Lista;
using F = ClientDetails::Ficha;

namespace {

// The SEQ values of a client's rows in a list, in order.
std::vector<int> seqs(ClientDetails &details, L list, int client)
{
    details.openList(list, client);
    SharedQuery &q = details.query(list);
    std::vector<int> out;
    for (bool more = q.first(); more; more = q.next())
        out.push_back(q.asInteger(QStringLiteral("SEQ")));
    return out;
}

} // namespace

TEST(ClientDetailsTest, ListRowsAreNumberedPerClientAndDeletedNumbersLeaveGaps)
{
    RegistrationFixture f;
    for (const int client : {7, 8})
        registerClient(f.dm(), client, QStringLiteral("LOJA %1").arg(client));
    ClientDetails details(f.dm());
    const QVariantMap bank{{QStringLiteral("BANCO"), QStringLiteral("BANCO A")}, {QStringLiteral("CONTA"), QStringLiteral("1")},
                           {QStringLiteral("AGENCIA"), QStringLiteral("2")}, {QStringLiteral("TELEFONE"), QStringLiteral("3")}};
    EXPECT_EQ(details.saveRow(L::Bancos, 7, 0, bank), 1) << "a client's first row";
    EXPECT_EQ(details.saveRow(L::Bancos, 7, 0, bank), 2);
    EXPECT_EQ(details.saveRow(L::Bancos, 7, 0, bank), 3);
    EXPECT_EQ(details.saveRow(L::Bancos, 8, 0, bank), 1) << "numbered within each client";

    EXPECT_TRUE(details.removeRow(L::Bancos, 7, 3));
    EXPECT_EQ(details.saveRow(L::Bancos, 7, 0, bank), 3) << "the highest remaining + 1";
    EXPECT_TRUE(details.removeRow(L::Bancos, 7, 2));
    EXPECT_EQ(details.saveRow(L::Bancos, 7, 0, bank), 4);
    EXPECT_EQ(seqs(details, L::Bancos, 7), (std::vector<int>{1, 3, 4}));

    // An alteration changes its own row only; a row deleted meanwhile is reported.
    QVariantMap changed = bank;
    changed.insert(QStringLiteral("CONTA"), QStringLiteral("999"));
    EXPECT_EQ(details.saveRow(L::Bancos, 7, 3, changed), 3);
    details.openList(L::Bancos, 7);
    SharedQuery &q = details.query(L::Bancos);
    q.first();
    EXPECT_EQ(q.asString(QStringLiteral("CONTA")), QStringLiteral("1"));
    q.next();
    EXPECT_EQ(q.asString(QStringLiteral("CONTA")), QStringLiteral("999"));
    EXPECT_EQ(details.saveRow(L::Bancos, 7, 2, changed), 0);
    EXPECT_EQ(f.count(QStringLiteral("CLIBAN")), 4);

    // Partners bind their share as a number and their dates as text.
    const QVariantMap partner{{QStringLiteral("ACIONISTA"), QStringLiteral("JOSE")}, {QStringLiteral("CNPF"), QStringLiteral("000.000.000-00")},
                              {QStringLiteral("RG"), QStringLiteral("..")}, {QStringLiteral("DATNASC"), QStringLiteral("01/02/1970")},
                              {QStringLiteral("CARGO"), QStringLiteral("..")}, {QStringLiteral("PERCAP"), 12.5},
                              {QStringLiteral("TELEFONE"), QStringLiteral("111")}, {QStringLiteral("CELULAR"), QStringLiteral("222")}};
    EXPECT_EQ(details.saveRow(L::Socios, 7, 0, partner), 1);
    details.openList(L::Socios, 7);
    EXPECT_DOUBLE_EQ(details.query(L::Socios).asDouble(QStringLiteral("PERCAP")), 12.5);
    EXPECT_EQ(details.query(L::Socios).asString(QStringLiteral("TELEFONE")), QStringLiteral("111"));
}

TEST(ClientDetailsTest, OneRowRecordsAreInsertedOnceThenUpdated)
{
    RegistrationFixture f;
    ClientDetails details(f.dm());
    EXPECT_FALSE(details.openRecord(F::NotaFiscal, 7));
    const QVariantMap none{{QStringLiteral("SITNOT"), -1}, {QStringLiteral("EMAIL"), QStringLiteral("..")}};
    EXPECT_EQ(details.saveRecord(F::NotaFiscal, 7, false, none), ClientDetails::RecordSave::Inserted);
    EXPECT_EQ(details.openRecord(F::NotaFiscal, 7)->value(QStringLiteral("SITNOT")).toInt(), -1)
        << "no regime chosen";
    EXPECT_EQ(details.saveRecord(F::NotaFiscal, 7, false, none), ClientDetails::RecordSave::AlreadyIncluded)
        << "inserted by another computer since the client was loaded";
    const QVariantMap simples{{QStringLiteral("SITNOT"), 1}, {QStringLiteral("EMAIL"), QStringLiteral("nfe@loja.com")}};
    EXPECT_EQ(details.saveRecord(F::NotaFiscal, 7, true, simples), ClientDetails::RecordSave::Updated);
    EXPECT_EQ(details.openRecord(F::NotaFiscal, 7)->value(QStringLiteral("EMAIL")).toString(), QStringLiteral("nfe@loja.com"));
    EXPECT_EQ(f.count(QStringLiteral("CLINOTFISELE")), 1);
    EXPECT_TRUE(details.removeRecord(F::NotaFiscal, 7));
    EXPECT_FALSE(details.removeRecord(F::NotaFiscal, 7));
}

class ClientScreen3Test : public ::testing::Test {
protected:
    void SetUp() override
    {
        f.insert(QStringLiteral("CLIENTE"), {{QStringLiteral("CODIGO"), 5}, {QStringLiteral("NOME"), QStringLiteral("LOJA CINCO")},
                                             {QStringLiteral("CGC"), QStringLiteral("11.222.333/0001-81")},
                                             {QStringLiteral("DATACADASTRO"), QDate(2020, 5, 6)}});
        f.insert(QStringLiteral("CLIBAN"), {{QStringLiteral("CODCLI"), 5}, {QStringLiteral("SEQ"), 1},
                                            {QStringLiteral("BANCO"), QStringLiteral("PRIMEIRO")}, {QStringLiteral("CONTA"), QStringLiteral("10")}});
        registerClient(f.dm(), 9, QStringLiteral("LOJA NOVE"));
        f.insert(QStringLiteral("CLIBAN"), {{QStringLiteral("CODCLI"), 9}, {QStringLiteral("SEQ"), 1},
                                            {QStringLiteral("BANCO"), QStringLiteral("DE OUTRO")}});
        window.CodCliTra = 5;
        window.Cod = 5;
        RegistrationFixture::showActive(&window);
    }
    void load()
    {
        QTest::keyClick(w("Edit1"), Qt::Key_Return);
    }
    int banks(int client)
    {
        ClientDetails details(f.dm());
        return static_cast<int>(seqs(details, L::Bancos, client).size());
    }

    template <typename W = QLineEdit>
    W *w(const char *name)
    {
        W *widget = window.findChild<W *>(QLatin1String(name));
        if (!widget)
            throw std::runtime_error(name);
        return widget;
    }

    RegistrationFixture f;
    TRepForDet008 window{f.dm()};
};

TEST_F(ClientScreen3Test, BanksAreKeptUnderTheLoadedClientOnly)
{
    EXPECT_FALSE(w<QTabWidget>("PageControl3")->isEnabled()) << "no client loaded yet";
    load();
    ASSERT_EQ(w("Nome")->text(), QStringLiteral("LOJA CINCO"));
    EXPECT_TRUE(w<QTabWidget>("PageControl3")->isEnabled());
    ASSERT_EQ(w<QTableView>("DBGCliBan")->model()->rowCount(), 1) << "the client's banks, no one else's";

    // Pick the row, change the account: row 1 is updated, nothing inserted.
    w<QTableView>("DBGCliBan")->setCurrentIndex(w<QTableView>("DBGCliBan")->model()->index(0, 0));
    Q_EMIT w<QTableView>("DBGCliBan")->clicked(w<QTableView>("DBGCliBan")->currentIndex());
    EXPECT_EQ(window.Detalhes->seq(L::Bancos), 1);
    EXPECT_EQ(w("Banco")->text(), QStringLiteral("PRIMEIRO"));
    EXPECT_FALSE(w<QPushButton>("CanAlt")->isHidden());
    w("Conta")->setText(QStringLiteral("20"));
    // Unsaved typing on screen 1 survives a save of a register.
    w("NomeFan")->setText(QStringLiteral("AINDA NAO GRAVADO"));
    w<QPushButton>("GraBan")->click();
    EXPECT_EQ(banks(5), 1);
    EXPECT_EQ(window.Detalhes->seq(L::Bancos), 0);
    EXPECT_TRUE(w<QPushButton>("CanAlt")->isHidden());
    EXPECT_EQ(w("NomeFan")->text(), QStringLiteral("AINDA NAO GRAVADO"));

    // A new bank with empty fields stores "..", then the picked one is deleted.
    w("Banco")->setText(QStringLiteral("SEGUNDO"));
    w<QPushButton>("GraBan")->click();
    ASSERT_EQ(banks(5), 2);
    ClientDetails details(f.dm());
    details.openList(L::Bancos, 5);
    EXPECT_EQ(details.query(L::Bancos).asString(QStringLiteral("AGENCIA")), QStringLiteral(".."));
    details.query(L::Bancos).first();
    EXPECT_EQ(details.query(L::Bancos).asString(QStringLiteral("CONTA")), QStringLiteral("20"));
    window.Detalhes->CarregaDetalhes();
    w<QTableView>("DBGCliBan")->setCurrentIndex(w<QTableView>("DBGCliBan")->model()->index(0, 0));
    w<QPushButton>("SpeedButton12")->click();
    EXPECT_EQ(banks(5), 1);
    EXPECT_TRUE(f.notices.notices.contains(QStringLiteral("Registro Excluído!")));
    EXPECT_EQ(banks(9), 1) << "the other client's bank stays";

    // Back in the code field nothing can be written under any client.
    RegistrationFixture::showActive(&window);
    w("Edit1")->setFocus(Qt::OtherFocusReason);
    EXPECT_FALSE(w<QTabWidget>("PageControl3")->isEnabled());
    w("Banco")->setText(QStringLiteral("ORFAO"));
    window.Detalhes->gravaLinha(L::Bancos);
    EXPECT_EQ(f.count(QStringLiteral("CLIBAN")), 2);
}

TEST_F(ClientScreen3Test, PartnersCommercialFileAndInvoiceSettings)
{
    load();
    // Shares typed in the Brazilian format, whatever the computer's own.
    const std::pair<const char *, double> shares[] = {{"12,5", 12.5}, {"1.234,50", 1234.5}, {"12.5", 125.0}, {"", 0.0}};
    for (const auto &[typed, stored] : shares) {
        w("Acionista")->setText(QStringLiteral("SOCIO"));
        w("PerCap")->setText(QLatin1String(typed));
        w<QPushButton>("BitBtn1")->click();
        ClientDetails details(f.dm());
        details.openList(L::Socios, 5);
        EXPECT_DOUBLE_EQ(details.query(L::Socios).asDouble(QStringLiteral("PERCAP")), stored) << typed;
    }

    // The commercial file: empty amounts store 0, a second save updates.
    w("CapitalGiro")->setText(QStringLiteral("1.234,50"));
    w<QPushButton>("GavaCom")->click();
    EXPECT_EQ(f.count(QStringLiteral("CLICOMFIC")), 1);
    EXPECT_EQ(window.Detalhes->CodCom, 5);
    EXPECT_EQ(w("CapitalGiro")->text(), QStringLiteral("1.234,50"));
    EXPECT_EQ(w("CapitalInicial")->text(), QStringLiteral("0,00"));
    w("Credito")->setText(QStringLiteral("10"));
    w<QPushButton>("GavaCom")->click();
    EXPECT_EQ(f.count(QStringLiteral("CLICOMFIC")), 1);
    EXPECT_EQ(w("Credito")->text(), QStringLiteral("10,00"));
    w<QPushButton>("DelCom")->click();
    EXPECT_EQ(f.count(QStringLiteral("CLICOMFIC")), 0);
    EXPECT_EQ(window.Detalhes->CodCom, 0);

    // Invoice settings saved without a regime store -1.
    w("EmaNotFisEle")->setText(QStringLiteral("nfe@loja.com"));
    w<QPushButton>("BitBtn2")->click();
    EXPECT_EQ(f.count(QStringLiteral("CLINOTFISELE")), 1);
    EXPECT_EQ(ClientDetails(f.dm()).openRecord(F::NotaFiscal, 5)->value(QStringLiteral("SITNOT")).toInt(), -1);
    w<QRadioButton>("SitNotFisEle2")->setChecked(true);
    w<QPushButton>("BitBtn2")->click();
    EXPECT_EQ(ClientDetails(f.dm()).openRecord(F::NotaFiscal, 5)->value(QStringLiteral("SITNOT")).toInt(), 2);
    EXPECT_TRUE(w<QRadioButton>("SitNotFisEle2")->isChecked()) << "shown again after the save";
}

// The registers of a client as another computer wrote them (marks of empty texts, columns that
// hold none), each picked or shown, its fields passed one by one and saved as shown: no row
// changes. Then an amount and a text typed: each stores what was typed.
TEST_F(ClientScreen3Test, RegistersSavedAsShownKeepTheirRowsAndTypedFieldsStoreWhatWasTyped)
{
    const QVariantMap client{{QStringLiteral("CODCLI"), 5}};
    const QVariantMap bank{{QStringLiteral("CODCLI"), 5}, {QStringLiteral("SEQ"), 2}};
    const QVariantMap partner{{QStringLiteral("CODCLI"), 5}, {QStringLiteral("SEQ"), 1}};
    f.insert(QStringLiteral("CLIBAN"), {{QStringLiteral("CODCLI"), 5}, {QStringLiteral("SEQ"), 2},
                                        {QStringLiteral("BANCO"), QStringLiteral("SEGUNDO")},
                                        {QStringLiteral("AGENCIA"), QStringLiteral(".")},
                                        {QStringLiteral("TELEFONE"), QStringLiteral("..")}});
    f.insert(QStringLiteral("CLISOC"), {{QStringLiteral("CODCLI"), 5}, {QStringLiteral("SEQ"), 1},
                                        {QStringLiteral("ACIONISTA"), QStringLiteral("JOSE")},
                                        {QStringLiteral("CNPF"), QStringLiteral("111.444.777-35")},
                                        {QStringLiteral("RG"), QStringLiteral(".")}});
    f.insert(QStringLiteral("CLICOMFIC"), {{QStringLiteral("CODCLI"), 5}, {QStringLiteral("CAPITALGIRO"), 1234.5},
                                           {QStringLiteral("JUNCOM"), QStringLiteral(".")},
                                           {QStringLiteral("OBSERVACAO"), QStringLiteral("..")}});
    f.insert(QStringLiteral("CLINOTFISELE"), {{QStringLiteral("CODCLI"), 5}, {QStringLiteral("EMAIL"), QStringLiteral(".")}});
    const auto rows = [this, &client, &bank, &partner] {
        return QList<QStringList>{f.storedRow(QStringLiteral("CLIBAN"), bank), f.storedRow(QStringLiteral("CLISOC"), partner),
                                  f.storedRow(QStringLiteral("CLICOMFIC"), client),
                                  f.storedRow(QStringLiteral("CLINOTFISELE"), client)};
    };
    const QList<QStringList> before = rows();
    ASSERT_TRUE(before.at(2).contains(QStringLiteral("CAPITALINICIAL null")));
    ASSERT_TRUE(before.at(3).contains(QStringLiteral("SITNOT null")));

    load();
    w<QRadioButton>("Pag3")->click();
    auto pass = [this](std::initializer_list<const char *> names) {
        for (const char *name : names) {
            w(name)->setFocus(Qt::TabFocusReason);
            QCoreApplication::processEvents();
        }
    };
    auto pick = [this](const char *gridName, const QString &first) {
        auto *grid = w<QTableView>(gridName);
        for (int row = 0; row < grid->model()->rowCount(); ++row) {
            if (grid->model()->index(row, 0).data().toString() == first) {
                grid->setCurrentIndex(grid->model()->index(row, 0));
                Q_EMIT grid->clicked(grid->currentIndex());
            }
        }
    };
    auto *tabs = w<QTabWidget>("PageControl3");
    tabs->setCurrentIndex(0);
    pick("DBGCliBan", QStringLiteral("SEGUNDO"));
    ASSERT_EQ(window.Detalhes->seq(L::Bancos), 2);
    pass({"Banco", "Agencia", "Conta", "TelefoneBan"});
    w<QPushButton>("GraBan")->click();
    tabs->setCurrentIndex(2);
    pick("DBGrid4", QStringLiteral("JOSE"));
    ASSERT_EQ(window.Detalhes->seq(L::Socios), 1);
    // The birth date is not entered: entering it proposes today in place of a date it lacks.
    pass({"Acionista", "Cnpf", "Rg", "Cargo", "TelefoneSoc", "Celular", "PerCap", "Acionista"});
    w<QPushButton>("BitBtn1")->click();
    tabs->setCurrentIndex(3);
    EXPECT_EQ(w("JunCom")->text(), QString()) << "a mark shows as nothing";
    pass({"CapitalInicial", "JunCom", "CapitalGiro", "RamAti", "EstoqueAtual", "DatFun", "Credito", "ObsCom",
          "CapitalInicial"});
    w<QPushButton>("GavaCom")->click();
    tabs->setCurrentIndex(4);
    pass({"EmaNotFisEle"});
    w<QPushButton>("BitBtn2")->click();
    EXPECT_EQ(f.notices.notices, QStringList());
    EXPECT_EQ(rows(), before);

    tabs->setCurrentIndex(3);
    w("CapitalInicial")->setFocus(Qt::TabFocusReason);
    w("CapitalInicial")->selectAll();
    QTest::keyClicks(w("CapitalInicial"), QStringLiteral("10"));
    w("JunCom")->setFocus(Qt::TabFocusReason);
    QTest::keyClicks(w("JunCom"), QStringLiteral("jc77"));
    w<QPushButton>("GavaCom")->click();
    EXPECT_EQ(w("CapitalInicial")->text(), QStringLiteral("10,00"));
    QStringList expected = before.at(2);
    expected.replaceInStrings(QStringLiteral("CAPITALINICIAL null"), QStringLiteral("CAPITALINICIAL=10"));
    expected.replaceInStrings(QStringLiteral("JUNCOM=."), QStringLiteral("JUNCOM=JC77"));
    EXPECT_EQ(f.storedRow(QStringLiteral("CLICOMFIC"), client), expected);
}
