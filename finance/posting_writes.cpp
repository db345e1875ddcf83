/*
 * Writes a prepared PostingPlan in one transaction: the order's new figures, the invoice, its
 * credits, then the commission movements and the instalments. write() repeats the transaction
 * while another writer gets in the way, and writeOnce() tells it by the exception whether
 * repeating can help. A key clash on the order or on a running number may be tried again; other
 * database errors become a PostingFailure naming the step. The plan is not recomputed between
 * attempts, so updateOrder() insists that the order still holds the figures the plan was made
 * from.
 */
#include "finance/invoice_posting.h"

#include "data/db_error.h"
#include "data/dmtab.h"
#include "data/statement.h"
#include "orders/money_text.h"
#include "orders/uncalculated_order.h"

namespace repquib {

namespace {

// Transactions made before a posting gives up on numbers other computers keep taking.
constexpr int kAttempts = 5;

// A number another writer took first: the whole transaction is made again.
struct NumberTaken {
    // The clash itself, from which writeOnce() builds a NumberingTaken. NumberTaken is no DbError,
    // so it can be caught apart from an error in reading the highest number.
    DbError error;
    QString numbering; // whose numbers: "a numeração das parcelas da representada 7"
};

// The same, out of writeOnce(): a clash like any other, that knows which numbering it lost.
class NumberingTaken : public DbError {
public:
    // Copies the clash into its base, so that it can still be handled as a DbError.
    NumberingTaken(const DbError &error, QString numbering) : DbError(error), m_numbering(std::move(numbering)) {}
    const QString &numbering() const { return m_numbering; }

private:
    QString m_numbering;
};

// `what` completes "falha ao", so it has to start with an infinitive, such as "gravar a parcela
// 120-1/37".
PostingFailure failure(const QString &what, const DbError &error)
{
    return PostingFailure(QStringLiteral("O lançamento não foi gravado: falha ao %1.\n%2").arg(what, plainMessage(error)));
}

// The order's columns as the posting writes them, on the condition that nobody changed
// the figures the plan started from.
void updateOrder(FbConnection &main, const PostingPlan &plan)
{
    // The where clause compares the stored figures with those the plan read. If the plan started
    // from 400 delivered and another posting has made it 600, no row matches and nothing is
    // overwritten. coalesce lets a null column match a planned 0, and an order that
    // uncalculatedCondition() selects is refused in the same way. For the date, coalesce keeps the
    // stored one when null is bound, and the cast gives the bare parameter a type.
    Statement update(main, QStringLiteral(
        "update CAPPED set PERCOMREP = ?, PERCOMVEN = ?, DATAPROGRAMACAO = coalesce(cast(? as date), DATAPROGRAMACAO), "
        "COMISSAOPAGAVENDEDOR = ?, COMISSAOVENDEDOR = ?, LANCADO = ?, SALDOCOMISSAO = ?, VALORCOMISSAO = ?, "
        "VALORENTREGUE = ?, SALDOPEDIDO = ? "
        "where PEDIDO = ? and coalesce(VALORENTREGUE, 0) = ? and coalesce(VALORCOMISSAO, 0) = ? "
        "and coalesce(SALDOCOMISSAO, 0) = ? and coalesce(COMISSAOPAGAVENDEDOR, 0) = ? and not %1")
        .arg(uncalculatedCondition(QStringLiteral("CAPPED"))));
    const SettlementOrder &order = plan.order;
    // The values follow the placeholders: the new figures, the key, then the figures as the plan
    // read them. Exchanging the two groups would test for the new figures instead of the old.
    update.exec({plan.perRep, plan.perVen, plan.dataProgramacao ? QVariant(*plan.dataProgramacao) : QVariant(QMetaType(QMetaType::QDate)),
                 plan.comissaoPagaVendedor, plan.comissaoVendedor, plan.lancado, plan.saldoComissao, plan.valorComissao,
                 plan.valorEntregue, plan.saldoPedido, order.pedido, order.valorEntregue, order.valorComissao,
                 order.saldoComissao, order.comissaoPagaVendedor});
    if (update.rowsAffected() != 1) {
        throw PostingFailure(QStringLiteral("O lançamento não foi gravado: o pedido %1 foi alterado em outro computador "
                                            "enquanto era lançado. Confira o pedido e lance a nota novamente.")
                                 .arg(order.pedido));
    }
}

void insertInvoice(FbConnection &main, const PostingPlan &plan)
{
    // There is no column list, so the eight values depend on the order of NFPED's columns; a
    // change to the table has to be followed here.
    Statement insert(main, QStringLiteral("insert into NFPED values (?, ?, ?, ?, ?, ?, ?, ?)"));
    const SettlementOrder &order = plan.order;
    insert.exec({order.codigoFornecedor, plan.nf, order.pedido, plan.entregue, order.dataPedido, plan.comissaoDigitada,
                 plan.dataFaturamento, order.codigoCliente});
}

// The highest number of a table's rows of one key, 0 without rows.
int lastSeq(FbConnection &main, const QString &sql, int key)
{
    Statement last(main, sql);
    // max() over no rows is null, which toInt() turns into 0.
    const int seq = last.scalar({key}).toInt();
    last.close();
    return seq;
}

// Runs an insert whose number, of `numbering`, may have been taken by another writer meanwhile.
void insertNumbered(Statement &insert, const QVariantList &values, const QString &what, const QString &numbering)
{
    try {
        insert.exec(values);
    } catch (const DbError &error) {
        // Two writers can read the same highest number, and the second insert then hits the key. A
        // new transaction can read a higher number, so this leaves as NumberTaken; other errors
        // are worded here, where `what` still names the row.
        if (isKeyClash(error))
            throw NumberTaken{error, numbering};
        throw failure(what, error);
    }
}

int insertCommissions(FbConnection &main, const PostingPlan &plan)
{
    const SettlementOrder &order = plan.order;
    // Movements are numbered within their order. With 4 as the highest number, offsets 1 and 2
    // give 5 and 6.
    const int last = lastSeq(main, QStringLiteral("select max(SEQ) from COMVEN where PEDIDO = ?"), order.pedido);
    Statement insert(main, QStringLiteral("insert into COMVEN values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"));
    const double perVen = roundMoney(percentFraction(plan.perVen) * 100.0);
    for (const PlannedCommission &row : plan.commissions) {
        const int seq = last + row.seqOffset;
        // comissaoPedido is written to two columns, COMISSAOPEDIDO and COMISSAODOPEDIDO.
        // isSettlementMovement() recognises a posting by their being equal, so both have to get
        // the same value.
        insertNumbered(insert,
                       {order.pedido, seq, plan.dataFaturamento, order.codigoCliente, row.codigoVendedor, plan.perRep,
                        perVen, order.codigoFornecedor, plan.saldoPedido, plan.entregue, row.comissaoAReceber,
                        plan.comissaoPedido, row.comissaoVendedor, plan.comissaoPedido, plan.comissaoDigitada, plan.nf,
                        QStringLiteral("0")},
                       QStringLiteral("gravar a comissão %1 do vendedor %2").arg(seq).arg(row.codigoVendedor),
                       QStringLiteral("a numeração das comissões do pedido %1").arg(order.pedido));
    }
    // front() needs at least one row; writeOnce() calls this only with a list that is not empty.
    return last + plan.commissions.front().seqOffset;
}

int insertInstalments(FbConnection &main, const PostingPlan &plan)
{
    const SettlementOrder &order = plan.order;
    // Instalments are numbered within the manufacturer, so postings of different orders compete
    // for the same numbers.
    const int last = lastSeq(main, QStringLiteral("select max(SEQ) from DEBCLI where REPRESENTADA = ?"),
                             order.codigoFornecedor);
    Statement insert(main, QStringLiteral("insert into DEBCLI values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"));
    for (const PlannedInstalment &instalment : plan.instalments) {
        const int seq = last + instalment.seqOffset;
        // Invoice 120-1 with number 37 gives the title 120-1/37. It contains the number, so it is
        // built again in each attempt.
        const QString titulo = plan.nf + QLatin1Char('/') + QString::number(seq);
        insertNumbered(insert,
                       {order.codigoFornecedor, seq, instalment.vencimento, instalment.valor, order.pedido, 0, 0.0, titulo,
                        order.codigoCliente, plan.vendedorDasParcelas, plan.nf, QVariant(QMetaType(QMetaType::QDate)), 0, 0,
                        QStringLiteral(" ")},
                       QStringLiteral("gravar a parcela %1").arg(titulo),
                       QStringLiteral("a numeração das parcelas da representada %1").arg(order.codigoFornecedor));
    }
    return last + plan.instalments.front().seqOffset;
}

} // namespace

PostingWritten InvoicePosting::writeOnce(const PostingPlan &plan) const
{
    FbConnection &main = m_dm.DalmorQuib;
    PostingWritten written;
    try {
        // The order comes first, so another writer of the same order is met before an invoice or a
        // number is written.
        updateOrder(main, plan);
    } catch (const DbError &error) {
        // Passed on unchanged for write() to repeat. The next attempt tests the figures again, and
        // refuses the posting if the other writer changed them.
        if (isKeyClash(error))
            throw;
        throw failure(QStringLiteral("atualizar o pedido %1").arg(plan.order.pedido), error);
    }
    try {
        insertInvoice(main, plan);
    } catch (const DbError &error) {
        // Not repeated: the plan's invoice number is fixed, so a new attempt would meet the same
        // key.
        if (isKeyClash(error)) {
            throw PostingFailure(QStringLiteral("O lançamento não foi gravado: a nota %1 acabou de ser lançada em outro "
                                                "computador para esta representada.")
                                     .arg(plan.nf));
        }
        throw failure(QStringLiteral("gravar a nota fiscal %1").arg(plan.nf), error);
    }
    try {
        recordPostingCredits(main, plan.order.pedido, plan.nf, plan.credits);
    } catch (const DbError &error) {
        throw failure(QStringLiteral("registrar a comissão creditada pela nota %1").arg(plan.nf), error);
    }
    try {
        // A plan may have no commissions or no instalments. The step is then skipped, and the
        // number in `written` keeps its initial value.
        if (!plan.commissions.empty())
            written.firstCommissionSeq = insertCommissions(main, plan);
        if (!plan.instalments.empty())
            written.firstInstalmentSeq = insertInstalments(main, plan);
    } catch (const NumberTaken &taken) {
        // The name of the numbering goes along, so that write() can say which one was lost if the
        // attempts run out.
        throw NumberingTaken(taken.error, taken.numbering);
    } catch (const DbError &error) {
        // insertNumbered() has already dealt with the inserts' own errors; what arrives here comes
        // from the statements around them, such as reading the highest number.
        throw failure(QStringLiteral("ler a numeração das comissões e parcelas"), error);
    }
    return written;
}

PostingWritten InvoicePosting::write(const PostingPlan &plan) const
{
    FbConnection &main = m_dm.DalmorQuib;
    for (int attempt = 1;; ++attempt) {
        try {
            FbTransaction transaction(main);
            const PostingWritten written = writeOnce(plan);
            // Inside the try block as well, so a clash reported at commit is also repeated.
            transaction.commit();
            return written;
        } catch (const NumberingTaken &taken) {
            // This handler has to stand before the DbError one, which would otherwise catch
            // NumberingTaken through its base and lose the name of the numbering. Before the fifth
            // attempt it does nothing, and the loop goes on.
            if (attempt >= kAttempts)
                throw PostingFailure(QStringLiteral("O lançamento não foi gravado: %1 foi tomada por outros lançamentos "
                                                    "gravados ao mesmo tempo, %2 vezes seguidas; tente de novo.")
                                         .arg(taken.numbering())
                                         .arg(kAttempts));
        } catch (const DbError &error) {
            // Here a clash is one passed on from the order's update or raised by the transaction
            // itself. An error of another kind ends the posting at the first attempt.
            if (!isKeyClash(error) || attempt >= kAttempts)
                throw failure(QStringLiteral("gravar o lançamento"), error);
        }
    }
}

} // namespace repquib
