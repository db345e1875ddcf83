#pragma once

namespace repquib {

class TDMTab;
class PrintoutPolicy;
struct PrintoutFields;

// The order a printout is for and the layout chosen for it.
struct OrderPrintoutLayout {
    int pedido = 0;
    int addressFlag = 0;
    int layout = 0; // 1 to 22; 0 when the layout type and address flag have none
};

// The loading steps of the printout: the order's client, items, carriers, manufacturer,
// account number, sales person, invoice data and own company into the shared queries,
// the manufacturer's switches (adding its row when missing), the computer's switches
// and the client codes; then the layout by layout type and address flag.
OrderPrintoutLayout CarregaDadosPedido(TDMTab &dm, PrintoutFields &fields);

// The same as a window's copy of the printout loads it: the client and the manufacturer
// loaded or as the caller left them, and the layout type from the window's choice or the
// manufacturer's setting, as the policy says.
OrderPrintoutLayout CarregaDadosPedido(TDMTab &dm, PrintoutFields &fields, const PrintoutPolicy &policy);

} // namespace repquib
