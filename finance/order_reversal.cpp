/*
 * Takes a posted invoice out of its order and rebuilds the order's totals from the invoices that
 * remain. plan() reads the paid instalments that the question lists; write() later runs
 * writeOnce() in a transaction and repeats it when another writer clashes. writeOnce() locks the
 * order, checks that the plan still holds, reads what the invoice credited, deletes its rows and
 * then sums what is left. That order matters: the credits are gone after the deletes, and the sums
 * would be wrong before them. The plan says what the user agreed to; the amounts written come from
 * the database.
 */
#include "finance/order_reversal.h"

#include "data/db_error.h"
#include "data/dmtab.h"
#include "data/statement.h"
#include "finance/invoice_credits.h"
#include "finance/order_lock.h"
#include "finance/posting_panel.h"
#include "orders/money_text.h"
#include "orders/switch_change_figures.h"

#include <algorithm>

namespace repquib {

namespace {

// Transactions made before a reversal gives up on an order other computers keep changing.
constexpr int kReversalAttempts = 5;

double reversalNumber(const QVariant &value)
{
    // A null column, or a sum over no rows, counts as 0, so an order without invoices gets totals
    // of 0.
    return value.isNull() ? 0.0 : roundMoney(value.toDouble());
}

} // namespace

bool isSettlementMovement(double comissaoPedido, double comissaoDoPedido)
{
    // Both figures are rounded first, so a binary remainder cannot make equal commissions differ.
    // 50 and 50 is a posting's movement, 50 and 20 a settlement's.
    return roundMoney(comissaoPedido) != roundMoney(comissaoDoPedido);
}

QString reversalQuestionText(const ReversalPlan &plan)
{
    QString text = QStringLiteral("Confirma o estorno da nota %1?").arg(plan.nf);
    if (plan.pagas.empty())
        return text;
    QStringList pagas;
    for (const PaidInstalment &paga : plan.pagas) {
        QString line = QStringLiteral("%1 de %2").arg(paga.titulo, panelAmountText(paga.valor));
        if (paga.dataPagamento.isValid())
            line += QStringLiteral(", paga em %1").arg(paga.dataPagamento.toString(QStringLiteral("dd/MM/yyyy")));
        pagas << line;
    }
    return text + QStringLiteral("\nParcelas já pagas, que o estorno apaga com o pagamento e a comissão liberada:\n")
        + pagas.join(QLatin1Char('\n'));
}

std::optional<ReversalPlan> OrderReversal::plan(int pedido, int rep, const QString &nf) const
{
    // The count tells an invoice that is not posted (no plan) from one without paid instalments (a
    // plan with an empty list).
    Statement find(m_dm.DalmorQuib, QStringLiteral("select count(*) from NFPED where REP = ? and NF = ? and PEDIDO = ?"));
    if (find.scalar({rep, nf, pedido}).toInt() == 0)
        return std::nullopt;
    ReversalPlan plan{pedido, rep, nf, {}};
    Statement paid(m_dm.DalmorQuib, QStringLiteral("select TITULO, VALOR, DATAPAGAMENTO from DEBCLI where NRPEDIDO = ? "
                                                   "and NF = ? and SITUACAO = 1 order by SEQ"));
    paid.exec({pedido, nf});
    while (paid.next())
        plan.pagas.push_back({paid.value(0).toString(), reversalNumber(paid.value(1)), paid.value(2).toDate()});
    paid.close();
    return plan;
}

ReversedOrder OrderReversal::writeOnce(const ReversalPlan &plan) const
{
    FbConnection &main = m_dm.DalmorQuib;
    // Comes before the reads, because the figures below are computed here and written back later.
    // A posting updates the same row, so it cannot add an invoice between the sums and the update.
    lockOrder(main, plan.pedido);

    Statement invoice(main, QStringLiteral("select VALOR, COMISSAODIGITADA from NFPED where REP = ? and NF = ? and PEDIDO = ?"));
    invoice.exec({plan.rep, plan.nf, plan.pedido});
    // Another computer may have reversed the invoice since plan() ran. SettlementFailure is not a
    // DbError, so write() does not try again.
    if (!invoice.next()) {
        throw SettlementFailure(QStringLiteral("A nota %1 não está mais lançada para o pedido %2: nada foi estornado.")
                                    .arg(plan.nf)
                                    .arg(plan.pedido));
    }
    // Taken now, because the row is deleted below and its typed commission has to go back into the
    // balance.
    const double comissaoDigitada = reversalNumber(invoice.value(1));
    invoice.close();

    // The user confirmed the reversal knowing which instalments were paid.
    Statement paid(main, QStringLiteral("select count(*) from DEBCLI where NRPEDIDO = ? and NF = ? and SITUACAO = 1"));
    // With one paid instalment in the plan and two in the table, the user has not agreed to losing
    // the second payment, so nothing is deleted.
    if (paid.scalar({plan.pedido, plan.nf}).toInt() != static_cast<int>(plan.pagas.size())) {
        throw SettlementFailure(QStringLiteral("Uma parcela da nota %1 foi paga depois da pergunta: nada foi estornado. "
                                               "Estorne a nota novamente.")
                                    .arg(plan.nf));
    }
    paid.close();

    // What the invoice credited: the sales people's part of the order's paid commission,
    // and what its settlements added to the order's commission balance.
    const InvoiceCredits credits = readInvoiceCredits(main, plan.pedido, plan.nf);
    double creditedToSalesPeople = credits.totalPago();
    double creditedBySettlements = credits.saldoComissao;
    if (!credits.recorded) {
        // Posted before credits were recorded: what its movements carry.
        Statement movements(main, QStringLiteral(
            "select COMISSAOVENDEDOR, COMISSAOPEDIDO, COMISSAODOPEDIDO from COMVEN where PEDIDO = ? and NF = ?"));
        movements.exec({plan.pedido, plan.nf});
        while (movements.next()) {
            // The sales people's part counts for both kinds of movement, the order's commission
            // for a settlement's only. Movements of (10, 100, 100) and (5, 40, 5) add 15 to the
            // first total and 40 to the second.
            creditedToSalesPeople = roundMoney(creditedToSalesPeople + reversalNumber(movements.value(0)));
            const double comissaoPedido = reversalNumber(movements.value(1));
            if (isSettlementMovement(comissaoPedido, reversalNumber(movements.value(2))))
                creditedBySettlements = roundMoney(creditedBySettlements + comissaoPedido);
        }
        movements.close();
    }

    Statement(main, QStringLiteral("delete from DEBCLI where NRPEDIDO = ? and NF = ?")).exec({plan.pedido, plan.nf});
    Statement(main, QStringLiteral("delete from COMVEN where PEDIDO = ? and NF = ?")).exec({plan.pedido, plan.nf});
    deleteInvoiceCredits(main, plan.pedido, plan.nf);
    // Must go before the sums below are read, or the reversed invoice would still count as
    // delivered.
    Statement(main, QStringLiteral("delete from NFPED where REP = ? and NF = ?")).exec({plan.rep, plan.nf});

    Statement remaining(main, QStringLiteral(
        "select count(*), sum(VALOR), sum(COMISSAODIGITADA) from NFPED where PEDIDO = ?"));
    remaining.exec({plan.pedido});
    // An aggregate without grouping gives one row even when no invoice is left, so the result of
    // next() needs no test.
    remaining.next();
    const int invoicesLeft = remaining.value(0).toInt();
    const double delivered = reversalNumber(remaining.value(1));
    const double typed = reversalNumber(remaining.value(2));
    remaining.close();

    Statement order(main, QStringLiteral(
        "select VALORPEDIDO, SALDOCOMISSAO, COMISSAOPAGAVENDEDOR, COMISSAOVENDEDOR from CAPPED where PEDIDO = ?"));
    order.exec({plan.pedido});
    // The row is there: lockOrder() throws when the order is not stored.
    order.next();
    const double valorPedido = reversalNumber(order.value(0));
    const double saldoComissao = reversalNumber(order.value(1));
    const double comissaoPaga = reversalNumber(order.value(2));
    // The sales people's commission of the order goes with its last invoice.
    const double comissaoVendedor = invoicesLeft > 0 ? reversalNumber(order.value(3)) : 0.0;
    order.close();

    ReversedOrder after;
    after.valorEntregue = delivered;
    after.valorComissao = typed;
    // An order of 1000 with 400 still delivered is left with 600 open; with 1200 delivered it is
    // held at 0.
    after.saldoPedido = std::max(0.0, roundMoney(roundCents(valorPedido) - delivered));
    // Without invoices left, the remaining fields keep the zeros that ReversedOrder starts with.
    // Otherwise a balance of 30, with 50 typed on the invoice and 20 added by its settlements,
    // becomes 60.
    if (invoicesLeft > 0) {
        after.saldoComissao = roundMoney(saldoComissao + comissaoDigitada - creditedBySettlements);
        after.comissaoPagaVendedor = roundMoney(comissaoPaga - creditedToSalesPeople);
        after.lancado = 1;
    }
    Statement update(main, QStringLiteral(
        "update CAPPED set VALORENTREGUE = ?, SALDOPEDIDO = ?, VALORCOMISSAO = ?, SALDOCOMISSAO = ?, "
        "COMISSAOPAGAVENDEDOR = ?, LANCADO = ?, COMISSAOVENDEDOR = ? where PEDIDO = ?"));
    update.exec({after.valorEntregue, after.saldoPedido, after.valorComissao, after.saldoComissao,
                 after.comissaoPagaVendedor, after.lancado, comissaoVendedor, plan.pedido});
    // Left without a posting after its manufacturer's switches changed, the order is stored by
    // the ones in place, and its open balance is its value as they give it.
    if (storeFiguresOnceUnposted(m_dm, plan.pedido)) {
        // Read again, because the order has just been stored by other switches and the value read
        // above no longer applies.
        Statement value(main, QStringLiteral("select VALORPEDIDO from CAPPED where PEDIDO = ?"));
        const double stored = reversalNumber(value.scalar({plan.pedido}));
        after.saldoPedido = std::max(0.0, roundMoney(roundCents(stored) - delivered));
        Statement(main, QStringLiteral("update CAPPED set SALDOPEDIDO = ? where PEDIDO = ?"))
            .exec({after.saldoPedido, plan.pedido});
    }
    return after;
}

ReversedOrder OrderReversal::write(const ReversalPlan &plan) const
{
    FbConnection &main = m_dm.DalmorQuib;
    for (int attempt = 1;; ++attempt) {
        try {
            // Declared inside the try block, so that a failed attempt's transaction has ended
            // before the next one begins and reads the order's new values.
            FbTransaction transaction(main);
            const ReversedOrder after = writeOnce(plan);
            transaction.commit();
            return after;
        } catch (const DbError &error) {
            // Another computer changed the order meanwhile: made again on its new values.
            if (!isKeyClash(error) || attempt >= kReversalAttempts) {
                // A clash in attempts 1 to 4 goes round the loop again. The fifth clash, and a
                // database error of another kind at once, reach the caller as a SettlementFailure
                // with the database's message.
                throw SettlementFailure(
                    QStringLiteral("O estorno não foi gravado: falha ao estornar a nota %1.\n%2").arg(plan.nf, error.message()));
            }
        }
    }
}

} // namespace repquib
