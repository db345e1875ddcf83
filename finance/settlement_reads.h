#pragma once

#include "finance/commission.h"

#include <QDate>
#include <QString>

#include <optional>
#include <vector>

namespace repquib {

class FbConnection;
class TDMTab;

// The reads of the invoice posting and of the settlement of an order, each a plain
// row. Empty codes and amounts read as 0. Every read throws DbError.

// An order as the posting reads it (CAPPED).
struct SettlementOrder {
    int pedido = 0;
    int codigoFornecedor = 0;
    int codigoCliente = 0;
    int codigoVendedor = 0;
    QDate dataPedido;
    CommissionOrder commission;      // VALORPEDIDO, TOTIPI, TOTSUBTRI, PERCOMREP
    double perComVen = 0;
    double valorEntregue = 0;        // invoiced so far
    double saldoPedido = 0;          // still to invoice
    double valorComissao = 0;        // commission typed so far
    double saldoComissao = 0;        // commission still to receive
    double comissaoVendedor = 0;     // the sales people's commission of the order
    double comissaoPagaVendedor = 0; // the part credited to them
    int programado = 0;
    QDate dataProgramacao;
    QString condicaoPagamento;
    double valorPd = 0;              // when not 0, the base of the instalments
    double perAju = 0;               // when not 0, the instalments' share of the delivered amount
};

// The represented manufacturer's commission terms (REPRES).
struct SettlementManufacturer {
    QString nome;
    CommissionManufacturer commission;
    int pagCom = 0;                  // 1: the commission follows the client's payments
    std::optional<double> perComFat; // share of the commission paid at invoicing, in percent
};

// A sales person's rate for a manufacturer (VENREPCOM) or for a manufacturer and a
// client (VENREPCLI).
struct SalesPersonRate {
    double perCom = 0;
    int conCom = 0;                  // 1: the commission is released when the order is settled
};

// A sales person (VENDEDOR).
struct SalesPerson {
    QString nome;
    double comissao = 0;
    int conCom = 0;
};

// One share of an order's commission split (RATCOM).
struct SplitShare {
    int vendedor = 0;
    double comissao = 0;             // percent of the order's commission
};

// The order, or nothing when it is not stored.
std::optional<SettlementOrder> readSettlementOrder(FbConnection &main, int pedido);
std::optional<SettlementManufacturer> readSettlementManufacturer(FbConnection &master, int codigo);
std::optional<SalesPerson> readSalesPerson(FbConnection &master, int codigo);
std::optional<SalesPersonRate> readClientRate(FbConnection &main, int codVen, int codRep, int codCli);
std::optional<SalesPersonRate> readManufacturerRate(FbConnection &main, int codRep, int codVen);
// The split of an order, by sales person code.
std::vector<SplitShare> readSplit(FbConnection &main, int pedido);

// The order that holds an invoice number of a manufacturer, if any.
std::optional<int> invoiceOwner(FbConnection &main, int codRep, const QString &nf);

// The order's items in item order with their products' percentages; an item whose
// product (its factory code at its manufacturer) is not found has a percentage of 0.
std::vector<CommissionItem> readCommissionItems(TDMTab &dm, int pedido);

} // namespace repquib
