// The allocation of a load to lots, as a table of loads and lots: what each lot gives,
// the "SEMLOTE" and "FALTA" rows, the product summary and the orders' remarks. Order 1xx
// is manufacturer 1's (the agency's own), 5xx manufacturer 5's, 6xx manufacturer 6's; the
// lots of supplier 0 (none) and 1 (the agency, as imported lots are) serve every order.
#include "stock/load_allocation.h"
#include "stock/load_working_sets.h"
#include "tests/test_databases.h"

#include <gtest/gtest.h>

using namespace repquib;

namespace {

// A line of an order as the cases write it. It has no item number: pedidosDe numbers the lines by
// position.
struct Linha {
    const char *produto;
    double qtd;
};

// The order number also tells the manufacturer, through its hundreds digit, so changing a number
// can change which lots the order may take.
struct Pedido {
    int pedido;
    std::vector<Linha> linhas;
};

// One row of the allocation table: the input lots and orders, then the expected rows as text. The
// lots may be listed in any order, as the first case does by giving B before the earlier A.
struct CasoAlocacao {
    const char *nome;
    std::vector<Lote> lotes;
    std::vector<Pedido> pedidos;
    // TLote: "Id Lote Produto Carga QTDLOTE Chave lote=ID ped=Pedido/ItemPed"
    QStringList tlote;
    // TRepresentatividade2: "Id Produto QTDTOTAL Lote Chave"
    QStringList resumo;
};

// Builds a lot from plain literals, leaving its last member empty. The stock given here is what
// QTDLOTE is expected to show on each row taken from the lot, not the balance left after earlier
// takes.
Lote lote(int id, int fornecedor, const char *numero, const QDate &vencimento, double estoque, const char *produto)
{
    return {id, fornecedor, QString::fromLatin1(numero), vencimento, estoque, QString::fromLatin1(produto), {}};
}

// Turns the short form into the allocation's input. Integer division gives the manufacturer, so
// 501 / 100 is 5, and item numbers start again at 1 for each order, which is where "ped=501/2"
// comes from. The remark stays empty; a test that needs one sets it on the result.
std::vector<PedidoDaCarga> pedidosDe(const std::vector<Pedido> &pedidos)
{
    std::vector<PedidoDaCarga> result;
    for (const Pedido &p : pedidos) {
        PedidoDaCarga pedido{p.pedido, p.pedido / 100, QString(), {}};
        int item = 0;
        for (const Linha &l : p.linhas) {
            ++item;
            pedido.linhas.push_back({item, QStringLiteral("Carga1"), QString::fromLatin1(l.produto),
                                     QStringLiteral("DESC ") + QString::fromLatin1(l.produto), l.qtd, item, p.pedido});
        }
        result.push_back(pedido);
    }
    return result;
}

// Writes an absent value as "-", so that a SEMLOTE row, which has no lot stock, can be told from a
// FALTA row, whose stock is 0. Six significant digits are printed, so a tiny binary residue in a
// quantity does not show.
QString numero(const std::optional<double> &value)
{
    return value ? QString::number(*value) : QStringLiteral("-");
}

QString numero(const std::optional<int> &value)
{
    return value ? QString::number(*value) : QStringLiteral("-");
}

// Each arg() call fills the lowest-numbered places still open, so the calls must follow the
// numbering. Texts passed together in one call are replaced at once, and a percent sign inside one
// of them is not taken for a place of another.
QStringList textos(const std::vector<LinhaLote> &rows)
{
    QStringList out;
    for (const LinhaLote &r : rows) {
        out << QStringLiteral("%1 %2 %3 %4 %5 %6 lote=%7 ped=%8/%9")
                   .arg(r.Id)
                   .arg(r.Lote, r.Produto)
                   .arg(r.Carga)
                   .arg(numero(r.QTDLOTE), r.Chave, numero(r.IdLote), numero(r.Pedido), numero(r.ItemPed));
    }
    return out;
}

// An empty Lote leaves two spaces in a row, as in the expected text of the product that has no
// lot.
QStringList textos(const std::vector<ResumoClasse> &rows)
{
    QStringList out;
    for (const ResumoClasse &r : rows)
        out << QStringLiteral("%1 %2 %3 %4 %5").arg(r.Id).arg(r.Produto).arg(r.QTDTOTAL).arg(r.Lote, r.Chave);
    return out;
}

// The expected keys of dated lots begin with these dates as year, month and day, then the lot's
// number. The keys do not give the order of taking: a lot without a date has the key "N" and still
// comes before "20260110A", and between equal dates F goes before E by its lower ID.
const QDate jan(2026, 1, 10);
const QDate fev(2026, 2, 10);
const QDate mar(2026, 3, 10);

} // namespace

TEST(LoadAllocation, LinesTakeTheEarliestLotsAndRecordWhatIsMissing)
{
    // Y is left out on purpose, so that its summary falls back to "Produto Sem Classe".
    const QHash<QString, ClasseDoProduto> classes{{QStringLiteral("X"), {QStringLiteral("1"), QStringLiteral("TINTAS")}},
                                                  {QStringLiteral("Z"), {QStringLiteral("2"), QStringLiteral("PINCEIS")}}};
    // In the first case order 101 takes 10 of A's 15, order 102 takes the last 5 and 5 more from
    // B, and order 103 takes 10 from B: four rows for three lines. The summary adds up what was
    // ordered, found in stock or not, and names the last lot that the product's first counted line
    // drew on: D for the line of 50, A when the first line needs A alone. In the case of
    // fractions, plain subtraction would leave 0.09999999999999998 for the third order and add a
    // false shortage row.
    const std::vector<CasoAlocacao> casos{
        {"A (15, earliest) and B (100) over three orders of 10: each order books what it takes from a lot",
         {lote(2, 1, "B", fev, 100, "X"), lote(1, 1, "A", jan, 15, "X")},
         {{101, {{"X", 10}}}, {102, {{"X", 10}}}, {103, {{"X", 10}}}},
         {"1 A X 10 15 20260110A lote=1 ped=101/1", "2 A X 5 15 20260110A lote=1 ped=102/1",
          "3 B X 5 100 20260210B lote=2 ped=102/1", "4 B X 10 100 20260210B lote=2 ped=103/1"},
         {"1 X 30 A TINTAS"}},
        {"30 in stock against 50: the lots whole, then the shortage",
         {lote(1, 1, "C", jan, 10, "X"), lote(2, 1, "D", fev, 20, "X")},
         {{101, {{"X", 50}}}},
         {"1 C X 10 10 20260110C lote=1 ped=101/1", "2 D X 20 20 20260210D lote=2 ped=101/1",
          "3 FALTA X 20 0 X lote=- ped=-/-"},
         {"1 X 50 D TINTAS"}},
        {"a later line finds the lots empty: a shortage of its whole quantity",
         {lote(1, 1, "C", jan, 10, "X")},
         {{101, {{"X", 10}}}, {102, {{"X", 4}}}},
         {"1 C X 10 10 20260110C lote=1 ped=101/1", "2 FALTA X 4 0 X lote=- ped=-/-"},
         {"1 X 14 C TINTAS"}},
        {"no lot with stock: one SEMLOTE row, at the product's first line",
         {lote(1, 1, "V", jan, 0, "Y"), lote(2, 1, "W", jan, 9, "X")},
         {{101, {{"Y", 5}}}, {102, {{"Y", 7}}}},
         {"1 SEMLOTE Y 0 - Y lote=- ped=101/1"},
         {"1 Y 12  Produto Sem ClasseSEM DATAY"}},
        {"lines of quantity 0 take nothing and count for nothing",
         {lote(1, 1, "A", jan, 15, "X")},
         {{101, {{"X", 0}, {"Y", 0}}}, {102, {{"X", 3}}}},
         {"1 A X 3 15 20260110A lote=1 ped=102/1"},
         {"1 X 3 A TINTAS"}},
        {"equal expiry dates: the lower lot ID first",
         {lote(7, 1, "E", jan, 5, "X"), lote(3, 1, "F", jan, 5, "X")},
         {{101, {{"X", 8}}}},
         {"1 F X 5 5 20260110F lote=3 ped=101/1", "2 E X 3 5 20260110E lote=7 ped=101/1"},
         {"1 X 8 E TINTAS"}},
        {"a lot without a date comes first",
         {lote(1, 1, "A", jan, 5, "X"), lote(2, 1, "N", QDate(), 5, "X")},
         {{101, {{"X", 6}}}},
         {"1 N X 5 5 N lote=2 ped=101/1", "2 A X 1 5 20260110A lote=1 ped=101/1"},
         {"1 X 6 A TINTAS"}},
        {"one factory code of two manufacturers: each order takes its own manufacturer's lots",
         {lote(10, 5, "L1", jan, 4, "X"), lote(11, 6, "L1", fev, 4, "X"), lote(12, 5, "L1", jan, 4, "Z")},
         {{501, {{"X", 6}, {"Z", 3}}}, {601, {{"X", 2}, {"Z", 3}}}},
         {"1 L1 X 4 4 20260110L1 lote=10 ped=501/1", "2 FALTA X 2 0 X lote=- ped=-/-",
          "3 L1 Z 3 4 20260110L1 lote=12 ped=501/2", "4 L1 X 2 4 20260210L1 lote=11 ped=601/1",
          "5 SEMLOTE Z 0 - Z lote=- ped=601/2"},
         {"1 X 8 L1 TINTAS", "2 Z 6 L1 PINCEIS"}},
        {"the lots of no supplier and of the agency serve every order, by expiry among the manufacturer's own",
         {lote(20, 0, "G", jan, 8, "X"), lote(21, 1, "H", fev, 5, "X"), lote(22, 6, "K", mar, 5, "X")},
         {{501, {{"X", 7}}}, {601, {{"X", 6}}}},
         {"1 G X 7 8 20260110G lote=20 ped=501/1", "2 G X 1 8 20260110G lote=20 ped=601/1",
          "3 H X 5 5 20260210H lote=21 ped=601/1"},
         {"1 X 13 G TINTAS"}},
        {"the agency's own orders take the lots that serve every order, not another manufacturer's",
         {lote(30, 1, "I", fev, 5, "X"), lote(31, 6, "J", jan, 5, "X")},
         {{101, {{"X", 7}}}},
         {"1 I X 5 5 20260210I lote=30 ped=101/1", "2 FALTA X 2 0 X lote=- ped=-/-"},
         {"1 X 7 I TINTAS"}},
        {"fractions are kept to four decimals",
         {lote(1, 1, "A", jan, 0.3, "X")},
         {{101, {{"X", 0.1}}}, {102, {{"X", 0.1}}}, {103, {{"X", 0.1}}}, {104, {{"X", 0.1}}}},
         {"1 A X 0.1 0.3 20260110A lote=1 ped=101/1", "2 A X 0.1 0.3 20260110A lote=1 ped=102/1",
          "3 A X 0.1 0.3 20260110A lote=1 ped=103/1", "4 FALTA X 0.1 0 X lote=- ped=-/-"},
         {"1 X 0.4 A TINTAS"}},
    };
    // The checks do not stop the loop, so one run reports every failing case, each by its name.
    for (const CasoAlocacao &caso : casos) {
        const AlocacaoCarga alocacao = RemontaCargaClasse(pedidosDe(caso.pedidos), caso.lotes, classes);
        EXPECT_EQ(textos(alocacao.TLote), caso.tlote) << caso.nome;
        EXPECT_EQ(textos(alocacao.TRepresentatividade2), caso.resumo) << caso.nome;
    }
}

TEST(LoadAllocation, RowsCarryTheOrdersManufacturerAndTheSummaryTheClass)
{
    // Lot 2 has enough stock for the whole line but belongs to supplier 9, so order 501 takes 15
    // from lot 1 and is short of the other 15. Y has no lot at all, which makes the third row.
    const std::vector<Lote> lotes{lote(1, 5, "A", jan, 15, "X"), lote(2, 9, "B", jan, 50, "X")};
    const QHash<QString, ClasseDoProduto> classes{{QStringLiteral("X"), {QStringLiteral("1"), QStringLiteral("TINTAS")}}};
    const AlocacaoCarga alocacao = RemontaCargaClasse(pedidosDe({{501, {{"X", 30}, {"Y", 2}}}}), lotes, classes);
    // The size is asserted because the rows are indexed below; with fewer rows those reads would
    // go past the end.
    ASSERT_EQ(alocacao.TLote.size(), 3u);
    for (const LinhaLote &row : alocacao.TLote)
        EXPECT_EQ(row.CodFor, 5) << "the order's manufacturer, whose lots alone it takes";
    // DataVencimento is text and not a date: it holds either the formatted expiry or a phrase that
    // says why the row has no lot.
    EXPECT_EQ(alocacao.TLote[1].DataVencimento, QStringLiteral("SEM SALDO NOS LOTES"));
    EXPECT_EQ(alocacao.TLote[2].DataVencimento, QStringLiteral("SEM DATA"));
    EXPECT_EQ(alocacao.TLote[0].DataVencimento, QStringLiteral("10/01/2026"));
    ASSERT_EQ(alocacao.TRepresentatividade2.size(), 2u);
    EXPECT_EQ(alocacao.TRepresentatividade2[0].CodCla, QStringLiteral("1"));
    EXPECT_EQ(alocacao.TRepresentatividade2[0].Descricao, QStringLiteral("DESC X"));
    // A product missing from the class table is still summarised, under the class code "0".
    EXPECT_EQ(alocacao.TRepresentatividade2[1].CodCla, QStringLiteral("0"));
    EXPECT_EQ(alocacao.TRepresentatividade2[1].DescricaoClasse, QStringLiteral("Produto Sem Classe"));

    // The working sets hold the same rows in their fields' order.
    MemDataSet tlote = criaTLote();
    preencheTLote(tlote, alocacao.TLote);
    // The names are compared as a list, so their order counts too, and adding or moving a field in
    // criaTLote() fails here.
    EXPECT_EQ(tlote.fieldNames(), QStringList({"Lote", "DataVencimento", "QTDLOTE", "Chave", "Id", "Produto", "Carga",
                                                "CodFor", "Pedido", "ItemPed", "IdLote"}));
    EXPECT_EQ(tlote.recordCount(), 3);
    EXPECT_EQ(tlote.value(0, QStringLiteral("IdLote")).toInt(), 1);
    EXPECT_TRUE(tlote.value(1, QStringLiteral("Pedido")).isNull()) << "a shortage row names no order";
    EXPECT_TRUE(tlote.value(2, QStringLiteral("QTDLOTE")).isNull()) << "a SEMLOTE row has no lot stock";
    MemDataSet resumo = criaTRepresentatividade2();
    preencheTRepresentatividade2(resumo, alocacao.TRepresentatividade2);
    // With no lot the key is made of the class description, "SEM DATA" and the product, joined
    // without separators.
    EXPECT_EQ(resumo.value(1, QStringLiteral("Chave")).toString(), QStringLiteral("Produto Sem ClasseSEM DATAY"));
    // The summary's date stays null even for X, although its first line took a lot with a date.
    EXPECT_TRUE(resumo.value(0, QStringLiteral("DataVencimento")).isNull());
}

TEST(LoadAllocation, RemarksTakeTheFirstTwoLinesOfEachOrder)
{
    // Only the first two lines count. A blank first line is dropped together with the separator,
    // and when both are blank the result is empty even if a third line has text. A carriage return
    // before the line break must not reach the remark.
    const struct {
        const char *observacao;
        const char *linha;
    } casos[] = {
        {"entregar cedo\nportão 2\nterceira", "Ped.: 7 ==> entregar cedo  /  portão 2"},
        {"entregar cedo\r\nportão 2", "Ped.: 7 ==> entregar cedo  /  portão 2"},
        {"só uma", "Ped.: 7 ==> só uma"},
        {"\nsegunda", "Ped.: 7 ==> segunda"},
        {"", ""},
        {"\n\nterceira", ""},
    };
    for (const auto &c : casos)
        EXPECT_EQ(linhaObservacao(7, QString::fromUtf8(c.observacao)), QString::fromUtf8(c.linha)) << c.observacao;

    // Every order of the load adds its line, also one whose lines take nothing.
    std::vector<PedidoDaCarga> pedidos = pedidosDe({{101, {{"X", 0}}}, {102, {{"X", 1}}}, {103, {{"Y", 2}}}});
    // Order 101 has only a line of quantity 0, and order 102 keeps an empty remark, which must add
    // neither a line nor a blank one to the joined text.
    pedidos[0].observacao = QStringLiteral("primeira");
    pedidos[2].observacao = QStringLiteral("terceira");
    EXPECT_EQ(RemontaCargaClasse(pedidos, {}, {}).ObsTodas,
              QStringLiteral("Ped.: 101 ==> primeira\nPed.: 103 ==> terceira"));

    // The product summary keeps the remarks collected when each product first came.
    const ResumoCargaProduto resumo = RemontaCargaProduto(pedidos);
    ASSERT_EQ(resumo.TRepresentatividade.size(), 2u);
    EXPECT_EQ(resumo.TRepresentatividade[0].Produto, QStringLiteral("X"));
    EXPECT_EQ(resumo.TRepresentatividade[0].Qtd, 1);
    EXPECT_EQ(resumo.TRepresentatividade[0].OBS, QStringLiteral("Ped.: 101 ==> primeira"));
    EXPECT_EQ(resumo.TRepresentatividade[1].OBS, resumo.ObsTodas);
}
