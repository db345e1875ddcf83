// The product record: new numbers, the save and its read-back, the amounts typed in
// the Brazilian format, and the deletions with the product's prices, colours and sizes.
#include "catalogue/product_record.h"
#include "data/db_error.h"
#include "data/shared_query.h"
#include "tests/catalogue/catalogue_rows.h"

#include <gtest/gtest.h>

using namespace repquib;
using namespace repquib::testing;

namespace {

// Tests the store without a window. Products go in as CamposProduto, whose amounts are text as
// typed, and are mostly checked as columns read by separate SQL. The store works on the data
// module of f, so f must be declared first. The tests count on PRODUTO being empty at the start.
class ProductRecordTest : public ::testing::Test {
protected:
    RegistrationFixture f;
    ProdutoStore store{f.dm()};
};

// Fills the fields with amounts that all differ, so two columns exchanged in the save would be
// noticed. The sequence is not set here, because inclui assigns it.
CamposProduto fullProduct(int linha, int classe)
{
    CamposProduto c;
    c.linha = linha;
    c.classe = classe;
    c.codDaFabrica = QStringLiteral("AB-12");
    c.codBarra = QStringLiteral("789123");
    c.unidade = QStringLiteral("PC");
    // Dots group the thousands and the comma starts the decimals, so this is stored as 1234567.89.
    c.precoVenda = QStringLiteral("1.234.567,89");
    c.descricao = QStringLiteral("CAMISA POLO");
    c.colecao = QStringLiteral("VERAO");
    c.percIpi = QStringLiteral("5,50");
    c.embalagem1 = QStringLiteral("CX 12");
    c.ativado = 1;
    c.perCom = QStringLiteral("3,00");
    c.lanPorRef = 2;
    c.subTri = QStringLiteral("1,25");
    c.altura = QStringLiteral("1.234,50");
    c.largura = QStringLiteral("0,40");
    c.profundidade = QStringLiteral("0,05");
    // A balance may be negative: this one is stored as -1234.5.
    c.estoque = QStringLiteral("-1.234,50");
    c.precoCompra = QStringLiteral("12.345,67");
    c.precoMinimo = QStringLiteral("99,90");
    return c;
}

// Reads one column of the product with this key. Text that arrives as bytes is decoded as UTF-8,
// so the callers can compare strings.
QVariant column(const RegistrationFixture &f, const char *name, ChaveProduto key)
{
    QVariant v = scalar(f.dm().DalmorQuibTransFB,
                        QStringLiteral("select %1 from PRODUTO where COD_LINHA = %2 and COD_CLASSE = %3 and SEQ_USUARIO = %4")
                            .arg(QString::fromLatin1(name))
                            .arg(key.linha)
                            .arg(key.classe)
                            .arg(key.seq));
    if (v.typeId() == QMetaType::QByteArray)
        return QString::fromUtf8(v.toByteArray());
    return v;
}

} // namespace

// Numbers run through all classes of a manufacturer: with 1 in class 2 and 3 in class 5, class 2
// gets 4 and not 2, and the unused class 7 gets 4 as well. In the fifth case class 5 already owns
// 3 and 4, so it gets 5. In the last case the 8 belongs to manufacturer 2, so manufacturer 1
// starts at 1.
TEST_F(ProductRecordTest, NewNumberFollowsTheManufacturersLastAndSkipsTheClassesOwn)
{
    struct Case {
        std::vector<ChaveProduto> stored;
        int linha;
        int classe;
        int expected;
    };
    const std::vector<Case> cases = {
        {{}, 1, 0, 1},
        {{{1, 2, 1}, {1, 5, 3}}, 1, 2, 4},
        {{{1, 2, 1}, {1, 5, 3}}, 1, 5, 4},
        {{{1, 2, 1}, {1, 5, 3}}, 1, 7, 4},
        {{{1, 5, 3}, {1, 5, 4}, {1, 9, 2}}, 1, 5, 5},
        {{{2, 1, 8}}, 1, 1, 1},
    };
    for (const Case &c : cases) {
        // insertProduct also writes a size, a colour and a price, so all four tables are emptied.
        // Otherwise the products of one case would affect the numbers of the next.
        for (const char *table : {"PRODUTO", "TAMPRO", "CORPRO", "PREPRO"}) {
            f.dm().QTransf.setSql(QStringLiteral("delete from %1").arg(QString::fromLatin1(table)));
            f.dm().QTransf.execSql();
        }
        for (const ChaveProduto &key : c.stored)
            insertProduct(f, key, QStringLiteral("X%1").arg(key.seq));
        EXPECT_EQ(store.novaSequencia(c.linha, c.classe), c.expected) << "class " << c.classe;
    }
}

TEST_F(ProductRecordTest, SaveWritesEveryColumnAndReadsItBack)
{
    // inclui chooses the number and returns the whole key. This is the first product of
    // manufacturer 3, so it gets 1.
    const ChaveProduto key = store.inclui(fullProduct(3, 2));
    EXPECT_EQ(key, (ChaveProduto{3, 2, 1}));
    ASSERT_EQ(store.chaveAtual(), key) << "the list stands on the saved product";

    // COD_DO_FORNECEDOR repeats the factory code, and LINHA holds the collection text, while the
    // manufacturer's number is in COD_LINHA. PESO and SEQTAM are not set by fullProduct and are
    // stored as 0.
    const std::vector<std::pair<const char *, QVariant>> expected = {
        {"COD_DO_FORNECEDOR", QStringLiteral("AB-12")}, {"COD_DA_FABRICA", QStringLiteral("AB-12")},
        {"COD_BARRA", QStringLiteral("789123")},        {"UNIDADE", QStringLiteral("PC")},
        {"PRECO_VENDA", 1234567.89},                    {"DESCRICAO", QStringLiteral("CAMISA POLO")},
        {"LINHA", QStringLiteral("VERAO")},             {"PERCIPI", 5.5},
        {"EMBALAGEM1", QStringLiteral("CX 12")},        {"ATIVADO", 1},
        {"PERCOM", 3.0},                                {"LANPORREF", 2},
        {"SUBTRI", 1.25},                               {"ALTURA", 1234.5},
        {"LARGURA", 0.4},                               {"PROFUNDIDADE", 0.05},
        {"PESO", 0.0},                                  {"SEQTAM", 0},
        {"ESTOQUE", -1234.5},                           {"PRECO_COMPRA", 12345.67},
        {"PRECO_MINIMO", 99.9},
    };
    for (const auto &[name, value] : expected) {
        const QVariant stored = column(f, name, key);
        // Amounts are compared with a tolerance because a decimal fraction such as 0.05 has no
        // exact binary form. Whole numbers and texts are compared as strings.
        if (value.typeId() == QMetaType::Double)
            EXPECT_NEAR(stored.toDouble(), value.toDouble(), 1e-4) << name;
        else
            EXPECT_EQ(stored.toString(), value.toString()) << name;
    }

    // The change rewrites the columns and keeps the key and the size grid.
    f.dm().QTransf.setSql(QStringLiteral("update PRODUTO set SEQTAM = 4"));
    // Sets the size grid behind the store's back. If altera wrote SEQTAM as inclui does, the 4
    // would fall back to 0.
    f.dm().QTransf.execSql();
    CamposProduto changed = fullProduct(3, 2);
    changed.descricao = QStringLiteral("CAMISA GOLA V");
    changed.unidade.clear();
    changed.precoVenda = QStringLiteral("10,00");
    EXPECT_TRUE(store.altera(key, changed));
    EXPECT_EQ(column(f, "DESCRICAO", key).toString(), QStringLiteral("CAMISA GOLA V"));
    // A text that was cleared is stored as the mark "..", not as an empty string.
    EXPECT_EQ(column(f, "UNIDADE", key).toString(), QStringLiteral(".."));
    EXPECT_NEAR(column(f, "PRECO_VENDA", key).toDouble(), 10.0, 1e-4);
    EXPECT_EQ(column(f, "SEQTAM", key).toInt(), 4);
    EXPECT_EQ(store.chaveAtual(), key);
    // No row has sequence 9, and altera reports that with false instead of adding one.
    EXPECT_FALSE(store.altera({3, 2, 9}, changed)) << "a product that is gone is not changed";
}

// "12,3,4" has two commas. The other amounts are valid, so a count of 0 shows that all texts are
// converted before the insert.
TEST_F(ProductRecordTest, TextThatIsNoAmountStopsTheSaveBeforeAnythingIsWritten)
{
    CamposProduto c = fullProduct(1, 0);
    c.precoCompra = QStringLiteral("12,3,4");
    EXPECT_THROW(store.inclui(c), DbError);
    EXPECT_EQ(f.count(QStringLiteral("PRODUTO")), 0);
}

// Both products share manufacturer and class and differ only in the sequence. A delete on any
// table that left the sequence out would take the kept rows too.
TEST_F(ProductRecordTest, DeletingAProductTakesItsSizesColoursAndPricesOnly)
{
    const ChaveProduto gone{1, 2, 1};
    const ChaveProduto kept{1, 2, 2};
    insertProduct(f, gone, QStringLiteral("A1"));
    insertProduct(f, kept, QStringLiteral("A2"));
    store.elimina(gone);
    for (const char *table : {"PRODUTO", "TAMPRO", "CORPRO", "PREPRO"}) {
        EXPECT_EQ(rowsOf(f, QString::fromLatin1(table), gone), 0) << table;
        EXPECT_EQ(rowsOf(f, QString::fromLatin1(table), kept), 1) << table;
    }
    // This removes what hangs on the product and leaves its own row in PRODUTO.
    store.eliminaDependentes(kept);
    EXPECT_EQ(rowsOf(f, QStringLiteral("PRODUTO"), kept), 1);
    EXPECT_EQ(rowsOf(f, QStringLiteral("CORPRO"), kept), 0);
}

// Class and collection come as text, and an empty one does not restrict the delete. The result is
// the number of products removed, and the optional callback receives the code of each.
TEST_F(ProductRecordTest, DeleteAllTakesOnlyTheListedProductsOfTheManufacturer)
{
    insertProduct(f, {1, 2, 1}, QStringLiteral("A1"), QStringLiteral("VERAO"));
    insertProduct(f, {1, 2, 2}, QStringLiteral("A2"), QStringLiteral("INVERNO"));
    insertProduct(f, {1, 3, 3}, QStringLiteral("A3"), QStringLiteral("VERAO"));
    insertProduct(f, {2, 2, 1}, QStringLiteral("B1"), QStringLiteral("VERAO"));

    QStringList shown;
    // Only A1 meets all three conditions: A2 has another collection, A3 another class and B1
    // another manufacturer.
    EXPECT_EQ(store.eliminaTodos(1, QStringLiteral("2"), QStringLiteral("VERAO"),
                                 [&shown](const QString &code) { shown << code; }),
              1);
    EXPECT_EQ(shown, QStringList{QStringLiteral("A1")});
    EXPECT_EQ(rowsOf(f, QStringLiteral("PRODUTO"), {1, 2, 1}), 0);
    EXPECT_EQ(rowsOf(f, QStringLiteral("TAMPRO"), {1, 2, 1}), 0);

    // The class alone: the other collection of that class goes, the other class and
    // the other manufacturer's product of the same class stay.
    EXPECT_EQ(store.eliminaTodos(1, QStringLiteral("2"), QString()), 1);
    EXPECT_EQ(rowsOf(f, QStringLiteral("PRODUTO"), {1, 3, 3}), 1);
    EXPECT_EQ(rowsOf(f, QStringLiteral("PRODUTO"), {2, 2, 1}), 1);
    EXPECT_EQ(rowsOf(f, QStringLiteral("PREPRO"), {2, 2, 1}), 1);

    // A quote in the collection is plain text.
    EXPECT_EQ(store.eliminaTodos(1, QString(), QStringLiteral("VERAO' or '1'='1")), 0);
    EXPECT_EQ(f.count(QStringLiteral("PRODUTO")), 2);
}

// gravaCores replaces the stored colours: the one that insertProduct wrote does not appear as a
// fourth.
TEST_F(ProductRecordTest, ColoursSkipEmptyRowsAndAreNumberedInListOrder)
{
    const ChaveProduto key{1, 0, 1};
    insertProduct(f, key, QStringLiteral("A1"));
    store.gravaCores(key, {QStringLiteral("AZUL"), QStringLiteral("VERDE"), QString(), QStringLiteral("PRETO")});
    EXPECT_EQ(store.leCores(key), (QStringList{QStringLiteral("AZUL"), QStringLiteral("VERDE"), QStringLiteral("PRETO")}));
    // The empty third entry takes no number, so PRETO is 3 and not 4.
    EXPECT_EQ(scalar(f.dm().DalmorQuibTransFB, QStringLiteral("select max(SEQUENCIACOR) from CORPRO")).toInt(), 3);
    // An empty list removes all colours of the product.
    store.gravaCores(key, {});
    EXPECT_TRUE(store.leCores(key).isEmpty());
}
