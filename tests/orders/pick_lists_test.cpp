// The quick lists of the order window: the rows each kind shows, the reference
// list rebuilt in CONREF, and what taking a pick back writes into which field.
#include "orders/pick_lists.h"
#include "tests/orders/header_rows.h"
#include "tests/orders/order_fixture.h"

#include <gtest/gtest.h>

using namespace repquib;
using namespace repquib::testing;

namespace {

// Flattens each row to one string so that a whole list compares at once: a row with a code reads
// "ALFA MODAS=6", one with a null code just "30/60". An expected text without "=" thus also states
// that the row carries no code.
QStringList texts(const QList<PickRow> &rows)
{
    QStringList list;
    for (const PickRow &row : rows)
        list << row.text + (row.code.isNull() ? QString() : QStringLiteral("=") + row.code.toString());
    return list;
}

// Manufacturers, sales people and carriers go in against the order their lists must show: ZETA
// before ALFA, RUI before BETO, carrier 8 before 3. A list left in insertion order fails, and so
// does a manufacturer list sorted by code, since ALFA has the higher one.
class PickListsTest : public ::testing::Test {
protected:
    PickListsTest()
    {
        FbConnection &master = f.dm().DalmorQuibTransFB;
        f.addManufacturer(5, QStringLiteral("ZETA CALÇADOS"), 0);
        f.addManufacturer(6, QStringLiteral("ALFA MODAS"), 0);
        f.addSalesPerson(2, QStringLiteral("RUI"));
        f.addSalesPerson(1, QStringLiteral("BETO"));
        // Both manufacturers use CODIGO 1, so only the filter on REP can keep "À VISTA" out of the
        // list of manufacturer 5.
        execute(master, QStringLiteral("insert into CONPGT (REP, CODIGO, DESCRICAO) values (?, ?, ?)"), {5, 1, "30/60"});
        execute(master, QStringLiteral("insert into CONPGT (REP, CODIGO, DESCRICAO) values (?, ?, ?)"), {6, 1, "À VISTA"});
        // The middle value ties a collection to a manufacturer. GERAL is stored with 0 and is
        // still expected for manufacturer 5, while INVERNO, stored with 6, is not.
        execute(master, QStringLiteral("insert into LINHA values (?, ?, ?)"), {1, 5, "VERÃO"});
        execute(master, QStringLiteral("insert into LINHA values (?, ?, ?)"), {2, 0, "GERAL"});
        execute(master, QStringLiteral("insert into LINHA values (?, ?, ?)"), {3, 6, "INVERNO"});
        execute(master, QStringLiteral("insert into TRANSP (CODIGO, DESCRICAO) values (?, ?)"), {8, "RÁPIDO SUL"});
        execute(master, QStringLiteral("insert into TRANSP (CODIGO, DESCRICAO) values (?, ?)"), {3, "EXPRESSO"});
        // Four rows but three different references: T1 stands under two classes, and class 1 with
        // sequence 1 holds both T1 and T3. The reference list of manufacturer 5 therefore has 3
        // entries, and the one narrowed to that product has 2.
        for (const auto &[classe, seq, reference] : {std::tuple{1, 1, "T1"}, {2, 1, "T1"}, {1, 2, "T2"}, {1, 1, "T3"}})
            execute(master, QStringLiteral("insert into PREPRO (LINHA, CLASSE, SEQ, REFERENCIA, PRECO) values (?, ?, ?, ?, 1)"),
                    {5, classe, seq, QString::fromLatin1(reference)});
        execute(master, QStringLiteral("insert into PREPRO (LINHA, CLASSE, SEQ, REFERENCIA, PRECO) values (6, 1, 1, 'X9', 1)"));
    }

    OrderFixture f;
};

} // namespace

TEST_F(PickListsTest, EachKindShowsItsRows)
{
    const struct {
        PickKind kind;
        QString codigoFornecedor;
        QStringList expected;
    } cases[] = {
        {PickKind::CondicaoPagamento, QStringLiteral("5"), {QStringLiteral("30/60")}},
        {PickKind::Colecao, QStringLiteral("5"), {QStringLiteral("VERÃO"), QStringLiteral("GERAL")}},
        {PickKind::Representada, {}, {QStringLiteral("ALFA MODAS=6"), QStringLiteral("ZETA CALÇADOS=5")}},
        {PickKind::Vendedor, {}, {QStringLiteral("BETO=1"), QStringLiteral("RUI=2")}},
        {PickKind::Transportadora, {}, {QStringLiteral("EXPRESSO=3"), QStringLiteral("RÁPIDO SUL=8")}},
        {PickKind::TransportadoraRedespacho, {}, {QStringLiteral("EXPRESSO=3"), QStringLiteral("RÁPIDO SUL=8")}},
        {PickKind::Frete, {}, {QStringLiteral("CIF"), QStringLiteral("FOB")}},
        {PickKind::FormaPagamento, {}, TForPag()},
        {PickKind::CondicaoPagamento, QStringLiteral("7"), {}},  // no rows: opens empty
    };
    PickLists lists(f.dm());
    for (const auto &c : cases) {
        SCOPED_TRACE(static_cast<int>(c.kind));
        const auto rows = lists.rows(c.kind, c.codigoFornecedor);
        // No rows is still a success: manufacturer 7 has no payment conditions and must give an
        // empty list, not nullopt, which is kept for failures. The assertion also has to come
        // before rows is dereferenced.
        ASSERT_TRUE(rows.has_value());
        QStringList got = texts(*rows);
        QStringList expected = c.expected;
        if (c.kind == PickKind::Colecao) {  // no order asked of the collection list
            got.sort();
            expected.sort();
        }
        EXPECT_EQ(got, expected);
    }
    // The FormaPagamento case above compares the rows with TForPag() itself and would pass
    // whatever it held, so its ends and its size are fixed here.
    EXPECT_EQ(TForPag().first(), QStringLiteral("BOLETO"));
    EXPECT_EQ(TForPag().last(), QStringLiteral("VL PARCIAL"));
    EXPECT_EQ(TForPag().size(), 8);
}

TEST_F(PickListsTest, AManufacturerFilterThatIsNotANumberFailsWithTheKindsMessage)
{
    PickLists lists(f.dm());
    // A null code, a number followed by more text and a number with a stray quote all fail to read
    // as a number. Both kinds that filter by manufacturer must then return nullopt, not an empty
    // list.
    for (const QString &code : {QString(), QStringLiteral("5 or 1=1"), QStringLiteral("5'")}) {
        SCOPED_TRACE(code.toStdString());
        EXPECT_FALSE(lists.rows(PickKind::CondicaoPagamento, code).has_value());
        EXPECT_FALSE(lists.rows(PickKind::Colecao, code).has_value());
    }
    EXPECT_EQ(pickFailureMessage(PickKind::CondicaoPagamento), QStringLiteral("Não há condição de pagamento"));
    EXPECT_EQ(pickFailureMessage(PickKind::TransportadoraRedespacho), QStringLiteral("Não há tranportadora"));
}

TEST_F(PickListsTest, TheReferenceListHoldsEachReferenceOnceAndIsRebuiltEachTime)
{
    PickLists lists(f.dm());
    FbConnection &local = f.dm().DalmorLocalFB;
    // CONREF outlives a call, so the second round shows that the earlier rows are removed first:
    // if they were kept, the count would no longer be 3.
    for (int round = 0; round < 2; ++round) {
        auto references = lists.MontaListaReferencias(5);
        ASSERT_TRUE(references.has_value());
        // The order of the references is not part of the test, so they are sorted before
        // comparing.
        references->sort();
        EXPECT_EQ(*references, (QStringList{QStringLiteral("T1"), QStringLiteral("T2"), QStringLiteral("T3")}));
        EXPECT_EQ(scalarOf(local, QStringLiteral("select count(*) from CONREF")).toInt(), 3);
    }
    // Narrowed to class 1 and sequence 1, the list holds T1 and T3. The count of 2 also shows that
    // the three rows of the previous call are gone from CONREF.
    const auto item = lists.MontaListaReferencias(5, PickProduct{1, 1});
    ASSERT_TRUE(item.has_value());
    EXPECT_EQ(item->size(), 2);
    EXPECT_EQ(scalarOf(local, QStringLiteral("select count(*) from CONREF")).toInt(), 2);
    EXPECT_EQ(lists.MontaListaReferencias(6).value(), QStringList{QStringLiteral("X9")});
}

// Which input counts as cancelling depends on the kind. Referencia, CondicaoPagamento, Colecao and
// Transportadora write nothing when the text is empty, the last even with code 3 given.
// Representada goes by the code and ignores an empty text. Frete and FormaPagamento write the
// empty text into their field. The focus goes to the kind's field in every case, cancelled or not.
TEST(PickReturn, EachKindFillsItsFieldAndCancellingFollowsItsRule)
{
    const struct {
        PickKind kind;
        // Chooses the target of a payment condition: 0 fills CondicaoPagamento, 1 fills
        // CondicaoPagamentoFinal. The focus follows the same choice, also when the pick is
        // cancelled.
        int conPgt;
        QString text;
        QVariant code;
        // An empty field name means that nothing is to be written. Only the two carrier kinds fill
        // label and labelText, because they write the code into one place and show the name in
        // another: 3 into CodTra, EXPRESSO into LTra.
        QString field, value, label, labelText, focus;
    } cases[] = {
        {PickKind::Referencia, 0, "T1", {}, "Referencia", "T1", "", "", "Referencia"},
        {PickKind::Referencia, 0, "", {}, "", "", "", "", "Referencia"},
        {PickKind::CondicaoPagamento, 0, "30/60", {}, "CondicaoPagamento", "30/60", "", "", "CondicaoPagamento"},
        {PickKind::CondicaoPagamento, 1, "30/60", {}, "CondicaoPagamentoFinal", "30/60", "", "", "CondicaoPagamentoFinal"},
        {PickKind::CondicaoPagamento, 1, "", {}, "", "", "", "", "CondicaoPagamentoFinal"},
        {PickKind::Colecao, 0, "VERÃO", {}, "Colecao", "VERÃO", "", "", "Colecao"},
        {PickKind::Colecao, 0, "", {}, "", "", "", "", "Colecao"},
        {PickKind::Representada, 0, "ALFA", 6, "CodigoFornecedor", "6", "", "", "CodigoFornecedor"},
        {PickKind::Representada, 0, "", 6, "CodigoFornecedor", "6", "", "", "CodigoFornecedor"},
        {PickKind::Representada, 0, "", {}, "", "", "", "", "CodigoFornecedor"},
        {PickKind::Vendedor, 0, "", 2, "CodigoVendedor", "2", "", "", "CodigoVendedor"},
        {PickKind::ReferenciaItem, 0, "T2", {}, "ReferenciaItem", "T2", "", "", "ReferenciaItem"},
        {PickKind::Transportadora, 0, "EXPRESSO", 3, "CodTra", "3", "LTra", "EXPRESSO", "CodTra"},
        {PickKind::Transportadora, 0, "", 3, "", "", "", "", "CodTra"},
        {PickKind::TransportadoraRedespacho, 0, "EXPRESSO", 3, "CodTraRed", "3", "LTraRed", "EXPRESSO", "CodTraRed"},
        {PickKind::Frete, 0, "FOB", {}, "Frete", "FOB", "", "", "Frete"},
        {PickKind::Frete, 0, "", {}, "Frete", "", "", "", "Frete"},
        {PickKind::FormaPagamento, 0, "", {}, "ForPag", "", "", "", "ForPag"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(QStringLiteral("%1 '%2'").arg(static_cast<int>(c.kind)).arg(c.text).toStdString());
        const PickReturn r = DevolveConsulta(c.kind, c.conPgt, c.text, c.code);
        EXPECT_EQ(r.field, c.field);
        // Without a field the value has no use, so its content is left open.
        if (!c.field.isEmpty()) {
            EXPECT_EQ(r.value, c.value);
        }
        EXPECT_EQ(r.label, c.label);
        EXPECT_EQ(r.labelText, c.labelText);
        EXPECT_EQ(r.focus, c.focus);
    }
}
