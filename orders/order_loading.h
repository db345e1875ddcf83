#pragma once

#include "orders/order_figures.h"
#include "orders/order_header_fields.h"

#include <QString>
#include <QVariantMap>

namespace repquib {

class TDMTab;

// An order read for the order window: how the reading went and the texts its header
// and final-screen fields show.
struct LoadedOrder {
    enum class Outcome {
        Loaded,
        NotFound,            // "Pedido não existe"
        ClientMissing,       // the order's client is gone: read all the same, its client left as it is
        ManufacturerMissing, // "Registro Inexiste"
    };
    Outcome outcome = Outcome::NotFound;
    bool clientInactive = false; // SITUACAO 1 or 3: reported, the order opens
    int codCli = 0;
    QString clientName;
    int codRep = 0;
    QString LR;                  // manufacturer's name
    int tipoRelatorio = 0;
    QString parEmp;              // the manufacturer's switch string
    QString sel;                 // the in-use mark as read

    OrderHeaderFields fields;
    QVariantMap stored;          // the columns a header's save rewrites, as read
    QString LV;                  // sales person's name
    QString CondicaoPagamentoFinal;
    QString CodTra, LTra, CodTraRed, LTraRed, Frete, ForPag;
    QString VALDESDIG;
    QString LTotPed, LTodDes, LTotPcs; // the order's figures as its printout prints them
    bool uncalculated = false;   // items saved since its calculation (orders/uncalculated_order.h)
};

// Money and count texts as the order window shows them (decimal comma, "." groups).
QString formatAmount(double value);     // "###,##0.00"
QString formatCurrency(double value);   // "R$ ###,##0.00"
QString formatPieces(double value);     // "###,##0", a fraction with its decimals ("12,5", "0,125")
QString formatPrice(double value);      // "###,##0.00" and the third and fourth decimals it has

// The order's total, discount and pieces in the final screen's labels, as its printout
// prints them.
void showFigures(const OrderFigures &figures, QString &lTotPed, QString &lTodDes, QString &lTotPcs);

// Reads an order (CarregaPedido): leaves TDMTab.QCapPed on its row and TDMTab.QCli on
// its client. Throws DbError on a database failure.
LoadedOrder CarregaPedido(TDMTab &dm, int pedido);

} // namespace repquib
