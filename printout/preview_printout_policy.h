#pragma once

#include <QString>

namespace repquib {

class PrintoutPolicy;

// The copies of the order printout that only preview: the invoice-posting window (045),
// the order cycle list (082) and the order-loading window (095). Each prints the order,
// the client and the manufacturer on which its list left QCapPed, QCli and QRep, in the
// layout of the manufacturer's REPRES.TipoRelatorio, makes no folder and writes no PDF.
// The invoice-posting window and the cycle list write the whole column-title line into
// the narrow item caption of layouts 4 and 5 (itemTitleLine); the loading window fills
// every layout as the order window does. The invoice-posting window announces an own
// company that cannot be read (missingCompanyNotice) and then prints the order.
const PrintoutPolicy &invoicePostingWindowPrintoutPolicy();
const PrintoutPolicy &orderCycleListPrintoutPolicy();
const PrintoutPolicy &orderLoadingWindowPrintoutPolicy();

// "Cadastre o usuário - No módulo "Manutenção"  ".
QString missingCompanyNotice();

} // namespace repquib
