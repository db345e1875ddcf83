/*
 * Computes what the payment of one client instalment adds to the order's commission balance and to
 * its sales people, then stores it. plan() reads and checks without writing and fills a
 * DebitSettlementPlan; write() hands that plan to writeOnce() inside a transaction and tries again
 * after a key clash. creditSalesPeople() runs in both, the second time after the order is locked,
 * so that the stored amounts follow credits made in between. The writes have a fixed order: lock,
 * mark the instalment paid, compute the credits again, add to the order, insert the movements.
 */
#include "finance/debit_settlement.h"

#include "data/db_error.h"
#include "data/dmtab.h"
#include "data/statement.h"
#include "finance/order_lock.h"
#include "finance/order_reversal.h"
#include "orders/money_text.h"

#include <algorithm>

namespace repquib {

namespace {

// The code that marks an order whose commission is split among sales people.
constexpr int kSettlementSplit = 9999;
constexpr int kSettlementAttempts = 5;

const QString kPaymentDateFormat = QStringLiteral("dd/MM/yyyy");

// Whether no other instalment of the invoice is still open.
bool isLastOpenInstalment(FbConnection &main, const OpenInstalment &instalment)
{
    // The instalment itself is left out by its key, so the answer is the same in plan(), where it
    // is still open, and in writeOnce(), where it has just been marked paid.
    Statement open(main, QStringLiteral("select count(*) from DEBCLI where NRPEDIDO = ? and NF = ? and SITUACAO = 0 "
                                        "and not (REPRESENTADA = ? and SEQ = ?)"));
    const int others = open.scalar({instalment.nrPedido, instalment.nf, instalment.representada, instalment.seq}).toInt();
    open.close();
    return others == 0;
}

} // namespace

// The settlement window compares a refusal with this text to tell an instalment already paid from
// a refusal the user can correct.
QString alreadySettledText()
{
    return QStringLiteral("TÍTULO JÁ BAIXADO");
}

std::optional<OpenInstalment> readInstalment(FbConnection &main, int representada, int seq)
{
    Statement read(main, QStringLiteral(
        "select NRPEDIDO, CODVEN, SITUACAO, VALOR, DATAVENCIMENTO, NF from DEBCLI where REPRESENTADA = ? and SEQ = ?"));
    read.exec({representada, seq});
    if (!read.next())
        return std::nullopt;
    OpenInstalment instalment;
    instalment.representada = representada;
    instalment.seq = seq;
    instalment.nrPedido = read.value(0).toInt();
    instalment.codVen = read.value(1).toInt();
    instalment.situacao = read.value(2).toInt();
    instalment.valor = read.value(3).isNull() ? 0.0 : roundMoney(read.value(3).toDouble());
    instalment.dataVencimento = read.value(4).toDate();
    instalment.nf = read.value(5).toString();
    read.close();
    return instalment;
}

// The outcome has three forms: a plan to write, a refusal to show, or neither, when the user's
// answer to the question below gives the settlement up.
DebitSettlementOutcome DebitSettlement::plan(const DebitSettlementRequest &request, PostingQuestions &questions) const
{
    FbConnection &main = m_dm.DalmorQuib;
    FbConnection &master = m_dm.DalmorQuibTransFB;
    DebitSettlementOutcome outcome;
    const auto refuse = [&outcome](const QString &message) {
        outcome.refusal = message;
        return outcome;
    };

    // The panel's fields, before anything else.
    const QDate dataPagamento = QDate::fromString(request.DatPag, kPaymentDateFormat);
    // The window looks for "Data" at the start of a refusal to put the focus on the date field;
    // with another beginning the focus would go to the amount.
    if (!dataPagamento.isValid())
        return refuse(QStringLiteral("Data Inválida"));
    const std::optional<double> amount = readTypedNumber(withoutThousandsDots(request.ValEnt));
    if (!amount)
        return refuse(QStringLiteral("Valor inválido em \"Valor Entregue\": %1").arg(request.ValEnt));

    const std::optional<OpenInstalment> instalment = readInstalment(main, request.representada, request.seq);
    if (!instalment)
        return refuse(QStringLiteral("Título não encontrado: %1").arg(request.seq));
    if (instalment->situacao == 1)
        return refuse(alreadySettledText());
    const std::optional<SettlementOrder> order = readSettlementOrder(main, instalment->nrPedido);
    if (!order)
        return refuse(QStringLiteral("Pedido não encontrado: %1").arg(instalment->nrPedido));
    // A manufacturer without a row does not stop the settlement; default values take its place.
    const SettlementManufacturer manufacturer =
        readSettlementManufacturer(master, order->codigoFornecedor).value_or(SettlementManufacturer());

    DebitSettlementPlan plan;
    plan.instalment = *instalment;
    plan.order = *order;
    plan.dataPagamento = dataPagamento;
    plan.recebido = roundMoney(*amount);
    plan.perRep = order->commission.perComRep;
    plan.perVen = order->perComVen;

    // G, the commission of the payment, and the payment without taxes.
    const double G = commissionValue(plan.recebido, order->commission, manufacturer.commission);
    double semImpostos = roundMoney(amountWithoutTaxes(plan.recebido, order->commission, manufacturer.commission));

    // The sales person: the instalment's, or the split marker.
    const std::optional<SalesPerson> person = readSalesPerson(master, instalment->codVen);
    // A code without a sales person's row counts as nobody. A split on the order takes the place
    // of whoever the instalment names.
    int ven = person ? instalment->codVen : 0;
    const std::vector<SplitShare> split = readSplit(main, order->pedido);
    if (!split.empty())
        ven = kSettlementSplit;
    // With a split, this row is looked up under the marker 9999 itself; its conCom is tested
    // further down when the commission is 0.
    const std::optional<SalesPersonRate> manufacturerRow =
        ven != 0 ? readManufacturerRate(main, order->codigoFornecedor, ven) : std::nullopt;
    // Past this test the person was found, so it can be dereferenced. The client's rate goes
    // before the manufacturer's, and that before his own: 5 of his own, 4 and then 3 for the
    // client give 3. The result decides only whether he has a commission; the amounts use the
    // order's stored perVen.
    if (ven != 0 && ven != kSettlementSplit) {
        double established = person->comissao;
        if (manufacturerRow)
            established = manufacturerRow->perCom;
        if (const std::optional<SalesPersonRate> clientRow =
                readClientRate(main, ven, order->codigoFornecedor, order->codigoCliente))
            established = clientRow->perCom;
        if (established == 0) {
            ven = 0;
            const PostingQuestion q = PostingQuestion::NoSalesPersonCommission;
            // Yes ends here with nothing to write. Another answer goes on with ven at 0: the
            // order's balance still receives the commission, but no sales person is credited.
            if (questions.ask(q, postingQuestionText(q)) == Answer::Yes)
                return outcome;
        }
    }

    // The share paid at invoicing comes out of the commission and of the amount.
    const double N = netCommission(G, manufacturer.perComFat);
    semImpostos = netCommission(semImpostos, manufacturer.perComFat);
    // For a commission of 100 and a PERCOMFAT of 30, N is 70 and aReceber is 30.
    plan.comissao = G;
    plan.comissaoDevida = N;
    plan.aReceber = roundMoney(G - N);
    plan.semImpostos = semImpostos;

    // Without a commission, a split runs only when the sales person and his manufacturer
    // row both release the commission at settlement.
    if (ven == kSettlementSplit && G == 0
        && (!person || person->conCom != 1 || !manufacturerRow || manufacturerRow->conCom != 1))
        ven = 0;
    // From here on ven only says whether somebody is credited; the code that is stored is the
    // order's sales person.
    plan.vendedor = ven == 0 ? 0 : (ven == kSettlementSplit ? kSettlementSplit : order->codigoVendedor);
    if (ven == kSettlementSplit)
        plan.rateio = split;
    Statement typed(main, QStringLiteral("select COMISSAODIGITADA from NFPED where REP = ? and NF = ? and PEDIDO = ?"));
    plan.comissaoDaNota = roundMoney(typed.scalar({instalment->representada, instalment->nf, order->pedido}).toDouble());
    typed.close();
    creditSalesPeople(plan, readInvoiceCredits(main, order->pedido, instalment->nf),
                      isLastOpenInstalment(main, *instalment));

    outcome.plan = std::move(plan);
    return outcome;
}

void creditSalesPeople(DebitSettlementPlan &plan, const InvoiceCredits &credited, bool ultimaParcela)
{
    // Emptied first because writeOnce() calls this on a copy of a plan already filled; the earlier
    // movements would otherwise be inserted as well.
    plan.paraVendedores = 0;
    plan.movements.clear();
    plan.credits.clear();
    if (plan.vendedor == 0)
        return; // the payment credits no one
    const double r = percentFraction(plan.perVen);
    const double N = plan.comissaoDevida;
    // What the payment releases to one sales person: `released`, within what is still due.
    const auto credit = [&](int vendedor, double released, double share) {
        if (!credited.recorded)
            return released;
        // With a rate of 40 % and 100 typed for the invoice, a whole share is owed 40. If 25 was
        // credited before, 15 is due: a release of 20 is cut to 15, and on the last open
        // instalment a release of 10 becomes 15.
        const double owed = roundMoney(r * plan.comissaoDaNota * share / 100.0);
        const double paid = plan.vendedor == kSettlementSplit ? credited.pago(vendedor) : credited.totalPago();
        // Held at 0 when more was credited than is owed, which also keeps the bounds of the clamp
        // in order.
        const double due = std::max(0.0, roundMoney(owed - paid));
        return ultimaParcela ? due : std::clamp(released, 0.0, due);
    };
    const SettlementOrder &order = plan.order;
    if (plan.vendedor != kSettlementSplit) {
        const double c = credit(plan.vendedor, roundMoney(N * r), 100.0);
        plan.paraVendedores = c;
        if (c != 0) {
            // Here the movement's saldoPedido carries the commission balance after this payment;
            // the rows of a split carry the order's saldoPedido instead.
            plan.movements.push_back({1, plan.vendedor, roundMoney(order.saldoComissao + N), 0.0, N, c});
            plan.credits.push_back({plan.vendedor, c});
        }
        return;
    }
    const double Ts = roundMoney(N * r);
    int offset = 0;
    for (const SplitShare &share : plan.rateio) {
        // The number advances for a share that gets nothing too, so SEQ may skip numbers. With N =
        // 100 at 40 %, Ts is 40, and shares of 60 and 40 release 24 and 16.
        ++offset;
        const double released = share.comissao == 0 ? 0.0 : roundMoney(Ts * share.comissao / 100.0);
        const double a = credit(share.vendedor, released, share.comissao);
        plan.paraVendedores = roundMoney(plan.paraVendedores + a);
        if (a != 0) {
            plan.movements.push_back({offset, share.vendedor, order.saldoPedido, plan.aReceber,
                                      roundMoney(N * share.comissao / 100.0), a});
            plan.credits.push_back({share.vendedor, a});
        }
    }
}

void DebitSettlement::writeOnce(const DebitSettlementPlan &planned) const
{
    FbConnection &main = m_dm.DalmorQuib;
    const OpenInstalment &instalment = planned.instalment;
    const SettlementOrder &order = planned.order;
    lockOrder(main, order.pedido);

    // The instalment is paid once: another computer's settlement wins.
    Statement paid(main, QStringLiteral(
        "update DEBCLI set SITUACAO = 1, DATAPAGAMENTO = ? where REPRESENTADA = ? and SEQ = ? and SITUACAO = 0"));
    paid.exec({planned.dataPagamento, instalment.representada, instalment.seq});
    // No row is touched when the instalment is already paid or gone; leaving by exception skips
    // the commit in write().
    if (paid.rowsAffected() != 1)
        throw SettlementFailure(alreadySettledText());

    // The sales people's part on the invoice's credits as they stand now.
    DebitSettlementPlan plan = planned;
    const InvoiceCredits credited = readInvoiceCredits(main, order.pedido, instalment.nf);
    creditSalesPeople(plan, credited, isLastOpenInstalment(main, instalment));
    if (credited.recorded)
        addSettlementCredits(main, order.pedido, instalment.nf, plan.comissaoDevida, plan.credits);

    // The order's credits on its values as they are now.
    Statement credit(main, QStringLiteral(
        "update CAPPED set COMISSAOPAGAVENDEDOR = coalesce(COMISSAOPAGAVENDEDOR, 0) + ?, "
        "SALDOCOMISSAO = coalesce(SALDOCOMISSAO, 0) + ? where PEDIDO = ?"));
    // Added in the database rather than set from the plan, so changes made since planning are
    // kept. Without coalesce a null column would stay null after the addition.
    credit.exec({plan.paraVendedores, plan.comissaoDevida, order.pedido});

    // The instalment and the order's balance are already updated; with nobody to credit, just the
    // movements are left out.
    if (plan.movements.empty())
        return;
    Statement last(main, QStringLiteral("select max(SEQ) from COMVEN where PEDIDO = ?"));
    // An order without movements has a null maximum, read as 0, so offset 1 becomes SEQ 1.
    const int lastSeq = last.scalar({order.pedido}).toInt();
    last.close();
    // No columns are named, so the 17 values must follow the order of COMVEN's columns.
    Statement insert(main, QStringLiteral("insert into COMVEN values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"));
    // The percentage as it was applied, its fraction kept to four decimals: 2,545 becomes 0,0254
    // and is stored as 2,54.
    const double perVen = roundMoney(percentFraction(plan.perVen) * 100.0);
    for (const SettlementMovement &row : plan.movements) {
        insert.exec({order.pedido, lastSeq + row.seqOffset, plan.dataPagamento, order.codigoCliente,
                     row.codigoVendedor, plan.perRep, perVen, order.codigoFornecedor, row.saldoPedido,
                     plan.semImpostos, row.comissaoAReceber, row.comissaoPedido, row.comissaoVendedor,
                     row.comissaoVendedor, plan.comissao, instalment.nf, QStringLiteral("0")});
    }
}

void DebitSettlement::write(const DebitSettlementPlan &plan) const
{
    FbConnection &main = m_dm.DalmorQuib;
    for (int attempt = 1;; ++attempt) {
        try {
            // Each attempt has its own transaction and reads the numbers and credits again. A key
            // clash on the fifth attempt, or another database error on any of them, ends in a
            // failure.
            FbTransaction transaction(main);
            writeOnce(plan);
            transaction.commit();
            return;
        } catch (const DbError &error) {
            // A number or the order taken by another computer meanwhile: made again.
            if (!isKeyClash(error) || attempt >= kSettlementAttempts)
                throw SettlementFailure(QStringLiteral("A baixa não foi gravada.\n%1").arg(error.message()));
        }
    }
}

} // namespace repquib
