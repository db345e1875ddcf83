#pragma once

#include <QString>

#include <map>
#include <vector>

namespace repquib {

class FbConnection;

// What a posting or a settlement credited one sales person.
struct SalesPersonCredit {
    int vendedor = 0;
    double valor = 0;
};

// What one posted invoice has credited so far (COMNFVEN), so that its reversal takes back
// exactly that and its settlements never credit a sales person more than his share of it.
struct InvoiceCredits {
    bool recorded = false;         // the invoice's own row is there: its posting recorded it
    double saldoComissao = 0;      // added to the order's commission balance by its settlements
    std::map<int, double> pagas;   // by sales person: added to the order's paid commission

    double pago(int vendedor) const;
    double totalPago() const;
};

// The reads and writes of the credits, inside the transaction the caller holds on the
// main database. Amounts are kept to four places. Throw DbError.

// Nothing recorded (recorded false) for an invoice posted before credits were kept.
InvoiceCredits readInvoiceCredits(FbConnection &main, int pedido, const QString &nf);

// A posting's credits: the invoice's own row, with nothing in it yet, and a row for each
// sales person credited. Rows another invoice of that number left are replaced.
void recordPostingCredits(FbConnection &main, int pedido, const QString &nf, const std::vector<SalesPersonCredit> &credits);

// A settlement's credits, added to the invoice's rows: saldoComissao to its own row, each
// sales person's credit to his (made when he has none yet).
void addSettlementCredits(FbConnection &main, int pedido, const QString &nf, double saldoComissao,
                          const std::vector<SalesPersonCredit> &credits);

void deleteInvoiceCredits(FbConnection &main, int pedido, const QString &nf);

} // namespace repquib
