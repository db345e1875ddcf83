#include "finance/invoice_posting.h"

#include "data/dmtab.h"
#include "data/schema.h"
#include "finance/day_groups.h"
#include "finance/posting_panel.h"
#include "orders/money_text.h"
#include "orders/uncalculated_order.h"

#include <algorithm>
#include <cmath>

namespace repquib {

namespace {

// The code that marks an order whose commission is split among sales people.
constexpr int kSplitMarker = 9999;

const QString kInvoiceDateFormat = QStringLiteral("dd/MM/yyyy");

// A panel amount: its thousands points dropped, read with the decimal comma.
std::optional<double> panelAmount(const QString &text)
{
    return readTypedNumber(withoutThousandsDots(text));
}

PostingRefusal refusal(const QString &message, PanelField focus, bool plainMessage = false)
{
    return PostingRefusal{message, focus, plainMessage};
}

// The sales person's flag and rate for the manufacturer: the client's own row first,
// then the manufacturer's, then (the rate only) the sales person's default.
struct SalesPersonTerms {
    int conCom = 0;
    double rate = 0;
    std::optional<SalesPersonRate> manufacturerRow;
};

SalesPersonTerms salesPersonTerms(FbConnection &main, int ven, int rep, int cli, const std::optional<SalesPerson> &person)
{
    SalesPersonTerms terms;
    const std::optional<SalesPersonRate> clientRow = readClientRate(main, ven, rep, cli);
    terms.manufacturerRow = readManufacturerRate(main, rep, ven);
    if (clientRow) {
        terms.conCom = clientRow->conCom;
        terms.rate = clientRow->perCom;
    } else if (terms.manufacturerRow) {
        terms.conCom = terms.manufacturerRow->conCom;
        terms.rate = terms.manufacturerRow->perCom;
    } else if (person) {
        terms.rate = person->comissao;
    }
    return terms;
}

// N, the commission left once the manufacturer's share paid at invoicing is out. When no
// instalments follow the invoice nothing is left to come later, and a share that takes it
// all (PERCOMFAT 100) leaves N the whole commission.
double postingNet(double C, std::optional<double> perComFat, bool instalmentsFollow)
{
    const double N = netCommission(C, perComFat);
    return !instalmentsFollow && N == 0 ? C : N;
}

// What the sales people's share is taken of at posting. When the client's instalments of
// the invoice follow, the share paid at invoicing (S), or the whole commission when the
// sales person's commission is released at posting (CONCOM 1): the settlements of the
// instalments credit the rest as the payments release it, so that the posting and the
// settlements together credit the share of the commission once. Without instalments (the
// commission does not follow the client's payments, or a cash sale) there is nothing to
// credit anything later, and the posting credits the share of the whole commission.
double creditedAtPosting(double C, double N, bool instalmentsFollow, int conCom)
{
    if (!instalmentsFollow)
        return C;
    return conCom == 1 ? C : roundMoney(C - N);
}

} // namespace

QString fewerInstalmentsNotice(double total, std::size_t due, std::size_t written)
{
    // The cents the instalments share, rounded as they are (halves to the even cent).
    const QString amount = panelAmountText(roundCents(total));
    if (written == 0) {
        if (due == 1) {
            return QStringLiteral("O valor de %1 não dá nenhuma parcela de pelo menos 0,01: a parcela da condição de "
                                  "pagamento não foi lançada.")
                .arg(amount);
        }
        return QStringLiteral("O valor de %1 não dá nenhuma parcela de pelo menos 0,01: nenhuma das %2 parcelas da "
                              "condição de pagamento foi lançada.")
            .arg(amount)
            .arg(due);
    }
    if (written == 1) {
        return QStringLiteral("O valor de %1 não dá %2 parcelas de pelo menos 0,01: foi lançada 1 parcela de 0,01, "
                              "com o primeiro vencimento.")
            .arg(amount)
            .arg(due);
    }
    return QStringLiteral("O valor de %1 não dá %2 parcelas de pelo menos 0,01: foram lançadas %3 parcelas de 0,01, "
                          "com os primeiros vencimentos.")
        .arg(amount)
        .arg(due)
        .arg(written);
}

QString unknownSalesPersonQuestion(int codigo)
{
    return QStringLiteral("O vendedor %1 do pedido não está cadastrado neste computador. Lança a nota sem vendedor "
                          "(a comissão do vendedor não será creditada a ninguém)? Não: nada é lançado; cadastre o "
                          "vendedor e lance a nota de novo.")
        .arg(codigo);
}

QString negativeDeliveryMessage()
{
    return QStringLiteral("O valor entregue não pode ser negativo. Para desfazer uma nota já lançada, use "
                          "\"E X T O R N A   N O T  A\" no ciclo do pedido; para lançar a nota, informe o valor "
                          "entregue.");
}

QString negativeCommissionMessage(const QString &field)
{
    return QStringLiteral("Valor negativo em \"%1\": a nota credita a comissão, nunca a debita. Para desfazer uma "
                          "nota já lançada, use \"E X T O R N A   N O T  A\" no ciclo do pedido.")
        .arg(field);
}

QString postingQuestionText(PostingQuestion question)
{
    switch (question) {
    case PostingQuestion::NoSalesPersonCommission:
        return QStringLiteral("Não há comissão estabelecida para o vendedor  - aborta operçãoo?");
    case PostingQuestion::MoveProgrammedDate:
        return QStringLiteral("Este pedido é um programado - A Data de Programação será alterada para a Data de "
                              "Faturamento - CONFIRMA?");
    case PostingQuestion::KeepOpen:
        return QStringLiteral("Há Saldo no Pedido - Deseja Manter em Aberto? ");
    case PostingQuestion::UnknownSalesPerson:
        break; // its text names the sales person: unknownSalesPersonQuestion()
    }
    return {};
}

PostingOutcome InvoicePosting::plan(const PostingRequest &request, PostingQuestions &questions) const
{
    FbConnection &main = m_dm.DalmorQuib;
    FbConnection &master = m_dm.DalmorQuibTransFB;
    PostingOutcome outcome;
    const auto refuse = [&outcome](PostingRefusal r) {
        outcome.refusal = std::move(r);
        return outcome;
    };

    // The invoice: its date and its number, unique per manufacturer.
    const QDate dataFaturamento = QDate::fromString(request.DatFat, kInvoiceDateFormat);
    if (!dataFaturamento.isValid())
        return refuse(refusal(QStringLiteral("DATA INVÁLIDA!!!"), PanelField::NotFis));
    const QString nf = request.NotFis;
    if (nf.isEmpty())
        return refuse(refusal(QStringLiteral("NOTA INVÁLIDA !!!"), PanelField::NotFis));
    if (nf.size() > schemaTable(QStringLiteral("NFPED")).column(QStringLiteral("NF"))->size)
        return refuse(refusal(QStringLiteral("Nota Fiscal inválida "), PanelField::NotFis));
    const std::optional<SettlementOrder> read = readSettlementOrder(main, request.pedido);
    if (!read)
        return refuse(refusal(QStringLiteral("Pedido não encontrado: %1").arg(request.pedido), PanelField::None));
    const SettlementOrder &order = *read;
    // What the order is worth is its calculation's: one whose items were saved since waits for it.
    if (isUncalculated(main, order.pedido))
        return refuse(refusal(uncalculatedRefusal(order.pedido), PanelField::None));
    const SettlementManufacturer manufacturer =
        readSettlementManufacturer(master, order.codigoFornecedor).value_or(SettlementManufacturer());
    if (const std::optional<int> owner = invoiceOwner(main, order.codigoFornecedor, nf)) {
        return refuse(refusal(QStringLiteral("Esta Nota já foi lançada para o pedido: %1").arg(*owner),
                              PanelField::NotFis, *owner == order.pedido));
    }

    // The amounts typed.
    const struct {
        const QString &text;
        const char *label;
        PanelField field;
    } amounts[] = {{request.ValEnt, "Valor Entregue", PanelField::ValEnt},
                   {request.ComPed, "Comissão do pedido", PanelField::ComPed},
                   {request.ComVen, "Comissão do vendedor", PanelField::ComVen}};
    for (const auto &amount : amounts) {
        if (!panelAmount(amount.text))
            return refuse(refusal(QStringLiteral("Valor inválido em \"%1\": %2").arg(QString::fromUtf8(amount.label), amount.text),
                                  amount.field));
    }
    const double D = roundMoney(*panelAmount(request.ValEnt));
    if (D < 0)
        return refuse(refusal(negativeDeliveryMessage(), PanelField::ValEnt));
    const double P = roundMoney(*panelAmount(request.ComPed));
    const double V = roundMoney(*panelAmount(request.ComVen));
    const double C = roundMoney(panelAmount(request.ValCom).value_or(0.0));
    // The keys let no minus sign in, but a pasted one: a negative commission would debit the
    // sales person.
    const struct {
        double value;
        const char *label;
        PanelField field;
    } commissions[] = {{P, "Comissão do pedido", PanelField::ComPed},
                       {V, "Comissão do vendedor", PanelField::ComVen},
                       {C, "Valor da comissão", PanelField::ValCom}};
    for (const auto &commission : commissions) {
        if (commission.value < 0)
            return refuse(refusal(negativeCommissionMessage(QString::fromUtf8(commission.label)), commission.field));
    }

    // The instalments' condition, refused here when it gives no day to fall due on.
    const QString condition = order.condicaoPagamento;
    const bool writesInstalments = manufacturer.pagCom == 1 && !isCashCondition(condition);
    // A condition shown empty (its mark "." shows as nothing) or typed as "." gives no term.
    if (manufacturer.pagCom == 1 && (request.ConPag.trimmed().isEmpty() || request.ConPag.startsWith(QLatin1Char('.'))))
        return refuse(refusal(QStringLiteral("Foi pedido para faturar mas não existe nenhum prazo para pagamentos"),
                              PanelField::ConPag));
    const DayGroups groups = writesInstalments ? readDayGroups(condition) : DayGroups();
    if (writesInstalments && groups.instalments.empty()) {
        return refuse(refusal(QStringLiteral("Foi pedido para faturar mas a condição de pagamento \"%1\" não tem "
                                             "nenhum prazo em dias")
                                  .arg(condition),
                              PanelField::ConPag));
    }

    // The whole order's commission, at the percentage typed (or the order's, or the
    // manufacturer's), or item by item.
    const auto items = [this, &order, &manufacturer] {
        return itemCommission(readCommissionItems(m_dm, order.pedido), manufacturer.commission);
    };
    const double comTot = orderCommission(commissionRate(P, order.commission, manufacturer.commission),
                                          order.commission, manufacturer.commission, items);

    // The sales person: the order's, or the split marker when the order has a split.
    const std::optional<SalesPerson> person = readSalesPerson(master, order.codigoVendedor);
    int ven = person ? order.codigoVendedor : 0;
    const std::vector<SplitShare> split = readSplit(main, order.pedido);
    if (!split.empty()) {
        ven = kSplitMarker;
    } else if (!person && order.codigoVendedor != 0) {
        // Not registered here: the user says whether the invoice goes without a sales person.
        if (questions.ask(PostingQuestion::UnknownSalesPerson, unknownSalesPersonQuestion(order.codigoVendedor))
            != Answer::Yes)
            return outcome;
    }
    const SalesPersonTerms terms =
        salesPersonTerms(main, ven, order.codigoFornecedor, order.codigoCliente, person);
    if (ven != 0 && ven != kSplitMarker && terms.rate == 0) {
        ven = 0;
        const PostingQuestion q = PostingQuestion::NoSalesPersonCommission;
        if (questions.ask(q, postingQuestionText(q)) == Answer::Yes)
            return outcome;
    }

    PostingPlan plan;
    plan.order = order;
    plan.nf = nf;
    plan.dataFaturamento = dataFaturamento;
    plan.entregue = D;
    plan.comissaoDigitada = C;
    plan.perRep = P;
    plan.perVen = V;
    plan.comissaoPedido = roundMoney(request.ValComOri);
    // An invoice posted without the order's sales person, who is not registered here, credits
    // him nothing through its instalments either, even once he is.
    plan.vendedorDasParcelas = !person && split.empty() ? 0 : order.codigoVendedor;

    if (order.programado == 1 && order.dataProgramacao.isValid() && order.dataProgramacao > dataFaturamento) {
        const PostingQuestion q = PostingQuestion::MoveProgrammedDate;
        if (questions.ask(q, postingQuestionText(q)) == Answer::Yes)
            plan.dataProgramacao = dataFaturamento;
    }

    // The client's instalments, in cents, adding up to their base.
    if (writesInstalments) {
        double base = D;
        if (order.valorPd != 0) {
            base = manufacturer.perComFat ? roundMoney(order.valorPd - roundMoney(order.valorPd * *manufacturer.perComFat / 100.0))
                                          : order.valorPd;
        }
        const double total = order.perAju != 0 ? roundMoney(D * order.perAju / 100.0) : base;
        const std::vector<double> valores = instalmentValues(total, groups.count, groups.instalments.size());
        for (std::size_t k = 0; k < valores.size(); ++k) {
            const DueInstalment &due = groups.instalments[k];
            plan.instalments.push_back({due.seqOffset, dataFaturamento.addDays(due.days), valores[k]});
        }
        if (valores.size() < groups.instalments.size())
            plan.instalmentNotice = fewerInstalmentsNotice(total, groups.instalments.size(), valores.size());
    }

    // The commission of this invoice: N what is left once the share paid at invoicing is
    // out, S that share, E the sales person's part credited now.
    const double r = percentFraction(V);
    const bool instalmentsFollow = !plan.instalments.empty();
    const double N = postingNet(C, manufacturer.perComFat, instalmentsFollow);
    double S = roundMoney(C - N);
    const double credited = creditedAtPosting(C, N, instalmentsFollow, terms.conCom);
    // Without a sales person the posting credits no one.
    const double E = ven == 0 ? 0.0 : roundMoney(r * credited);
    plan.saldoComissao = roundMoney((order.saldoComissao != 0 ? order.saldoComissao : comTot) - C);
    plan.valorComissao = roundMoney(order.valorComissao + C);
    plan.valorEntregue = roundMoney(order.valorEntregue + D);
    plan.comissaoPagaVendedor = order.comissaoPagaVendedor;
    plan.comissaoVendedor = order.comissaoVendedor;

    if (ven != kSplitMarker) {
        plan.comissaoPagaVendedor = roundMoney(order.comissaoPagaVendedor + E);
        S = roundMoney(r * S);
        // Nothing is recorded for a sales person when there is none.
        if (ven != 0)
            plan.comissaoVendedor = roundMoney(r * C);
        if (E != 0)
            plan.credits.push_back({order.codigoVendedor, E});
    }

    // The order's balance closes it below 1,00; otherwise the user says.
    plan.saldoPedido = std::max(0.0, roundMoney(roundCents(order.commission.valorPedido) - plan.valorEntregue));
    plan.lancado = 1;
    if (std::trunc(plan.saldoPedido) == 0) {
        plan.lancado = 2;
    } else {
        const PostingQuestion q = PostingQuestion::KeepOpen;
        if (questions.ask(q, postingQuestionText(q)) == Answer::No)
            plan.lancado = 2;
    }

    if (ven != 0 && ven != kSplitMarker && E != 0)
        plan.commissions.push_back({1, order.codigoVendedor, S, E});

    // A split runs only with a commission typed, or with both the sales person and his
    // manufacturer row releasing the commission at settlement.
    if (C == 0 && (!person || person->conCom != 1 || !terms.manufacturerRow || terms.manufacturerRow->conCom != 1))
        ven = 0;
    if (ven == kSplitMarker) {
        CommissionOrder posted = order.commission;
        posted.perComRep = P;
        const double X = roundMoney(commissionValue(roundMoney(order.valorEntregue + D), posted,
                                                    manufacturer.commission) * r);
        const double Ns = roundMoney(credited * r);
        int offset = 0;
        for (const SplitShare &share : split) {
            ++offset;
            const double Q = share.comissao == 0 ? 0.0 : roundMoney(Ns * share.comissao / 100.0);
            plan.comissaoPagaVendedor = roundMoney(plan.comissaoPagaVendedor + Q);
            plan.comissaoVendedor = X;
            if (Q != 0) {
                plan.commissions.push_back({offset, share.vendedor, S, Q});
                plan.credits.push_back({share.vendedor, Q});
            }
        }
    }

    outcome.plan = std::move(plan);
    return outcome;
}

} // namespace repquib
