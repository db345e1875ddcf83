// The product window as a user drives it: typing and saving a product, the list of
// the class and collection, picking a product for alteration, and the deletions.
#include "catalogue/product_grid_model.h"
#include "catalogue/product_window_032.h"
#include "data/shared_query.h"
#include "platform/question_dialog.h"
#include "ui/template/window_catalog.h"
#include "tests/catalogue/catalogue_rows.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QTableView>
#include <QTableWidget>
#include <QTest>

#include <gtest/gtest.h>

using namespace repquib;
using namespace repquib::testing;

namespace {

class ProductWindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        f.insert(QStringLiteral("CLASSE"), {{QStringLiteral("CODIGO"), 2}, {QStringLiteral("REPRESENTADA"), 1},
                                            {QStringLiteral("DESCRICAO"), QStringLiteral("CAMISAS")}});
        setQuestionHandler([this](const QString &text, bool) {
            questions << text;
            return answer;
        });
        RegistrationFixture::showActive(&window);
    }
    void TearDown() override { setQuestionHandler({}); }

    void reactivate()
    {
        if (!window.isActiveWindow())
            RegistrationFixture::showActive(&window);
    }
    void type(QLineEdit *edit, const QString &text)
    {
        reactivate();
        edit->setFocus();
        edit->clear();
        QTest::keyClicks(edit, text);
        QTest::keyClick(edit, Qt::Key_Return);
    }
    // Class and collection typed and left: the list shows their products.
    void chooseClassAndCollection(const QString &classe, const QString &collection)
    {
        type(window.CodCla, classe);
        type(window.Colecao, collection);
    }
    QStringList listedCodes()
    {
        QStringList codes;
        for (int row = 0; row < window.gradeModel().rowCount(); ++row)
            codes << window.gradeModel().index(row, 0).data().toString();
        return codes;
    }

    RegistrationFixture f;
    Answer answer = Answer::Yes;
    QStringList questions;
    TRepForDet032 window{f.dm()};
};

} // namespace

TEST_F(ProductWindowTest, SavingAProductKeepsClassAndCollectionForTheNext)
{
    EXPECT_TRUE(window.CodCla->hasFocus());
    chooseClassAndCollection(QStringLiteral("2"), QStringLiteral("VERAO"));
    EXPECT_EQ(window.LC->text(), QStringLiteral("CAMISAS"));
    EXPECT_EQ(window.Sit->text(), QStringLiteral("INCLUINDO"));
    ASSERT_TRUE(window.COD_DA_FABRICA->hasFocus());

    type(window.COD_DA_FABRICA, QStringLiteral("ab-1"));
    type(window.UNIDADE, QStringLiteral("pc"));
    type(window.COD_BARRA, QString());
    type(window.PRECO_VENDA, QStringLiteral("1234567,5"));
    EXPECT_EQ(window.PRECO_VENDA->text(), QStringLiteral("1.234.567,50"));
    type(window.PreCom, QStringLiteral(",,"));
    EXPECT_EQ(window.PreCom->text(), QStringLiteral("0")) << "text that is no number becomes 0";
    window.MemoCor->setRowCount(4);
    window.MemoCor->setItem(0, 0, new QTableWidgetItem(QStringLiteral("AZUL")));
    window.MemoCor->setItem(2, 0, new QTableWidgetItem(QStringLiteral("PRETO")));
    window.DESCRICAO->setText(QStringLiteral("CAMISA"));
    window.BitBtn2->click();

    const ChaveProduto saved{1, 2, 1};
    EXPECT_EQ(rowsOf(f, QStringLiteral("PRODUTO"), saved), 1);
    EXPECT_EQ(scalar(f.dm().DalmorQuibTransFB, QStringLiteral("select COD_DA_FABRICA from PRODUTO")).toString(),
              QStringLiteral("AB-1"));
    EXPECT_NEAR(scalar(f.dm().DalmorQuibTransFB, QStringLiteral("select PRECO_VENDA from PRODUTO")).toDouble(), 1234567.5,
                1e-4);
    EXPECT_EQ(scalar(f.dm().DalmorQuibTransFB, QStringLiteral("select COD_BARRA from PRODUTO")).toString(),
              QStringLiteral(".."));
    EXPECT_EQ(window.store().leCores(saved), (QStringList{QStringLiteral("AZUL"), QStringLiteral("PRETO")}));

    EXPECT_TRUE(window.COD_DA_FABRICA->text().isEmpty());
    EXPECT_EQ(window.CodCla->text(), QStringLiteral("2"));
    EXPECT_EQ(window.Colecao->text(), QStringLiteral("VERAO"));
    EXPECT_EQ(window.Sit->text(), QStringLiteral("INCLUINDO"));
    EXPECT_EQ(listedCodes(), QStringList{QStringLiteral("AB-1")});
    EXPECT_EQ(window.SeqPro, 1);

    // The same code again is warned about and still saved under a new number.
    type(window.COD_DA_FABRICA, QStringLiteral("AB-1"));
    EXPECT_TRUE(window.Timer1->isActive());
    window.BitBtn2->click();
    EXPECT_EQ(f.count(QStringLiteral("PRODUTO")), 2);

    // Without a product code nothing is saved.
    window.BitBtn2->click();
    EXPECT_EQ(f.notices.notices, QStringList{QStringLiteral("Dados inconsistentes!")});
    EXPECT_EQ(f.count(QStringLiteral("PRODUTO")), 2);
}

TEST_F(ProductWindowTest, PickingForAlterationChangesThatProductOnly)
{
    insertProduct(f, {1, 2, 1}, QStringLiteral("A1"), QStringLiteral("VERAO"));
    insertProduct(f, {1, 2, 2}, QStringLiteral("A2"), QStringLiteral("VERAO"));
    chooseClassAndCollection(QStringLiteral("2"), QStringLiteral("VERAO"));
    EXPECT_EQ(listedCodes(), (QStringList{QStringLiteral("A1"), QStringLiteral("A2")}));

    // Associations need a product picked first.
    window.CadReg->click();
    EXPECT_EQ(f.notices.notices.value(0),
              QStringLiteral("Você deve Cadastrar o pruduto e clicar em SELECIONAR PARA ALTERAR, para depois associcar!"));

    window.MostraPagina2();
    EXPECT_EQ(window.Paginas->currentIndex(), 1);
    EXPECT_TRUE(window.Pag2->isChecked());
    f.dm().QPro.first();
    window.SpeedButton1->click();
    EXPECT_EQ(window.Cond, 1);
    EXPECT_EQ(window.Paginas->currentIndex(), 0);
    EXPECT_EQ(window.COD_DA_FABRICA->text(), QStringLiteral("A1"));
    EXPECT_EQ(window.PRECO_VENDA->text(), QStringLiteral("10,00"));
    EXPECT_EQ(window.Sit->text(), QStringLiteral("ALTERANDO"));
    EXPECT_EQ(window.MemoCor->item(0, 0)->text(), QStringLiteral("AZUL"));

    window.DESCRICAO->setText(QStringLiteral("NOVA"));
    window.BitBtn2->click();
    EXPECT_EQ(f.count(QStringLiteral("PRODUTO")), 2);
    EXPECT_EQ(scalar(f.dm().DalmorQuibTransFB,
                     QStringLiteral("select DESCRICAO from PRODUTO where SEQ_USUARIO = 1"))
                  .toString(),
              QStringLiteral("NOVA"));
    EXPECT_EQ(scalar(f.dm().DalmorQuibTransFB,
                     QStringLiteral("select DESCRICAO from PRODUTO where SEQ_USUARIO = 2"))
                  .toString(),
              QStringLiteral("PRODUTO A2"));
    EXPECT_EQ(window.Cond, 0);
}

TEST_F(ProductWindowTest, DeletingOneOrAllOfTheList)
{
    insertProduct(f, {1, 2, 1}, QStringLiteral("A1"), QStringLiteral("VERAO"));
    insertProduct(f, {1, 2, 2}, QStringLiteral("A2"), QStringLiteral("VERAO"));
    insertProduct(f, {1, 2, 3}, QStringLiteral("A3"), QStringLiteral("VERAO"));
    insertProduct(f, {4, 2, 1}, QStringLiteral("B1"), QStringLiteral("VERAO"));
    chooseClassAndCollection(QStringLiteral("2"), QStringLiteral("VERAO"));
    ASSERT_EQ(listedCodes().size(), 3);

    answer = Answer::No;
    window.SpeedButton12->click();
    EXPECT_EQ(f.count(QStringLiteral("PRODUTO")), 4);

    answer = Answer::Yes;
    f.dm().QPro.first();
    window.SpeedButton12->click();
    EXPECT_EQ(questions.value(1), QStringLiteral("Elimina Registro Posicionado?"));
    EXPECT_EQ(f.notices.notices, QStringList{QStringLiteral("Registro Excluído")});
    for (const char *table : {"PRODUTO", "TAMPRO", "CORPRO", "PREPRO"})
        EXPECT_EQ(rowsOf(f, QString::fromLatin1(table), {1, 2, 1}), 0) << table;
    EXPECT_EQ(listedCodes(), (QStringList{QStringLiteral("A2"), QStringLiteral("A3")}));

    // ELIMINA TODOS takes the listed products of this manufacturer only.
    window.SpeedButton8->click();
    EXPECT_EQ(questions.last(), QStringLiteral("Elimina TODOS?"));
    EXPECT_EQ(f.notices.notices.last(), QStringLiteral("TODOS ELIMINADOS!!"));
    EXPECT_EQ(f.count(QStringLiteral("PRODUTO")), 1);
    EXPECT_EQ(rowsOf(f, QStringLiteral("PRODUTO"), {4, 2, 1}), 1);
    EXPECT_EQ(rowsOf(f, QStringLiteral("TAMPRO"), {4, 2, 1}), 1);
    EXPECT_FALSE(window.DBGrid1->isHidden());
    EXPECT_TRUE(window.SpeedButton8->isEnabled());
    EXPECT_TRUE(listedCodes().isEmpty());

    // A title click changes the titles, not the order.
    window.DBGrid1TitleClick(ProdutoGradeModel::kDescricao);
    EXPECT_EQ(window.gradeModel().headerData(0, Qt::Horizontal).toString(), QStringLiteral("Código *"));
    EXPECT_EQ(window.gradeModel().headerData(1, Qt::Horizontal).toString(), QStringLiteral("DESCRIÇÃO"));
}

TEST_F(ProductWindowTest, ConsultaLoadsThePickedProductOfAnyManufacturer)
{
    insertProduct(f, {6, 2, 4}, QStringLiteral("B4"), QStringLiteral("INVERNO"));
    bool pick = false;
    registerWindow(33, WindowOpener([this, &pick](const QVariantMap &) {
                       SharedQuery &q = f.dm().QPro;
                       q.setSql(QStringLiteral("select * from PRODUTO"));
                       q.open();
                       if (!pick)
                           q.close();
                       return QVariantMap();
                   }));
    window.SpeedButton2->click();
    EXPECT_EQ(f.notices.notices, QStringList{QStringLiteral("Produto não selecionado!")});
    EXPECT_EQ(window.Cond, 0);

    pick = true;
    window.SpeedButton2->click();
    registerWindow(33, WindowOpener());
    EXPECT_EQ(window.Cond, 1);
    EXPECT_EQ(window.CodigoRepN->text(), QStringLiteral("6"));
    EXPECT_EQ(window.CodCla->text(), QStringLiteral("2"));
    EXPECT_EQ(window.Colecao->text(), QStringLiteral("INVERNO"));
    EXPECT_EQ(window.COD_DA_FABRICA->text(), QStringLiteral("B4"));
    EXPECT_EQ(window.SeqPro, 4);
    EXPECT_EQ(listedCodes(), QStringList{QStringLiteral("B4")}) << "the list shows the product's manufacturer";
}
