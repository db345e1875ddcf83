// The price, colour and size windows of a product, opened with QPro on the product.
#include "catalogue/colour_window_035.h"
#include "catalogue/price_window_034.h"
#include "catalogue/product_record.h"
#include "catalogue/size_window_036.h"
#include "data/shared_query.h"
#include "tests/catalogue/catalogue_rows.h"
#include "ui/template/include_hint.h"

#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTableView>
#include <QTest>

#include <gtest/gtest.h>

using namespace repquib;
using namespace repquib::testing;

namespace {

class AssociationWindowsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        insertProduct(f, key, QStringLiteral("A1"));
        insertProduct(f, other, QStringLiteral("A2"));
        ProdutoStore store(f.dm());
        store.abreDaRepresentada(1);
        ASSERT_TRUE(store.localiza(key));
    }
    void type(QWidget *window, QLineEdit *edit, const QString &text)
    {
        if (!window->isActiveWindow())
            RegistrationFixture::showActive(window);
        edit->setFocus();
        edit->clear();
        QTest::keyClicks(edit, text);
        QTest::keyClick(edit, Qt::Key_Return);
    }
    QStringList values(const QString &sql)
    {
        SharedQuery &q = f.dm().QTransf;
        q.setSql(sql);
        q.open();
        QStringList list;
        for (int row = 0; row < q.recordCount(); ++row)
            list << q.text(row, 0);
        return list;
    }

    RegistrationFixture f;
    const ChaveProduto key{1, 2, 1};
    const ChaveProduto other{1, 2, 2};
};

} // namespace

TEST_F(AssociationWindowsTest, PricesAreKeptOnePerReference)
{
    TRepForDet034 window(f.dm());
    RegistrationFixture::showActive(&window);
    EXPECT_EQ(f.dm().QPrePro.recordCount(), 1) << "the product's own price";

    type(&window, window.Referencia, QStringLiteral("atacado"));
    type(&window, window.Preco, QStringLiteral("1234,5"));
    EXPECT_EQ(window.Preco->text(), QStringLiteral("1.234,50"));
    window.BitBtn2->click();
    type(&window, window.Referencia, QStringLiteral("ATACADO"));
    EXPECT_EQ(window.Preco->text(), QStringLiteral("1.234,50")) << "the stored price is shown";
    type(&window, window.Preco, QStringLiteral("99"));
    window.BitBtn2->click();
    EXPECT_EQ(values(QStringLiteral("select cast(PRECO as numeric(18,2)) from PREPRO where REFERENCIA = 'ATACADO'")),
              QStringList{QStringLiteral("99")});
    EXPECT_EQ(values(QStringLiteral("select REFERENCIA from PREPRO where SEQ = 2")), QStringList{QStringLiteral("R1")})
        << "the other product's prices stay";

    f.dm().QPrePro.close();
    window.SpeedButton12->click();
    EXPECT_EQ(values(QStringLiteral("select count(*) from PREPRO")), QStringList{QStringLiteral("3")})
        << "nothing listed: nothing deleted";
}

TEST_F(AssociationWindowsTest, ColoursAreAddedRenamedAndPickedFromTheRegisteredOnes)
{
    f.insert(QStringLiteral("COR"), {{QStringLiteral("CODIGO"), 1}, {QStringLiteral("REP"), 0}, {QStringLiteral("DESCRICAO"), QStringLiteral("BRANCO")}});
    f.insert(QStringLiteral("COR"), {{QStringLiteral("CODIGO"), 2}, {QStringLiteral("REP"), 7}, {QStringLiteral("DESCRICAO"), QStringLiteral("OUTRA")}});
    TRepForDet035 window(f.dm());
    RegistrationFixture::showActive(&window);
    ASSERT_TRUE(window.Codigo->hasFocus());

    // INC with an empty name: a colour named "..".
    QTest::keyClick(window.Codigo, Qt::Key_Return);
    EXPECT_EQ(window.Codigo->text(), QStringLiteral("INC"));
    window.BitBtn2->click();
    EXPECT_EQ(values(QStringLiteral("select DESCRICAO from CORPRO where SEQUENCIA = 1 and SEQUENCIACOR = 2")),
              QStringList{QStringLiteral("..")});

    // A number the product lacks: reported, and a save afterwards changes nothing.
    type(&window, window.Codigo, QStringLiteral("9"));
    EXPECT_EQ(f.notices.notices, QStringList{codeMissingNotice(QStringLiteral("Código Inexiste"))});
    window.Descricao->setText(QStringLiteral("X"));
    window.BitBtn2->click();
    EXPECT_EQ(f.notices.notices.value(1), QStringLiteral("Nada foi gravado: o produto não tem a côr 9."));
    EXPECT_EQ(values(QStringLiteral("select count(*) from CORPRO")), QStringList{QStringLiteral("3")});

    // The pick list offers the colours of all manufacturers, and the pick can be edited.
    type(&window, window.Codigo, QStringLiteral("2"));
    EXPECT_EQ(window.Descricao->text(), QString()) << "stored as \"..\", shown empty";
    window.MostraCores();
    ASSERT_EQ(window.LBCON->count(), 1);
    window.LBCON->setCurrentRow(0);
    window.EscolheCor();
    EXPECT_EQ(window.Descricao->text(), QStringLiteral("BRANCO"));
    window.BitBtn2->click();
    EXPECT_EQ(values(QStringLiteral("select DESCRICAO from CORPRO where SEQUENCIA = 1 order by SEQUENCIACOR")),
              (QStringList{QStringLiteral("AZUL"), QStringLiteral("BRANCO")}));
}

TEST_F(AssociationWindowsTest, SizesComeFromTheChosenGrid)
{
    for (int seq : {1, 2}) {
        QVariantMap row{{QStringLiteral("CODIGOREP"), 1}, {QStringLiteral("SEQ"), seq}};
        for (int i = 1; i <= 20; ++i)
            row.insert(QStringLiteral("T%1").arg(i), i <= seq + 1 ? QStringLiteral("S%1").arg(i) : QStringLiteral("."));
        f.insert(QStringLiteral("REPTAM"), row);
    }
    TRepForDet036 window(f.dm());
    RegistrationFixture::showActive(&window);
    EXPECT_EQ(f.dm().QRepTam.asInteger(QStringLiteral("SEQ")), 2) << "the last grid is current";
    window.SpeedButton1->click();
    EXPECT_EQ(values(QStringLiteral("select TAMANHO from TAMPRO where SEQUENCIA = 1 order by SEQUENCIATAM")),
              (QStringList{QStringLiteral("S1"), QStringLiteral("S2"), QStringLiteral("S3")}));
    EXPECT_EQ(values(QStringLiteral("select SEQTAM from PRODUTO where SEQ_USUARIO = 1")), QStringList{QStringLiteral("2")});
    window.SpeedButton12->click();
    EXPECT_EQ(values(QStringLiteral("select count(*) from TAMPRO where SEQUENCIA = 1")), QStringList{QStringLiteral("2")});
    window.SpeedButton2->click();
    EXPECT_EQ(values(QStringLiteral("select count(*) from TAMPRO where SEQUENCIA = 1")), QStringList{QStringLiteral("0")});
    EXPECT_EQ(values(QStringLiteral("select count(*) from TAMPRO where SEQUENCIA = 2")), QStringList{QStringLiteral("1")});

    QTest::keyClick(window.DBGrid1, Qt::Key_Escape);
    EXPECT_FALSE(window.isVisible());
}
