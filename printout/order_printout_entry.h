#pragma once

#include "printout/order_printout.h"

#include <QString>

#include <optional>

namespace repquib {

// What the order window's button "Ver pedidos" looks at before it previews.
struct VerPedState {
    int Cond = 0;             // 0 while a new order's header is not stored
    QString Pedido;           // the order number field
    QString CodigoFornecedor; // the manufacturer code field
    int SitPed = 0;           // 999 while changes are not recalculated
};

// The button "Ver pedidos": "NÃO HÁ PEDIDO PARA VISUALIZAR!!!!" without a stored order,
// "PEDIDO NÃO FOI CALCULADO" with changes not recalculated, else the preview of the
// order in the window (QCapPed is pointed at it). A failure of the printout is shown in the error dialog.
void VerPedClick(TDMTab &dm, PrintoutFields &fields, const VerPedState &state, const PrintoutOptions &options = {});

// Points QCapPed at the order and prints it as ImprimePedido does (preview, or the PDF
// with EmPdf 9). Returns the PDF's path, or the empty text. Errors are thrown.
QString printOrder(TDMTab &dm, int pedido, PrintoutFields &fields, const PrintoutOptions &options = {});

// Registers the window-catalog operations "VerPedClick" and "ImprimePedido", so the
// order window can print without linking the printout. Inputs: Pedido, TipRel, EmPdf
// (and Cond, CodigoFornecedor, SitPed for "VerPedClick"); results: Arquivo (the PDF's
// path), SCaminho, SArquivo, CodCli, CodCliS, ParEmp and Par.
void registerOrderPrintoutOperations();

} // namespace repquib
