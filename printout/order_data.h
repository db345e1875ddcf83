#pragma once

namespace repquib {

class TDMTab;
struct PrintoutFields;

struct LoadedOrder {
    int pedido = 0;
    int addressFlag = 0;
    int layout = 0; // 1 to 22; 0 when the layout type and address flag have none
};

// The loading steps of the printout: the order's client, items, carriers, manufacturer,
// account number, sales person, invoice data and own company into the shared queries,
// the manufacturer's switches (adding its row when missing), the computer's switches
// and the client codes; then the layout by layout type and address flag.
LoadedOrder CarregaDadosPedido(TDMTab &dm, PrintoutFields &fields);

} // namespace repquib
