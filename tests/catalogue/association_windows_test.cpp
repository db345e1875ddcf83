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

// Drives the three windows as a user would, by keystrokes and button clicks, and then reads the
// tables to see what was stored. Each test starts with two products and the data module standing
// on the first; a window gets nothing but that data module, so the current product decides whose
// rows it shows and changes. The second product is the control: its rows are counted or read again
// after saves and deletions. Expected totals therefore include the rows that come with both
// products as well as those a test adds.
class AssociationWindowsTest : public ::testing::Test {
protected:
    // The store is gone when this returns, but the position it leaves in the data module is what
    // the windows work from. Without the localiza call they would have no chosen product to open
    // on.
    void SetUp() override
    {
        insertProduct(f, key, QStringLiteral("A1"));
        insertProduct(f, other, QStringLiteral("A2"));
        ProdutoStore store(f.dm());
        store.abreDaRepresentada(1);
        ASSERT_TRUE(store.localiza(key));
    }
    // Keyboard focus needs an active window, so one that lost activation is shown again first. The
    // old text is cleared because the keys would otherwise be added to it, and the closing Return
    // hands the entry to the window, which then looks up or formats it: "1234,5" becomes
    // "1.234,50".
    void type(QWidget *window, QLineEdit *edit, const QString &text)
    {
        if (!window->isActiveWindow())
            RegistrationFixture::showActive(window);
        edit->setFocus();
        edit->clear();
        QTest::keyClicks(edit, text);
        QTest::keyClick(edit, Qt::Key_Return);
    }
    // Gives the first column of every row, as text. It runs on the data module's shared QTransf,
    // replacing whatever statement was there. Row order is certain only when the statement has an
    // "order by".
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
    // The two keys differ only in their last number, so the statements below can tell the products
    // apart by SEQ or SEQUENCIA alone.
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
    // One value in the list also shows that the second save changed the row: had "atacado" and
    // "ATACADO" been kept apart, or a row been added, the result would differ.
    EXPECT_EQ(values(QStringLiteral("select cast(PRECO as numeric(18,2)) from PREPRO where REFERENCIA = 'ATACADO'")),
              QStringList{QStringLiteral("99")});
    EXPECT_EQ(values(QStringLiteral("select REFERENCIA from PREPRO where SEQ = 2")), QStringList{QStringLiteral("R1")})
        << "the other product's prices stay";

    // With the list closed there is no current price for the button to act on. The three rows left
    // are one price for each product plus ATACADO.
    f.dm().QPrePro.close();
    window.SpeedButton12->click();
    EXPECT_EQ(values(QStringLiteral("select count(*) from PREPRO")), QStringList{QStringLiteral("3")})
        << "nothing listed: nothing deleted";
}

TEST_F(AssociationWindowsTest, ColoursAreAddedRenamedAndPickedFromTheRegisteredOnes)
{
    // The product belongs to manufacturer 1. REP 0 makes a colour common to all, while the one of
    // REP 7 must stay off the pick list, which is why just one entry is expected there.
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
    // The notice from the lookup is still first in the list, so the save's own is at index 1. If
    // it never came, value(1) gives an empty string and the comparison fails without reading past
    // the end.
    EXPECT_EQ(f.notices.notices.value(1), QStringLiteral("Nada foi gravado: o produto não tem a côr 9."));
    EXPECT_EQ(values(QStringLiteral("select count(*) from CORPRO")), QStringList{QStringLiteral("3")});

    // The pick list offers the colours of all manufacturers, and the pick can be edited.
    type(&window, window.Codigo, QStringLiteral("2"));
    EXPECT_EQ(window.Descricao->text(), QString()) << "stored as \"..\", shown empty";
    window.MostraCores();
    ASSERT_EQ(window.LBCON->count(), 1);
    window.LBCON->setCurrentRow(0);
    // Picking only fills the name field; the row changes at the save that follows. Colour 2 goes
    // from ".." to BRANCO, and no third colour appears.
    window.EscolheCor();
    EXPECT_EQ(window.Descricao->text(), QStringLiteral("BRANCO"));
    window.BitBtn2->click();
    EXPECT_EQ(values(QStringLiteral("select DESCRICAO from CORPRO where SEQUENCIA = 1 order by SEQUENCIACOR")),
              (QStringList{QStringLiteral("AZUL"), QStringLiteral("BRANCO")}));
}

// A product's colours as users and other computers left them: "." typed, the mark "..", no
// name. Each opened by its number or from the list and saved as shown keeps its row; the next
// new colour takes nothing of them.
TEST_F(AssociationWindowsTest, AColourSavedAsOpenedKeepsItsRow)
{
    TRepForDet035 window(f.dm());
    RegistrationFixture::showActive(&window);
    QTest::keyClick(window.Codigo, Qt::Key_Return);
    type(&window, window.Descricao, QStringLiteral("."));
    window.BitBtn2->click();
    ASSERT_EQ(values(QStringLiteral("select DESCRICAO from CORPRO where SEQUENCIA = 1 and SEQUENCIACOR = 2")),
              QStringList{QStringLiteral(".")});
    const QVariantMap product{{QStringLiteral("CODIGOFORNECEDOR"), key.linha}, {QStringLiteral("CODIGOCLASSE"), key.classe},
                              {QStringLiteral("SEQUENCIA"), key.seq}};
    // Colours 3 and 4 are put straight into the table, as another computer would leave them; the
    // second is given no DESCRICAO at all.
    QVariantMap marks = product;
    marks.insert(QStringLiteral("SEQUENCIACOR"), 3);
    marks.insert(QStringLiteral("DESCRICAO"), QStringLiteral(".."));
    f.insert(QStringLiteral("CORPRO"), marks);
    QVariantMap nameless = product;
    nameless.insert(QStringLiteral("SEQUENCIACOR"), 4);
    f.insert(QStringLiteral("CORPRO"), nameless);

    for (const int colour : {2, 3, 4}) {
        SCOPED_TRACE(colour);
        QVariantMap row = product;
        row.insert(QStringLiteral("SEQUENCIACOR"), colour);
        const QStringList before = f.storedRow(QStringLiteral("CORPRO"), row);
        // Five values must come back, so that the comparisons below can't pass on two empty lists.
        ASSERT_EQ(before.size(), 5);
        type(&window, window.Codigo, QString::number(colour));
        ASSERT_TRUE(window.Descricao->hasFocus());
        EXPECT_EQ(window.Descricao->text(), QString());
        // Tab leaves the name without editing it. All three colours look empty here though they
        // are stored differently, so a save that wrote back the text shown would alter at least
        // two of them.
        QTest::keyClick(window.Descricao, Qt::Key_Tab);
        window.BitBtn2->click();
        EXPECT_EQ(f.storedRow(QStringLiteral("CORPRO"), row), before);

        // The second way in: the button opens the colour the list stands on, so the list is moved
        // there first.
        ASSERT_TRUE(f.dm().QCorPro.locate(QStringLiteral("SEQUENCIACOR"), colour));
        window.SpeedButton1->click(); // "SELECIONA"
        ASSERT_TRUE(window.Descricao->hasFocus());
        window.BitBtn2->click();
        EXPECT_EQ(f.storedRow(QStringLiteral("CORPRO"), row), before);
    }

    QTest::keyClick(window.Codigo, Qt::Key_Return); // INC, the name left empty
    window.BitBtn2->click();
    EXPECT_EQ(values(QStringLiteral("select DESCRICAO from CORPRO where SEQUENCIA = 1 and SEQUENCIACOR = 5")),
              QStringList{QStringLiteral("..")});
    EXPECT_TRUE(f.notices.notices.isEmpty()) << f.notices.notices.join(QLatin1Char('|')).toStdString();
}

TEST_F(AssociationWindowsTest, SizesComeFromTheChosenGrid)
{
    for (int seq : {1, 2}) {
        QVariantMap row{{QStringLiteral("CODIGOREP"), 1}, {QStringLiteral("SEQ"), seq}};
        // Grid 1 holds S1 and S2, grid 2 holds S1 to S3, and the remaining cells up to T20 are
        // ".". The different lengths show which grid was used, and the dots must not become sizes.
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
    // This button takes away one size, leaving two of three; SpeedButton2 then removes the rest,
    // for this product only.
    window.SpeedButton12->click();
    EXPECT_EQ(values(QStringLiteral("select count(*) from TAMPRO where SEQUENCIA = 1")), QStringList{QStringLiteral("2")});
    window.SpeedButton2->click();
    EXPECT_EQ(values(QStringLiteral("select count(*) from TAMPRO where SEQUENCIA = 1")), QStringList{QStringLiteral("0")});
    EXPECT_EQ(values(QStringLiteral("select count(*) from TAMPRO where SEQUENCIA = 2")), QStringList{QStringLiteral("1")});

    QTest::keyClick(window.DBGrid1, Qt::Key_Escape);
    EXPECT_FALSE(window.isVisible());
}
