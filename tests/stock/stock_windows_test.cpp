// The stock entry and lot maintenance windows driven through their widgets.
#include "stock/lot_window_097.h"
#include "stock/stock_entry_window_096.h"
#include "tests/stock/stock_fixture.h"
#include "tests/user_input.h"
#include "tests/window_driver.h"

#include "catalogue/catalogue_layout.h"
#include "data/dmtab.h"
#include "platform/question_dialog.h"
#include "ui/template/window_catalog.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>

#include <gtest/gtest.h>

using namespace repquib;
using namespace repquib::testing;

namespace {

class StockWindowTest : public ::testing::Test, public WindowDriver {
protected:
    void SetUp() override
    {
        p1 = f.addProduct(5, 1, QStringLiteral("P1"), 10.0, 1);
        p1Other = f.addProduct(6, 1, QStringLiteral("P1"), 50.0, 3);
        f.addProduct(6, 2, QStringLiteral("P6"), 5.0, 3);
        setQuestionHandler([this](const QString &text, bool) {
            questions << text;
            return Answer::Yes;
        });
    }
    void TearDown() override { setQuestionHandler({}); }

    // Types into the field that has the focus, replacing its text, and leaves it with Enter.
    static void typeHere(QWidget &window, const QString &typed)
    {
        settle(window);
        auto *field = qobject_cast<QLineEdit *>(QApplication::focusWidget());
        ASSERT_NE(field, nullptr);
        field->selectAll();
        QTest::keyClicks(field, typed);
        QTest::keyClick(field, Qt::Key_Return);
        settle(window);
    }
    static QString focused()
    {
        return QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : QString();
    }
    int lines() const { return f.mainValue(QStringLiteral("select count(*) from MOVESTE")).toInt(); }

    StockFixture f;
    ProductKey p1;
    ProductKey p1Other;
    QStringList questions;
};

// The header of supplier 5's invoice NF10 of 02/03/2026, opened through its fields.
void openInvoice(TRepForDet096 &w, const QString &nota = QStringLiteral("nf10"))
{
    WindowDriver::typeAndEnter(w, "CodForN", QStringLiteral("5"));
    EXPECT_EQ(w.LR->text(), QStringLiteral("FORNECEDOR CINCO"));
    EXPECT_TRUE(w.NotaFiscal->hasFocus());
    WindowDriver::typeAndEnter(w, "NotaFiscal", nota);
    EXPECT_TRUE(w.DataMovimento->hasFocus());
    WindowDriver::typeAndEnter(w, "DataMovimento", QStringLiteral("02032026"));
}

// Saves what the window shows when REPQUIB_SCREENSHOTS names a folder.
void screenshot(QWidget &window, const char *name)
{
    const QString folder = qEnvironmentVariable("REPQUIB_SCREENSHOTS");
    if (!folder.isEmpty())
        window.grab().save(QDir(folder).filePath(QString::fromLatin1(name) + QStringLiteral(".png")));
}

} // namespace

TEST_F(StockWindowTest, AnInvoiceIsEnteredLineByLineAndEffectuated)
{
    TRepForDet096 w(f.dm());
    RegistrationFixture::showActive(&w);
    settle(w);
    EXPECT_TRUE(w.CodForN->hasFocus());
    openInvoice(w);
    EXPECT_EQ(questions, QStringList{QStringLiteral("Deseja criar novo movimento ")});
    EXPECT_EQ(f.mainValue(QStringLiteral("select DATAMOVIMENTO from MOVESTECAB where NOTAFISCAL = 'NF10' "
                                         "and CODIGOFORNECEDOR = 5")).toDate(),
              QDate(2026, 3, 2));
    EXPECT_EQ(focused(), QStringLiteral("CodigoProduto"));

    // The supplier's own product, with its prices, and the stock of its code: its 10 and the
    // 50 of supplier 6's product of the same code.
    typeHere(w, QStringLiteral("p1"));
    EXPECT_EQ(w.LP->text(), QStringLiteral("PRODUTO P1   ESTOQUE: 60,00"));
    EXPECT_EQ(w.PrecoVenda->text(), QStringLiteral("1,00"));
    EXPECT_EQ(focused(), QStringLiteral("Quantidade"));
    typeHere(w, QStringLiteral("2,5"));
    typeHere(w, QStringLiteral("10"));
    EXPECT_EQ(w.PrecoCompra->text(), QStringLiteral("10,00"));
    typeHere(w, QStringLiteral("1.234,5"));
    EXPECT_EQ(w.PrecoVenda->text(), QStringLiteral("1.234,50"));
    typeHere(w, QStringLiteral("15"));
    EXPECT_EQ(focused(), QStringLiteral("Lote"));
    typeHere(w, QStringLiteral("a1"));
    EXPECT_EQ(focused(), QStringLiteral("DatLot")) << "a new lot asks for its expiry date";
    EXPECT_EQ(w.DatLot->text(), QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy")));
    typeHere(w, QStringLiteral("31012027"));
    EXPECT_EQ(focused(), QStringLiteral("GravaReg"));
    w.GravaReg->click();
    settle(w);
    EXPECT_TRUE(f.notices.notices.isEmpty()) << f.notices.notices.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(lines(), 1);
    EXPECT_EQ(w.DBGMovEstE->model()->rowCount(), 1);
    EXPECT_EQ(w.DBGMovEstE->model()->index(0, 3).data().toString(), QStringLiteral("15,00"));
    EXPECT_DOUBLE_EQ(f.lotStock(5, QStringLiteral("A1"), QStringLiteral("P1")).toDouble(), 2.5);
    EXPECT_TRUE(w.CodigoProduto->hasFocus());
    EXPECT_TRUE(w.Quantidade->text().isEmpty()) << "ready for the next product";

    // Only supplier 6 has P6: the code loads no product, and GRAVA then writes nothing.
    typeHere(w, QStringLiteral("p6"));
    EXPECT_EQ(f.notices.notices.value(0), QStringLiteral("Produto não encontrado!!!"));
    EXPECT_TRUE(w.CodigoProduto->hasFocus());
    w.Quantidade->setText(QStringLiteral("1"));
    w.Lote->setText(QStringLiteral("A9"));
    w.DatLot->setText(QStringLiteral("31/01/2027"));
    for (QLineEdit *price : {w.PrecoCompra, w.PrecoVenda, w.PrecoMinimo})
        price->setText(QStringLiteral("1"));
    w.GravaReg->click();
    settle(w);
    EXPECT_EQ(f.notices.notices.value(1), QStringLiteral("Produto não encontrado!!!"));
    EXPECT_EQ(lines(), 1);
    EXPECT_EQ(f.count(QStringLiteral("LOTE")), 1);

    w.EfetivaMovN->click();
    settle(w);
    EXPECT_EQ(f.notices.notices.value(2), QStringLiteral("MOVIMENTO EFETIVADO!!"));
    EXPECT_DOUBLE_EQ(f.stock(p1).toDouble(), 12.5);
    EXPECT_DOUBLE_EQ(f.price(p1, "PRECO_VENDA"), 1234.5);
    EXPECT_DOUBLE_EQ(f.stock(p1Other).toDouble(), 50) << "the other supplier's product of the same code";
    EXPECT_TRUE(w.CodForN->hasFocus());
    EXPECT_TRUE(w.NotaFiscal->text().isEmpty()) << "back at the start";

    // With the mouse the header fields can name the effectuated invoice again: neither a
    // second effectuation nor a new line gets through.
    w.CodForN->setText(QStringLiteral("5"));
    w.NotaFiscal->setText(QStringLiteral("NF10"));
    w.EfetivaMovN->click();
    settle(w);
    EXPECT_EQ(f.notices.notices.value(3), QStringLiteral("NOTA JÁ EFETIVADA - NADA FOI ALTERADO"));
    EXPECT_DOUBLE_EQ(f.stock(p1).toDouble(), 12.5);
    typeAndEnter(w, "CodigoProduto", QStringLiteral("P1"));
    typeHere(w, QStringLiteral("3"));
    typeHere(w, QStringLiteral("1"));
    typeHere(w, QStringLiteral("1"));
    typeHere(w, QStringLiteral("1"));
    typeHere(w, QStringLiteral("A1"));
    EXPECT_EQ(focused(), QStringLiteral("GravaReg")) << "the supplier's lot A1 keeps its date";
    EXPECT_EQ(w.DatLot->text(), QStringLiteral("31/01/2027"));
    w.GravaReg->click();
    settle(w);
    EXPECT_EQ(f.notices.notices.value(4), QStringLiteral("NOTA JÁ EFETIVADA - NADA FOI ALTERADO"));
    EXPECT_EQ(lines(), 1);
    EXPECT_DOUBLE_EQ(f.lotStock(5, QStringLiteral("A1"), QStringLiteral("P1")).toDouble(), 2.5);

    // Opened again through its date, the invoice is reopened and shows its stored date.
    w.CodForN->setFocus(Qt::OtherFocusReason);
    settle(w);
    openInvoice(w, QStringLiteral("NF10"));
    EXPECT_EQ(f.notices.notices.value(5),
              QStringLiteral("NOTA JÁ LANÇADA - VOU REABRIR A NOTA E VC DEVERÁ EFETIVA-LA NOVAMENTE"));
    EXPECT_EQ(questions.size(), 1) << "an existing invoice asks nothing";
    EXPECT_DOUBLE_EQ(f.stock(p1).toDouble(), 10);
    EXPECT_EQ(w.DataMovimento->text(), QStringLiteral("02/03/2026"));
    EXPECT_EQ(w.DBGMovEstE->model()->rowCount(), 1);
}

// The lot number is looked up among the invoice's supplier's lots only.
TEST_F(StockWindowTest, TheFieldsKeepTheirPlacesWhenTheProductsNameTakesTwoLines)
{
    TRepForDet096 w(f.dm());
    RegistrationFixture::showActive(&w);
    w.resize(1366, 768);
    settle(w);
    openInvoice(w);
    const auto placeOf = [&w](QWidget *field) { return field->mapTo(&w, QPoint(0, 0)); };
    const auto linesOf = [](const QLabel *label) {
        const QRect wrapped = label->fontMetrics().boundingRect(label->contentsRect(), Qt::TextWordWrap, label->text());
        return wrapped.height() / label->fontMetrics().lineSpacing();
    };

    typeHere(w, QStringLiteral("p1"));
    ASSERT_EQ(linesOf(w.LP), 1) << w.LP->text().toStdString();
    const QPoint quantidade = placeOf(w.Quantidade);
    const QPoint precoCompra = placeOf(w.PrecoCompra);

    // Names long enough for a second line, and for a third (how long depends on the fonts):
    // two lines show, and nothing below moves.
    QString name = w.LP->text();
    for (int lines : {2, 3}) {
        while (linesOf(w.LP) < lines)
            w.LP->setText(name += QStringLiteral(" SANDALIA"));
        settle(w);
        EXPECT_EQ(placeOf(w.Quantidade), quantidade) << lines << " lines";
        EXPECT_EQ(placeOf(w.PrecoCompra), precoCompra) << lines << " lines";
        EXPECT_GE(w.LP->contentsRect().height(), 2 * w.LP->fontMetrics().lineSpacing());
        // Two lines show whole; a third is not cut off in silence: the second line ends in
        // an ellipsis, and the name shows whole under the pointer.
        const auto *label = dynamic_cast<const RotuloDuasLinhas *>(w.LP);
        ASSERT_NE(label, nullptr);
        const QStringList shown = label->linhasMostradas();
        ASSERT_EQ(shown.size(), 2);
        EXPECT_EQ(label->cortado(), lines == 3);
        EXPECT_EQ(shown.back().endsWith(QChar(0x2026)), lines == 3) << shown.back().toStdString();
        EXPECT_TRUE(name.simplified().startsWith(shown.join(QLatin1Char(' ')).chopped(lines == 3 ? 1 : 0).simplified()))
            << shown.join(QLatin1Char('|')).toStdString();
        screenshot(w, lines == 2 ? "stock_entry_096_two_lines" : "stock_entry_096_three_lines");
    }
}

TEST_F(StockWindowTest, TheLotLookupUsesTheInvoicesSupplier)
{
    f.insert(QStringLiteral("LOTE"), {{QStringLiteral("ID"), 1}, {QStringLiteral("CODIGOFORNECEDOR"), 1},
                                      {QStringLiteral("LOTE"), QStringLiteral("L9")},
                                      {QStringLiteral("DATAVENCIMENTO"), QDate(2030, 1, 1)},
                                      {QStringLiteral("ESTOQUE"), 4}, {QStringLiteral("CODPRO"), QStringLiteral("P1")},
                                      {QStringLiteral("NOTAFISCAL"), QStringLiteral("X")}});
    TRepForDet096 w(f.dm());
    RegistrationFixture::showActive(&w);
    openInvoice(w);
    typeHere(w, QStringLiteral("P1"));
    for (const char *typed : {"1", "1", "1", "1", "L9"})
        typeHere(w, QString::fromLatin1(typed));
    EXPECT_EQ(focused(), QStringLiteral("DatLot"));
    EXPECT_FALSE(w.DatLot->isReadOnly());
    EXPECT_EQ(w.DatLot->text(), QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy")));
    typeHere(w, QStringLiteral("01012028"));
    w.GravaReg->click();
    settle(w);
    EXPECT_EQ(f.mainValue(QStringLiteral("select DATAVENCIMENTO from LOTE where CODIGOFORNECEDOR = 5")).toDate(),
              QDate(2028, 1, 1));
    EXPECT_DOUBLE_EQ(f.lotStock(1, QStringLiteral("L9"), QStringLiteral("P1")).toDouble(), 4)
        << "supplier 1's lot stays as it was";
}

// F2 in the product field offers the supplier's products and loads the one picked.
TEST_F(StockWindowTest, F2PicksAProductOfTheInvoicesSupplier)
{
    QList<QVariantMap> asked;
    bool pick = true;
    registerWindow(33, WindowOpener([this, &asked, &pick](const QVariantMap &inputs) {
                       asked << inputs;
                       SharedQuery &q = f.dm().QPro;
                       q.setSql(QStringLiteral("select * from PRODUTO where COD_LINHA = 5"));
                       q.open();
                       if (!pick)
                           q.close();
                       return QVariantMap();
                   }));
    TRepForDet096 w(f.dm());
    RegistrationFixture::showActive(&w);
    openInvoice(w);
    ASSERT_TRUE(w.CodigoProduto->hasFocus());
    QTest::keyClick(w.CodigoProduto, Qt::Key_F2);
    settle(w);
    ASSERT_EQ(asked.size(), 1);
    EXPECT_EQ(asked.front().value(QStringLiteral("FilRepTra")).toInt(), 5);
    EXPECT_EQ(w.CodigoProduto->text(), QStringLiteral("P1"));
    EXPECT_EQ(w.LP->text(), QStringLiteral("PRODUTO P1   ESTOQUE: 60,00"));
    EXPECT_EQ(w.PrecoCompra->text(), QStringLiteral("1,00"));

    // Nothing picked: the focus stays in the product field and nothing is loaded.
    pick = false;
    w.CodigoProduto->clear();
    w.F2Pro->click();
    settle(w);
    EXPECT_TRUE(w.CodigoProduto->hasFocus());
    EXPECT_TRUE(w.CodigoProduto->text().isEmpty());
    EXPECT_TRUE(f.notices.notices.isEmpty());
    registerWindow(33, WindowOpener());
}

TEST_F(StockWindowTest, TheInvoiceListFindsSelectsAndDeletesInvoices)
{
    TRepForDet096 w(f.dm());
    RegistrationFixture::showActive(&w);
    openInvoice(w);
    w.CodForN->setFocus(Qt::OtherFocusReason);
    openInvoice(w, QStringLiteral("NF11"));
    EXPECT_TRUE(w.Tela2->isHidden());

    w.SpeedButton2->click();
    settle(w);
    EXPECT_FALSE(w.Tela2->isHidden());
    EXPECT_EQ(w.DBGrid1->model()->rowCount(), 2);
    EXPECT_EQ(w.DBGrid1->model()->index(0, 1).data().toString(), QStringLiteral("02/03/2026"));
    w.DataIni->setText(QStringLiteral("03/03/2026"));
    w.DataFin->setText(QStringLiteral("31/12/2026"));
    w.Pesquisa->click();
    settle(w);
    EXPECT_EQ(w.DBGrid1->model()->rowCount(), 0);
    w.DataIni->setText(QStringLiteral("02/03/2026"));
    w.Pesquisa->click();
    settle(w);
    EXPECT_EQ(w.DBGrid1->model()->rowCount(), 2) << "both ends included";

    w.DBGrid1->setCurrentIndex(w.DBGrid1->model()->index(1, 0));
    w.SpeedButton4->click();
    settle(w);
    EXPECT_TRUE(w.Tela2->isHidden());
    EXPECT_EQ(w.NotaFiscal->text(), QStringLiteral("NF11"));
    EXPECT_EQ(w.CodForN->text(), QStringLiteral("5"));
    EXPECT_TRUE(w.NotaFiscal->hasFocus());

    w.SpeedButton2->click();
    settle(w);
    w.SpeedButton6->click();
    settle(w);
    EXPECT_EQ(f.notices.notices, QStringList{QStringLiteral("REGISTRO CABEÇALHO NOTA  ELIMINADO!!")});
    EXPECT_EQ(f.count(QStringLiteral("MOVESTECAB")), 1);
    EXPECT_EQ(w.DBGrid1->model()->rowCount(), 1);

    // Deleted on another computer meanwhile: the notice says that nothing was deleted.
    f.runMain(QStringLiteral("delete from MOVESTECAB"));
    w.SpeedButton6->click();
    settle(w);
    EXPECT_EQ(f.notices.notices.value(1), QStringLiteral("NOTA NÃO ENCONTRADA - NADA FOI ALTERADO"));
    EXPECT_EQ(w.DBGrid1->model()->rowCount(), 0);
}

// GRAVA saves no line without its invoice's header: it asks to make it, and No refuses
// the line naming why.
TEST_F(StockWindowTest, GravaMakesTheMissingHeaderAfterTheQuestionOrSavesNothing)
{
    TRepForDet096 w(f.dm());
    RegistrationFixture::showActive(&w);
    openInvoice(w);
    questions.clear();
    // With the mouse the invoice number is changed to one without a header.
    w.NotaFiscal->setText(QStringLiteral("NF20"));
    typeAndEnter(w, "CodigoProduto", QStringLiteral("P1"));
    for (const char *typed : {"4", "1", "1", "1", "A1", "31012027"})
        typeHere(w, QString::fromLatin1(typed));
    ASSERT_EQ(focused(), QStringLiteral("GravaReg"));

    Answer answer = Answer::No;
    setQuestionHandler([this, &answer](const QString &text, bool) {
        questions << text;
        return answer;
    });
    w.GravaReg->click();
    settle(w);
    EXPECT_EQ(questions, QStringList{QStringLiteral("Deseja criar novo movimento ")});
    EXPECT_EQ(f.notices.notices,
              QStringList{QStringLiteral("REGISTRO NÃO GRAVADO: NÃO HÁ MOVIMENTO DA NOTA NF20 DO FORNECEDOR 5")});
    EXPECT_EQ(lines(), 0);
    EXPECT_EQ(f.count(QStringLiteral("LOTE")), 0);
    EXPECT_TRUE(w.NotaFiscal->hasFocus());

    // Yes makes the header with the movement date and saves the line, which "Efetiva a
    // nota" then finds.
    answer = Answer::Yes;
    w.GravaReg->click();
    settle(w);
    EXPECT_EQ(f.mainValue(QStringLiteral("select DATAMOVIMENTO from MOVESTECAB where NOTAFISCAL = 'NF20'")).toDate(),
              QDate(2026, 3, 2));
    EXPECT_EQ(lines(), 1);
    EXPECT_DOUBLE_EQ(f.lotStock(5, QStringLiteral("A1"), QStringLiteral("P1")).toDouble(), 4);
    w.EfetivaMovN->click();
    settle(w);
    EXPECT_EQ(f.notices.notices.value(1), QStringLiteral("MOVIMENTO EFETIVADO!!"));
    EXPECT_DOUBLE_EQ(f.stock(p1).toDouble(), 14);
}

TEST_F(StockWindowTest, ALotIsAddedAndChangedWithItsDecimals)
{
    TRepForDet097 w(f.dm());
    RegistrationFixture::showActive(&w);
    settle(w);
    EXPECT_TRUE(w.Codfor->hasFocus());
    typeHere(w, QStringLiteral("5"));
    EXPECT_EQ(w.LR->text(), QStringLiteral("FORNECEDOR CINCO"));
    EXPECT_EQ(focused(), QStringLiteral("Lote"));
    typeHere(w, QStringLiteral("l1"));
    typeHere(w, QStringLiteral("nf1"));
    typeHere(w, QStringLiteral("p1"));
    EXPECT_EQ(w.Status->text(), QStringLiteral("INCLUINDO"));
    EXPECT_EQ(w.LP->text(), QStringLiteral("PRODUTO P1 - ESTOQUE: 60,00")) << "the code's, over both suppliers";
    EXPECT_EQ(focused(), QStringLiteral("DataVencimento"));
    typeHere(w, QStringLiteral("31122027"));
    typeHere(w, QStringLiteral("1"));
    EXPECT_EQ(focused(), QStringLiteral("BitBtn2"));
    w.BitBtn2->click();
    settle(w);
    EXPECT_TRUE(f.notices.notices.isEmpty()) << f.notices.notices.join(QLatin1Char('|')).toStdString();
    EXPECT_DOUBLE_EQ(f.lotStock(5, QStringLiteral("L1"), QStringLiteral("P1")).toDouble(), 1);
    EXPECT_TRUE(w.CodigoProduto->hasFocus()) << "ready for the next product of the lot";
    EXPECT_DOUBLE_EQ(f.stock(p1).toDouble(), 10) << "without the tick the product keeps its stock";

    // Found again through the product, the lot is changed to 2,7 and the code's stock with it:
    // the product keeps 2,7 less the 50 of supplier 6's.
    typeHere(w, QStringLiteral("P1"));
    EXPECT_EQ(w.Status->text(), QStringLiteral("ALTERANDO"));
    EXPECT_EQ(w.DataVencimento->text(), QStringLiteral("31/12/2027"));
    typeHere(w, QStringLiteral("31122027"));
    typeHere(w, QStringLiteral("2,7"));
    w.AltEstPro->setChecked(true);
    w.BitBtn2->click();
    settle(w);
    EXPECT_EQ(f.count(QStringLiteral("LOTE")), 1);
    EXPECT_DOUBLE_EQ(f.lotStock(5, QStringLiteral("L1"), QStringLiteral("P1")).toDouble(), 2.7);
    EXPECT_DOUBLE_EQ(f.stock(p1).toDouble(), -47.3);
    EXPECT_DOUBLE_EQ(f.stock(p1Other).toDouble(), 50) << "supplier 6's product of the same code";
    EXPECT_EQ(w.LP->text(), QStringLiteral("PRODUTO P1 - ESTOQUE: 2,70"));

    // It shows 2,7, not 3, and saving it unedited keeps 2,7.
    typeHere(w, QStringLiteral("P1"));
    EXPECT_EQ(w.EstLot->text(), QStringLiteral("2,7"));
    w.BitBtn2->click();
    settle(w);
    EXPECT_DOUBLE_EQ(f.lotStock(5, QStringLiteral("L1"), QStringLiteral("P1")).toDouble(), 2.7);

    // Picked from the list and deleted.
    ASSERT_EQ(w.DBGrid1->model()->rowCount(), 1);
    w.SpeedButton1->click();
    settle(w);
    EXPECT_EQ(w.EstLot->text(), QStringLiteral("2,7"));
    EXPECT_EQ(w.NotaFiscal->text(), QStringLiteral("NF1"));
    EXPECT_TRUE(w.NotaFiscal->hasFocus());
    w.SpeedButton12->click();
    settle(w);
    EXPECT_EQ(f.notices.notices, QStringList{QStringLiteral("Registro Excluído")});
    EXPECT_EQ(f.count(QStringLiteral("LOTE")), 0);
    EXPECT_DOUBLE_EQ(f.stock(p1).toDouble(), -47.3) << "a delete leaves the product";
}

// The code's stock of three places shows them in the stock entry and the lot maintenance:
// 2,125 and supplier 6's 50.
TEST_F(StockWindowTest, TheCodesStockShowsThePlacesItHolds)
{
    f.runMaster(QStringLiteral("update PRODUTO set ESTOQUE = 2.125 where COD_LINHA = 5 and COD_DA_FABRICA = 'P1'"));
    TRepForDet096 entry(f.dm());
    RegistrationFixture::showActive(&entry);
    settle(entry);
    openInvoice(entry);
    typeHere(entry, QStringLiteral("p1"));
    EXPECT_EQ(entry.LP->text(), QStringLiteral("PRODUTO P1   ESTOQUE: 52,125"));
    entry.close();

    TRepForDet097 lots(f.dm());
    RegistrationFixture::showActive(&lots);
    settle(lots);
    for (const char *typed : {"5", "l1", "nf1", "p1"})
        typeHere(lots, QString::fromLatin1(typed));
    EXPECT_EQ(lots.LP->text(), QStringLiteral("PRODUTO P1 - ESTOQUE: 52,125"));
}

// The product shown is the one whose stock a ticked save sets; a save that sets none says so.
TEST_F(StockWindowTest, ATickedSaveThatChangesNoProductSaysSo)
{
    TRepForDet097 w(f.dm());
    RegistrationFixture::showActive(&w);
    settle(w);
    w.AltEstPro->setChecked(true);
    // Supplier 6's own P1 is shown and changed, not supplier 5's; the stock shown is the code's.
    typeHere(w, QStringLiteral("6"));
    typeHere(w, QStringLiteral("l1"));
    typeHere(w, QStringLiteral("nf1"));
    typeHere(w, QStringLiteral("p1"));
    EXPECT_EQ(w.LP->text(), QStringLiteral("PRODUTO P1 - ESTOQUE: 60,00"));
    typeHere(w, QStringLiteral("31122027"));
    typeHere(w, QStringLiteral("4"));
    w.BitBtn2->click();
    settle(w);
    EXPECT_TRUE(f.notices.notices.isEmpty()) << f.notices.notices.join(QLatin1Char('|')).toStdString();
    EXPECT_DOUBLE_EQ(f.stock(p1Other).toDouble(), -6) << "4 less the 10 of supplier 5's";
    EXPECT_DOUBLE_EQ(f.stock(p1).toDouble(), 10);
    EXPECT_EQ(w.LP->text(), QStringLiteral("PRODUTO P1 - ESTOQUE: 4,00"));

    // All manufacturers (0): no product is the lot's, none is shown, and the save says so.
    w.Codfor->setFocus(Qt::OtherFocusReason);
    typeHere(w, QStringLiteral("0"));
    typeHere(w, QStringLiteral("l2"));
    typeHere(w, QStringLiteral("nf2"));
    typeHere(w, QStringLiteral("p1"));
    EXPECT_EQ(f.notices.notices, QStringList{QStringLiteral("Produto não encontrado!!!")});
    EXPECT_TRUE(w.LP->text().isEmpty());
    w.DataVencimento->setText(QStringLiteral("31/12/2027"));
    w.EstLot->setText(QStringLiteral("9"));
    w.BitBtn2->click();
    settle(w);
    EXPECT_EQ(f.notices.notices.value(1), QStringLiteral("LOTE GRAVADO, MAS O ESTOQUE DE NENHUM PRODUTO FOI ALTERADO: "
                                                         "O FORNECEDOR 0 NÃO TEM O PRODUTO P1"));
    EXPECT_DOUBLE_EQ(f.lotStock(0, QStringLiteral("L2"), QStringLiteral("P1")).toDouble(), 9);
    EXPECT_DOUBLE_EQ(f.stock(p1).toDouble(), 10);
    EXPECT_DOUBLE_EQ(f.stock(p1Other).toDouble(), -6);
}

// No quantity, refused as the user tabs on, with the price typed at once: the price goes where the
// user tabbed to, never into the refused quantity.
TEST_F(StockWindowTest, KeysTypedAfterARefusedQuantityGoWhereTheUserTabbedTo)
{
    TRepForDet096 w(f.dm());
    RegistrationFixture::showActive(&w);
    settle(w);
    openInvoice(w);
    typeHere(w, QStringLiteral("p1"));
    ASSERT_EQ(focused(), QStringLiteral("Quantidade"));
    f.notices.closes = false; // the user answers the notice here
    ASSERT_TRUE(w.Quantidade->text().isEmpty());
    OnNextNotice notice([] { typeAsUser(QStringLiteral("12")); });
    keyAsUser(Qt::Key_Tab);
    settle(w);
    EXPECT_EQ(f.notices.notices, QStringList{QStringLiteral("QUANTIDADE INVÁLIDA")});
    EXPECT_EQ(w.Quantidade->text(), QString());
    EXPECT_EQ(w.PrecoCompra->text(), QStringLiteral("12"));
    EXPECT_EQ(focused(), QStringLiteral("Quantidade")) << "the refused quantity keeps the keyboard";
}
