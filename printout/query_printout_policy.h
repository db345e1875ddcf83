#pragma once

namespace repquib {

class PrintoutPolicy;

// The order query window's (003) copy of the order printout: the list's actions point
// QCli and QRep at the order's client and manufacturer, the layout type is the
// manufacturer's REPRES.TipoRelatorio, and layout 7 keeps the manufacturer's name and
// picture as designed.
const PrintoutPolicy &queryWindowPrintoutPolicy();

} // namespace repquib
