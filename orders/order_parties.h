#pragma once

#include <QString>

#include <optional>

namespace repquib {

class TDMTab;

// The parties of an order as the header and the final screen name them: sales person,
// manufacturer, carriers and client. Every value is bound; failures throw DbError.

// A sales person's name; none when the code is not in VENDEDOR.
std::optional<QString> salesPersonName(TDMTab &dm, int codigo);

// A carrier found by the code typed in its field.
struct Carrier {
    int codigo = 0;
    QString descricao;
};
// None when the text is not a whole number or no carrier has that code.
std::optional<Carrier> findCarrier(TDMTab &dm, const QString &typed);

// Stores the carrier (CODIGOTRANSPORTADORA) or the re-dispatch carrier (REDESPACHE)
// of a stored order at once; false when the order is not stored.
bool storeCarrier(TDMTab &dm, int pedido, int codigo);
bool storeRedespacho(TDMTab &dm, int pedido, int codigo);

// The manufacturer named by the header's hidden code field (CarregaRepresentada).
struct LoadedManufacturer {
    int codRep = 0;
    QString LR;        // its name
    QString parEmp;    // its switch string; a missing PAREMP row is added with seventy "0"
    bool conCli = false; // warn on a client's first order with it
};
// None when the text is not a whole number or REPRES has no such code.
std::optional<LoadedManufacturer> CarregaRepresentada(TDMTab &dm, const QString &codigoFornecedor);

// AvisaPrimeiroPedido: true when the client has no order with the manufacturer.
bool firstOrderOfClient(TDMTab &dm, int codRep, int codCli);

// What "TROCAR CLIENTE" does once the lookup has left a client current.
enum class ClientChange {
    Inactive,     // "ESTE CLIENTE NÃO ESTÁ ATIVO!!!!": nothing changes
    Nothing,      // no client could be read: nothing changes
    NotCalculated, // "PEDIDO NÃO FOI CALCULADO": the order with changes not calculated is kept
    WindowOnly,   // the window takes the client and empties the order number
    AskThenStore, // the stored order may take the client after the question
};
struct ClientChangeState {
    int situacao = 0;         // of the picked client
    int codigo = 0;           // of the picked client (0: unreadable)
    int sitPed = 0;           // 999 while the order has uncalculated changes
    int cond = 0;             // 0 while a new order's header is not stored
    QString pedido;           // the order number field
    QString codigoFornecedor; // the manufacturer field
};
ClientChange clientChange(const ClientChangeState &state);

// Gives a stored order another client; false when the order is not stored.
bool storeOrderClient(TDMTab &dm, int pedido, int codCli);

// Leaves TDMTab.QCli on the client with the code (without a current row when there is none),
// as the header save reads it; the client's name, empty when there is none.
QString pointClientQuery(TDMTab &dm, int codCli);

} // namespace repquib
