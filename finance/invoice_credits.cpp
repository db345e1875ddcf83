/*
 * Keeps in COMNFVEN what each invoice of an order has credited, one row per sales person plus a
 * row under number 0 for the invoice itself. A posting starts the set afresh, settlements add to
 * it, and reading gathers it into InvoiceCredits. Sales person rows carry COMISSAOPAGA, while the
 * invoice's own row carries SALDOCOMISSAO.
 */
#include "finance/invoice_credits.h"

#include "data/statement.h"
#include "orders/money_text.h"

namespace repquib {

namespace {

// The invoice's own row carries nobody's commission.
constexpr int kInvoiceRow = 0;

double creditNumber(const QVariant &value)
{
    return value.isNull() ? 0.0 : roundMoney(value.toDouble());
}

// Adds to one row of the invoice, making it when it is not there.
void addToRow(FbConnection &main, int pedido, const QString &nf, int vendedor, double paga, double saldo)
{
    // The addition is done in the database, so no earlier read of the row is needed; a caller
    // passes 0 for the amount it leaves unchanged.
    Statement add(main, QStringLiteral("update COMNFVEN set COMISSAOPAGA = COMISSAOPAGA + ?, "
                                       "SALDOCOMISSAO = SALDOCOMISSAO + ? where PEDIDO = ? and NF = ? "
                                       "and CODIGOVENDEDOR = ?"));
    add.exec({roundMoney(paga), roundMoney(saldo), pedido, nf, vendedor});
    if (add.rowsAffected() > 0)
        return;
    // No row was touched, so the amounts added become the whole row. With no column list, the
    // values must follow the table's column order.
    Statement(main, QStringLiteral("insert into COMNFVEN values (?, ?, ?, ?, ?)"))
        .exec({pedido, nf, vendedor, roundMoney(paga), roundMoney(saldo)});
}

} // namespace

double InvoiceCredits::pago(int vendedor) const
{
    // Looked up with find, so a sales person without credits gives 0 and gains no entry.
    const auto found = pagas.find(vendedor);
    return found == pagas.end() ? 0.0 : found->second;
}

double InvoiceCredits::totalPago() const
{
    double total = 0;
    // Rounded at each step, so binary residue does not build up: 0.1 and 0.2 give 0.3.
    for (const auto &[vendedor, valor] : pagas)
        total = roundMoney(total + valor);
    return total;
}

InvoiceCredits readInvoiceCredits(FbConnection &main, int pedido, const QString &nf)
{
    Statement read(main, QStringLiteral(
        "select CODIGOVENDEDOR, COMISSAOPAGA, SALDOCOMISSAO from COMNFVEN where PEDIDO = ? and NF = ?"));
    read.exec({pedido, nf});
    InvoiceCredits credits;
    while (read.next()) {
        const int vendedor = read.value(0).toInt();
        // Only this row sets recorded; sales person rows alone leave it false.
        if (vendedor == kInvoiceRow) {
            credits.recorded = true;
            credits.saldoComissao = creditNumber(read.value(2));
        } else {
            credits.pagas[vendedor] = creditNumber(read.value(1));
        }
    }
    read.close();
    return credits;
}

void recordPostingCredits(FbConnection &main, int pedido, const QString &nf, const std::vector<SalesPersonCredit> &credits)
{
    deleteInvoiceCredits(main, pedido, nf);
    // Credits to the same person are summed into one row: 10 and 2.5 store 12.5. Two rows would
    // lose one on reading, where the later replaces the earlier.
    std::map<int, double> byPerson;
    for (const SalesPersonCredit &credit : credits) {
        if (credit.vendedor != kInvoiceRow && credit.valor != 0)
            byPerson[credit.vendedor] = roundMoney(byPerson[credit.vendedor] + credit.valor);
    }
    Statement insert(main, QStringLiteral("insert into COMNFVEN values (?, ?, ?, ?, ?)"));
    // Written even when no one is credited, since it marks the invoice as recorded.
    insert.exec({pedido, nf, kInvoiceRow, 0.0, 0.0});
    for (const auto &[vendedor, valor] : byPerson)
        insert.exec({pedido, nf, vendedor, valor, 0.0});
}

void addSettlementCredits(FbConnection &main, int pedido, const QString &nf, double saldoComissao,
                          const std::vector<SalesPersonCredit> &credits)
{
    addToRow(main, pedido, nf, kInvoiceRow, 0.0, saldoComissao);
    // A person listed twice needs no summing first, because each call adds to the row the previous
    // one left.
    for (const SalesPersonCredit &credit : credits) {
        if (credit.vendedor != kInvoiceRow && credit.valor != 0)
            addToRow(main, pedido, nf, credit.vendedor, credit.valor, 0.0);
    }
}

void deleteInvoiceCredits(FbConnection &main, int pedido, const QString &nf)
{
    // The invoice's own row goes too, so a later read finds nothing recorded.
    Statement(main, QStringLiteral("delete from COMNFVEN where PEDIDO = ? and NF = ?")).exec({pedido, nf});
}

} // namespace repquib
