#pragma once

#include "finance/invoice_credits.h"
#include "finance/settlement_reads.h"
#include "platform/question_dialog.h"

#include <QDate>
#include <QString>

#include <optional>
#include <stdexcept>
#include <vector>

namespace repquib {

class TDMTab;

// The posting panel's fields as the user left them, and the commission it proposed.
struct PostingRequest {
    int pedido = 0;
    QString ValEnt;      // delivered amount
    QString ComPed;      // the order's commission percentage
    QString ComVen;      // the sales person's percentage
    QString ValCom;      // the commission typed
    QString ConPag;      // the payment condition (stored in the order when the field was left)
    QString NotFis;      // the invoice number
    QString DatFat;      // the invoice date, dd/mm/yyyy
    double ValComOri = 0; // the commission the panel proposed before any edit
};

// The panel field a refusal sends the user back to.
enum class PanelField { None, ValEnt, ComPed, ComVen, ValCom, ConPag, NotFis, DatFat };

// A posting refused before anything was written.
struct PostingRefusal {
    QString message;
    PanelField focus = PanelField::None;
    bool plainMessage = false; // shown in the platform's message box, not in the notice window
};

// The questions a posting may ask; the window answers them before anything is written.
enum class PostingQuestion {
    NoSalesPersonCommission, // Yes gives the posting up; No goes on without a sales person
    MoveProgrammedDate,      // Yes moves the programmed date to the invoice date
    KeepOpen,                // No closes the order although a balance is left
    UnknownSalesPerson,      // Yes posts without a sales person; No gives the posting up
};

// The text of a question; empty for UnknownSalesPerson, whose text names the sales person.
QString postingQuestionText(PostingQuestion question);
// The order's sales person is not registered on this computer.
QString unknownSalesPersonQuestion(int codigo);
// The refusal of a negative delivered amount.
QString negativeDeliveryMessage();
// The refusal of a negative commission, percentage or amount, in the panel field named.
QString negativeCommissionMessage(const QString &field);

// The notice of a posting whose instalments' total has fewer cents than the condition
// has instalments due: `written` instalments of 0,01 (none for a total of 0,00). The total
// is named in the cents the instalments share, as they round it.
QString fewerInstalmentsNotice(double total, std::size_t due, std::size_t written);

class PostingQuestions {
public:
    virtual ~PostingQuestions() = default;
    virtual Answer ask(PostingQuestion question, const QString &text) = 0;
};

// A commission movement (COMVEN) of the posting; its SEQ is the order's last + seqOffset.
struct PlannedCommission {
    int seqOffset = 1;
    int codigoVendedor = 0;
    double comissaoAReceber = 0;
    double comissaoVendedor = 0;
};

// A client instalment (DEBCLI); its SEQ is the manufacturer's last + seqOffset.
struct PlannedInstalment {
    int seqOffset = 1;
    QDate vencimento;
    double valor = 0;
};

// Everything one posting writes, computed and checked before the first write.
struct PostingPlan {
    SettlementOrder order;      // as read; the writes refuse an order changed since
    QString nf;                 // the invoice number
    QDate dataFaturamento;
    double entregue = 0;        // D, delivered by this invoice
    double comissaoDigitada = 0; // C
    double perRep = 0;          // P
    double perVen = 0;          // V
    double comissaoPedido = 0;  // the proposed commission, written with each movement

    // The order afterwards.
    std::optional<QDate> dataProgramacao; // moved to the invoice date
    double comissaoPagaVendedor = 0;
    double comissaoVendedor = 0;
    double saldoComissao = 0;
    double valorComissao = 0;
    double valorEntregue = 0;
    double saldoPedido = 0;     // B
    int lancado = 1;            // 1 still open, 2 closed

    std::vector<PlannedCommission> commissions;
    std::vector<PlannedInstalment> instalments;
    // The sales person the instalments name, whom their settlements credit: none when the
    // invoice goes without the order's sales person.
    int vendedorDasParcelas = 0;
    // Said to the user after the posting when the amount gave fewer instalments than the
    // condition asks for (none under 0,01); empty otherwise.
    QString instalmentNotice;
    // What the posting adds to the order's paid commission, by sales person: recorded with
    // the invoice for its settlements and its reversal.
    std::vector<SalesPersonCredit> credits;
};

// The plan, or the refusal; neither when the user gave the posting up.
struct PostingOutcome {
    std::optional<PostingPlan> plan;
    std::optional<PostingRefusal> refusal;
};

// The numbers the writes took.
struct PostingWritten {
    int firstCommissionSeq = 0; // 0 without commission movements
    int firstInstalmentSeq = 0; // 0 without instalments
};

// A posting whose writes failed; nothing of it was kept. The message says what failed.
class PostingFailure : public std::runtime_error {
public:
    explicit PostingFailure(const QString &message) : std::runtime_error(message.toStdString()), m_message(message) {}
    const QString &message() const { return m_message; }

private:
    QString m_message;
};

// Posting an invoice against an order ("Efetiva"): the invoice (NFPED), the sales
// people's commission movements (COMVEN), the client's instalments (DEBCLI) when the
// manufacturer's commission follows the client's payments, and the order's new
// balances and posting state (CAPPED).
//
// In two steps: plan() reads the order and its parties, runs every check, asks its
// questions and computes every figure without writing; write() then makes all the
// writes in one transaction, or none.
class InvoicePosting {
public:
    explicit InvoicePosting(TDMTab &dm) : m_dm(dm) {}

    PostingOutcome plan(const PostingRequest &request, PostingQuestions &questions) const;

    // Writes the plan in one transaction. The movements and instalments take their
    // numbers (last + 1) inside it; when another computer took the same numbers first,
    // the transaction is made again with fresh ones. Throws PostingFailure.
    PostingWritten write(const PostingPlan &plan) const;

    // The writes of one attempt, in the transaction the caller holds on the main database.
    // Throws PostingFailure, or DbError for a number another writer took first.
    PostingWritten writeOnce(const PostingPlan &plan) const;

private:
    TDMTab &m_dm;
};

} // namespace repquib
