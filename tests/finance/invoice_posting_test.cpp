// The posting of an invoice against an order, planned and written on real databases:
// what it writes to NFPED, COMVEN, DEBCLI and CAPPED over the cases that change it.
#include "tests/finance/finance_fixture.h"

#include "data/statement.h"
#include "finance/posting_panel.h"

#include <functional>

namespace repquib::testing {

namespace {

// A movement expected in COMVEN. The two amounts are held against COMISSAOARECEBER and
// COMISSAOVENDEDOR, and rows are compared in the order of their SEQ, so a case lists them by
// rising seq.
struct CommissionRow {
    int seq;
    int vendedor;
    double aReceber;
    double comissaoVendedor;
};

// An instalment expected in DEBCLI. The due date and the title are derived when comparing: seq 2
// with 60 days stands for a due date of 09/05/2024 and the title 5501/2.
struct InstalmentRow {
    int seq;
    int days; // after the invoice date
    double valor;
};

// What a case changes, then what it expects. The table fills it by position, so a new member has
// to go at the end or every entry shifts. The defaults describe an order delivered whole: closed,
// no balance, no question, no programmed date.
struct PostingCase {
    const char *name;
    // These run first, before the earlier orders are made up, because the test finds those orders
    // by looking at what these statements left in NFPED and DEBCLI.
    QStringList arrange{};        // statements on the main database
    QStringList arrangeMaster{};  // statements on the master-data database
    // Changes the fixture's request before it is planned; left out, the case posts the whole
    // 1.000,00 with a commission of 50,00.
    std::function<void(PostingRequest &)> typed{};
    // Only the answers that differ from Yes need an entry: the cases that expect Yes leave the map
    // empty.
    QMap<PostingQuestion, Answer> answers{};
    // Compared as a whole and in order, so an empty list asserts that the posting asked nothing.
    QList<PostingQuestion> asked{};
    // A refusal's text, or "stopped" when the user gave the posting up; empty when it posts.
    QString refused{};
    QList<CommissionRow> commissions{};
    QList<InstalmentRow> instalments{};
    // What the posting itself credits to the sales person. It stays 0 where the settlement is to
    // credit him later, while comissaoVendedor below holds his full share.
    double paga = 0;             // COMISSAOPAGAVENDEDOR
    double comissaoVendedor = 0; // COMISSAOVENDEDOR
    // CAPPED.LANCADO after the posting: 2 for a closed order, 1 for one kept open. A refused case
    // is checked against 0, the value of an order not posted.
    int lancado = 2;
    double saldoPedido = 0;
    // Left invalid, it means that the column must still be null, not that it goes unchecked.
    QDate programada{};          // DATAPROGRAMACAO afterwards
};

// Makes the commission of manufacturer 7 follow the client's payments, which is what brings
// instalments into DEBCLI. REPRES is in the master-data database, so this belongs in
// arrangeMaster.
const QString kPagCom = QStringLiteral("update REPRES set PAGCOM = 1 where CODIGO = 7");

// Replaces the stored 30/60/90 of order 1234. The text is pasted between the quotes of the
// statement, so it must not hold an apostrophe itself.
QString condition(const char *text)
{
    return QStringLiteral("update CAPPED set CONDICAOPAGAMENTO = '%1' where PEDIDO = 1234").arg(QLatin1String(text));
}

// An earlier movement of order 1234 that takes up a SEQ. Its invoice is 5400, so the comparison on
// invoice 5501 leaves it out while the numbering still has to go past it.
QString comven(int seq)
{
    return QStringLiteral("insert into COMVEN values (1234, %1, '2024-03-05', 152, 4, 5, 3, 7, 500, 500, 0, 25, 0.75, 25, "
                          "25, '5400', '0')")
        .arg(seq);
}

// Invoice 5501, the number the request also carries, already posted at a manufacturer for an
// order. Varying the two arguments separates the same order, another order and another
// manufacturer.
QString nfped(int rep, int pedido)
{
    return QStringLiteral("insert into NFPED values (%1, '5501', %2, 100, '2024-02-01', 5, '2024-02-10', 152)")
        .arg(rep)
        .arg(pedido);
}

// An instalment of order 999, there to occupy a number of the manufacturer's sequence. The second
// arg fills both places marked %2, so seq 41 also gets the title X/41.
QString debcli(int rep, int seq)
{
    return QStringLiteral("insert into DEBCLI values (%1, %2, '2024-04-01', 10, 999, 0, 0, 'X/%2', 152, 4, 'X', null, 0, 0, ' ')")
        .arg(rep)
        .arg(seq);
}

// Has the test framework print a failing case by its name; without it the parameter would show as
// raw bytes.
void PrintTo(const PostingCase &c, std::ostream *out)
{
    *out << c.name;
}

// One sales person at 3 % of a commission of 50,00 earns 1,50.
const QList<PostingCase> &cases()
{
    // The figures follow from 1.000,00 delivered. In thirds that is 333,33 twice and 333,34 last;
    // 2.651,00 gives 883,67 twice and 883,66, so the last instalment absorbs the difference either
    // way. The split finds SEQ 1 and 2 taken: 30 % and 70 % of 1,50 make 0,45 under 3 and 1,05
    // under 5, with 4 left unused. With VALORPD 800 and PERCOMFAT 10 the instalment is 800 less a
    // tenth, 720,00, and 3 % of the 5,00 paid at once is 0,15. Numbers run per manufacturer: 42
    // follows 41, whatever manufacturer 8 has.
    static const QList<PostingCase> table = {
        {"one sales person with his commission", {}, {}, {}, {}, {}, {}, {{1, 4, 0, 1.5}}, {}, 1.5, 1.5},
        {"a sales-person percentage of 0 writes no movement", {}, {},
         [](PostingRequest &r) { r.ComVen = QStringLiteral("0,00"); }, {}, {}, {}, {}, {}, 0, 0},
        {"a commission waiting for the client's payments is credited by the settlement, not here",
         {debcli(7, 41), debcli(8, 90)}, {kPagCom}, {}, {}, {}, {},
         {}, {{42, 30, 333.33}, {43, 60, 333.33}, {44, 90, 333.34}}, 0, 1.5},
        {"a split of three with a share of 0 skips that sales person's number",
         {comven(1), comven(2), QStringLiteral("insert into RATCOM values (1234, 10, 30)"),
          QStringLiteral("insert into RATCOM values (1234, 11, 0)"), QStringLiteral("insert into RATCOM values (1234, 12, 70)")},
         {QStringLiteral("update REPRES set PERCOMFAT = 10 where CODIGO = 7")}, {}, {}, {}, {},
         {{3, 10, 5, 0.45}, {5, 12, 5, 1.05}}, {}, 1.5, 1.5},
        {"a balance of 0,99 closes the order without asking", {}, {},
         [](PostingRequest &r) { r.ValEnt = QStringLiteral("999,01"); }, {}, {}, {}, {{1, 4, 0, 1.5}}, {}, 1.5, 1.5, 2, 0.99},
        {"a balance of 1,00 asks, and Yes keeps the order open", {}, {},
         [](PostingRequest &r) { r.ValEnt = QStringLiteral("999,00"); }, {}, {PostingQuestion::KeepOpen}, {},
         {{1, 4, 0, 1.5}}, {}, 1.5, 1.5, 1, 1.0},
        {"a balance of 1,00 asks, and No closes the order", {}, {},
         [](PostingRequest &r) { r.ValEnt = QStringLiteral("999,00"); }, {{PostingQuestion::KeepOpen, Answer::No}},
         {PostingQuestion::KeepOpen}, {}, {{1, 4, 0, 1.5}}, {}, 1.5, 1.5, 2, 1.0},
        // Nothing follows a cash sale to credit the rest later: the whole share now, with its movement.
        {"A VISTA writes no instalment and credits the sales person's whole share", {condition("A VISTA")}, {kPagCom}, {},
         {}, {}, {}, {{1, 4, 0, 1.5}}, {}, 1.5, 1.5},
        {"PERAJU 50 makes each instalment half the delivery over the days",
         {condition("30/60"), QStringLiteral("update CAPPED set PERAJU = 50 where PEDIDO = 1234")}, {kPagCom}, {}, {}, {},
         {}, {}, {{1, 30, 250}, {2, 60, 250}}, 0, 1.5},
        // The sales person's share of the tenth paid at invoicing (5,00) now; the settlement the rest.
        {"VALORPD 800 with PERCOMFAT 10 makes one instalment of 720,00",
         {condition("30"), QStringLiteral("update CAPPED set VALORPD = 800 where PEDIDO = 1234")},
         {kPagCom, QStringLiteral("update REPRES set PERCOMFAT = 10 where CODIGO = 7")}, {}, {}, {}, {},
         {{1, 4, 0.15, 0.15}}, {{1, 30, 720}}, 0.15, 1.5},
        {"30 60 DIAS writes two instalments", {condition("30 60 DIAS")}, {kPagCom}, {}, {}, {}, {}, {},
         {{1, 30, 500}, {2, 60, 500}}, 0, 1.5},
        {"2.651,00 in three instalments of cents, the remainder on the last", {}, {kPagCom},
         [](PostingRequest &r) { r.ValEnt = QStringLiteral("2.651,00"); }, {}, {}, {}, {},
         {{1, 30, 883.67}, {2, 60, 883.67}, {3, 90, 883.66}}, 0, 1.5},
        {"a programmed date after the invoice date moves on Yes",
         {QStringLiteral("update CAPPED set PROGRAMADO = 1, DATAPROGRAMACAO = '2024-04-01' where PEDIDO = 1234")}, {}, {}, {},
         {PostingQuestion::MoveProgrammedDate}, {}, {{1, 4, 0, 1.5}}, {}, 1.5, 1.5, 2, 0, QDate(2024, 3, 10)},
        {"a programmed date after the invoice date stays on No",
         {QStringLiteral("update CAPPED set PROGRAMADO = 1, DATAPROGRAMACAO = '2024-04-01' where PEDIDO = 1234")}, {}, {},
         {{PostingQuestion::MoveProgrammedDate, Answer::No}}, {PostingQuestion::MoveProgrammedDate}, {},
         {{1, 4, 0, 1.5}}, {}, 1.5, 1.5, 2, 0, QDate(2024, 4, 1)},
        {"the invoice already posted for this order is refused", {nfped(7, 1234)}, {}, {}, {}, {},
         QStringLiteral("Esta Nota já foi lançada para o pedido: 1234")},
        {"the invoice posted for another order of the manufacturer is refused", {nfped(7, 1200)}, {}, {}, {}, {},
         QStringLiteral("Esta Nota já foi lançada para o pedido: 1200")},
        {"the same number at another manufacturer is accepted", {nfped(8, 1200)}, {}, {}, {}, {}, {},
         {{1, 4, 0, 1.5}}, {}, 1.5, 1.5},
        {"a condition without a day group is refused by name", {condition("ANTECIPADO")}, {kPagCom}, {}, {}, {},
         QStringLiteral("Foi pedido para faturar mas a condição de pagamento \"ANTECIPADO\" não tem nenhum prazo em dias")},
        {"an empty condition is refused", {condition("")}, {kPagCom}, {}, {}, {},
         QStringLiteral("Foi pedido para faturar mas a condição de pagamento \"\" não tem nenhum prazo em dias")},
        {"PERCOMFAT 100 without instalments still credits the sales person his share of the commission", {},
         {QStringLiteral("update REPRES set PERCOMFAT = 100 where CODIGO = 7")}, {}, {}, {}, {}, {{1, 4, 0, 1.5}}, {},
         1.5, 1.5},
        {"without an established commission Yes gives the posting up", {},
         {QStringLiteral("update VENDEDOR set COMISSAO = 0 where CODIGO = 4")}, {}, {},
         {PostingQuestion::NoSalesPersonCommission}, QStringLiteral("stopped")},
        {"without an established commission No posts without a sales person, recording nothing for one", {},
         {QStringLiteral("update VENDEDOR set COMISSAO = 0 where CODIGO = 4")}, {},
         {{PostingQuestion::NoSalesPersonCommission, Answer::No}}, {PostingQuestion::NoSalesPersonCommission}, {}, {}, {},
         0, 0},
    };
    return table;
}

} // namespace

// Joins the fixture to the case table. Each case is a test of its own with its own SetUp, so what
// one arranges or posts does not reach the next.
class InvoicePostingCases : public FinanceFixture, public ::testing::WithParamInterface<PostingCase> {};

// Arranges the case, posts the request once and then reads the tables back. Questions are checked
// for every case; after that a refused case has to have left the tables alone, and a posted one
// has to match in COMVEN, DEBCLI and CAPPED.
TEST_P(InvoicePostingCases, WritesWhatTheCaseCallsFor)
{
    const PostingCase &c = GetParam();
    for (const QString &sql : c.arrange)
        execute(sql);
    // The invoices and instalments a case arranges for another order are of an earlier order.
    for (const QVariantList &other : rows(QStringLiteral(
             "select PEDIDO from NFPED n where not exists (select 1 from CAPPED c where c.PEDIDO = n.PEDIDO) union "
             "select NRPEDIDO from DEBCLI d where not exists (select 1 from CAPPED c where c.PEDIDO = d.NRPEDIDO)")))
        insertEarlierOrder(other.at(0).toInt());
    // After the earlier orders are in place, so that they are made while manufacturer 7 and sales
    // person 4 still have the fixture's settings.
    for (const QString &sql : c.arrangeMaster)
        executeMaster(sql);
    PostingRequest typed = request();
    if (c.typed)
        c.typed(typed);
    // Counted after the arranging, since a refusal case may have put invoices there itself; a
    // refusal must leave this same number.
    const int invoicesBefore = value(QStringLiteral("select count(*) from NFPED")).toInt();

    ScriptedAnswers answers(c.answers);
    const PostingOutcome outcome = post(typed, answers);
    // Comes before the branch on refusals, so it also proves that a refused invoice was turned
    // down without a question and that a stopped one stopped at the expected question.
    EXPECT_EQ(answers.asked, c.asked);

    if (!c.refused.isEmpty()) {
        // A posting given up by the user is no refusal: the outcome then carries neither a plan
        // nor a message. The word is a marker of this table and is never compared with a message.
        if (c.refused == QLatin1String("stopped")) {
            EXPECT_FALSE(outcome.plan.has_value());
            EXPECT_FALSE(outcome.refusal.has_value());
        } else {
            // An assertion that ends the test, because the next line reads the message out of the
            // optional.
            ASSERT_TRUE(outcome.refusal.has_value());
            EXPECT_EQ(outcome.refusal->message, c.refused);
        }
        EXPECT_EQ(value(QStringLiteral("select count(*) from NFPED")).toInt(), invoicesBefore);
        // Can count the whole table because no refused case arranges a movement of its own.
        EXPECT_EQ(value(QStringLiteral("select count(*) from COMVEN")).toInt(), 0);
        // Limited to the order at hand; instalments of other orders would say nothing about this
        // posting.
        EXPECT_EQ(value(QStringLiteral("select count(*) from DEBCLI where NRPEDIDO = 1234")).toInt(), 0);
        EXPECT_EQ(value(QStringLiteral("select LANCADO from CAPPED where PEDIDO = 1234")).toInt(), 0);
        // A refused case has no expected rows, so the comparisons below do not apply to it.
        return;
    }
    // On failure the refusal's text is shown, or "stopped" when there is none, which tells at once
    // why no plan came out.
    ASSERT_TRUE(outcome.plan.has_value()) << (outcome.refusal ? outcome.refusal->message.toStdString() : "stopped");

    // Built in the column order of the select below, since rows are compared value by value by
    // position.
    QList<QVariantList> expectedCommissions;
    for (const CommissionRow &row : c.commissions)
        expectedCommissions << QVariantList{row.seq, row.vendedor, row.aReceber, row.comissaoVendedor};
    // The invoice number keeps the movements of 5400 out. Only their effect on SEQ is seen, as in
    // the split that begins at 3.
    EXPECT_EQ(rows(QStringLiteral("select SEQ, CODIGOVENDEDOR, COMISSAOARECEBER, COMISSAOVENDEDOR from COMVEN "
                                  "where PEDIDO = 1234 and NF = '5501' order by SEQ")),
              expectedCommissions);

    QList<QVariantList> expectedInstalments;
    for (const InstalmentRow &row : c.instalments)
        expectedInstalments << QVariantList{row.seq, kInvoiceDate.addDays(row.days), row.valor,
                                            QStringLiteral("5501/%1").arg(row.seq)};
    // The order number keeps the arranged instalments of order 999 out, while their numbers still
    // show in the SEQ expected here.
    EXPECT_EQ(rows(QStringLiteral("select SEQ, DATAVENCIMENTO, VALOR, TITULO from DEBCLI where NRPEDIDO = 1234 "
                                  "order by SEQ")),
              expectedInstalments);

    // The balance is compared even where more is delivered than was ordered: the case of 2.651,00
    // on an order of 1.000,00 expects 0, not a negative balance.
    const QList<QVariantList> order = rows(QStringLiteral(
        "select COMISSAOPAGAVENDEDOR, COMISSAOVENDEDOR, LANCADO, SALDOPEDIDO, DATAPROGRAMACAO from CAPPED where PEDIDO = 1234"));
    // Guards the calls to first() below, which need a row to be there.
    ASSERT_EQ(order.size(), 1);
    // Without an expected programmed date the value read is put into the expected row, so this
    // comparison cannot fail on that column; the null check below takes it over.
    EXPECT_EQ(order.first(), (QVariantList{c.paga, c.comissaoVendedor, c.lancado, c.saldoPedido,
                                           c.programada.isValid() ? QVariant(c.programada) : order.first().at(4)}));
    if (!c.programada.isValid()) {
        EXPECT_TRUE(order.first().at(4).isNull());
    }
}

// Turns the case's sentence into a test name, which may hold only ASCII letters, digits and
// underscores and must be unique. "a balance of 0,99 closes the order without asking" becomes
// ABalanceOf099ClosesTheOrderWithoutAsking. Two sentences that differ only in punctuation or
// accents would collide.
INSTANTIATE_TEST_SUITE_P(Cases, InvoicePostingCases, ::testing::ValuesIn(cases()),
                         [](const ::testing::TestParamInfo<PostingCase> &info) {
                             QString name = QString::fromUtf8(info.param.name);
                             QString id;
                             for (const QString &word : name.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
                                 QString clean;
                                 for (QChar ch : word)
                                     if (ch.isLetterOrNumber() && ch.unicode() < 128)
                                         clean += ch;
                                 // A word of punctuation alone is empty by now, and at(0) needs a
                                 // character.
                                 if (!clean.isEmpty())
                                     id += clean.at(0).toUpper() + clean.mid(1);
                             }
                             return id.toStdString();
                         });

// Compares whole rows of NFPED and COMVEN, so a column that changes place or content shows up
// here, then posts a second invoice on the same order to see the balances accumulate.
TEST_F(FinanceFixture, APostingWritesTheInvoiceItsMovementAndTheOrdersBalances)
{
    ScriptedAnswers answers;
    PostingRequest typed = request();
    typed.ValEnt = QStringLiteral("400,00");
    typed.ValCom = QStringLiteral("20,00");
    // Deliberately not the 20,00 typed, so that each commission column shows which of the two
    // amounts it was filled from.
    typed.ValComOri = 19.5;
    const PostingOutcome outcome = post(typed, answers);
    ASSERT_TRUE(outcome.plan.has_value());
    // 400,00 of 1.000,00 leaves 600,00, well over the limit at which the posting asks; the Yes
    // leaves the order open for the second invoice.
    EXPECT_EQ(answers.asked, QList<PostingQuestion>{PostingQuestion::KeepOpen});

    // The order's date and the invoice's date are both in the row: 01/03/2024 from the order,
    // 10/03/2024 from the request.
    EXPECT_EQ(rows(QStringLiteral("select * from NFPED")),
              (QList<QVariantList>{{7, QStringLiteral("5501"), 1234, 400.0, QDate(2024, 3, 1), 20.0, kInvoiceDate, 152}}));
    // PERVEN is the sales person's percentage; the proposed commission goes into both
    // order-commission columns.
    EXPECT_EQ(rows(QStringLiteral("select * from COMVEN")),
              (QList<QVariantList>{{1234, 1, kInvoiceDate, 152, 4, 5.0, 3.0, 7, 600.0, 400.0, 0.0, 19.5, 0.6, 19.5, 20.0,
                                    QStringLiteral("5501"), QStringLiteral("0")}}));
    // The order's commission of 50,00 less the 20,00 typed is still to receive.
    EXPECT_EQ(rows(QStringLiteral("select PERCOMREP, PERCOMVEN, VALORENTREGUE, SALDOPEDIDO, VALORCOMISSAO, SALDOCOMISSAO, "
                                  "LANCADO from CAPPED where PEDIDO = 1234")),
              (QList<QVariantList>{{5.0, 3.0, 400.0, 600.0, 20.0, 30.0, 1}}));

    // A second invoice takes the next movement number and lowers the balances further.
    typed.NotFis = QStringLiteral("5502");
    // Exactly the balance left, so the order closes with LANCADO 2. The typed commission remains
    // 20,00.
    typed.ValEnt = QStringLiteral("600,00");
    ASSERT_TRUE(post(typed, answers).plan.has_value());
    EXPECT_EQ(rows(QStringLiteral("select SEQ, NF, SALDOPEDIDO from COMVEN order by SEQ")),
              (QList<QVariantList>{{1, QStringLiteral("5501"), 600.0}, {2, QStringLiteral("5502"), 0.0}}));
    // Deliveries and commissions add up over the invoices: 400,00 and 600,00 make 1.000,00, and
    // twice 20,00 makes 40,00, which leaves 10,00 of the order's 50,00.
    EXPECT_EQ(rows(QStringLiteral("select VALORENTREGUE, SALDOPEDIDO, VALORCOMISSAO, SALDOCOMISSAO, LANCADO from CAPPED "
                                  "where PEDIDO = 1234")),
              (QList<QVariantList>{{1000.0, 0.0, 40.0, 10.0, 2}}));
}

// Each entry spoils one field of an otherwise good request and expects the message together with
// the field the cursor should go to. Only plan is called, so nothing is written and the entries
// can share the databases.
TEST_F(FinanceFixture, AmountsAndInvoiceFieldsThatCannotBeReadAreRefusedByName)
{
    const struct {
        std::function<void(PostingRequest &)> typed;
        QString message;
        PanelField focus;
    } refusals[] = {
        {[](PostingRequest &r) { r.DatFat = QStringLiteral("31/02/2024"); }, QStringLiteral("DATA INVÁLIDA!!!"), PanelField::NotFis},
        {[](PostingRequest &r) { r.NotFis.clear(); }, QStringLiteral("NOTA INVÁLIDA !!!"), PanelField::NotFis},
        {[](PostingRequest &r) { r.NotFis = QStringLiteral("12345678901234567"); }, QStringLiteral("Nota Fiscal inválida "),
         PanelField::NotFis},
        {[](PostingRequest &r) { r.ValEnt = QStringLiteral("mil"); }, QStringLiteral("Valor inválido em \"Valor Entregue\": mil"),
         PanelField::ValEnt},
        {[](PostingRequest &r) { r.ComVen = QStringLiteral("3,5,0"); },
         QStringLiteral("Valor inválido em \"Comissão do vendedor\": 3,5,0"), PanelField::ComVen},
        // The keys take no minus sign; a pasted one would debit the sales person.
        {[](PostingRequest &r) { r.ValCom = QStringLiteral("-50,00"); },
         negativeCommissionMessage(QStringLiteral("Valor da comissão")), PanelField::ValCom},
        {[](PostingRequest &r) { r.ComVen = QStringLiteral("-3,00"); },
         negativeCommissionMessage(QStringLiteral("Comissão do vendedor")), PanelField::ComVen},
        {[](PostingRequest &r) { r.ComPed = QStringLiteral("-5,00"); },
         negativeCommissionMessage(QStringLiteral("Comissão do pedido")), PanelField::ComPed},
        {[](PostingRequest &r) { r.ConPag = QStringLiteral(".");
                                 // The number is the one the request has anyway; the condition is
                                 // what this entry is about. Its empty message marks it as the
                                 // entry that must be accepted.
                                 r.NotFis = QStringLiteral("5501"); },
         QString(), PanelField::None}, // without PAGCOM a condition of "." is no matter
    };
    for (const auto &refused : refusals) {
        PostingRequest typed = request();
        refused.typed(typed);
        ScriptedAnswers answers;
        const PostingOutcome outcome = InvoicePosting(dm()).plan(typed, answers);
        // Sorts out the accepted entry, which has no refusal to read below.
        if (refused.message.isEmpty()) {
            EXPECT_TRUE(outcome.plan.has_value());
            continue;
        }
        ASSERT_TRUE(outcome.refusal.has_value()) << refused.message.toStdString();
        EXPECT_EQ(outcome.refusal->message, refused.message);
        EXPECT_EQ(outcome.refusal->focus, refused.focus);
        EXPECT_TRUE(answers.asked.isEmpty()) << "every check comes before the questions";
    }
    // From here on instalments are called for, so the same "." that was accepted above now has to
    // be refused.
    executeMaster(kPagCom);
    // "." typed, or the field as it shows a stored "." (empty).
    for (const QString &condition : {QStringLiteral("."), QString()}) {
        PostingRequest typed = request();
        typed.ConPag = condition;
        ScriptedAnswers answers;
        const PostingOutcome outcome = InvoicePosting(dm()).plan(typed, answers);
        ASSERT_TRUE(outcome.refusal.has_value()) << condition.toStdString();
        // The order still has 30/60/90 stored, so the refusal comes from the condition in the
        // request. The wording differs from that for a condition such as ANTECIPADO, which has
        // text but no days.
        EXPECT_EQ(outcome.refusal->message, QStringLiteral("Foi pedido para faturar mas não existe nenhum prazo para pagamentos"));
    }
}

// An item saved on order 1234 and the order not calculated since (the program ended in between):
// its header says 0 of what its items are worth. Its posting is refused naming the calculation,
// before any question; and an item saved between a posting's plan and its writes leaves nothing
// written.
TEST_F(FinanceFixture, AnOrderNotCalculatedSinceAnItemsSaveIsNotPosted)
{
    // Leaves the state of an interrupted save: an item of 3 pieces at 50 is there, while the
    // header's total and quantity are 0.
    const auto itemSaved = [this] {
        execute(QStringLiteral("insert into IMPPED (PEDIDO, FORNECEDOR, CLASSE, SEQUSUARIO, COR, SEQ, ITEM, PRODUTO, "
                               "QTDTOTAL, VALORDIGITADO, T1) values (1234, 5, 1, 1, '.', 1, 1, 'REF1', 3, 50, 3)"));
        execute(QStringLiteral("update CAPPED set VALORPEDIDO = 0, QTDTOTAL = 0 where PEDIDO = 1234"));
    };
    // The header's figures are kept so that the end of the test can put back just what was there.
    const QList<QVariantList> before = rows(QStringLiteral("select VALORPEDIDO, QTDTOTAL from CAPPED where PEDIDO = 1234"));
    ASSERT_EQ(before.size(), 1);
    ScriptedAnswers answers;
    PostingRequest typed = request();
    typed.ValEnt = QStringLiteral("400,00");
    // Planned while the order is still sound. The plan is then out of date when it is written,
    // which is the gap this test is about.
    const PostingOutcome planned = InvoicePosting(dm()).plan(typed, answers);
    ASSERT_TRUE(planned.plan.has_value());
    itemSaved();
    // write has to look at the order again instead of relying on the plan; the empty NFPED below
    // shows that it left no invoice behind.
    EXPECT_THROW(InvoicePosting(dm()).write(*planned.plan), PostingFailure);
    EXPECT_TRUE(rows(QStringLiteral("select * from NFPED")).isEmpty());

    // The first plan asked about the balance of 600,00. Without clearing, that question would make
    // the check for no questions fail.
    answers.asked.clear();
    const PostingOutcome outcome = InvoicePosting(dm()).plan(typed, answers);
    ASSERT_TRUE(outcome.refusal.has_value());
    EXPECT_EQ(outcome.refusal->message, QStringLiteral("O PEDIDO 1234 NÃO FOI CALCULADO - ABRA-O NA INCLUSÃO DE PEDIDOS E "
                                                       "CLIQUE EM \"CALCULO DO PEDIDO\""));
    EXPECT_TRUE(answers.asked.isEmpty());
    // With its figures again, it is posted.
    execute(QStringLiteral("delete from IMPPED where PEDIDO = 1234"));
    // The values are bound rather than pasted into the text, so they return as they were read,
    // without a detour through a number format.
    Statement(dm().DalmorQuib, QStringLiteral("update CAPPED set VALORPEDIDO = ?, QTDTOTAL = ? where PEDIDO = 1234"))
        .exec({before.front().at(0), before.front().at(1)});
    // Shows that the refusal depended on the item and the figures alone: with both restored the
    // same request is planned.
    EXPECT_TRUE(InvoicePosting(dm()).plan(typed, answers).plan.has_value());
}

// No instalment under a cent: a delivery of 0,15 over twenty day groups writes the first
// fifteen, of 0,01 each, and says so; one of 0,00 writes none.
TEST_F(FinanceFixture, ATinyTotalGivesFewerInstalmentsOfACentAndSaysSo)
{
    // Without PAGCOM no instalments would be made and the notice would have nothing to report.
    executeMaster(kPagCom);
    QStringList days;
    for (int d = 1; d <= 20; ++d)
        days << QString::number(d); // 1/2/.../20 fills the condition's 50 characters
    execute(condition(days.join(QLatin1Char('/')).toLatin1().constData()));
    PostingRequest typed = request();
    // A twentieth of 0,15 is 0,0075, under a cent. At one cent each the total is used up after
    // fifteen, so the last five days of the condition get none.
    typed.ValEnt = QStringLiteral("0,15");
    typed.ValCom = QStringLiteral("0,00");
    ScriptedAnswers answers;
    const PostingOutcome outcome = post(typed, answers);
    ASSERT_TRUE(outcome.plan.has_value()) << (outcome.refusal ? outcome.refusal->message.toStdString() : "stopped");
    EXPECT_EQ(outcome.plan->instalmentNotice,
              QStringLiteral("O valor de 0,15 não dá 20 parcelas de pelo menos 0,01: foram lançadas 15 parcelas de 0,01, "
                             "com os primeiros vencimentos."));
    // Instalment k falls k days after the invoice date, because the condition names the days 1 to
    // 20 in order; the first fifteen are kept.
    QList<QVariantList> expected;
    for (int k = 1; k <= 15; ++k)
        expected << QVariantList{k, kInvoiceDate.addDays(k), 0.01};
    EXPECT_EQ(rows(QStringLiteral("select SEQ, DATAVENCIMENTO, VALOR from DEBCLI where NRPEDIDO = 1234 order by SEQ")),
              expected);

    // Needs a new number, as 5501 is now posted for this order and would be refused before the
    // instalments are looked at.
    typed.NotFis = QStringLiteral("5502");
    typed.ValEnt = QStringLiteral("0,00");
    const PostingOutcome nothing = post(typed, answers);
    // A total too small for any instalment is no refusal: the plan comes out with an empty list
    // and a notice.
    ASSERT_TRUE(nothing.plan.has_value());
    EXPECT_TRUE(nothing.plan->instalments.empty());
    EXPECT_EQ(nothing.plan->instalmentNotice,
              QStringLiteral("O valor de 0,00 não dá nenhuma parcela de pelo menos 0,01: nenhuma das 20 parcelas da "
                             "condição de pagamento foi lançada."));
    // Asked by invoice, because the fifteen instalments of 5501 are still on the same order.
    EXPECT_EQ(value(QStringLiteral("select count(*) from DEBCLI where NF = '5502'")).toInt(), 0);
}

// A total between two cents (PERAJU 50 of 0,01 or 0,05) is shared as its cents round, halves
// to the even cent, and the notice names those cents: 0,005 gives no instalment, 0,025 two.
TEST_F(FinanceFixture, ATotalBetweenCentsIsNamedAsItsInstalmentsRoundIt)
{
    // The instalments come only with PAGCOM, and PERAJU 50 then halves the delivery, which is how
    // a total with half a cent arises from amounts typed in whole cents.
    executeMaster(kPagCom);
    execute(QStringLiteral("update CAPPED set PERAJU = 50 where PEDIDO = 1234"));
    // Half of 0,01 is 0,005, between 0 and 1 cent, and goes to 0. Half of 0,05 is 0,025, between 2
    // and 3 cents, and goes to 2, so two of the three instalments are written.
    const struct {
        const char *valEnt;
        const char *notFis;
        QList<QVariantList> instalments; // SEQ, VALOR
        QString notice;
    } cases[] = {
        {"0,01", "5601", {},
         QStringLiteral("O valor de 0,00 não dá nenhuma parcela de pelo menos 0,01: nenhuma das 3 parcelas da condição "
                        "de pagamento foi lançada.")},
        {"0,05", "5602", {{1, 0.01}, {2, 0.01}},
         QStringLiteral("O valor de 0,02 não dá 3 parcelas de pelo menos 0,01: foram lançadas 2 parcelas de 0,01, com os "
                        "primeiros vencimentos.")},
    };
    for (const auto &c : cases) {
        // Names the amount in any failure below, as both rounds run through the same lines.
        SCOPED_TRACE(c.valEnt);
        PostingRequest typed = request();
        typed.ValEnt = QString::fromLatin1(c.valEnt);
        typed.ValCom = QStringLiteral("0,00");
        // Both rounds post on the same order in the same databases, so each needs its own invoice
        // number.
        typed.NotFis = QString::fromLatin1(c.notFis);
        ScriptedAnswers answers;
        const PostingOutcome outcome = post(typed, answers);
        ASSERT_TRUE(outcome.plan.has_value()) << (outcome.refusal ? outcome.refusal->message.toStdString() : "stopped");
        EXPECT_EQ(outcome.plan->instalmentNotice, c.notice);
        // 5602 starts at SEQ 1 because the round before it wrote no instalment; swapping the two
        // entries would change the numbers expected.
        EXPECT_EQ(rows(QStringLiteral("select SEQ, VALOR from DEBCLI where NF = '%1' order by SEQ").arg(QLatin1String(c.notFis))),
                  c.instalments);
    }
}

} // namespace repquib::testing

namespace repquib::testing {

// "Comissão do vendedor" proposes a sales person's own default only for the order's own
// sales person, never for another code typed in the panel.
TEST_F(FinanceFixture, TheSalesPersonsDefaultIsProposedForTheOrdersOwnSalesPersonOnly)
{
    // The percentage stored on the order wins over the other sources, so it has to be 0 for them
    // to be seen. The test then adds one stronger source at a time and leaves the weaker ones in
    // place, which proves their order.
    execute(QStringLiteral("update CAPPED set PERCOMVEN = 0 where PEDIDO = 1234"));
    // Reads the order afresh on each call, so that the updates between the expectations are seen.
    const auto proposed = [this](int codVen) {
        return defaultSalesPersonPercent(dm(), *readSettlementOrder(dm().DalmorQuib, kOrder), codVen);
    };
    EXPECT_EQ(proposed(4), 3) << "the order's sales person: his own 3 %";
    EXPECT_EQ(proposed(10), 0) << "another sales person's 2 % is not proposed";
    execute(QStringLiteral("insert into VENREPCOM values (7, 10, 2.5, 0)"));
    EXPECT_EQ(proposed(10), 2.5) << "the manufacturer's rate of the code typed";
    // The rate is stored for sales person 4, the order's own, and yet it applies with code 10
    // typed. It beats the 2,5 that the manufacturer has for code 10 itself.
    execute(QStringLiteral("insert into VENREPCLI values (4, 7, 152, 1.5, 0)"));
    EXPECT_EQ(proposed(10), 1.5) << "the rate of the order's sales person for the client wins";
    // The client's 1,5 and the manufacturer's 2,5 are both still stored, so 3,5 can only win by
    // coming first.
    execute(QStringLiteral("update CAPPED set PERCOMVEN = 3.5 where PEDIDO = 1234"));
    EXPECT_EQ(proposed(10), 3.5) << "the order's stored percentage first";
}

} // namespace repquib::testing
