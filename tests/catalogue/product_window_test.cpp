// The product window as a user drives it: typing and saving a product, the list of
// the class and collection, picking a product for alteration, and the deletions.
#include "catalogue/product_grid_model.h"
#include "catalogue/product_window_032.h"
#include "data/shared_query.h"
#include "platform/question_dialog.h"
#include "ui/template/window_catalog.h"
#include "tests/catalogue/catalogue_rows.h"

#include <QApplication>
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

// Works the product window by focus, keys and clicks, then compares its fields, its list and the
// stored rows. Questions are answered from the member answer and kept in questions, while notices
// collect in f.notices. Choosing class and collection loads the list, so tests that insert rows
// directly must do that first. The window works for manufacturer 1 unless a product of another one
// is loaded.
class ProductWindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The class belongs to manufacturer 1, under which the window starts, so typing 2 finds
        // the name CAMISAS.
        f.insert(QStringLiteral("CLASSE"), {{QStringLiteral("CODIGO"), 2}, {QStringLiteral("REPRESENTADA"), 1},
                                            {QStringLiteral("DESCRICAO"), QStringLiteral("CAMISAS")}});
        // The handler reads answer at the moment of each question, so a test can switch between No
        // and Yes from one click to the next.
        setQuestionHandler([this](const QString &text, bool) {
            questions << text;
            return answer;
        });
        RegistrationFixture::showActive(&window);
    }
    // The handler holds a pointer to this fixture and is kept outside it, so it must be removed
    // before the fixture is destroyed.
    void TearDown() override { setQuestionHandler({}); }

    // Without an active window setFocus() does not make hasFocus() true, and the focus checks
    // would fail.
    void reactivate()
    {
        if (!window.isActiveWindow())
            RegistrationFixture::showActive(&window);
    }
    // Replaces the whole text, then leaves with Return, after which the tests expect capitals and
    // formatted amounts.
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
        // Leaves the focus in COD_DA_FABRICA, the field where entry of a product begins.
        type(window.CodCla, classe);
        type(window.Colecao, collection);
    }
    // Reads the first column of the model row by row, so the result shows the order of the list as
    // well as its content.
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

// Follows one product from typing to the stored row, then checks what the window keeps for the
// next: the class and the collection stay, the product's own fields are emptied.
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
    // Typed without dots and with one decimal place, the price is shown grouped with two, and
    // 1234567.5 is what gets stored.
    type(window.PRECO_VENDA, QStringLiteral("1234567,5"));
    EXPECT_EQ(window.PRECO_VENDA->text(), QStringLiteral("1.234.567,50"));
    type(window.PreCom, QStringLiteral(",,"));
    EXPECT_EQ(window.PreCom->text(), QStringLiteral("0")) << "text that is no number becomes 0";
    // Rows 1 and 3 get no item at all, so the save must cope with a null item as well as skip the
    // gap. The table widget takes ownership of the items set here.
    window.MemoCor->setRowCount(4);
    window.MemoCor->setItem(0, 0, new QTableWidgetItem(QStringLiteral("AZUL")));
    window.MemoCor->setItem(2, 0, new QTableWidgetItem(QStringLiteral("PRETO")));
    window.DESCRICAO->setText(QStringLiteral("CAMISA"));
    window.BitBtn2->click();

    const ChaveProduto saved{1, 2, 1};
    EXPECT_EQ(rowsOf(f, QStringLiteral("PRODUTO"), saved), 1);
    // These queries need no condition because the table holds just this one product.
    EXPECT_EQ(scalar(f.dm().DalmorQuibTransFB, QStringLiteral("select COD_DA_FABRICA from PRODUTO")).toString(),
              QStringLiteral("AB-1"));
    EXPECT_NEAR(scalar(f.dm().DalmorQuibTransFB, QStringLiteral("select PRECO_VENDA from PRODUTO")).toDouble(), 1234567.5,
                1e-4);
    // The bar code was left empty, which is stored as the mark "..".
    EXPECT_EQ(scalar(f.dm().DalmorQuibTransFB, QStringLiteral("select COD_BARRA from PRODUTO")).toString(),
              QStringLiteral(".."));
    EXPECT_EQ(window.store().leCores(saved), (QStringList{QStringLiteral("AZUL"), QStringLiteral("PRETO")}));

    EXPECT_TRUE(window.COD_DA_FABRICA->text().isEmpty());
    EXPECT_EQ(window.CodCla->text(), QStringLiteral("2"));
    EXPECT_EQ(window.Colecao->text(), QStringLiteral("VERAO"));
    EXPECT_EQ(window.Sit->text(), QStringLiteral("INCLUINDO"));
    EXPECT_EQ(listedCodes(), QStringList{QStringLiteral("AB-1")});
    // SeqPro still holds the number of the product just saved, even though the window is ready for
    // a new one.
    EXPECT_EQ(window.SeqPro, 1);

    // The same code again is warned about and still saved under a new number.
    type(window.COD_DA_FABRICA, QStringLiteral("AB-1"));
    // The running timer is the sign of the warning about a repeated code. It does not block the
    // save, and the count goes to 2.
    EXPECT_TRUE(window.Timer1->isActive());
    window.BitBtn2->click();
    EXPECT_EQ(f.count(QStringLiteral("PRODUTO")), 2);

    // Without a product code nothing is saved.
    window.BitBtn2->click();
    EXPECT_EQ(f.notices.notices, QStringList{QStringLiteral("Dados inconsistentes!")});
    EXPECT_EQ(f.count(QStringLiteral("PRODUTO")), 2);
}

// Cond decides what the save does: 0 adds a product, 1 changes the picked one, and a save sets it
// back to 0.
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
    // The selection button takes the product on which the shared query stands, so the test moves
    // that query instead of clicking in the list.
    f.dm().QPro.first();
    window.SpeedButton1->click();
    EXPECT_EQ(window.Cond, 1);
    // Picking leads back from the list on page 1 to the fields on page 0.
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
    // The second product has the same manufacturer, class and collection, so its unchanged
    // description shows that the update used the full key.
    EXPECT_EQ(scalar(f.dm().DalmorQuibTransFB,
                     QStringLiteral("select DESCRICAO from PRODUTO where SEQ_USUARIO = 2"))
                  .toString(),
              QStringLiteral("PRODUTO A2"));
    EXPECT_EQ(window.Cond, 0);
}

// Products as users and other computers left them: texts typed "." or holding the mark "..",
// columns holding nothing, prices and a balance of more places than the window shows, a weight
// from an import. Each picked, its fields passed with Tab and saved as shown keeps its whole
// row; a field typed into stores what was typed; the next new product takes nothing of them.
TEST_F(ProductWindowTest, AProductSavedAsOpenedKeepsItsWholeRow)
{
    chooseClassAndCollection(QStringLiteral("2"), QStringLiteral("VERAO"));
    type(window.COD_DA_FABRICA, QStringLiteral("P1"));
    type(window.UNIDADE, QStringLiteral("."));
    type(window.COD_BARRA, QStringLiteral("."));
    window.DESCRICAO->setFocus();
    // No Return follows, and click() does not move the focus, so the save must also take the text
    // of a field still being edited.
    QTest::keyClicks(window.DESCRICAO, QStringLiteral("."));
    window.BitBtn2->click();
    const QVariantMap p1{{QStringLiteral("COD_LINHA"), 1}, {QStringLiteral("COD_CLASSE"), 2}, {QStringLiteral("SEQ_USUARIO"), 1}};
    ASSERT_EQ(scalar(f.dm().DalmorQuibTransFB, QStringLiteral("select DESCRICAO from PRODUTO")).toString(), QStringLiteral("."));
    // This row has values that the fields cannot carry back: 12.3456 and 7.125 have too many
    // places, F-77 differs from the product code P2, and several columns hold nothing. A save that
    // rebuilt the row from the screen would change them.
    f.insert(QStringLiteral("PRODUTO"), {{QStringLiteral("COD_LINHA"), 1}, {QStringLiteral("COD_CLASSE"), 2},
                                         {QStringLiteral("SEQ_USUARIO"), 2}, {QStringLiteral("COD_DO_FORNECEDOR"), QStringLiteral("F-77")},
                                         {QStringLiteral("COD_DA_FABRICA"), QStringLiteral("P2")},
                                         {QStringLiteral("UNIDADE"), QStringLiteral("..")},
                                         {QStringLiteral("PRECO_VENDA"), 12.3456}, {QStringLiteral("LINHA"), QStringLiteral("VERAO")},
                                         {QStringLiteral("PERCIPI"), 7.125}, {QStringLiteral("EMBALAGEM1"), QStringLiteral(".")},
                                         {QStringLiteral("LANPORREF"), 2}, {QStringLiteral("PESO"), 0.75},
                                         {QStringLiteral("SEQTAM"), 3}, {QStringLiteral("ESTOQUE"), 12.125}});
    const QVariantMap p2{{QStringLiteral("COD_LINHA"), 1}, {QStringLiteral("COD_CLASSE"), 2}, {QStringLiteral("SEQ_USUARIO"), 2}};

    for (const QVariantMap &key : {p1, p2}) {
        const int seq = key.value(QStringLiteral("SEQ_USUARIO")).toInt();
        SCOPED_TRACE(seq);
        const QStringList before = f.storedRow(QStringLiteral("PRODUTO"), key);
        // Reloads the list, which does not yet know the row inserted directly, so that localiza
        // can find it.
        chooseClassAndCollection(QStringLiteral("2"), QStringLiteral("VERAO"));
        ASSERT_TRUE(window.store().localiza({1, 2, seq}));
        window.SpeedButton1->click(); // "SELECIONA PARA ALTERAR"
        ASSERT_EQ(window.Cond, 1);
        ASSERT_TRUE(window.COD_DA_FABRICA->hasFocus());
        EXPECT_EQ(window.UNIDADE->text(), QString()) << "a mark shows empty";
        // The key goes to whichever widget has the focus, so each field is entered and left as by
        // a user. The limit of 20 ends the loop if the colour table is never reached.
        for (int field = 0; field < 20 && !window.MemoCor->hasFocus(); ++field)
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        ASSERT_TRUE(window.MemoCor->hasFocus());
        window.BitBtn2->click();
        // Compares all columns, including those the window does not show, such as the weight.
        EXPECT_EQ(f.storedRow(QStringLiteral("PRODUTO"), key), before);
    }
    EXPECT_EQ(window.PRECO_VENDA->text(), QString()) << "the saved product leaves the fields";

    QStringList expected = f.storedRow(QStringLiteral("PRODUTO"), p2);
    chooseClassAndCollection(QStringLiteral("2"), QStringLiteral("VERAO"));
    ASSERT_TRUE(window.store().localiza({1, 2, 2}));
    window.SpeedButton1->click();
    // The price is shown with two places, 12.3456 as 12,35, but the balance keeps its three.
    EXPECT_EQ(window.PRECO_VENDA->text(), QStringLiteral("12,35"));
    EXPECT_EQ(window.SaldoEstoque->text(), QStringLiteral("12,125"));
    type(window.DESCRICAO, QStringLiteral("sandalia"));
    type(window.PERCIPI, QStringLiteral("5"));
    window.BitBtn2->click();
    // Only the two typed fields are replaced in the snapshot. The price must therefore still be
    // 12.3456 in the table, although the field showed 12,35.
    expected.replaceInStrings(QStringLiteral("DESCRICAO null"), QStringLiteral("DESCRICAO=SANDALIA"));
    expected.replaceInStrings(QStringLiteral("PERCIPI=7.125"), QStringLiteral("PERCIPI=5"));
    EXPECT_EQ(f.storedRow(QStringLiteral("PRODUTO"), p2), expected);

    chooseClassAndCollection(QStringLiteral("2"), QStringLiteral("VERAO"));
    type(window.COD_DA_FABRICA, QStringLiteral("P3"));
    // P3 is saved right after P2 was changed. A weight of 0.75, a balance of 12.125 or a supplier
    // code F-77 in its row would mean that values of the picked product had stayed behind.
    window.BitBtn2->click();
    const QStringList p3 = f.storedRow(QStringLiteral("PRODUTO"), {{QStringLiteral("COD_LINHA"), 1},
                                                                 {QStringLiteral("COD_CLASSE"), 2},
                                                                 {QStringLiteral("SEQ_USUARIO"), 3}});
    for (const char *column : {"UNIDADE=..", "COD_BARRA=..", "DESCRICAO=..", "EMBALAGEM1=..", "LINHA=VERAO", "ATIVADO=0",
                               "LANPORREF=0", "ESTOQUE=0", "PESO=0", "COD_DO_FORNECEDOR=P3"})
        EXPECT_TRUE(p3.contains(QString::fromUtf8(column))) << column << " in " << p3.join(QLatin1Char(' ')).toStdString();
    EXPECT_TRUE(f.notices.notices.isEmpty()) << f.notices.notices.join(QLatin1Char('|')).toStdString();
}

// B1 has the same class, collection and sequence as A1 and differs only in the manufacturer, so it
// shows whether the deletes respect the full key.
TEST_F(ProductWindowTest, DeletingOneOrAllOfTheList)
{
    insertProduct(f, {1, 2, 1}, QStringLiteral("A1"), QStringLiteral("VERAO"));
    insertProduct(f, {1, 2, 2}, QStringLiteral("A2"), QStringLiteral("VERAO"));
    insertProduct(f, {1, 2, 3}, QStringLiteral("A3"), QStringLiteral("VERAO"));
    insertProduct(f, {4, 2, 1}, QStringLiteral("B1"), QStringLiteral("VERAO"));
    chooseClassAndCollection(QStringLiteral("2"), QStringLiteral("VERAO"));
    ASSERT_EQ(listedCodes().size(), 3);

    // The question is still asked and recorded, but a No leaves all four products.
    answer = Answer::No;
    window.SpeedButton12->click();
    EXPECT_EQ(f.count(QStringLiteral("PRODUTO")), 4);

    answer = Answer::Yes;
    f.dm().QPro.first();
    window.SpeedButton12->click();
    // Index 1, because the question refused above is at index 0.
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
    // Whatever is hidden or disabled during the deletion must be back afterwards, or the window
    // could not be used further.
    EXPECT_FALSE(window.DBGrid1->isHidden());
    EXPECT_TRUE(window.SpeedButton8->isEnabled());
    EXPECT_TRUE(listedCodes().isEmpty());

    // A title click changes the titles, not the order.
    window.DBGrid1TitleClick(ProdutoGradeModel::kDescricao);
    EXPECT_EQ(window.gradeModel().headerData(0, Qt::Horizontal).toString(), QStringLiteral("Código *"));
    EXPECT_EQ(window.gradeModel().headerData(1, Qt::Horizontal).toString(), QStringLiteral("DESCRIÇÃO"));
}

// The consultation window passes its choice through the shared query QPro: open means that the
// current product was picked, closed means that nothing was.
TEST_F(ProductWindowTest, ConsultaLoadsThePickedProductOfAnyManufacturer)
{
    insertProduct(f, {6, 2, 4}, QStringLiteral("B4"), QStringLiteral("INVERNO"));
    bool pick = false;
    // The opener refers to the local pick, so changing that variable changes what the next click
    // brings without registering again.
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
    // Nothing was picked, so the window stays in the state for a new product.
    EXPECT_EQ(window.Cond, 0);

    pick = true;
    window.SpeedButton2->click();
    // The registration would outlive this test and keep references to pick and the fixture, so an
    // empty opener replaces it.
    registerWindow(33, WindowOpener());
    // All parts of the key come from the picked row: manufacturer 6 replaces the window's 1, and
    // SeqPro takes the 4.
    EXPECT_EQ(window.Cond, 1);
    EXPECT_EQ(window.CodigoRepN->text(), QStringLiteral("6"));
    EXPECT_EQ(window.CodCla->text(), QStringLiteral("2"));
    EXPECT_EQ(window.Colecao->text(), QStringLiteral("INVERNO"));
    EXPECT_EQ(window.COD_DA_FABRICA->text(), QStringLiteral("B4"));
    EXPECT_EQ(window.SeqPro, 4);
    EXPECT_EQ(listedCodes(), QStringList{QStringLiteral("B4")}) << "the list shows the product's manufacturer";
}
