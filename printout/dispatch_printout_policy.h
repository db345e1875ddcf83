#pragma once

namespace repquib {

class PrintoutPolicy;

// The dispatch window's copy of the order printout (window 007): it prints the order, the
// client and the manufacturer on which the window left QCapPed, QCli and QRep, in the
// layout of the manufacturer's REPRES.TipoRelatorio, into the logged-in user's folder +
// "Email" (else "C:\RepQuib\Email"), and says nothing when the manufacturer's layout type
// has no layout. Every layout reads the company row afresh, takes its `Prioridade` as it
// is (but layout 1, where an unreadable one counts as 0), and prints no client heading for
// a client without a name.
const PrintoutPolicy &dispatchWindowPrintoutPolicy();

} // namespace repquib
