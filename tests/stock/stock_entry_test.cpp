// The states of a stock entry and what each operation does to the products, lots and
// lot control from each state; refusals change nothing, and a failure midway leaves
// both databases as they were.
#include "stock/load_building.h"
#include "stock/load_effectuation.h"
#include "stock/stock_entry.h"
#include "tests/stock/load_fixture.h"

#include "data/db_error.h"
#include "data/dmtab.h"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>

using namespace repquib;
using namespace repquib::testing;

namespace {

using Resultado = StockEntry::Resultado;

// Each test gets its own databases with one open invoice of supplier 5: two products share lot
// number A, and P2 has lines in two lots. The tests act through entry and read the stored rows
// back through f.
class StockEntryTest : public ::testing::Test {
protected:
    // P2 starts with an empty stock, not 0, so an untouched product can be told from one counted
    // up and down again. The starting prices 1 and 2 differ from those on the lines, which shows
    // whether they were copied. EachOperationFromEachState calls this again for each case and has
    // to clear these rows first.
    void SetUp() override
    {
        p1 = f.addProduct(5, 1, QStringLiteral("P1"), 10.0, 1);
        p2 = f.addProduct(5, 2, QStringLiteral("P2"), QVariant(), 2);
        header = entry.criaCabecalho(5, QStringLiteral("NF1"), QDate(2026, 3, 2));
        // Lot number A holds two lots, one per product; lot B is P2's.
        ASSERT_EQ(grava(p1, 2.5, "A", QDate(2027, 1, 31), 20, 15, 10), Resultado::Feito);
        ASSERT_EQ(grava(p2, 10, "A", QDate(2027, 2, 28), 30, 25, 20), Resultado::Feito);
        ASSERT_EQ(grava(p2, 2.5, "B", QDate(2027, 6, 30), 40, 35, 30), Resultado::Feito);
        // Rows 1 and 2 hold more than the 2,5 of their lines and outlast its removal. Row 3 holds
        // exactly the 10 of P2's line in lot A, so taking that out uses it up and the row goes.
        f.addLotControl(1, 5, QStringLiteral("A"), QStringLiteral("P1"), 5);
        f.addLotControl(2, 5, QStringLiteral("B"), QStringLiteral("P2"), 7);
        f.addLotControl(3, 5, QStringLiteral("A"), QStringLiteral("P2"), 10);
    }

    // The supplier is not set apart: it comes with the product key, so a product of supplier 6
    // goes into supplier 6's invoice of that number. The result is returned unchecked so that
    // refusals can be compared too. QDate() means no expiry date given.
    Resultado grava(const ProductKey &product, double quantity, const char *lot, const QDate &expiry, double venda,
                    double minimo, double compra, const QString &nota = QStringLiteral("NF1"))
    {
        StockEntryLine line;
        line.produto = product;
        line.quantidade = quantity;
        line.notaFiscal = nota;
        line.lote = QString::fromLatin1(lot);
        line.precoVenda = venda;
        line.precoMinimo = minimo;
        line.precoCompra = compra;
        return entry.GravaItemNota(line, expiry);
    }
    // The line deletion case counts on the smallest ID being the line saved first, P1's 2,5 into
    // lot A.
    int firstLine() const
    {
        return f.mainValue(QStringLiteral("select min(ID) from MOVESTE")).toInt();
    }
    // Counts the lines of all invoices, not only those of header.
    int lineCount() const { return f.mainValue(QStringLiteral("select count(*) from MOVESTE")).toInt(); }
    // Null once the header row is gone. It follows header.id, so a test that runs SetUp again
    // reads the new invoice's row.
    QVariant efetivado() const
    {
        return f.mainValue(QStringLiteral("select EFETIVADO from MOVESTECAB where ID = ?"), {header.id});
    }

    StockFixture f;
    // Built from f.dm(), so f must stay declared above it: members are made in the order of
    // declaration and destroyed in reverse.
    StockEntry entry{f.dm()};
    ProductKey p1;
    ProductKey p2;
    StockEntryHeader header;
};

// std::nullopt: the value is empty, or the row is gone.
struct Expected {
    // The case table fills these fields by position, so a field added or moved here shifts the
    // values in its rows. P2's stock is empty until the first effectuation and 0 after a
    // reopening.
    std::optional<double> p1Stock, p2Stock;
    double p1Venda, p2Venda;
    std::optional<double> lotA, lotAP2, lotB;
    // 0 while the invoice is open, 1 when effectuated, empty when its header was deleted.
    std::optional<int> efetivado;
    int lines;
    std::optional<int> control1, control2, control3;
};

// A new value needs its own branch in the test's switch; without one, result would keep its
// initial Feito and a case expecting Feito would pass on that check untested.
enum class Operation { Efetiva, Reabre, EliminaItem, EliminaNota };

struct StateCase {
    const char *name;
    // When true, the test effectuates the invoice before the operation, so expected describes the
    // state after both.
    bool fromEffectuated;
    Operation operation;
    Resultado result;
    Expected expected;
};

// P1 goes from 10 to 10 + 2,5 = 12,5, and P2's empty stock counts as 0: 0 + 10 + 2,5 = 12,5. The
// lots already received their quantities when the lines were saved, so effectuating moves neither
// them nor the lot control. Refusals on an effectuated invoice must leave exactly these values.
const Expected kEffectuated{12.5, 12.5, 20, 40, 2.5, 10, 2.5, 1, 3, 5, 7, 10};

const StateCase kStateCases[] = {
    {"effectuate an open invoice", false, Operation::Efetiva, Resultado::Feito, kEffectuated},
    {"effectuate twice", true, Operation::Efetiva, Resultado::NotaEfetivada, kEffectuated},
    // The products keep the invoice's prices.
    {"reopen an effectuated invoice", true, Operation::Reabre, Resultado::Feito,
     {10, 0, 20, 40, 2.5, 10, 2.5, 0, 3, 5, 7, 10}},
    {"reopen an open invoice", false, Operation::Reabre, Resultado::NotaAberta,
     {10, std::nullopt, 1, 2, 2.5, 10, 2.5, 0, 3, 5, 7, 10}},
    // The first line's lot is emptied and goes; P2's lot of the same number stays.
    {"delete a line of an open invoice", false, Operation::EliminaItem, Resultado::Feito,
     {10, std::nullopt, 1, 2, std::nullopt, 10, 2.5, 0, 2, 5, 7, 10}},
    {"delete a line of an effectuated invoice", true, Operation::EliminaItem, Resultado::NotaEfetivada, kEffectuated},
    {"delete an open invoice", false, Operation::EliminaNota, Resultado::Feito,
     {10, std::nullopt, 1, 2, std::nullopt, std::nullopt, std::nullopt, std::nullopt, 0, 5, 7, 10}},
    // 2,5 added and 2,5 taken out; the lot control counts whole pieces (2,5 lowers it by 2).
    {"delete an effectuated invoice", true, Operation::EliminaNota, Resultado::Feito,
     {10, 0, 20, 40, std::nullopt, std::nullopt, std::nullopt, std::nullopt, 0, 3, 5, std::nullopt}},
};

// A null QVariant converts to 0, so null is split off first; otherwise P2's empty stock would pass
// for 0. The optionals are compared exactly, which holds because quantities such as 2,5 and 1,5
// have an exact binary form.
std::optional<double> number(const QVariant &value)
{
    return value.isNull() ? std::nullopt : std::optional<double>(value.toDouble());
}

// The same split for integers: a deleted header must not read as an open one, whose EFETIVADO is
// 0.
std::optional<int> whole(const QVariant &value)
{
    return value.isNull() ? std::nullopt : std::optional<int>(value.toInt());
}

} // namespace

TEST_F(StockEntryTest, EachOperationFromEachState)
{
    for (const StateCase &c : kStateCases) {
        SCOPED_TRACE(c.name);
        // Every case starts from the fixture's invoice.
        f.runMain(QStringLiteral("delete from MOVESTE"));
        f.runMain(QStringLiteral("delete from LOTE"));
        f.runMain(QStringLiteral("delete from MOVESTECAB"));
        f.runMain(QStringLiteral("delete from CONTROLELOTE"));
        // The products are in the other database, hence runMaster. The suppliers stay, because the
        // constructor of StockFixture writes them and SetUp does not.
        f.runMaster(QStringLiteral("delete from PRODUTO"));
        // Also replaces header, so that Reabre, EliminaNota and efetivado() use the ID of the
        // invoice just made.
        SetUp();
        if (c.fromEffectuated) {
            ASSERT_EQ(entry.Efetiva(5, QStringLiteral("NF1")), Resultado::Feito);
        }

        Resultado result = Resultado::Feito;
        switch (c.operation) {
        case Operation::Efetiva:
            result = entry.Efetiva(5, QStringLiteral("NF1"));
            break;
        case Operation::Reabre:
            result = entry.Reabre(header.id);
            break;
        case Operation::EliminaItem:
            result = entry.EliminaItemNota(firstLine());
            break;
        case Operation::EliminaNota:
            result = entry.EliminaNota(header.id);
            break;
        }
        EXPECT_EQ(result, c.result);
        const Expected &e = c.expected;
        EXPECT_EQ(number(f.stock(p1)), e.p1Stock);
        EXPECT_EQ(number(f.stock(p2)), e.p2Stock);
        EXPECT_DOUBLE_EQ(f.price(p1, "PRECO_VENDA"), e.p1Venda);
        EXPECT_DOUBLE_EQ(f.price(p2, "PRECO_VENDA"), e.p2Venda);
        EXPECT_EQ(number(f.lotStock(5, QStringLiteral("A"), QStringLiteral("P1"))), e.lotA);
        EXPECT_EQ(number(f.lotStock(5, QStringLiteral("A"), QStringLiteral("P2"))), e.lotAP2);
        EXPECT_EQ(number(f.lotStock(5, QStringLiteral("B"), QStringLiteral("P2"))), e.lotB);
        EXPECT_EQ(whole(efetivado()), e.efetivado);
        EXPECT_EQ(lineCount(), e.lines);
        // For the deleted effectuated invoice, row 1 falls from 5 to 3 and row 2 from 7 to 5, each
        // by the whole part of 2,5, while row 3 falls from 10 to 0 and is removed. Deleting an
        // open invoice leaves 5, 7 and 10, since its goods never reached the products.
        EXPECT_EQ(whole(f.lotControl(1)), e.control1);
        EXPECT_EQ(whole(f.lotControl(2)), e.control2);
        EXPECT_EQ(whole(f.lotControl(3)), e.control3);
    }
}

TEST_F(StockEntryTest, EffectuatingCopiesEachLinesPricesAndTheLastLineOfAProductWins)
{
    ASSERT_EQ(entry.Efetiva(5, QStringLiteral("NF1")), Resultado::Feito);
    EXPECT_DOUBLE_EQ(f.price(p1, "PRECO_VENDA"), 20);
    EXPECT_DOUBLE_EQ(f.price(p1, "PRECO_MINIMO"), 15);
    EXPECT_DOUBLE_EQ(f.price(p1, "PRECO_COMPRA"), 10);
    // P2's line in lot A carries 30, 25 and 20, and its later line in lot B 40, 35 and 30; all
    // three prices must come from the later one.
    EXPECT_DOUBLE_EQ(f.price(p2, "PRECO_VENDA"), 40);
    EXPECT_DOUBLE_EQ(f.price(p2, "PRECO_MINIMO"), 35);
    EXPECT_DOUBLE_EQ(f.price(p2, "PRECO_COMPRA"), 30);
}

TEST_F(StockEntryTest, LinesOfAnEffectuatedInvoiceAreNotSaved)
{
    ASSERT_EQ(entry.Efetiva(5, QStringLiteral("NF1")), Resultado::Feito);
    EXPECT_EQ(grava(p1, 7, "A", QDate(2027, 1, 31), 1, 1, 1), Resultado::NotaEfetivada);
    // Lot C is new and has its expiry date, so only the invoice's state can refuse this line, and
    // the refusal must come without leaving a lot C behind.
    EXPECT_EQ(grava(p1, 7, "C", QDate(2027, 1, 31), 1, 1, 1), Resultado::NotaEfetivada);
    EXPECT_EQ(lineCount(), 3);
    EXPECT_EQ(number(f.lotStock(5, QStringLiteral("A"), QStringLiteral("P1"))), 2.5);
    EXPECT_TRUE(f.lotStock(5, QStringLiteral("C"), QStringLiteral("P1")).isNull());
    // 10 plus the effectuated 2,5, with nothing of the two refused lines of 7.
    EXPECT_EQ(number(f.stock(p1)), 12.5);

    // Reopened, the invoice takes lines again.
    ASSERT_EQ(entry.Reabre(header.id), Resultado::Feito);
    EXPECT_EQ(grava(p1, 7, "C", QDate(2027, 1, 31), 1, 1, 1), Resultado::Feito);
    EXPECT_EQ(lineCount(), 4);
}

TEST_F(StockEntryTest, ANewLotNeedsItsExpiryDateAndAMissingHeaderIsNotEffectuated)
{
    EXPECT_EQ(grava(p1, 1, "NOVO", QDate(), 1, 1, 1), Resultado::DataDoLote);
    EXPECT_EQ(lineCount(), 3);
    EXPECT_TRUE(f.lotStock(5, QStringLiteral("NOVO"), QStringLiteral("P1")).isNull());

    // No line without its invoice's header.
    EXPECT_EQ(grava(p1, 1, "A", QDate(2027, 1, 31), 1, 1, 1, QStringLiteral("NF9")), Resultado::NotaInexistente);
    EXPECT_EQ(lineCount(), 3);
    // Would be 3,5 if the lot were raised before the missing header was noticed.
    EXPECT_EQ(number(f.lotStock(5, QStringLiteral("A"), QStringLiteral("P1"))), 2.5);

    EXPECT_EQ(entry.Efetiva(5, QStringLiteral("NF9")), Resultado::NotaInexistente);
    EXPECT_EQ(entry.Efetiva(6, QStringLiteral("NF1")), Resultado::NotaInexistente) << "another supplier's invoice";
    EXPECT_EQ(number(f.stock(p1)), 10.0);
}

// A supplier's lot number and factory code may be another supplier's too, and so may
// the invoice number.
TEST_F(StockEntryTest, TwoSuppliersWithTheSameLotAndFactoryCodeStayApart)
{
    // Same class, sequence and factory code as p1; only the supplier differs, so a lookup that
    // left it out would mix the two.
    const ProductKey other = f.addProduct(6, 1, QStringLiteral("P1"), 50.0, 3);
    const StockEntryHeader otherHeader = entry.criaCabecalho(6, QStringLiteral("NF1"), QDate(2026, 3, 2));
    ASSERT_EQ(grava(other, 4, "A", QDate(2030, 12, 31), 9, 9, 9), Resultado::Feito);
    EXPECT_EQ(number(f.lotStock(6, QStringLiteral("A"), QStringLiteral("P1"))), 4.0) << "a lot of its own";
    EXPECT_EQ(number(f.lotStock(5, QStringLiteral("A"), QStringLiteral("P1"))), 2.5);
    // The line of supplier 6 gave its own lot A a date in 2030; supplier 5's lot must keep the one
    // from SetUp.
    EXPECT_EQ(f.mainValue(QStringLiteral("select DATAVENCIMENTO from LOTE where CODIGOFORNECEDOR = 5 and LOTE = 'A' "
                                         "and CODPRO = 'P1'"))
                  .toDate(),
              QDate(2027, 1, 31));

    // Deleting supplier 6's line takes its own lot only.
    ASSERT_EQ(entry.EliminaItemNota(f.mainValue(QStringLiteral("select ID from MOVESTE where CODLINHA = 6")).toInt()),
              Resultado::Feito);
    EXPECT_TRUE(f.lotStock(6, QStringLiteral("A"), QStringLiteral("P1")).isNull());
    EXPECT_EQ(number(f.lotStock(5, QStringLiteral("A"), QStringLiteral("P1"))), 2.5);
    // The lot went with the deleted line, so this one makes it anew and needs the expiry date
    // again.
    ASSERT_EQ(grava(other, 4, "A", QDate(2030, 12, 31), 9, 9, 9), Resultado::Feito);

    ASSERT_EQ(entry.Efetiva(5, QStringLiteral("NF1")), Resultado::Feito);
    EXPECT_EQ(number(f.stock(p1)), 12.5);
    EXPECT_EQ(number(f.stock(other)), 50.0);
    EXPECT_DOUBLE_EQ(f.price(other, "PRECO_VENDA"), 3);
    ASSERT_EQ(entry.Efetiva(6, QStringLiteral("NF1")), Resultado::Feito);
    // 50 + 4 = 54, while effectuating supplier 5's NF1 had left it at 50.
    EXPECT_EQ(number(f.stock(other)), 54.0);
    EXPECT_EQ(number(f.stock(p1)), 12.5);

    // Taken by header ID, which tells the two NF1 apart; 54 - 4 brings the product back to 50.
    ASSERT_EQ(entry.EliminaNota(otherHeader.id), Resultado::Feito);
    EXPECT_EQ(number(f.stock(other)), 50.0);
    EXPECT_EQ(number(f.stock(p1)), 12.5);
    EXPECT_EQ(number(f.lotStock(5, QStringLiteral("A"), QStringLiteral("P1"))), 2.5);
    EXPECT_EQ(whole(efetivado()), 1);
    EXPECT_EQ(lineCount(), 3);
}

TEST_F(StockEntryTest, AFailureMidwayLeavesBothDatabasesAsTheyWere)
{
    f.runMaster(QStringLiteral("create exception E_FALHA 'falha provocada'"));
    // The limit of 11 lies between the 10 of P2's first line and the 12,5 of both, so the failure
    // comes only when the whole quantity is reached, after P1 was written.
    f.runMaster(QStringLiteral("create trigger PRODUTO_FALHA for PRODUTO before update as begin "
                               "if (new.COD_DA_FABRICA = 'P2' and new.ESTOQUE > 11) then exception E_FALHA; end"));
    // The first line's product is written, then the second line's fails.
    EXPECT_THROW(entry.Efetiva(5, QStringLiteral("NF1")), DbError);
    // P1's new stock and price were already written when P2 failed, so 10 and 1 here show that
    // they were rolled back.
    EXPECT_EQ(number(f.stock(p1)), 10.0);
    EXPECT_DOUBLE_EQ(f.price(p1, "PRECO_VENDA"), 1);
    EXPECT_TRUE(f.stock(p2).isNull());
    EXPECT_EQ(whole(efetivado()), 0);

    // A failure on the main database after the products were written.
    f.runMaster(QStringLiteral("drop trigger PRODUTO_FALHA"));
    ASSERT_EQ(entry.Efetiva(5, QStringLiteral("NF1")), Resultado::Feito);
    // The exception made earlier exists only in the products' database; this one needs its own
    // before a trigger can name it.
    f.runMain(QStringLiteral("create exception E_FALHA 'falha provocada'"));
    // Fires on the line in lot B only, so the lines in lot A can be deleted before the failure.
    f.runMain(QStringLiteral("create trigger MOVESTE_FALHA for MOVESTE before delete as begin "
                             "if (old.LOTE = 'B') then exception E_FALHA; end"));
    EXPECT_THROW(entry.EliminaNota(header.id), DbError);
    // A finished deletion would have left 10 for P1 and 0 for P2; both must still hold 12,5.
    EXPECT_EQ(number(f.stock(p1)), 12.5);
    EXPECT_EQ(number(f.stock(p2)), 12.5);
    EXPECT_EQ(whole(efetivado()), 1);
    EXPECT_EQ(lineCount(), 3);
    EXPECT_EQ(whole(f.lotControl(1)), 5);
    EXPECT_EQ(number(f.lotStock(5, QStringLiteral("A"), QStringLiteral("P1"))), 2.5);
}

// A line goes into the lot of its supplier, lot number and product: a further delivery
// adds to it, and deleting a line takes back exactly that line's quantity.
TEST_F(StockEntryTest, DeliveriesAddToTheirProductsLotAndADeletedLineTakesBackItsOwnQuantity)
{
    entry.criaCabecalho(5, QStringLiteral("NF2"), QDate(2026, 3, 9));
    ASSERT_EQ(grava(p1, 4, "A", QDate(), 1, 1, 1, QStringLiteral("NF2")), Resultado::Feito)
        << "an existing lot needs no expiry date";
    // A second line of NF1 into lot B, which makes the lot 2,5 + 1,5 = 4 and gives one invoice two
    // lines that differ in quantity.
    ASSERT_EQ(grava(p2, 1.5, "B", QDate(), 1, 1, 1), Resultado::Feito);
    EXPECT_EQ(number(f.lotStock(5, QStringLiteral("A"), QStringLiteral("P1"))), 6.5);
    EXPECT_EQ(number(f.lotStock(5, QStringLiteral("A"), QStringLiteral("P2"))), 10.0) << "another product, another lot";
    EXPECT_EQ(number(f.lotStock(5, QStringLiteral("B"), QStringLiteral("P2"))), 4.0);
    // The lot keeps the invoice that made it and its expiry date.
    EXPECT_EQ(f.mainValue(QStringLiteral("select NOTAFISCAL || ' ' || DATAVENCIMENTO from LOTE where LOTE = 'A' "
                                         "and CODPRO = 'P1'"))
                  .toString(),
              QStringLiteral("NF1 2027-01-31"));
    EXPECT_EQ(f.count(QStringLiteral("LOTE")), 3);

    // GravaItemNota returns no ID, so a line is found by its values; the quantity is needed to
    // tell NF1's two lines in lot B apart. Gives 0 when no line matches.
    const auto lineOf = [this](const char *nota, const char *lote, const char *produto, double quantidade) {
        return f.mainValue(QStringLiteral("select ID from MOVESTE where NOTAFISCAL = ? and LOTE = ? and PRODUTO = ? "
                                          "and QUANTIDADE = ?"),
                           {QString::fromLatin1(nota), QString::fromLatin1(lote), QString::fromLatin1(produto), quantidade})
            .toInt();
    };
    // The second delivery goes; the lot made by the first stays with the first's quantity.
    ASSERT_EQ(entry.EliminaItemNota(lineOf("NF2", "A", "P1", 4)), Resultado::Feito);
    EXPECT_EQ(number(f.lotStock(5, QStringLiteral("A"), QStringLiteral("P1"))), 2.5);
    // Of two lines of one invoice into lot B, each takes back its own.
    ASSERT_EQ(entry.EliminaItemNota(lineOf("NF1", "B", "P2", 2.5)), Resultado::Feito);
    // 4 - 2,5 = 1,5: the quantity of the deleted line, not that of the other one.
    EXPECT_EQ(number(f.lotStock(5, QStringLiteral("B"), QStringLiteral("P2"))), 1.5);
    ASSERT_EQ(entry.EliminaItemNota(lineOf("NF1", "B", "P2", 1.5)), Resultado::Feito);
    EXPECT_TRUE(f.lotStock(5, QStringLiteral("B"), QStringLiteral("P2")).isNull()) << "emptied, the lot goes";
    // The first delivery into A goes with its lot; P2's lot A stays.
    ASSERT_EQ(entry.EliminaItemNota(lineOf("NF1", "A", "P1", 2.5)), Resultado::Feito);
    EXPECT_TRUE(f.lotStock(5, QStringLiteral("A"), QStringLiteral("P1")).isNull());
    EXPECT_EQ(number(f.lotStock(5, QStringLiteral("A"), QStringLiteral("P2"))), 10.0);
    // Of the five lines only P2's 10 into lot A is left.
    EXPECT_EQ(lineCount(), 1);
    // That line is already gone, so lineOf gives 0, an ID that no line has.
    EXPECT_EQ(entry.EliminaItemNota(lineOf("NF1", "A", "P1", 2.5)), Resultado::LinhaInexistente);
}

// A lot keeps what an effectuated load took from it: deleting the line, or the invoice,
// that gave the lot more than it still holds is refused, naming the lot, what it holds,
// the line's quantity and the load, and changes nothing; a lot never goes below 0.
TEST(StockEntryAfterALoad, DeletingMoreThanTheLotStillHoldsIsRefusedByName)
{
    LoadFixture f;
    StockEntry entry(f.dm());
    const StockEntryHeader nota = entry.criaCabecalho(5, QStringLiteral("NF7"), QDate(2026, 3, 2));
    StockEntryLine line;
    line.produto = {5, 1, 1, QStringLiteral("P1")};
    line.quantidade = 15;
    line.notaFiscal = QStringLiteral("NF7");
    line.lote = QStringLiteral("A");
    ASSERT_EQ(entry.GravaItemNota(line, QDate(2027, 1, 31)), Resultado::Feito);
    const CargaMontada carga = MontagemCarga(f.dm()).MontaCargaClasse({101});
    ASSERT_EQ(EfetivacaoCarga(f.dm()).efetiva(carga.NomCar).resultado, CargaEfetivada::Resultado::Efetivada);
    // 15 came in and 10 went out with the load, so the lot can no longer give back the line's 15.
    ASSERT_EQ(number(f.lotStock(5, QStringLiteral("A"), QStringLiteral("P1"))), 5.0) << "order 101 loaded 10 of P1";

    const int linha = f.mainValue(QStringLiteral("select ID from MOVESTE")).toInt();
    // Both refusals share this ending; only the opening words tell whether a line or an invoice
    // was kept.
    const QString detalhe = QStringLiteral(": O LOTE A DO PRODUTO P1 TEM 5, MENOS QUE OS 15 QUE A LINHA DEU A ELE - "
                                           "A CARGA %1 TIROU 10 DELE. NADA FOI ALTERADO.")
                                .arg(carga.NomCar);
    EXPECT_EQ(entry.EliminaItemNota(linha), Resultado::LoteSemSaldo);
    // The same Resultado gives a different text after EliminaItemNota than after EliminaNota, so
    // aviso depends on the last operation and must be asked before the next one.
    EXPECT_EQ(entry.aviso(Resultado::LoteSemSaldo), QStringLiteral("A LINHA NÃO FOI EXCLUÍDA") + detalhe);
    EXPECT_EQ(entry.EliminaNota(nota.id), Resultado::LoteSemSaldo);
    EXPECT_EQ(entry.aviso(Resultado::LoteSemSaldo), QStringLiteral("A NOTA NÃO FOI EXCLUÍDA") + detalhe);
    EXPECT_EQ(number(f.lotStock(5, QStringLiteral("A"), QStringLiteral("P1"))), 5.0);
    EXPECT_EQ(f.mainValue(QStringLiteral("select count(*) from MOVESTE")).toInt(), 1);
    EXPECT_EQ(f.mainValue(QStringLiteral("select count(*) from MOVESTECAB")).toInt(), 1);

    // With the lot put right in the lot maintenance, the line goes and takes its lot along.
    f.runMain(QStringLiteral("update LOTE set ESTOQUE = 15 where LOTE = 'A'"));
    // The lot now holds the full 15 of the line, so the deletion passes, brings it to 0 and
    // removes it.
    EXPECT_EQ(entry.EliminaItemNota(linha), Resultado::Feito);
    EXPECT_TRUE(f.lotStock(5, QStringLiteral("A"), QStringLiteral("P1")).isNull());
}
