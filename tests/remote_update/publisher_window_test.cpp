// The publisher window as the central office uses it: the sales people in the combo, the
// period asked for unless only the products go, and the publication through "Atualizar".
#include "data/table_rows.h"
#include "exchange/remote_update/update_publisher_window_046.h"
#include "tests/exchange/calculated_order.h"
#include "tests/notice_catcher.h"
#include "tests/test_databases.h"
#include "tests/window_driver.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

using namespace repquib;
using repquib::testing::NoticeCatcher;
using repquib::testing::TestDatabases;
using repquib::testing::WindowDriver;

namespace {

// Drives the publisher window by its own widgets over temporary databases and a temporary folder.
// The fixture stores two sales people, points the window at the folder and shows it, so a test
// starts with an open window and no client or order. From there a test picks a sales person, types
// a period or ticks the products only, and clicks the button. Results are read from the caught
// notices, the window's labels and the files written under the folder.
class PublisherWindowTest : public ::testing::Test, public WindowDriver {
protected:
    void SetUp() override
    {
        // The temporary directory exists from construction, but the subfolder inside it does not.
        // The path ends in a slash, so the tests append file names to it directly.
        QDir().mkpath(dropbox);
        SharedQuery master(QStringLiteral("Cadastro"), dm->DalmorQuibTransFB);
        // BIA goes in before ANA, so finding ANA first in the combo cannot come from the order of
        // insertion.
        for (const auto &[code, name] : {std::pair{8, "BIA"}, std::pair{7, "ANA"}})
            insertRow(master, schemaTable(QStringLiteral("VENDEDOR")), {{"CODIGO", code}, {"NOME", QString::fromLatin1(name)}});
        window = std::make_unique<TRepForDet046>(*dm);
        window->CaminhoDropBox = dropbox;
        window->show();
        settle(*window);
    }

    // Declaration order matters here: the folder path is built from the temporary directory, and
    // the window holds on to the data module. Members are destroyed in reverse, so the window goes
    // before the data module, and that before the databases.
    QTemporaryDir cloud;
    const QString dropbox = cloud.filePath(QStringLiteral("AtualizacaoRemotaQuib/"));
    TestDatabases dbs;
    std::unique_ptr<TDMTab> dm = dbs.dataModule();
    std::unique_ptr<TRepForDet046> window;
    NoticeCatcher notices;
};

TEST_F(PublisherWindowTest, PublishesForTheChosenSalesPersonOnceThePeriodIsValid)
{
    EXPECT_EQ(label(*window, "Label1"), dropbox);
    QComboBox *combo = window->Vendedor;
    ASSERT_TRUE(combo->hasFocus()) << "the window opens on the sales-person combo";
    ASSERT_EQ(combo->count(), 2);
    EXPECT_EQ(combo->itemText(0), QStringLiteral("007 - ANA")) << "in name order, the code with three digits";
    EXPECT_EQ(combo->currentText(), QString()) << "an empty combo means every computer";

    // Index 0 is ANA, code 7, which is where VEN007 in the folder and file names below comes from.
    combo->setCurrentIndex(0);
    window->SpeedButton1->click();
    settle(*window);
    // An assertion that stops the test, because taking the last notice of an empty list is not
    // allowed.
    ASSERT_FALSE(notices.notices.isEmpty());
    EXPECT_EQ(notices.notices.last(), QStringLiteral("Deve ser colocado uma data válida no período!"));
    EXPECT_TRUE(window->findChild<QLineEdit *>(QStringLiteral("DatPedIni"))->hasFocus());
    EXPECT_FALSE(QFileInfo::exists(dropbox + QStringLiteral("DatAtu.txt")));

    // Only the products: the period does not matter and the caption turns red.
    window->SoPro->click();
    EXPECT_TRUE(window->SoPro->styleSheet().contains(QStringLiteral("red")));
    window->SpeedButton1->click();
    settle(*window);
    // All four counts are zero because this test stores no client and no order.
    EXPECT_EQ(notices.notices.last(),
              QStringLiteral("DADOS ENVIADOS PARA ATUALIZAÇÃO!!!\nCLIENTES: 0 - PEDIDOS: 0 - ITENS: 0 - DESCONTOS: 0"));
    EXPECT_EQ(notices.stays.last(), NoticeStay::Timed) << "nothing the user must not miss";
    EXPECT_EQ(label(*window, "L1"), QStringLiteral("FIM DE PROCESSO - CLIENTES: 0 - PEDIDOS: 0 - ITENS: 0 - DESCONTOS: 0"));
    EXPECT_EQ(window->NomPas, QStringLiteral("VEN007"));
    EXPECT_EQ(window->NomArq, QStringLiteral("VEN007.Txt"));
    // Opened without text mode, so the carriage return and line feed are compared as written. With
    // nothing to carry, the file is just this one line.
    QFile file(dropbox + QStringLiteral("VEN007/VEN007.Txt"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), QByteArray("999\r\n"));
}

// The end of a publication counts what the file carries and names each client and item whose
// texts it carries changed: the separator and a line break cannot travel as they are, nor a
// character the file's code page lacks. The notice, the only word of it, stays until closed.
TEST_F(PublisherWindowTest, TheEndCountsWhatWasWrittenAndNamesTheClientsWhoseTextsChanged)
{
    SharedQuery main(QStringLiteral("Movimento"), dm->DalmorQuib);
    // Each client belongs to sales person 7, the one chosen in the combo below, so all three count
    // in the publication.
    const auto client = [&main](int code, const QString &nome, const QString &rua) {
        insertRow(main, schemaTable(QStringLiteral("CLIENTE")),
                  {{"CODIGO", code}, {"NOME", nome}, {"RUA", rua}, {"CGC", QStringLiteral("00.000.000/0000-00")},
                   {"CODVEN", 7}, {"SITUACAO", 0}});
    };
    // Plain text throughout: this client is counted but must not be named in the notice.
    client(1, QStringLiteral("LOJA SEM NADA DE MAIS"), QStringLiteral("RUA DAS FLORES"));
    // One change in each of two columns, so the notice must list NOME and RUA together on a single
    // line for this client.
    client(2, QStringLiteral("LOJA ¦ CENTRAL"), QStringLiteral("RUA A\r\nFUNDOS"));
    // The accented letter travels unchanged; only the last character of the name has to be
    // replaced.
    client(3, QStringLiteral("LOJA DO ZÉ ☺"), QStringLiteral("RUA B"));
    // An order of two pieces at 25,00 less 5 % on the whole, as its calculation leaves it.
    insertRow(main, schemaTable(QStringLiteral("CAPPED")),
              {{"PEDIDO", 100}, {"CODIGOVENDEDOR", 7}, {"CODIGOCLIENTE", 1}, {"DATAPEDIDO", QDate(2024, 3, 5)},
               {"VALORPEDIDO", 0.0}, {"QTDTOTAL", 0.0}});
    insertRow(main, schemaTable(QStringLiteral("IMPPED")),
              {{"PEDIDO", 100}, {"FORNECEDOR", 7}, {"CLASSE", 1}, {"SEQUSUARIO", 1}, {"COR", "."}, {"SEQ", 1}, {"ITEM", 1},
               {"PRODUTO", "SAND-1"}, {"DESCRICAO", QStringLiteral("SANDÁLIA 東京")}, {"QTDTOTAL", 2.0},
               {"VALORDIGITADO", 25.0}});
    insertRow(main, schemaTable(QStringLiteral("PERMULFIN")), {{"PEDIDO", 100}, {"SEQ", 1}, {"PERCENTUAL", 5.0}});
    // The header went in with zero totals. The calculation fills them: 2 x 25,00 = 50,00, less 5 %
    // (2,50) leaves 47,50, checked before anything is published.
    repquib::testing::calculateAsMade(*dm, 100);
    ASSERT_DOUBLE_EQ(repquib::testing::firstValue(dm->DalmorQuib, QStringLiteral("select VALORPEDIDO from CAPPED")).toDouble(),
                     47.5);

    window->Vendedor->setCurrentIndex(0);
    // Typed as day, month and year: 1 to 31 March 2024, which takes in the order of 5 March.
    QTest::keyClicks(window->findChild<QLineEdit *>(QStringLiteral("DatPedIni")), QStringLiteral("01032024"));
    QTest::keyClicks(window->findChild<QLineEdit *>(QStringLiteral("DatPedFin")), QStringLiteral("31032024"));
    window->SpeedButton1->click();
    settle(*window);

    const QString counts = QStringLiteral("CLIENTES: 3 - PEDIDOS: 1 - ITENS: 1 - DESCONTOS: 1");
    ASSERT_FALSE(notices.notices.isEmpty());
    // Clients come first, then the item, and the texts are shown as stored, not as altered for the
    // file.
    EXPECT_EQ(notices.notices.last(),
              QStringLiteral("DADOS ENVIADOS PARA ATUALIZAÇÃO!!!\n") + counts
                  + QStringLiteral("\nTEXTOS ALTERADOS NO ARQUIVO:\n"
                                   "CLIENTE 2 - LOJA ¦ CENTRAL: NOME, RUA VAI COM CARACTERES TROCADOS (¦ POR |, QUEBRA DE "
                                   "LINHA POR ESPAÇO, OS QUE O ARQUIVO NÃO LEVA POR ?)\n"
                                   "CLIENTE 3 - LOJA DO ZÉ ☺: NOME VAI COM CARACTERES TROCADOS (¦ POR |, QUEBRA DE "
                                   "LINHA POR ESPAÇO, OS QUE O ARQUIVO NÃO LEVA POR ?)\n"
                                   "PEDIDO 100, ITEM 1 (SAND-1): DESCRICAO VAI COM CARACTERES TROCADOS (¦ POR |, "
                                   "QUEBRA DE LINHA POR ESPAÇO, OS QUE O ARQUIVO NÃO LEVA POR ?)"));
    EXPECT_EQ(notices.stays.last(), NoticeStay::UntilClosed);
    // The label gets the counts alone; the changed texts appear only in the notice.
    EXPECT_EQ(label(*window, "L1"), QStringLiteral("FIM DE PROCESSO - ") + counts);
}

TEST_F(PublisherWindowTest, ThePublicationGoesToTheFolderTheSettingsNameAtThatMoment)
{
    // The path set by the fixture would otherwise stand; once it is empty the window takes the
    // folder from the settings.
    window->CaminhoDropBox.clear();
    const QString named = cloud.filePath(QStringLiteral("OutroComputador/"));
    QDir().mkpath(named);
    QSettings settings(QStringLiteral("RepQuib"), QStringLiteral("RepQuib"));
    settings.setValue(QStringLiteral("Dropbox/Pasta"), named); // named with the window open
    // Written out at once, so that the window's own reading of the settings finds the value.
    settings.sync();
    window->Vendedor->setCurrentIndex(0);
    window->SoPro->click();
    window->SpeedButton1->click();
    settle(*window);
    // Settings outlive the fixture, so the key is removed before the checks, whatever their
    // outcome.
    settings.remove(QStringLiteral("Dropbox/Pasta"));
    EXPECT_EQ(label(*window, "Label1"), named);
    EXPECT_TRUE(QFileInfo::exists(named + QStringLiteral("VEN007/VEN007.Txt")));
    // The first folder still exists, so the missing file shows that the publication went to the
    // newly named one only.
    EXPECT_FALSE(QFileInfo::exists(dropbox + QStringLiteral("VEN007/VEN007.Txt")));
}

TEST_F(PublisherWindowTest, EscInTheComboGoesBackToTheEndDateAndEnterMovesOn)
{
    QComboBox *combo = window->Vendedor;
    combo->setFocus();
    settle(*window);
    QTest::keyClick(combo, Qt::Key_Escape);
    settle(*window);
    EXPECT_TRUE(window->findChild<QLineEdit *>(QStringLiteral("DatPedFin"))->hasFocus());
    EXPECT_TRUE(window->isVisible()) << "Esc in the combo does not close the window";

    // Esc has moved the focus to the end date, so the combo needs it back before Enter is tried.
    combo->setFocus();
    settle(*window);
    QTest::keyClick(combo, Qt::Key_Return);
    settle(*window);
    EXPECT_TRUE(window->findChild<QLineEdit *>(QStringLiteral("DatPedIni"))->hasFocus());
}

} // namespace

