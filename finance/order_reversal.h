#pragma once

#include <QDate>
#include <QString>

#include <optional>
#include <stdexcept>
#include <vector>

namespace repquib {

class TDMTab;

// A reversal or a settlement that wrote nothing; the message says why.
class SettlementFailure : public std::runtime_error {
public:
    explicit SettlementFailure(const QString &message) : std::runtime_error(message.toStdString()), m_message(message) {}
    const QString &message() const { return m_message; }

private:
    QString m_message;
};

// An instalment of the invoice that the client has paid: the reversal deletes it with the
// record of its payment and the commission it released.
struct PaidInstalment {
    QString titulo;
    double valor = 0;
    QDate dataPagamento;
};

// The posted invoice of an order that a reversal takes back (its NFPED row).
struct ReversalPlan {
    int pedido = 0;
    int rep = 0;
    QString nf;
    std::vector<PaidInstalment> pagas; // by number
};

// The question asked before a reversal: "Confirma o estorno da nota …?", naming each paid
// instalment with its amount and payment date when there are any.
QString reversalQuestionText(const ReversalPlan &plan);

// The order's columns as the reversal leaves them.
struct ReversedOrder {
    double valorEntregue = 0;
    double saldoPedido = 0;
    double valorComissao = 0;
    double saldoComissao = 0;
    double comissaoPagaVendedor = 0;
    int lancado = 0;
};

// Taking a posted invoice back out of its order ("E X T O R N A   N O T  A"): the exact
// inverse of its posting. The invoice (NFPED), its commission movements (COMVEN, those
// the settlements of its instalments wrote included) and its instalments (DEBCLI) are
// deleted, and the order's delivered value, balances, commission columns and state are
// recomputed from what remains:
// - VALORENTREGUE and VALORCOMISSAO: the sums of the invoices left;
// - SALDOPEDIDO: the order's value less what is still delivered (never below 0);
// - COMISSAOPAGAVENDEDOR: less what the invoice's posting and settlements credited the
//   sales people, as recorded with the invoice (COMNFVEN); for an invoice posted before
//   credits were recorded, the sales people's commission of the movements deleted;
// - SALDOCOMISSAO: the invoice's typed commission given back, less what the settlements
//   of its instalments added to it (recorded likewise, or read from their movements);
// - LANCADO: 1 (open) while invoices remain; with none, the order is as before its first
//   posting: nothing delivered, no commission, LANCADO 0; where its manufacturer's switches
//   changed while it was posted, it is stored by the ones in place (orders/switch_change_figures.h)
//   and its balance is its value as they give it.
// In two steps as the posting: plan() finds the invoice, write() makes every change in one
// transaction on the order's values read afresh inside it.
class OrderReversal {
public:
    explicit OrderReversal(TDMTab &dm) : m_dm(dm) {}

    // The invoice `nf` of manufacturer `rep` posted for the order, with its paid
    // instalments; nothing when it is not (any longer) posted for it. Throws DbError.
    std::optional<ReversalPlan> plan(int pedido, int rep, const QString &nf) const;

    // Throws SettlementFailure; nothing is kept then.
    ReversedOrder write(const ReversalPlan &plan) const;

private:
    ReversedOrder writeOnce(const ReversalPlan &plan) const;

    TDMTab &m_dm;
};

// The movement a settlement wrote, told apart from a posting's: a posting writes the
// order's proposed commission both as COMISSAOPEDIDO and COMISSAODOPEDIDO, a settlement
// the commission of the payment and the sales person's part of it.
bool isSettlementMovement(double comissaoPedido, double comissaoDoPedido);

} // namespace repquib
