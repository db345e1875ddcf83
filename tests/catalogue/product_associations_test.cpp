// A product's prices by reference, its colours and its sizes copied from a size grid.
#include "catalogue/product_associations.h"
#include "data/shared_query.h"
#include "tests/catalogue/catalogue_rows.h"

#include <gtest/gtest.h>

using namespace repquib;
using namespace repquib::testing;

namespace {

// Runs the price, colour and size classes on one product that SetUp stores, with its first price
// "R1" and colour "AZUL". Each test builds the object it needs on the fixture's data module and
// passes the same key. Results are mostly read back with plain SQL, so an error in a class cannot
// hide behind its own reading.
class ProductAssociationsTest : public ::testing::Test {
protected:
    void SetUp() override { insertProduct(f, key, QStringLiteral("A1")); }

    // Returns the first column of each row. It reuses the shared QTransf, so whatever that query
    // held before is lost, and the order is settled only by the SQL passed in.
    QStringList column(const QString &sql)
    {
        SharedQuery &q = f.dm().QTransf;
        q.setSql(sql);
        q.open();
        QStringList values;
        for (int row = 0; row < q.recordCount(); ++row)
            values << q.text(row, 0);
        return values;
    }
    // Fills T1 to T20. Titles that are not given become ".", which the transfer skips.
    void insertGrid(int seq, const QStringList &titles)
    {
        QVariantMap row{{QStringLiteral("CODIGOREP"), key.linha}, {QStringLiteral("SEQ"), seq}};
        for (int i = 0; i < 20; ++i)
            row.insert(QStringLiteral("T%1").arg(i + 1), i < titles.size() ? titles.at(i) : QStringLiteral("."));
        f.insert(QStringLiteral("REPTAM"), row);
    }
    // Gives each size as number and title, such as "1=P". The 2 in the SQL is the sequence in key
    // and must change with it.
    QStringList sizes()
    {
        return column(QStringLiteral("select SEQUENCIATAM || '=' || TAMANHO from TAMPRO where SEQUENCIA = 2 "
                                     "order by SEQUENCIATAM"));
    }

    RegistrationFixture f;
    // Three different numbers, so key parts that were swapped would show up as missing rows.
    const ChaveProduto key{1, 3, 2};
};

} // namespace

// grava returns true when it adds a reference and false when it changes the price of an existing
// one.
TEST_F(ProductAssociationsTest, PriceOfAReferenceIsChangedOrAdded)
{
    PrecosProduto prices(f.dm());
    EXPECT_FALSE(prices.grava(key, QStringLiteral("R1"), 12.5)) << "R1 is there: its price changes";
    EXPECT_TRUE(prices.grava(key, QStringLiteral("TABELA 2"), 1234567.89));
    // The cast fixes two decimal places, so 12.5 reads as "12.50" and the large amount keeps its
    // cents.
    EXPECT_EQ(column(QStringLiteral("select REFERENCIA || '=' || cast(PRECO as numeric(18,2)) from PREPRO order by REFERENCIA")),
              (QStringList{QStringLiteral("R1=12.50"), QStringLiteral("TABELA 2=1234567.89")}));
    prices.abre(key, true);
    // The search runs on the prices opened by abre and tells capitals from small letters.
    EXPECT_TRUE(prices.localiza(QStringLiteral("R1")));
    EXPECT_FALSE(prices.localiza(QStringLiteral("r1")));
    EXPECT_TRUE(prices.elimina(key, QStringLiteral("R1")));
    EXPECT_FALSE(prices.elimina(key, QStringLiteral("R1")));
}

// The next number is the highest plus one, and gaps are not filled: with 2 deleted and 3 still
// there, ROSA gets 4.
TEST_F(ProductAssociationsTest, ColoursAreNumberedAfterTheProductsHighest)
{
    CoresProduto colours(f.dm());
    EXPECT_EQ(colours.inclui(key, QStringLiteral("VERDE")), 2);
    EXPECT_EQ(colours.inclui(key, QStringLiteral("PRETO")), 3);
    EXPECT_TRUE(colours.elimina(key, 2));
    EXPECT_EQ(colours.inclui(key, QStringLiteral("ROSA")), 4);
    EXPECT_EQ(colours.inclui({9, 9, 9}, QStringLiteral("ROSA")), 1) << "another product starts at 1";
    EXPECT_TRUE(colours.altera(key, 3, QStringLiteral("GRAFITE")));
    EXPECT_FALSE(colours.altera(key, 7, QStringLiteral("NADA"))) << "a number the product lacks changes no row";
    // The filter on SEQUENCIA 2 also keeps out the ROSA stored for product 9.
    EXPECT_EQ(column(QStringLiteral("select DESCRICAO from CORPRO where SEQUENCIA = 2 order by SEQUENCIACOR")),
              (QStringList{QStringLiteral("AZUL"), QStringLiteral("GRAFITE"), QStringLiteral("ROSA")}));

    f.insert(QStringLiteral("COR"), {{QStringLiteral("CODIGO"), 1}, {QStringLiteral("REP"), 1}, {QStringLiteral("DESCRICAO"), QStringLiteral("OWN")}});
    f.insert(QStringLiteral("COR"), {{QStringLiteral("CODIGO"), 2}, {QStringLiteral("REP"), 0}, {QStringLiteral("DESCRICAO"), QStringLiteral("ALL")}});
    f.insert(QStringLiteral("COR"), {{QStringLiteral("CODIGO"), 3}, {QStringLiteral("REP"), 5}, {QStringLiteral("DESCRICAO"), QStringLiteral("OTHER")}});
    // Of the three colours, REP 1 is the manufacturer's own and REP 0 belongs to all, while REP 5
    // is left out.
    colours.abreOferecidas(1);
    EXPECT_EQ(f.dm().QCor.recordCount(), 2) << "the manufacturer's colours and those of all";
}

TEST_F(ProductAssociationsTest, TransferCopiesTheGridsTitlesAndRecordsTheGrid)
{
    // The underscore keeps this local from hiding the fixture's sizes().
    TamanhosProduto sizes_(f.dm());
    QStringList many;
    for (int i = 1; i <= 20; ++i)
        many << QStringLiteral("X%1").arg(i);
    insertGrid(1, {QStringLiteral("P"), QStringLiteral("M"), QStringLiteral("."), QStringLiteral("G")});
    insertGrid(2, many);

    ASSERT_TRUE(sizes_.transfere(key, 1));
    // The "." in third place takes no number, so G, the fourth title, becomes size 3.
    EXPECT_EQ(sizes(), (QStringList{QStringLiteral("1=P"), QStringLiteral("2=M"), QStringLiteral("3=G")}));
    EXPECT_EQ(column(QStringLiteral("select SEQTAM from PRODUTO")), QStringList{QStringLiteral("1")});
    EXPECT_EQ(f.dm().QPro.recordCount(), 1) << "the product query holds the product alone";

    ASSERT_TRUE(sizes_.transfere(key, 2));
    // The new grid replaces the old sizes. Adding to them would give 3 + 15 = 18.
    EXPECT_EQ(sizes().size(), 15) << "only the titles T1 to T15";
    EXPECT_EQ(sizes().last(), QStringLiteral("15=X15"));
    EXPECT_EQ(column(QStringLiteral("select SEQTAM from PRODUTO")), QStringList{QStringLiteral("2")});

    // A grid the manufacturer does not have changes nothing.
    EXPECT_FALSE(sizes_.transfere(key, 9));
    // The sizes of grid 2 are still there, so a transfer must not clear them before it knows that
    // the grid exists.
    EXPECT_EQ(sizes().size(), 15);

    EXPECT_TRUE(sizes_.elimina(key, 15));
    EXPECT_FALSE(sizes_.elimina(key, 15));
    EXPECT_EQ(sizes().size(), 14);
    sizes_.eliminaTodos(key);
    EXPECT_TRUE(sizes().isEmpty());
}
