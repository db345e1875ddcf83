#pragma once

namespace repquib {

class PrintoutPolicy;

// The copies of the order printout in the windows that send orders to the central office:
// the FTP export window (042), the cloud-folder window (047) and the remote-copy window
// (092). Each prints the order, the client and the manufacturer on which its list left
// QCapPed, QCli and QRep, in the layout of the manufacturer's REPRES.TipoRelatorio,
// previews it after making (with its parents) the logged-in user's folder + "Email" (else
// "C:\RepQuib\Email"), and on layouts 4 and 5 writes the whole column-title line into the
// narrow item caption (itemTitleLine).
const PrintoutPolicy &ftpExportWindowPrintoutPolicy();
const PrintoutPolicy &dropboxWindowPrintoutPolicy();
const PrintoutPolicy &remoteCopyWindowPrintoutPolicy();

} // namespace repquib
