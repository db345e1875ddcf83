#pragma once

#include "finance/invoice_posting.h"

#include <QDate>
#include <QString>

#include <optional>
#include <vector>

namespace repquib {

class TDMTab;

// The settlement panel's fields as the user left them, and the instalment they settle
// (DEBCLI, by manufacturer and number).
struct DebitSettlementRequest {
    int representada = 0;
    int seq = 0;
    QString DatPag; // payment date, dd/mm/yyyy
    QString ValEnt; // amount received
};

// An instalment (DEBCLI) as the settlement reads it.
struct OpenInstalment {
    int representada = 0;
    int seq = 0;
    int nrPedido = 0;
    int codVen = 0;
    int situacao = 0;
    double valor = 0;
    QDate dataVencimento;
    QString nf;
};

// A commission movement (COMVEN) of a settlement; its SEQ is the order's last + seqOffset.
struct SettlementMovement {
    int seqOffset = 1;
    int codigoVendedor = 0;
    double saldoPedido = 0;
    double comissaoAReceber = 0;
    double comissaoPedido = 0;
    double comissaoVendedor = 0;
};

// Everything one settlement writes, computed and checked before the first write.
struct DebitSettlementPlan {
    OpenInstalment instalment;
    SettlementOrder order;
    QDate dataPagamento;
    double recebido = 0;        // A, the amount received
    double perRep = 0;          // the order's stored percentages, in full
    double perVen = 0;
    double comissao = 0;        // G, the commission of the payment
    double comissaoDevida = 0;  // N, less the share paid at invoicing
    double aReceber = 0;        // F, that share
    double semImpostos = 0;     // the amount received without taxes, less that share
    // Who the payment credits: 0 nobody, the order's sales person, or the split marker
    // with the order's split.
    int vendedor = 0;
    std::vector<SplitShare> rateio;
    double comissaoDaNota = 0;  // the commission typed for the instalment's invoice

    // As the invoice's credits stood when planned; the write computes them again on the
    // credits as they stand then.
    double paraVendedores = 0;  // added to COMISSAOPAGAVENDEDOR
    std::vector<SettlementMovement> movements;
    std::vector<SalesPersonCredit> credits;
};

// The sales people's part of a payment: each gets his rate of the commission the payment
// releases (N), never more than what is still due to him of the invoice's commission (his
// rate, and his share of a split, of what was typed for the invoice, less what its
// posting and earlier settlements credited him); the invoice's last open instalment gives
// each exactly what is still due, so the invoice credits each his share once. Without
// recorded credits (an invoice posted before they were kept), the rate of N as it is.
void creditSalesPeople(DebitSettlementPlan &plan, const InvoiceCredits &credited, bool ultimaParcela);

struct DebitSettlementOutcome {
    std::optional<DebitSettlementPlan> plan;
    std::optional<QString> refusal; // shown to the user; nothing was written
};

// Settling a client instalment ("Efetiva"): the commission of the amount received at the
// order's stored percentage (the posting's commission of an amount), less the share the
// manufacturer pays at invoicing (PERCOMFAT), is credited to the order's commission
// balance, the sales person's part of it to the order and to the sales person (or to each
// sales person of the order's split) as commission movements, and the instalment is
// marked paid with its payment date.
//
// plan() reads and checks everything and asks its question without writing; write()
// makes every write in one transaction, on the order's values read afresh inside it, and
// refuses an instalment another computer settled meanwhile ("TÍTULO JÁ BAIXADO").
class DebitSettlement {
public:
    explicit DebitSettlement(TDMTab &dm) : m_dm(dm) {}

    DebitSettlementOutcome plan(const DebitSettlementRequest &request, PostingQuestions &questions) const;
    // Throws SettlementFailure.
    void write(const DebitSettlementPlan &plan) const;
    // The writes of one attempt, in the transaction the caller holds on the main database.
    // Throws SettlementFailure, or DbError (isKeyClash: another computer came first).
    void writeOnce(const DebitSettlementPlan &plan) const;

private:

    TDMTab &m_dm;
};

// The instalment, or nothing when it is not stored. Throws DbError.
std::optional<OpenInstalment> readInstalment(FbConnection &main, int representada, int seq);

// The notice of an instalment already paid.
QString alreadySettledText();

} // namespace repquib
