#pragma once

#include "printout/order_printout.h"
#include "printout/printout_fields.h"

#include <QString>

namespace repquib {

class TDMTab;

// What the order window's button "Por email" looks at before it mails.
struct EnviaEmailState {
    int SitPed = 0;           // 999 while changes are not recalculated
    int Cond = 0;             // 0 while a new order's header is not stored
    QString Pedido;           // the order number field
    QString CodigoFornecedor; // the manufacturer code field
};

// The subject of an order sent by e-mail.
QString orderMailSubject();

// Writes the order's PDF into the e-mail folder, lists it in "Anexo.TXT" there and
// opens the e-mail window (window 2) addressed to the order's client with the PDF
// attached; returns when that window has closed. The list is removed and EmPdf is
// back at 0 however the run ends. Errors are thrown.
void EnviaPedidoPorEmail(TDMTab &dm, PrintoutFields &fields, int pedido, const PrintoutOptions &options = {});

// The button "Por email": "PEDIDO NÃO FOI CALCULADO" with changes not recalculated,
// "PEDIDO NÃO ESTÁ PREPARADO/FINALIZADO PARA O ENVIO" without a stored order, else
// the mailing, whose failure is shown in the error dialog. True when the mailing ran.
bool EnviaEmailClick(TDMTab &dm, PrintoutFields &fields, const EnviaEmailState &state,
                     const PrintoutOptions &options = {});

// Registers the catalog operation "EnviaEmailClick" (inputs SitPed, Cond, Pedido,
// CodigoFornecedor, TipRel), so the order window mails without linking the printout.
void registerOrderByEmailOperation();

} // namespace repquib
